/*
 * Searches the participant list while the operator types. Each text change first calls
 * showPatients_, then looks the text up in the model's captions, and either focuses the row found
 * or shows the "not found" label and drops the highlight. The dialog is modeless and closing it
 * keeps the typed text.
 */
#include "app/find_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>

#include "app/data_tree.h"
#include "storage/lang.h"

namespace velmora {

// A caption that starts with the text beats one that merely contains it, wherever they stand in
// the list. For "an" in Marian, Anna, Ann, row 0 is remembered as an inner match, but row 1 starts
// with the text and is returned at once; "ri" finds only row 0.
int FindPatientRow(const QStringList& captions, const QString& text) {
  if (text.isEmpty()) {
    return -1;
  }
  const QLocale locale;
  // Both sides are put in upper case by the default locale's rules, which makes the search ignore
  // case.
  const QString wanted = locale.toUpper(text);
  int inside = -1;
  for (int i = 0; i < captions.size(); ++i) {
    const qsizetype at = locale.toUpper(captions[i]).indexOf(wanted);
    if (at == 0) {
      return i;
    }
    if (at > 0 && inside < 0) {
      inside = i;
    }
  }
  return inside;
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
  notFound_ = new QLabel(LangText(u"fpf.notfound", QStringLiteral("Не найдено")), this);
  notFound_->setObjectName(QStringLiteral("lblNotFound"));
  notFound_->setStyleSheet(QStringLiteral("color: #a00000;"));
  // Kept in the layout while hidden, so that the window does not jump.
  QSizePolicy keep = notFound_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  notFound_->setSizePolicy(keep);
  notFound_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(edit_);
  layout->addWidget(notFound_);
  // Wide enough for the whole title beside the title bar's buttons.
  setMinimumWidth(std::max(360, fontMetrics().horizontalAdvance(windowTitle()) + 160));
  connect(edit_, &QLineEdit::textChanged, this, &TfmFind::OnTextChanged);
}

void TfmFind::OnTextChanged(const QString& text) {
  if (showPatients_) {
    showPatients_();
  }
  if (tree_ == nullptr) {
    return;
  }
  // The position in Captions() is used directly as a tree row, so both must keep the same order.
  // Empty text also gives -1, but it neither shows the label nor touches the selection.
  const int row = text.isEmpty() ? -1 : FindPatientRow(tree_->Model().Captions(), text);
  notFound_->setVisible(!text.isEmpty() && row < 0);
  if (row >= 0) {
    // FocusRow selects the row again even when it is already current, which restores a highlight
    // cleared by an earlier miss.
    tree_->FocusRow(row);
  } else if (!text.isEmpty()) {
    // The participant shown stays, but no longer highlighted as if he matched.
    tree_->selectionModel()->clearSelection();
  }
  tree_->viewport()->update();
}

// Enter and Escape are handled before QDialog sees them, so both simply close the window and leave
// the focused participant as he is.
void TfmFind::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Escape) {
    event->accept();
    close();  // the text stays for the next time
    return;
  }
  QDialog::keyPressEvent(event);
}

// The release of the closing keys is accepted here as well, so it is not passed on to the parent
// widget.
void TfmFind::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

}  // namespace velmora
