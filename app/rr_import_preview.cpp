#include "app/rr_import_preview.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

#include "tools/import/import_examination.h"
#include "tools/import/import_header.h"

namespace velmora {
namespace {

constexpr int kShownLineLength = 160;

// The lines of the file without their line ends (LF, CR LF or CR).
QList<QByteArray> Lines(const QByteArray& bytes, int limit) {
  QList<QByteArray> lines;
  qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  while (start < bytes.size() && (limit < 0 || lines.size() < limit)) {
    qsizetype end = start;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') {
      ++end;
    }
    lines.append(bytes.mid(start, end - start));
    start = end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace

bool TRRImportPreview::Load(const QString& path, QString& error) {
  Clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = file.errorString();
    return false;
  }
  if (file.size() > kMaxFileBytes) {
    error = QStringLiteral("> %1 MiB").arg(kMaxFileBytes >> 20);
    return false;
  }
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    error = file.errorString();
    return false;
  }
  SetBytes(bytes, QFileInfo(path).absoluteFilePath());
  return true;
}

void TRRImportPreview::SetBytes(const QByteArray& bytes, const QString& sourceName) {
  bytes_ = bytes;
  source_ = sourceName;
  header_ = ImportHeader(bytes_);
  // A column chosen for another file would not be found in this one.
  options_.Column.clear();
  options_.TimeColumn.clear();
  Parse();
}

void TRRImportPreview::Clear() {
  bytes_.clear();
  source_.clear();
  header_.clear();
  options_.Column.clear();
  options_.TimeColumn.clear();
  result_ = TRRImport{};
  error_ = TRRImportError{};
  valid_ = false;
}

void TRRImportPreview::SetUnit(TRRUnit unit) {
  options_.Unit = unit;
  Parse();
}

void TRRImportPreview::SetColumn(const QString& column) {
  options_.Column = column.toStdString();
  Parse();
}

void TRRImportPreview::SetTimeColumn(const QString& column) {
  options_.TimeColumn = column.toStdString();
  Parse();
}

void TRRImportPreview::Parse() {
  if (source_.isEmpty()) {
    valid_ = false;
    return;
  }
  valid_ =
      ParseRRImport(std::string_view(bytes_.constData(), bytes_.size()), options_, result_, error_);
  if (!valid_) {
    result_ = TRRImport{};
  }
}

QStringList TRRImportPreview::FirstLines(int count) const {
  QStringList lines;
  for (const QByteArray& line : Lines(bytes_, count)) {
    QString text = QString::fromUtf8(line);
    if (text.size() > kShownLineLength) {
      text = text.left(kShownLineLength) + QStringLiteral("…");
    }
    lines.append(text);
  }
  return lines;
}

TRRImportSummary TRRImportPreview::Summary() const {
  TRRImportSummary summary;
  const std::vector<double>& rr = result_.Intervals;
  if (!valid_ || rr.empty()) {
    return summary;
  }
  summary.Count = static_cast<int>(rr.size());
  const double sum = std::accumulate(rr.begin(), rr.end(), 0.0);
  summary.DurationS = sum / 1000.0;
  summary.MeanMs = sum / static_cast<double>(rr.size());
  const auto [min, max] = std::minmax_element(rr.begin(), rr.end());
  summary.MinMs = *min;
  summary.MaxMs = *max;
  return summary;
}

bool TRRImportPreview::CreateExamination(const QString& participantFolder, QString& examinationID,
                                         QString& error) const {
  if (!valid_) {
    error = QString::fromStdString(DescribeImportError(error_));
    return false;
  }
  std::string why;
  if (!ImportExamination(participantFolder, result_, QFileInfo(source_).fileName(), examinationID,
                         why)) {
    error = QString::fromStdString(why);
    return false;
  }
  return true;
}

}  // namespace velmora
