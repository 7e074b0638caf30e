#pragma once

// `TfmTraining`: biofeedback training with the ECG recorder, up to six sessions. The
// operator watches the ECG and the smoothed RR ("Настройки ЭКГ"); the participant sees a
// flower grow while his smoothed RR stays at or above his threshold ("Медиа").
// Decisions live in TTrainingEngine; the window charts and shows.

#include <QString>

#include "sessions/ecg_session_window.h"
#include "sessions/flower_pictures.h"
#include "sessions/time_base.h"
#include "sessions/training_engine.h"

class QLabel;
class QTabWidget;
class QTimer;

namespace velmora {

class TBarChart;
class TDraggableLine;
class TFlowerView;
class TfmSesMessage;

class TfmTraining : public TEcgSessionWindow {
  Q_OBJECT

 public:
  // message: the end-of-session message shared by the training windows (null: own one).
  explicit TfmTraining(const TSessionConfig& config, TfmSesMessage* message = nullptr,
                       QWidget* parent = nullptr);
  ~TfmTraining() override;

  // Runs the training modally; true when "ECG.bfd" exists in the folder afterwards.
  bool Execute(const QString& ID, const QString& TimeLimit, const QString& BaseTimelimit,
               float SesLevel);
  // Execute in two halves, for tests that drive the ticks themselves: Begin runs the
  // steps up to showing the window (false: the device did not open); Finish gives the
  // result and destroys the device once the window was closed.
  bool Begin(const QString& ID, const QString& TimeLimit, const QString& BaseTimelimit,
             float SesLevel);
  bool Finish();

  // One step of the start countdown (`Timer2`).
  void CountdownTick();
  void SetThreshold(float value);

  TTrainingEngine Engine;
  TFlowerPictures Pictures;
  TCountdown Countdown;
  double SInterval2 = 30.0 / 86400;

  QLabel* sLabelFX11 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* tsMonitoring = nullptr;
  QWidget* tsMedia = nullptr;
  TTimeChart* Chart3 = nullptr;
  int SeriesRR = 0;
  int SeriesRRpoint = 0;
  TDraggableLine* ChartThreshRR1 = nullptr;
  TBarChart* ChartBarRR = nullptr;
  TDraggableLine* ChartThreshRR2 = nullptr;
  TTimeChart* Chart5 = nullptr;
  int SeriesECG = 0;
  int SeriesECGPoints = 0;
  TFlowerView* PaintBox1 = nullptr;
  QLabel* LFlowersCnt = nullptr;
  QLabel* ImgRoseGreen = nullptr;
  QLabel* ImgRoseGray = nullptr;
  QSpinBox* edtRRMin = nullptr;
  QSpinBox* edtRRMax = nullptr;
  QSpinBox* edtRRTime = nullptr;
  QTimer* Timer2 = nullptr;
  TfmSesMessage* Message = nullptr;

 protected:
  bool SkipTick() override;
  bool ProcessSample(const TEcgSample& sample) override;
  void AfterTick() override;
  void StartClicked() override;
  void CloseSession() override;
  bool ScaleAuto() const override { return true; }
  void ScaleChanged() override;
  void PageTurned() override;
  unsigned SettingsKeys() const override;
  void SettingsToEdits(const TSessionSettings& settings) override;
  void EditsToSettings(TSessionSettings& settings) const override;

 private:
  void BuildMonitoringTab();
  void BuildMediaTab();
  void BuildSetupPanel();
  void NewSession(int n);
  void ResetCharts();
  void SessionEnded();
  void ShowThresholdLines(bool on);
  void ShowFlowerCount();
  void MakeStatusPictures();

  static constexpr int kRRPointEvery = 10;  // samples per point of the RR curve
  int RRPointSkip = 0;
};

}  // namespace velmora
