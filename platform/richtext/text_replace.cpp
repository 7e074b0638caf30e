/*
 * Swaps occurrences of a text in a document for another text or a picture. Both replacers pass an
 * insert callback to one shared loop, which finds a match, reads its format and lets the callback
 * overwrite the selection. The next search starts from where the callback leaves the cursor.
 */
#include "platform/richtext/text_replace.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <functional>

#include "platform/richtext/picture_format.h"

namespace velmora::richtext {
namespace {

int ReplaceEach(QTextDocument* document, const QString& text,
                const std::function<void(QTextCursor&, const QTextCharFormat&)>& insert) {
  if (document == nullptr || text.isEmpty())
    return 0;
  // One edit block: a widget showing the document lays it out once, at the end.
  QTextCursor batch(document);
  batch.beginEditBlock();
  int count = 0;
  QTextCursor found(document);
  for (;;) {
    found = document->find(text, found, QTextDocument::FindCaseSensitively);
    if (found.isNull())
      break;
    QTextCursor first(document);
    // charFormat() describes the character before the cursor, so the position is one past the
    // match's start: for a match at 5 the cursor stands at 6 and reads character 5.
    first.setPosition(found.selectionStart() + 1);
    const QTextCharFormat format = first.charFormat();
    insert(found, format);
    ++count;
  }
  batch.endEditBlock();
  return count;
}

}  // namespace

BatchUpdate::BatchUpdate(QTextDocument* document) : cursor_(document) {
  cursor_.beginEditBlock();
}

BatchUpdate::~BatchUpdate() {
  cursor_.endEditBlock();
}

int ReplaceText(QTextDocument* document, const QString& text, const QString& value) {
  return ReplaceEach(document, text, [&value](QTextCursor& cursor, const QTextCharFormat& format) {
    if (value.isEmpty()) {
      cursor.removeSelectedText();
    } else {
      cursor.insertText(value, format);
    }
  });
}

int ReplaceWithPicture(QTextDocument* document, const QString& text, const QImage& image,
                       const QString& name, QSizeF displaySize) {
  if (document == nullptr || image.isNull() || name.isEmpty())
    return 0;
  // Empty means either side is zero or less, so 100 x 0 also takes the image's own size.
  if (displaySize.isEmpty())
    displaySize = image.deviceIndependentSize();
  // Registered at the first match, so a document without the text gains no resource.
  bool added = false;
  return ReplaceEach(document, text, [&](QTextCursor& cursor, const QTextCharFormat& format) {
    if (!added) {
      document->addResource(QTextDocument::ImageResource, QUrl(name), image);
      added = true;
    }
    cursor.insertImage(BaselinePicture(name, displaySize, format));
  });
}

}  // namespace velmora::richtext
