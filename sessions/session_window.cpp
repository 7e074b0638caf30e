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

#include "sessions/core/training_common.h"
#include "sessions/session_style.h"
#include "storage/lang.h"

namespace velmora {

TSessionWindow::TSessionWindow(const TSessionConfig& config, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinMaxButtonsHint),
      Cfg(config),
      Sound(config.BeepSound) {
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &TSessionWindow::Tick);
  ShowDeviceWarning = [this](const QString& text) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Cancel, this);
    box.exec();
  };
  BuildFrame();
}

TSessionWindow::~TSessionWindow() = default;

void TSessionWindow::SetConfig(const TSessionConfig& config) {
  Cfg = config;
  Sound.SetFile(config.BeepSound);
}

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
  bSetup = new QToolButton(bar);
  bSetup->setObjectName(QStringLiteral("bSetup"));
  bSetup->setText(texts.BtnSetup);
  bSetup->setToolTip(texts.BtnSetupHint);
  bSetup->setCheckable(true);
  bSetup->setIcon(SettingsIcon());
  bSetup->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bSetup->setMinimumHeight(44);
  connect(bSetup, &QToolButton::toggled, pSetup, &QWidget::setVisible);

  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(14, 10, 14, 10);
  barLayout->setSpacing(14);
  barLayout->addWidget(sbStart);
  barLayout->addWidget(gTime, 1);
  barLayout->addWidget(lTime1);
  barLayout->addWidget(slash);
  barLayout->addWidget(lTime2);
  barLayout->addSpacing(10);
  barLayout->addWidget(bSetup);

  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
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

QSpinBox* TSessionWindow::AddSpin(QGroupBox* group, const char* name, const QString& label, int min,
                                  int max) {
  auto* form = qobject_cast<QFormLayout*>(group->layout());
  if (!form) {
    form = new QFormLayout(group);
    form->setContentsMargins(10, 8, 10, 10);
    form->setVerticalSpacing(6);
  }
  auto* spin = new QSpinBox(group);
  spin->setObjectName(QLatin1String(name));
  spin->setRange(min, max);
  spin->setMinimumWidth(90);
  form->addRow(label, spin);
  return spin;
}

void TSessionWindow::Tick() {
  if (InTick) {
    return;
  }
  InTick = true;
  if (!SkipTick()) {
    ReadTick();
    AfterTick();
  }
  InTick = false;
  if (CloseRequested) {
    CloseRequested = false;
    close();
  }
}

void TSessionWindow::RequestClose() {
  Timer1->stop();
  if (InTick) {
    CloseRequested = true;
  } else {
    close();
  }
}

void TSessionWindow::closeEvent(QCloseEvent* event) {
  Timer1->stop();
  CloseSession();
  QDialog::closeEvent(event);
}

bool TSessionWindow::OpenOrWarn(const std::function<bool()>& open) {
  pSetup->hide();
  bSetup->setChecked(false);
  if (open()) {
    return true;
  }
  ShowDeviceWarning(TrainingTexts().DeviceInitError);
  return false;
}

void TSessionWindow::RunModal() {
  Timer1->start();
  setWindowState(windowState() | Qt::WindowMaximized);
  exec();
  Timer1->stop();
}

void TSessionWindow::LoadSettings() {
  SettingsToEdits(LoadSessionSettings(Participant));
  ApplySettings();
}

void TSessionWindow::SaveSettings() {
  TSessionSettings settings = LoadSessionSettings(Participant);
  EditsToSettings(settings);
  if (Participant && !SaveSessionSettings(Participant, settings, SettingsKeys())) {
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
  sbStart->setProperty("state", QStringLiteral("idle"));
  RefreshStyle(sbStart);
}

void TSessionWindow::ShowStartCountdown(int count) {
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
  gTime->setRange(0, std::max(1, lengthSeconds));
  gTime->setValue(0);
  lTime1->setText(FormatClock(0));
  lTime2->setText(FormatClock(static_cast<float>(lengthSeconds)));
}

void TSessionWindow::UpdateClock(double t) {
  const int seconds = static_cast<int>(std::nearbyint(t));
  if (seconds != gTime->value()) {
    gTime->setValue(std::min(seconds, gTime->maximum()));
    lTime1->setText(FormatClock(static_cast<float>(t)));
  }
}

void TSessionWindow::BeatSound() {
  if (cbPlayBeep->isChecked()) {
    Sound.PlayBeatSound();
  }
}

void TSessionWindow::ShowSoundNotice() {
  const QString missingSound = Sound.MissingFile();
  SetNotice(QStringLiteral("sound"),
            missingSound.isEmpty()
                ? QString()
                : LangText(u"tf.common.sound_missing", QStringLiteral("Звук R-зубца не найден: %1"))
                      .arg(QDir::toNativeSeparators(missingSound)));
}

void TSessionWindow::ShowSilence(TSilenceWatch::TChange change) {
  if (change == TSilenceWatch::TChange::FellSilent) {
    SetNotice(QStringLiteral("silent"), SilentDeviceText());
  } else if (change == TSilenceWatch::TChange::Resumed) {
    SetNotice(QStringLiteral("silent"), QString());
  }
}

void TSessionWindow::ShowRunProblem(TSessionRun::TProblem kind, const QString& text) {
  SetNotice(kind == TSessionRun::TProblem::SilentDevice ? QStringLiteral("silent")
                                                        : QStringLiteral("record"),
            text);
}

void TSessionWindow::Observe(TSessionRun& run) {
  connect(&run, &TSessionRun::Problem, this, &TSessionWindow::ShowRunProblem);
  connect(&run, &TSessionRun::Beat, this, [this] { BeatSound(); });
  connect(&run, &TSessionRun::Ended, this, &TSessionWindow::RequestClose);
}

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
  NoticeLabel->setVisible(!Notices.empty());
}

QString TSessionWindow::NoticeText() const {
  QStringList lines;
  for (const auto& notice : Notices) {
    lines << notice.second;
  }
  return lines.join(u'\n');
}

}  // namespace velmora
