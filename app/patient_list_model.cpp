/*
 * Keeps the participant rows of a flat list and announces changes through Qt's begin/end and
 * dataChanged calls, so that attached views stay in step. Rows stay in the order they were given
 * until SortByName works out a permutation and passes it to the base class's ApplyOrder;
 * PermuteRows is the override that moves the payloads.
 */
#include "app/patient_list_model.h"

#include <algorithm>
#include <numeric>

#include "app/toolbar_icons.h"
#include "storage/latin_case.h"

namespace velmora {

bool PatientCaptionLess(QStringView a, QStringView b) {
  return CompareTextLatin(a, b) < 0;
}

TPatientListModel::TPatientListModel(QObject* parent)
    : TSortableListModel(parent), image_(MakeToolbarIcon(TToolbarIcon::Person)) {}

int TPatientListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a row of the list, and rows have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant TPatientListModel::data(const QModelIndex& index, int role) const {
  const TPatientData* p = index.isValid() ? Patient(index.row()) : nullptr;
  if (p == nullptr) {
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return p->Caption;
    case Qt::DecorationRole:
      return image_;
    case IDRole:
      return p->ID;
    case ModifyRole:
      return p->Modify;
    default:
      return {};
  }
}

void TPatientListModel::Clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void TPatientListModel::Reset(const QVector<TPatientRow>& rows) {
  beginResetModel();
  rows_.clear();
  rows_.reserve(rows.size());
  for (const TPatientRow& r : rows) {
    TPatientData p;
    // Just the ID and the caption are carried over; the modified mark keeps its default, as it
    // does in AddPatient.
    p.ID = r.ID;
    p.Caption = r.Caption;
    rows_.append(p);
  }
  endResetModel();
}

int TPatientListModel::AddPatient(const TPatientData& patient) {
  const int row = static_cast<int>(rows_.size());
  // First and last are inclusive: with 3 rows present the new one is announced as 3 to 3, before
  // it is appended.
  beginInsertRows({}, row, row);
  TPatientData p;
  p.ID = patient.ID;
  p.Caption = patient.Caption;
  rows_.append(p);
  endInsertRows();
  return row;
}

void TPatientListModel::RemoveRow(int row) {
  if (row < 0 || row >= rows_.size()) {
    return;
  }
  beginRemoveRows({}, row, row);
  rows_.removeAt(row);
  endRemoveRows();
}

void TPatientListModel::SortByName() {
  // order[i] is the old row that goes to place i: captions B, A, C give 1, 0, 2. The stable sort
  // keeps equal captions in their present order.
  QVector<int> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    return PatientCaptionLess(rows_[a].Caption, rows_[b].Caption);
  });
  ApplyOrder(order);
}

void TPatientListModel::PermuteRows(const QVector<int>& order) {
  QVector<TPatientData> sorted;
  sorted.reserve(rows_.size());
  for (int from : order) {
    // The source row is emptied by the move, so `order` must name each row exactly once.
    sorted.append(std::move(rows_[from]));
  }
  rows_ = std::move(sorted);
}

TPatientData* TPatientListModel::Patient(int row) {
  // The pointer leads into `rows_`; adding, removing or sorting rows may invalidate it.
  return row >= 0 && row < rows_.size() ? &rows_[row] : nullptr;
}

const TPatientData* TPatientListModel::Patient(int row) const {
  return row >= 0 && row < rows_.size() ? &rows_[row] : nullptr;
}

int TPatientListModel::RowOfID(const QString& id) const {
  for (int i = 0; i < rows_.size(); ++i) {
    if (rows_[i].ID.compare(id, Qt::CaseInsensitive) == 0) {
      return i;
    }
  }
  return -1;
}

void TPatientListModel::SetCaption(int row, const QString& caption) {
  if (TPatientData* p = Patient(row)) {
    p->Caption = caption;
    // The row keeps its place even if the new caption sorts elsewhere; SortByName has to be called
    // for that.
    emit dataChanged(index(row), index(row));
  }
}

void TPatientListModel::SetID(int row, const QString& id) {
  if (TPatientData* p = Patient(row)) {
    p->ID = id;
    emit dataChanged(index(row), index(row), {IDRole});
  }
}

QStringList TPatientListModel::Captions() const {
  QStringList captions;
  captions.reserve(rows_.size());
  for (const TPatientData& p : rows_) {
    captions.append(p.Caption);
  }
  return captions;
}

}  // namespace velmora
