/*
 * Builds the common frame of the session windows and drives one session run at a time. BeginRun
 * joins a new beat source with the given mode, connects the run's signals and opens it; RunModal
 * then starts the timer, whose Tick advances the run. The run answers with signals: Ticked leads
 * to Draw, Beat to the sound, Problem to a notice, and Ended to RequestClose, which waits for a
 * running tick to return. FinishRun detaches the panel, ends the run and keeps its result.
 */
#include "sessions/session_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "sessions/beats_panel.h"
#include "sessions/core/training_common.h"
#include "sessions/ecg_sweep_panel.h"
#include "sessions/session_style.h"
#include "storage/lang.h"

namespace velmora {

QString DeviceNotFoundText() {
  // The menu path in the last hint is filled in from the menu's own language entries, so it
  // matches what the operator sees in the menu.
  return LangText(u"tf.device.not_found",
                  QStringLiteral("Устройство не найдено.\n\nПроверьте:\n• кабель устройства "
                                 "подключён к компьютеру;\n• есть права на устройство: правило "
                                 "udev из README (/etc/udev/rules.d/70-velmora-ftdi.rules) и "
                                 "группа plugdev, затем переподключите кабель;\n• или включите "
                                 "эмуляцию: меню «%1 / %2»."))
      .arg(LangText(u"mf.mm3", QStringLiteral("Настройки")),
           LangText(u"mf.mm3.2", QStringLiteral("Эмуляция устройства")));
}

// The parent supplies the title and therefore must not be null. The caller owns the box and has to
// keep it until exec() returns.
std::unique_ptr<QMessageBox> DeviceWarningBox(QWidget* parent, const QString& text) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, parent->windowTitle(), text,
                                           QMessageBox::NoButton, parent);
  box->addButton(LangText(u"tf.device.close", QStringLiteral("Закрыть")), QMessageBox::RejectRole);
  return box;
}

std::unique_ptr<QMessageBox> StopQuestionBox(QWidget* parent, const QString& question) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Question, parent->windowTitle(), question,
                                           QMessageBox::NoButton, parent);
  box->addButton(LangText(u"tf.stop.yes", QStringLiteral("Остановить")), QMessageBox::YesRole);
  QPushButton* keep = box->addButton(LangText(u"tf.stop.no", QStringLiteral("Продолжить запись")),
                                     QMessageBox::NoRole);
  // Enter, Escape and the title bar's close button all mean "keep recording"; ending the recording
  // takes a deliberate choice of the other button.
  box->setDefaultButton(keep);
  box->setEscapeButton(keep);
  return box;
}

TSessionWindow::TSessionWindow(const TSessionConfig& config, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinMaxButtonsHint),
      Cfg(config),
      Sound(config.BeepSound) {
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // Ten ticks a second while the timer runs; RunModal starts it.
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &TSessionWindow::Tick);
  ShowDeviceWarning = [this](const QString& text) { DeviceWarningBox(this, text)->exec(); };
  ConfirmStop = [this](const QString& question) {
    const std::unique_ptr<QMessageBox> box = StopQuestionBox(this, question);
    box->exec();
    // The buttons are custom ones, so the answer is taken from the clicked button's role, not from
    // exec(). Escape counts as the "keep" button and gives false.
    return box->buttonRole(box->clickedButton()) == QMessageBox::YesRole;
  };
  // Has to come before the panel is made, because it creates ContentArea and SetupLayout, which
  // the panel is built into.
  BuildFrame();
  // The panel the configured source calls for (the source itself opens with each run).
  Caps = MakeBeatSource(Cfg.DeviceType, Cfg.DeviceOptions())->Capabilities();
  Panel_ = MakeDevicePanel(Caps, ContentArea, SetupLayout);
}

TSessionWindow::~TSessionWindow() {
  Run_.reset();  // before the panel it may still feed
}

// Null when the device panel is of another kind, so callers have to test the result; the same
// holds for Beats().
TEcgSweepPanel* TSessionWindow::Sweep() const {
  return qobject_cast<TEcgSweepPanel*>(Panel_.get());
}

TBeatsPanel* TSessionWindow::Beats() const {
  return qobject_cast<TBeatsPanel*>(Panel_.get());
}

// The sound changes at once, the device options with the next BeginRun, which builds its source
// from Cfg. The panel stays the one made in the constructor.
void TSessionWindow::SetConfig(const TSessionConfig& config) {
  Cfg = config;
  Sound.SetFile(config.BeepSound);
}

