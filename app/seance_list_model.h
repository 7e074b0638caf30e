#pragma once

// The examination list's rows: one payload per examination of one participant, newest
// first, each captioned "Обследование от <date>" with "[не завершено]" while it has not
// been recorded, or "[прервано]" when its session stopped before the end.

#include <QIcon>
#include <QStringView>
#include <QVector>

#include <array>
#include <map>

#include "app/sortable_list_model.h"
#include "app/toolbar_icons.h"
#include "storage/seance_data.h"

namespace velmora {

// The sort key of a date "dd-mm-yyyy hh:nn": year, month, day, hour and minute joined.
QString SeanceDateKey(QStringView date);

// The list image of an examination: not completed, or its recorded kind.
TToolbarIcon SeanceImage(const TSeanceData& seance);

class TSeanceListModel : public TSortableListModel {
  Q_OBJECT

 public:
  enum Role { IDRole = Qt::UserRole + 1, StatusRole, DataTypeRole, DateRole };

  // Looks up the caption texts ("mf.msg23", "mf.msg24") once.
  explicit TSeanceListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  void Clear();
  void Reset(const QVector<TSeanceData>& rows);
  int AddSeance(const TSeanceData& seance);
  void RemoveRow(int row);
  // Newest first.
  void SortByDate();

  TSeanceData* Seance(int row);
  const TSeanceData* Seance(int row) const;
  int RowOfID(const QString& id) const;
  // The caption of a row: "mf.msg23", a blank and the date; a blank and "mf.msg24"
  // when the examination is new, or "mf.msg.interrupted" when it was interrupted.
  QString GetCaption(const TSeanceData& seance) const;
  // The recorded (or interrupted) kind in words; empty for a new examination or an
  // unknown kind.
  QString KindText(const TSeanceData& seance) const;
  // What the list shows: the date on the first line, the kind and the state on the second.
  QString ListText(const TSeanceData& seance) const;
  // A session recorded: the row's status and kind follow the database.
  void SetRecorded(int row, const QString& status, int dataType);
  // The row's payload read again.
  void Update(int row, const TSeanceData& seance);
  // Every ID that starts with oldPrefix (letter case ignored) gets newPrefix instead
  // (a participant's folder was renamed).
  void ReplaceIDPrefix(const QString& oldPrefix, const QString& newPrefix);

 protected:
  void PermuteRows(const QVector<int>& order) override;

 private:
  QVector<TSeanceData> rows_;
  QString msg23_;
  QString msg24_;
  QString interrupted_;
  std::array<QString, 3> kinds_;  // by DataType
  std::map<TToolbarIcon, QIcon> images_;
};

}  // namespace velmora
