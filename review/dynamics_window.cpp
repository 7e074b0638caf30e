/*
 * Shows the course report in a rich-text editor, where it can be copied or saved as RTF or PDF.
 * Execute first calls Build, which has BuildDynamicsReport compose a new QTextDocument and swaps
 * it into the editor, and then runs the dialog modally. Saving takes the document now held by the
 * editor, so text changed there goes into the file. The chart set is created once with the window
 * and handed to every build.
 */
#include "review/dynamics_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include "platform/richtext/rich_text_editor.h"
#include "review/report_output.h"
#include "storage/lang.h"

namespace velmora {

TfmDynamics::TfmDynamics(QWidget* parent)
    : QDialog(parent),
      rvECGConclusion(new richtext::RichTextEditor(this)),
      FCharts(MakeTrendCharts(ProgramTexts())),
      FChooseFile([](QWidget* owner, bool pdf) {
        // A cancelled file dialog returns an empty string, which is what the FileChooser contract
        // expects.
        return QFileDialog::getSaveFileName(
            owner, QString(), QString(),
            pdf ? QStringLiteral("PDF (*.pdf)")
                : QStringLiteral("Microsoft Word Document (RTF) (*.rtf)"));
      }) {
  setObjectName(QStringLiteral("TfmDynamics"));
  setWindowTitle(LangText(u"df.caption", QStringLiteral("Динамика")));
  rvECGConclusion->setObjectName(QStringLiteral("rvECGConclusion"));
  // Wrapping at a fixed pixel width keeps the line breaks the same however wide the window gets,
  // maximized included.
  rvECGConclusion->setLineWrapMode(QTextEdit::FixedPixelWidth);
  rvECGConclusion->setLineWrapColumnOrWidth(kReportTextWidth);

  btnCopy = new QPushButton(LangText(u"df.btn1", QStringLiteral("Копировать выделенный фрагмент в "
                                                                "буфер обмена")),
                            this);
  btnCopy->setObjectName(QStringLiteral("btnCopy"));
  auto* btnRtf = new QPushButton(
      LangText(u"df.btn.rtf", QStringLiteral("Сохранить в файл (Microsoft Word)")), this);
  btnRtf->setObjectName(QStringLiteral("btnSaveRtf"));
  auto* btnPdf =
      new QPushButton(LangText(u"df.btn.pdf", QStringLiteral("Сохранить в файл PDF")), this);
  btnPdf->setObjectName(QStringLiteral("btnSavePdf"));
  btnClose = new QPushButton(LangText(u"df.btn.close", QStringLiteral("Закрыть")), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  connect(btnCopy, &QPushButton::clicked, rvECGConclusion, &QTextEdit::copy);
  connect(btnRtf, &QPushButton::clicked, this, [this] { SaveRtf(); });
  connect(btnPdf, &QPushButton::clicked, this, [this] { SavePdf(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnCopy);
  buttons->addWidget(btnRtf);
  buttons->addWidget(btnPdf);
  buttons->addStretch(1);
  buttons->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rvECGConclusion, 1);
  layout->addLayout(buttons);
  resize(1000, 800);
}

TfmDynamics::~TfmDynamics() = default;

void TfmDynamics::Build(const QString& sessionId) {
  QString folder = sessionId;
  if (!folder.endsWith(u'/'))
    folder += u'/';
  // Composed apart from the visible document, so the old report stays on screen until the new one
  // is complete.
  auto* document = new QTextDocument(rvECGConclusion);
  document->setDefaultFont(rvECGConclusion->document()->defaultFont());
  BuildDynamicsReport(document, folder, FCard ? FCard() : TReportCard(), FCharts, LanguageFolder(),
                      LanguageName(), QLocale(), ProgramTexts(), &FNotice);
  QTextDocument* previous = rvECGConclusion->document();
  // Ownership is read before the swap, because setDocument may destroy an old document that
  // belongs to the editor's internals and leave the pointer dangling. A document from an earlier
  // Build is a child of the editor and is deleted below, so repeated builds do not pile up.
  const bool ownPrevious = previous->parent() == rvECGConclusion;
  rvECGConclusion->setDocument(document);
  if (ownPrevious)
    previous->deleteLater();
  rvECGConclusion->moveCursor(QTextCursor::Start);
}

int TfmDynamics::Execute(const QString& sessionId) {
  Build(sessionId);
  setWindowState(windowState() | Qt::WindowMaximized);
  return exec();
}

bool TfmDynamics::SaveRtf() {
  return Save(false);
}

bool TfmDynamics::SavePdf() {
  return Save(true);
}

bool TfmDynamics::Save(bool pdf) {
  QString message;
  const QString chosen = FChooseFile ? FChooseFile(this, pdf) : QString();
  const QString title =
      LangText(u"app.title", QStringLiteral("Velmora")) + QStringLiteral(" - ") + windowTitle();
  // A failed save without a message ends quietly with false; the warning needs a text.
  if (SaveChosenReport(*rvECGConclusion->document(), chosen, pdf, title, &message))
    return true;
  if (!message.isEmpty())
    QMessageBox::warning(this, windowTitle(), message);
  return false;
}

}  // namespace velmora
