#pragma once

// Helpers every session window shares (unit `TrainingCommon`): the clock text, the RR
// line under the ECG chart, the session header, the trimmed mean behind the training
// threshold and the "mm:ss" duration texts (kept without widgets in sessions/duration).
// The common texts are looked up once and kept.

#include <QString>
#include <vector>

#include "sessions/duration/duration_text.h"

namespace velmora {

// Whole seconds (ties to even) as minutes, ":" and two-digit seconds: 65 -> "1:05",
// 3600 -> "60:00". Negative times show as "0:00".
QString FormatClock(float seconds);

// For rr > 0 the text "tf.common.rr.chart.tt" with the interval (ms) and the rate
// (beats per minute), both rounded; otherwise a single blank.
QString FormatRRText(float rr);

// "Сессия N из 6 — " and "определение пороговых значений" (mode 1) or "тренинг".
QString SessionCaption(int n, int mode);

// Mean of the list without its lowest and highest 5 % (sorts the list in place);
// 0 for an empty list.
float TrimmedMeanRR(std::vector<float>& list);

// `format` with each "%d" replaced by the next of `values` in turn; "%%" is "%".
QString FormatInts(const QString& format, std::initializer_list<long long> values);

// The common texts of the session windows, looked up once.
struct TTrainingTexts {
  QString RRChartText;       // "tf.common.rr.chart.tt"
  QString SesCaption1;       // "tf.common.ses_caption1"
  QString SesCaption2;       // "tf.common.ses_caption2"
  QString SesCaption3;       // "tf.common.ses_caption3"
  QString DeviceInitError;   // "tf.common.device_init_error"
  QString GameStartError;    // "tf.common.game_start_error"
  QString GameChannelError;  // "tf.common.game_channel_error", %1 the reason
  QString BtnStart1;         // "tf.common.btn.start1"
  QString BtnStart2;         // "tf.common.btn.start2"
  QString LblSetup;          // "tf.common.lbl.setup"
  QString LblEcgScale;       // "tf.common.lbl.ecg_scale"
  QString LblTimeScale;      // "tf.common.lbl.time_scale"
  QString LblRRScale;        // "tf.common.lbl.rr_scale"
  QString LblRRScaleMin;     // "tf.common.lbl.rr_scale_min"
  QString LblRRScaleMax;     // "tf.common.lbl.rr_scale_max"
  QString LblBeep;           // "tf.common.lbl.beep"
  QString LblAlg;            // "tf.common.lbl.alg"
  QString LblAlg2;           // "tf.common.lbl.alg2"
  QString LblAlg3;           // "tf.common.lbl.alg3"
  QString LblAlg4;           // "tf.common.lbl.alg4"
  QString LblInv;            // "tf.common.lbl.inv"
  QString LblFlowers;        // "tf.common.lbl.flowers"
  QString BtnSave;           // "tf.common.btn.save"
  QString BtnSetup;          // "tf.common.btn.setup"
  QString BtnSetupHint;      // "tf.common.btn.setup.hint"
  QString ScaleAuto;         // "tf.common.scale.auto"
  QString ScaleMin;          // "tf.common.scale.min"
  QString ScaleMax;          // "tf.common.scale.max"
};

// Looked up at the first call (after the language table was loaded).
const TTrainingTexts& TrainingTexts();
// Looks the texts up again (a test that loads another language).
void ReloadTrainingTexts();

}  // namespace velmora
