#pragma once

// The participant card: the identifier strip and the details panel with the personal
// data, gender and anthropometric values, plus four values carried along hidden. The
// card shows and reports edits; what an edit means (mark, rename, save) is the main
// window's business.

#include <QWidget>

#include <optional>

#include "examination/participant_record.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace velmora {

class TPatientCard : public QWidget {
  Q_OBJECT

 public:
  explicit TPatientCard(QWidget* parent = nullptr);

  // Fills every field from `values` (also the hidden ones) without reporting edits. None
  // empties every text field and spin edit; the gender buttons keep their state.
  void Fill(const std::optional<TParticipantRecord>& values);
  TParticipantRecord Values() const;
  bool Filling() const { return filling_; }

  // "M" when "мужской" is checked, else "W" when "женский" is, else empty.
  QString GetCurrentPatientSex() const;
  QString Identifier() const;
  QString AgeText() const;
  int HeightCm() const;
  int WeightKg() const;

  // Shows or hides the details panel (everything but the identifier strip); `reason`
  // tells why the details stay hidden, when there is one to tell.
  void SetDetailsVisible(bool visible, const QString& reason = QString());
  bool DetailsVisible() const;
  // The mark beside the identifier that tells of unsaved edits.
  void SetModifiedMark(bool modified);
  bool ModifiedMark() const;

  QLineEdit* IdentifierField() const { return ENickName; }

 signals:
  // A field was changed by the operator (not while filling).
  void Edited(bool identifierChanged, bool genderClicked);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* AddTextField(const char* objectName);
  void OnChanged(bool identifier, bool gender);
  bool MoveFocus(QLineEdit* from, int key);

  bool filling_ = false;
  QLineEdit* ENickName;
  QLineEdit* ESurname;
  QLineEdit* EAge;
  QLineEdit* EAddress;
  QLineEdit* EPhone;
  QLineEdit* EEducation;
  QLineEdit* EOccupation;
  QLineEdit* EJob;
  QRadioButton* rbMale;
  QRadioButton* rbFemale;
  QButtonGroup* gender_;
  QSpinBox* EAntro1;
  QSpinBox* EAntro5;
  QLineEdit* EAntro2;   // hidden
  QLineEdit* EAntro3M;  // hidden
  QComboBox* EAntro3W;  // hidden: clothes sizes 44 ... 54
  QLineEdit* EAntro4;   // hidden
  QLabel* lblNickName;
  QLabel* lblSurname;
  QLabel* lblModified;
  QLabel* lblHidden;
  QWidget* PPatientgeneralInfo;
};

}  // namespace velmora
