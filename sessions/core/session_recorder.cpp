#include "sessions/core/session_recorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "acquisition/record_file.h"
#include "examination/examination_layout.h"
#include "examination/recording_beats.h"
#include "storage/lang.h"

namespace velmora {
namespace {

QString SystemReason(int error) {
  if (error == 0) {
    return LangText(u"tf.common.record_error.unknown", QStringLiteral("причина неизвестна"));
  }
  return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

TSessionRecorder::~TSessionRecorder() {
  Stop();
}

bool TSessionRecorder::Start(const QString& sid, int n, bool withEcg, const QString& ownerName) {
  Stop();
  Prefix = StagePrefix(sid, n);
  StartProblems.clear();
  Created.clear();
  EcgCount = 0;
  RRCount = 0;
  RRTimesMs.clear();
  RRNeedsExactTimes = false;
  if (withEcg) {
    DH_ECG = Create(Prefix, QLatin1String(kEcgRecordStem), ownerName);
  }
  DH_RR = Create(Prefix, QLatin1String(kRRRecordStem), ownerName);
  std::string error;
  if (DH_RR >= 0 && !RemoveBeatEdits(QFile::encodeName(Prefix).toStdString(), error)) {
    // Left in place they would only be ignored beside the new beats, with a notice.
    AddProblem(QFile::decodeName(QByteArray::fromStdString(error)));
  }
  return (!withEcg || DH_ECG >= 0) && DH_RR >= 0;
}

int TSessionRecorder::Create(const QString& prefix, const QString& stem, const QString& ownerName) {
  errno = 0;
  const int handle = CreateRecordFile(prefix, stem, ownerName);
  if (handle >= 0) {
    Created << RecordFileName(prefix, stem);
    CreatedAll << Created.back();
  } else {
    const int error = errno;
    const QString fileName = RecordFileName(prefix, stem);
    const QFileInfo folder(QFileInfo(fileName).path());
    Report(fileName, folder.isDir() ? SystemReason(error)
                                    : LangText(u"tf.common.record_error.folder",
                                               QStringLiteral("папка обследования не найдена")));
  }
  return handle;
}

void TSessionRecorder::Stop() {
  CloseRecordFile(DH_ECG);
  CloseRecordFile(DH_RR);
  DH_ECG = -1;
  DH_RR = -1;
  if (RRNeedsExactTimes) {
    RRNeedsExactTimes = false;
    std::string error;
    if (!SealRecordedBeats(QFile::encodeName(Prefix).toStdString(), RRTimesMs, error)) {
      AddProblem(QFile::decodeName(QByteArray::fromStdString(error)));
    }
  }
  RRTimesMs.clear();
}

bool TSessionRecorder::WriteEcg(double t, float value) {
  return Write(DH_ECG, QLatin1String(kEcgRecordStem), t, value, EcgCount);
}

bool TSessionRecorder::WriteRR(double t, float rr) {
  // Rounded to 32 bits from the ms kept, as every reader of "RRpair.dat" checks it.
  const double ms = t * 1000.0;
  if (!Write(DH_RR, QLatin1String(kRRRecordStem), ms / 1000.0, rr, RRCount)) {
    return false;
  }
  RRTimesMs.push_back(ms);
  RRNeedsExactTimes = RRNeedsExactTimes || NeedsExactTimes(RRTimesMs.back());
  return true;
}

bool TSessionRecorder::Write(int& handle, const QString& stem, double t, float value,
                             long long& count) {
  if (handle < 0) {
    return false;
  }
  errno = 0;
  if (!WriteRecord(handle, static_cast<float>(t), value)) {
    // A full disk or a vanished medium: keep what is on disk, stop writing this file.
    Report(RecordFileName(Prefix, stem), SystemReason(errno));
    CloseRecordFile(handle);
    handle = -1;
    return false;
  }
  ++count;
  return true;
}

void TSessionRecorder::Report(const QString& fileName, const QString& reason) {
  AddProblem(QDir::toNativeSeparators(fileName) + QStringLiteral(": ") + reason);
}

void TSessionRecorder::AddProblem(const QString& text) {
  StartProblems << text;
  LastProblem = StartProblems.join(QStringLiteral("; "));
  ++Problems;
}

}  // namespace velmora
