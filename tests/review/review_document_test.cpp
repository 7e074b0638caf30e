// The review model: the suspicious-interval rule, loading, edits with undo and redo,
// saving, and the result read by key.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../support/file_bytes.h"
#include "acquisition/record_file.h"
#include "analysis/hrv_indices.h"
#include "review/beat_rules.h"
#include "review/review_document.h"
#include "review_test_support.h"

namespace velmora {
namespace {

using test::BeatTimes;
using test::ReadBytes;
using test::WriteBeats;
using test::WriteBytes;

// Makes one beat more than there are intervals. An excluded index counts from 0 and marks the
// interval that starts at that beat; it must be below the number of beats.
TRRList MakeBeats(const std::vector<double>& intervals, const std::vector<int>& excluded = {}) {
  TRRList beats;
  for (double t : BeatTimes(intervals)) {
    TRRData beat;
    beat.Rtime = static_cast<decltype(beat.Rtime)>(t);
    beats.push_back(beat);
  }
  for (int i : excluded) {
    beats[static_cast<std::size_t>(i)].IsBad = true;
  }
  return beats;
}

// Gives one flag per beat, so a comparison also covers the last beat, which starts no interval and
// must stay unflagged.
std::vector<bool> Yellow(const TRRList& beats) {
  std::vector<bool> flags;
  for (const TRRData& beat : beats) {
    flags.push_back(beat.IsYellow);
  }
  return flags;
}

TEST(SuspiciousRule, TableOfCases) {
  struct Case {
    const char* name;
    std::vector<double> intervals;
    std::vector<int> excluded;
    std::vector<bool> yellow;  // one per beat
  };
  // Each interval is measured against the last unexcluded one before it. A single odd interval can
  // therefore raise two flags: 790 is 21 % below 1000, and the 1000 after it is about 27 % above
  // 790. With 400 excluded, the next 1000 is compared with the first 1000 and passes.
  const Case cases[] = {
      {"1250 after 1000 is more than 20 % away",
       {1000, 1000, 1250},
       {},
       {false, false, true, false}},
      {"1200 after 1000 is exactly 20 %: not",
       {1000, 1000, 1200},
       {},
       {false, false, false, false}},
      {"a drop counts as well", {1000, 790, 1000}, {}, {false, true, true, false}},
      {"an excluded interval is no reference",
       {1000, 400, 1000},
       {1},
       {false, false, false, false}},
      {"an excluded interval is not flagged itself",
       {1000, 400, 1000},
       {},
       {false, true, true, false}},
      {"the first interval never is", {300, 1000}, {}, {false, true, false}},
  };
  for (const Case& c : cases) {
    TRRList beats = MakeBeats(c.intervals, c.excluded);
    const bool any = MarkSuspicious(beats);
    EXPECT_EQ(Yellow(beats), c.yellow) << c.name;
    // The return value must agree with the flags: true exactly when at least one beat is yellow.
    EXPECT_EQ(any, std::find(c.yellow.begin(), c.yellow.end(), true) != c.yellow.end()) << c.name;
  }
}

TEST(SuspiciousRule, StaleFlagOfTheFirstBeatIsCleared) {
  TRRList beats = MakeBeats({1000, 1000});
  beats[0].IsYellow = true;  // left over from a beat deleted before it
  // The first interval has nothing to be compared with, yet its flag must still be written and not
  // just skipped. The stale flag must not count in the result either.
  EXPECT_FALSE(MarkSuspicious(beats));
  EXPECT_FALSE(beats[0].IsYellow);
}

TEST(RhythmogramPoints, SegmentTakesTheColourOfTheIntervalItLeaves) {
  TRRList beats = MakeBeats({1000, 1000, 1250, 1000}, {1});
  MarkSuspicious(beats);
  const auto points = RhythmogramPoints(beats, QStringLiteral("№ %1"), QStringLiteral("RR=%1 мс"));
  ASSERT_EQ(points.size(), 4u);
  // Point i stands for interval i, but the line that leads to it is coloured by interval i - 1.
  // The first point has no line before it and stays normal, and the excluded interval 1 shows up
  // at point 2.
  EXPECT_EQ(points[0].SegmentStatus, TIntervalStatus::Normal);
  EXPECT_EQ(points[1].SegmentStatus, TIntervalStatus::Normal);
  EXPECT_EQ(points[2].SegmentStatus, TIntervalStatus::Excluded);
  // 1250 compared with the last unexcluded one (1000): suspicious, colours the next segment.
  EXPECT_EQ(points[3].SegmentStatus, TIntervalStatus::Suspicious);
  // The number in the tip counts from 1, so point 2 is shown as 3.
  EXPECT_EQ(points[2].Tip, QStringLiteral("№ 3\nRR=1250 мс"));
}

TEST(ScatterSeries, SameRejectionAsTheAnalysisInSeconds) {
  // 200 ms drops itself and its neighbours; 2000 is then skipped unexamined.
  TRRList beats = MakeBeats({1000, 200, 2000, 1000, 1000});
  const std::vector<double> series = ScatterSeries(beats);
  // Of the five intervals the first three are dropped, which leaves the last two, 1000 ms each,
  // given as 1.0 s.
  ASSERT_EQ(series.size(), 2u);
  EXPECT_DOUBLE_EQ(series[0], 1.0);
}

class ReviewDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The prefix is a folder with its slash. A stage adds its own beginning of a file name to it,
    // such as "3_".
    prefix = dir.path() + QStringLiteral("/Testblock0001/");
    ASSERT_TRUE(QDir().mkpath(prefix));
  }
  QString File(const QString& name) const { return prefix + name; }

