// A session run without a window, on the emulated devices of the program folder with the
// playback clock stepped by the test (each Tick() is 100 ms).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "sessions/core/session_run.h"
#include "tests/support/session_support.h"

namespace velmora {
namespace {

using testing::Records;
using testing::TManualClock;

const char* ModelName(TDeviceModel model) {
  return model == TDeviceModel::EcgRecorder ? "ecg" : "pulse";
}

// Each test's run holds a pointer to Clock, and its signal handlers write to the counters here, so
// a run must not outlive the fixture. Runs are locals of the test body, which are destroyed before
// these members.
class SessionRun : public ::testing::Test {
 protected:
  // The handlers are connected before the caller can call Open(), so nothing emitted from then on
  // is missed. The counters are shared by all runs of one test and add up, so a test that loops
  // over runs has to reset the ones it checks.
  std::unique_ptr<TSessionRun> MakeRun(TDeviceModel model, const QString& folder, int length,
                                       const QString& program = QStringLiteral(VELMORA_PROGRAM_DIR
                                                                               "/")) {
    TDeviceOptions options;
    options.ProgramFolder = program;
    options.EmulationDevice = true;
    options.Clock = &Clock;
    TMonitoringSetup setup;
    setup.SID = folder;
    setup.OwnerName = QStringLiteral("A");
    setup.WithEcg = model == TDeviceModel::EcgRecorder;
    setup.Length = length;
    auto run = std::make_unique<TSessionRun>(MakeBeatSource(model, options), setup);
    QObject::connect(run.get(), &TSessionRun::Ended, [this] { ++Ends; });
    QObject::connect(run.get(), &TSessionRun::Beat, [this] { ++Beats; });
    QObject::connect(run.get(), &TSessionRun::Problem,
                     [this](TSessionRun::TProblem kind, const QString& text) {
                       // The kind's number goes in front so that a test can check both kind and
                       // text with one prefix, such as "0:" or "1:".
                       Problems << QStringLiteral("%1:%2").arg(int(kind)).arg(text);
                     });
    return run;
  }
  // Ticks until the run ends; the ticks it took.
  int TickToEnd(TSessionRun& run, int limit) {
    // The clock moves before Tick(), so every tick finds 100 ms of new playback. A run that
    // doesn't end returns the limit, and one that has already ended returns 0 without being
    // ticked.
    int ticks = 0;
    while (!run.IsEnded() && ticks < limit) {
      Clock.Now += 100;
      run.Tick();
      ++ticks;
    }
    return ticks;
  }
  // The trailing slash matters: file names are appended to this string directly.
  QString Folder() const { return Temp.path() + u'/'; }

  QTemporaryDir Temp;
  TManualClock Clock;
  int Ends = 0;
  int Beats = 0;
  QStringList Problems;
};

TEST_F(SessionRun, EcgMonitoringRecordsFromItsStartToItsLength) {
  auto run = MakeRun(TDeviceModel::EcgRecorder, Folder(), 2);
  EXPECT_EQ(run->Capabilities().HasEcg, true);
  EXPECT_EQ(run->Capabilities().SampleRate, 500);
  ASSERT_TRUE(run->Open());
  // Ten ticks make 1 s of idle playback, hence a last item later than 0.5 s.
  TickToEnd(*run, 10);  // idle: raw device time on the trace, nothing recorded
  ASSERT_GT(run->Trace().End(), 0);
  EXPECT_GT(run->Trace().At(run->Trace().End() - 1).T, 0.5);
  EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files).isEmpty());
  const int idleBeats = Beats;

  run->StartRecording();
  // End() is the number the next item will get, so reading it before the ticks gives the first
  // recorded item.
  const long long startItem = run->Trace().End();
  const int ticks = TickToEnd(*run, 100);
  // 2 s at 100 ms a tick is 20 ticks, with two to spare.
  EXPECT_GE(ticks, 20) << ticks;
  EXPECT_LE(ticks, 22) << ticks;
  EXPECT_EQ(Ends, 1);
  EXPECT_TRUE(run->Trace().At(startItem).Rebased);
  EXPECT_EQ(run->Trace().At(startItem).T, 0.0);
  EXPECT_TRUE(run->Trace().At(run->Trace().End() - 1).Ended);
  const long long end = run->Trace().End();
  // This returns at once because the run has ended, so the tick that follows is made by hand to
  // reach Tick() itself.
  TickToEnd(*run, 5);
  Clock.Now += 100;
  run->Tick();  // an ended run reads nothing more
  EXPECT_EQ(run->Trace().End(), end);

