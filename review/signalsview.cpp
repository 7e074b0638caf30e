/*
 * Builds the review frame and turns the operator's clicks into calls on the session. The
 * constructor creates the tabs on the session's document, connects the signals and opens an empty
 * recording. Later, SetSessionID() loads a recording, and the document's signals refresh the
 * export button, the statistics report and the load warning. Questions and dialogs are shown here,
 * while the session changes the recording and its stored values. Wait cursors are set only around
 * the work and removed before a message box appears.
 */
#include "review/signalsview.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "review/artefact_dialog.h"
#include "review/beats_tab.h"
#include "review/ecg_parameters_dialog.h"
#include "review/hint_window.h"
#include "review/histogram_tab.h"
#include "review/indexes_tab.h"
#include "review/report_builder.h"
#include "review/session_invalid_rr_dialog.h"
#include "review/spectrum_tab.h"
#include "review/standard_tab.h"
#include "review/statistics_tab.h"
#include "storage/lang.h"
#include "storage/program_paths.h"

namespace velmora {
namespace {

QString DefaultResFolder() {
  const QString fromPaths = ProgramPaths().ResFolder;
  return fromPaths.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/res/")
                             : fromPaths;
}

// Closing the box or pressing Escape counts as No, so callers go ahead only on an explicit Yes.
bool Ask(QWidget* parent, const QString& text) {
  return QMessageBox::question(parent, QApplication::applicationDisplayName(), text,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace

TfmSignalsview::TfmSignalsview(QWidget* parent, const QString& resFolder) : QWidget(parent) {
  setObjectName(QStringLiteral("fmSignalsview"));
  // One hint window for the whole program, owned by the frame.
  FHint = new TMyHintWindow(this);
  const QString res = resFolder.isEmpty() ? DefaultResFolder() : resFolder;

  sPageControl1 = new QTabWidget(this);
  sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
  sTabSheet1 = new TBeatsTab(FDocument);
  sTabSheet1->setObjectName(QStringLiteral("sTabSheet1"));
  tsSpectrum = new TSpectrumTab(FDocument);
  tsSpectrum->setObjectName(QStringLiteral("tsSpectrum"));
  sTabSheet7 = new THistogramTab(FDocument, *FHint);
  sTabSheet7->setObjectName(QStringLiteral("sTabSheet7"));
  tsintIndexes = new TIndexesTab(FDocument, *FHint, res);
  tsintIndexes->setObjectName(QStringLiteral("tsintIndexes"));
  // Unlike the other tabs, this one gets no document; CardChanged() hands it the document and the
  // card on each refresh.
  tsECGResults = new TStatisticsTab;
  tsECGResults->setObjectName(QStringLiteral("tsECGResults"));
  // The beats tab has to stay at index 0: SetSessionID() hides tabs from index 1 upwards, and
  // TabChanged() treats leaving index 0 as leaving the beats.
  sPageControl1->addTab(sTabSheet1,
                        LangText(u"svf.tab1.rr", QStringLiteral("Кардиоинтервалография")));
  sPageControl1->addTab(tsSpectrum, LangText(u"svf.tab2.spec", QStringLiteral("Спектр")));
  sPageControl1->addTab(sTabSheet7, LangText(u"svf.tab3.hist", QStringLiteral("Гистограмма")));
  sPageControl1->addTab(tsintIndexes, LangText(u"svf.tab4.int_ind", QStringLiteral("Индексы")));
  sPageControl1->addTab(tsECGResults, LangText(u"svf.tab5.stat", QStringLiteral("Статистика")));
  tsStandard = new TStandardTab(FDocument);
  tsStandard->setObjectName(QStringLiteral("tsStandard"));
  sPageControl1->addTab(tsStandard,
                        LangText(u"svf.tab6.std", QStringLiteral("Стандартные показатели")));

  // Export of the recording as shown, from every tab: a menu button beside the tabs.
  tbExport = new QToolButton(sPageControl1);
  tbExport->setObjectName(QStringLiteral("tbExport"));
  tbExport->setText(LangText(u"svf.export.btn", QStringLiteral("Экспорт…")));
  tbExport->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  tbExport->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  tbExport->setPopupMode(QToolButton::InstantPopup);
  tbExport->setAutoRaise(true);
  auto* exportMenu = new QMenu(tbExport);
  actExportEdf =
      exportMenu->addAction(LangText(u"svf.export.edf", QStringLiteral("EDF+ (ЭКГ и удары)…")),
                            this, [this] { Export(TExportFormat::EdfPlus); });
  actExportEdf->setObjectName(QStringLiteral("actExportEdf"));
  actExportCsv = exportMenu->addAction(
      LangText(u"svf.export.csv", QStringLiteral("CSV (интервалы и показатели)…")), this,
      [this] { Export(TExportFormat::Csv); });
  actExportCsv->setObjectName(QStringLiteral("actExportCsv"));
  tbExport->setMenu(exportMenu);
  sPageControl1->setCornerWidget(tbExport, Qt::TopRightCorner);

  lblLoadProblems = new QLabel(this);
  lblLoadProblems->setObjectName(QStringLiteral("lblLoadProblems"));
  lblLoadProblems->setStyleSheet(
      QStringLiteral("QLabel { background: #fff3cd; color: #664d03; padding: 4px; }"));
  lblLoadProblems->setWordWrap(true);
  lblLoadProblems->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lblLoadProblems);
  layout->addWidget(sPageControl1, 1);

  // These connections are made before SetSessionID() at the end of the constructor, so signals
  // raised by that first opening already reach the frame.
  connect(&FDocument, &ReviewDocument::changed, this, &TfmSignalsview::DocumentChanged);
  connect(&FDocument, &ReviewDocument::loaded, this, &TfmSignalsview::ShowLoadProblems);
  connect(sPageControl1, &QTabWidget::currentChanged, this, &TfmSignalsview::TabChanged);
  connect(sTabSheet1->sbInvertECG, &QPushButton::clicked, this, &TfmSignalsview::InvertEcg);
  connect(sTabSheet1->btnRecalcRR, &QPushButton::clicked, this, &TfmSignalsview::RecalculateBeats);
  connect(sTabSheet1->btnCorrectArtefacts, &QPushButton::clicked, this,
          &TfmSignalsview::CorrectArtefacts);
  // The button itself is the operator's decision, so the save runs without asking again.
  connect(sTabSheet1->sbSave, &QPushButton::clicked, this, [this] { SaveChanges(false); });

  // Undo and redo of beat edits, wherever the focus is inside the frame.
  QAction* undo = FDocument.UndoStack().createUndoAction(this);
  undo->setObjectName(QStringLiteral("actUndo"));
  undo->setShortcuts({QKeySequence::Undo});
  undo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  QAction* redo = FDocument.UndoStack().createRedoAction(this);
  redo->setObjectName(QStringLiteral("actRedo"));
  QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
  // Ctrl+Y is added only where the platform's own redo bindings lack it. It goes to the front
  // because the first shortcut of an action is its primary one, the one menus display.
  if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y))) {
    redoKeys.prepend(QKeySequence(Qt::CTRL | Qt::Key_Y));
  }
  redo->setShortcuts(redoKeys);
  redo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // An action's shortcut works only once the action belongs to a widget. Adding both to the frame,
  // with the context set above, makes the keys work from the child widgets too.
  addAction(undo);
  addAction(redo);

