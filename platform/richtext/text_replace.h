#pragma once

// Search and replace over a document, as report templates are filled: every occurrence of
// a placeholder becomes a text or a picture. The search resumes after each inserted value,
// so a value that contains the placeholder is never replaced again.

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTextCursor>

class QTextDocument;

namespace velmora::richtext {

// A batch update: while it lives, an editor showing the document defers its layout, so
// filling many placeholders lays the document out once.
class BatchUpdate {
 public:
  explicit BatchUpdate(QTextDocument* document);
  ~BatchUpdate();
  BatchUpdate(const BatchUpdate&) = delete;
  BatchUpdate& operator=(const BatchUpdate&) = delete;

 private:
  QTextCursor cursor_;
};

// Replaces each occurrence (case-sensitive) of `text` by `value` in the character format
// of the occurrence's first character. Returns the number of replacements.
int ReplaceText(QTextDocument* document, const QString& text, const QString& value);

// Replaces each occurrence of `text` by `image`, kept in the document as the image
// resource `name` and shown on the text baseline at `displaySize` pixels; an empty size
// takes the image's own, device-independent size (an image with a device pixel ratio of
// 2 shows at half its pixel size and prints sharp). Returns the number of replacements.
int ReplaceWithPicture(QTextDocument* document, const QString& text, const QImage& image,
                       const QString& name, QSizeF displaySize = {});

}  // namespace velmora::richtext
