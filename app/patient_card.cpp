/*
 * Builds the participant card and carries values between its widgets and a TParticipantRecord.
 * Fill() writes a record in and Values() reads one out; hidden widgets hold the values that are
 * not displayed, so these make the same trip. Change signals of the fields meet in OnChanged(),
 * which emits Edited unless filling_ is set, so loading is not taken for typing. An event filter
 * on the text fields and two captions adds arrow-key movement and click-to-focus. Hiding the
 * details changes visibility alone: the widgets keep their values and Values() still returns them.
 */
#include "app/patient_card.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

#include "storage/lang.h"

namespace velmora {
namespace {

constexpr int kMaxLength = 128;
// Has to be the spin box minimum, since QSpinBox shows its special text only there. An absent
// value thus stays distinct from a real 0.
constexpr int kEmptySpin = INT_MIN;  // shown as an empty field: the value is absent

// An integer spin edit without limits that can also be empty.
QSpinBox* MakeSpin(QWidget* parent, const char* objectName) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QLatin1StringView(objectName));
  spin->setRange(kEmptySpin, INT_MAX);
  // A single space, because an empty string would turn the special text off and the field would
  // display -2147483648.
  spin->setSpecialValueText(QStringLiteral(" "));
  spin->setValue(kEmptySpin);
  spin->setMinimumWidth(120);
  spin->setMaximumWidth(160);
  return spin;
}

// Surrounding spaces are ignored, so " 178 " gives 178. Text that toInt() refuses, an empty one
// included, gives the absent value.
void SetSpinText(QSpinBox* spin, const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  spin->setValue(ok && value != kEmptySpin ? value : kEmptySpin);
}

QString SpinText(const QSpinBox* spin) {
  return spin->value() == kEmptySpin ? QString() : QString::number(spin->value());
}

