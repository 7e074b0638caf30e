/*
 * Builds the results view once in the constructor and afterwards changes just its state. Clicks
 * are passed on as signals, with the button's index for a session, and the owner decides what they
 * lead to. The owner then calls ShowColumn or MarkChosen for the buttons and ShowInterrupted for
 * the band. The widgets are children of the page or of its parts, so Qt deletes them with it.
 */
#include "app/results_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/notes_page.h"
#include "app/toolbar_icons.h"
#include "storage/lang.h"

namespace velmora {
namespace {

constexpr int kColumnWidth = 73;
constexpr QSize kButton(71, kSessionButtonHeight);

// Maps the image number of a button's state to an icon. Numbers without a case of their own get
// the monitoring icon, so a new kind needs a case here.
TToolbarIcon ImageOf(int image) {
  switch (image) {
    case 16:
      return TToolbarIcon::SeanceTraining;
    case 14:
      return TToolbarIcon::SeanceGame;
    default:
      return TToolbarIcon::SeanceMonitoring;
  }
}

}  // namespace

TResultsPage::TResultsPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ResultsPage"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  column_ = new QWidget(this);
  column_->setObjectName(QStringLiteral("pnlSessions"));
  column_->setFixedWidth(kColumnWidth);
  const struct {
    const char16_t* id;
    const char* hint;
  } hints[kSessionButtons] = {
      {u"mf.rr.btn0", "Базовая сессия"},        {u"mf.rr.btn1", "Данные по 1-ой сессии"},
      {u"mf.rr.btn2", "Данные по 2-ой сессии"}, {u"mf.rr.btn3", "Данные по 3-й сессии"},
      {u"mf.rr.btn4", "Данные по 4-ой сессии"}, {u"mf.rr.btn5", "Данные по 5-ой сессии"},
  };
  for (int i = 0; i < kSessionButtons; ++i) {
    auto* b = new QToolButton(column_);
    b->setObjectName(QStringLiteral("bSes%1RR").arg(i));
    // Labels count from 1 and indexes from 0: the button marked "1" emits SessionClicked(0).
    b->setText(QString::number(i + 1));
    b->setToolTip(LangText(hints[i].id, QString::fromUtf8(hints[i].hint)));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setIconSize(QSize(24, 24));
    // Buttons are placed by coordinates and not by a layout, because ShowColumn later moves them
    // to the positions it is given.
    b->setGeometry(QRect(QPoint(1, i * kSessionButtonHeight), kButton));
    b->setAutoRaise(false);
    connect(b, &QToolButton::clicked, this, [this, i] { emit SessionClicked(i); });
    buttons_[i] = b;
  }
  bSesDynamicsRR = new QToolButton(column_);
  bSesDynamicsRR->setObjectName(QStringLiteral("bSesDynamicsRR"));
  bSesDynamicsRR->setToolTip(LangText(u"mf.rr.btn6", QStringLiteral("Динамика по тренингу")));
  bSesDynamicsRR->setIcon(MakeToolbarIcon(TToolbarIcon::Dynamics));
  bSesDynamicsRR->setIconSize(QSize(32, 32));
  // Starts 12 px below the last session button; ShowColumn moves it up when fewer buttons are
  // visible.
  bSesDynamicsRR->setGeometry(
      QRect(QPoint(1, kSessionButtons * kSessionButtonHeight + 12), kButton));
  connect(bSesDynamicsRR, &QToolButton::clicked, this, [this] { emit DynamicsClicked(); });
  layout->addWidget(column_);

  pcResults = new QTabWidget(this);
  pcResults->setObjectName(QStringLiteral("pcResults"));
  tsECG = new QWidget(pcResults);
  tsECG->setObjectName(QStringLiteral("tsECG"));
  // Left empty here: ReviewHost() hands this page out as the place for the review.
  auto* ecgLayout = new QVBoxLayout(tsECG);
  ecgLayout->setContentsMargins(0, 0, 0, 0);
  notes_ = new TNotesPage(pcResults);
  notes_->setObjectName(QStringLiteral("tsECGConclusion"));
  pcResults->addTab(tsECG, LangText(u"mf.tab1.1", QStringLiteral("ВРС")));
  pcResults->addTab(notes_, LangText(u"mf.tab1.2", QStringLiteral("Заметки")));
  layout->addWidget(pcResults, 1);

