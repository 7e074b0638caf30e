#pragma once

// The messages that Velmora and a game exchange over the two game channels. A channel
// carries records one after another: a 32-bit little-endian length L and L bytes, the text
// in the Windows-1251 code page followed by a zero byte. A text is a small script of lines
// "name = value" ending with a line feed. Received bytes are outside input: every reader
// here checks lengths against the bytes it was given and never reads past them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Size of a channel mapping as the program creates it (bytes, header included).
inline constexpr uint32_t kChannelMappingSize = 2097152;
// Bytes of a mapping that are not message buffer: size field, used field, one spare byte.
inline constexpr uint32_t kChannelReserve = 9;
// Bytes a record needs beyond its text: the length field and the terminating zero.
inline constexpr uint32_t kRecordOverhead = 5;
// The longest record length L (text and zero) either side writes or reads: the messages are
// a few lines, and a longer one (a peer's 2 MB) would only cost the reader's time.
inline constexpr uint32_t kMaxRecordLength = 4096;
// The most pending bytes a reader takes at once; more than that is emptied unread. Sixteen
// records of the longest kind, or about an hour of beats for a game that stopped reading.
inline constexpr uint32_t kMaxBatchLength = 16 * (kMaxRecordLength + 4);

// Channel names shared by the program and the game; the mapping is "mem" + name, the
// mutex "mut" + name.
inline constexpr char kChannelToGame[] = "ZIZ.DataToGame";
inline constexpr char kChannelFromGame[] = "ZIZ.DataFromGame";

// The name a channel end opens: `channel` itself, or with the text of the environment
// variable VELMORA_GAME_CHANNELS appended, so that tests running side by side (each with
// its game) keep to channels of their own.
std::string GameChannelName(std::string_view channel);

// Message names and the values with a fixed meaning.
inline constexpr std::string_view kStateName = "CONTROL.STATE";
inline constexpr std::string_view kStateLoad = "LOAD;";
inline constexpr std::string_view kStateExit = "EXIT;";
inline constexpr std::string_view kTrialName = "ZIZ.CURRENT.TRIAL";
inline constexpr std::string_view kTrialEndValue = "\"\";";
inline constexpr std::string_view kTypeName = "ZIZ.TYPE";
inline constexpr std::string_view kPlayerName = "CONTROL.PLAYER";
inline constexpr std::string_view kRRName = "ZIZ.RR1";
inline constexpr std::string_view kExitName = "SYS.EXIT";
inline constexpr char kExitMessage[] = "SYS.EXIT = 1\n";

// Appends one record holding `text` (no zero bytes inside) to `buffer`.
void AppendRecord(std::vector<uint8_t>& buffer, std::string_view text);

// The texts of the records in `batch`, in order, up to the first damaged record: a length
// of 0, a length beyond kMaxRecordLength or running past the batch, a record without a
// zero byte, or a text with a byte the code page does not assign (0x98). `damaged` (optional) tells
// whether one was hit.
std::vector<std::string_view> RecordTexts(std::span<const uint8_t> batch, bool* damaged = nullptr);

// The text of the first record only; nothing when the batch does not start with a sound one.
std::optional<std::string_view> FirstRecordText(std::span<const uint8_t> batch);

struct TScriptLine {
  std::string Name;
  std::string Value;
};

// Every " = " replaced by "=", then each line (CR, LF or CR LF ends it) split at its first
// "=". Lines without "=" have an empty value and the whole line as name.
std::vector<TScriptLine> ParseScript(std::string_view text);

// What the program acts on in a message from the game.
enum class TGameEvent { SetupRequest, GameExit, TrialStart, TrialEnd };

// The events of the lines of `text`, in order; other names and values are ignored.
std::vector<TGameEvent> GameEvents(std::string_view text);

// The program's reply to the set-up request. `nickAnsi` is the player's name in the code
// page; line breaks in it become blanks so that it cannot add lines of its own, and a name
// too long for one record is cut to fit.
std::string SetupMessage(std::string_view nickAnsi);

// "ZIZ.RR1 = " and the interval rounded to whole ms (ties to even), as sent for each beat.
std::string RRMessage(double rrMs);

// Messages of the game to the program.
std::string TrialStartMessage(int trial);
std::string TrialEndMessage();
std::string StateMessage(std::string_view state);

}  // namespace velmora
