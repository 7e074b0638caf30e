// Beat times of a strap: the sum of intervals from an arrival anchor, a fresh anchor
// where intervals went missing, the contact notices and the unit check.

#include <gtest/gtest.h>

#include <numeric>

#include "acquisition/beat_time_builder.h"

namespace velmora {
namespace {

THeartRateMeasurement Frame(std::vector<uint16_t> ticks, int rate = 60,
                            TSensorContact contact = TSensorContact::NotSupported) {
  THeartRateMeasurement m;
  m.HeartRate = rate;
  m.Contact = contact;
  m.RRTicks = std::move(ticks);
  return m;
}

// Notifications of one interval of `ticks` each, arriving `late` s after their beat.
TBeatBuild Steady(TBeatTimeBuilder& builder, int count, uint16_t ticks, int rate, double start,
                  double late = 0.2) {
  TBeatBuild out;
  double beat = start;
  for (int i = 0; i < count; ++i) {
    beat += RRTicksToMs(ticks) / 1000;
    builder.Put(Frame({ticks}, rate), beat + late, out);
  }
  return out;
}

TEST(BeatTimeBuilder, SumsTheIntervalsFromTheFirstArrival) {
  TBeatTimeBuilder builder;
  TBeatBuild out;
  // Arrival jitters; the times do not.
  const double arrivals[] = {2.0, 2.9, 4.4, 5.0, 6.1};
  const std::vector<uint16_t> ticks[] = {
      {1000, 1010}, {}, {990, 1005}, {1001}, {1003, 995, 1002, 999, 1000, 1004, 998, 997, 996}};
  for (size_t i = 0; i < std::size(arrivals); ++i) {
    builder.Put(Frame(ticks[i], 61), arrivals[i], out);
  }
  ASSERT_EQ(out.Beats.size(), 14u);
  EXPECT_TRUE(out.Notices.empty());
  // The first notification's last beat is its arrival.
  EXPECT_DOUBLE_EQ(out.Beats[1].T, 2.0);
  std::vector<double> expected;
  for (const auto& list : ticks) {
    for (uint16_t t : list) {
      expected.push_back(RRTicksToMs(t));
    }
  }
  for (size_t i = 0; i < out.Beats.size(); ++i) {
    EXPECT_EQ(out.Beats[i].RR, expected[i]) << i;
    if (i > 0) {
      EXPECT_NEAR(out.Beats[i].T - out.Beats[i - 1].T, expected[i] / 1000, 1e-12) << i;
    }
  }
}

TEST(BeatTimeBuilder, AnchorsAfreshWhereIntervalsWentMissingWithoutBridgingTheGap) {
  const struct {
    const char* Name;
    bool LinkLost;
    double Missing;  // s of beats whose notifications never came
  } cases[] = {
      {"dropped notifications", false, 3.0},
      {"reconnection", true, 0.8},
      {"reconnection after a long gap", true, 20.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TBeatTimeBuilder builder;
    TBeatBuild out = Steady(builder, 12, 1024, 60, 0.5);
    ASSERT_EQ(out.Beats.size(), 12u);
    const double lastBefore = out.Beats.back().T;
    if (c.LinkLost) {
      builder.LinkLost();
    }
    const double arrival = lastBefore + c.Missing + 2 * 0.8 + 0.3;
    builder.Put(Frame({819, 819}, 75), arrival, out);
    ASSERT_EQ(out.Beats.size(), 14u);
    ASSERT_EQ(out.Notices.size(), 1u);
    EXPECT_EQ(out.Notices[0], TBeatNotice::Reanchored);
    EXPECT_DOUBLE_EQ(out.Beats[13].T, arrival);
    EXPECT_DOUBLE_EQ(out.Beats[12].T, arrival - RRTicksToMs(819) / 1000);
    // Both intervals as sent; the gap before them stays a gap.
    EXPECT_EQ(out.Beats[12].RR, RRTicksToMs(819));
    EXPECT_GT(out.Beats[12].T - lastBefore, out.Beats[12].RR / 1000 + 0.5);
  }
}

TEST(BeatTimeBuilder, KeepsTheSumWhileArrivalOnlyJitters) {
  TBeatTimeBuilder builder;
  TBeatBuild out;
  double beat = 1;
  // The strap sends once a second whatever the phase of the beat: up to 1.2 s late.
  for (int i = 0; i < 40; ++i) {
    beat += RRTicksToMs(870) / 1000;
    builder.Put(Frame({870}, 71), beat + (i % 5) * 0.3, out);
  }
  EXPECT_TRUE(out.Notices.empty());
  ASSERT_EQ(out.Beats.size(), 40u);
  EXPECT_NEAR(out.Beats.back().T - out.Beats.front().T, 39 * RRTicksToMs(870) / 1000, 1e-9);
}

TEST(BeatTimeBuilder, TellsContactLossOnlyForAStrapThatReportsContact) {
  using C = TSensorContact;
  const struct {
    std::vector<C> Sequence;
    std::vector<TBeatNotice> Notices;
  } cases[] = {
      {{C::InContact, C::NoContact, C::NoContact, C::InContact},
       {TBeatNotice::ContactLost, TBeatNotice::ContactBack}},
      {{C::NoContact, C::InContact}, {TBeatNotice::ContactLost, TBeatNotice::ContactBack}},
      {{C::NotSupported, C::NotSupported}, {}},
      {{C::InContact, C::InContact}, {}},
  };
  for (const auto& c : cases) {
    TBeatTimeBuilder builder;
    TBeatBuild out;
    double t = 1;
    for (C contact : c.Sequence) {
      builder.Put(Frame({}, 60, contact), t++, out);
    }
    EXPECT_EQ(out.Notices, c.Notices);
  }
}

TEST(BeatTimeBuilder, ReadsAStrapSendingMillisecondsAsSuch) {
  const struct {
    int Rate;
    uint16_t Ticks;
    bool Milliseconds;
  } cases[] = {
      // 60000 / rate ms, sent as ms or as 1/1024 s (the rate a whole number, as straps send it).
      {75, 800, true},  {75, 819, false},  {48, 1250, true}, {48, 1280, false},
      {160, 375, true}, {160, 384, false}, {61, 984, true},  {61, 1007, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rate * 100000 + c.Ticks);
    TBeatTimeBuilder builder;
    TBeatBuild out = Steady(builder, TBeatTimeBuilder::kUnitCheckIntervals - 1, c.Ticks, c.Rate, 1);
    EXPECT_TRUE(out.Beats.empty()) << "held until the unit is known";
    const TBeatBuild rest = Steady(builder, 3, c.Ticks, c.Rate, 20);
    out.Beats.insert(out.Beats.end(), rest.Beats.begin(), rest.Beats.end());
    out.Notices.insert(out.Notices.end(), rest.Notices.begin(), rest.Notices.end());
    EXPECT_EQ(builder.Milliseconds(), c.Milliseconds);
    ASSERT_GE(out.Beats.size(), 10u);
    const double rr = c.Milliseconds ? c.Ticks : RRTicksToMs(c.Ticks);
    for (const TStrapBeat& beat : out.Beats) {
      EXPECT_EQ(beat.RR, rr);
    }
    EXPECT_EQ(std::count(out.Notices.begin(), out.Notices.end(), TBeatNotice::UnitMilliseconds),
              c.Milliseconds ? 1 : 0);
  }
}

TEST(BeatTimeBuilder, FlushGivesHeldBeatsAndDropsBeatsBeforeTheClock) {
  TBeatTimeBuilder builder;
  TBeatBuild out;
  builder.Put(Frame({1024, 1024, 1024}), 1.5, out);
  EXPECT_TRUE(out.Beats.empty());
  builder.Flush(out);
  ASSERT_EQ(out.Beats.size(), 2u);  // the first beat would lie at -0.5 s
  EXPECT_DOUBLE_EQ(out.Beats[0].T, 0.5);
  EXPECT_FALSE(builder.Milliseconds());
}

}  // namespace
}  // namespace velmora
