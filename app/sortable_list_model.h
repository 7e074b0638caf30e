#pragma once

// A flat list model whose rows can be reordered in place: the views keep their current
// and selected rows (persistent indexes follow their rows) across a sort.

#include <QAbstractListModel>
#include <QVector>

namespace velmora {

class TSortableListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

 protected:
  // Puts the rows into `order` (order[i] = the old row that becomes row i); the subclass
  // moves its data in PermuteRows.
  void ApplyOrder(const QVector<int>& order);
  virtual void PermuteRows(const QVector<int>& order) = 0;
};

}  // namespace velmora
