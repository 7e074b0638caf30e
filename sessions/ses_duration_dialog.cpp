/*
 * Asks for the difficulty and length of a training in a modal dialog with two drop-down lists.
 * Each list item carries its value as item data beside the translated text, and the Chosen methods
 * read that data back. Execute runs the dialog and hands the values to the caller, using the code
 * passed to done() to tell a confirmation from a cancel.
 */
#include "sessions/ses_duration_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "sessions/modal_result.h"
#include "storage/lang.h"

namespace velmora {

TfmSesDuration::TfmSesDuration(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("fmSesDuration"));
  setWindowTitle(LangText(u"ptf.caption", QStringLiteral("Параметры тренинга")));

  cbLevel = new QComboBox(this);
  cbLevel->setObjectName(QStringLiteral("cbLevel"));
  // The coefficient travels as item data, so the visible text can be translated without touching
  // the value: the third entry yields 1.0 in any language.
  cbLevel->addItem(LangText(u"ptf.level1", QStringLiteral("Лёгкий")), 0.25);
  cbLevel->addItem(LangText(u"ptf.level2", QStringLiteral("Стандартный")), 0.5);
  cbLevel->addItem(LangText(u"ptf.level3", QStringLiteral("Сложный")), 1.0);
  cbLevel->addItem(LangText(u"ptf.level4", QStringLiteral("Очень сложный")), 1.25);
  cbLevel->setCurrentIndex(0);

  cbTrainingTime = new QComboBox(this);
  cbTrainingTime->setObjectName(QStringLiteral("cbTrainingTime"));
  cbTrainingTime->addItem(LangText(u"ptf.sd1", QStringLiteral("Минимальная (3 минуты)")),
                          QStringLiteral("03:00"));
  cbTrainingTime->addItem(LangText(u"ptf.sd2", QStringLiteral("Средняя (5 минут)")),
                          QStringLiteral("05:00"));
  cbTrainingTime->addItem(LangText(u"ptf.sd3", QStringLiteral("Максимальная (7 минут)")),
                          QStringLiteral("07:00"));
  cbTrainingTime->setCurrentIndex(0);

  lLevel = new QLabel(LangText(u"ptf.l1", QStringLiteral("Сложность тренинга")), this);
  lTime = new QLabel(LangText(u"ptf.l2", QStringLiteral("Длительность записи сессии")), this);
  lLevel->setBuddy(cbLevel);
  lTime->setBuddy(cbTrainingTime);

  sButton1 = new QPushButton(LangText(u"ptf.btn1", QStringLiteral("Продолжить")), this);
  sButton1->setObjectName(QStringLiteral("sButton1"));
  sButton1->setDefault(true);
  sButton2 = new QPushButton(LangText(u"ptf.btn2", QStringLiteral("Отменить")), this);
  sButton2->setObjectName(QStringLiteral("sButton2"));
  // mrCancel is 2, while closing from the title bar gives mrNone, 0; Execute treats both as a
  // refusal because it tests for mrOk alone.
  connect(sButton1, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(sButton2, &QPushButton::clicked, this, [this] { done(mrCancel); });

  auto* form = new QFormLayout;
  form->setVerticalSpacing(12);
  form->setHorizontalSpacing(16);
  form->addRow(lLevel, cbLevel);
  form->addRow(lTime, cbTrainingTime);
  // The box only arranges the buttons by role. Its own accepted and rejected signals stay
  // unconnected, since the click handlers above already end the dialog.
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(sButton1, QDialogButtonBox::AcceptRole);
  buttons->addButton(sButton2, QDialogButtonBox::RejectRole);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 20, 20, 16);
  layout->setSpacing(20);
  layout->addLayout(form);
  layout->addWidget(buttons);
  setMinimumWidth(460);
}

float TfmSesDuration::ChosenLevel() const {
  return cbLevel->currentData().toFloat();
}

QString TfmSesDuration::ChosenTime() const {
  return cbTrainingTime->currentData().toString();
}

bool TfmSesDuration::Execute(QString& Time, QString& BaseTime, float& Level) {
  const bool ok = exec() == mrOk;
  // Read before the result is tested, because the caller gets Level after a cancel too; Time and
  // BaseTime keep their old contents in that case.
  Level = ChosenLevel();
  if (ok) {
    Time = ChosenTime();
    BaseTime = Time;
  }
  return ok;
}

}  // namespace velmora
