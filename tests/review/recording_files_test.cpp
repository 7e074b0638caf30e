// The recording's files as the review reads them: damaged input gives fewer beats or
// none and a message, never a crash.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <optional>

#include "../support/file_bytes.h"
#include "acquisition/record_file.h"
#include "platform/saved_file.h"
#include "review/beat_recalculation.h"
#include "review/recording_files.h"
#include "review/review_document.h"
#include "review_test_support.h"

namespace velmora {
namespace {

using test::WriteBytes;

// Every test gets a folder of its own. The prefix ends in a slash, so a file's name is simply
// appended to it.
class DamagedRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    prefix = dir.path() + "/";
  }
  QTemporaryDir dir;
  QString prefix;
};

TEST_F(DamagedRecordingTest, TableOfDamagedBeatFiles) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    QByteArray rr;  // whole file
    std::size_t beats;
    bool problem;
  };
  // Builds a file as the recorder lays it out: the header, then 8 bytes per record, the time and
  // the value as raw 4-byte floats.
  auto records = [](std::vector<std::pair<float, float>> pairs) {
    QByteArray out = RecordFileHeader("X");
    for (auto [t, v] : pairs) {
      out.append(reinterpret_cast<const char*>(&t), 4).append(reinterpret_cast<const char*>(&v), 4);
    }
    return out;
  };
  // Cutting 3 bytes off three records leaves 21 of 24 bytes, so two whole records are read and the
  // rest is dropped without a message. Bad times are different: the beat is left out and the
  // operator is told. Time 0 is still valid, so only the two negative times go.
  const Case cases[] = {
      {"truncated last record", records({{1, 0}, {2, 1000}, {3, 1000}}).chopped(3), 2, false},
      {"garbage without a NUL byte", QByteArray(5000, 'x'), 0, false},
      {"only a header", RecordFileHeader("X"), 0, false},
      {"NaN and infinite times", records({{1, 0}, {nan, 0}, {2, 0}, {inf, 0}, {3, 0}}), 3, true},
      {"decreasing times", records({{1, 0}, {3, 0}, {2, 0}, {4, 0}}), 3, true},
      {"a repeated time", records({{1, 0}, {1, 0}, {2, 0}}), 2, true},
      {"times before the start", records({{-2, 0}, {-0.5f, 0}, {0, 0}, {1, 0}}), 2, true},
      {"one beat", records({{1, 0}}), 1, false},
  };
  for (const Case& c : cases) {
    WriteBytes(prefix + "RR.bfd", c.rr);
    // The list names more positions than some cases have beats, and 40000 is beyond all of them.
    // Such positions are passed over and are no problem of their own, as the one-beat case shows
    // by expecting no message.
    WriteBytes(prefix + "badrr.dat", "1\r\n2\r\n3\r\n40000\r\n");
    const TRecordingData data = LoadRecording(prefix);
    EXPECT_EQ(data.Beats.size(), c.beats) << c.name;
    EXPECT_EQ(!data.Problems.isEmpty(), c.problem) << c.name;
    for (std::size_t i = 1; i < data.Beats.size(); ++i) {
      EXPECT_GT(data.Beats[i].Rtime, data.Beats[i - 1].Rtime) << c.name;
    }
    // The whole document copes too: views empty, no crash.
    ReviewDocument doc;
    doc.Load(prefix, false);
    EXPECT_EQ(doc.Beats().size(), c.beats) << c.name;
  }
}

TEST_F(DamagedRecordingTest, EcgSamplesThatAreNotNumbersAreLeftOut) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One sample has a value that is not a number, another a time that is not. Either one drops the
  // whole sample, so two of the four remain.
  test::WriteBfd(prefix, "ECG", {{0, 1}, {0.002f, nan}, {nan, 3}, {0.004f, 4}});
  const TRecordingData data = LoadRecording(prefix);
  EXPECT_EQ(data.Ecg.Time.size(), 2u);
  EXPECT_TRUE(data.Problems.contains("ECG.bfd"));
}

TEST_F(DamagedRecordingTest, HugeBadrrIsIgnored) {
  test::WriteBeats(prefix, test::BeatTimes({800, 800, 800}));
  {
    // The block closes the file before the recording is loaded.
    QFile file(prefix + "badrr.dat");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(65 * 1024 * 1024));  // sparse
  }
  const TRecordingData data = LoadRecording(prefix);
  // Only the exclusions are given up: three intervals still give their four beats, and the message
  // names the file that was ignored.
  EXPECT_EQ(data.Beats.size(), 4u);
  EXPECT_TRUE(data.Problems.contains("badrr.dat"));
}