  // FPrevSessionID starts as a single space, so the empty ID differs from it and this call is not
  // skipped. It hides every tab but the first and opens the empty recording.
  SetSessionID(QString());
  sPageControl1->setCurrentIndex(0);
  // Switched on last, so that no tab change during construction can bring up the artefact warning.
  FCanMonitorInvalidRR = true;
}

TfmSignalsview::~TfmSignalsview() = default;

void TfmSignalsview::SetDatabase(TDB* db) {
  FSession.SetDatabase(db);
}

void TfmSignalsview::SetBodySource(const TParticipantBodySource* source) {
  tsintIndexes->SetBodySource(source);
}

void TfmSignalsview::SetCardSource(std::function<TReportCard()> source) {
  FCardSource = std::move(source);
}

// Runs on every document change as well as when the card changes. Without a card source the report
// is filled from a default TReportCard.
void TfmSignalsview::CardChanged() {
  tsECGResults->ShowReport(FDocument, FCardSource ? FCardSource() : TReportCard{});
}

// Giving the current ID again does nothing, so it cannot serve as a reload. SaveChanges() is not
// called here: a caller that wants pending edits written has to do that before switching.
void TfmSignalsview::SetSessionID(const QString& sessionID) {
  if (sessionID == FPrevSessionID) {
    return;
  }
  FPrevSessionID = sessionID;
  // An empty ID or one ending with "_" shows only the beats tab: "A/B/rec" shows all tabs,
  // "A/B/rec_" just the first.
  const bool whole = !sessionID.isEmpty() && !sessionID.endsWith(QLatin1Char('_'));
  for (int i = 1; i < sPageControl1->count(); ++i) {
    // Hiding the current tab makes the tab widget select another, which calls TabChanged(). The
    // tab being left then has a non-zero index, so no artefact warning appears.
    sPageControl1->setTabVisible(i, whole);
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FSession.Open(sessionID);
  QApplication::restoreOverrideCursor();
}

void TfmSignalsview::ShowLoadProblems() {
  lblLoadProblems->setText(FDocument.LoadProblems());
  lblLoadProblems->setVisible(!FDocument.LoadProblems().isEmpty());
}

void TfmSignalsview::Clear() {
  // The session is closed first: a change signal raised by closing would fill the report again
  // through DocumentChanged(), and the Clear() below then still empties it.
  FSession.Close();
  tsECGResults->Clear();
}

void TfmSignalsview::Recalculate() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FDocument.Recalculate();
  QApplication::restoreOverrideCursor();
}

