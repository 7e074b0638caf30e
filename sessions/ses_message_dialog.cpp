/*
 * Shows an end-of-session message that closes itself after a countdown. ShowMessage primes the
 * counter, starts a one-second timer and opens the dialog without blocking; CountdownStep rewrites
 * the text and finally clicks the close button. The button, the countdown and a close from the
 * title bar all end in done(), which stops the timer and emits Closed.
 */
#include "sessions/ses_message_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "sessions/core/training_common.h"
#include "storage/lang.h"

namespace velmora {

TfmSesMessage::TfmSesMessage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("fmSesMessage"));
  setWindowTitle(LangText(u"sesmsgf.caption", QStringLiteral("Сообщение")));
  setWindowModality(Qt::WindowModal);
  fmtMsg = LangText(u"sesmsgf.msg1",
                    QStringLiteral("Это окно будет автоматически закрыто через %d сек."));

  L1 = new QLabel(LangText(u"sesmsgf.l1", QStringLiteral("Сессия завершена")), this);
  L1->setObjectName(QStringLiteral("L1"));
  QFont heading = L1->font();
  heading.setPointSizeF(heading.pointSizeF() * 1.6);
  heading.setBold(true);
  L1->setFont(heading);
  L1->setAlignment(Qt::AlignCenter);
  L2 = new QLabel(this);
  L2->setObjectName(QStringLiteral("L2"));
  L2->setAlignment(Qt::AlignCenter);
  sButton1 = new QPushButton(LangText(u"sesmsgf.btn1", QStringLiteral("Закрыть")), this);
  sButton1->setObjectName(QStringLiteral("sButton1"));
  sButton1->setDefault(true);
  sButton1->setMinimumWidth(120);
  connect(sButton1, &QPushButton::clicked, this, &QDialog::accept);

  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TfmSesMessage::CountdownStep);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(sButton1);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(32, 28, 32, 20);
  layout->setSpacing(14);
  layout->addWidget(L1);
  layout->addWidget(L2);
  layout->addSpacing(6);
  layout->addLayout(buttons);
  setMinimumWidth(440);
}

void TfmSesMessage::ShowMessage() {
  // One more than the first number shown, because CountdownStep decrements before it writes: the
  // text says 5 at once, then 4, 3, 2 and 1, and the fifth timer tick reaches 0 and closes.
  Tag = 6;
  CountdownStep();
  Timer1->start();
  // Raised before open(), so the flag already holds when the window appears.
  IsVisible = true;
  open();
}

void TfmSesMessage::CountdownStep() {
  --Tag;
  if (Tag > 0) {
    L2->setText(FormatInts(fmtMsg, {Tag}));
  } else {
    Timer1->stop();
    // Going through the button makes the automatic close take the same path as the operator's
    // click: accept(), then done().
    sButton1->click();
  }
}

int TfmSesMessage::Remaining() const {
  return Tag;
}

void TfmSesMessage::done(int result) {
  // An early close would otherwise leave the countdown running on a hidden dialog.
  Timer1->stop();
  QDialog::done(result);
  if (IsVisible) {
    // Lowered before the signal, so a slot of Closed already sees the message as gone, and a
    // second done() does not emit it again.
    IsVisible = false;
    emit Closed();
  }
}

}  // namespace velmora
