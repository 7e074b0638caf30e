/*
 * Turns RR intervals, clock times and session numbers into display text, and reduces a list of
 * intervals to the trimmed mean that thresholds are built on. The texts live in one function-local
 * static that fills on first use, so the language table has to be loaded before the first
 * formatter that needs it. The RR line and the session caption fill their templates through
 * FormatInts(). RoundEven() serves both the displayed values and the cut points of the trimmed
 * mean.
 */
#include "sessions/core/training_common.h"
#include "examination/examination_layout.h"

#include <algorithm>
#include <cmath>

#include "storage/lang.h"

namespace velmora {
namespace {

// Rounding of the original's arithmetic: to nearest, ties to even.
long long RoundEven(double value) {
  // std::nearbyint follows the current floating-point rounding mode, so ties go to even only while
  // that mode is the default: 2.5 gives 2, 3.5 gives 4.
  return static_cast<long long>(std::nearbyint(value));
}

TTrainingTexts LookUpTexts() {
  TTrainingTexts t;
  t.RRChartText =
      LangText(u"tf.common.rr.chart.tt", QStringLiteral("(RR = %d мс; Пульс = %d уд./мин.)"));
  t.SesCaption1 = LangText(u"tf.common.ses_caption1", QStringLiteral("Сессия %d из %d"));
  t.SesCaption2 =
      LangText(u"tf.common.ses_caption2", QStringLiteral("определение пороговых значений"));
  t.SesCaption3 = LangText(u"tf.common.ses_caption3", QStringLiteral("тренинг"));
  t.DeviceInitError = LangText(u"tf.common.device_init_error",
                               QStringLiteral("Не удалось проинициализировать устройство..."));
  t.GameStartError = LangText(u"tf.common.game_start_error",
                              QStringLiteral("Ошибка запуска исполняемого файла:%s"));
  t.GameChannelError =
      LangText(u"tf.common.game_channel_error",
               QStringLiteral("Канал связи с игрой недоступен (%1); игра не запущена."));
  t.BtnStart1 = LangText(u"tf.common.btn.start1", QStringLiteral("Начать запись"));
  t.BtnStart2 = LangText(u"tf.common.btn.start2", QStringLiteral("Прервать"));
  t.LblSetup = LangText(u"tf.common.lbl.setup", QStringLiteral("Настройки"));
  t.LblEcgScale = LangText(u"tf.common.lbl.ecg_scale", QStringLiteral(" Шкала ЭКГ "));
  t.LblTimeScale = LangText(u"tf.common.lbl.time_scale", QStringLiteral("Время, сек"));
  t.LblRRScale = LangText(u"tf.common.lbl.rr_scale", QStringLiteral(" Шкала RR "));
  t.LblRRScaleMin = LangText(u"tf.common.lbl.rr_scale_min", QStringLiteral("RR - минимум"));
  t.LblRRScaleMax = LangText(u"tf.common.lbl.rr_scale_max", QStringLiteral("RR - максимум"));
  t.LblBeep = LangText(u"tf.common.lbl.beep", QStringLiteral("Озвучивать R-зубец"));
  t.LblAlg = LangText(u"tf.common.lbl.alg", QStringLiteral(" Алгоритм "));
  t.LblAlg2 = LangText(u"tf.common.lbl.alg2", QStringLiteral("Задать параметры"));
  t.LblAlg3 = LangText(u"tf.common.lbl.alg3", QStringLiteral("Порог, мкВ"));
  t.LblAlg4 = LangText(u"tf.common.lbl.alg4", QStringLiteral("Пропуск, мс"));
  t.LblInv = LangText(u"tf.common.lbl.inv", QStringLiteral("Инвертировать "));
  t.LblFlowers = LangText(u"tf.common.lbl.flowers", QStringLiteral("Выращено\r\nцветков"));
  t.BtnSave = LangText(u"tf.common.btn.save", QStringLiteral("Сохранить настройки"));
  t.BtnSetup = LangText(u"tf.common.btn.setup", QStringLiteral("Настройки"));
  t.BtnSetupHint = LangText(u"tf.common.btn.setup.hint",
                            QStringLiteral("Сохранить настройки на уровне пациента"));
  t.ScaleAuto = LangText(u"tf.common.scale.auto", QStringLiteral("Автоматически"));
  t.ScaleMin = LangText(u"tf.common.scale.min", QStringLiteral("Минимум, мкВ"));
  t.ScaleMax = LangText(u"tf.common.scale.max", QStringLiteral("Максимум, мкВ"));
  return t;
}

// Hands out a mutable reference so that ReloadTrainingTexts() can overwrite the struct in place:
// references from TrainingTexts() stay valid, while strings copied from it earlier keep the old
// language.
TTrainingTexts& Texts() {
  static TTrainingTexts texts = LookUpTexts();
  return texts;
}

}  // namespace

const TTrainingTexts& TrainingTexts() {
  return Texts();
}

void ReloadTrainingTexts() {
  Texts() = LookUpTexts();
}

QString FormatInts(const QString& format, std::initializer_list<long long> values) {
  QString out;
  auto next = values.begin();
  for (qsizetype i = 0; i < format.size(); ++i) {
    if (format[i] == u'%' && i + 1 < format.size()) {
      if (format[i + 1] == u'd') {
        // When the values run out, a further %d becomes empty text instead of reading past the
        // list.
        out += next != values.end() ? QString::number(*next++) : QString();
        ++i;
        continue;
      }
      if (format[i + 1] == u'%') {
        out += u'%';
        ++i;
        continue;
      }
    }
    // Everything else is copied as it stands, including %s, %1 and a lone % at the end.
    out += format[i];
  }
  return out;
}

QString FormatClock(float seconds) {
  // Rounding comes before the split, so 59.6 s shows as 1:00 and not 0:60.
  const long long total = std::max(0LL, RoundEven(seconds));
  return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QChar(u'0'));
}

QString FormatRRText(float rr) {
  // Written as a negation so that NaN takes this branch too. It also keeps zero out of the
  // division below, where 800 ms gives 60000 / 800 = 75 beats per minute.
  if (!(rr > 0)) {
    return QStringLiteral(" ");
  }
  return FormatInts(TrainingTexts().RRChartText, {RoundEven(rr), RoundEven(60000.0 / rr)});
}

QString SessionCaption(int n, int mode) {
  const TTrainingTexts& t = TrainingTexts();
  return FormatInts(t.SesCaption1, {n, kExaminationStages}) + QStringLiteral(" — ") +
         (mode == 1 ? t.SesCaption2 : t.SesCaption3);
}

float TrimmedMeanRR(std::vector<float>& list) {
  if (list.empty()) {
    return 0;
  }
  std::sort(list.begin(), list.end());
  const auto n = static_cast<double>(list.size());
  const long long lo = RoundEven(n * 0.05);
  // hi is the last index kept, hence the minus 1. For 20 values lo is 1 and hi is 18, so one value
  // drops off each end; for 10 the ties 0.5 and 9.5 round to 0 and 10, and nothing is cut.
  const long long hi = std::max(0LL, RoundEven(n * 0.95) - 1);
  if (lo > hi) {
    return 0;
  }
  float sum = 0;
  for (long long i = lo; i <= hi; ++i) {
    sum += list[static_cast<std::size_t>(i)];
  }
  return sum / static_cast<float>(hi - lo + 1);
}

}  // namespace velmora
