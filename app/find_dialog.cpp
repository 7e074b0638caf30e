#include "app/find_dialog.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include "app/data_tree.h"
#include "storage/lang.h"

namespace velmora {

int FindPatientRow(const QStringList& captions, const QString& text) {
  if (text.isEmpty()) {
    return -1;
  }
  const QLocale locale;
  const QString wanted = locale.toUpper(text);
  for (int i = 0; i < captions.size(); ++i) {
    if (locale.toUpper(captions[i]).startsWith(wanted)) {
      return i;
    }
  }
  return -1;
}

TfmFind::TfmFind(TPatientTV* tree, std::function<void()> showPatients, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      tree_(tree),
      showPatients_(std::move(showPatients)) {
  setObjectName(QStringLiteral("fmFind"));
  setWindowTitle(LangText(u"fpf.caption", QStringLiteral("Поиск участника")));
  setModal(false);
  setSizeGripEnabled(true);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("edtFind"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(edit_);
  resize(280, 50);
  connect(edit_, &QLineEdit::textChanged, this, &TfmFind::OnTextChanged);
}

void TfmFind::OnTextChanged(const QString& text) {
  if (showPatients_) {
    showPatients_();
  }
  if (text.isEmpty() || tree_ == nullptr) {
    return;
  }
  const int row = FindPatientRow(tree_->Model().Captions(), text);
  if (row >= 0) {
    tree_->FocusRow(row);
    tree_->viewport()->update();
  }
}

void TfmFind::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Escape) {
    event->accept();
    close();  // the text stays for the next time
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfmFind::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

}  // namespace velmora
