/*
 * Runs two modal dialogs over one password store and reports each outcome through Execute().
 * TfmAboutPatient sets ExitCode before it closes; its change button opens TfmChangePwd with the
 * same store, takes the new password back and hands it to the store to be saved. TfmChangePwd
 * writes nothing itself: it checks the old password and returns the new one. The OK handlers call
 * accept() only after their checks pass, so wrong input shows a message and leaves the dialog
 * open.
 */
#include "app/password_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/password_store.h"
#include "storage/lang.h"

namespace velmora {
namespace {

QLineEdit* PasswordField(QWidget* parent, const char* objectName) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1StringView(objectName));
  edit->setEchoMode(QLineEdit::Password);
  edit->setMinimumWidth(220);
  return edit;
}

// The parent must not be null, since its window title is reused. exec() blocks, so the caller goes
// on only after the message is dismissed.
void ShowError(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, parent->windowTitle(), text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace

TfmChangePwd::TfmChangePwd(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmChangePwd"));
  setWindowTitle(LangText(u"cpf.caption", QStringLiteral("Смена пароля")));
  msgWrong_ = LangText(u"cpf.msg1", QStringLiteral("Неверный пароль"));
  msgMismatch_ = LangText(u"cpf.msg2", QStringLiteral("Ошибка в написании пароля"));
  msgEmpty_ = LangText(u"cpf.msg.empty",
                       QStringLiteral("Новый пароль пуст: личные данные откроет любой, кто "
                                      "нажмёт OK. Оставить пустой пароль?"));
  auto* form = new QFormLayout;
  OldPswd = PasswordField(this, "OldPswd");
  NewPswd = PasswordField(this, "NewPswd");
  ConfirmNewPswd = PasswordField(this, "ConfirmNewPswd");
  form->addRow(LangText(u"cpf.l1", QStringLiteral("Старый пароль")), OldPswd);
  form->addRow(LangText(u"cpf.l2", QStringLiteral("Новый пароль")), NewPswd);
  form->addRow(LangText(u"cpf.l3", QStringLiteral("Подтверждение")), ConfirmNewPswd);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(LangText(u"cpf.btn2", QStringLiteral("Отмена")),
                                           QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  connect(ok, &QPushButton::clicked, this, &TfmChangePwd::OnOk);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  setSizeGripEnabled(false);
}

// The store is borrowed for the length of exec(); OnOk reads it through store_, which is null
// again afterwards. The new password has to be copied out before the second clearing, which leaves
// no typed text in a dialog that can be run again. On cancel newPwd is left untouched.
bool TfmChangePwd::Execute(const TPasswordStore& store, QString& newPwd) {
  OldPswd->clear();
  NewPswd->clear();
  ConfirmNewPswd->clear();
  store_ = &store;
  OldPswd->setFocus();
  const bool ok = exec() == QDialog::Accepted;
  if (ok) {
    newPwd = NewPswd->text();
  }
  OldPswd->clear();
  NewPswd->clear();
  ConfirmNewPswd->clear();
  store_ = nullptr;
  return ok;
}

void TfmChangePwd::OnOk() {
  if (store_ == nullptr || !store_->Check(OldPswd->text())) {
    QString text = msgWrong_;
    // A Broken store refuses every password, so the reason is added; otherwise the operator would
    // keep retrying passwords that cannot match.
    if (store_ != nullptr && !store_->Problem().isEmpty()) {
      text += QStringLiteral("\n\n") + store_->Problem();
    }
    ShowError(this, text);
    return;
  }
  if (NewPswd->text() != ConfirmNewPswd->text()) {
    ShowError(this, msgMismatch_);
    return;
  }
  // Both new fields are equal by now, so testing one covers both: two empty fields pass the
  // comparison above and end up here.
  if (NewPswd->text().isEmpty()) {
    // An empty password leaves the data open to anyone who presses OK: only on purpose.
    QMessageBox box(QMessageBox::Warning, windowTitle(), msgEmpty_,
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes) {
      NewPswd->setFocus();
      return;
    }
  }
  accept();
}

TfmAboutPatient::TfmAboutPatient(TPasswordStore& store, TfmChangePwd* changePwd, QWidget* parent)
    : QDialog(parent), store_(store), changePwd_(changePwd) {
  setObjectName(QStringLiteral("fmAboutPatient"));
  setWindowTitle(LangText(u"apf.caption", QStringLiteral("Управление информацией")));
  msgWrong_ = LangText(u"apf.msg1", QStringLiteral("Неверный пароль"));
  auto* label =
      new QLabel(LangText(u"apf.l1", QStringLiteral("Пароль для отображения информации")), this);
  Password = PasswordField(this, "edtPassword");
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnHide = new QPushButton(LangText(u"apf.btn2", QStringLiteral("Скрыть")), this);
  btnHide->setObjectName(QStringLiteral("btnHide"));
  // Without auto-default, Enter in the password field or on this button goes to OK instead.
  btnHide->setAutoDefault(false);
  btnChange = new QPushButton(LangText(u"apf.btn3", QStringLiteral("Сменить пароль")), this);
  btnChange->setObjectName(QStringLiteral("btnChange"));
  btnChange->setAutoDefault(false);
  connect(btnOK, &QPushButton::clicked, this, &TfmAboutPatient::OnOk);
  connect(btnHide, &QPushButton::clicked, this, [this] {
    ExitCode = 2;  // hiding needs no password
    accept();
  });
  connect(btnChange, &QPushButton::clicked, this, &TfmAboutPatient::OnChange);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnOK);
  buttons->addWidget(btnHide);
  buttons->addStretch(1);
  buttons->addWidget(btnChange);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(Password);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  setMinimumWidth(400);
}

// OK and hiding both end in accept(), so the result of exec() cannot tell them apart and ExitCode
// does. It is reset first because the dialog can be run again; closing with Escape then leaves -1.
int TfmAboutPatient::Execute() {
  ExitCode = -1;
  Password->setFocus();
  exec();
  return ExitCode;
}

void TfmAboutPatient::OnOk() {
  // Tested first: Check() is false for any input in this state, which would otherwise be reported
  // as a wrong password.
  if (store_.State() == TPasswordStore::TState::Broken) {
    ShowError(this, store_.Problem());
    return;
  }
  if (!store_.Check(Password->text())) {
    ShowError(this, msgWrong_);
    return;
  }
  ExitCode = 1;
  accept();
}

// The old password is verified inside changePwd_->Execute(), because the store's Change() does not
// ask for it. This dialog stays open afterwards, and OK then checks against the password now in
// force.
void TfmAboutPatient::OnChange() {
  if (changePwd_ == nullptr) {
    return;
  }
  QString newPwd;
  if (!changePwd_->Execute(store_, newPwd)) {
    return;
  }
  QString error;
  if (!store_.Change(newPwd, &error)) {
    ShowError(this, LangText(u"apf.err.write",
                             QStringLiteral("Новый пароль не удалось сохранить в "
                                            "\"Options.dat\": %1. Действует прежний пароль."))
                        .arg(error));
  }
}

// accept() and reject() both arrive here, so one override covers both ways of closing. OnOk has to
// read the field before it calls accept().
void TfmAboutPatient::done(int result) {
  Password->clear();  // closing forgets what was typed
  QDialog::done(result);
}

}  // namespace velmora
