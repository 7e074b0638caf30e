#pragma once

// The device's part of a session window: its chart (`Chart1`) with what the chart needs in
// the settings panel. A window takes the panel its source's capabilities call for (an ECG
// sweep for a source with ECG, the rhythmogram of one bar per beat otherwise), so a new beat
// source needs no window of its own. The panel draws the run's trace items one by one.

#include <QObject>
#include <QString>
#include <memory>

#include "sessions/core/beat_source.h"
#include "sessions/core/session_sample.h"
#include "sessions/session_settings.h"

class QGroupBox;
class QSpinBox;
class QVBoxLayout;
class QWidget;

namespace velmora {

class TChartWidget;

class TDevicePanel : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The chart, parented to the window's content until the window places it.
  virtual TChartWidget* Chart() const = 0;
  virtual void SetTexts(const QString& title, const QString& left, const QString& bottom) = 0;
  // The settings keys the panel's edits load and save (TSettingsKeys).
  virtual unsigned SettingsKeys() const = 0;
  virtual void SettingsToEdits(const TSessionSettings& settings) = 0;
  virtual void EditsToSettings(TSessionSettings& settings) const = 0;
  // Applies the edits (axes, the detector).
  virtual void Apply() = 0;
  // The source of the running session (null: none); the detector edits reach it at once.
  virtual void Attach(TBeatSource* source) = 0;
  // An empty chart for a new session; the recording starts (a beats page starts over).
  virtual void Restart() = 0;
  virtual void RecordingStarted() {}
  // One item of the run's trace.
  virtual void Draw(const TSampleOutcome& item) = 0;
  // The latest RR on the chart's title (ECG) when the panel shows one.
  virtual void ShowRR(float /*rr*/) {}
  void Replot();

 signals:
  // The operator changed the scale (or a page turn rescaled it): charts that follow it update.
  void ScaleChanged();
  // The ECG page turned: charts that follow the sweep start their page too.
  void PageTurned();
};

// A labelled spin box in a group of the settings panel (its form layout made on first use).
QSpinBox* AddSpin(QGroupBox* group, const char* name, const QString& label, int min, int max);

// The panel for a source of these capabilities; its settings groups go into `setup` from
// position 1 on (after the heading).
std::unique_ptr<TDevicePanel> MakeDevicePanel(const TSourceCapabilities& capabilities,
                                              QWidget* content, QVBoxLayout* setup);

}  // namespace velmora
