// The byte-level pieces of the drivers: description pairs, the frame ring and
// both stream decoders, fed bytes directly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "drivers/common/description.h"
#include "drivers/common/frame_ring.h"
#include "drivers/d2xx/sim_encoding.h"
#include "drivers/ecgrec/ecg_stream_decoder.h"
#include "drivers/pulsor/pulse_stream_decoder.h"

namespace {

using velmora::driver::DecodeDescription;
using velmora::driver::FrameRing;
using velmora::ecgrec::EcgStreamDecoder;
using velmora::pulsor::PulseStreamDecoder;
using Bytes = std::vector<uint8_t>;
// Offsets of the sample counter within a frame. The ring hands out plain bytes, so the tests reach
// the counter by offset.
constexpr size_t kEcgCycles = offsetof(TDataFrame, Cycles);
constexpr size_t kPulseCycles = offsetof(TPulseFrame, Cycles);

// Channel n starts at byte 4 * n. The bytes are copied out because a float pointer into a byte
// buffer would break the aliasing rules.
float FloatAt(const uint8_t* frame, int channel) {
  float value;
  std::memcpy(&value, frame + 4 * channel, sizeof value);
  return value;
}

// The same for two-byte values: channel 1 is bytes 2 and 3 of the frame.
uint16_t U16At(const uint8_t* frame, int channel) {
  uint16_t value;
  std::memcpy(&value, frame + 2 * channel, sizeof value);
  return value;
}

uint32_t CyclesAt(const uint8_t* frame, size_t offset) {
  uint32_t value;
  std::memcpy(&value, frame + offset, sizeof value);
  return value;
}

Bytes Repeat(const Bytes& bytes, int times) {
  Bytes out;
  for (int i = 0; i < times; ++i) {
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

// --- description replies -------------------------------------------------

Bytes DescriptionReply(size_t decoded_bytes) {
  Bytes description(decoded_bytes);
  for (size_t i = 0; i < decoded_bytes; ++i) {
    // The step 37 is odd, so all 32 values differ and a swapped or skipped byte shows: 200, 237,
    // then 274, which wraps to 18.
    description[i] = static_cast<uint8_t>(i * 37 + 200);  // both halves of the byte range
  }
  Bytes reply;
  for (uint8_t b : description) {
    // A decoded byte travels as its low seven bits, then its top bit: 200 is 0xC8 and becomes
    // 0x48, 0x01.
    reply.push_back(b & 0x7F);
    reply.push_back(b >> 7);
  }
  return reply;
}

TEST(DescriptionDecoding, DecodesExactlyThirtyTwoBytes) {
  struct Case {
    const char* name;
    Bytes reply;
    size_t decoded;
  };
  Bytes with_noise = DescriptionReply(32);
  // Offset 10 is even, so the noise falls between the fifth and sixth pair and splits neither.
  with_noise.insert(with_noise.begin() + 10, {0x80, 0xBF, 0x95});  // never start a pair
  Bytes unfinished = DescriptionReply(32);
  unfinished.push_back(0x41);  // a pair starter with nothing after it
  // A count other than 32 marks a failed reply. The long reply still reports 33 although the
  // output has room for 32, so the decoder has to count past the end without writing there.
  const Case cases[] = {
      {"64 bytes", DescriptionReply(32), 32},
      {"31 decoded bytes", DescriptionReply(31), 31},
      {"33 decoded bytes", DescriptionReply(33), 33},
      {"bytes 0x80-0xBF between pairs", with_noise, 32},
      {"unfinished last pair", unfinished, 32},
      {"empty", {}, 0},
  };
  const Bytes expected = [] {
    Bytes d(32);
    for (size_t i = 0; i < 32; ++i) {
      d[i] = static_cast<uint8_t>(i * 37 + 200);
    }
    return d;
  }();
  for (const Case& c : cases) {
    uint8_t out[32];
    // The marker 0xEE differs from the first decoded byte, 0xC8, so a write by a failed reply
    // would be visible.
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(DecodeDescription(c.reply.data(), c.reply.size(), out), c.decoded) << c.name;
    if (c.decoded == 32) {
      EXPECT_EQ(Bytes(out, out + 32), expected) << c.name;
    } else {
      EXPECT_EQ(out[0], 0xEE) << c.name << ": a failed reply leaves the description alone";
    }
  }
}

TEST(DescriptionDecoding, SecondByteWithBit7SetConsumesOnlyTheFirst) {
  // 0x41 cannot pair with 0x85; 0x85 is skipped; 0x41 0x01 makes 0xC1.
  const Bytes reply = {0x41, 0x85, 0x41, 0x01};
  uint8_t out[32];
  EXPECT_EQ(DecodeDescription(reply.data(), reply.size(), out), 1u);
}

// --- frame ring ------------------------------------------------------------

TEST(FrameRing, EightFramesHoldSixForTheReaderAndFillTheSeventhAgain) {
  FrameRing ring;
  // Of the eight frames six can wait, one is being filled and one is kept for the reader, so the
  // seventh Publish is refused.
  ASSERT_TRUE(ring.Allocate(sizeof(TPulseFrame), 8));
  ring.Reset();
  EXPECT_EQ(ring.Take(), nullptr);
  for (uint8_t i = 0; i < 6; ++i) {
    ring.Filling()[0] = i;
    EXPECT_TRUE(ring.Publish()) << int{i};
  }
  // A refused Publish leaves the writer on the same frame. The 6 written here is still in place
  // when the reader has drained the ring and the last Publish succeeds.
  ring.Filling()[0] = 6;
  EXPECT_FALSE(ring.Publish()) << "the 7th frame would be the reader's";
  EXPECT_FALSE(ring.Publish());
  for (uint8_t i = 0; i < 6; ++i) {
    const uint8_t* frame = ring.Take();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame[0], i);
    EXPECT_EQ(frame[1], 0xFF) << "untouched bytes keep the fill of Reset";
  }
  EXPECT_EQ(ring.Take(), nullptr) << "never the frame being filled";
  EXPECT_TRUE(ring.Publish());
  EXPECT_EQ(ring.Take()[0], 6);
}

// --- ECG recorder stream -----------------------------------------------------

struct EcgFixture : ::testing::Test {
  // Must stay above the decoder, which is constructed with this ring: members are initialized in
  // the order of declaration.
  FrameRing ring;
  EcgStreamDecoder decoder{ring};
  // Prepares the ring but not the decoder. Each test calls decoder.Reset with its own channel mask
  // before feeding.
  void SetUp() override {
    ASSERT_TRUE(ring.Allocate(velmora::ecgrec::kFrameBytes, velmora::ecgrec::kRingFrames));
    ring.Reset();
  }
  void Feed(const Bytes& bytes) { decoder.Feed(bytes.data(), bytes.size()); }
  // Returns pointers into the ring, not copies. They are read before anything more is fed, because
  // the decoder would fill those frames again.
  std::vector<const uint8_t*> TakeAll() {
    std::vector<const uint8_t*> frames;
    while (const uint8_t* frame = ring.Take()) {
      frames.push_back(frame);
    }
    return frames;
  }
};

// The high nibble of a byte is its tag and the low nibble holds four value bits, lowest first. The
// nibbles 1, 0, 0, 8 make 0x8001, the temperature; 0, 0, 0, 2 make 0x2000, which is 8192 and so
// zero microvolts. The temperature of channel 1 therefore comes before the ECG of channel 0.
const Bytes kExampleSample = {0x01, 0x10, 0x20, 0x38, 0x80, 0x90, 0xA0, 0xB2};

TEST_F(EcgFixture, ExampleSampleGivesZeroMicrovoltsAndTheTemperatureOf0x8001) {
  decoder.Reset(VELMORA_RECORDER_CHANNELS);
  Feed(kExampleSample);  // the first boundary only establishes sync
  EXPECT_EQ(ring.Take(), nullptr);
  Feed(kExampleSample);
  const uint8_t* frame = ring.Take();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(FloatAt(frame, 0), 0.0f);
  EXPECT_FLOAT_EQ(FloatAt(frame, 1), velmora::ecgrec::TemperatureCelsius(0x8001));
  EXPECT_EQ(CyclesAt(frame, kEcgCycles), 0u);
  // The values are compared as raw bits: the 0xFF fill read as a float is NaN, which compares
  // unequal even to itself.
  for (int ch = 2; ch < 32; ++ch) {
    EXPECT_EQ(CyclesAt(frame, offsetof(TDataFrame, Values) + sizeof(float) * ch), 0xFFFFFFFFu)
        << "channel " << ch << " is not enabled";
  }
  EXPECT_EQ(decoder.lost(), 0);
}

TEST_F(EcgFixture, WrongNibbleDropsOneSampleAndCountsItLost) {
  decoder.Reset(VELMORA_RECORDER_CHANNELS);
  // Five samples go in. The first gives sync, the second gets counter 0, the broken one uses up
  // counter 1 without a frame, and the last two get 2 and 3.
  Bytes stream = Repeat(kExampleSample, 2);
  Bytes broken = kExampleSample;
  broken[0] = 0x11;  // tag 0x1 where 0x0 was expected
  stream.insert(stream.end(), broken.begin(), broken.end());
  Bytes after = Repeat(kExampleSample, 2);
  stream.insert(stream.end(), after.begin(), after.end());
  Feed(stream);
  const auto frames = TakeAll();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(CyclesAt(frames[0], kEcgCycles), 0u);
  EXPECT_EQ(CyclesAt(frames[1], kEcgCycles), 2u) << "the gap shows the lost sample";
  EXPECT_EQ(CyclesAt(frames[2], kEcgCycles), 3u);
  EXPECT_EQ(FloatAt(frames[1], 0), 0.0f);
  EXPECT_EQ(decoder.lost(), 1);
}

TEST_F(EcgFixture, EncodedSamplesRoundTripForSeveralMasks) {
  for (uint32_t mask : {1u, 2u, 3u, 0x7u, 0x8005u}) {
    ring.Reset();
    decoder.Reset(mask);
    Bytes stream;
    uint16_t values[32] = {};
    std::vector<std::vector<uint16_t>> sent;
    for (int s = 0; s < 40; ++s) {
      for (int ch = 0; ch < 32; ++ch) {
        // The largest value is 8192 + 39 * 97 + 31 * 1000 = 42975, so nothing wraps at 16 bits.
        // Neighbouring samples differ by 97, which exposes a frame shifted by one.
        values[ch] = static_cast<uint16_t>(8192 + s * 97 + ch * 1000);
      }
      sent.emplace_back(values, values + 32);
      velmora::sim::AppendRecorderSample(stream, values, mask);
    }
    // Fed in odd-sized pieces, as the bridge hands them out.
    for (size_t at = 0; at < stream.size(); at += 7) {
      // Seven does not divide the eight bytes of a two-channel sample, so the cuts fall at every
      // position inside it and the decoder must carry an unfinished sample over to the next call.
      decoder.Feed(stream.data() + at, std::min<size_t>(7, stream.size() - at));
    }
    const auto frames = TakeAll();
    ASSERT_EQ(frames.size(), 39u) << "mask " << mask;
    // The lowest enabled channel is read on the ECG scale and the other enabled ones as
    // temperatures. Mask 2 makes channel 1 the ECG; mask 0x8005 has the ECG on channel 0 and
    // temperatures on 2 and 15.
    const int first = __builtin_ctz(mask);
    for (size_t f = 0; f < frames.size(); ++f) {
      // The first sample went into finding sync, so frame f holds sample f + 1 and 40 samples give
      // 39 frames.
      const auto& v = sent[f + 1];
      EXPECT_FLOAT_EQ(FloatAt(frames[f], first), velmora::ecgrec::EcgMicrovolts(v[first]));
      for (int ch = first + 1; ch < 32; ++ch) {
        if ((mask >> ch) & 1u) {
          EXPECT_FLOAT_EQ(FloatAt(frames[f], ch), velmora::ecgrec::TemperatureCelsius(v[ch]));
        }
      }
    }
  }
}

TEST_F(EcgFixture, FullRingCountsOverflowAndKeepsTheReadersFrames) {
  decoder.Reset(VELMORA_RECORDER_CHANNELS);
  // One sample for sync and 520 to store. With nobody reading, 510 fit and the other 10 are
  // counted as overflow.
  Bytes stream = Repeat(kExampleSample, 1 + 520);
  Feed(stream);
  EXPECT_EQ(decoder.overflow(), 520 - 510);
  EXPECT_EQ(TakeAll().size(), 510u);
}

TEST(EcgConversion, MatchesTheDeviceScales) {
  // One raw step is 0.118 microvolts and 8192 is the zero point, so 1000 steps above it give 118
  // and raw 0 gives about -966.7.
  EXPECT_FLOAT_EQ(velmora::ecgrec::EcgMicrovolts(8192), 0.0f);
  EXPECT_FLOAT_EQ(velmora::ecgrec::EcgMicrovolts(8192 + 1000), 118.0f);
  EXPECT_FLOAT_EQ(velmora::ecgrec::EcgMicrovolts(0), -8192 * 0.118f);
  EXPECT_NEAR(velmora::ecgrec::TemperatureCelsius(velmora::sim::TemperatureToRaw(34.0)), 34.0,
              0.01);
  EXPECT_TRUE(std::isfinite(velmora::ecgrec::TemperatureCelsius(0))) << "readings below 8148";
  EXPECT_TRUE(std::isfinite(velmora::ecgrec::TemperatureCelsius(65535)));
}

// --- pulse sensor stream -------------------------------------------------------

struct PulseFixture : ::testing::Test {
  FrameRing ring;
  PulseStreamDecoder decoder{ring};
  void SetUp() override {
    ASSERT_TRUE(ring.Allocate(velmora::pulsor::kFrameBytes, velmora::pulsor::kRingFrames));
    ring.Reset();
    // The decoder is started here with the default mask; a test that needs another mask resets it
    // again.
    decoder.Reset(VELMORA_PULSE_CHANNELS);
  }
  void Feed(const Bytes& bytes) { decoder.Feed(bytes.data(), bytes.size()); }
};

TEST_F(PulseFixture, TwoBytesGive788) {
  // The first pair gives sync and the second the frame. Each byte carries six value bits, low half
  // first: 0x94 gives 20, 0xCC gives 12, and 12 * 64 + 20 = 788.
  Feed({0x94, 0xCC, 0x94, 0xCC});
  const uint8_t* frame = ring.Take();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(U16At(frame, 0), 788);
  EXPECT_EQ(U16At(frame, 1), 0xFFFF);
  EXPECT_EQ(CyclesAt(frame, kPulseCycles), 0u);
  EXPECT_EQ(ring.Take(), nullptr);
}

TEST_F(PulseFixture, SyncComesAtTheFirstSampleEndWithoutCountingALoss) {
  struct Case {
    const char* name;
    Bytes stream;
    int lost;
    std::vector<uint16_t> values;
  };
  // A high half ends a sample, so it can give sync even without its low half. Damage before that
  // point is not a loss, hence 0 in the first two cases. The last two break one sample after sync,
  // which counts 1, and decoding goes on with the next sample: 0x81, 0xC1 is 1 + 64 = 65.
  const Case cases[] = {
      {"starts with a high half", {0xCC, 0x94, 0xCC, 0x81, 0xC1}, 0, {788, 65}},
      {"broken first sample", {0x94, 0x94, 0xCC, 0x94, 0xCC}, 0, {788}},
      {"two low halves in a row",
       {0x94, 0xCC, 0x94, 0xCC, 0x94, 0x94, 0xCC, 0x81, 0xC1},
       1,
       {788, 65}},
      {"high half without a low half", {0x94, 0xCC, 0xCC, 0x81, 0xC1}, 1, {65}},
  };
  for (const Case& c : cases) {
    ring.Reset();
    // Reset also has to clear the loss count: the last case expects 1 straight after another case
    // that ended with 1.
    decoder.Reset(VELMORA_PULSE_CHANNELS);
    Feed(c.stream);
    std::vector<uint16_t> values;
    while (const uint8_t* frame = ring.Take()) {
      values.push_back(U16At(frame, 0));
    }
    EXPECT_EQ(values, c.values) << c.name;
    EXPECT_EQ(decoder.lost(), c.lost) << c.name;
  }
}

TEST_F(PulseFixture, TwoChannelsRoundTrip) {
  decoder.Reset(0x3);
  Bytes stream;
  const uint16_t first[32] = {800, 4095};
  const uint16_t second[32] = {0, 1234};
  // Sent twice because the first copy is spent on sync. The values include 0 and 4095, the limits
  // of two six-bit halves.
  velmora::sim::AppendPulseSample(stream, first, 3);
  velmora::sim::AppendPulseSample(stream, first, 3);
  velmora::sim::AppendPulseSample(stream, second, 3);
  Feed(stream);
  const uint8_t* a = ring.Take();
  const uint8_t* b = ring.Take();
  ASSERT_TRUE(a != nullptr && b != nullptr);
  EXPECT_EQ(U16At(a, 0), 800);
  EXPECT_EQ(U16At(a, 1), 4095);
  EXPECT_EQ(U16At(b, 0), 0);
  EXPECT_EQ(U16At(b, 1), 1234);
}

TEST_F(PulseFixture, EightFrameRingOverflowsAtTheSeventhWaitingSample) {
  Bytes stream = {0x94, 0xCC};  // establishes sync
  // Seven samples after sync, with nobody reading: 701 to 706 fill the six waiting places and 707
  // is dropped. The newest sample gives way, not the oldest.
  for (uint16_t v = 1; v <= 7; ++v) {
    const uint16_t values[32] = {static_cast<uint16_t>(700 + v)};
    velmora::sim::AppendPulseSample(stream, values, 1);
  }
  Feed(stream);
  EXPECT_EQ(decoder.overflow(), 1);
  std::vector<uint16_t> values;
  while (const uint8_t* frame = ring.Take()) {
    values.push_back(U16At(frame, 0));
  }
  EXPECT_EQ(values, (std::vector<uint16_t>{701, 702, 703, 704, 705, 706}));
}

}  // namespace