QLabel* MakeLabel(const char16_t* id, const QString& design, QWidget* parent) {
  auto* label = new QLabel(LangText(id, design), parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

TPatientCard::TPatientCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PatientCard"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // The identifier strip, always shown.
  auto* strip = new QWidget(this);
  strip->setObjectName(QStringLiteral("PNickName"));
  strip->setAutoFillBackground(true);
  QPalette stripPalette = strip->palette();
  stripPalette.setColor(QPalette::Window, QColor(0xE6, 0xEC, 0xF4));
  strip->setPalette(stripPalette);
  auto* stripRow = new QHBoxLayout(strip);
  stripRow->setContentsMargins(16, 10, 16, 10);
  lblNickName = new QLabel(LangText(u"mf.l5", QStringLiteral("Идентификатор")) + u':', strip);
  lblNickName->setObjectName(QStringLiteral("lblNickName"));
  QFont big = lblNickName->font();
  big.setPixelSize(18);
  lblNickName->setFont(big);
  ENickName = AddTextField("ENickName");
  ENickName->setParent(strip);
  ENickName->setFont([&] {
    QFont f = big;
    f.setBold(true);
    return f;
  }());
  ENickName->setMaximumWidth(520);
  lblModified = new QLabel(LangText(u"mf.card.modified", QStringLiteral("изменено")), strip);
  lblModified->setObjectName(QStringLiteral("lblModified"));
  lblModified->setStyleSheet(QStringLiteral("color: #9a5b00; font-style: italic;"));
  lblModified->setVisible(false);
  stripRow->addWidget(lblNickName);
  stripRow->addWidget(ENickName, 1);
  stripRow->addWidget(lblModified);
  stripRow->addStretch(0);
  outer->addWidget(strip);

  // The details panel.
  PPatientgeneralInfo = new QWidget(this);
  PPatientgeneralInfo->setObjectName(QStringLiteral("PPatientgeneralInfo"));
  auto* grid = new QGridLayout(PPatientgeneralInfo);
  grid->setContentsMargins(16, 16, 16, 16);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(8);
  grid->setColumnStretch(2, 1);

  // Each row holds the address of a member pointer, so the loop can create the field and store it
  // in that member. The rows appear on screen in this order, which MoveFocus() repeats for the
  // arrow keys.
  struct TRow {
    const char16_t* id;
    const char* design;
    QLineEdit** field;
    const char* objectName;
  };
  const TRow rows[] = {
      {u"mf.l6", "Фамилия", &ESurname, "ESurname"},
      {u"mf.l7", "Возраст", &EAge, "EAge"},
      {u"mf.l8", "Адрес", &EAddress, "EAddress"},
      {u"mf.l9", "Телефон", &EPhone, "EPhone"},
      {u"mf.l10", "Образование", &EEducation, "EEducation"},
      {u"mf.l11", "Профессия", &EOccupation, "EOccupation"},
      {u"mf.l12", "Место работы", &EJob, "EJob"},
  };
  int r = 0;
  for (const TRow& row : rows) {
    QLabel* label = MakeLabel(row.id, QString::fromUtf8(row.design), PPatientgeneralInfo);
    *row.field = AddTextField(row.objectName);
    (*row.field)->setParent(PPatientgeneralInfo);
    (*row.field)->setMinimumWidth(260);
    (*row.field)->setMaximumWidth(520);
    grid->addWidget(label, r, 0);
    grid->addWidget(*row.field, r, 1);
    if (row.field == &ESurname) {
      lblSurname = label;
    }
    ++r;
  }
  EAge->setMaximumWidth(120);
  lblSurname->installEventFilter(this);
  lblNickName->installEventFilter(this);

  grid->addWidget(MakeLabel(u"mf.l13", QStringLiteral("Пол"), PPatientgeneralInfo), r, 0);
  auto* genderRow = new QHBoxLayout;
  rbMale = new QRadioButton(LangText(u"mf.l14", QStringLiteral("мужской")), PPatientgeneralInfo);
  rbMale->setObjectName(QStringLiteral("rbMale"));
  rbFemale = new QRadioButton(LangText(u"mf.l15", QStringLiteral("женский")), PPatientgeneralInfo);
  rbFemale->setObjectName(QStringLiteral("rbFemale"));
  gender_ = new QButtonGroup(this);
  gender_->addButton(rbMale);
  gender_->addButton(rbFemale);
  genderRow->addWidget(rbMale);
  genderRow->addSpacing(16);
  genderRow->addWidget(rbFemale);
  genderRow->addStretch(1);
  grid->addLayout(genderRow, r++, 1);

  auto* heading = new QLabel(LangText(u"mf.l16", QStringLiteral("Антропометрические данные")),
                             PPatientgeneralInfo);
  heading->setObjectName(QStringLiteral("lblAntro"));
  QFont headingFont = heading->font();
  headingFont.setBold(true);
  heading->setFont(headingFont);
  grid->addWidget(heading, r++, 0, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
  // r has already moved past the heading: the text fields take rows 0 to 6, gender 7 and the
  // heading 8, so r is 9 and r - 1 is the heading's row. The extra height falls above the text,
  // which is aligned to the bottom.
  grid->setRowMinimumHeight(r - 1, 36);

  EAntro1 = MakeSpin(PPatientgeneralInfo, "EAntro1");
  EAntro5 = MakeSpin(PPatientgeneralInfo, "EAntro5");
  grid->addWidget(MakeLabel(u"mf.l17", QStringLiteral("Рост, см"), PPatientgeneralInfo), r, 0);
  grid->addWidget(EAntro1, r++, 1, Qt::AlignLeft);
  grid->addWidget(MakeLabel(u"mf.l18", QStringLiteral("Вес, кг"), PPatientgeneralInfo), r, 0);
  grid->addWidget(EAntro5, r++, 1, Qt::AlignLeft);
  // r is now 11, an empty row that takes up the spare height and keeps the others together at the
  // top.
  grid->setRowStretch(r, 1);

  // Values loaded and written back, never shown.
  EAntro2 = AddTextField("EAntro2");
  EAntro3M = AddTextField("EAntro3_M");
  EAntro4 = AddTextField("EAntro4");
  EAntro3W = new QComboBox(this);
  EAntro3W->setObjectName(QStringLiteral("EAntro3_W"));
  // Editable so that text outside the list, such as "58", can be set by Fill() and read back by
  // Values(); setEditText() does nothing on a box that is not editable.
  EAntro3W->setEditable(true);
  EAntro3W->addItems({"44", "46", "48", "50", "52", "54"});
  // Adding items to an empty box selects the first one, "44"; this undoes it, so an unfilled card
  // reports no size.
  EAntro3W->setCurrentIndex(-1);
  for (QWidget* hidden : {static_cast<QWidget*>(EAntro2), static_cast<QWidget*>(EAntro3M),
                          static_cast<QWidget*>(EAntro4), static_cast<QWidget*>(EAntro3W)}) {
    hidden->setParent(this);
    hidden->hide();
  }
  connect(EAntro3W, &QComboBox::currentTextChanged, this, [this] { OnChanged(false, false); });

  connect(EAntro1, &QSpinBox::valueChanged, this, [this] { OnChanged(false, false); });
  connect(EAntro5, &QSpinBox::valueChanged, this, [this] { OnChanged(false, false); });
  // clicked comes from the operator's action and not from setChecked(), and it also comes when the
  // button already checked is clicked again.
  connect(rbMale, &QRadioButton::clicked, this, [this] { OnChanged(false, true); });
  connect(rbFemale, &QRadioButton::clicked, this, [this] { OnChanged(false, true); });

  lblHidden = new QLabel(this);
  lblHidden->setObjectName(QStringLiteral("lblHidden"));
  lblHidden->setWordWrap(true);
  lblHidden->setMargin(16);
  lblHidden->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblHidden->hide();

  outer->addWidget(PPatientgeneralInfo, 1);
  outer->addWidget(lblHidden, 1);
}

// Gives each plain text field the length limit, the key handling and the edit report. The field
// starts as a direct child of the card; the constructor then moves the displayed ones into the
// strip or the details panel.
QLineEdit* TPatientCard::AddTextField(const char* objectName) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QLatin1StringView(objectName));
  edit->setMaxLength(kMaxLength);
  edit->installEventFilter(this);
  // Decided by name: the field called "ENickName" reports its edits as a change of identifier, so
  // renaming the object here or in the constructor would lose that.
  const bool identifier = QByteArrayView(objectName) == "ENickName";
  connect(edit, &QLineEdit::textChanged, this,
          [this, identifier] { OnChanged(identifier, false); });
  return edit;
}

