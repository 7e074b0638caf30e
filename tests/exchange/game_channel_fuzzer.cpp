// The receive-and-parse path of the game channel: the input's first four bytes become the
// used count of a real channel object (any value, damaged ones included), the next four its
// size field, the rest its buffer; then the channel is read and the batch parsed as the game
// window and the game do. A header that damaged the channel is put back and the channel
// opened again, as the program would.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "exchange/data_exchange.h"
#include "exchange/game_message.h"
#include "tests/exchange/channel_test_support.h"

namespace {

struct Fixture {
  Fixture() : Name(velmora::testing::UniqueChannel("Fuzz")) {
    velmora::testing::RemoveChannel(Name);
    Reader.Open(Name.c_str());
    Raw = std::make_unique<velmora::testing::RawChannel>(Name);
  }
  ~Fixture() { velmora::testing::RemoveChannel(Name); }
  std::string Name;
  velmora::TDataExchange Reader;
  std::unique_ptr<velmora::testing::RawChannel> Raw;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  if (!fixture.Reader.IsOpen() || size < 8) {
    return 0;
  }
  uint32_t used = 0;
  uint32_t total = 0;
  std::memcpy(&used, data, 4);
  std::memcpy(&total, data + 4, 4);
  const size_t payload = std::min<size_t>(size - 8, fixture.Reader.BufferSize());
  std::memcpy(fixture.Raw->Buffer(), data + 8, payload);
  fixture.Raw->SetField(0, total);
  fixture.Raw->SetField(4, used);

  std::vector<uint8_t> batch;
  if (fixture.Reader.Recv(batch)) {
    if (const auto first = velmora::FirstRecordText(batch)) {
      (void)velmora::GameEvents(*first);
    }
    for (const std::string_view text : velmora::RecordTexts(batch)) {
      (void)velmora::ParseScript(text);
    }
  }
  fixture.Raw->SetField(0, velmora::kChannelMappingSize);
  fixture.Raw->SetField(4, 0);
  if (fixture.Reader.IsDamaged()) {
    fixture.Reader.Open(fixture.Name.c_str());
  }
  return 0;
}
