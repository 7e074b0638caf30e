/*
 * Reorders rows while persistent indexes follow them. The subclass moves the data between the two
 * layout signals, which views need to save and restore their state. `order` must name every old
 * row exactly once.
 */
#include "app/sortable_list_model.h"

namespace velmora {

void TSortableListModel::ApplyOrder(const QVector<int>& order) {
  bool unchanged = true;
  for (int i = 0; i < order.size() && unchanged; ++i) {
    unchanged = order[i] == i;
  }
  if (unchanged) {
    return;
  }
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // The inverse of `order`: {2, 0, 1} gives {1, 2, 0}, so old row 0 moves to row 1.
  QVector<int> newRowOf(order.size());
  for (int i = 0; i < order.size(); ++i) {
    newRowOf[order[i]] = i;
  }
  PermuteRows(order);
  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  for (const QModelIndex& index : from) {
    to.append(index.isValid() && index.row() < newRowOf.size()
                  ? createIndex(newRowOf[index.row()], index.column())
                  : QModelIndex());
  }
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace velmora
