/*
 * Shows a column of buttons and returns the code of the one pressed. AddChoice ties a button to
 * its code, a click stores that code in ExitCode and closes the dialog, and Execute returns it
 * once the modal loop has ended.
 */
#include "sessions/training_type_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "storage/lang.h"

namespace velmora {

TfmTrainingType::TfmTrainingType(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("fmTrainingType"));
  setWindowTitle(LangText(u"ttf.caption", QStringLiteral("Тип обследования")));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->setSpacing(12);
  sButton1 =
      AddChoice("sButton1", u"ttf.btn1", QStringLiteral("Начать сессию МОНИТОРИНГА"), Monitoring);
  sButton2 =
      AddChoice("sButton2", u"ttf.btn2", QStringLiteral("Начать сеанс БИОУПРАВЛЕНИЯ"), Training);
  sButton4 = AddChoice("sButton4", u"ttf.btn3",
                       QStringLiteral("Начать сеанс ИГРОВОГО БИОУПРАВЛЕНИЯ"), Game);
  layout->addSpacing(8);
  sButton3 = AddChoice("sButton3", u"ttf.btn4", QStringLiteral("Отменить"), None);
  sButton3->setMinimumHeight(34);
  setMinimumWidth(420);
}

// Appends to the layout the constructor has installed, so the order of calls is the order on
// screen.
QPushButton* TfmTrainingType::AddChoice(const char* name, QStringView id, const QString& text,
                                        int code) {
  auto* button = new QPushButton(LangText(id, text), this);
  button->setObjectName(QLatin1String(name));
  button->setMinimumHeight(52);
  // Buttons in a QDialog are auto-default unless told otherwise; without this, Enter could start a
  // session by accident.
  button->setAutoDefault(false);
  // Cancel keeps the plain font, while the session choices are enlarged, for example from 10 to
  // 11.5 points.
  if (code != None) {
    QFont font = button->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    font.setBold(true);
    button->setFont(font);
  }
  layout()->addWidget(button);
  connect(button, &QPushButton::clicked, this, [this, code] {
    ExitCode = code;
    close();
  });
  return button;
}

int TfmTrainingType::Execute() {
  // Reset before showing, so that closing without a click gives None even when the dialog is
  // reused.
  ExitCode = None;
  exec();
  return ExitCode;
}

}  // namespace velmora
