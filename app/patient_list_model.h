#pragma once

// The participant list's rows: one payload per participant (ID, caption and the card's
// modified mark), ordered by caption with Latin letters folded to upper case and every
// other character by its code (so Cyrillic capitals come before Cyrillic small letters).

#include <QIcon>
#include <QStringView>
#include <QVector>

#include "app/patient_database.h"
#include "app/sortable_list_model.h"
#include "storage/patient_data.h"

namespace velmora {

// The participants' order: true when caption a comes before caption b.
bool PatientCaptionLess(QStringView a, QStringView b);

class TPatientListModel : public TSortableListModel {
  Q_OBJECT

 public:
  enum Role { IDRole = Qt::UserRole + 1, ModifyRole };

  explicit TPatientListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  void Clear();
  // Replaces the rows (database order; call SortByName after).
  void Reset(const QVector<TPatientRow>& rows);
  // Appends a participant; returns its row.
  int AddPatient(const TPatientData& patient);
  void RemoveRow(int row);
  void SortByName();

  // None (nullptr) for a row out of range.
  TPatientData* Patient(int row);
  const TPatientData* Patient(int row) const;
  // Row of the participant `id` (letter case ignored), -1 when none.
  int RowOfID(const QString& id) const;
  void SetCaption(int row, const QString& caption);
  void SetID(int row, const QString& id);
  QStringList Captions() const;

 protected:
  void PermuteRows(const QVector<int>& order) override;

 private:
  QVector<TPatientData> rows_;
  QIcon image_;
};

}  // namespace velmora