  // The band sits in the free end of the tab row, so that the charts keep their height.
  band_ = new QWidget(pcResults);
  band_->setObjectName(QStringLiteral("pnlInterrupted"));
  // A child widget does not paint its palette's Window colour by itself, so without this the
  // yellow would not show.
  band_->setAutoFillBackground(true);
  QPalette bandPalette = band_->palette();
  bandPalette.setColor(QPalette::Window, QColor(255, 236, 179));
  bandPalette.setColor(QPalette::WindowText, Qt::black);
  band_->setPalette(bandPalette);
  auto* bandLayout = new QHBoxLayout(band_);
  bandLayout->setContentsMargins(8, 1, 2, 1);
  bandLayout->setSpacing(6);
  bandText_ = new QLabel(band_);
  bandText_->setObjectName(QStringLiteral("lblInterrupted"));
  bandText_->setText(LangText(u"mf.interrupted.text",
                              QStringLiteral("Сессия прервана: показано записанное до остановки")));
  band_->setToolTip(
      LangText(u"mf.interrupted.hint",
               QStringLiteral("Программа или компьютер остановились во время записи. Всё, что было "
                              "записано до остановки, сохранено и показано здесь.")));
  btnMarkCompleted_ = new QPushButton(
      LangText(u"mf.interrupted.complete", QStringLiteral("Считать завершённым")), band_);
  btnMarkCompleted_->setObjectName(QStringLiteral("btnMarkCompleted"));
  btnRestart_ = new QPushButton(band_);
  btnRestart_->setObjectName(QStringLiteral("btnRestart"));
  bandLayout->addWidget(bandText_);
  bandLayout->addWidget(btnMarkCompleted_);
  bandLayout->addWidget(btnRestart_);
  connect(btnMarkCompleted_, &QPushButton::clicked, this, [this] { emit MarkCompletedClicked(); });
  connect(btnRestart_, &QPushButton::clicked, this, [this] { emit RestartClicked(); });
  pcResults->setCornerWidget(band_, Qt::TopRightCorner);
  // Hidden until ShowInterrupted is called for an interrupted examination.
  band_->hide();
  MarkChosen(0);
}

// The restart button names the kind of session it will start. For a `dataType` other than 0, 1 or
// 2, such as -1, the text ends in dots because the kind is still to be chosen. Hiding the band
// leaves the text as it was.
void TResultsPage::ShowInterrupted(bool interrupted, int dataType) {
  if (interrupted) {
    QString text;
    switch (dataType) {
      case 0:
        text = LangText(u"mf.interrupted.restart0", QStringLiteral("Начать мониторинг заново"));
        break;
      case 1:
        text = LangText(u"mf.interrupted.restart1", QStringLiteral("Начать биоуправление заново"));
        break;
      case 2:
        text = LangText(u"mf.interrupted.restart2",
                        QStringLiteral("Начать игровое биоуправление заново"));
        break;
      default:
        text = LangText(u"mf.interrupted.restart", QStringLiteral("Начать заново..."));
        break;
    }
    // Setting the text again would make the layout recalculate for nothing.
    if (btnRestart_->text() != text) {
      btnRestart_->setText(text);
    }
  }
  band_->setVisible(interrupted);
}

// Fonts are set on every button, so the one chosen before falls back to regular 12 points. An
// index that matches no button, such as -1, leaves them all regular.
void TResultsPage::MarkChosen(int chosen) {
  for (int i = 0; i < kSessionButtons; ++i) {
    QFont f = buttons_[i]->font();
    f.setFamily(QStringLiteral("Arial"));
    f.setBold(i == chosen);
    f.setPointSize(i == chosen ? 18 : 12);
    buttons_[i]->setFont(f);
  }
}

void TResultsPage::ShowColumn(const std::array<TSessionButtonState, kSessionButtons>& column,
                              int chosen) {
  // Lower edge of the last visible button in index order. It stays 0 when none is visible, which
  // puts the dynamics button at 12.
  int bottom = 0;
  for (int i = 0; i < kSessionButtons; ++i) {
    QToolButton* b = buttons_[i];
    b->setVisible(column[i].Visible);
    b->setEnabled(column[i].Enabled);
    b->setIcon(MakeToolbarIcon(ImageOf(column[i].Image)));
    // Hidden buttons are moved as well, but they do not count for `bottom`. With two visible
    // buttons at 0 and kSessionButtonHeight, `bottom` is twice that height and the dynamics button
    // goes 12 px below it.
    b->move(1, column[i].Top);
    if (column[i].Visible) {
      bottom = column[i].Top + kSessionButtonHeight;
    }
  }
  bSesDynamicsRR->move(1, bottom + 12);
  MarkChosen(chosen);
}

}  // namespace velmora
