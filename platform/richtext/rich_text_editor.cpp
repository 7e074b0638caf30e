/*
 * Ties the editor's actions to its methods and moves documents between the editor, RTF files, the
 * printer and the clipboard. Saving under a chosen name and printing first ask a replaceable
 * callback, and a cancelled one ends the operation there. Copying adds RTF to the formats
 * QTextEdit offers; pasting tries RTF first and falls back to QTextEdit. Loading and a successful
 * saveNotes clear the document's modified flag, whereas saveRtf does not clear it.
 */
#include "platform/richtext/rich_text_editor.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QUrl>
#include <memory>

#include "platform/richtext/document_printer.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

namespace velmora::richtext {
namespace {

// Copying writes RTF under this name only; pasting accepts the alternative name as well.
const QString kRtfMime = QStringLiteral("text/rtf");
const QString kRtfMimeAlternative = QStringLiteral("application/rtf");

// Image resources used by `source`'s pictures, copied into `target` under the same names.
void CopyImageResources(const QTextDocument& source, QTextDocument* target) {
  // A picture in the text is a fragment whose format holds just the name of an image resource. The
  // image data belongs to the document, so it has to be carried over separately when text moves to
  // another one.
  for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat())
        continue;
      const QUrl name(format.toImageFormat().name());
      const QVariant image = source.resource(QTextDocument::ImageResource, name);
      if (image.isValid())
        target->addResource(QTextDocument::ImageResource, name, image);
    }
  }
}

}  // namespace

QString WithRtfExtension(const QString& fileName) {
  return fileName.contains(QLatin1String(".rtf")) ? fileName : fileName + QLatin1String(".rtf");
}

RichTextEditor::RichTextEditor(QWidget* parent)
    : QTextEdit(parent),
      saveAction_(new QAction(this)),
      copyAction_(new QAction(this)),
      pasteAction_(new QAction(this)),
      printAction_(new QAction(this)),
      chooseSaveFile_([](QWidget* owner) {
        return QFileDialog::getSaveFileName(
            owner, QString(), QString(), QStringLiteral("Microsoft Word Document (RTF) (*.rtf)"));
      }),
      setUpPrinter_([](QPrinter* printer, QWidget* owner) {
        QPrintDialog dialog(printer, owner);
        return dialog.exec() == QDialog::Accepted;
      }) {
  saveAction_->setObjectName(QStringLiteral("actionSave"));
  copyAction_->setObjectName(QStringLiteral("actionCopy"));
  pasteAction_->setObjectName(QStringLiteral("actionPaste"));
  printAction_->setObjectName(QStringLiteral("actionPrint"));
  connect(saveAction_, &QAction::triggered, this, [this] { saveAs(); });
  connect(copyAction_, &QAction::triggered, this, &QTextEdit::copy);
  // The read-only test is needed because the action stays enabled whatever the editor's state.
  connect(pasteAction_, &QAction::triggered, this, [this] {
    if (!isReadOnly())
      paste();
  });
  connect(printAction_, &QAction::triggered, this, [this] { printDocument(); });
  connect(this, &QTextEdit::copyAvailable, copyAction_, &QAction::setEnabled);
  copyAction_->setEnabled(false);  // until something is selected
}

bool RichTextEditor::saveAs() {
  // An empty chooser function counts as a cancelled dialog, so nothing is saved.
  const QString chosen = chooseSaveFile_ ? chooseSaveFile_(this) : QString();
  if (chosen.isEmpty())
    return false;
  return saveRtf(WithRtfExtension(chosen));
}

int RichTextEditor::printDocument() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setCopyCount(1);
  printer.setCollateCopies(false);
  // Unlike the file chooser, an empty setup function does not cancel: the document is then printed
  // with the printer's default settings. Only a setup that returns false stops the job, with 0
  // pages.
  if (setUpPrinter_ && !setUpPrinter_(&printer, this))
    return 0;
  return PrintDocument(*document(), &printer, jobTitle_);
}

bool RichTextEditor::loadRtf(const QString& path) {
  const bool loaded = LoadRtfFile(path, document());
  // The cursor and the modified flag are reset even when loading failed; only the result tells the
  // two cases apart.
  moveCursor(QTextCursor::Start);
  setModified(false);
  return loaded;
}

bool RichTextEditor::saveRtf(const QString& path) {
  return SaveRtfFile(path, *document());
}

// A missing file is a success, since notes may not have been written yet; false is left for a file
// that exists but does not load.
bool RichTextEditor::loadNotes(const QString& path) {
  if (!QFileInfo::exists(path)) {
    clear();
    setModified(false);
    return true;
  }
  return loadRtf(path);
}

bool RichTextEditor::saveNotes(const QString& path) {
  if (!SaveRtfFile(path, *document()))
    return false;
  // Reached only after a successful save, so edits that could not be written still count as
  // unsaved.
  setModified(false);
  return true;
}

bool RichTextEditor::isModified() const {
  return document()->isModified();
}

void RichTextEditor::setModified(bool modified) {
  document()->setModified(modified);
}

QMimeData* RichTextEditor::createMimeDataFromSelection() const {
  // QTextEdit's own mime data lists a fixed set of formats; RTF needs a plain container.
  const std::unique_ptr<QMimeData> own(QTextEdit::createMimeDataFromSelection());
  // The caller takes ownership of this object, while the one made by QTextEdit is freed on return;
  // hence its formats are copied across one by one.
  auto* data = new QMimeData;
  for (const QString& format : own->formats())
    data->setData(format, own->data(format));
  const QTextCursor cursor = textCursor();
  if (!cursor.hasSelection())
    return data;
  // WriteRtf takes a document, so the selection is put into a temporary one. It gets the editor's
  // default font, because text without a font of its own would otherwise take on another, and the
  // image resources must be in place before the RTF is written.
  QTextDocument selection;
  selection.setDefaultFont(document()->defaultFont());
  QTextCursor(&selection).insertFragment(cursor.selection());
  CopyImageResources(*document(), &selection);
  data->setData(kRtfMime, WriteRtf(selection));
  return data;
}

bool RichTextEditor::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasFormat(kRtfMime) || source->hasFormat(kRtfMimeAlternative) ||
         QTextEdit::canInsertFromMimeData(source);
}

void RichTextEditor::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly())
    return;
  // RTF carries the pictures themselves; the HTML flavour only names them.
  const QString format = source->hasFormat(kRtfMime) ? kRtfMime : kRtfMimeAlternative;
  // The alternative name was chosen above without checking that it is present, so this test covers
  // both names. RTF that cannot be read falls through to QTextEdit's own paste, which may still
  // use another format on the clipboard.
  if (source->hasFormat(format)) {
    QTextDocument pasted;
    if (ReadRtf(source->data(format), &pasted)) {
      // The images go in before the text, so that their names already resolve when the fragment is
      // inserted.
      CopyImageResources(pasted, document());
      textCursor().insertFragment(QTextDocumentFragment(&pasted));
      ensureCursorVisible();
      return;
    }
  }
  QTextEdit::insertFromMimeData(source);
}

}  // namespace velmora::richtext
