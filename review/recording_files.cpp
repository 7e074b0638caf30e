#include "review/recording_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "acquisition/record_file.h"

namespace velmora {
namespace {

// "badrr.dat" holds at most one short line per beat; anything far larger is not ours.
constexpr qint64 kMaxExcludedFileSize = 64 * 1024 * 1024;

QString Pluralless(const QString& what, qsizetype count, const QString& file) {
  return QStringLiteral("%1: %2 %3").arg(file).arg(count).arg(what);
}

void AppendFloat(QByteArray& out, float value) {
  unsigned char bytes[4];
  std::memcpy(bytes, &value, 4);  // the platform is little-endian, like the file
  out.append(reinterpret_cast<const char*>(bytes), 4);
}

}  // namespace

std::vector<int> ParseExcludedPositions(const QByteArray& bytes) {
  std::vector<int> positions;
  qsizetype start = 0;
  while (start < bytes.size()) {
    qsizetype end = bytes.indexOf('\n', start);
    if (end < 0) {
      end = bytes.size();
    }
    qsizetype stop = end;
    if (stop > start && bytes[stop - 1] == '\r') {
      --stop;
    }
    const qsizetype length = stop - start;
    // Position text as written: digits only, no sign, no leading zero, and short enough
    // to be the position of a beat.
    bool valid = length > 0 && length <= 9 && bytes[start] != '0';
    long value = 0;
    for (qsizetype i = start; valid && i < stop; ++i) {
      const char c = bytes[i];
      if (c < '0' || c > '9') {
        valid = false;
      } else {
        value = value * 10 + (c - '0');
      }
    }
    if (valid) {
      positions.push_back(static_cast<int>(value));
    }
    start = end + 1;
  }
  return positions;
}

QByteArray FormatExcludedPositions(const TRRList& beats) {
  QByteArray out;
  for (std::size_t i = 0; i < beats.size(); ++i) {
    if (beats[i].IsBad) {
      out += QByteArray::number(static_cast<qulonglong>(i + 1));
      out += "\r\n";
    }
  }
  return out;
}

TRecordingData LoadRecording(const QString& prefix) {
  TRecordingData data;
  QStringList problems;

  if (RecordViewPtr view{MapRecordFile(RecordFileName(prefix, QStringLiteral("ECG")))}) {
    data.Ecg.Time.reserve(view->Count);
    data.Ecg.Value.reserve(view->Count);
    std::size_t skipped = 0;
    double last = -INFINITY;
    for (std::size_t i = 0; i < view->Count; ++i) {
      const TRecordPair pair = view->At(i);
      const double time = pair.Time;
      if (!std::isfinite(time) || !std::isfinite(pair.Value) || time < last) {
        ++skipped;
        continue;
      }
      last = time;
      data.Ecg.Time.push_back(time);
      data.Ecg.Value.push_back(pair.Value);
    }
    if (skipped > 0) {
      problems << Pluralless(
          QStringLiteral("samples left out (time or value unreadable or out of order)"),
          static_cast<qsizetype>(skipped), QStringLiteral("ECG.bfd"));
    }
  }

  std::unordered_set<int> excluded;
  QFile badFile(RecordFileName(prefix, QStringLiteral("badrr"), QStringLiteral("dat")));
  if (badFile.exists()) {
    if (badFile.size() > kMaxExcludedFileSize) {
      problems << QStringLiteral("badrr.dat: too large, ignored");
    } else if (badFile.open(QIODevice::ReadOnly)) {
      for (int position : ParseExcludedPositions(badFile.readAll())) {
        excluded.insert(position);
      }
    }
  }

  if (RecordViewPtr view{MapRecordFile(RecordFileName(prefix, QStringLiteral("RR")))}) {
    data.Beats.reserve(view->Count);
    std::size_t skipped = 0;
    double last = -INFINITY;
    for (std::size_t i = 0; i < view->Count; ++i) {
      const double ms = static_cast<double>(view->At(i).Time) * 1000.0;
      if (!std::isfinite(ms) || ms <= last) {
        ++skipped;  // a beat out of order would give a negative interval
        continue;
      }
      last = ms;
      TRRData beat;
      beat.Rtime = static_cast<decltype(beat.Rtime)>(ms);
      // Positions name the beats as the file holds them.
      beat.IsBad = excluded.count(static_cast<int>(i + 1)) > 0;
      data.Beats.push_back(beat);
    }
    if (skipped > 0) {
      problems << Pluralless(
          QStringLiteral("beats left out (time unreadable or not after the one before)"),
          static_cast<qsizetype>(skipped), QStringLiteral("RR.bfd"));
    }
  }
  data.Problems = problems.join(QLatin1Char('\n'));
  return data;
}

bool ReplaceFileAtomically(const QString& fileName, const QByteArray& bytes, QString* error) {
  QSaveFile file(fileName);
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error) {
      *error = QStringLiteral("%1: %2").arg(QFileInfo(fileName).fileName(), file.errorString());
    }
    file.cancelWriting();
    return false;
  }
  return true;
}

QByteArray FormatEditedBeats(const TRRList& beats, const QString& ownerName) {
  QByteArray out = RecordFileHeader(ownerName);
  out.reserve(out.size() + static_cast<qsizetype>(beats.size() * kRecordSize));
  for (std::size_t i = 0; i < beats.size(); ++i) {
    const double time = static_cast<double>(beats[i].Rtime);
    const double interval =
        i + 1 < beats.size() ? static_cast<double>(beats[i + 1].Rtime) - time : 0.0;
    AppendFloat(out, static_cast<float>(time / 1000.0));
    AppendFloat(out, static_cast<float>(interval));
  }
  return out;
}

bool SaveRecordingBeats(const QString& prefix, const TRRList& beats, const QString& ownerName,
                        QString* error) {
  const QString rrName = RecordFileName(prefix, QStringLiteral("RR"));
  const QString badName = RecordFileName(prefix, QStringLiteral("badrr"), QStringLiteral("dat"));
  const QByteArray excluded = FormatExcludedPositions(beats);

  // Both new files are complete on disk before either replaces its old one, so a
  // failure while writing leaves the recording as it was.
  QSaveFile rrFile(rrName);
  QSaveFile badFile(badName);
  rrFile.setDirectWriteFallback(false);
  badFile.setDirectWriteFallback(false);
  auto fail = [&](const QString& name, const QString& why) {
    if (error) {
      *error = QStringLiteral("%1: %2").arg(QFileInfo(name).fileName(), why);
    }
    rrFile.cancelWriting();
    badFile.cancelWriting();
    return false;
  };
  if (!beats.empty()) {
    const QByteArray bytes = FormatEditedBeats(beats, ownerName);
    if (!rrFile.open(QIODevice::WriteOnly) || rrFile.write(bytes) != bytes.size()) {
      return fail(rrName, rrFile.errorString());
    }
  }
  if (!excluded.isEmpty()) {
    if (!badFile.open(QIODevice::WriteOnly) || badFile.write(excluded) != excluded.size()) {
      return fail(badName, badFile.errorString());
    }
  }
  if (!beats.empty() && !rrFile.commit()) {
    return fail(rrName, rrFile.errorString());
  }
  if (beats.empty() && QFile::exists(rrName) && !QFile::remove(rrName)) {
    return fail(rrName, QStringLiteral("cannot be deleted"));
  }
  if (!excluded.isEmpty() && !badFile.commit()) {
    return fail(badName, badFile.errorString());
  }
  if (excluded.isEmpty() && QFile::exists(badName) && !QFile::remove(badName)) {
    return fail(badName, QStringLiteral("cannot be deleted"));
  }
  return true;
}

}  // namespace velmora
