#pragma once

// The two borderless list forms of the form container: the participants, and the
// examinations of one participant under a strip naming that participant.

#include <QWidget>

#include "app/data_tree.h"

class QLabel;

namespace velmora {

class TfmPatientTV : public QWidget {
  Q_OBJECT

 public:
  explicit TfmPatientTV(QWidget* parent = nullptr);
  TPatientTV* Tree() const { return tree_; }

 private:
  TPatientTV* tree_;
};

class TfmCourseTV : public QWidget {
  Q_OBJECT

 public:
  explicit TfmCourseTV(QWidget* parent = nullptr);
  TCourseTV* Tree() const { return tree_; }
  QLabel* PatientNameLabel() const { return lblPatientName_; }

 private:
  TCourseTV* tree_;
  QLabel* lbl1_;
  QLabel* lblPatientName_;
};

}  // namespace velmora
