/*
 * Drives RichTextEditor through its save, copy, paste and print actions and its notes functions.
 * Lambdas take the place of the file chooser and the printer setup, so each case decides what a
 * user would have answered. Results are checked by reading the written file back or by looking
 * into the editor's document. The clipboard is state that the cases share; a case that pastes
 * fills it first and so does not depend on the order of the tests.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>

#include "platform/richtext/rich_text_editor.h"
#include "platform/richtext/rtf_reader.h"

namespace velmora::richtext {

// QTest runs the private slots in the order declared; a slot ending in _data supplies the rows for
// the slot of the same name without it.
class RichTextEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void rtfExtension_data();
  void rtfExtension();
  void saveThroughTheChosenName();
  void cancelledSaveWritesNothing();
  void copyAndPasteKeepFormatsAndPictures();
  void pastesRtfFromOtherPrograms();
  void readOnlyIgnoresPaste();
  void notesLoadSaveAndModifiedFlag();
  void printsThroughThePrinterSetup();
};

void RichTextEditorTest::rtfExtension_data() {
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<QString>("written");
  QTest::newRow("plain") << "/tmp/report"
                         << "/tmp/report.rtf";
  QTest::newRow("has .rtf") << "/tmp/report.rtf"
                            << "/tmp/report.rtf";
  // An ".rtf" inside the name counts, so "a.rtf.txt" is left alone instead of becoming
  // "a.rtf.txt.rtf".
  QTest::newRow(".rtf inside") << "/tmp/a.rtf.txt"
                               << "/tmp/a.rtf.txt";
  QTest::newRow("other extension") << "/tmp/a.doc"
                                   << "/tmp/a.doc.rtf";
  // The comparison is case-sensitive: ".RTF" is not recognised and a second extension follows it.
  QTest::newRow("upper case is not .rtf") << "/tmp/a.RTF"
                                          << "/tmp/a.RTF.rtf";
}

void RichTextEditorTest::rtfExtension() {
  QFETCH(QString, chosen);
  QFETCH(QString, written);
  QCOMPARE(WithRtfExtension(chosen), written);
}

void RichTextEditorTest::saveThroughTheChosenName() {
  QTemporaryDir dir;
  RichTextEditor editor;
  editor.setPlainText(QString::fromUtf8("Заключение"));
  int asked = 0;
  QWidget* owner = nullptr;
  editor.setSaveFileChooser([&](QWidget* parent) {
    ++asked;
    owner = parent;
    return dir.filePath("report");
  });
  editor.saveAction()->trigger();
  QCOMPARE(asked, 1);
  QCOMPARE(owner, &editor);
  QTextDocument saved;
  QVERIFY(LoadRtfFile(dir.filePath("report.rtf"), &saved));
  QCOMPARE(saved.toPlainText(), QString::fromUtf8("Заключение"));
}

void RichTextEditorTest::cancelledSaveWritesNothing() {
  QTemporaryDir dir;
  RichTextEditor editor;
  editor.setPlainText("text");
  // An empty name is how the chooser says that the user cancelled.
  editor.setSaveFileChooser([](QWidget*) { return QString(); });
  QVERIFY(!editor.saveAs());
  QVERIFY(QDir(dir.path()).isEmpty());
}

void RichTextEditorTest::copyAndPasteKeepFormatsAndPictures() {
  RichTextEditor source;
  QTextCursor cursor(source.document());
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  cursor.insertText("bold", bold);
  QImage chart(40, 20, QImage::Format_RGB32);
  chart.fill(Qt::blue);
  // The format inserted below holds only the name, so the pixels must be in the document under
  // that name for copying to find them.
  source.document()->addResource(QTextDocument::ImageResource, QUrl("chart"), chart);
  QTextImageFormat picture;
  picture.setName("chart");
  cursor.insertImage(picture);
  source.selectAll();
  QVERIFY(source.copyAction()->isEnabled());
  source.copyAction()->trigger();
  QVERIFY(QApplication::clipboard()->mimeData()->hasFormat("text/rtf"));

  RichTextEditor target;
  target.pasteAction()->trigger();
  QCOMPARE(target.document()->toPlainText(), QString("bold") + QChar(0xfffc));
  QTextCursor pasted(target.document());
  // charFormat() describes the character before the cursor: position 1 reads the "b" at 0, and
  // position 5 the picture at 4, after the four letters.
  pasted.setPosition(1);
  QVERIFY(pasted.charFormat().fontWeight() >= QFont::Bold);
  pasted.setPosition(5);
  const QTextImageFormat image = pasted.charFormat().toImageFormat();
  QVERIFY(image.isValid());
  // Looked up by the name the pasted format carries, which need not be "chart". Equal pixels mean
  // that the way through the clipboard loses nothing.
  QCOMPARE(
      target.document()->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>(),
      chart);
}

void RichTextEditorTest::pastesRtfFromOtherPrograms() {
  // Both formats hold the same words, so only the italic checked at the end tells that the RTF was
  // taken. The clipboard takes ownership of the object.
  auto* data = new QMimeData;
  data->setData("application/rtf", "{\\rtf1 plain {\\i italic}}");
  data->setText("plain italic");
  QApplication::clipboard()->setMimeData(data);
  RichTextEditor editor;
  editor.paste();
  QCOMPARE(editor.document()->toPlainText(), QString("plain italic"));
  QVERIFY(editor.document()->find("italic").charFormat().fontItalic());
}

void RichTextEditorTest::readOnlyIgnoresPaste() {
  QApplication::clipboard()->setText("pasted");
  RichTextEditor editor;
  editor.setPlainText("report");
  editor.setReadOnly(true);
  editor.pasteAction()->trigger();
  QCOMPARE(editor.document()->toPlainText(), QString("report"));
}

void RichTextEditorTest::notesLoadSaveAndModifiedFlag() {
  QTemporaryDir dir;
  const QString notes = dir.filePath("z.rvf");
  RichTextEditor editor;
  QVERIFY(editor.loadNotes(notes));  // no notes yet: an empty editor
  QVERIFY(editor.document()->isEmpty());
  QVERIFY(!editor.isModified());
  editor.show();
  QTest::keyClicks(&editor, "note");
  QVERIFY(editor.isModified());
  QVERIFY(editor.saveNotes(notes));
  QVERIFY(!editor.isModified());

  RichTextEditor other;
  other.setPlainText("stale");
  QVERIFY(other.loadNotes(notes));
  QCOMPARE(other.document()->toPlainText(), QString("note"));
  QVERIFY(!other.isModified());
  // The folder "missing" does not exist, so the file cannot be created and the failure must be
  // reported.
  QVERIFY(!other.saveNotes(dir.filePath("missing/z.rvf")));
}

void RichTextEditorTest::printsThroughThePrinterSetup() {
  QTemporaryDir dir;
  RichTextEditor editor;
  editor.setPlainText("report");
  editor.setPrintJobTitle("Velmora - report");
  editor.setPrinterSetup([](QPrinter*, QWidget*) { return false; });
  QCOMPARE(editor.printDocument(), 0);

  const QString pdf = dir.filePath("printed.pdf");
  // Sends the job to a PDF file. The setup stays installed, so it serves the action and also the
  // direct call after it, which prints one page.
  editor.setPrinterSetup([&](QPrinter* printer, QWidget*) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    return true;
  });
  editor.printAction()->trigger();
  QVERIFY(QFile::exists(pdf));
  QCOMPARE(editor.printDocument(), 1);
}

}  // namespace velmora::richtext

QTEST_MAIN(velmora::richtext::RichTextEditorTest)
#include "rich_text_editor_test.moc"
