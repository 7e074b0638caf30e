// libFuzzer: a recording's beat file and excluded-interval file as the review reads them.
// The input is split at its first 0xFF byte: before it "badrr.dat", after it "RR.bfd".

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "review/recording_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir dir;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const qsizetype split = bytes.indexOf('\xff');
  const QByteArray bad = split < 0 ? bytes : bytes.left(split);
  const QByteArray rr = split < 0 ? QByteArray() : bytes.mid(split + 1);
  for (int position : velmora::ParseExcludedPositions(bad)) {
    if (position <= 0) {
      __builtin_trap();  // positions are 1-based
    }
  }
  const QString prefix = dir.path() + QStringLiteral("/");
  QFile badFile(prefix + QStringLiteral("badrr.dat"));
  QFile rrFile(prefix + QStringLiteral("RR.bfd"));
  if (badFile.open(QIODevice::WriteOnly) && rrFile.open(QIODevice::WriteOnly)) {
    badFile.write(bad);
    rrFile.write(rr);
    badFile.close();
    rrFile.close();
    const velmora::TRecordingData loaded = velmora::LoadRecording(prefix);
    for (std::size_t i = 1; i < loaded.Beats.size(); ++i) {
      if (!(loaded.Beats[i].Rtime > loaded.Beats[i - 1].Rtime)) {
        __builtin_trap();  // beats come out strictly in time order
      }
    }
  }
  return 0;
}
