#include "acquisition/emulation.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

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

// Where the loop of "device.emu" joins. A recording cut at any moment would join its end
// to its start in mid-beat: one interval of the wrong length in every loop. The loop
// ends instead where the ECG best matches its first kSeamTemplate records (the squared
// difference after each window's mean is taken off, so baseline wander does not count),
// searched over the last kSeamSearch records: the beat after the join is then the one
// the recording had there, and the rhythm goes on. Shorter files loop whole.
constexpr qint64 kSeamTemplate = 750;  // 1.5 s: at least one beat at any resting rate
constexpr qint64 kSeamSearch = 5000;   // 10 s: several breaths, so the rhythm's phase too

// The ECG values of `count` records from record `first` (empty when they cannot be read
// or one is not finite).
std::vector<double> ReadEcg(QFile& file, qint64 first, qint64 count) {
  std::vector<double> ecg;
  if (!file.seek(first * static_cast<qint64>(kRecordSize))) {
    return ecg;
  }
  const QByteArray bytes = file.read(count * static_cast<qint64>(kRecordSize));
  if (bytes.size() != count * static_cast<qint64>(kRecordSize)) {
    return ecg;
  }
  ecg.reserve(static_cast<std::size_t>(count));
  for (qint64 i = 0; i < count; ++i) {
    const TRecordPair pair =
        DecodeRecord(reinterpret_cast<const unsigned char*>(bytes.constData()) + i * kRecordSize);
    if (!std::isfinite(pair.Time)) {
      return {};
    }
    ecg.push_back(pair.Time);
  }
  return ecg;
}

void TakeMean(const std::vector<double>& values, std::size_t from, std::size_t count,
              std::vector<double>& out) {
  const double mean = std::accumulate(values.begin() + from, values.begin() + from + count, 0.0) /
                      static_cast<double>(count);
  out.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = values[from + i] - mean;
  }
}

qint64 SeamlessLoopLength(QFile& file) {
  const qint64 records = file.size() / static_cast<qint64>(kRecordSize);
  if (records < 2 * (kSeamTemplate + kSeamSearch)) {
    return records;
  }
  std::vector<double> head = ReadEcg(file, 0, kSeamTemplate);
  const qint64 tailStart = records - kSeamTemplate - kSeamSearch;
  std::vector<double> tail = ReadEcg(file, tailStart, kSeamTemplate + kSeamSearch);
  if (head.empty() || tail.empty()) {
    return records;
  }
  std::vector<double> start, window;
  TakeMean(head, 0, kSeamTemplate, start);
  qint64 best = records;
  double bestScore = std::numeric_limits<double>::infinity();
  for (qint64 at = 0; at <= kSeamSearch; ++at) {
    TakeMean(tail, static_cast<std::size_t>(at), kSeamTemplate, window);
    double score = 0.0;
    for (std::size_t i = 0; i < start.size() && score < bestScore; ++i) {
      const double d = window[i] - start[i];
      score += d * d;
    }
    if (score <= bestScore) {  // a tie keeps the longer loop
      bestScore = score;
      best = tailStart + at;
    }
  }
  return best;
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
  Position = 0;
  File.setFileName(fileName);
  if (!File.open(QIODevice::ReadOnly)) {
    return false;
  }
  LoopRecords = SeamlessLoopLength(File);
  return File.seek(0);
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
  if (Position >= LoopRecords ||
      File.read(bytes, sizeof record) != static_cast<qint64>(sizeof record)) {
    // The end of the loop (or of the file, or a cut last record): start again.
    Position = 0;
    if (!File.seek(0) || File.read(bytes, sizeof record) != static_cast<qint64>(sizeof record)) {
      return false;
    }
  }
  ++Position;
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