  run->Finish();
  const TRunResult result = run->Result();
  EXPECT_TRUE(result.Recorded());
  EXPECT_TRUE(result.Problem.isEmpty()) << qPrintable(result.Problem);
  EXPECT_EQ(result.Files, (QStringList{Folder() + "ECG.bfd", Folder() + "RR.bfd"}));
  const auto ecg = Records(Folder() + "ECG.bfd");
  const auto rr = Records(Folder() + "RR.bfd");
  EXPECT_EQ(result.EcgRecords, static_cast<long long>(ecg.size()));
  EXPECT_EQ(result.RRRecords, static_cast<long long>(rr.size()));
  // 500 samples a second for 2 s give 1000, and one more if the sample at exactly 2.0 s is
  // included.
  EXPECT_GE(ecg.size(), 1000u);
  EXPECT_LE(ecg.size(), 1001u);
  EXPECT_EQ(ecg.front().Time, 0.0f);
  EXPECT_LE(ecg.back().Time, 2.0f);
  EXPECT_GE(rr.size(), 1u);
  // Beats signalled while idle have no record, so they are subtracted before comparing with the
  // file.
  EXPECT_EQ(Beats - idleBeats, static_cast<int>(rr.size()));
  EXPECT_TRUE(Problems.isEmpty()) << qPrintable(Problems.join(u'\n'));
}

TEST_F(SessionRun, PulseMonitoringEndsWithTheBeatAfterAPageOrPastALength) {
  // With -1 no time limit cuts the run short and it ends on beat 301. With 20 the time runs out
  // first, before 301 beats have come.
  const struct {
    int Length;
    std::size_t Beats;  // 0: fewer than a page, all within the length
  } cases[] = {{-1, 301}, {20, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Length);
    // Each case gets its own folder, otherwise the first case's RR.bfd would already be there when
    // the second checks that starting creates it.
    const QString folder = Folder() + QString::number(c.Length) + u'/';
    ASSERT_TRUE(QDir().mkpath(folder));
    Ends = 0;
    auto run = MakeRun(TDeviceModel::PulseSensor, folder, c.Length);
    EXPECT_FALSE(run->Capabilities().HasEcg);
    EXPECT_EQ(run->Capabilities().SampleRate, 0);
    ASSERT_TRUE(run->Open());
    TickToEnd(*run, 30);
    EXPECT_GT(run->Trace().End(), 0);
    run->StartRecording();
    // The file is there at once, the operator sees it was created.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("RR.bfd")});
    // 5000 ticks are 500 s of playback, enough for 301 beats with intervals of up to about 1.66 s.
    TickToEnd(*run, 5000);
    EXPECT_TRUE(run->IsEnded());
    EXPECT_EQ(Ends, 1);
    run->Finish();
    const auto rr = Records(folder + "RR.bfd");
    EXPECT_EQ(run->Result().RRRecords, static_cast<long long>(rr.size()));
    EXPECT_TRUE(run->Result().Recorded());
    ASSERT_FALSE(rr.empty());
    EXPECT_EQ(rr.front().Time, 0.0f);
    if (c.Beats > 0) {
      EXPECT_EQ(rr.size(), c.Beats);
      EXPECT_EQ(run->RecordedBeats(), static_cast<int>(c.Beats));
    } else {
      EXPECT_LT(rr.size(), 301u);
      EXPECT_GT(rr.size(), 10u);
      EXPECT_LE(rr.back().Time, 20.0f);
    }
    // Time is in seconds and Value in milliseconds: after a beat at 0 with the interval 800, the
    // next beat stands at 0.8. The 1 ms tolerance absorbs float rounding.
    for (std::size_t i = 1; i < rr.size(); ++i) {
      // A beat's time is the sum of the intervals before it.
      EXPECT_NEAR((rr[i].Time - rr[i - 1].Time) * 1000, rr[i - 1].Value, 1.0);
    }
  }
}

