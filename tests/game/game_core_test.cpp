// What the game decides, without its window: how beats move the rider, the course of the
// three trials and the messages that announce them, the results file, what it reads from
// Velmora's messages.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "exchange/game_message.h"
#include "game/game_link.h"
#include "game/game_texts.h"
#include "game/results_file.h"
#include "game/ride_model.h"
#include "game/trial_flow.h"

namespace velmora::game {
namespace {

// Feeds beats of `rr(i)` ms from trial time `from` for `seconds`, advancing in 50 ms steps.
template <typename RR>
double Ride(TRideModel& model, double from, double seconds, RR rr) {
  double t = from;
  double nextBeat = from;
  int i = 0;
  while (t < from + seconds) {
    if (t >= nextBeat) {
      const double interval = rr(i++);
      model.AddBeat(interval, t);
      // The next beat is due from the previous due time, not from t, so the 50 ms steps add no
      // drift. From 0 with 820 ms, beats due at 0.82 and 1.64 are delivered at about 0.85 and
      // 1.65. At most one beat goes out per step.
      nextBeat += interval / 1000;
    }
    model.Advance(0.05, t);
    t += 0.05;
  }
  // This is the first instant not yet simulated; passing it as the next `from` continues the same
  // ride without a gap.
  return t;
}

TEST(RideModel, SlowEvenRhythmRidesFastHurriedJumpyOneSlowly) {
  const TRideConfig config;
  struct Case {
    const char* what;
    double (*rr)(int);
    double minSpeed, maxSpeed;
  };
  // The speed bands do not overlap, so the cases also fix the order of the four rhythms. The jumpy
  // one alternates 760 and 600 ms by beat index, a mean of 680.
  const Case cases[] = {
      {"slower than the baseline, even", [](int) { return 900.0; }, 33, 36},
      {"as the baseline, even", [](int) { return 800.0; }, 24, 30},
      {"hurried, even", [](int) { return 700.0; }, 17, 21},
      {"hurried and jumpy", [](int i) { return i % 2 ? 600.0 : 760.0; }, 10, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRideModel model(config);
    // Every case gets the same 800 ms warm-up, so the final speeds differ only through the 20
    // seconds that follow.
    const double t = Ride(model, 0, config.WarmupSeconds, [](int) { return 800.0; });
    EXPECT_NEAR(model.BaselineRR(), 800, 1e-9);
    EXPECT_NEAR(model.Speed(), config.CruiseSpeed, 1);
    Ride(model, t, 20, c.rr);
    EXPECT_GE(model.Speed(), c.minSpeed);
    EXPECT_LE(model.Speed(), c.maxSpeed);
  }
}

TEST(RideModel, StarsForCalmStreaksArtefactsAndLostPulse) {
  TRideConfig config;
  TRideModel model(config);
  double t = Ride(model, 0, config.WarmupSeconds, [](int) { return 800.0; });
  // Artefacts move nothing.
  model.AddBeat(100, t);
  model.AddBeat(4000, t);
  EXPECT_EQ(model.LastRR(), 800);
  // Counted after the two artefacts, so the difference below covers the 820 ms beats alone.
  const int beatsBefore = model.BeatCount();
  // 16 calm, even beats (the first one close to the last warm-up beat): two stars.
  t = Ride(model, t, 16 * 0.82 - 0.01, [](int) { return 820.0; });
  // The first beat falls at the start and the 16th is due 15 * 0.82 = 12.3 s later. The ride lasts
  // 13.11 s, just short of the 17th beat at 13.12 s.
  EXPECT_EQ(model.BeatCount() - beatsBefore, 16);
  EXPECT_EQ(model.Stars(), 2);
  EXPECT_EQ(model.Score(), std::lround(model.Distance()) + 2 * config.StarPoints);
  // One hurried beat breaks the streak.
  model.AddBeat(650, t);
  EXPECT_EQ(model.Streak(), 0);
  // No beats for longer than LostSeconds: the rider slows to the minimum.
  for (int i = 0; i < 300; ++i) {
    // 300 steps of 0.05 s make 15 s of silence; the time must move along with each Advance, as the
    // gap since the last beat is what counts.
    t += 0.05;
    model.Advance(0.05, t);
  }
  EXPECT_NEAR(model.Speed(), config.MinSpeed, 0.1);
}

// No beat arrives before 12 s, so there is nothing to average: the late beat itself becomes the
// baseline, and the warm-up is over.
TEST(RideModel, WarmupWithoutBeatsTakesTheFirstLaterBeat) {
  TRideModel model;
  model.AddBeat(900, 12);
  EXPECT_EQ(model.BaselineRR(), 900);
  EXPECT_FALSE(model.WarmingUp(12));
}

// Emptying the outbox makes each call return only what was queued since the previous one, in
// sending order.
std::vector<std::string> Drain(TTrialFlow& flow) {
  std::vector<std::string> messages(flow.Outbox().begin(), flow.Outbox().end());
  flow.Outbox().clear();
  return messages;
}

TEST(TrialFlow, ThreeAnnouncedTrialsWithPausesThenTheSummary) {
  TFlowTiming timing;
  timing.Countdown = 1;
  timing.Trial = 5;
  timing.Rest = 2;
  timing.FinalHold = 3;
  TTrialFlow flow(timing, TRideConfig{});
  std::vector<size_t> resultCounts;
  // Called once as each trial ends, with the results so far, hence the sizes 1, 2 and 3 below.
  flow.OnResults = [&](const std::vector<TTrialResult>& r) { resultCounts.push_back(r.size()); };
  // The load request is already queued by the constructor, before any tick.
  EXPECT_EQ(Drain(flow), std::vector<std::string>{"CONTROL.STATE = LOAD;\n"});
  flow.Tick(5);
  EXPECT_EQ(flow.Phase(), TPhase::Connecting);
  // Without a setup reply the flow stays in Connecting and asks for the load request to be
  // repeated; once finished it no longer does.
  EXPECT_TRUE(flow.WantsLoadRepeat(5));

  flow.OnSetup("Ivan", 10);
  EXPECT_EQ(flow.Phase(), TPhase::Countdown);
  EXPECT_EQ(flow.Player(), "Ivan");
  std::vector<std::string> messages;
  double t = 10;
  // The limit of 60 s only stops the loop if the flow never finishes. Beats arrive at every 0.1 s
  // tick, whatever their 850 ms interval says, as the trials need data rather than a true rhythm.
  for (; t < 60 && flow.Phase() != TPhase::Finished; t += 0.1) {
    flow.OnBeat(850, t);
    flow.Tick(t);
    for (const std::string& m : Drain(flow)) {
      messages.push_back(m);
    }
  }
  const std::vector<std::string> expected = {
      "ZIZ.CURRENT.TRIAL = 1;\n",    "ZIZ.CURRENT.TRIAL = \"\";\n", "ZIZ.CURRENT.TRIAL = 2;\n",
      "ZIZ.CURRENT.TRIAL = \"\";\n", "ZIZ.CURRENT.TRIAL = 3;\n",    "ZIZ.CURRENT.TRIAL = \"\";\n"};
  EXPECT_EQ(messages, expected);
  // Countdown 1 + trial 5 + rest 2, three times, without the last rest.
  EXPECT_NEAR(t, 10 + 3 * 6 + 2 * 2, 1.0);
  EXPECT_EQ(resultCounts, (std::vector<size_t>{1, 2, 3}));
  ASSERT_EQ(flow.Results().size(), 3u);
  EXPECT_GT(flow.Results()[2].Beats, 4);
  EXPECT_GT(flow.Results()[2].Score, 0);
  EXPECT_FALSE(flow.WantsLoadRepeat(t));

  // Asked to quit right after the last trial: the summary stays for its hold time.
  flow.OnExitRequest(t);
  // FinalHold is 3 s here, so one second later is too early to quit and three seconds later is
  // enough.
  EXPECT_FALSE(flow.ShouldQuit(t + 1));
  EXPECT_TRUE(flow.ShouldQuit(t + 3));
}

TEST(TrialFlow, ExitRequestDuringATrialQuitsAtOnce) {
  TTrialFlow flow(TimingForTrial(2), TRideConfig{});
  flow.OnSetup("P", 0);
  // One tick at 1 s has to be past the countdown and still inside the trial, or the exit request
  // would not meet a ride.
  flow.Tick(1);
  EXPECT_EQ(flow.Phase(), TPhase::Riding);
  flow.OnExitRequest(1.2);
  EXPECT_TRUE(flow.ShouldQuit(1.2));
}

TEST(GameResults, FileListsEveryFinishedTrial) {
  QTemporaryDir dir;
  // The DATA folder does not exist yet; WriteResults has to create it.
  const QString data = dir.filePath(QStringLiteral("DATA"));
  // The initializers are positional: trial number, score and distance come first, which gives the
  // total 420 + 515 = 935 and trial 2 as the best.
  std::vector<TTrialResult> results = {{1, 420, 400.4, 812, 830, 50, 1},
                                       {2, 515, 465.0, 820, 845, 52, 1}};
  ASSERT_TRUE(WriteResults(data, QString::fromUtf8("Иван"),
                           QDateTime(QDate(2026, 12, 16), QTime(12, 0)), results));
  QFile file(QDir(data).filePath(QStringLiteral("results.txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  // The three bytes of the UTF-8 byte order mark are skipped before decoding.
  const QString text = QString::fromUtf8(bytes.mid(3));
  EXPECT_TRUE(text.contains(QString::fromUtf8("Player = Иван\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("Trial2.Score = 515\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("Trial1.Distance = 400.4\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("Total = 935\nBest = 2\n")));
  // With no results there is no best trial, and 0 stands for that.
  EXPECT_EQ(BestTrial({}), 0);
}

// The game speaks the language the program shows: the one "Language/language.ini" selects,
// whatever "options.ini" says.
TEST(GameTexts, LanguageComesFromTheProgramsLanguageFile) {
  struct Case {
    const char* what;
    const char* languageIni;  // nullptr: no file
    const char* optionsIni;
    const char* language;
  };
  // In each case options.ini names the other language than the expected one, so reading it by
  // mistake would fail all four. Russian is the fallback when the language file or its line is
  // absent.
  const Case cases[] = {
      {"English selected", "Language=English\r\n", "Language=Russian\r\n", "English"},
      {"Russian selected", "Language=Russian\r\n", "Language=English\r\n", "Russian"},
      {"no language file", nullptr, "Language=English\r\n", "Russian"},
      {"no language line", "Other=1\r\n", "Language=English\r\n", "Russian"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("Language")));
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("GAMES/Trail Sprint")));
    // The file closes when the lambda returns, so its content is on disk before LanguageOf reads
    // it; a short write counts as failure.
    const auto write = [&program](const QString& name, const char* text) {
      QFile file(program.filePath(name));
      return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(strlen(text));
    };
    ASSERT_TRUE(write(QStringLiteral("options.ini"), c.optionsIni));
    if (c.languageIni != nullptr) {
      ASSERT_TRUE(write(QStringLiteral("Language/language.ini"), c.languageIni));
    }
    EXPECT_EQ(TGameTexts::LanguageOf(program.path()), QString::fromLatin1(c.language));
    EXPECT_EQ(TGameTexts(TGameTexts::LanguageOf(program.path())).IsEnglish(),
              std::string_view(c.language) == "English");
  }
}

TEST(GameLink, ReadsEveryRecordOfABatch) {
  std::vector<uint8_t> batch;
  AppendRecord(batch, "ZIZ.TYPE = RR1\nCONTROL.PLAYER = \xc8\xe2\xe0\xed\n");
  AppendRecord(batch, "ZIZ.RR1 = 813\n");
  // A bad line costs only itself: abc and -5 are dropped, while 790 from the same record is kept.
  AppendRecord(batch, "ZIZ.RR1 = abc\nZIZ.RR1 = -5\nZIZ.RR1 = 790\n");
  AppendRecord(batch, "SYS.EXIT = 1\n");
  const TIncoming incoming = ParseIncoming(batch);
  ASSERT_TRUE(incoming.PlayerAnsi.has_value());
  // The name comes back as the raw Windows-1251 bytes, not converted.
  EXPECT_EQ(*incoming.PlayerAnsi, "\xc8\xe2\xe0\xed");
  EXPECT_EQ(incoming.Beats, (std::vector<double>{813, 790}));
  EXPECT_TRUE(incoming.Exit);
  // A damaged record ends the batch; what came before it counts.
  batch.insert(batch.end(), {200, 0, 0, 0, 'Z'});
  // The added length field claims 200 bytes but only one follows, so parsing stops there with 813
  // and 790 already taken.
  EXPECT_EQ(ParseIncoming(batch).Beats.size(), 2u);
}

}  // namespace
}  // namespace velmora::game
