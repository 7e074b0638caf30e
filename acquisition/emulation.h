#pragma once

// Emulation files that let the device layer run without hardware. Both lie in the
// program folder; one is open at a time.
//
// "device.emu" (ECG recorder): no header, 8 bytes per driver frame: channel 0 (ECG,
// µV, before inversion and filtering) and channel 1 (temperature, °C) as little-endian
// 32-bit floats. TEmuCapture writes it from a real device; TEmuPlayback replays it at
// 500 records per second, looping: a file of at least 23 s loops where its ECG best
// matches its first 1.5 s (within its last 11.5 s), so that the beats go on across the
// join in their rhythm; a shorter one loops whole.
//
// "device_mini.emu" (pulse sensor): text, one RR interval in ms per line, only read.
// TEmuMiniPlayback delivers each value once the time since opening exceeds the sum of
// the values before it, looping.
//
// Use from the device layer:
//   TEmuPlayback playback;                 // or TEmuPlayback(fakeClock) in tests
//   playback.Open(programFolder + kEcgEmulationFile);   // pacing starts now
//   float ecg, temperature;
//   while (playback.Next(ecg, temperature)) { ... one frame ... }
//   playback.Close();

#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>

#include "acquisition/emulation_clock.h"
#include "acquisition/record_codec.h"  // kEcgSampleRate

namespace velmora {

inline constexpr char16_t kEcgEmulationFile[] = u"device.emu";
inline constexpr char16_t kMiniEmulationFile[] = u"device_mini.emu";
// The largest interval "device_mini.emu" can hold: the pulse sensor's 16-bit field (ms).
inline constexpr int kMaxMiniInterval = 65535;

// Records due after elapsedMs: round(elapsedMs * 500 * 0.001), ties to even, computed
// from the 64-bit product; 0 for negative times.
qint64 DueEcgRecords(qint64 elapsedMs);

// Capture of a real recorder's frames into "device.emu".
class TEmuCapture {
 public:
  TEmuCapture() = default;
  ~TEmuCapture();
  TEmuCapture(const TEmuCapture&) = delete;
  TEmuCapture& operator=(const TEmuCapture&) = delete;

  // Deletes an existing file and creates it anew, held exclusively until Close.
  bool Open(const QString& fileName);
  // Appends one frame's first two channel values; false when not open or not written.
  // A failed write closes the capture: it keeps the frames written before it.
  bool Append(float channel0, float channel1);
  void Close();
  bool IsOpen() const { return Handle >= 0; }

 private:
  int Handle = -1;
};

// Paced, looping playback of "device.emu".
class TEmuPlayback {
 public:
  explicit TEmuPlayback(const TMonotonicClock& clock = SteadyClock()) : Clock(clock) {}
  TEmuPlayback(const TEmuPlayback&) = delete;
  TEmuPlayback& operator=(const TEmuPlayback&) = delete;

  // Starts pacing from now. False when the file cannot be opened; the playback then
  // runs but never delivers a record.
  bool Open(const QString& fileName);
  // The next record when one is due (at most one per call); false otherwise.
  // Records whose channel 0 is not finite are taken but never delivered.
  bool Next(float& channel0, float& channel1);
  void Close();
  qint64 Taken() const { return TakenCount; }

 private:
  bool ReadRecord(float& channel0, float& channel1);

  const TMonotonicClock& Clock;
  QFile File;
  qint64 StartMs = 0;
  qint64 TakenCount = 0;
  qint64 LoopRecords = 0;  // records played before the loop starts again
  qint64 Position = 0;     // records read since the loop started
};

// Paced, looping playback of "device_mini.emu".
class TEmuMiniPlayback {
 public:
  explicit TEmuMiniPlayback(const TMonotonicClock& clock = SteadyClock()) : Clock(clock) {}
  TEmuMiniPlayback(const TEmuMiniPlayback&) = delete;
  TEmuMiniPlayback& operator=(const TEmuMiniPlayback&) = delete;

  // Reads the lines (a missing file gives none) and starts pacing from now.
  void Open(const QString& fileName);
  // When a line is due it is taken: an integer from 0 to 65535 is returned (and
  // added to the sum of taken values); a line that is not one yields nothing and
  // adds nothing. Nothing either when no line is due or there are no lines.
  std::optional<int> Next();
  void Close();
  const QStringList& Lines() const { return List; }
  qint64 Sum() const { return TakenSum; }

 private:
  const TMonotonicClock& Clock;
  QStringList List;
  qsizetype Index = 0;
  qint64 StartMs = 0;
  qint64 TakenSum = 0;
};

}  // namespace velmora