// Only stores the values; the participant's settings are read by the next LoadSettings. Null is
// allowed: loading then gives the defaults and saving writes nothing.
void TSessionWindow::SetParticipant(TDBCustomObject* participant, const QString& ownerName) {
  Participant = participant;
  OwnerName = ownerName;
}

void TSessionWindow::BuildFrame() {
  setStyleSheet(SessionStyleSheet());
  const TTrainingTexts& texts = TrainingTexts();

  HeaderLabel = new QLabel(this);
  HeaderLabel->setObjectName(QStringLiteral("sLabelFX11"));
  HeaderLabel->hide();
  NoticeLabel = new QLabel(this);
  NoticeLabel->setObjectName(QStringLiteral("lNotice"));
  NoticeLabel->setWordWrap(true);
  NoticeLabel->hide();

  ContentArea = new QWidget(this);
  ContentArea->setObjectName(QStringLiteral("pContent"));

  // The settings panel on the right, hidden until bSetup shows it.
  auto* panel = new QScrollArea(this);
  panel->setObjectName(QStringLiteral("pSetup"));
  panel->setWidgetResizable(true);
  panel->setFrameShape(QFrame::NoFrame);
  panel->setFixedWidth(300);
  panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* panelBody = new QWidget(panel);
  panelBody->setObjectName(QStringLiteral("pSetupBody"));
  SetupLayout = new QVBoxLayout(panelBody);
  SetupLayout->setContentsMargins(14, 12, 14, 12);
  SetupLayout->setSpacing(10);
  auto* heading = new QLabel(texts.LblSetup, panelBody);
  heading->setObjectName(QStringLiteral("lSetupHeading"));
  SetupLayout->addWidget(heading);
  cbPlayBeep = new QCheckBox(texts.LblBeep, panelBody);
  cbPlayBeep->setObjectName(QStringLiteral("cbPlayBeep"));
  cbPlayBeep->setChecked(true);
  SetupLayout->addWidget(cbPlayBeep);
  // The stretch takes up the spare height and so keeps the save button at the bottom of the panel.
  SetupLayout->addStretch(1);
  sSpeedButton1 = new QPushButton(texts.BtnSave, panelBody);
  sSpeedButton1->setObjectName(QStringLiteral("sSpeedButton1"));
  sSpeedButton1->setToolTip(texts.BtnSetupHint);
  connect(sSpeedButton1, &QPushButton::clicked, this, &TSessionWindow::SaveSettings);
  SetupLayout->addWidget(sSpeedButton1);
  panel->setWidget(panelBody);
  pSetup = panel;
  pSetup->hide();

  // The bottom bar: start, gauge and clock, settings.
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("pBottom"));
  sbStart = new QPushButton(bar);
  sbStart->setObjectName(QStringLiteral("sbStart"));
  sbStart->setMinimumSize(210, 44);
  sbStart->setIconSize(QSize(20, 20));
  connect(sbStart, &QPushButton::clicked, this, [this] { StartClicked(); });
  gTime = new QProgressBar(bar);
  gTime->setObjectName(QStringLiteral("gTime"));
  gTime->setTextVisible(false);
  gTime->setFixedHeight(14);
  lTime1 = new QLabel(QStringLiteral("0:00"), bar);
  lTime1->setObjectName(QStringLiteral("lTime1"));
  lTime2 = new QLabel(QStringLiteral("0:00"), bar);
  lTime2->setObjectName(QStringLiteral("lTime2"));
  auto* slash = new QLabel(QStringLiteral("/"), bar);
  slash->setObjectName(QStringLiteral("lTimeSlash"));
  lBeats = new QLabel(bar);
  lBeats->setObjectName(QStringLiteral("lBeats"));
  lBeats->hide();
  lHeartRate = new QLabel(bar);
  lHeartRate->setObjectName(QStringLiteral("lHeartRate"));
  lHeartRate->hide();
  bSetup = new QToolButton(bar);
  bSetup->setObjectName(QStringLiteral("bSetup"));
  bSetup->setText(texts.BtnSetup);
  bSetup->setToolTip(texts.BtnSetupHint);
  bSetup->setCheckable(true);
  bSetup->setIcon(SettingsIcon());
  bSetup->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bSetup->setMinimumHeight(44);
  // The panel follows the button's checked state, so unchecking bSetup in code hides the panel as
  // well.
  connect(bSetup, &QToolButton::toggled, pSetup, &QWidget::setVisible);

  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(14, 10, 14, 10);
  barLayout->setSpacing(14);
  barLayout->addWidget(sbStart);
  barLayout->addWidget(gTime, 1);
  barLayout->addWidget(lTime1);
  barLayout->addWidget(slash);
  barLayout->addWidget(lTime2);
  barLayout->addWidget(lBeats);
  barLayout->addWidget(lHeartRate);
  barLayout->addSpacing(10);
  barLayout->addWidget(bSetup);

  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  // Only the content area stretches; the settings panel has a fixed width and takes its 300 pixels
  // from it when shown.
  middle->addWidget(ContentArea, 1);
  middle->addWidget(pSetup);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(HeaderLabel);
  layout->addWidget(NoticeLabel);
  layout->addLayout(middle, 1);
  layout->addWidget(bar);
  resize(1280, 800);
  ShowStartIdle();
}

