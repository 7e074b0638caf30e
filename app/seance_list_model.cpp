/*
 * Holds the examinations as a flat vector of rows and gives a view their text, picture and data
 * roles. Rows arrive through a reset or an append, and each change is wrapped in the model's
 * begin/end calls or followed by dataChanged, so views and selections keep up. The list text, the
 * tooltip and the picture are derived from a row each time they are asked for, so changing the
 * row's fields is enough to change them. Sorting works on date keys and a list of old row numbers,
 * by which the rows are then rearranged.
 */
#include "app/seance_list_model.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "app/seance_state.h"
#include "examination/examination_status.h"
#include "storage/lang.h"
#include "storage/latin_case.h"

namespace velmora {

// Puts the year first so that comparing keys as text compares times: "05-03-2024 14:07" becomes
// "202403051407". A date without a time gives just "20240305", since mid() past the end yields
// nothing.
QString SeanceDateKey(QStringView date) {
  // Characters 7-10, 4-5, 1-2, 12-13 and 15-16 of "dd-mm-yyyy hh:nn" (counted from 1).
  auto part = [date](int from, int count) { return date.mid(from - 1, count).toString(); };
  return part(7, 4) + part(4, 2) + part(1, 2) + part(12, 2) + part(15, 2);
}

TToolbarIcon SeanceImage(const TSeanceData& seance) {
  // Status is tested before the type, so an examination that is not recorded gets the open picture
  // whatever its DataType holds.
  if (ExaminationStatusOf(seance.Status) != TExaminationStatus::Recorded) {
    return TToolbarIcon::SeanceOpen;  // image 7
  }
  // A code that is no kind shows as monitoring, as a missing one reads.
  switch (ExaminationKindOfCode(seance.DataType).value_or(TExaminationKind::Monitoring)) {
    case TExaminationKind::Training:
      return TToolbarIcon::SeanceTraining;  // 16
    case TExaminationKind::Game:
      return TToolbarIcon::SeanceGame;  // 14
    case TExaminationKind::Monitoring:
      break;
  }
  return TToolbarIcon::SeanceMonitoring;  // 15
}

// The texts are looked up once, here, and kept. The order of kinds_ matters: KindText uses the
// kind's code as the index.
TSeanceListModel::TSeanceListModel(QObject* parent)
    : TSortableListModel(parent),
      msg23_(LangText(u"mf.msg23", QStringLiteral("Обследование от"))),
      msg24_(LangText(u"mf.msg24", QStringLiteral("[не завершено]"))),
      interrupted_(LangText(u"mf.msg.interrupted", QStringLiteral("[прервано]"))),
      kinds_{LangText(u"mf.kind0", QStringLiteral("Мониторинг")),
             LangText(u"mf.kind1", QStringLiteral("Биоуправление")),
             LangText(u"mf.kind2", QStringLiteral("Игровое биоуправление"))} {
  // Drawn once per kind: a long list paints from four pictures.
  for (TToolbarIcon kind : {TToolbarIcon::SeanceOpen, TToolbarIcon::SeanceMonitoring,
                            TToolbarIcon::SeanceTraining, TToolbarIcon::SeanceGame}) {
    images_.emplace(kind, MakeToolbarIcon(kind));
  }
}

int TSeanceListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant TSeanceListModel::data(const QModelIndex& index, int role) const {
  const TSeanceData* s = index.isValid() ? Seance(index.row()) : nullptr;
  if (s == nullptr) {
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
      return ListText(*s);
    case Qt::ToolTipRole:
      return GetCaption(*s);
    case Qt::DecorationRole:
      // at() throws on a missing key, so a picture newly returned by SeanceImage must also be
      // added to the constructor's loop.
      return images_.at(SeanceImage(*s));
    case IDRole:
      return s->ID;
    case StatusRole:
      return s->Status;
    case DataTypeRole:
      return s->DataType;
    case DateRole:
      return s->Date;
    default:
      return {};
  }
}

void TSeanceListModel::Clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void TSeanceListModel::Reset(const QVector<TSeanceData>& rows) {
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

// Appends at the end whatever the date; the returned row holds only until the next sort or
// removal.
int TSeanceListModel::AddSeance(const TSeanceData& seance) {
  const int row = static_cast<int>(rows_.size());
  beginInsertRows({}, row, row);
  rows_.append(seance);
  endInsertRows();
  return row;
}

void TSeanceListModel::RemoveRow(int row) {
  if (row < 0 || row >= rows_.size()) {
    return;
  }
  beginRemoveRows({}, row, row);
  rows_.removeAt(row);
  endRemoveRows();
}

void TSeanceListModel::SortByDate() {
  QVector<QString> keys;
  keys.reserve(rows_.size());
  for (const TSeanceData& s : rows_) {
    keys.append(SeanceDateKey(s.Date));
  }
  QVector<int> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  // Newest first. Entry i of the order is the old row that moves to place i: keys 2023… and 2024…
  // give {1, 0}. The strict comparison and the stable sort leave equal dates in their present
  // order.
  std::stable_sort(order.begin(), order.end(),
                   [&keys](int a, int b) { return CompareTextLatin(keys[a], keys[b]) > 0; });
  ApplyOrder(order);
}

// With order {2, 0, 1}, rows A, B, C become C, A, B. The order must name each row exactly once:
// rows are moved out, so a repeated number would take an emptied row and an omitted one would be
// lost. No view is notified here.
void TSeanceListModel::PermuteRows(const QVector<int>& order) {
  QVector<TSeanceData> sorted;
  sorted.reserve(rows_.size());
  for (int from : order) {
    sorted.append(std::move(rows_[from]));
  }
  rows_ = std::move(sorted);
}

// Null for a row out of range. The pointer goes into rows_, so don't keep it across an insertion,
// removal, sort or reset.
TSeanceData* TSeanceListModel::Seance(int row) {
  return row >= 0 && row < rows_.size() ? &rows_[row] : nullptr;
}

const TSeanceData* TSeanceListModel::Seance(int row) const {
  return row >= 0 && row < rows_.size() ? &rows_[row] : nullptr;
}

int TSeanceListModel::RowOfID(const QString& id) const {
  for (int i = 0; i < rows_.size(); ++i) {
    if (rows_[i].ID.compare(id, Qt::CaseInsensitive) == 0) {
      return i;
    }
  }
  return -1;
}

QString TSeanceListModel::KindText(const TSeanceData& seance) const {
  const TSeanceState state = SeanceStateOf(seance);
  if (state == TSeanceState::New) {
    return {};
  }
  // An examination that was not completed takes its kind from StartedType. A code outside the
  // table gives an empty text, whereas SeanceImage falls back to monitoring.
  const int kind = state == TSeanceState::Completed ? seance.DataType : seance.StartedType;
  return kind >= 0 && kind < static_cast<int>(kinds_.size()) ? kinds_[static_cast<size_t>(kind)]
                                                             : QString();
}

QString TSeanceListModel::ListText(const TSeanceData& seance) const {
  // Two lines, so that the narrow list cuts nothing: the date, then the kind in words
  // and the state.
  QString second = KindText(seance);
  const TSeanceState state = SeanceStateOf(seance);
  if (state != TSeanceState::Completed) {
    const QString& mark = state == TSeanceState::New ? msg24_ : interrupted_;
    // Without a kind text the mark stands alone, with no leading space.
    second = second.isEmpty() ? mark : second + u' ' + mark;
  }
  return msg23_ + u' ' + seance.Date + u'\n' + second;
}

QString TSeanceListModel::GetCaption(const TSeanceData& seance) const {
  QString caption = msg23_ + u' ' + seance.Date;
  switch (SeanceStateOf(seance)) {
    case TSeanceState::New:
      caption += u' ' + msg24_;
      break;
    case TSeanceState::Interrupted:
      caption += u' ' + interrupted_;
      break;
    case TSeanceState::Completed:
      break;
  }
  return caption;
}

void TSeanceListModel::SetRecorded(int row, const QString& status, int dataType) {
  if (TSeanceData* s = Seance(row)) {
    s->Status = status;
    s->DataType = dataType;
    emit dataChanged(index(row), index(row));
  }
}

// Replaces the whole row but leaves it in place, even if its date changed.
void TSeanceListModel::Update(int row, const TSeanceData& seance) {
  if (TSeanceData* s = Seance(row)) {
    *s = seance;
    emit dataChanged(index(row), index(row));
  }
}

void TSeanceListModel::ReplaceIDPrefix(const QString& oldPrefix, const QString& newPrefix) {
  // Every string starts with an empty prefix, so without this check newPrefix would be put before
  // all IDs.
  if (oldPrefix.isEmpty()) {
    return;
  }
  for (int i = 0; i < rows_.size(); ++i) {
    QString& id = rows_[i].ID;
    if (id.startsWith(oldPrefix, Qt::CaseInsensitive)) {
      id = newPrefix + id.mid(oldPrefix.size());
      emit dataChanged(index(i), index(i), {IDRole});
    }
  }
}

}  // namespace velmora