void TfmSignalsview::SetupAxis(double maximum, double minimum) {
  sTabSheet1->SetupAxis(maximum, minimum);
}

void TfmSignalsview::DocumentChanged() {
  // Export needs a loaded recording with something in it; either an ECG or at least one beat is
  // enough.
  const bool exportable =
      !FDocument.Prefix().isEmpty() && (FDocument.HasEcg() || !FDocument.Beats().empty());
  tbExport->setEnabled(exportable);
  // A beats-only recording goes to EDF+ as its RR tachogram with the beats as annotations.
  actExportEdf->setText(
      FDocument.IsBeatsOnly()
          ? LangText(u"svf.export.edf_rr", QStringLiteral("EDF+ (ритмограмма и удары)…"))
          : LangText(u"svf.export.edf", QStringLiteral("EDF+ (ЭКГ и удары)…")));
  CardChanged();
}

bool TfmSignalsview::SaveChanges(bool showMessage) {
  // Runs before the test for edits, so an acceptance or its withdrawal is stored even when no beat
  // changed, and also when the operator then declines to save the beats.
  FSession.StoreFlags();
  if (!FDocument.IsModified()) {
    return true;
  }
  if (showMessage &&
      !Ask(this, LangText(u"svf.msg1",
                          QStringLiteral("Данные ЭКГ были изменены.\r\nСохранить изменения?")))) {
    // With the mark cleared, the next SaveChanges() returns at the test above instead of asking
    // the same question again, until a new edit sets it.
    FDocument.SetModified(false);  // the edits stay on screen, unsaved
    return true;
  }
  QString error;
  if (!FSession.SaveBeats(&error)) {
    QMessageBox::warning(
        this, QApplication::applicationDisplayName(),
        LangText(u"svf.msg.savefailed", QStringLiteral("Изменения не сохранены:")) +
            QStringLiteral("\n") + error);
    return false;
  }
  return true;
}

void TfmSignalsview::InvertEcg() {
  if (Ask(this, LangText(u"svf.msg2", QStringLiteral("Инвертировать ЭКГ?")))) {
    FSession.InvertEcg();
  }
}

std::optional<TDetectorChoice> TfmSignalsview::AskDetector() {
  TfmECGParameters dialog(this);
  const TDetectorChoice stored = FSession.StoredDetector();
  dialog.SetValues(stored.Threshold, stored.SkipTime);
  // A threshold from this recording's own R waves: the default triggers on P and T waves.
  auto* propose = new QPushButton(
      LangText(u"svf.ecgp.propose", QStringLiteral("Предложить порог по этой записи")), &dialog);
  propose->setObjectName(QStringLiteral("btnProposeThreshold"));
  // Computed once, before the dialog opens, and captured by value in the click handler. Zero means
  // that no threshold can be proposed, which leaves the button disabled.
  const double proposal = FSession.ProposedThreshold();
  propose->setEnabled(proposal > 0);
  connect(propose, &QPushButton::clicked, &dialog, [&dialog, proposal] {
    // The proposal is rounded to a whole number, 137.6 becoming 138. The skip time is read at the
    // moment of the click, so a value the operator has already changed in the dialog is kept.
    dialog.SetValues(std::round(proposal), dialog.SkipTime());
    dialog.sRadioButton2->setChecked(true);
  });
  if (auto* box = qobject_cast<QVBoxLayout*>(dialog.layout())) {
    // Inserting at count() - 1 puts the button just before the last layout item: with five items
    // it takes index 4 and the former last one moves to 5.
    box->insertWidget(box->count() - 1, propose);
  }
  // Every other result, closing the window included, counts as cancelled. The empty optional makes
  // the session return Cancelled before it stores any setting.
  if (dialog.exec() != TfmECGParameters::kRecalculate) {
    return std::nullopt;
  }
  TDetectorChoice choice;
  choice.Manual = dialog.IsManual();
  choice.Threshold = static_cast<float>(dialog.Threshold());
  choice.SkipTime = static_cast<float>(dialog.SkipTime());
  return choice;
}

// The dialog is given the beats, and the document is changed only after acceptance, when the
// dialog's preview is applied to it. Any other way out skips that step.
void TfmSignalsview::CorrectArtefacts() {
  TfmArtefactCorrection dialog(FDocument.Beats(), this);
  if (dialog.exec() == QDialog::Accepted) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    dialog.Preview().Apply(FDocument, TfmArtefactCorrection::EditText());
    QApplication::restoreOverrideCursor();
  }
}

