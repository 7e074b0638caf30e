// The course dynamics' conclusion: a table of trends and the sentences they give, in Russian
// (the built-in texts) and English (the language table).

#include "review/course_conclusion.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QStringList>

namespace velmora {
namespace {

// Stands for a program without a language table: whatever the id, the Russian text passed in comes
// back.
const TTextLookup kRussian = [](QStringView, const QString& builtIn) { return builtIn; };

// The English column of the shipped language table.
TTextLookup English() {
  QHash<QString, QString> texts;
  QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/data/language/report.tsv"));
  // EXPECT is used because ASSERT cannot leave a function that returns a value. If the file does
  // not open, the table stays empty and the lookup falls back to Russian, so the English
  // comparisons fail too.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
    const QStringList fields = line.split(u'\t');
    // The id is the first column and the English text the third; lines with fewer columns, such as
    // an empty last one, are skipped.
    if (fields.size() >= 3)
      texts.insert(fields[0], fields[2]);
  }
  // The table is captured by value because the lookup is used after this function has returned.
  return [texts](QStringView id, const QString& builtIn) {
    return texts.value(id.toString(), builtIn);
  };
}

// Derives both display texts from the numbers with one decimal, so 2000 appears in the sentences
// as "2000.0".
TCourseChange Change(TCourseIndex index, double first, double last, int from = 1, int to = 6) {
  return {
      index, from, to, first, last, QString::number(first, 'f', 1), QString::number(last, 'f', 1)};
}

TEST(CourseConclusion, TrendsGiveTheirSentences) {
  const TTextLookup english = English();
  // The first case has one change per outcome: TP 2000 to 2500 is +25 % and rose, HFnu 40 to 30 is
  // -25 % and fell, while IN (-0.9 %) and AMo (-5.4 %) stay within 10 %. Groups come in the order
  // rose, fell, stayed, and an empty group is left out. Inside a group the indices keep the order
  // of the input. In the third case HFnu covers sessions 2 to 5 rather than 1 to 6, so it carries
  // its own range.
  const struct {
    const char* name;
    std::vector<TCourseChange> changes;
    QString russian;
    QString english;
  } cases[] = {
      {"the course of the report that was contradicted by its fixed sentence",
       {Change(TCourseIndex::IN, 147.6, 146.2), Change(TCourseIndex::AMo, 38.8, 36.7),
        Change(TCourseIndex::TP, 2000, 2500), Change(TCourseIndex::HFnu, 40, 30)},
       u"С сессии 1 по сессию 6 выросли: общая мощность спектра (2000.0 → 2500.0); снизились: "
       u"HFnu (40.0 → 30.0); остались в пределах ±10 %: индекс напряжения (147.6 → 146.2), "
       u"амплитуда моды (38.8 → 36.7). Рост или снижение — изменение более чем на 10 % от "
       u"значения первой сессии."_qs,
       u"From session 1 to session 6, rose: total power (2000.0 → 2500.0); fell: HFnu (40.0 → "
       u"30.0); stayed within ±10 %: stress index (147.6 → 146.2), amplitude of the mode "
       u"(38.8 → 36.7). Rose or fell means a change of more than 10 % of the first session's "
       u"value."_qs},
      {"strain rising",
       {Change(TCourseIndex::IN, 80, 160, 1, 3), Change(TCourseIndex::AMo, 30, 45, 1, 3)},
       u"С сессии 1 по сессию 3 выросли: индекс напряжения (80.0 → 160.0), амплитуда моды "
       u"(30.0 → 45.0). Рост или снижение — изменение более чем на 10 % от значения первой "
       u"сессии."_qs,
       u"From session 1 to session 3, rose: stress index (80.0 → 160.0), amplitude of the mode "
       u"(30.0 → 45.0). Rose or fell means a change of more than 10 % of the first session's "
       u"value."_qs},
      {"an index with values in fewer sessions names its own",
       {Change(TCourseIndex::IN, 200, 100, 1, 6), Change(TCourseIndex::HFnu, 50, 52, 2, 5)},
       u"С сессии 1 по сессию 6 снизились: индекс напряжения (200.0 → 100.0); остались в "
       u"пределах ±10 %: HFnu (сессии 2–5: 50.0 → 52.0). Рост или снижение — изменение более "
       u"чем на 10 % от значения первой сессии."_qs,
       u"From session 1 to session 6, fell: stress index (200.0 → 100.0); stayed within ±10 %: "
       u"HFnu (sessions 2–5: 50.0 → 52.0). Rose or fell means a change of more than 10 % of the "
       u"first session's value."_qs},
      {"one session only",
       {},
       u"Для оценки динамики нужны значения хотя бы двух сессий."_qs,
       u"The trends need the values of at least two sessions."_qs},
  };
  // Each case runs through both lookups, so the shipped English table is held to the same sentence
  // structure as the built-in texts.
  for (const auto& c : cases) {
    EXPECT_EQ(CourseConclusionText(c.changes, kRussian), c.russian) << c.name;
    EXPECT_EQ(CourseConclusionText(c.changes, english), c.english) << c.name;
  }
}

TEST(CourseConclusion, AChangeNeedsTwoSessionsAndRunsFromTheFirstToTheLast) {
  // No values or a single one give no change, since there is nothing to compare with.
  EXPECT_FALSE(CourseChangeOf(TCourseIndex::TP, {}).has_value());
  EXPECT_FALSE(CourseChangeOf(TCourseIndex::TP, {{3, 1500, "1500.0"}}).has_value());
  // Only the ends count: 1500 in session 2 and 1700 in session 5 make the change, and the dip to
  // 900 between them is ignored. The sessions keep their own numbers, not their positions in the
  // list.
  const auto change = CourseChangeOf(TCourseIndex::TP,
                                     {{2, 1500, "1500.0"}, {3, 900, "900.0"}, {5, 1700, "1700.0"}});
  // Must stop the test here, because the checks below dereference the optional.
  ASSERT_TRUE(change.has_value());
  EXPECT_EQ(change->Index, TCourseIndex::TP);
  EXPECT_EQ(change->FirstSession, 2);
  EXPECT_EQ(change->LastSession, 5);
  EXPECT_EQ(change->First, 1500);
  EXPECT_EQ(change->Last, 1700);
  EXPECT_EQ(change->FirstText, "1500.0");
  EXPECT_EQ(change->LastText, "1700.0");
}

}  // namespace
}  // namespace velmora
