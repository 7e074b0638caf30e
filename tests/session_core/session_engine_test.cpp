// The session engines without a window: time base, record files, threshold, flower,
// the end of a monitoring recording.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "acquisition/record_file.h"
#include "examination/recording_beats.h"
#include "sessions/core/monitoring_engine.h"
#include "sessions/core/session_recorder.h"
#include "sessions/core/training_engine.h"
#include "tests/support/session_support.h"

namespace velmora {
namespace {

// A steady synthetic rhythm at 500 samples per second, starting at device time t0.
class TRhythm {
 public:
  explicit TRhythm(double t0 = 0) : T0(t0) {}
  // The next sample; a beat every `rr` ms.
  TEcgSample Next(float rr) {
    TEcgSample s;
    s.Time = T0 + Index / 500.0;
    s.Value = static_cast<float>(Index % 250);
    const int every = static_cast<int>(rr / 2);
    if (++SinceBeat >= every) {
      SinceBeat = 0;
      s.HasBeat = true;
      s.RR = rr;
      s.RTime = s.Time - 0.02;
      s.RValue = 900;
    }
    ++Index;
    return s;
  }

 private:
  double T0;
  long long Index = 0;
  int SinceBeat = 0;
};

using testing::Records;

class SessionEngine : public ::testing::Test {
 protected:
  QString Folder() const { return Temp.path() + u'/'; }
  QTemporaryDir Temp;
};

// Feeds one read tick (50 samples) to the training engine; the tick's feedback.
TTrainingEngine::TTickFeedback TrainingTick(TTrainingEngine& engine, TRhythm& rhythm, float rr,
                                            bool* ended = nullptr) {
  for (int i = 0; i < 50; ++i) {
    if (engine.Process(ToSourceItem(rhythm.Next(rr))).Ended) {
      if (ended) {
        *ended = true;
      }
      break;
    }
  }
  return engine.AfterTick();
}

TEST_F(SessionEngine, TrainingSessionRecordsFromTimeZeroAndSetsTheNextThreshold) {
  TTrainingEngine engine;
  TTrainingSetup setup;
  setup.SID = Folder();
  setup.OwnerName = QStringLiteral("Иванов");
  setup.MaxTime = 20;
  setup.Level = 0.5f;
  engine.BeginCourse(setup, 8);
  engine.NewSession(1);
  TRhythm rhythm(7.5);  // the device ran before: times do not start at 0
  TrainingTick(engine, rhythm, 800);
  EXPECT_FALSE(QFile::exists(Folder() + "ECG.bfd"));  // idle: nothing recorded

  engine.StartRecording();
  bool ended = false;
  bool thresholdShown = false;
  int ticks = 0;
  while (!ended && ticks < 1000) {
    const auto feedback = TrainingTick(engine, rhythm, 800, &ended);
    ++ticks;
    if (feedback.ShowThreshold) {
      // Session 1: at the first tick with t >= 15 s, not before.
      EXPECT_GE(engine.Elapsed(), 15.0);
      EXPECT_LT(engine.Elapsed(), 15.1);
      EXPECT_EQ(std::lround(engine.ThresholdRR), 812);
      thresholdShown = true;
    }
    if (!thresholdShown) {
      EXPECT_EQ(engine.Flower.GameRoseIndex, 0);
    }
  }
  ASSERT_TRUE(ended);
  EXPECT_TRUE(thresholdShown);
  EXPECT_EQ(engine.SessionNo, 2);
  EXPECT_FALSE(engine.IsRecorded);

  const auto ecg = Records(Folder() + "ECG.bfd");
  ASSERT_GE(ecg.size(), 20u * 500);
  EXPECT_EQ(ecg.front().Time, 0.0f);
  EXPECT_LE(ecg.back().Time, 20.0f);
  const auto rr = Records(Folder() + "RR.bfd");
  ASSERT_GE(rr.size(), 24u);
  for (const TRecordPair& beat : rr) {
    EXPECT_EQ(beat.Value, 800.0f);
    EXPECT_GE(beat.Time, -0.021f);
  }
  EXPECT_NEAR(rr[1].Time - rr[0].Time, 0.8f, 1e-4);

  // Session 2 takes its threshold from the whole of session 1.
  const TThreshold axis = engine.NewSession(2);
  EXPECT_EQ(std::lround(axis.ThresholdRR), 812);
  EXPECT_EQ(std::lround(axis.RRMin), 406);
  EXPECT_EQ(std::lround(axis.RRMax), 1218);
  EXPECT_TRUE(engine.SDRR.empty());
  EXPECT_TRUE(engine.ThresholdShown);

  // Recording session 2 writes its own pair of files.
  engine.StartRecording();
  TrainingTick(engine, rhythm, 800);
  engine.StopRecording();
  EXPECT_TRUE(QFile::exists(Folder() + "2_ECG.bfd"));
  EXPECT_TRUE(QFile::exists(Folder() + "2_RR.bfd"));
  EXPECT_EQ(Records(Folder() + "2_ECG.bfd").front().Time, 0.0f);
}

TEST_F(SessionEngine, FlowerGrowsOneStagePerSecondAboveAndPausesBelow) {
  TTrainingEngine engine;
  TTrainingSetup setup;
  setup.SID = Folder();
  setup.MaxTime = 600;
  engine.BeginCourse(setup, 8);
  engine.SDRR.assign(30, 800);
  engine.NewSession(2);  // threshold 812, lines on show
  engine.StartRecording();
  TRhythm rhythm;
  int above = 0;
  for (int tick = 0; tick < 820; ++tick) {
    if (TrainingTick(engine, rhythm, 1000).Green) {
      ++above;
    }
  }
  // Ticks at or above the threshold make the whole count; 80 of them make a flower.
  EXPECT_GE(above, 800);
  EXPECT_EQ(engine.Flower.GameFlowers, above / 80);
  EXPECT_EQ(engine.Flower.GameRoseIndex, (above % 80) / 10);
  EXPECT_EQ(engine.Flower.GameRRCounter, above % 10);

  // Below the threshold nothing is lost and nothing grows.
  for (int tick = 0; tick < 30; ++tick) {
    TrainingTick(engine, rhythm, 600);
  }
  const int stage = engine.Flower.GameRoseIndex;
  const int counter = engine.Flower.GameRRCounter;
  const int flowers = engine.Flower.GameFlowers;
  for (int tick = 0; tick < 100; ++tick) {
    EXPECT_FALSE(TrainingTick(engine, rhythm, 600).Green);
  }
  EXPECT_EQ(engine.Flower.GameRoseIndex, stage);
  EXPECT_EQ(engine.Flower.GameRRCounter, counter);
  EXPECT_EQ(engine.Flower.GameFlowers, flowers);
}

TEST(FlowerGrowth, EightStagesEightySecondsTenFlowers) {
  TFlowerGrowth flower(8);
  for (int tick = 0; tick < 800; ++tick) {
    flower.Tick(true);
  }
  EXPECT_EQ(flower.GameFlowers, 10);
  EXPECT_EQ(flower.GameRoseIndex, 0);
  // Each session counts its own flowers.
  flower.Tick(true);
  flower.NewSession();
  EXPECT_EQ(flower.GameFlowers, 0);
  EXPECT_EQ(flower.GameRoseIndex, 0);
  EXPECT_EQ(flower.GameRRCounter, 0);
  // No pictures: nothing to grow.
  TFlowerGrowth none(0);
  for (int tick = 0; tick < 100; ++tick) {
    EXPECT_FALSE(none.Tick(true));
  }
  EXPECT_EQ(none.GameFlowers, 0);
}

TEST_F(SessionEngine, MonitoringRunsOnDeviceTimeThenEndsPastItsLength) {
  const struct {
    int length;
    std::size_t minRecords, maxRecords;
  } cases[] = {{2, 1000, 1001}, {0, 1, 1}};
  for (const auto& c : cases) {
    const QString sid = Folder() + QString::number(c.length) + u'/';
    ASSERT_TRUE(QDir().mkpath(sid));
    TMonitoringEngine engine;
    TMonitoringSetup setup;
    setup.SID = sid;
    setup.Length = c.length;
    engine.Begin(setup, {true, 500, true});
    TRhythm rhythm(3);
    // Before the start: raw device time, nothing recorded.
    TSampleOutcome o = engine.Process(ToSourceItem(rhythm.Next(900)));
    EXPECT_DOUBLE_EQ(o.T, 3.0);
    EXPECT_FALSE(QFile::exists(sid + "RR.bfd"));
    engine.StartRecording();
    o = engine.Process(ToSourceItem(rhythm.Next(900)));
    EXPECT_TRUE(o.Rebased);
    EXPECT_EQ(o.T, 0.0);
    int processed = 1;
    double lastT = 0;
    while (!(o = engine.Process(ToSourceItem(rhythm.Next(900)))).Ended) {
      lastT = o.T;
      ++processed;
      ASSERT_LT(processed, 5000);
    }
    EXPECT_GT(o.T, c.length);
    EXPECT_LE(lastT, c.length);
    engine.CloseFiles();
    const auto ecg = Records(sid + "ECG.bfd");
    EXPECT_GE(ecg.size(), c.minRecords);
    EXPECT_LE(ecg.size(), c.maxRecords);
    EXPECT_EQ(ecg.size(), static_cast<std::size_t>(processed));
  }
}

TEST_F(SessionEngine, RecorderNamesSessionsAndReportsWhatFailed) {
  TSessionRecorder recorder;
  for (int n : {1, 3}) {
    ASSERT_TRUE(recorder.Start(Folder(), n, true, QStringLiteral("A")));
    EXPECT_TRUE(recorder.WriteEcg(0, 1));
    EXPECT_TRUE(recorder.WriteRR(0.5, 812.25f));
  }
  recorder.Stop();
  EXPECT_FALSE(recorder.WriteRR(1, 800));
  for (const char* name : {"ECG.bfd", "RR.bfd", "3_ECG.bfd", "3_RR.bfd"}) {
    EXPECT_TRUE(QFile::exists(Folder() + QLatin1String(name))) << name;
  }
  EXPECT_EQ(Records(Folder() + "3_RR.bfd").size(), 1u);
  EXPECT_TRUE(recorder.Problem().isEmpty());

  // The pulse sensor writes no ECG record.
  QDir(Folder()).mkdir(QStringLiteral("mini"));
  ASSERT_TRUE(recorder.Start(Folder() + "mini/", 1, false, QString()));
  recorder.Stop();
  EXPECT_EQ(QDir(Folder() + "mini").entryList(QDir::Files), QStringList{QStringLiteral("RR.bfd")});

  // A folder that is not there: the session goes on, the window can tell which file.
  EXPECT_FALSE(recorder.Start(Folder() + "gone/", 2, true, QString()));
  EXPECT_FALSE(recorder.WriteEcg(0, 1));
  EXPECT_TRUE(recorder.Problem().contains(QStringLiteral("2_ECG.bfd")))
      << qPrintable(recorder.Problem());
  EXPECT_TRUE(recorder.Problem().contains(QStringLiteral("2_RR.bfd")));
  EXPECT_EQ(recorder.ProblemCount(), 2);
}

TEST_F(SessionEngine, RecorderKeepsBeatsPastFourHoursExactAndDropsTheOldEdits) {
  // An earlier recording of the session, edited: its exclusions go with its beats.
  TRRList edited(3);
  edited[1].Rtime = 800;
  edited[2].Rtime = 1600;
  edited[1].IsBad = true;
  std::string error;
  ASSERT_TRUE(SaveRecordingBeats(Folder().toStdString(), edited, "A", error)) << error;

  struct Case {
    double StartS;
    bool Sealed;     // "RRpair.dat" written
    double WorstMs;  // the largest error of an interval
  };
  // Without it, 32-bit seconds at 86,000 s step by 7.8 ms.
  for (const Case& c :
       {Case{60.0, false, 0.05}, Case{18'000.0, true, 1e-6}, Case{86'000.0, true, 1e-6}}) {
    SCOPED_TRACE(c.StartS);
    TSessionRecorder recorder;
    ASSERT_TRUE(recorder.Start(Folder(), 1, false, QStringLiteral("A")));
    EXPECT_FALSE(QFile::exists(Folder() + "badrr.dat"));
    for (int i = 0; i < 200; ++i) {
      ASSERT_TRUE(recorder.WriteRR(c.StartS + i * 0.8, 800));
    }
    recorder.Stop();
    EXPECT_TRUE(recorder.Problem().isEmpty()) << qPrintable(recorder.Problem());
    EXPECT_EQ(QFile::exists(Folder() + "RRpair.dat"), c.Sealed);
    TRRList beats;
    ASSERT_TRUE(LoadRecordingBeats(Folder().toStdString(), beats, error)) << error;
    ASSERT_EQ(beats.size(), 200u);
    double worst = 0;
    for (std::size_t i = 1; i < beats.size(); ++i) {
      worst = std::max(worst, std::abs(beats[i].Rtime - beats[i - 1].Rtime - 800.0));
    }
    EXPECT_LT(worst, c.WorstMs);
  }
}

}  // namespace
}  // namespace velmora
