// The raw-ECG stream's bytes: the feature bitmap, control-point responses with their
// status, and data frames with their time stamp and three-byte signed samples.

#include <gtest/gtest.h>

#include "acquisition/ecg_stream_frame.h"

namespace velmora {
namespace {

// The lowest bit of the second byte decides. 0xFE has all the other bits set and is still refused,
// and the 0x01 behind it does not count. With the second byte absent the answer is no.
TEST(EcgStreamFrame, ReadsTheFeatureBitmapAndControlResponses) {
  EXPECT_TRUE(FeaturesOfferEcg(std::vector<uint8_t>{0x0F, 0x01, 0x00}));
  EXPECT_TRUE(FeaturesOfferEcg(std::vector<uint8_t>{0x0F, 0xFF}));
  EXPECT_FALSE(FeaturesOfferEcg(std::vector<uint8_t>{0x0F, 0xFE, 0x01}));
  EXPECT_FALSE(FeaturesOfferEcg(std::vector<uint8_t>{0x0F}));

  // The second byte is the opcode, the fourth the status, and what follows are parameters. Three
  // bytes end before the status and do not parse, nor does a message that starts with 0x0F. A
  // status without a text of its own, such as 0xC8, is shown as its number, 200.
  const struct {
    std::vector<uint8_t> Bytes;
    bool Parsed;
    uint8_t Opcode, Status;
    bool Ok;
    size_t Parameters;
    std::string Text;
  } cases[] = {
      {{0xF0, 0x02, 0x00, 0x00, 0x00}, true, 2, 0, true, 1, "success"},
      {{0xF0, 0x02, 0x00, 0x05, 0x00}, true, 2, 5, false, 1, "invalid parameter"},
      {{0xF0, 0x03, 0x00, 0x06}, true, 3, 6, false, 0, "already in state"},
      {{0xF0, 0x02, 0x00, 0x0D}, true, 2, 13, false, 0, "device in charger"},
      {{0xF0, 0x02, 0x00, 0xC8}, true, 2, 200, false, 0, "status 200"},
      {{0xF0, 0x02, 0x00}, false, 0, 0, false, 0, ""},
      {{0x0F, 0x01, 0x00, 0x00}, false, 0, 0, false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TControlResponse response;
    std::string error;
    ASSERT_EQ(ParseControlResponse(c.Bytes, response, error), c.Parsed);
    // An error text is set exactly when parsing fails.
    EXPECT_EQ(error.empty(), c.Parsed);
    if (c.Parsed) {
      EXPECT_EQ(response.Opcode, c.Opcode);
      EXPECT_EQ(response.Status, c.Status);
      EXPECT_EQ(response.Ok(), c.Ok);
      EXPECT_EQ(response.Parameters.size(), c.Parameters);
      EXPECT_EQ(ControlStatusText(response.Status), c.Text);
    }
  }
}

TEST(EcgStreamFrame, ReadsTimeStampAndSignedSamples) {
  // 2026-12-18 in ns since 2000, then 0, 1, -1, the largest and the smallest 24-bit values.
  const uint64_t ns = 851'000'000'123'456'789ULL;
  std::vector<uint8_t> bytes{0x00};
  // The time stamp goes out lowest byte first.
  for (int i = 0; i < 8; ++i) {
    bytes.push_back(static_cast<uint8_t>(ns >> (8 * i)));
  }
  bytes.push_back(0x00);
  // Samples are three bytes, lowest first, with the sign in bit 23: FF FF 7F is 8388607 and 00 00
  // 80 is -8388608. A float holds every 24-bit value exactly, so the comparison needs no
  // tolerance.
  const uint8_t samples[] = {0, 0, 0, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0x80};
  bytes.insert(bytes.end(), std::begin(samples), std::end(samples));
  TEcgFrame frame;
  std::string error;
  ASSERT_TRUE(ParseEcgFrame(bytes, frame, error)) << error;
  EXPECT_EQ(frame.TimeNs, ns);
  EXPECT_EQ(frame.Samples, (std::vector<float>{0, 1, -1, 8388607, -8388608}));

  // The header takes 1 + 8 + 1 = 10 bytes. Size 9 cuts into it, 10 leaves no sample, and 14 leaves
  // one sample and a stray byte. An At of 99 lies past the end, so those rows are only shortened;
  // the last two keep the full length and change byte 0 or byte 9.
  const struct {
    const char* Name;
    size_t Size;
    size_t At;  // byte set to 1 (or not, past the end)
  } broken[] = {
      {"torn header", 9, 99},
      {"no samples", 10, 99},
      {"half a sample", 14, 99},
      {"another measurement", bytes.size(), 0},
      {"compressed frame", bytes.size(), 9},
  };
  for (const auto& b : broken) {
    SCOPED_TRACE(b.Name);
    std::vector<uint8_t> copy(bytes.begin(), bytes.begin() + b.Size);
    if (b.At < copy.size()) {
      copy[b.At] = 1;
    }
    EXPECT_FALSE(ParseEcgFrame(copy, frame, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace velmora