void TSessionWindow::Tick() {
  // A tick that opens a message box runs a nested event loop, in which the timer can fire again.
  // Such an inner tick is dropped, so the run is not entered twice.
  if (InTick) {
    return;
  }
  InTick = true;
  if (Run_ && !SkipTick()) {
    Run_->Tick();
  }
  InTick = false;
  // A close asked for during the tick is carried out here, once the run's Tick has returned. The
  // flag is cleared first, so it cannot trigger a second close.
  if (CloseRequested) {
    CloseRequested = false;
    close();
  }
}

// Closing finishes the run, which must not happen while its own Tick is still on the stack. Inside
// a tick the wish is only noted, and Tick carries it out.
void TSessionWindow::RequestClose() {
  Timer1->stop();
  if (InTick) {
    CloseRequested = true;
  } else {
    close();
  }
}

void TSessionWindow::closeEvent(QCloseEvent* event) {
  // The timer stops before the run is finished, so that no further tick reaches a finished run.
  // The title bar's close button comes through here too.
  Timer1->stop();
  CloseSession();
  QDialog::closeEvent(event);
}

// The run is finished but not destroyed, so its result can still be fetched. FinishRun calls
// Finish() as well, so one run may receive it twice.
void TSessionWindow::CloseSession() {
  if (Run_) {
    Run_->Finish();
  }
}

bool TSessionWindow::BeginRun(std::unique_ptr<TSessionMode> mode) {
  pSetup->hide();
  bSetup->setChecked(false);
  // The panel lets go of the old source before the run that owns it is destroyed.
  Panel_->Attach(nullptr);
  Run_.reset();
  Result = TRunResult();
  Run_ = std::make_unique<TSessionRun>(MakeBeatSource(Cfg.DeviceType, Cfg.DeviceOptions()),
                                       std::move(mode));
  // Trace positions start anew with the run; a count left from the previous one would make Draw
  // skip the first items.
  Drawn = 0;
  // Connected before Open(), so that a problem reported while opening already reaches the window.
  Observe(*Run_);
  for (const char* key : {"record", "silent"}) {
    // An empty text removes the notice, so messages about the last run's recording or silent
    // device do not linger.
    SetNotice(QLatin1String(key), QString());
  }
  Panel_->Attach(&Run_->Source());
  // Follows Attach and precedes Open(), so the panel already has its source when the settings are
  // applied, and they are in force before the device starts.
  LoadSettings();
  if (!Run_->Open()) {
    // After a failed open the panel is detached again, while Run_ stays until the next BeginRun.
    // The caller gets false once the operator has closed the warning.
    Panel_->Attach(nullptr);
    ShowDeviceWarning(DeviceNotFoundText());
    return false;
  }
  ShowSoundNotice();
  return true;
}

// Returns a reference to the member, which the next BeginRun resets; copy it to keep it longer.
// Without a run it returns Result as it stands.
const TRunResult& TSessionWindow::FinishRun() {
  Panel_->Attach(nullptr);
  if (Run_) {
    Run_->Finish();
    Result = Run_->Result();
  }
  return Result;
}

void TSessionWindow::Draw() {
  const TSessionTrace& trace = Run_->Trace();
  // The trace may have dropped its oldest items, so drawing resumes at the later of the two
  // positions. With Drawn = 40, First() = 100 and End() = 103, items 100 to 102 are drawn and
  // Drawn becomes 103.
  for (long long i = std::max(Drawn, trace.First()); i < trace.End(); ++i) {
    DrawItem(trace.At(i));
  }
  Drawn = trace.End();
  AfterDraw();
}