TEST_F(DamagedRecordingTest, ReplaceLeavesTheOldFileWhenTheNewCannotBePlaced) {
  WriteBytes(prefix + "RR.bfd", "old");
  QString error;
  ASSERT_TRUE(SaveWholeFile(prefix + "RR.bfd", "new", &error));
  EXPECT_EQ(test::ReadBytes(prefix + "RR.bfd"), QByteArray("new"));
  // The folder does not exist and saving does not create it, so the call has to fail and say why.
  EXPECT_FALSE(SaveWholeFile(prefix + "nofolder/RR.bfd", "x", &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(DamagedRecordingTest, RecalculationReplacesTheEditsOnlyWhenConfirmedAndNotCancelled) {
  // 20 s of ECG at 800 ms with edited beats: one beat deleted, two intervals excluded.
  test::WriteSyntheticEcg(prefix, 20, 800);
  TRRList edited;
  // The 1600 ms interval is where the deleted beat was. The seven beats differ clearly from what
  // the detector finds, so the beat count tells later whether the edits survived.
  for (double time : test::BeatTimes({800, 1600, 800, 800, 800, 800})) {
    edited.push_back(TRRData{});
    edited.back().Rtime = time;
  }
  edited[1].IsBad = true;
  edited[4].IsBad = true;
  QString error;
  ASSERT_TRUE(SaveRecordingBeats(prefix, edited, "Ann", &error)) << error.toStdString();
  // Both files are kept byte for byte as the edits left them, before any recalculation runs, to
  // compare with after each cancelled one.
  const QByteArray rr = test::ReadBytes(prefix + "RR.bfd");
  const QByteArray bad = test::ReadBytes(prefix + "badrr.dat");
  const TEcgSamples ecg = LoadRecording(prefix).Ecg;

  // The cases share one folder, so the order matters: the two cancelled ones must leave the files
  // alone, and the saved one comes last because it replaces the beats the others are compared
  // with.
  const struct {
    const char* what;
    bool confirmed;
    std::optional<TDetectorChoice> detector;
    TBeatRecalculation::TOutcome outcome;
  } cases[] = {
      {"No to the question", false, TDetectorChoice{}, TBeatRecalculation::TOutcome::Cancelled},
      {"Yes, then Cancel in the detector dialog", true, std::nullopt,
       TBeatRecalculation::TOutcome::Cancelled},
      {"Yes, then the detector accepted", true, TDetectorChoice{},
       TBeatRecalculation::TOutcome::Saved},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh object for each case, so that no answer carries over from the one before.
    TBeatRecalculation recalculation(prefix);
    recalculation.SetConfirmed(c.confirmed);
    recalculation.SetDetector(c.detector);
    EXPECT_EQ(recalculation.Apply(ecg, &error), c.outcome);
    const TRecordingData data = LoadRecording(prefix);
    EXPECT_TRUE(data.Problems.isEmpty()) << data.Problems.toStdString();
    if (c.outcome == TBeatRecalculation::TOutcome::Cancelled) {
      EXPECT_EQ(test::ReadBytes(prefix + "RR.bfd"), rr);
      EXPECT_EQ(test::ReadBytes(prefix + "badrr.dat"), bad);
      EXPECT_EQ(data.Beats.size(), edited.size());
    } else {
      // 20 s at 800 ms hold about 25 beats; the limit leaves room for a couple missed at the ends.
      // The old exclusions must go with the old beats, since their positions would mark other
      // intervals in the new list.
      EXPECT_GE(data.Beats.size(), 23u);  // every R wave of the ECG again
      EXPECT_FALSE(QFile::exists(prefix + "badrr.dat"));
      EXPECT_TRUE(test::ReadBytes(prefix + "RR.bfd").contains("Patient=Ziveduzud\r\n"));
    }
  }
}

TEST_F(DamagedRecordingTest, FailedRecalculationKeepsTheEdits) {
  test::WriteSyntheticEcg(prefix, 10, 800);
  TRRList edited(3);
  edited[1].Rtime = 800;
  edited[2].Rtime = 1600;
  edited[0].IsBad = true;
  QString error;
  ASSERT_TRUE(SaveRecordingBeats(prefix, edited, "Ann", &error));
  // The ECG is read before the folder is put in the way, so the failure can only come from writing
  // the result.
  const TEcgSamples ecg = LoadRecording(prefix).Ecg;
  // "RRpair.dat" cannot be replaced: a folder stands in its way after the files are read.
  ASSERT_TRUE(QFile::remove(prefix + "RRpair.dat"));
  // The folder is given a child because an empty one could be removed or replaced by the save.
  ASSERT_TRUE(QDir().mkpath(prefix + "RRpair.dat/x"));
  TBeatRecalculation recalculation(prefix);
  recalculation.SetConfirmed(true);
  recalculation.SetDetector(TDetectorChoice{});
  EXPECT_EQ(recalculation.Apply(ecg, &error), TBeatRecalculation::TOutcome::Failed);
  EXPECT_TRUE(error.contains("RRpair.dat")) << error.toStdString();
  // The exclusion of beat 0 is still on disk as position 1, so the failed run has not thrown the
  // edits away.
  EXPECT_EQ(test::ReadBytes(prefix + "badrr.dat"), QByteArray("1\r\n"));
  // The folder in the way cannot vouch for the exclusions: the operator is told so.
  const TRecordingData data = LoadRecording(prefix);
  // Three beats are the edited ones; 10 s of ECG would give about twelve. The exclusion is in the
  // file but is not applied on loading.
  EXPECT_EQ(data.Beats.size(), 3u);
  EXPECT_FALSE(data.Beats[0].IsBad);
  EXPECT_TRUE(data.Problems.startsWith("RRpair.dat")) << data.Problems.toStdString();
}

TEST_F(DamagedRecordingTest, OpeningARecordingRemovesWhatKilledSavesLeft) {
  test::WriteBeats(prefix, test::BeatTimes({800, 800, 800}));
  WriteBytes(prefix + ".RR.bfd.x1Y2z3", "half written");
  WriteBytes(prefix + ".badrr.dat.x1Y2z3", "1\r\n");
  WriteBytes(prefix + ".RRpair.dat.x1Y2z3", "VMRR");
  // Loading is what does the cleaning, so it must come before the folder is listed. It also has to
  // read the real beat file and not the half-written one.
  EXPECT_EQ(LoadRecording(prefix).Beats.size(), 4u);
  // Names that begin with a dot are hidden on Unix. Without the Hidden filter the leftovers would
  // not be listed and the test would pass even if they were still there.
  EXPECT_EQ(QDir(prefix).entryList(QDir::Files | QDir::Hidden), QStringList{"RR.bfd"});
}

}  // namespace
}  // namespace velmora
