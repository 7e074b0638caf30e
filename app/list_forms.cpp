/*
 * Builds the two list forms, one with a participant tree alone and one with a course tree under a
 * fixed strip that has room for a name. Both constructors call SetUpForm first and then pass the
 * form's palette on to the tree, so that form and list share one colour.
 */
#include "app/list_forms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "storage/lang.h"

namespace velmora {
namespace {

const QColor kFormColor(0xF8, 0xF2, 0xEF);  // 15725816 as the design gives it (BGR)

// A plain child widget does not paint its own background unless auto-fill is on. Window colours
// the form itself, and Base is the colour that item views use behind their rows.
void SetUpForm(QWidget* form) {
  form->setAutoFillBackground(true);
  QPalette pal = form->palette();
  pal.setColor(QPalette::Window, kFormColor);
  pal.setColor(QPalette::Base, kFormColor);
  form->setPalette(pal);
}

}  // namespace

TfmPatientTV::TfmPatientTV(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("fmPatientTV"));
  SetUpForm(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  tree_ = new TPatientTV(this);
  tree_->setPalette(palette());
  layout->addWidget(tree_);
}

TfmCourseTV::TfmCourseTV(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("fmCourseTV"));
  SetUpForm(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("pnlTop"));
  top->setFixedHeight(29);
  top->setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(6, 0, 6, 0);
  lbl1_ = new QLabel(LangText(u"mf.l5", QStringLiteral("Идентификатор")) + u':', top);
  lbl1_->setObjectName(QStringLiteral("lbl1"));
  QFont bold = lbl1_->font();
  bold.setBold(true);
  lbl1_->setFont(bold);
  lblPatientName_ = new QLabel(top);
  lblPatientName_->setObjectName(QStringLiteral("lblPatientName"));
  // Plain text keeps a name that contains something like "<b>" as typed; by default the label
  // would guess the format and could render it as markup.
  lblPatientName_->setTextFormat(Qt::PlainText);
  row->addWidget(lbl1_);
  row->addWidget(lblPatientName_, 1);
  layout->addWidget(top);

  tree_ = new TCourseTV(this);
  tree_->setPalette(palette());
  layout->addWidget(tree_, 1);
}

}  // namespace velmora
