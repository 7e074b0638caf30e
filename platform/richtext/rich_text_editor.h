#pragma once

// The rich-text editor of the report and notes pages: a QTextEdit with the tool bar's
// actions (save as RTF, copy, paste, print), RTF on the clipboard, and loading and saving
// of documents. The save and printer dialogs can be replaced, so that tests and callers
// with their own dialogs drive the same code paths.

#include <QString>
#include <QTextEdit>
#include <functional>

class QAction;
class QPrinter;

namespace velmora::richtext {

// The file name the save action writes: ".rtf" is appended when the chosen name does not
// contain ".rtf" anywhere ("a.rtf.txt" stays as it is).
QString WithRtfExtension(const QString& fileName);

class RichTextEditor : public QTextEdit {
  Q_OBJECT

 public:
  // Returns the chosen file name, or an empty string when the user cancelled.
  using SaveFileChooser = std::function<QString(QWidget* parent)>;
  // Sets the printer up; returns false when the user cancelled.
  using PrinterSetup = std::function<bool(QPrinter* printer, QWidget* parent)>;

  explicit RichTextEditor(QWidget* parent = nullptr);

  QAction* saveAction() const { return saveAction_; }
  QAction* copyAction() const { return copyAction_; }
  QAction* pasteAction() const { return pasteAction_; }
  QAction* printAction() const { return printAction_; }

  void setSaveFileChooser(SaveFileChooser chooser) { chooseSaveFile_ = std::move(chooser); }
  void setPrinterSetup(PrinterSetup setup) { setUpPrinter_ = std::move(setup); }
  void setPrintJobTitle(const QString& title) { jobTitle_ = title; }
  QString printJobTitle() const { return jobTitle_; }

  // Save action: asks for a file name and saves the document as RTF there.
  bool saveAs();
  // Print action: the printer setup, then the document on one copy. Returns pages printed.
  int printDocument();

  bool loadRtf(const QString& path);
  bool saveRtf(const QString& path);
  // Notes documents: a missing file gives an empty editor; the modified flag is cleared.
  bool loadNotes(const QString& path);
  bool saveNotes(const QString& path);

  bool isModified() const;
  void setModified(bool modified);

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  QAction* saveAction_;
  QAction* copyAction_;
  QAction* pasteAction_;
  QAction* printAction_;
  SaveFileChooser chooseSaveFile_;
  PrinterSetup setUpPrinter_;
  QString jobTitle_;
};

}  // namespace velmora::richtext
