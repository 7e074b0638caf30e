/*
 * Frames and parses the channel messages. On the way out, a message function builds the text and
 * AppendRecord wraps it; on the way in, RecordTexts cuts a batch into texts, ParseScript splits a
 * text into names and values, and GameEvents maps those to events. RecordTexts and FirstRecordText
 * return views into the batch, so its bytes must stay alive and unchanged while the texts are in
 * use.
 */
#include "exchange/game_message.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace velmora {

namespace {

// The one byte Windows-1251 leaves unassigned.
constexpr uint8_t kUnassignedByte = 0x98;

// Needs four readable bytes at `at`. Bytes 5, 1, 0, 0 give 5 + 256 = 261, whatever the alignment.
uint32_t ReadLength(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

}  // namespace

std::string GameChannelName(std::string_view channel) {
  std::string name(channel);
  if (const char* suffix = std::getenv("VELMORA_GAME_CHANNELS")) {
    name += suffix;
  }
  return name;
}

void AppendRecord(std::vector<uint8_t>& buffer, std::string_view text) {
  // The length counts the closing zero but not itself: "A=1" is stored as 4, 0, 0, 0, the three
  // characters and a zero, eight bytes in all.
  const auto length = static_cast<uint32_t>(text.size() + 1);
  for (int shift = 0; shift < 32; shift += 8) {
    buffer.push_back(static_cast<uint8_t>(length >> shift));
  }
  buffer.insert(buffer.end(), text.begin(), text.end());
  buffer.push_back(0);
}

std::vector<std::string_view> RecordTexts(std::span<const uint8_t> batch, bool* damaged) {
  std::vector<std::string_view> texts;
  bool bad = false;
  size_t at = 0;
  while (at < batch.size()) {
    const size_t left = batch.size() - at;
    if (left < 4) {
      bad = true;
      break;
    }
    const uint32_t length = ReadLength(batch.data() + at);
    // `left` is at least 4 here, so the subtraction cannot wrap.
    if (length == 0 || length > kMaxRecordLength || length > left - 4) {
      bad = true;
      break;
    }
    const uint8_t* text = batch.data() + at + 4;
    const void* zero = std::memchr(text, 0, length);
    if (zero == nullptr) {
      bad = true;
      break;
    }
    // The text ends at the first zero, but the step to the next record uses the full length:
    // length 6 with a zero at index 2 gives a two-byte text and moves `at` by 10.
    const size_t textLength = static_cast<size_t>(static_cast<const uint8_t*>(zero) - text);
    if (std::memchr(text, kUnassignedByte, textLength) != nullptr) {
      bad = true;
      break;
    }
    texts.emplace_back(reinterpret_cast<const char*>(text), textLength);
    at += 4 + size_t{length};
  }
  if (damaged != nullptr) {
    *damaged = bad;
  }
  return texts;
}

std::optional<std::string_view> FirstRecordText(std::span<const uint8_t> batch) {
  // Only the first record is looked at, so damage after it does not matter.
  if (batch.size() < 4) {
    return std::nullopt;
  }
  const uint32_t length = ReadLength(batch.data());
  if (length == 0 || length > kMaxRecordLength || length > batch.size() - 4) {
    return std::nullopt;
  }
  // The length is checked above because first() must not be asked for more bytes than the batch
  // has.
  const auto texts = RecordTexts(batch.first(4 + size_t{length}));
  if (texts.empty()) {
    return std::nullopt;
  }
  return texts.front();
}

std::vector<TScriptLine> ParseScript(std::string_view text) {
  std::string joined;
  joined.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Exactly one blank on each side is taken: "a = b" becomes "a=b", but "a  = b" becomes "a =b",
    // whose name keeps a blank and matches no known name.
    if (text.compare(i, 3, " = ") == 0) {
      joined += '=';
      i += 2;
    } else {
      joined += text[i];
    }
  }
  std::vector<TScriptLine> lines;
  size_t start = 0;
  // An empty line in the middle gives an entry with an empty name; a final line end adds none.
  while (start < joined.size()) {
    size_t end = joined.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      end = joined.size();
    }
    const std::string_view line(joined.data() + start, end - start);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      lines.push_back({std::string(line), std::string()});
    } else {
      lines.push_back({std::string(line.substr(0, equals)), std::string(line.substr(equals + 1))});
    }
    // CR LF is one line end.
    start = end + (joined.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

std::vector<TGameEvent> GameEvents(std::string_view text) {
  std::vector<TGameEvent> events;
  for (const TScriptLine& line : ParseScript(text)) {
    if (line.Name == kStateName) {
      if (line.Value == kStateLoad) {
        events.push_back(TGameEvent::SetupRequest);
      } else if (line.Value == kStateExit) {
        events.push_back(TGameEvent::GameExit);
      }
    } else if (line.Name == kTrialName) {
      // The value is not read as a number: whatever differs from kTrialEndValue, even an empty
      // value, is a start.
      events.push_back(line.Value == kTrialEndValue ? TGameEvent::TrialEnd
                                                    : TGameEvent::TrialStart);
    }
  }
  return events;
}

std::string SetupMessage(std::string_view nickAnsi) {
  // The head is 15 + 17 = 32 bytes, which leaves 4096 - 2 - 32 = 4062 for the name.
  const std::string head = std::string(kTypeName) + " = RR1\n" + std::string(kPlayerName) + " = ";
  // Text and zero within the cap, with the closing line feed.
  std::string nick(nickAnsi.substr(0, kMaxRecordLength - 2 - head.size()));
  for (char& c : nick) {
    if (c == '\r' || c == '\n' || c == '\0') {
      c = ' ';
    }
  }
  return head + nick + "\n";
}

std::string RRMessage(double rrMs) {
  // The default rounding mode rounds ties to even, like the rest of the session code.
  const double rounded = std::nearbyint(rrMs);
  // Converting NaN or infinity to an integer is undefined, so they become 0, which ParseIncoming
  // drops. 812.5 gives 812, 813.5 gives 814.
  const long long value = std::isfinite(rounded) ? static_cast<long long>(rounded) : 0;
  return std::string(kRRName) + " = " + std::to_string(value) + "\n";
}

std::string TrialStartMessage(int trial) {
  return std::string(kTrialName) + " = " + std::to_string(trial) + ";\n";
}

std::string TrialEndMessage() {
  return std::string(kTrialName) + " = " + std::string(kTrialEndValue) + "\n";
}

std::string StateMessage(std::string_view state) {
  // `state` must bring its own semicolon, as kStateLoad does, or GameEvents will not match it.
  return std::string(kStateName) + " = " + std::string(state) + "\n";
}

}  // namespace velmora
