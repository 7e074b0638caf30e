/*
 * Builds the report page: a tool bar, a notice line and a read-only editor whose document is
 * replaced whole for every report. ShowReport turns a recording into report input, builds a
 * separate document from it and swaps that into the editor, and the notice from the build decides
 * whether the label above is visible. Saving works on whatever document the editor holds at that
 * moment, so it needs no copy of the input. The file dialog and the error box are callbacks that
 * can be replaced from outside.
 */
#include "review/statistics_tab.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/richtext/rich_text_editor.h"
#include "review/report_charts.h"
#include "review/report_output.h"
#include "review/review_document.h"
#include "storage/lang.h"

namespace velmora {

TStatisticsTab::TStatisticsTab(QWidget* parent)
    : QWidget(parent),
      FToolBar(new QToolBar(this)),
      FNotice(new QLabel(this)),
      FEditor(new richtext::RichTextEditor(this)),
      FChooseFile([](QWidget* owner, bool pdf) {
        return QFileDialog::getSaveFileName(
            owner, QString(), QString(),
            pdf ? QStringLiteral("PDF (*.pdf)")
                : QStringLiteral("Microsoft Word Document (RTF) (*.rtf)"));
      }),
      FReportError([](QWidget* owner, const QString& message) {
        QMessageBox::warning(owner, LangText(u"app.title", QStringLiteral("Velmora")), message);
      }) {
  setObjectName(QStringLiteral("tsECGResultsContent"));
  FEditor->setObjectName(QStringLiteral("rvECGConclusion"));
  FEditor->setReadOnly(true);
  // Both wrap calls belong together: FixedPixelWidth makes the next value count as pixels, so
  // lines break at kReportTextWidth whatever the window's width.
  FEditor->setLineWrapMode(QTextEdit::FixedPixelWidth);
  FEditor->setLineWrapColumnOrWidth(kReportTextWidth);
  FNotice->setObjectName(QStringLiteral("lReportNotice"));
  FNotice->setWordWrap(true);
  FNotice->setStyleSheet(
      QStringLiteral("QLabel { color: #8a4b00; background: #fff4e0; "
                     "border: 1px solid #e8c48a; padding: 4px 8px; }"));
  FNotice->hide();

  FToolBar->setObjectName(QStringLiteral("tbStat"));
  FToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Dresses an action and puts it on the bar. The copy, paste and print actions come from the
  // editor, so their name, icon and text change on the editor's own action objects; the two save
  // actions are made here.
  const auto add = [this](QAction* action, const char* name, QStyle::StandardPixmap icon,
                          QStringView captionId, const QString& caption, QStringView hintId,
                          const QString& hint) {
    action->setObjectName(QString::fromLatin1(name));
    action->setIcon(style()->standardIcon(icon));
    action->setText(LangText(captionId, caption));
    action->setToolTip(LangText(hintId, hint));
    FToolBar->addAction(action);
  };
  auto* saveRtf = new QAction(this);
  auto* savePdf = new QAction(this);
  add(saveRtf, "tbStatSave", QStyle::SP_DialogSaveButton, u"rpt.stat.save",
      QStringLiteral("Сохранить"), u"svf.stat.btn1.hint",
      QStringLiteral("Сохранить в файл (Microsoft Word)"));
  add(savePdf, "tbStatSavePdf", QStyle::SP_FileIcon, u"rpt.stat.pdf", QStringLiteral("PDF"),
      u"svf.stat.pdf.hint", QStringLiteral("Сохранить в файл PDF"));
  FToolBar->addSeparator();
  add(FEditor->copyAction(), "tbStatCopy", QStyle::SP_FileDialogContentsView, u"rpt.stat.copy",
      QStringLiteral("Копировать"), u"svf.stat.btn2.hint",
      QStringLiteral("Копировать выделенный фрагмент в буфер обмена"));
  add(FEditor->pasteAction(), "tbStatPaste", QStyle::SP_DialogOpenButton, u"rpt.stat.paste",
      QStringLiteral("Вставить"), u"svf.stat.btn3.hint",
      QStringLiteral("Вставить из буфера обмена"));
  FToolBar->addSeparator();
  add(FEditor->printAction(), "tbStatPrint", QStyle::SP_ComputerIcon, u"rpt.stat.print",
      QStringLiteral("Печать"), u"svf.stat.btn4.hint", QStringLiteral("Распечатать заключение"));
  connect(saveRtf, &QAction::triggered, this, [this] { SaveRtf(); });
  connect(savePdf, &QAction::triggered, this, [this] { SavePdf(); });
  // The title is handed over once, at construction, whereas Save asks JobTitle again for each
  // file.
  FEditor->setPrintJobTitle(JobTitle());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(FToolBar);
  layout->addWidget(FNotice);
  layout->addWidget(FEditor, 1);
}

QString TStatisticsTab::JobTitle() const {
  return LangText(u"app.title", QStringLiteral("Velmora")) + QStringLiteral(" - ") +
         ConclusionText(ProgramTexts(), u"svf.print.concl");
}

void TStatisticsTab::SetNotice(const QString& notice) {
  FNotice->setText(notice);
  FNotice->setVisible(!notice.isEmpty());
}

QString TStatisticsTab::Notice() const {
  return FNotice->text();
}

void TStatisticsTab::ShowReport(const TReportInput& input) {
  // Built aside and handed to the editor whole, so it is laid out once.
  auto* document = new QTextDocument(FEditor);
  // A new QTextDocument starts with the application's default font, so the editor's font is
  // carried over before the report is built.
  document->setDefaultFont(FEditor->document()->defaultFont());
  QString notice;
  BuildReport(document, input, LanguageFolder(), LanguageName(), QLocale(), ProgramTexts(),
              &notice);
  QTextDocument* previous = FEditor->document();
  // The parent has to be read before setDocument, which may delete the editor's built-in document.
  // Documents made here are children of the editor and are released after the swap; otherwise each
  // new report would leave one behind until the editor dies.
  const bool ownPrevious = previous->parent() == FEditor;
  FEditor->setDocument(document);
  if (ownPrevious)
    previous->deleteLater();
  FEditor->setReadOnly(true);
  FEditor->moveCursor(QTextCursor::Start);
  SetNotice(notice);
}

void TStatisticsTab::ShowReport(const ReviewDocument& document, const TReportCard& card) {
  // An empty prefix stands for no recording, so an old report must not stay on screen.
  if (document.Prefix().isEmpty()) {
    Clear();
    return;
  }
  ShowReport(ReportInputOf(document, card, ProgramTexts()));
}

void TStatisticsTab::Clear() {
  FEditor->setReadOnly(false);
  FEditor->clear();
  FEditor->setReadOnly(true);
  SetNotice(QString());
}

bool TStatisticsTab::SaveRtf() {
  return Save(false);
}

bool TStatisticsTab::SavePdf() {
  return Save(true);
}

bool TStatisticsTab::Save(bool pdf) {
  QString message;
  const QString chosen = FChooseFile ? FChooseFile(this, pdf) : QString();
  // A false result shows a box only if a message came with it. Either callback may be an empty
  // function; a missing chooser then counts as an empty file name.
  if (SaveChosenReport(*FEditor->document(), chosen, pdf, JobTitle(), &message))
    return true;
  if (!message.isEmpty() && FReportError)
    FReportError(this, message);
  return false;
}

}  // namespace velmora
