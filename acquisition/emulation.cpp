#include "acquisition/emulation.h"

#include <chrono>
#include <cmath>

#include "acquisition/record_file.h"
#include "platform/text_codec.h"

namespace velmora {
namespace {

class TSteadyClock final : public TMonotonicClock {
 public:
  qint64 NowMs() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
};

// CR LF, CR and LF end lines; a final line break starts no further line.
QStringList SplitLines(const QString& text) {
  QString normalized = text;
  normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  normalized.replace(u'\r', u'\n');
  QStringList lines = normalized.split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) {
    lines.removeLast();
  }
  return lines;
}

}  // namespace

const TMonotonicClock& SteadyClock() {
  static const TSteadyClock clock;
  return clock;
}

qint64 DueEcgRecords(qint64 elapsedMs) {
  if (elapsedMs <= 0) {
    return 0;
  }
  const qint64 scaled = elapsedMs * kEcgSampleRate;  // records times 1000
  qint64 due = scaled / 1000;
  const qint64 rest = scaled % 1000;
  if (rest > 500 || (rest == 500 && (due % 2) != 0)) {
    ++due;
  }
  return due;
}

TEmuCapture::~TEmuCapture() {
  Close();
}

bool TEmuCapture::Open(const QString& fileName) {
  Close();
  Handle = CreateExclusiveFile(fileName);
  return IsOpen();
}

bool TEmuCapture::Append(float channel0, float channel1) {
  if (WriteRecord(Handle, channel0, channel1)) {
    return true;
  }
  // A full disk: the capture ends at its last whole frame. A frame written later, when
  // there is room again, would follow a gap in time (or a part frame shift all others).
  Close();
  return false;
}

void TEmuCapture::Close() {
  CloseRecordFile(Handle);
  Handle = kInvalidRecordHandle;
}

bool TEmuPlayback::Open(const QString& fileName) {
  Close();
  StartMs = Clock.NowMs();
  TakenCount = 0;
  File.setFileName(fileName);
  return File.open(QIODevice::ReadOnly);
}

bool TEmuPlayback::Next(float& channel0, float& channel1) {
  const qint64 due = DueEcgRecords(Clock.NowMs() - StartMs);
  // A record without a finite ECG value passes its time slot unseen: one NaN
  // in the filters would make every later sample NaN. Bounded by what is due.
  while (due > TakenCount) {
    if (!ReadRecord(channel0, channel1)) {
      return false;
    }
    ++TakenCount;
    if (std::isfinite(channel0)) {
      return true;
    }
  }
  return false;
}

bool TEmuPlayback::ReadRecord(float& channel0, float& channel1) {
  if (!File.isOpen()) {
    return false;
  }
  unsigned char record[kRecordSize];
  char* bytes = reinterpret_cast<char*>(record);
  if (File.read(bytes, sizeof record) != static_cast<qint64>(sizeof record)) {
    // End of the file (or a cut last record): start again from the first record.
    if (!File.seek(0) || File.read(bytes, sizeof record) != static_cast<qint64>(sizeof record)) {
      return false;
    }
  }
  const TRecordPair pair = DecodeRecord(record);
  channel0 = pair.Time;
  channel1 = pair.Value;
  return true;
}

void TEmuPlayback::Close() {
  File.close();
  TakenCount = 0;
}

void TEmuMiniPlayback::Open(const QString& fileName) {
  Close();
  QFile file(fileName);
  if (file.open(QIODevice::ReadOnly)) {
    List = SplitLines(DecodeTextFile(file.readAll()));
  }
  StartMs = Clock.NowMs();
}

std::optional<int> TEmuMiniPlayback::Next() {
  if (List.isEmpty() || Clock.NowMs() - StartMs <= TakenSum) {
    return std::nullopt;
  }
  const QString& line = List[Index];
  Index = (Index + 1) % List.size();
  bool ok = false;
  const int value = line.trimmed().toInt(&ok);
  // The sensor's field holds 0 to 65535: a negative value would make every
  // later line due at once, and either would be a beat no heart gives.
  if (!ok || value < 0 || value > kMaxMiniInterval) {
    return std::nullopt;
  }
  TakenSum += value;
  return value;
}

void TEmuMiniPlayback::Close() {
  List.clear();
  Index = 0;
  TakenSum = 0;
}

}  // namespace velmora
