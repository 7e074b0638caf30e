/*
 * Lets the operator type the length of a monitoring recording and keeps the text within bounds
 * while it is edited. Each change runs SESessionDurationChange, which replaces the text by its
 * clamped form and then enables Continue or shows the too-short message. Execute hands back the
 * normalized text only after a confirmation.
 */
#include "sessions/ses_duration_mon_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "sessions/core/training_common.h"
#include "sessions/duration/duration_text.h"
#include "sessions/modal_result.h"
#include "storage/lang.h"

namespace velmora {

TfmSesDurationMon::TfmSesDurationMon(const QString& defSesTime, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("fmSesDurationMon"));
  // These identifiers have no built-in text of their own; the design texts stand in
  // when the language table lacks them, so that no button is left blank.
  setWindowTitle(LangText(u"SesDuration.Caption", QStringLiteral("Параметры мониторинга")));
  sLabel1 = new QLabel(
      LangText(u"SesDuration.Label", QStringLiteral("Укажите длительность записи")), this);
  sLabel1->setObjectName(QStringLiteral("sLabel1"));

  SESessionDuration = new QLineEdit(this);
  SESessionDuration->setObjectName(QStringLiteral("SESessionDuration"));
  // Each side of the fixed colon takes up to two digits, and a place not filled in is kept as a
  // space, so half-typed text such as "1 :30" does occur and the later checks have to cope with
  // it.
  SESessionDuration->setInputMask(QStringLiteral("00:00; "));
  SESessionDuration->setText(InitialMonitoringDuration(defSesTime));
  QFont big = SESessionDuration->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  SESessionDuration->setFont(big);
  // The width follows the enlarged font, so it is measured after setFont; the 28 extra pixels
  // leave room around the digits.
  SESessionDuration->setFixedWidth(
      SESessionDuration->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 28);
  SESessionDuration->setAlignment(Qt::AlignCenter);
  connect(SESessionDuration, &QLineEdit::textChanged, this,
          &TfmSesDurationMon::SESessionDurationChange);

  formatHint_ = new QLabel(LangText(u"SesDuration.Format", QStringLiteral("мм:сс")), this);
  formatHint_->setObjectName(QStringLiteral("formatHint"));
  formatHint_->setStyleSheet(QStringLiteral("color: #5f6670;"));  // grey: a hint, not a value
  // The limit is put into the text from the constant, so the message follows a change of
  // kShortestMonitoringSeconds.
  tooShort_ = new QLabel(LangText(u"SesDuration.TooShort",
                                  QStringLiteral("Запись должна длиться не меньше %1 секунд."))
                             .arg(kShortestMonitoringSeconds),
                         this);
  tooShort_->setObjectName(QStringLiteral("tooShort"));
  tooShort_->setStyleSheet(QStringLiteral("color: #b3261e;"));
  tooShort_->setWordWrap(true);

  sButton1 = new QPushButton(LangText(u"Button.Continue", QStringLiteral("Продолжить")), this);
  sButton1->setObjectName(QStringLiteral("sButton1"));
  sButton1->setDefault(true);
  sButton2 = new QPushButton(LangText(u"Button.Cancel", QStringLiteral("Отменить")), this);
  sButton2->setObjectName(QStringLiteral("sButton2"));
  connect(sButton1, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(sButton2, &QPushButton::clicked, this, [this] { done(mrCancel); });

  // The edit sits 8 pixels right of the label.
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(sLabel1);
  row->addWidget(SESessionDuration);
  row->addWidget(formatHint_);
  row->addStretch();
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(sButton1, QDialogButtonBox::AcceptRole);
  buttons->addButton(sButton2, QDialogButtonBox::RejectRole);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 20, 20, 16);
  layout->setSpacing(20);
  layout->addLayout(row);
  layout->addWidget(tooShort_);
  layout->addWidget(buttons);
  setMinimumWidth(380);
  // The first text was set before the signal was connected, so the check is run once by hand. It
  // touches sButton1 and tooShort_, which therefore have to exist by now.
  SESessionDurationChange();
}

QString TfmSesDurationMon::DurationText() const {
  // displayText() keeps the mask's blanks, where text() would drop them and shift the digits to
  // other places.
  return SESessionDuration->displayText();
}

void TfmSesDurationMon::SESessionDurationChange() {
  // setText() below emits textChanged and so calls this method again; the flag ends that inner
  // call at once.
  if (InChange) {
    return;
  }
  const QString fixed = ClampDurationText(DurationText());
  if (fixed != DurationText()) {
    InChange = true;
    // setText() moves the cursor to the end. Putting it back lets the operator go on typing at the
    // same place after a correction.
    const int cursor = SESessionDuration->cursorPosition();
    SESessionDuration->setText(fixed);
    SESessionDuration->setCursorPosition(cursor);
    InChange = false;
  }
  // The text is read anew, so the button and the message judge the corrected text, not the one
  // typed.
  const bool acceptable = IsMonitoringDurationAcceptable(DurationText());
  sButton1->setEnabled(acceptable);
  tooShort_->setVisible(!acceptable);
}

bool TfmSesDurationMon::Execute(QString& Time) {
  SESessionDuration->setFocus();
  if (exec() != mrOk) {
    // Time is left untouched on a cancel or a close from the title bar.
    return false;
  }
  Time = NormalizeDuration(DurationText());
  return true;
}

}  // namespace velmora