void TSessionWindow::SetChartTexts(const char16_t* prefix, const QString& title,
                                   const QString& left, const QString& bottom) {
  // The prefix is completed to three language keys, ending in ".tt" for the title, ".lt" for the
  // left axis and ".bt" for the bottom one; the given texts serve as fallbacks.
  const QString key = QString::fromUtf16(prefix);
  Panel_->SetTexts(LangText(key + QStringLiteral(".tt"), title),
                   LangText(key + QStringLiteral(".lt"), left),
                   LangText(key + QStringLiteral(".bt"), bottom));
}

void TSessionWindow::UseBeatProgress(int total) {
  // At least 1, because a QProgressBar with the range 0 to 0 shows a busy animation instead of a
  // value.
  gTime->setRange(0, std::max(1, total));
  gTime->setValue(0);
  lTime2->hide();
  // The slash has no member of its own, so it is looked up by object name.
  if (auto* slash = sbStart->parentWidget()->findChild<QLabel*>(QStringLiteral("lTimeSlash"))) {
    slash->hide();
  }
  lBeats->show();
  lHeartRate->show();
  ShowBeatProgress(0, 0, 0);
}

void TSessionWindow::ShowBeatProgress(int beats, double elapsed, float rr) {
  // QProgressBar ignores a value beyond its maximum, so the count is capped for the gauge. The
  // label still shows the real number of beats.
  gTime->setValue(std::min(beats, gTime->maximum()));
  lTime1->setText(FormatClock(static_cast<float>(elapsed)));
  lBeats->setText(LangText(u"tf.progress.beats", QStringLiteral("%1 из %2 ударов"))
                      .arg(beats)
                      .arg(gTime->maximum()));
  lHeartRate->setText(
      LangText(u"tf.progress.heart_rate", QStringLiteral("ЧСС %1 уд/мин"))
          .arg(rr > 0 ? QString::number(std::lround(60000.0 / rr)) : QStringLiteral("—")));
}

void TSessionWindow::HideClock() {
  gTime->hide();
  lTime1->hide();
  lTime2->hide();
  QWidget* bar = sbStart->parentWidget();
  if (auto* slash = bar->findChild<QLabel*>(QStringLiteral("lTimeSlash"))) {
    slash->hide();
  }
  // The settings button stays at the right end.
  if (auto* layout = qobject_cast<QHBoxLayout*>(bar->layout())) {
    // The gauge was the bar's only stretching item. With it hidden, a stretch right after the
    // start button takes over the spare width; each call inserts another one, so call this once.
    layout->insertStretch(layout->indexOf(sbStart) + 1, 1);
  }
}

void TSessionWindow::RunModal() {
  // Started before exec(), which blocks until the dialog is closed; the ticks are delivered by its
  // event loop.
  Timer1->start();
  setWindowState(windowState() | Qt::WindowMaximized);
  exec();
  Timer1->stop();
}

void TSessionWindow::LoadSettings() {
  const TSessionSettings settings = LoadSessionSettings(Participant);
  // The edits of the panel and of the derived window are both filled before ApplySettings runs, so
  // it sees one complete set.
  Panel_->SettingsToEdits(settings);
  ExtraSettingsToEdits(settings);
  ApplySettings();
}

void TSessionWindow::SaveSettings() {
  // Starts from the stored values, so fields without an edit in this window keep what the record
  // holds instead of falling back to defaults.
  TSessionSettings settings = LoadSessionSettings(Participant);
  Panel_->EditsToSettings(settings);
  ExtraEditsToSettings(settings);
  // Only the key groups used by the panel and the window are written. Without a participant
  // nothing is saved and any earlier error notice is removed.
  if (Participant &&
      !SaveSessionSettings(Participant, settings, Panel_->SettingsKeys() | ExtraSettingsKeys())) {
    SetNotice(QStringLiteral("settings"),
              LangText(u"tf.common.settings_error",
                       QStringLiteral(
                           "Настройки не сохранены: карточка участника недоступна для записи.")));
  } else {
    SetNotice(QStringLiteral("settings"), QString());
  }
}

void TSessionWindow::ShowStartIdle() {
  sbStart->setIcon(RecordIcon());
  sbStart->setText(TrainingTexts().BtnStart1);
  // The style sheet picks the button's colours by this property, and they change only after
  // RefreshStyle. The countdown and recording variants below follow the same order.
  sbStart->setProperty("state", QStringLiteral("idle"));
  RefreshStyle(sbStart);
}

