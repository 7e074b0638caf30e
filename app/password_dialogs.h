#pragma once

// The two password dialogs: `TfmAboutPatient` shows or hides the card's personal data
// (showing needs the password), `TfmChangePwd` changes the password.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace velmora {

class TPasswordStore;

class TfmChangePwd : public QDialog {
  Q_OBJECT

 public:
  explicit TfmChangePwd(QWidget* parent = nullptr);

  // Clears the fields and shows the dialog modally; on OK (the old password matched
  // `store` and the new one was typed twice alike; an empty one only when the operator
  // confirms it) `newPwd` is the new password.
  bool Execute(const TPasswordStore& store, QString& newPwd);

  QLineEdit* OldPswd;
  QLineEdit* NewPswd;
  QLineEdit* ConfirmNewPswd;

 private:
  void OnOk();
  const TPasswordStore* store_ = nullptr;
  QString msgWrong_;
  QString msgMismatch_;
  QString msgEmpty_;
};

class TfmAboutPatient : public QDialog {
  Q_OBJECT

 public:
  // Uses `store` for checking and changing (the caller loads it).
  TfmAboutPatient(TPasswordStore& store, TfmChangePwd* changePwd, QWidget* parent = nullptr);

  // 1: the right password was typed ("OK"); 2: "Скрыть"; -1: closed otherwise.
  int Execute();

  QLineEdit* Password;
  QPushButton* btnOK;
  QPushButton* btnHide;
  QPushButton* btnChange;

 protected:
  void done(int result) override;

 private:
  void OnOk();
  void OnChange();

  TPasswordStore& store_;
  TfmChangePwd* changePwd_;
  int ExitCode = -1;
  QString msgWrong_;
};

}  // namespace velmora