void TfmSignalsview::RecalculateBeats() {
  if (FDocument.Prefix().isEmpty() ||
      !Ask(this,
           LangText(u"svf.msg3", QStringLiteral("Вся информация о предыдущих вычислениях и\r\n"
                                                "исправлениях будет заменена. Продолжить?")))) {
    return;
  }
  // Both the confirmation and this dialog come before the wait cursor, so the operator answers
  // with a normal pointer. A cancelled dialog is passed on as an empty choice.
  const std::optional<TDetectorChoice> choice = AskDetector();
  QString error;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TBeatRecalculation::TOutcome outcome = FSession.RecalculateBeats(choice, &error);
  QApplication::restoreOverrideCursor();
  // Only a failure is reported. Cancelled needs no message, and after Saved the session has
  // already reopened the recording with its new beats.
  if (outcome == TBeatRecalculation::TOutcome::Failed) {
    QMessageBox::warning(
        this, QApplication::applicationDisplayName(),
        LangText(u"svf.msg.savefailed", QStringLiteral("Изменения не сохранены:")) +
            QStringLiteral("\n") + error);
  }
}

void TfmSignalsview::Export(TExportFormat format) {
  // The first export starts in the documents folder. Later ones start in the folder chosen last,
  // which is kept only as long as this frame exists.
  if (FExportFolder.isEmpty()) {
    FExportFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  }
  const bool edf = format == TExportFormat::EdfPlus;
  const QString file = QFileDialog::getSaveFileName(
      this, LangText(u"svf.export.title", QStringLiteral("Экспорт записи")),
      QDir(FExportFolder).filePath(DefaultExportName(FDocument, format)),
      edf ? LangText(u"svf.export.edf_filter", QStringLiteral("Файлы EDF+ (*.edf)"))
          : LangText(u"svf.export.csv_filter", QStringLiteral("Файлы CSV (*.csv)")));
  if (file.isEmpty()) {
    return;
  }
  // Set before writing, so the chosen folder is remembered even when the export then fails.
  FExportFolder = QFileInfo(file).absolutePath();
  ExportTo(format, file);
}

bool TfmSignalsview::ExportTo(TExportFormat format, const QString& file) {
  QString error;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool written = ExportReview(FDocument, format, file, &error);
  QApplication::restoreOverrideCursor();
  if (!written) {
    QMessageBox::warning(this, QApplication::applicationDisplayName(),
                         LangText(u"svf.export.failed", QStringLiteral("Экспорт не выполнен:")) +
                             QStringLiteral("\n") + error);
  }
  return written;
}

void TfmSignalsview::TabChanged(int index) {
  // The signal carries only the new index, so the tab being left is taken from FCurrentTab before
  // that is overwritten.
  const int previous = FCurrentTab;
  FCurrentTab = index;
  if (FRevertingTab || previous != 0 || index == 0) {
    return;
  }
  // The tab has already changed when the signal arrives, so refusing means switching back. Going
  // from 0 to 2 sets FCurrentTab to 2; if the operator returns to editing, setCurrentIndex(0)
  // calls this method again at once, FRevertingTab ends that inner call, and FCurrentTab is 0
  // afterwards. Once the artefacts are accepted, ArtefactWarningDue() is false and later changes
  // pass without a question.
  if (FCanMonitorInvalidRR && FSession.ArtefactWarningDue() && !ConfirmArtefacts()) {
    FRevertingTab = true;
    sPageControl1->setCurrentIndex(0);
    FCurrentTab = 0;
    FRevertingTab = false;
  }
}

bool TfmSignalsview::ConfirmArtefacts() {
  TfmSessionInvalidRR dialog(this);
  dialog.setWindowTitle(LangText(u"svf.artefacts.caption"));
  dialog.sLabel1->setText(
      FDocument.IsModified()
          ? LangText(u"svf.msg4",
                     QStringLiteral("Остались некоторые участки записи, которые, "
                                    "возможно, содержат неотредактированные артефакты."))
          : LangText(
                u"svf.msg5",
                QStringLiteral("Внимание! Обнаружены кардиоинтервалы, длительность которых "
                               "отличается от соседних более чем на 20%. Это указывает либо на "
                               "наличие неотредактированных артефактов, либо на аритмию")));
  dialog.sButton1->setText(
      LangText(u"svf.artefacts.btn1", QStringLiteral("Вернуться к редактированию")));
  dialog.sButton2->setText(LangText(u"svf.artefacts.btn2", QStringLiteral("Принять, как есть")));
  dialog.Arrange();
  if (dialog.exec() == TfmSessionInvalidRR::kAcceptAsItIs) {
    // This marks only the document; the record is written when SaveChanges() calls StoreFlags().
    FSession.AcceptArtefacts();
    return true;
  }
  return false;
}

}  // namespace velmora
