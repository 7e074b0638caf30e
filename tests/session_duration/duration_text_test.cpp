// Session lengths as typed into the masked "mm:ss" edits: blanks, digits out of range and
// text that is no time at all.

#include "sessions/duration/duration_text.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(DurationText, BlanksBecomeZerosAndOnlyATimeOfDayCounts) {
  // Seconds are read from the normalized text. In " 5:3 " both blanks turn into zeros, giving
  // "05:30" and 5 * 60 + 30 = 330. Digits out of range, as in "75:00", are left as typed and read
  // as 0, the same value as an empty length.
  const struct {
    const char* text;
    const char* normalized;
    int seconds;
  } cases[] = {
      {"  :  ", "00:00", 0},    {" 5:3 ", "05:30", 330}, {"05:00", "05:00", 300},
      {"59:59", "59:59", 3599}, {"07:00", "07:00", 420}, {"75:00", "75:00", 0},
      {"05:61", "05:61", 0},    {"ab:cd", "ab:cd", 0},   {"", "", 0},
  };
  for (const auto& c : cases) {
    const QString normalized = NormalizeDuration(QString::fromUtf8(c.text));
    EXPECT_EQ(normalized, QString::fromUtf8(c.normalized)) << c.text;
    EXPECT_EQ(DurationToSeconds(normalized), c.seconds) << c.text;
  }
}

TEST(DurationText, MonitoringEditClampsTheFirstDigits) {
  // A tens digit above 5 becomes 5 and blanks become 0, so "7 :  " gives "50:00" and the seconds
  // "9 " give "50".
  EXPECT_EQ(ClampDurationText(QStringLiteral("7 :  ")), QStringLiteral("50:00"));
  EXPECT_EQ(ClampDurationText(QStringLiteral("12:9 ")), QStringLiteral("12:50"));
  EXPECT_EQ(ClampDurationText(QStringLiteral("59:59")), QStringLiteral("59:59"));
}

TEST(DurationText, MonitoringStartsWithFiveMinutesAndNeedsTenSeconds) {
  EXPECT_EQ(InitialMonitoringDuration(QString()), QStringLiteral("05:00"));
  EXPECT_EQ(InitialMonitoringDuration(QStringLiteral("  ")), QStringLiteral("05:00"));
  EXPECT_EQ(InitialMonitoringDuration(QStringLiteral("01:30")), QStringLiteral("01:30"));
  // The limit lies between 00:09 and 00:10. Blanks count as zeros here too: " 0: 1" is one second
  // and is refused, as is text that is no time.
  const struct {
    const char* text;
    bool acceptable;
  } cases[] = {
      {"00:00", false}, {"  :  ", false}, {"00:09", false}, {"00:10", true},
      {" 0: 1", false}, {"01:00", true},  {"59:59", true},  {"ab:cd", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsMonitoringDurationAcceptable(QString::fromUtf8(c.text)), c.acceptable) << c.text;
  }
}

}  // namespace
}  // namespace velmora