void TPatientCard::OnChanged(bool identifier, bool gender) {
  if (!filling_) {
    emit Edited(identifier, gender);
  }
}

// setText(), setValue() and setEditText() emit their change signals during the call, so filling_
// has to stay set until the last field is written.
void TPatientCard::Fill(const std::optional<TParticipantRecord>& values) {
  filling_ = true;
  const TParticipantRecord v = values.value_or(TParticipantRecord{});
  ENickName->setText(v.Identifier);
  ESurname->setText(v.Surname);
  EAge->setText(v.Age);
  EAddress->setText(v.Address);
  EPhone->setText(v.Phone);
  EEducation->setText(v.Education);
  EOccupation->setText(v.Occupation);
  EJob->setText(v.Workplace);
  SetSpinText(EAntro1, v.Height);
  SetSpinText(EAntro5, v.Weight);
  EAntro2->setText(v.Antro2);
  EAntro3M->setText(v.Antro3Men);
  EAntro3W->setEditText(v.Antro3Women);
  EAntro4->setText(v.Antro4);
  if (values) {
    // Each button is checked exactly when its value is stored.
    gender_->setExclusive(false);
    // Exclusivity is off here because an exclusive group refuses to uncheck its checked button.
    // When a record with "M" is followed by one with an empty gender, both calls pass false and
    // both buttons end up clear; in exclusive mode "M" would have stayed.
    rbMale->setChecked(v.Gender == QStringLiteral("M"));
    rbFemale->setChecked(v.Gender == QStringLiteral("W"));
    gender_->setExclusive(true);
  }
  filling_ = false;
}

