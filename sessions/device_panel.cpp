/*
 * Picks the chart panel by whether the source delivers ECG, and builds the labelled spin boxes of
 * the settings groups; replotting goes through the chart of the concrete panel.
 */
#include "sessions/device_panel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>

#include "platform/charts/chart_widget.h"
#include "sessions/beats_panel.h"
#include "sessions/ecg_sweep_panel.h"

namespace velmora {

void TDevicePanel::Replot() {
  Chart()->RequestReplot();
}

QSpinBox* AddSpin(QGroupBox* group, const char* name, const QString& label, int min, int max) {
  auto* form = qobject_cast<QFormLayout*>(group->layout());
  // A form layout the group already has is reused with its own margins; otherwise the first spin
  // box creates one. The group owns both the layout and the box.
  if (!form) {
    form = new QFormLayout(group);
    form->setContentsMargins(10, 8, 10, 10);
    form->setVerticalSpacing(6);
  }
  auto* spin = new QSpinBox(group);
  spin->setObjectName(QLatin1String(name));
  spin->setRange(min, max);
  spin->setMinimumWidth(90);
  form->addRow(label, spin);
  return spin;
}

std::unique_ptr<TDevicePanel> MakeDevicePanel(const TSourceCapabilities& capabilities,
                                              QWidget* content, QVBoxLayout* setup) {
  if (capabilities.HasEcg) {
    return std::make_unique<TEcgSweepPanel>(content, setup);
  }
  return std::make_unique<TBeatsPanel>(content, setup);
}

}  // namespace velmora
