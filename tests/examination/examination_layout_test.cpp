// The examination folder's own rules: where each stage's files lie, what Info.txt's
// "Status" and "DataType" texts mean, and how the detector settings are stored.

#include <gtest/gtest.h>

#include <QHash>
#include <optional>

#include "examination/detector_settings.h"
#include "examination/examination_layout.h"
#include "examination/examination_status.h"

namespace velmora {
namespace {

TEST(ExaminationLayout, StageOneIsTheFolderLaterStagesCarryTheirNumber) {
  // Stages 0 and 1 both mean the folder itself. The last row also ties kExaminationStages to 6,
  // because its prefix must come out as 6_.
  const struct {
    int Stage;
    const char* Prefix;
  } cases[] = {{0, "db/p/e/"},
               {1, "db/p/e/"},
               {2, "db/p/e/2_"},
               {6, "db/p/e/6_"},
               {kExaminationStages, "db/p/e/6_"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stage);
    // The QString and std::string overloads have to agree, or the parts of the program using one
    // would look for other files than those using the other.
    EXPECT_EQ(StagePrefix(QStringLiteral("db/p/e/"), c.Stage), QString::fromLatin1(c.Prefix));
    EXPECT_EQ(StagePrefix(std::string("db/p/e/"), c.Stage), std::string(c.Prefix));
  }
  // The bare prefix the results column and the exports compare names with.
  EXPECT_EQ(StagePrefix(QString(), 1), QString());
  EXPECT_EQ(StagePrefix(std::string(), 3), "3_");
  // The file name is appended to the stage prefix: e/ and 4_ and badrr.dat. Stage 1 adds no
  // number.
  EXPECT_EQ(StageFile(QStringLiteral("e/"), 4, kExcludedIntervalsName),
            QStringLiteral("e/4_badrr.dat"));
  EXPECT_EQ(StageFile(QStringLiteral("e/"), 1, kRRRecordName), QStringLiteral("e/RR.bfd"));
}

TEST(ExaminationStatus, InfoTextsMapBothWaysAndUnknownTextsReadAsBefore) {
  // The whole text has to match: 11 does not count as 1. Anything unknown reads as Open.
  const struct {
    const char16_t* Text;
    TExaminationStatus Status;
  } statuses[] = {{u"", TExaminationStatus::Open},    {u"1", TExaminationStatus::Recorded},
                  {u"2", TExaminationStatus::Locked}, {u"0", TExaminationStatus::Open},
                  {u"3", TExaminationStatus::Open},   {u"yes", TExaminationStatus::Open},
                  {u"11", TExaminationStatus::Open}};
  for (const auto& c : statuses) {
    SCOPED_TRACE(QString::fromUtf16(c.Text).toStdString());
    EXPECT_EQ(ExaminationStatusOf(QString::fromUtf16(c.Text)), c.Status);
  }
  // The round trip starts from the status, not the text, because several texts read as Open. Open
  // itself is written back as an empty text, not as 0.
  for (TExaminationStatus s :
       {TExaminationStatus::Open, TExaminationStatus::Recorded, TExaminationStatus::Locked}) {
    EXPECT_EQ(ExaminationStatusOf(InfoText(s)), s);
  }
  EXPECT_EQ(InfoText(TExaminationStatus::Open), QString());
  EXPECT_EQ(InfoText(TExaminationStatus::Recorded), QStringLiteral("1"));

  // Unlike the status, an unknown kind gives no value instead of a default. Blanks around the
  // digit are ignored, but the text is not read as a number: 01 is refused although it equals 1.
  const struct {
    const char16_t* Text;
    std::optional<TExaminationKind> Kind;
  } kinds[] = {{u"0", TExaminationKind::Monitoring},
               {u"1", TExaminationKind::Training},
               {u" 2 ", TExaminationKind::Game},
               {u"", std::nullopt},
               {u"3", std::nullopt},
               {u"-1", std::nullopt},
               {u"01", std::nullopt},
               {u"game", std::nullopt}};
  for (const auto& c : kinds) {
    SCOPED_TRACE(QString::fromUtf16(c.Text).toStdString());
    EXPECT_EQ(ExaminationKindOf(QString::fromUtf16(c.Text)), c.Kind);
  }
  for (TExaminationKind k :
       {TExaminationKind::Monitoring, TExaminationKind::Training, TExaminationKind::Game}) {
    EXPECT_EQ(ExaminationKindOf(InfoText(k)), k);
    EXPECT_EQ(ExaminationKindOfCode(KindCode(k)), k);
  }
  EXPECT_EQ(InfoText(TExaminationKind::Training), QStringLiteral("1"));
  // The integers just outside the known kinds give no value, so a stored code can be passed in
  // without a range check by the caller.
  EXPECT_EQ(ExaminationKindOfCode(-1), std::nullopt);
  EXPECT_EQ(ExaminationKindOfCode(3), std::nullopt);
}

TEST(DetectorSettings, StoredKeysRoundTripAndUnreadableNumbersKeepTheDefaults) {
  QHash<QString, QString> card;
  // Captures the card by reference, so each later insert is seen by the next decode. QHash::value
  // gives an empty string for a missing key, so a missing key and an empty text look alike to the
  // decoder.
  const auto lookup = [&card](const QString& key) { return card.value(key); };
  // A card without the keys: the documented defaults.
  EXPECT_EQ(DecodeDetectorSettings(lookup), (TDetectorSettings{false, 100, 400}));

  // All three settings differ from their defaults, so a key that is written or read wrongly cannot
  // pass unnoticed.
  const TDetectorSettings chosen{true, 87.5, 320};
  for (const auto& [key, text] : EncodeDetectorSettings(chosen)) {
    card.insert(key, text);
  }
  EXPECT_EQ(card.value(QStringLiteral("Training.Algorithm.Manual")), QStringLiteral("1"));
  EXPECT_EQ(card.value(QStringLiteral("Training.Algorithm.Threshold")), QStringLiteral("87.5"));
  EXPECT_EQ(card.value(QStringLiteral("Training.Algorithm.SkipTime")), QStringLiteral("320"));
  EXPECT_EQ(DecodeDetectorSettings(lookup), chosen);

  const struct {
    const char* Threshold;
    double Read;
  } numbers[] = {{" 150 ", 150}, {"62,5", 62.5}, {"", 100}, {"abc", 100}, {"1e2x", 100}};
  for (const auto& c : numbers) {
    SCOPED_TRACE(c.Threshold);
    // Replaces the text stored before. An unreadable text gives the default 100, not the 87.5
    // stored earlier; blanks around the number and a decimal comma are accepted.
    card.insert(QStringLiteral("Training.Algorithm.Threshold"), QString::fromLatin1(c.Threshold));
    EXPECT_EQ(DecodeDetectorSettings(lookup).Threshold, c.Read);
  }
  // A text other than the stored 1 does not switch manual mode on.
  card.insert(QStringLiteral("Training.Algorithm.Manual"), QStringLiteral("yes"));
  EXPECT_FALSE(DecodeDetectorSettings(lookup).Manual);
}

}  // namespace
}  // namespace velmora
