/*
 * Gathers one stage of an examination folder into a single recording structure and writes its
 * beats as CSV. Loading turns the stage into a file name prefix, reads beats and ECG through it,
 * then fills the header from the info files of the examination and of its parent folder. The check
 * for input files builds the same prefix, so a caller can refuse an output path before anything is
 * opened for writing.
 */
#include "tools/export/export_recording.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "acquisition/beat_pair_file.h"
#include "acquisition/record_codec.h"
#include "acquisition/recording_beats.h"
#include "acquisition/whole_file.h"
#include "analysis/hrv_indices.h"
#include "analysis/standard_indices.h"
#include "interchange/csv_export.h"
#include "storage/info_file.h"
#include "storage/name_value_lines.h"
#include "tools/common/recording_input.h"

namespace velmora {

namespace {

// The folder must end with a slash, because the file name is appended directly. The info file is
// read again on each call.
QString InfoValue(const QString& folder, QStringView name) {
  return UnescapeInfoValue(
      ValueOfName(ReadInfoFile(folder + QString::fromUtf16(kInfoFileName)).Lines, name));
}

}  // namespace

// Either the beats or the ECG may be missing, but not both. The recording is reset first and can
// be partly filled when this returns false.
bool LoadExportRecording(const QString& examinationFolder, int stage, TEdfRecording& recording,
                         std::string& error, std::vector<std::string>* notices) {
  recording = TEdfRecording{};
  const QFileInfo info(examinationFolder);
  if (!info.isDir()) {
    error = examinationFolder.toStdString() + ": no such examination folder";
    return false;
  }
  if (stage < 1 || stage > 6) {
    error = "the stage is 1 to 6, not " + std::to_string(stage);
    return false;
  }
  const QString folder = QDir::cleanPath(info.absoluteFilePath()) + u'/';
  // Stage 1 uses the bare file names; stage 3 of /data/exam gives the prefix "/data/exam/3_".
  const QString prefix = stage == 1 ? folder : folder + QString::number(stage) + u'_';
  const std::string prefix_bytes = QFile::encodeName(prefix).toStdString();

  // The review's loading rules, as in every tool; what they leave out is named.
  std::vector<std::string> left_out;
  std::error_code exists_ec;
  const std::filesystem::path rr_file = prefix_bytes + kRRRecordName;
  if (std::filesystem::exists(rr_file, exists_ec) &&
      !tools::LoadToolBeats(BeatFilesOf(prefix_bytes), recording.Beats, left_out, error)) {
    return false;
  }
  // Handed over before the ECG is read, so the caller still gets the notices if a later step
  // fails.
  if (notices != nullptr) {
    *notices = std::move(left_out);
  }
  const std::filesystem::path ecg_file = prefix_bytes + kEcgRecordName;
  std::error_code ec;
  if (std::filesystem::exists(ecg_file, ec)) {
    std::string bytes;
    if (!ReadWholeFile(ecg_file, bytes, error)) {
      return false;
    }
    for (const TRecordPair& pair : DecodeRecordFile(bytes)) {
      // Only the value of each record is kept, so a sample's place in time rests on its index and
      // EcgRate.
      recording.Ecg.push_back(pair.Value);
    }
  }
  // Files that exist but hold no records end up here too.
  if (recording.Beats.empty() && recording.Ecg.empty()) {
    error = prefix_bytes + ": no recording here (neither " + kEcgRecordName + " nor " +
            kRRRecordName + " holds data)";
    return false;
  }
  recording.EcgRate = kEcgSampleRate;
  LoadExportHeader(folder, recording);
  return true;
}

// The participant is the parent folder: for /data/P7/exam1 the code is "P7" and the name comes
// from the info file in /data/P7.
void LoadExportHeader(const QString& examinationFolder, TEdfRecording& recording) {
  const QString folder = QDir::cleanPath(QFileInfo(examinationFolder).absoluteFilePath()) + u'/';
  const QString participant =
      QFileInfo(QDir::cleanPath(folder + QStringLiteral(".."))).absoluteFilePath() + u'/';
  recording.PatientCode = QDir(participant).dirName().toStdString();
  recording.PatientName = InfoValue(participant, u"Name").toStdString();
  // "dd-mm-yyyy hh:nn"
  static const QRegularExpression date(
      QStringLiteral("^(\\d\\d)-(\\d\\d)-(\\d{4}) (\\d\\d):(\\d\\d)$"));
  const auto match = date.match(InfoValue(folder, u"Date").trimmed());
  if (match.hasMatch()) {
    recording.Day = match.captured(1).toInt();
    recording.Month = match.captured(2).toInt();
    recording.Year = match.captured(3).toInt();
    recording.Hour = match.captured(4).toInt();
    recording.Minute = match.captured(5).toInt();
    // The pattern fixes only the number of digits, so 45-13-2020 matches and is caught here. Year
    // becomes 0 while the other fields keep the parsed digits.
    const bool valid = recording.Day >= 1 && recording.Day <= 31 && recording.Month >= 1 &&
                       recording.Month <= 12 && recording.Hour <= 23 && recording.Minute <= 59;
    if (!valid) {
      recording.Year = 0;
    }
  }
}

bool IsRecordingFile(const QString& examinationFolder, int stage,
                     const std::filesystem::path& file) {
  const std::string prefix = stage == 1 ? "" : std::to_string(stage) + "_";
  const std::filesystem::path folder = QFile::encodeName(examinationFolder).toStdString();
  for (const char* name : {kEcgRecordName, kRRRecordName, kExcludedIntervalsName, kBeatPairName}) {
    if (IsSameFile(file, folder / (prefix + name))) {
      return true;
    }
  }
  // The info file carries no stage prefix, since all stages share it.
  return IsSameFile(file,
                    folder / QFile::encodeName(QString::fromUtf16(kInfoFileName)).toStdString());
}

// Only the last extension goes: "a.b.csv" becomes "a.b_indices.csv" in the same folder.
std::filesystem::path IndicesCsvFile(const std::filesystem::path& beatsCsv) {
  std::filesystem::path file = beatsCsv;
  file.replace_filename(beatsCsv.stem().string() + "_indices.csv");
  return file;
}

bool ExportCsv(const TRRList& beats, const std::filesystem::path& beatsCsv, std::string& error) {
  // Marking works on a copy, so the caller's beats keep their flags.
  TRRList marked = beats;
  MarkSuspiciousIntervals(marked);
  std::string result;
  CalcHRVIndices(marked, result);
  const std::string standard = FormatStandardList(CalcStandardIndices(marked));
  TAtomicFile beats_file;
  TAtomicFile indices_file;
  // Both files are completely written before the first commit, so a failed open or write stops the
  // chain with neither put in place.
  return beats_file.Open(beatsCsv, error) && beats_file.Write(BeatsCsv(marked), error) &&
         indices_file.Open(IndicesCsvFile(beatsCsv), error) &&
         indices_file.Write(ResultListsCsv(result, standard), error) && beats_file.Commit(error) &&
         indices_file.Commit(error);
}

}  // namespace velmora
