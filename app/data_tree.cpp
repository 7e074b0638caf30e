/*
 * Gives both lists their shared look, draws their rows and opens a yes/no question beside a node.
 * TDataTV installs the delegate: sizeHint settles the row height, and paint fills the row, draws
 * the icon and writes the caption. The view's current index is the state the focus methods share:
 * FocusRow sets it and FocusedRow reads it. TPatientTV and TCourseTV attach their own model on
 * construction, and until then there is no selection model to work with.
 */
#include "app/data_tree.h"

#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace velmora {
namespace {

constexpr int kTextMargin = 6;
constexpr QSize kImage(32, 32);

}  // namespace

// Draws the whole row without calling the base class, so hover and focus frames do not appear. The
// painter is shared between rows, hence the save and restore around the font and pen changes.
void TNodeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
  painter->save();
  const QRect r = option.rect;
  if (option.state & QStyle::State_Selected) {
    painter->fillRect(r, kFocusedSelectionColor);
  }
  int x = r.left() + kTextMargin;
  const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
  if (!icon.isNull()) {
    // Centres the image vertically: in a row 36 high the 32 pixel image starts 2 pixels below the
    // top. Without an icon the caption moves left into its place.
    icon.paint(painter, QRect(QPoint(x, r.top() + (r.height() - kImage.height()) / 2), kImage));
    x += kImage.width() + kTextMargin;
  }
  const QRect text(x, r.top(), r.right() - x - kTextMargin, r.height());
  painter->setFont(option.font);
  painter->setPen(option.palette.color(QPalette::WindowText));
  // Each line of a caption is cut on its own (the examination list shows two).
  QStringList lines = index.data(Qt::DisplayRole).toString().split(u'\n');
  for (QString& line : lines) {
    line = option.fontMetrics.elidedText(line, Qt::ElideRight, text.width());
  }
  painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, lines.join(u'\n'));
  painter->restore();
}

QSize TNodeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QStringList lines = index.data(Qt::DisplayRole).toString().split(u'\n');
  int text = 0;
  for (const QString& line : lines) {
    text = std::max(text, option.fontMetrics.horizontalAdvance(line));
  }
  // Captions set the height only when they outgrow kNodeHeight: two lines with a spacing of 16
  // need 2 * 16 + 8 = 40, while one line needs 24 and gets 36.
  const int height =
      std::max(kNodeHeight, static_cast<int>(lines.size()) * option.fontMetrics.lineSpacing() + 8);
  return {text + 3 * kTextMargin + kImage.width(), height};
}

TDataTV::TDataTV(QWidget* parent) : QTreeView(parent) {
  setRootIsDecorated(false);
  setHeaderHidden(true);
  // The view measures one row and uses its height for all, so captions within a list should have
  // the same number of lines.
  setUniformRowHeights(true);
  setItemsExpandable(false);
  setFrameShape(QFrame::NoFrame);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setIconSize(kImage);
  setAutoScroll(false);
  // A view does not take ownership of its delegate; the parent given here deletes it.
  setItemDelegate(new TNodeDelegate(this));
  QPalette pal = palette();
  pal.setColor(QPalette::Base, pal.color(QPalette::Button));
  setPalette(pal);
}

void TDataTV::FocusRow(int row) {
  // Without a model there is no selection model either, so this check also protects the model()
  // call below.
  if (selectionModel() == nullptr) {
    return;
  }
  const QModelIndex index = model()->index(row, 0);
  if (!index.isValid()) {
    selectionModel()->clear();  // current and selection go together
    return;
  }
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  // Auto scroll is off, so a new current index does not bring its row into view by itself.
  scrollTo(index);
}

int TDataTV::FocusedRow() const {
  if (selectionModel() == nullptr) {
    return -1;
  }
  // Reads the current index, not the selection: a row whose highlight was cleared with
  // clearSelection still counts as focused.
  const QModelIndex index = selectionModel()->currentIndex();
  return index.isValid() ? index.row() : -1;
}

TPatientTV::TPatientTV(QWidget* parent) : TDataTV(parent) {
  setObjectName(QStringLiteral("PatientTV"));
  setModel(&model_);
}

TPatientData* TPatientTV::GetPatientData(const QModelIndex& node) {
  // An index from another model is refused, since its row number would pick an unrelated
  // participant here.
  return node.isValid() && node.model() == &model_ ? model_.Patient(node.row()) : nullptr;
}

QModelIndex TPatientTV::GetPatientNode(const QModelIndex& node) const {
  return node.isValid() && node.model() == &model_ ? node : QModelIndex();
}

TCourseTV::TCourseTV(QWidget* parent) : TDataTV(parent) {
  setObjectName(QStringLiteral("CourseTV"));
  setModel(&model_);
}

TSeanceData* TCourseTV::GetSeanceData(const QModelIndex& node) {
  return node.isValid() && node.model() == &model_ ? model_.Seance(node.row()) : nullptr;
}

QString TCourseTV::GetCaption(const QModelIndex& node) const {
  const TSeanceData* s = node.isValid() ? model_.Seance(node.row()) : nullptr;
  return s != nullptr ? model_.GetCaption(*s) : QString();
}

// Works in two steps: the corner is clamped to the client area, then moved to screen coordinates
// and clamped again. For a node ending at right 199 and bottom 71 in a 300 x 400 client area, the
// corner is (200, 72); with the client origin at (1500, 900) on a 1600 x 1000 screen, (1700, 972)
// becomes (1300, 830).
QPoint ConfirmationPlace(const QRect& nodeRect, const QRect& clientRect,
                         const QPoint& clientToScreen, const QSize& screen) {
  const int ax = std::clamp(nodeRect.right() + 1, clientRect.left(), clientRect.right() + 1);
  const int ay = std::clamp(nodeRect.bottom() + 1, clientRect.top(), clientRect.bottom() + 1);
  // The inner max keeps the upper bound from falling below 0 on a small screen; std::clamp
  // requires ordered bounds.
  const int x = std::clamp(ax + clientToScreen.x(), 0, std::max(0, screen.width() - 300));
  const int y = std::clamp(ay + clientToScreen.y(), 0, std::max(0, screen.height() - 170));
  return {x, y};
}

bool ConfirmAtNode(const QString& text, QTreeView* tree, const QModelIndex& node) {
  QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), text,
                  QMessageBox::Yes | QMessageBox::No, tree);
  box.setObjectName(QStringLiteral("NodeConfirmation"));
  // With no valid node the box is not moved and Qt chooses its place.
  if (tree != nullptr && node.isValid()) {
    const QScreen* screen = tree->screen();
    const QSize size = screen != nullptr ? screen->geometry().size() : QSize(1600, 1000);
    const QRect client = tree->viewport()->rect();
    // visualRect is in viewport coordinates, so the client rectangle and the screen origin are
    // taken from the viewport too, not from the tree.
    box.move(ConfirmationPlace(tree->visualRect(node), client,
                               tree->viewport()->mapToGlobal(QPoint(0, 0)), size));
  }
  return box.exec() == QMessageBox::Yes;
}

}  // namespace velmora
