// The participant's session settings ("Training.*" of the card): defaults for missing or
// unreadable values, and what a window saves.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "sessions/session_settings.h"
#include "storage/db.h"

namespace velmora {
namespace {

// Checks how a participant's stored text values become session settings and back again. Values go
// into a database in a temporary folder, are loaded with defaults filling the gaps, changed, and
// saved under a mask of key groups. A second database object on the same folder then reads them,
// so the final checks depend on what reached the disk.
class SessionSettings : public ::testing::Test {
 protected:
  QString Folder() const { return Temp.path() + u'/'; }
  QTemporaryDir Temp;
};

TEST_F(SessionSettings, ParticipantSettingsLoadWithDefaultsAndSaveWithPoints) {
  TDB db;
  db.Open(Folder() + "DB");
  ASSERT_TRUE(db.Patient->Add(QStringLiteral("Петров")));
  TDBCustomObject* participant = db.Patient.get();
  participant->SetValue(QStringLiteral("Training.Scale.Minimum"), QStringLiteral("abc"));
  participant->SetValue(QStringLiteral("Training.Scale.Maximum"), QStringLiteral("1200.5"));
  // Not accepted as true; the saved form of a set flag is "1".
  participant->SetValue(QStringLiteral("Training.Algorithm.Manual"), QStringLiteral("yes"));
  TSessionSettings s = LoadSessionSettings(participant);
  EXPECT_EQ(s.ScaleMinimum, -800);
  EXPECT_EQ(s.ScaleMaximum, 1200.5);
  EXPECT_FALSE(s.AlgorithmManual);
  EXPECT_EQ(s.ScaleTime, 5);
  EXPECT_EQ(s.ScaleTime2, 30);

  s.AlgorithmManual = true;
  s.AlgorithmThreshold = 150.25;
  s.ScaleTime2 = 45;
  // The mask passed to the save leaves this key out, so 111 must not be stored and the key stays
  // empty below.
  s.RRMinimum = 111;  // not a key of an ECG window
  ASSERT_TRUE(SaveSessionSettings(participant, s, kEcgScaleKeys | kRRTimeKey | kAlgorithmKeys));
  const QString id = participant->ID();
  TDB again;
  again.Open(Folder() + "DB");
  ASSERT_TRUE(again.Patient->Find(id));
  EXPECT_EQ(again.Patient->GetValue(QStringLiteral("Training.Algorithm.Threshold")), u"150.25");
  EXPECT_EQ(again.Patient->GetValue(QStringLiteral("Training.Algorithm.Manual")), u"1");
  // The default that replaced the unreadable "abc" on loading is written back as a proper number.
  EXPECT_EQ(again.Patient->GetValue(QStringLiteral("Training.Scale.Minimum")), u"-800");
  EXPECT_TRUE(again.Patient->GetValue(QStringLiteral("Training.Scale.RR.Minimum")).isEmpty());
  const TSessionSettings back = LoadSessionSettings(again.Patient.get());
  EXPECT_TRUE(back.AlgorithmManual);
  EXPECT_EQ(back.ScaleTime2, 45);
  // With no participant at all, loading still yields the defaults.
  EXPECT_EQ(LoadSessionSettings(nullptr).AlgorithmSkipTime, 400);
}

}  // namespace
}  // namespace velmora
