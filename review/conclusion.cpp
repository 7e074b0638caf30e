/*
 * Turns numbers of an examination into the words of its report. The work has two steps: a value
 * picks a text identifier, mostly through the band it falls in on one of the norms' scales, and
 * ConclusionText then resolves the identifier to words. The lookup is asked with the built-in
 * Russian text as its fallback, so a language table may leave entries out. The functions that
 * choose fragments return identifiers alone, while the body mass and duration functions return
 * finished text. Nothing is kept between calls.
 */
#include "review/conclusion.h"

#include <cmath>

#include "analysis/clinical_norms.h"
#include "storage/lang.h"

namespace velmora {
namespace {

// Both members are views of string literals, which live as long as the program, so the table can
// be constexpr and owns no memory. An entry built from a temporary string would leave a dangling
// view.
struct TBuiltInText {
  QStringView Id;
  QStringView Text;
};

// clang-format off
constexpr TBuiltInText kBuiltInTexts[] = {
    {u"svf.concl.imt1", u"Выраженный дефицит массы"},
    {u"svf.concl.imt2", u"Недостаточная (дефицит) масса тела"},
    {u"svf.concl.imt3", u"Норма"},
    {u"svf.concl.imt4", u"Избыточная масса тела (предожирение)"},
    {u"svf.concl.imt5", u"Ожирение первой степени"},
    {u"svf.concl.imt6", u"Ожирение второй степени"},
    {u"svf.concl.imt7", u"Ожирение третьей степени (морбидное)"},
    {u"svf.concl.sd.sec", u"сек."},
    {u"svf.concl.sd.min", u"мин."},
    {u"svf.concl.pulse1", u"значительное урежение сердечного ритма (выраженная брадикардия)"},
    {u"svf.concl.pulse2", u"умеренное урежение сердечного ритма (умеренная брадикардия)"},
    {u"svf.concl.pulse3", u"частота сердечного ритма в пределах условной нормы (нормакардия)"},
    {u"svf.concl.pulse4", u"умеренное учащение сердечного ритма (умеренная тахикардия)"},
    {u"svf.concl.pulse5", u"значительное учащение сердечного ритма (выраженная тахикардия)"},
    {u"svf.concl.tp1", u"истощены (выраженное астеноневротическое состояние, требуется неотложное восстановление \"жизненных сил\", выбор оптимально режима труда и отдыха, компенсация течения основного заболевания)"},
    {u"svf.concl.tp2", u"значительно снижены (астения, состояние сопровождается снижением творческого потенциала личности и трудоспособности; время и ресурсы, необходимые для восстановления при заболеваниях, значительно увеличиваются, характерны гипоэргические варианты реагирования)"},
    {u"svf.concl.tp3", u"снижены (тенденция к астении и снижению трудоспособности)"},
    {u"svf.concl.tp4", u"в пределах условной нормы (оптимальный режим функционирования)"},
    {u"svf.concl.tp5", u"повышены (хороший уровень тренированности, формирование резервов адаптации)"},
    {u"svf.concl.tp6", u"значительно повышены (состояние избыточного реагирования - гиперэргии, требующие восстановления баланса расхода энергии)"},
    {u"svf.concl.tp7", u"избыточны (значительный дисбаланс расхода жизненных сил, состояния вегетативной дисфункции)"},
    {u"svf.concl.lf1", u"низким уровнем мобилизирующего потенциала"},
    {u"svf.concl.lf2", u"умеренным уровнем мобилизирующего потенциала"},
    {u"svf.concl.lf3", u"высоким уровнем мобилизирующего потенциала"},
    {u"svf.concl.hf1", u"низким уровнем восстановительного потенциала"},
    {u"svf.concl.hf2", u"умеренным уровнем восстановительного потенциала"},
    {u"svf.concl.hf3", u"высоким уровнем восстановительного потенциала"},
    {u"svf.concl.vlf1", u"низким уровнем гормональной модуляции регуляторных механизмов"},
    {u"svf.concl.vlf2", u"умеренным уровнем гормональной модуляции регуляторных механизмов"},
    {u"svf.concl.vlf3", u"высоким уровнем гормональной модуляции регуляторных механизмов"},
    {u"svf.concl.hf_lf1", u"преобладанием процесса восстановления энергетического потенциала"},
    {u"svf.concl.hf_lf2", u"преобладанием процесса истощения энергетического потенциала"},
    {u"svf.concl.ic1", u"процесс регуляции физиологических функций характеризуется преобладанием автономных (сегментарных) влияний в управлении, отражая оптимальное функционирование системы"},
    {u"svf.concl.ic2", u"процесс регуляции физиологических функций характеризуется преобладанием центральных влияний в управлении, отражая напряжение функционирования системы и тенденции к дублированию контроля над процессами"},
    {u"svf.concl.in1", u"состояние выраженного дисстреса с преобладанием активности стресс-лимитирующих систем"},
    {u"svf.concl.in2", u"состояние компенсированного дисстреса с тенденцией к преобладанию активности стресс-лимитирующих систем"},
    {u"svf.concl.in3", u"состояние эустресса (оптимум приспособления с позиции физиологической регуляции)"},
    {u"svf.concl.in4", u"состояние напряжения механизмов адаптации, с тенденцией к повышению активности стресс-реализующих систем"},
    {u"svf.concl.in5", u"состояние выраженного дисстреса с возможностью повреждающего действия на системы и органы избыточной активности"},
    {u"svf.print.concl", u"заключение"},
    // The course dynamics' conclusion, built from the trends.
    {u"dyn.concl.period", u"С сессии %1 по сессию %2"},
    {u"dyn.concl.rose", u"выросли: %1"},
    {u"dyn.concl.fell", u"снизились: %1"},
    {u"dyn.concl.level", u"остались в пределах ±%2 %: %1"},
    {u"dyn.concl.value", u"%1 (%2 → %3)"},
    {u"dyn.concl.value_span", u"%1 (сессии %4–%5: %2 → %3)"},
    {u"dyn.concl.margin", u"Рост или снижение — изменение более чем на %1 % от значения первой сессии."},
    {u"dyn.concl.few", u"Для оценки динамики нужны значения хотя бы двух сессий."},
    {u"dyn.concl.in", u"индекс напряжения"},
    {u"dyn.concl.amo", u"амплитуда моды"},
    {u"dyn.concl.tp", u"общая мощность спектра"},
    {u"dyn.concl.hfnu", u"HFnu"},
};
// clang-format on

// The conclusion text of value's band; none for 0, how an absent index reads.
const char* Fragment(const norms::TScale& scale, float value) {
  // The test for 0 comes before the scale is asked, so an absent index never lands in the lowest
  // band. Only an exact 0 stops here; a negative value still goes on to BandOf.
  return value == 0 ? nullptr : norms::BandOf(scale, value).TextId;
}

}  // namespace

// The lambda captures nothing, so the returned lookup can be stored and called for as long as the
// caller likes.
TTextLookup ProgramTexts() {
  return [](QStringView id, const QString& builtIn) { return LangText(id, builtIn); };
}

// A linear search in which the first entry with the identifier wins, so a second entry with the
// same identifier would never be reached. The result is a copy of the text, independent of the
// table.
QString BuiltInConclusionText(QStringView id) {
  for (const auto& text : kBuiltInTexts) {
    if (text.Id == id)
      return text.Text.toString();
  }
  return {};
}

// An empty lookup is allowed: calling an empty std::function would throw, so it is tested first
// and the built-in text is used instead. For an identifier outside the table the lookup still
// runs, with an empty string as its fallback.
QString ConclusionText(const TTextLookup& texts, QStringView id) {
  const QString builtIn = BuiltInConclusionText(id);
  return texts ? texts(id, builtIn) : builtIn;
}

// Gives nullptr for a pulse of 0, as do the other functions that go through Fragment, so callers
// have to be ready for a missing identifier.
const char* HeartRateFragmentId(float pulse) {
  return Fragment(norms::HeartRateConclusionScale(), pulse);
}

const char* TotalPowerFragmentId(float tp) {
  return Fragment(norms::TotalPowerConclusionScale(), tp);
}

// HF, LF and VLF are judged separately, by three scales. A 0 in one of them drops that fragment
// and leaves the other two as they are.
const char* HFFragmentId(float hf) {
  return Fragment(norms::HFConclusionScale(), hf);
}

const char* LFFragmentId(float lf) {
  return Fragment(norms::LFConclusionScale(), lf);
}

const char* VLFFragmentId(float vlf) {
  return Fragment(norms::VLFConclusionScale(), vlf);
}

// Compares the two values directly and never gives nullptr. The comparison is strict, so equal
// values, 0 and 0 included, give hf_lf2.
const char* BalanceFragmentId(float hf, float lf) {
  return hf > lf ? "svf.concl.hf_lf1" : "svf.concl.hf_lf2";
}

const char* CentralisationFragmentId(float ic) {
  return ic > norms::kCentralisationLimit ? "svf.concl.ic1" : "svf.concl.ic2";
}

const char* StressIndexFragmentId(float in) {
  return Fragment(norms::StressIndexScale(), in);
}

// Goes to the scale without Fragment's test for 0, so the caller must already have a real index;
// BodyMassIndexText checks that before it calls.
const char* BodyMassGradeId(float bmi) {
  return norms::BandOf(norms::BodyMassGradeScale(), bmi).TextId;
}

QString BodyMassIndexText(int heightCm, int weightKg, const QLocale& locale,
                          const TTextLookup& texts) {
  const std::optional<float> bmi = norms::BodyMassIndex(heightCm, weightKg);
  // Covers both a missing index and an infinite or NaN one, which has no grade to look up. The
  // placeholder then gets an empty text.
  if (!bmi || !std::isfinite(*bmi))
    return {};
  // The caller's locale is const, so the option is set on a copy. The decimal separator stays the
  // locale's own; only the grouping of thousands is switched off.
  QLocale format = locale;
  format.setNumberOptions(QLocale::OmitGroupSeparator);
  // The grade comes from the unrounded index while the number shows one decimal: 24.96 prints as
  // 25.0 but is graded as 24.96. One decimal makes at least three characters, so the field width
  // of 3 adds no spaces.
  return QStringLiteral("%1 (%2)")
      .arg(format.toString(static_cast<double>(*bmi), 'f', 1), 3)
      .arg(ConclusionText(texts, QString::fromLatin1(BodyMassGradeId(*bmi))));
}

// Builds the text from the back: seconds first, then minutes put in front, then the total in
// brackets. For 305 s, s = 5 and m = 5, which gives "05 сек.", "5 мин. 05 сек." and finally " (305
// сек.)" appended.
QString SessionDurationText(int seconds, const TTextLookup& texts) {
  // A negative length counts as 0; otherwise the remainder below would be negative too.
  const int d = seconds < 0 ? 0 : seconds;
  const int s = d % 60;
  const int m = d / 60;
  const QString sec = ConclusionText(texts, u"svf.concl.sd.sec");
  QString text;
  // Seconds are padded to two digits with a zero. Under a minute this part stands alone: 45 s
  // reads "45 сек. (45 сек.)".
  if (s != 0)
    text = QStringLiteral("%1 %2").arg(s, 2, 10, QLatin1Char('0')).arg(sec);
  // Minutes are not split into hours, so 3700 s reads 61 min 40 s. The unit and the seconds go in
  // with one arg call, which replaces both markers in a single pass, so a percent sign in a
  // translated unit is not taken for a marker.
  if (m != 0)
    text = QStringLiteral("%1 %2 %3").arg(m).arg(ConclusionText(texts, u"svf.concl.sd.min"), text);
  return text + QStringLiteral(" (%1 %2)").arg(d).arg(sec);
}

}  // namespace velmora
