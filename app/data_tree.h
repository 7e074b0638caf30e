#pragma once

// The two lists of the left panel: flat trees without buttons or lines, one payload per
// row, drawn by a delegate (image and caption, the focused row filled). The participant
// list orders by name, the examination list by date, newest first.

#include <QModelIndex>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStyledItemDelegate>
#include <QTreeView>

#include "app/patient_list_model.h"
#include "app/seance_list_model.h"

namespace velmora {

// Colour of the focused row (blue 191, green 180, red 177).
inline const QColor kFocusedSelectionColor(177, 180, 191);
inline constexpr int kNodeHeight = 36;

class TNodeDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TDataTV : public QTreeView {
  Q_OBJECT

 public:
  explicit TDataTV(QWidget* parent = nullptr);

  // Focuses and selects `row` (-1: no focus).
  void FocusRow(int row);
  int FocusedRow() const;
};

class TPatientTV : public TDataTV {
  Q_OBJECT

 public:
  explicit TPatientTV(QWidget* parent = nullptr);

  TPatientListModel& Model() { return model_; }
  int AddPatient(const TPatientData& patient) { return model_.AddPatient(patient); }
  TPatientData* GetPatientData(const QModelIndex& node);
  // The node itself when it is a participant of this list; none otherwise.
  QModelIndex GetPatientNode(const QModelIndex& node) const;
  void SortByName() { model_.SortByName(); }
  TPatientData* FocusedPatient() { return model_.Patient(FocusedRow()); }

 private:
  TPatientListModel model_;
};

class TCourseTV : public TDataTV {
  Q_OBJECT

 public:
  explicit TCourseTV(QWidget* parent = nullptr);

  TSeanceListModel& Model() { return model_; }
  int AddSeance(const TSeanceData& seance) { return model_.AddSeance(seance); }
  TSeanceData* GetSeanceData(const QModelIndex& node);
  QString GetCaption(const QModelIndex& node) const;
  void SortByDate() { model_.SortByDate(); }
  TSeanceData* FocusedSeance() { return model_.Seance(FocusedRow()); }

  // The participant whose examinations are listed (its ID; empty when none).
  QString PatientNode;

 private:
  TSeanceListModel model_;
};

// Where the node confirmation opens: the node's bottom-right corner kept inside the
// tree's client area, in screen coordinates (`clientToScreen` of that point), limited to
// 0 ... screen width - 300 and 0 ... screen height - 170.
QPoint ConfirmationPlace(const QRect& nodeRect, const QRect& clientRect,
                         const QPoint& clientToScreen, const QSize& screen);

// A Yes/No question placed near the node; true on Yes.
bool ConfirmAtNode(const QString& text, QTreeView* tree, const QModelIndex& node);

}  // namespace velmora