TEST_F(SessionRun, SilentDeviceIsToldForEverySource) {
  // A program folder with the drivers but no emulation files: the devices open and stay mute.
  const QString program = Folder() + "program/";
  ASSERT_TRUE(QDir().mkpath(program));
  for (const char* driver : {"ecgrec_v2.so", "pulsor.so"}) {
    ASSERT_TRUE(QFile::link(QStringLiteral(VELMORA_PROGRAM_DIR "/") + driver, program + driver));
  }
  for (TDeviceModel model : {TDeviceModel::EcgRecorder, TDeviceModel::PulseSensor}) {
    SCOPED_TRACE(ModelName(model));
    Problems.clear();
    auto run = MakeRun(model, Folder(), 60, program);
    ASSERT_TRUE(run->Open());
    run->StartRecording();
    // Cleared again so that only problems reported by the ticks are counted, not those from
    // opening or starting.
    Problems.clear();
    // One tick short of the limit nothing may be told yet; the single tick after it must bring the
    // message.
    TickToEnd(*run, kSilentTicks - 1);
    EXPECT_TRUE(Problems.isEmpty());
    TickToEnd(*run, 1);
    ASSERT_EQ(Problems.size(), 1);
    EXPECT_TRUE(Problems[0].startsWith(QStringLiteral("0:Нет данных от устройства")))
        << qPrintable(Problems[0]);
    TickToEnd(*run, 50);
    EXPECT_EQ(Problems.size(), 1);  // told once
    EXPECT_FALSE(run->IsEnded());
    run->Finish();
    // Both models write to the same folder, so the file is removed before the next one starts.
    QFile::remove(Folder() + "RR.bfd");
  }
}

TEST_F(SessionRun, RecordFilesThatCannotBeCreatedAreNamedAndNotCounted) {
  for (TDeviceModel model : {TDeviceModel::EcgRecorder, TDeviceModel::PulseSensor}) {
    SCOPED_TRACE(ModelName(model));
    Problems.clear();
    // This folder is never created, so the record files can't be opened, while the device itself
    // still works.
    auto run = MakeRun(model, Folder() + "missing/", 2);
    ASSERT_TRUE(run->Open());
    run->StartRecording();
    TickToEnd(*run, 5);
    // The ECG run fails on two files but reports one problem. Its result must also name ECG.bfd,
    // which the pulse run never needs.
    ASSERT_EQ(Problems.size(), 1) << qPrintable(Problems.join(u'\n'));
    EXPECT_TRUE(Problems[0].startsWith(QStringLiteral("1:")));
    EXPECT_TRUE(Problems[0].contains(QStringLiteral("RR.bfd")));
    run->Finish();
    const TRunResult result = run->Result();
    // Started and Recorded() differ here: the recording was begun, yet no file came of it.
    EXPECT_TRUE(result.Started);
    EXPECT_FALSE(result.Recorded());
    EXPECT_TRUE(result.Files.isEmpty());
    EXPECT_EQ(result.Problem.contains(QStringLiteral("ECG.bfd")),
              model == TDeviceModel::EcgRecorder);
  }
}

TEST(SessionTrace, KeepsTheLatestItemsNumberedInOrder) {
  // Room for 4 items: after ten pushes 0 to 5 are gone, so First() is 10 - 4 = 6. Numbers go on
  // counting and aren't reused, and End() is one past the last item.
  TSessionTrace trace(4);
  EXPECT_EQ(trace.First(), 0);
  EXPECT_EQ(trace.End(), 0);
  for (int i = 0; i < 10; ++i) {
    TSampleOutcome item;
    // T repeats the item's number, so At(n) shows whether it returned the right item.
    item.T = i;
    trace.Push(item);
  }
  EXPECT_EQ(trace.First(), 6);
  EXPECT_EQ(trace.End(), 10);
  for (long long n = trace.First(); n < trace.End(); ++n) {
    EXPECT_EQ(trace.At(n).T, double(n));
  }
}

}  // namespace
}  // namespace velmora
