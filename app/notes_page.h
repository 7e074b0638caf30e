#pragma once

// The notes page of an examination: a tool bar (save as RTF, copy, paste, print) over the
// rich-text editor `rveRR`. The notes live in the examination folder as "z.rvf", stored
// as RTF by our own codec (the file only has to keep text, styles and pictures across a
// save and a load; RTF also opens in any word processor).

#include <QWidget>

namespace velmora {

namespace richtext {
class RichTextEditor;
}

inline constexpr char16_t kNotesFileName[] = u"z.rvf";

class TNotesPage : public QWidget {
  Q_OBJECT

 public:
  explicit TNotesPage(QWidget* parent = nullptr);

  richtext::RichTextEditor* Editor() const { return rveRR; }
  // Loads the notes of the examination folder (none: an empty editor), unmodified.
  void Load(const QString& seanceFolder);
  // Saves the notes into the examination folder when they were edited, then clears the
  // editor. False when they could not be written (the editor keeps them, still modified).
  bool SaveIfModified(const QString& seanceFolder);

 private:
  richtext::RichTextEditor* rveRR;
};

}  // namespace velmora
