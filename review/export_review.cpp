/*
 * Writes the reviewed recording as CSV or EDF+ and proposes a file name for it. The beats and ECG
 * samples come from the open document, so edits made in the review are included, while the header
 * data is loaded from the examination folder. ExportReview refuses an empty recording or a target
 * that is one of the recording's own files before it writes.
 */
#include "review/export_review.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <filesystem>

#include "acquisition/record_codec.h"
#include "examination/export_recording.h"
#include "interchange/edf_export.h"
#include "review/review_document.h"
#include "storage/lang.h"

namespace velmora {
namespace {

std::filesystem::path NativePath(const QString& file) {
  return QFile::encodeName(file).toStdString();
}

// Letters and digits of any script stay; what a file system or a shell dislikes goes.
QString FileNamePart(const QString& text) {
  // Each run of other characters becomes one underscore, so "A B/2" gives "A_B_2". Leading dots
  // and underscores are then removed, as a leading dot hides a file on Unix systems. Text with
  // nothing usable ends up empty, which lets DefaultExportName try its next choice.
  static const QRegularExpression unsafe(QStringLiteral("[^\\w.-]+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
  QString part = text.trimmed();
  part.replace(unsafe, QStringLiteral("_"));
  while (part.startsWith(QLatin1Char('.')) || part.startsWith(QLatin1Char('_'))) {
    part.remove(0, 1);
  }
  return part.left(60);
}

}  // namespace

// The stage is the number before a final underscore: "folder/3_" gives 3, while "folder/" and
// "folder/ab_" give 1.
int ExportStage(const QString& prefix) {
  if (!prefix.endsWith(QLatin1Char('_'))) {
    return 1;
  }
  const QString name = QFileInfo(prefix).fileName();
  bool ok = false;
  const int stage = name.left(name.size() - 1).toInt(&ok);
  return ok ? stage : 1;
}

QString DefaultExportName(const ReviewDocument& document, TExportFormat format) {
  TEdfRecording header;
  if (!document.Prefix().isEmpty()) {
    LoadExportHeader(document.ExaminationFolder(), header);
  }
  QString name = FileNamePart(QString::fromStdString(header.PatientName));
  if (name.isEmpty()) {
    name = FileNamePart(QString::fromStdString(header.PatientCode));
  }
  if (name.isEmpty()) {
    name = QStringLiteral("recording");
  }
  // A header without a year adds no date or time to the name.
  if (header.Year > 0) {
    name += QStringLiteral("_%1-%2-%3_%4-%5")
                .arg(header.Year, 4, 10, QLatin1Char('0'))
                .arg(header.Month, 2, 10, QLatin1Char('0'))
                .arg(header.Day, 2, 10, QLatin1Char('0'))
                .arg(header.Hour, 2, 10, QLatin1Char('0'))
                .arg(header.Minute, 2, 10, QLatin1Char('0'));
  }
  const int stage = ExportStage(document.Prefix());
  if (stage > 1) {
    name += QStringLiteral("_stage%1").arg(stage);
  }
  return name +
         (format == TExportFormat::EdfPlus ? QStringLiteral(".edf") : QStringLiteral(".csv"));
}

QString IndicesCsvName(const QString& beatsCsv) {
  return QFile::decodeName(IndicesCsvFile(NativePath(beatsCsv)).string().c_str());
}

// The error pointer must be valid, since it is written on failure; on success it is left
// untouched.
bool ExportReview(const ReviewDocument& document, TExportFormat format, const QString& file,
                  QString* error) {
  if (document.Prefix().isEmpty() || (document.Beats().empty() && !document.HasEcg())) {
    *error = LangText(u"svf.export.nothing", QStringLiteral("Нет записи для экспорта."));
    return false;
  }
  const QString folder = document.ExaminationFolder();
  const int stage = ExportStage(document.Prefix());
  const std::filesystem::path out = NativePath(file);
  // CSV output has a second file name derived from the first, so both are checked; otherwise a
  // harmless-looking choice could overwrite recorded data through its companion.
  if (IsRecordingFile(folder, stage, out) ||
      (format == TExportFormat::Csv && IsRecordingFile(folder, stage, IndicesCsvFile(out)))) {
    *error = LangText(u"svf.export.input",
                      QStringLiteral("Этот файл принадлежит самой записи, выберите другой."));
    return false;
  }
  std::string why;
  bool written = false;
  if (format == TExportFormat::Csv) {
    written = ExportCsv(document.Beats(), out, why);
  } else {
    TEdfRecording recording;
    LoadExportHeader(folder, recording);
    recording.EcgRate = kEcgSampleRate;
    recording.Ecg.reserve(document.Ecg().Value.size());
    for (const double value : document.Ecg().Value) {
      recording.Ecg.push_back(static_cast<float>(value));
    }
    recording.Beats = document.Beats();
    written = WriteEdfPlus(out, recording, why);
  }
  if (!written) {
    *error = QString::fromStdString(why);
  }
  return written;
}

}  // namespace velmora
