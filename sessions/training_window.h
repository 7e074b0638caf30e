#pragma once

// `TfmTraining`: biofeedback training with the ECG recorder, up to six sessions. The
// operator watches the ECG and the smoothed RR ("Настройки ЭКГ"); the participant sees a
// flower grow while his smoothed RR stays at or above his threshold ("Медиа"). What both
// training windows share is in TTrainingSessionWindow; decisions live in TTrainingEngine.
// This window charts the ECG, the smoothed RR and its one bar.

#include <QString>

#include "examination/examination_layout.h"
#include "sessions/core/training_engine.h"
#include "sessions/ecg_session_window.h"
#include "sessions/training_session_window.h"

namespace velmora {

class TBarChart;

class TfmTraining : public TTrainingSessionWindow<TEcgSessionWindow, TTrainingEngine> {
  Q_OBJECT

 public:
  // message: the end-of-session message shared by the training windows (null: own one).
  explicit TfmTraining(const TSessionConfig& config, TfmSesMessage* message = nullptr,
                       QWidget* parent = nullptr);
  ~TfmTraining() override;

  double SInterval2 = 30.0 / 86400;

  TTimeChart* Chart3 = nullptr;
  int SeriesRR = 0;
  int SeriesRRpoint = 0;
  TBarChart* ChartBarRR = nullptr;
  TTimeChart* Chart5 = nullptr;
  int SeriesECG = 0;
  int SeriesECGPoints = 0;
  QSpinBox* edtRRMin = nullptr;
  QSpinBox* edtRRMax = nullptr;
  QSpinBox* edtRRTime = nullptr;

 protected:
  void BeginCourse(const QString& ID, const QString& TimeLimit, float SesLevel) override;
  void ResetSessionDisplay() override;
  void SetRRAxis(const TThreshold& axis) override;
  const char* RecordName() const override { return kEcgRecordName; }

  bool ProcessSample(const TSourceItem& sample) override;
  void AfterTick() override;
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
  void ResetCharts();

  static constexpr int kRRPointEvery = 10;  // samples per point of the RR curve
  int RRPointSkip = 0;
};

}  // namespace velmora