  // Beats 500, 1300, 2100, ... with intervals of 800 ms and some variation.
  std::vector<double> Times(int count) const {
    std::vector<double> intervals;
    for (int i = 0; i + 1 < count; ++i) {
      // The intervals run 800, 880, 960, 840, 920 and repeat. The largest change is 920 to 800,
      // about 13 %, so none of them is suspicious by the 20 % rule.
      intervals.push_back(800 + 40 * ((i * 7) % 5));
    }
    return BeatTimes(intervals);
  }

  QTemporaryDir dir;
  QString prefix;
  // Declared after the folder and so destroyed before it: the document is gone when the files are
  // deleted.
  ReviewDocument doc;
};

TEST_F(ReviewDocumentTest, LoadsBeatsExcludedPositionsAndTheResult) {
  WriteBeats(prefix, Times(60));
  // Positions count from 1, so 2 and 5 are beats 1 and 4. "05" names the same beat as "5", and 70
  // is beyond the 60 beats, which leaves two exclusions.
  WriteBytes(File("badrr.dat"), "2\r\n5\r\n05\r\n70\r\n");
  int changes = 0;
  QObject::connect(&doc, &ReviewDocument::changed, [&] { ++changes; });
  doc.Load(prefix, false);
  ASSERT_EQ(doc.Beats().size(), 60u);
  // Loading reports once, when beats and exclusions are all in place, and not for each file.
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(doc.Beats()[1].IsBad);
  EXPECT_TRUE(doc.Beats()[4].IsBad);
  EXPECT_EQ(std::count_if(doc.Beats().begin(), doc.Beats().end(), [](auto& b) { return b.IsBad; }),
            2);
  EXPECT_TRUE(doc.IsBeatsOnly());
  // Beat times are in milliseconds; the duration is in whole seconds, cut and not rounded.
  EXPECT_EQ(doc.RealSessionDuration(), static_cast<int>(doc.Beats().back().Rtime / 1000));
  EXPECT_EQ(doc.ResultValue("N"), 57.0);  // 59 intervals, two excluded
  EXPECT_FALSE(doc.ResultValue("NoSuchKey").has_value());
  EXPECT_FALSE(doc.Spectrum().empty());
  EXPECT_EQ(doc.Spectrum()[0].Frequency, 0.0);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(ReviewDocumentTest, StagePrefixAndIgnoreParameterName) {
  // No file has to exist for this: the stage is recognised from what follows the last slash. It is
  // put before the parameter's name, so each stage keeps its own setting.
  doc.Load(prefix + "3_", false);
  EXPECT_TRUE(doc.IsStage());
  EXPECT_EQ(doc.IgnoreInvalidRRParamName(), QStringLiteral("3_IgnoreInvalidRR"));
  EXPECT_EQ(doc.ExaminationFolder(), prefix);
  doc.Load(prefix, false);
  EXPECT_EQ(doc.IgnoreInvalidRRParamName(), QStringLiteral("IgnoreInvalidRR"));
}

TEST_F(ReviewDocumentTest, SavingWritesBadrrAndIntervalsToTheNextBeat) {
  const std::vector<double> times = Times(10);
  WriteBeats(prefix, times);
  doc.Load(prefix, false);
  doc.SetExcluded(3, true);
  EXPECT_TRUE(doc.IsModified());
  QString error;
  ASSERT_TRUE(doc.Save(QStringLiteral("Ann"), &error)) << error.toStdString();
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(ReadBytes(File("badrr.dat")), QByteArray("4\r\n"));

  RecordViewPtr view{MapRecordFile(File("RR.bfd"))};
  ASSERT_TRUE(view);
  ASSERT_EQ(view->Count, times.size());
  for (std::size_t i = 0; i + 1 < times.size(); ++i) {
    // In the file the time is in seconds and the value is the interval to the next beat in
    // milliseconds, while the document holds both in milliseconds.
    EXPECT_FLOAT_EQ(view->At(i).Time, static_cast<float>(times[i] / 1000.0));
    EXPECT_NEAR(view->At(i).Value, times[i + 1] - times[i], 0.01);
  }
  EXPECT_EQ(view->At(times.size() - 1).Value, 0.0f);  // the last beat has no next one
  // The mapping must be let go before the next save, because Windows does not replace or delete a
  // file that is still mapped.
  view.reset();

  doc.SetExcluded(3, false);
  ASSERT_TRUE(doc.Save(QString(), &error));
  // With no exclusion left the file is removed, not written empty.
  EXPECT_FALSE(QFile::exists(File("badrr.dat")));

  // Deleting every beat and saving deletes the beat file.
  while (!doc.Beats().empty()) {
    // Every deletion moves the other beats down by one, so index 0 is valid until the list is
    // empty.
    doc.DeleteBeat(0);
  }
  ASSERT_TRUE(doc.Save(QString(), &error));
  EXPECT_FALSE(QFile::exists(File("RR.bfd")));
}

TEST_F(ReviewDocumentTest, EveryEditUndoesAndRedoes) {
  WriteBeats(prefix, Times(20));
  doc.Load(prefix, false);
  const TRRList original = doc.Beats();
  auto times = [&] {
    std::vector<double> t;
    for (const TRRData& b : doc.Beats()) {
      t.push_back(b.Rtime);
    }
    return t;
  };
  const std::vector<double> before = times();

  doc.SetExcluded(2, true);
  // The new time falls 300 ms after beat 5, well before the next one, so the beat gets index 6.
  // The later beats move up by one, and the deletion of index 10 below removes what was beat 9.
  const int inserted = doc.InsertBeat(before[5] + 300);
  EXPECT_EQ(inserted, 6);
  doc.DeleteBeat(10);
  // The starting time is taken before the drag. The live moves change the beat at once, so
  // FinishMove has to be told where it began, or undo could not bring it back there.
  const double from = doc.Beats()[3].Rtime;
  doc.MoveBeatLive(3, from + 20);
  doc.MoveBeatLive(3, from + 40);
  doc.FinishMove(3, from);
  EXPECT_EQ(doc.UndoStack().count(), 4);  // the drag is a single edit
  const std::vector<double> edited = times();
  EXPECT_TRUE(doc.Beats()[2].IsBad);

  while (doc.UndoStack().canUndo()) {
    doc.UndoStack().undo();
  }
  // Going all the way back also proves the order of undoing: the deletion and the insertion shift
  // indices, so each step fits only the list its edit left behind.
  EXPECT_EQ(times(), before);
  EXPECT_FALSE(doc.Beats()[2].IsBad);
  EXPECT_TRUE(doc.IsModified());  // undoing is an edit of what is on screen

  while (doc.UndoStack().canRedo()) {
    doc.UndoStack().redo();
  }
  EXPECT_EQ(times(), edited);
  EXPECT_TRUE(doc.Beats()[2].IsBad);

  QString error;
  ASSERT_TRUE(doc.Save(QString(), &error));
  EXPECT_EQ(doc.UndoStack().count(), 0);  // cleared on save
  // An edit has to be pending here, otherwise the empty stack after loading would prove nothing.
  doc.SetExcluded(1, true);
  doc.Load(prefix, false);
  EXPECT_EQ(doc.UndoStack().count(), 0);  // and on another recording
}

TEST_F(ReviewDocumentTest, EditsLowerIgnoreInvalidRRAndMarkChanged) {
  WriteBeats(prefix, Times(10));
  doc.Load(prefix, false);
  doc.SetIgnoreInvalidRR(true);
  // A live move alone already withdraws the operator's consent to ignore bad intervals and marks
  // the result as out of date. The analysis is left to FinishMove, so it does not run for every
  // step of the drag.
  doc.MoveBeatLive(4, doc.Beats()[4].Rtime + 5);
  EXPECT_TRUE(doc.IsChanged());
  EXPECT_FALSE(doc.IgnoreInvalidRR());
  doc.FinishMove(4, doc.Beats()[4].Rtime - 5);
  EXPECT_FALSE(doc.IsChanged());  // recalculated
}

TEST_F(ReviewDocumentTest, DeletingTheBeatOfAnExcludedIntervalUndoesWithItsFlag) {
  WriteBeats(prefix, Times(10));
  doc.Load(prefix, false);
  doc.SetExcluded(4, true);
  doc.DeleteBeat(4);
  // The flag belongs to the beat and not to its index: the next beat has moved to index 4 with its
  // own clear flag. Undo must therefore bring the flag back along with the time.
  EXPECT_FALSE(doc.Beats()[4].IsBad);
  doc.UndoStack().undo();
  EXPECT_TRUE(doc.Beats()[4].IsBad);
}

TEST_F(ReviewDocumentTest, EcgOnlyAndInversion) {
  test::WriteBfd(prefix, "ECG", {{0.0f, 10.0f}, {0.002f, -20.0f}, {7.5f, 30.0f}});
  // With true the ECG is turned upside down on loading, so the first value 10 reads -10.
  doc.Load(prefix, true);
  ASSERT_TRUE(doc.HasEcg());
  EXPECT_EQ(doc.Ecg().Value[0], -10.0);
  // Without beats the duration comes from the last ECG sample, 7.5 s cut to 7.
  EXPECT_EQ(doc.RealSessionDuration(), 7);
  EXPECT_NEAR(doc.LastSampleTime(), 7.5, 1e-6);
  EXPECT_TRUE(doc.Beats().empty());
  EXPECT_TRUE(doc.Result().TooShort);
  EXPECT_TRUE(doc.Spectrum().empty());
}

TEST_F(ReviewDocumentTest, FailedSaveKeepsTheEditsPendingAndTheOldFiles) {
  WriteBeats(prefix, Times(10));
  // The bytes are taken before loading, to show later that the beat file was not touched.
  const QByteArray oldBeats = ReadBytes(File("RR.bfd"));
  doc.Load(prefix, false);
  doc.SetExcluded(2, true);
  // A folder where "badrr.dat" should go: the file cannot be put in place.
  ASSERT_TRUE(QDir().mkpath(File("badrr.dat/x")));
  QString error;
  EXPECT_FALSE(doc.Save(QString(), &error));
  EXPECT_TRUE(error.contains("badrr.dat")) << error.toStdString();
  // After a failed save the document stays modified and the undo steps remain, so the operator can
  // go on editing or save again.
  EXPECT_TRUE(doc.IsModified());
  EXPECT_GT(doc.UndoStack().count(), 0);
  // Nothing half-written beside the beat file.
  EXPECT_EQ(QDir(prefix).entryList(QDir::Files), QStringList{"RR.bfd"});
  // The beat file could have been written, but it must match the exclusions beside it, so neither
  // changes unless both can be saved.
  EXPECT_EQ(ReadBytes(File("RR.bfd")), oldBeats);
}

}  // namespace
}  // namespace velmora