void TSessionWindow::ShowStartCountdown(int count) {
  // The icon is removed so that the number stands alone on the button.
  sbStart->setIcon(QIcon());
  sbStart->setText(QString::number(count));
  sbStart->setProperty("state", QStringLiteral("countdown"));
  RefreshStyle(sbStart);
}

void TSessionWindow::ShowStartRecording(const QString& text) {
  sbStart->setIcon(StopIcon());
  sbStart->setText(text);
  sbStart->setProperty("state", QStringLiteral("recording"));
  RefreshStyle(sbStart);
}

void TSessionWindow::ResetClock(int lengthSeconds) {
  // A length of 0 still gets the range 0 to 1, as an empty range would turn the gauge into a busy
  // indicator.
  gTime->setRange(0, std::max(1, lengthSeconds));
  gTime->setValue(0);
  lTime1->setText(FormatClock(0));
  lTime2->setText(FormatClock(static_cast<float>(lengthSeconds)));
}

void TSessionWindow::UpdateClock(double t) {
  const int seconds = static_cast<int>(std::nearbyint(t));
  // Several ticks fall into one second, so the widgets are touched only when the rounded second
  // changes. nearbyint rounds halves to the even number by default: 2.5 gives 2 and 3.5 gives 4.
  if (seconds != gTime->value()) {
    // Past the planned length the gauge stays full: with a maximum of 300, t = 300.6 rounds to 301
    // and is capped to 300, while the label goes on with the real time.
    gTime->setValue(std::min(seconds, gTime->maximum()));
    lTime1->setText(FormatClock(static_cast<float>(t)));
  }
}

void TSessionWindow::BeatSound() {
  // Asked at each beat, so the check box takes effect in the middle of a session.
  if (cbPlayBeep->isChecked()) {
    Sound.PlayBeatSound();
  }
}

void TSessionWindow::ShowSoundNotice() {
  // An empty name means there is nothing to report, and the empty text then also clears a notice
  // from an earlier run.
  const QString missingSound = Sound.MissingFile();
  SetNotice(QStringLiteral("sound"),
            missingSound.isEmpty()
                ? QString()
                : LangText(u"tf.common.sound_missing", QStringLiteral("Звук R-зубца не найден: %1"))
                      .arg(QDir::toNativeSeparators(missingSound)));
}

// Each kind has its own key, so different problems are shown together, while a repeated one
// replaces its earlier text.
void TSessionWindow::ShowRunProblem(TSessionRun::TProblem kind, const QString& text) {
  switch (kind) {
    case TSessionRun::TProblem::SilentDevice:
      SetNotice(QStringLiteral("silent"), text);
      break;
    case TSessionRun::TProblem::WriteFailure:
      SetNotice(QStringLiteral("record"), text);
      break;
    case TSessionRun::TProblem::PeerLost:
      SetNotice(QStringLiteral("peer"), text);
      break;
  }
}

// The connections end with the run object, so each new run has to be passed through here again.
void TSessionWindow::Observe(TSessionRun& run) {
  connect(&run, &TSessionRun::Problem, this, &TSessionWindow::ShowRunProblem);
  connect(&run, &TSessionRun::Beat, this, [this] { BeatSound(); });
  connect(&run, &TSessionRun::Ticked, this, &TSessionWindow::Draw);
  connect(&run, &TSessionRun::Ended, this, &TSessionWindow::RequestClose);
}

// Keeps at most one notice per key: a new text replaces the old one in its place, an empty text
// removes it, and an unknown key is appended. An empty text for an unknown key changes nothing.
void TSessionWindow::SetNotice(const QString& key, const QString& text) {
  auto it = std::find_if(Notices.begin(), Notices.end(),
                         [&key](const auto& notice) { return notice.first == key; });
  if (it != Notices.end()) {
    if (text.isEmpty()) {
      Notices.erase(it);
    } else {
      it->second = text;
    }
  } else if (!text.isEmpty()) {
    Notices.emplace_back(key, text);
  }
  NoticeLabel->setText(NoticeText());
  // The label is hidden when no notice is left, so it takes no height in the window.
  NoticeLabel->setVisible(!Notices.empty());
}

QString TSessionWindow::NoticeText() const {
  QStringList lines;
  for (const auto& notice : Notices) {
    lines << notice.second;
  }
  // One line per notice, in the order in which the keys first appeared.
  return lines.join(u'\n');
}

}  // namespace velmora
