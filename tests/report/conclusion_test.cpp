// The conclusion rules at their thresholds, the body mass index and the recording length.

#include "review/conclusion.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace velmora {
namespace {

// Ignores the id and returns the built-in text, so the expected strings below depend on no
// language table.
const TTextLookup kBuiltIn = [](QStringView, const QString& builtIn) { return builtIn; };

struct FragmentCase {
  const char* rule;
  const char* (*id)(float);
  float value;
  const char* expected;  // nullptr: no fragment
};

const FragmentCase kFragmentCases[] = {
    {"pulse", HeartRateFragmentId, 0, nullptr},
    {"pulse", HeartRateFragmentId, 49.9f, "svf.concl.pulse1"},
    {"pulse", HeartRateFragmentId, 50, "svf.concl.pulse2"},
    {"pulse", HeartRateFragmentId, 60, "svf.concl.pulse3"},
    {"pulse", HeartRateFragmentId, 89.9f, "svf.concl.pulse4"},
    {"pulse", HeartRateFragmentId, 90, "svf.concl.pulse5"},
    {"TP", TotalPowerFragmentId, 0, nullptr},
    {"TP", TotalPowerFragmentId, 299, "svf.concl.tp1"},
    {"TP", TotalPowerFragmentId, 300, "svf.concl.tp2"},
    {"TP", TotalPowerFragmentId, 700, "svf.concl.tp3"},
    {"TP", TotalPowerFragmentId, 1500, "svf.concl.tp4"},
    {"TP", TotalPowerFragmentId, 3500, "svf.concl.tp5"},
    {"TP", TotalPowerFragmentId, 4000, "svf.concl.tp6"},
    {"TP", TotalPowerFragmentId, 6000, "svf.concl.tp7"},
    {"HF", HFFragmentId, 0, nullptr},
    {"HF", HFFragmentId, 299.9f, "svf.concl.hf1"},
    {"HF", HFFragmentId, 300, "svf.concl.hf2"},
    {"HF", HFFragmentId, 700, "svf.concl.hf3"},
    {"LF", LFFragmentId, 0, nullptr},
    {"LF", LFFragmentId, 699.9f, "svf.concl.lf2"},
    {"LF", LFFragmentId, 700, "svf.concl.lf3"},
    {"VLF", VLFFragmentId, 0, nullptr},
    {"VLF", VLFFragmentId, 12, "svf.concl.vlf1"},
    {"VLF", VLFFragmentId, 7000, "svf.concl.vlf3"},
    {"IC", CentralisationFragmentId, 0, "svf.concl.ic2"},
    {"IC", CentralisationFragmentId, 1, "svf.concl.ic2"},
    {"IC", CentralisationFragmentId, 1.001f, "svf.concl.ic1"},
    {"IN", StressIndexFragmentId, 0, nullptr},
    {"IN", StressIndexFragmentId, 29.9f, "svf.concl.in1"},
    {"IN", StressIndexFragmentId, 30, "svf.concl.in2"},
    {"IN", StressIndexFragmentId, 60, "svf.concl.in3"},
    {"IN", StressIndexFragmentId, 120, "svf.concl.in4"},
    {"IN", StressIndexFragmentId, 200, "svf.concl.in5"},
    {"BMI", BodyMassGradeId, 16.49f, "svf.concl.imt1"},
    {"BMI", BodyMassGradeId, 16.5f, "svf.concl.imt2"},
    {"BMI", BodyMassGradeId, 18.5f, "svf.concl.imt3"},
    {"BMI", BodyMassGradeId, 25, "svf.concl.imt4"},
    {"BMI", BodyMassGradeId, 30, "svf.concl.imt5"},
    {"BMI", BodyMassGradeId, 35, "svf.concl.imt6"},
    {"BMI", BodyMassGradeId, 40, "svf.concl.imt7"},
};

TEST(Conclusion, FragmentsAtTheirThresholds) {
  for (const auto& c : kFragmentCases) {
    SCOPED_TRACE(testing::Message() << c.rule << " " << c.value);
    const char* id = c.id(c.value);
    if (c.expected == nullptr) {
      EXPECT_EQ(id, nullptr);
    } else {
      // An assertion here ends the whole test at the first missing id, so later cases are not
      // reached; the trace above tells which rule and value it was.
      ASSERT_NE(id, nullptr);
      EXPECT_STREQ(id, c.expected);
      // An id is of use only with a text behind it, so a fragment added to the rules without a
      // built-in text fails here.
      EXPECT_FALSE(BuiltInConclusionText(QString::fromLatin1(id)).isEmpty());
    }
  }
}

TEST(Conclusion, BalanceNeedsHFAboveLF) {
  EXPECT_STREQ(BalanceFragmentId(500, 400), "svf.concl.hf_lf1");
  EXPECT_STREQ(BalanceFragmentId(400, 400), "svf.concl.hf_lf2");
  EXPECT_STREQ(BalanceFragmentId(0, 0), "svf.concl.hf_lf2");  // both absent: the last case
}

TEST(Conclusion, TextsComeFromTheLanguageTableFirst) {
  // Translates a single id and hands back the built-in text for the others, so one lookup shows
  // both the translation and the fallback to Russian.
  const TTextLookup english = [](QStringView id, const QString& builtIn) {
    return id == u"svf.concl.imt3" ? QStringLiteral("normal weight") : builtIn;
  };
  EXPECT_EQ(BodyMassIndexText(170, 70, QLocale::c(), english), "24.2 (normal weight)");
  EXPECT_EQ(ConclusionText(english, u"svf.concl.tp4"),
            u"в пределах условной нормы (оптимальный режим функционирования)");
  EXPECT_EQ(ConclusionText(english, u"svf.print.concl"), u"заключение");
}

TEST(Conclusion, BodyMassIndexUsesTheUsersDecimalSeparator) {
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  // 70 kg at 1.70 m is 70 / 2.89 = 24.22, shown with one decimal; it lies from 18.5 up to 25,
  // hence the normal grade.
  EXPECT_EQ(BodyMassIndexText(170, 70, russian, kBuiltIn), u"24,2 (Норма)");
  EXPECT_EQ(BodyMassIndexText(170, 70, QLocale::c(), kBuiltIn), u"24.2 (Норма)");
  // 37 / 1.00² = 37.0 falls between the limits 35 and 40, while 50 / 2.50² = 8.0 is below 16.5,
  // the lowest limit.
  EXPECT_EQ(BodyMassIndexText(100, 37, QLocale::c(), kBuiltIn), u"37.0 (Ожирение второй степени)");
  EXPECT_EQ(BodyMassIndexText(250, 50, QLocale::c(), kBuiltIn), u"8.0 (Выраженный дефицит массы)");
  // A height of zero or less gives no index and so an empty text. A weight of zero still gives
  // one: 0.0 in the lowest grade.
  EXPECT_EQ(BodyMassIndexText(0, 70, russian, kBuiltIn), u"");
  EXPECT_EQ(BodyMassIndexText(-170, 70, russian, kBuiltIn), u"");
  EXPECT_EQ(BodyMassIndexText(170, 0, QLocale::c(), kBuiltIn), u"0.0 (Выраженный дефицит массы)");
}

TEST(Conclusion, SessionDuration) {
  // 305 s is 5 min and 05 s, the seconds padded to two digits. A part that is zero is dropped but
  // its space stays: 300 leaves two spaces before the bracket and 0 leaves one. Minutes do not
  // roll over into hours, so 3601 gives 60 min 01 s, and a negative length is shown as 0.
  const struct {
    int seconds;
    const char16_t* text;
  } cases[] = {
      {305, u"5 мин. 05 сек. (305 сек.)"},
      {300, u"5 мин.  (300 сек.)"},
      {45, u"45 сек. (45 сек.)"},
      {0, u" (0 сек.)"},
      {3601, u"60 мин. 01 сек. (3601 сек.)"},
      {-5, u" (0 сек.)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SessionDurationText(c.seconds, kBuiltIn), QString::fromUtf16(c.text)) << c.seconds;
}

}  // namespace
}  // namespace velmora
