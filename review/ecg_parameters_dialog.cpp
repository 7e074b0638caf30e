/*
 * Asks whether beats are to be detected again automatically or with a manual threshold and skip
 * time. The constructor builds the whole form, links the two edits to the manual choice and closes
 * with kRecalculate or kCancel. The caller sets the values before exec() and reads them and
 * IsManual() afterwards; the dialog itself stores nothing.
 */
#include "review/ecg_parameters_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "storage/lang.h"

namespace velmora {
namespace {

// The spin box holds whole numbers from 0 to max and adjusts what it is given: with a max of
// 10000, 12000 becomes 10000 and 399.6 becomes 400.
QDoubleSpinBox* MakeEdit(QWidget* parent, const char* name, double max) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setDecimals(0);
  edit->setRange(0, max);
  edit->setMinimumWidth(110);
  return edit;
}

}  // namespace

TfmECGParameters::TfmECGParameters(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("fmECGParameters"));
  setWindowTitle(LangText(u"ecgpf.caption", QStringLiteral("Параметры")));

  sRadioButton1 = new QRadioButton(LangText(u"ecgpf.l1", QStringLiteral("Автоматически")), this);
  sRadioButton1->setObjectName(QStringLiteral("sRadioButton1"));
  sRadioButton1->setChecked(true);
  sRadioButton2 = new QRadioButton(LangText(u"ecgpf.l2", QStringLiteral("Ручная настойка")), this);
  sRadioButton2->setObjectName(QStringLiteral("sRadioButton2"));

  edtAlgorithmThreshold = MakeEdit(this, "edtAlgorithmThreshold", 100000);
  edtAlgorithmSkipTime = MakeEdit(this, "edtAlgorithmSkipTime", 10000);
  lThreshold = new QLabel(LangText(u"ecgpf.l3", QStringLiteral("Порог, мкВ")), this);
  lSkipTime = new QLabel(LangText(u"ecgpf.l4", QStringLiteral("Пропуск, мс")), this);
  SetValues(100, 400);

  auto* manual = new QFormLayout;
  manual->setContentsMargins(24, 0, 0, 0);
  manual->addRow(lThreshold, edtAlgorithmThreshold);
  manual->addRow(lSkipTime, edtAlgorithmSkipTime);
  // The edits matter only for the manual detector.
  auto enableManual = [this](bool on) {
    edtAlgorithmThreshold->setEnabled(on);
    edtAlgorithmSkipTime->setEnabled(on);
  };
  // Watching one button is enough, because radio buttons with the same parent exclude each other:
  // choosing the automatic one unchecks this one and emits toggled(false).
  connect(sRadioButton2, &QRadioButton::toggled, this, enableManual);
  // No toggled signal has come from the manual button yet, so the initial disabled state is set by
  // hand.
  enableManual(false);

  sButton1 = new QPushButton(LangText(u"ecgpf.btn1", QStringLiteral("Пересчитать")), this);
  sButton1->setObjectName(QStringLiteral("sButton1"));
  sButton1->setDefault(true);
  sButton2 = new QPushButton(LangText(u"ecgpf.btn2", QStringLiteral("Отменить")), this);
  sButton2->setObjectName(QStringLiteral("sButton2"));
  connect(sButton1, &QPushButton::clicked, this, [this] { done(kRecalculate); });
  // Closing with Esc or the title bar gives QDialog::Rejected, which is 0 and not kCancel, so
  // callers do best to compare with kRecalculate.
  connect(sButton2, &QPushButton::clicked, this, [this] { done(kCancel); });
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(sButton1, QDialogButtonBox::AcceptRole);
  buttons->addButton(sButton2, QDialogButtonBox::RejectRole);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 18, 20, 16);
  layout->setSpacing(10);
  layout->addWidget(sRadioButton1);
  layout->addWidget(sRadioButton2);
  layout->addLayout(manual);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  // The dialog follows its size hint, so longer texts of another language widen it while the user
  // cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TfmECGParameters::IsManual() const {
  return sRadioButton2->isChecked();
}

double TfmECGParameters::Threshold() const {
  return edtAlgorithmThreshold->value();
}

double TfmECGParameters::SkipTime() const {
  return edtAlgorithmSkipTime->value();
}

// Does not change the chosen detector, and the edits accept values even while disabled.
void TfmECGParameters::SetValues(double threshold, double skipTime) {
  edtAlgorithmThreshold->setValue(threshold);
  edtAlgorithmSkipTime->setValue(skipTime);
}

}  // namespace velmora