TParticipantRecord TPatientCard::Values() const {
  TParticipantRecord v;
  v.Identifier = ENickName->text();
  v.Surname = ESurname->text();
  v.Age = EAge->text();
  v.Address = EAddress->text();
  v.Phone = EPhone->text();
  v.Education = EEducation->text();
  v.Occupation = EOccupation->text();
  v.Workplace = EJob->text();
  v.Gender = GetCurrentPatientSex();
  v.Height = SpinText(EAntro1);
  v.Antro2 = EAntro2->text();
  v.Antro3Men = EAntro3M->text();
  v.Antro3Women = EAntro3W->currentText();
  v.Antro4 = EAntro4->text();
  v.Weight = SpinText(EAntro5);
  return v;
}

QString TPatientCard::GetCurrentPatientSex() const {
  if (rbMale->isChecked()) {
    return QStringLiteral("M");
  }
  return rbFemale->isChecked() ? QStringLiteral("W") : QString();
}

QString TPatientCard::Identifier() const {
  return ENickName->text();
}

QString TPatientCard::AgeText() const {
  return EAge->text();
}

// 0 stands for no value here, so a caller cannot tell it from an entered 0; Values() keeps the two
// apart as "" and "0".
int TPatientCard::HeightCm() const {
  return EAntro1->value() == kEmptySpin ? 0 : EAntro1->value();
}

int TPatientCard::WeightKg() const {
  return EAntro5->value() == kEmptySpin ? 0 : EAntro5->value();
}

// The notice appears only when the details are hidden and there is a reason; hiding with an empty
// reason leaves the space blank.
void TPatientCard::SetDetailsVisible(bool visible, const QString& reason) {
  PPatientgeneralInfo->setVisible(visible);
  lblHidden->setText(reason);
  lblHidden->setVisible(!visible && !reason.isEmpty());
}

// isHidden() reads the panel's own flag, while isVisible() would also be false as long as the
// window around it is not shown.
bool TPatientCard::DetailsVisible() const {
  return !PPatientgeneralInfo->isHidden();
}

void TPatientCard::SetModifiedMark(bool modified) {
  lblModified->setVisible(modified);
}

bool TPatientCard::ModifiedMark() const {
  return !lblModified->isHidden();
}

// Treats the eight fields as a ring. Adding n before the modulo keeps Up from going negative: from
// the identifier (0) it gives (0 + 8 - 1) % 8 = 7, the place of work, and Down from 7 gives 8 % 8
// = 0. False means the key was not used, and the field then handles it itself.
bool TPatientCard::MoveFocus(QLineEdit* from, int key) {
  QLineEdit* const order[] = {ENickName, ESurname,   EAge,        EAddress,
                              EPhone,    EEducation, EOccupation, EJob};
  // Has to equal the number of entries in order, or the search would miss fields or read past the
  // end.
  constexpr int n = 8;
  int i = 0;
  while (i < n && order[i] != from) {
    ++i;
  }
  // Reached for a null pointer and for text fields outside the ring, such as the hidden ones.
  if (i == n) {
    return false;
  }
  if (i == 0 && !DetailsVisible()) {
    return false;  // the other fields are hidden
  }
  // Up from the surname and down from the place of work lead to the identifier; the
  // identifier leads round to the place of work and to the surname.
  const int next = key == Qt::Key_Up ? (i + n - 1) % n : (i + 1) % n;
  order[next]->setFocus(Qt::OtherFocusReason);
  order[next]->selectAll();
  return true;
}

bool TPatientCard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The cast gives null for the captions, which share this filter; MoveFocus() finds no such
    // entry and declines.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) &&
        MoveFocus(qobject_cast<QLineEdit*>(watched), key)) {
      return true;
    }
  }
  if (event->type() == QEvent::MouseButtonPress) {
    // A plain label does not take the focus when clicked, so the press is passed on to its field;
    // returning true ends the event here.
    if (watched == lblNickName) {
      ENickName->setFocus(Qt::MouseFocusReason);
      return true;
    }
    if (watched == lblSurname) {
      ESurname->setFocus(Qt::MouseFocusReason);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace velmora
