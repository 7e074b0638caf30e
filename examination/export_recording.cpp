/*
 * Gathers one stage of an examination into a TEdfRecording and writes beats and indices as CSV.
 * LoadExportRecording reads the beats, then the ECG, then has LoadExportHeader add the participant
 * and the start time, collecting along the way notices of what was left out. ExportCsv works from
 * a beat list alone and needs none of this. IsRecordingFile lets a caller check an output path
 * against a stage's source files before writing.
 */
#include "examination/export_recording.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include "acquisition/beat_pair_file.h"
#include "acquisition/record_codec.h"
#include "analysis/hrv_indices.h"
#include "analysis/standard_indices.h"
#include "examination/examination_layout.h"
#include "examination/recording_beats.h"
#include "examination/recording_input.h"
#include "interchange/csv_export.h"
#include "platform/command_line.h"
#include "platform/whole_file.h"
#include "storage/info_file.h"
#include "storage/name_value_lines.h"

namespace velmora {

namespace {

// folder must end with "/", since the file name is simply appended.
QString InfoValue(const QString& folder, QStringView name) {
  return UnescapeInfoValue(
      ValueOfName(ReadInfoFile(folder + QString::fromUtf16(kInfoFileName)).Lines, name));
}

}  // namespace

// error also carries the verdict: from the beat checks on, a problem is only noted there and the
// function returns false at the end if any text is in it. It should therefore be empty on entry.
// recording is reset first, so after a failure it may be partly filled but holds nothing from an
// earlier load.
bool LoadExportRecording(const QString& examinationFolder, int stage, TEdfRecording& recording,
                         std::string& error, std::vector<std::string>* notices) {
  recording = TEdfRecording{};
  const QFileInfo info(examinationFolder);
  if (!info.isDir()) {
    error = examinationFolder.toStdString() + ": no such examination folder";
    return false;
  }
  if (stage < 1 || stage > kExaminationStages) {
    error =
        "the stage is 1 to " + std::to_string(kExaminationStages) + ", not " + std::to_string(stage);
    return false;
  }
  // cleanPath drops a trailing separator, so "x" and "x/" both end in exactly one "/", which
  // StagePrefix relies on.
  const QString folder = QDir::cleanPath(info.absoluteFilePath()) + u'/';
  const QString prefix = StagePrefix(folder, stage);
  const std::string prefix_bytes = QFile::encodeName(prefix).toStdString();

  // The review's loading rules, as in every tool; what they leave out is named.
  std::vector<std::string> left_out;
  std::error_code exists_ec;
  const std::filesystem::path rr_file = prefix_bytes + kRRRecordName;
  // A missing beats file is no error at this point, as the stage may still have an ECG.
  if (std::filesystem::exists(rr_file, exists_ec) &&
      !tools::LoadToolBeats(BeatFilesOf(prefix_bytes), recording.Beats, left_out, error)) {
    return false;
  }
  const std::filesystem::path ecg_file = prefix_bytes + kEcgRecordName;
  std::error_code ec;
  if (std::filesystem::exists(ecg_file, ec)) {
    std::string bytes;
    if (!ReadWholeFile(ecg_file, bytes, error)) {
      if (notices != nullptr) {
        *notices = std::move(left_out);  // what the beats lost is named all the same
      }
      return false;
    }
    for (const TRecordPair& pair : DecodeRecordFile(bytes)) {
      recording.Ecg.push_back(pair.Value);
    }
  }
  // The beat count matters only without an ECG: a stage with samples and a single beat can still
  // be exported. TooFewBeats returns an empty text when there are enough beats, which leaves error
  // empty.
  const bool have_rr = std::filesystem::exists(rr_file, exists_ec);
  if (have_rr && recording.Ecg.empty()) {
    // Beats alone are the recording: without an interval there is nothing to export.
    error = tools::TooFewBeats(rr_file, recording.Beats);
  } else if (recording.Beats.empty() && recording.Ecg.empty()) {
    error = prefix_bytes + ": no recording here (neither " + kEcgRecordName + " nor " +
            kRRRecordName + " holds data)";
  }
  // Runs even when error is already set, so that an unreadable date is named along with the
  // failure.
  std::string date_notice;
  LoadExportHeader(folder, recording, &date_notice);
  if (!date_notice.empty()) {
    left_out.push_back(std::move(date_notice));
  }
  if (notices != nullptr) {
    *notices = std::move(left_out);
  }
  if (!error.empty()) {
    return false;
  }
  // Set only on success, also for a recording without ECG samples.
  recording.EcgRate = kEcgSampleRate;
  return true;
}

void LoadExportHeader(const QString& examinationFolder, TEdfRecording& recording,
                      std::string* notice) {
  const QString folder = QDir::cleanPath(QFileInfo(examinationFolder).absoluteFilePath()) + u'/';
  // The participant's folder is the parent of the examination's: for "/data/P01/3" the participant
  // is "/data/P01/" and the code "P01".
  const QString participant =
      QFileInfo(QDir::cleanPath(folder + QStringLiteral(".."))).absoluteFilePath() + u'/';
  recording.PatientCode = QDir(participant).dirName().toStdString();
  recording.PatientName = InfoValue(participant, u"Name").toStdString();
  const QString gender = InfoValue(participant, u"Gender").trimmed();
  // The stored letter for female is "W", while the header takes 'F'; any other text, a missing one
  // included, gives 'X'.
  recording.PatientSex = gender == QStringLiteral("M")   ? 'M'
                         : gender == QStringLiteral("W") ? 'F'
                                                         : 'X';
  // "dd-mm-yyyy hh:nn"
  static const QRegularExpression pattern(
      QStringLiteral("^(\\d\\d)-(\\d\\d)-(\\d{4}) (\\d\\d):(\\d\\d)$"));
  const QString text = InfoValue(folder, u"Date").trimmed();
  if (text.isEmpty()) {
    return;  // not known: no damage to name
  }
  // The text has the day first and QDate takes the year first: "05-03-2021 14:30" gives
  // QDate(2021, 3, 5). The pattern checks only digits, so "31-02-2021" matches and is turned away
  // by isValid below. Without a match both date and time stay invalid.
  const auto match = pattern.match(text);
  const QDate date = match.hasMatch() ? QDate(match.captured(3).toInt(), match.captured(2).toInt(),
                                              match.captured(1).toInt())
                                      : QDate();
  const QTime time =
      match.hasMatch() ? QTime(match.captured(4).toInt(), match.captured(5).toInt()) : QTime();
  // An EDF+ header holds the years 1985 to 2084.
  if (date.isValid() && time.isValid() && date.year() >= 1985 && date.year() <= 2084) {
    // Date and time are taken together or not at all; a good date with the time 25:00 leaves all
    // five fields at their defaults.
    recording.Year = date.year();
    recording.Month = date.month();
    recording.Day = date.day();
    recording.Hour = time.hour();
    recording.Minute = time.minute();
  } else if (notice != nullptr) {
    *notice = QFile::encodeName(folder + QString::fromUtf16(kInfoFileName)).toStdString() +
              ": the date \"" + tools::Printable(text.toStdString()) +
              "\" cannot be read; the start is written as unknown (01.01.85 00.00.00)";
  }
}

bool IsRecordingFile(const QString& examinationFolder, int stage,
                     const std::filesystem::path& file) {
  // An empty folder gives the bare prefix, "" or "2_"; path's "/" joins it to the folder, so
  // examinationFolder needs no trailing separator here.
  const std::string prefix = StagePrefix(std::string(), stage);
  const std::filesystem::path folder = QFile::encodeName(examinationFolder).toStdString();
  for (const char* name : {kEcgRecordName, kRRRecordName, kExcludedIntervalsName, kBeatPairName}) {
    if (IsSameFile(file, folder / (prefix + name))) {
      return true;
    }
  }
  return IsSameFile(file,
                    folder / QFile::encodeName(QString::fromUtf16(kInfoFileName)).toStdString());
}

// Only the last extension goes: "out/a.b.csv" gives "out/a.b_indices.csv".
std::filesystem::path IndicesCsvFile(const std::filesystem::path& beatsCsv) {
  std::filesystem::path file = beatsCsv;
  file.replace_filename(beatsCsv.stem().string() + "_indices.csv");
  return file;
}

bool ExportCsv(const TRRList& beats, const std::filesystem::path& beatsCsv, std::string& error) {
  // Marking is done on a copy, so the caller's beats stay unchanged. It comes before both
  // calculations and the beats table, so that all of them see the same marks.
  TRRList marked = beats;
  MarkSuspiciousIntervals(marked);
  std::string result;
  CalcHRVIndices(marked, result);
  const std::string standard = FormatStandardList(CalcStandardIndices(marked));
  TAtomicFile beats_file;
  TAtomicFile indices_file;
  // The chain stops at the first failure. Both files are opened and written in full before the
  // first Commit, so a failed open or write ends it with neither committed.
  return beats_file.Open(beatsCsv, error) && beats_file.Write(BeatsCsv(marked), error) &&
         indices_file.Open(IndicesCsvFile(beatsCsv), error) &&
         indices_file.Write(ResultListsCsv(result, standard), error) && beats_file.Commit(error) &&
         indices_file.Commit(error);
}

}  // namespace velmora
