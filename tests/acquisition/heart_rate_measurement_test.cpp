// The heart-rate frame: every flag moves the offsets of the fields after it.

#include <gtest/gtest.h>

#include "acquisition/heart_rate_measurement.h"

namespace velmora {
namespace {

// The first byte holds the flags. Bit 0 widens the rate to two bytes, low byte first, so 0x2C 0x01
// reads as 0x012C = 300. Bit 3 inserts two energy bytes, and bit 4 says the rest are two-byte
// intervals.
TEST(HeartRateMeasurement, ReadsEveryLayoutTheFlagsName) {
  const struct {
    const char* Name;
    std::vector<uint8_t> Frame;
    int Rate;
    // Bit 2 says contact is supported and bit 1 reports it, so 0x02 alone still reads as
    // NotSupported.
    TSensorContact Contact;
    int Energy;  // -1: none
    std::vector<uint16_t> Ticks;
  } cases[] = {
      {"uint8 rate only", {0x00, 72}, 72, TSensorContact::NotSupported, -1, {}},
      {"uint16 rate", {0x01, 0x2C, 0x01}, 300, TSensorContact::NotSupported, -1, {}},
      {"contact bit without support", {0x02, 60}, 60, TSensorContact::NotSupported, -1, {}},
      {"supported, no contact", {0x04, 60}, 60, TSensorContact::NoContact, -1, {}},
      {"in contact", {0x06, 60}, 60, TSensorContact::InContact, -1, {}},
      {"energy moves the intervals",
       {0x18, 60, 0x34, 0x12, 0x00, 0x04, 0x01, 0x04},
       60,
       TSensorContact::NotSupported,
       0x1234,
       {1024, 1025}},
      {"uint16 rate, energy, contact, one interval",
       {0x1F, 0x50, 0x00, 0x10, 0x00, 0x20, 0x03},
       80,
       TSensorContact::InContact,
       16,
       {800}},
      {"intervals flagged, none sent", {0x10, 61}, 61, TSensorContact::NotSupported, -1, {}},
      {"nine intervals",
       {0x16, 70, 1, 3, 2, 3, 3, 3, 4, 3, 5, 3, 6, 3, 7, 3, 8, 3, 9, 3},
       70,
       TSensorContact::InContact,
       -1,
       {769, 770, 771, 772, 773, 774, 775, 776, 777}},
      {"bytes past unflagged intervals are ignored",
       {0x00, 65, 1, 2, 3},
       65,
       TSensorContact::NotSupported,
       -1,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    THeartRateMeasurement m;
    std::string error;
    ASSERT_TRUE(ParseHeartRateMeasurement(c.Frame, m, error)) << error;
    EXPECT_EQ(m.HeartRate, c.Rate);
    EXPECT_EQ(m.Contact, c.Contact);
    // Presence is checked apart from the value, because 0 would be a valid energy and only the
    // table's -1 means none.
    EXPECT_EQ(m.HasEnergy, c.Energy >= 0);
    if (c.Energy >= 0) {
      EXPECT_EQ(m.EnergyKJ, c.Energy);
    }
    EXPECT_EQ(m.RRTicks, c.Ticks);
  }
}

// Each frame ends inside a field its flags promise. The last one holds a whole interval plus one
// odd byte, and is refused rather than cut to the whole interval.
TEST(HeartRateMeasurement, RefusesFramesShorterThanTheirFlags) {
  const std::vector<uint8_t> frames[] = {
      {},
      {0x00},
      {0x01, 0x50},
      {0x08, 60, 1},
      {0x09, 60, 0, 1},
      {0x10, 60, 1},
      {0x18, 60, 0, 0, 1, 2, 3},
  };
  for (const auto& frame : frames) {
    SCOPED_TRACE(frame.size());
    THeartRateMeasurement m;
    std::string error;
    EXPECT_FALSE(ParseHeartRateMeasurement(frame, m, error));
    EXPECT_FALSE(error.empty());
  }
}

// A tick is 1/1024 s, so ms = ticks * 1000 / 1024. The factor 0.9765625 is 125/128, exact in
// binary, which is why plain equality holds up to 65535.
TEST(HeartRateMeasurement, ConvertsTicksExactly) {
  EXPECT_EQ(RRTicksToMs(1), 0.9765625);
  EXPECT_EQ(RRTicksToMs(1024), 1000.0);
  EXPECT_EQ(RRTicksToMs(820), 800.78125);
  EXPECT_EQ(RRTicksToMs(65535), 63999.0234375);
}

}  // namespace
}  // namespace velmora
