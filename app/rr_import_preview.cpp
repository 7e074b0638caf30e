/*
 * Holds the bytes of one interval file in memory and parses them again whenever an option changes,
 * so that the operator can try units and columns before anything is stored. Load reads the file
 * and passes it to SetBytes, which resets the column choices and calls Parse. Parse leaves either
 * a result or an error, with `valid_` telling which. Summary and CreateExamination work from that
 * last parse and do not touch the source file.
 */
#include "app/rr_import_preview.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "examination/import_examination.h"
#include "examination/import_header.h"
#include "platform/text_codec.h"
#include "platform/whole_file.h"
#include "storage/lang.h"

namespace velmora {
namespace {

constexpr int kShownLineLength = 160;

// The lines of the file without their line ends (LF, CR LF or CR).
QList<QByteArray> Lines(const QByteArray& bytes, int limit) {
  QList<QByteArray> lines;
  // A UTF-8 byte order mark is three bytes long and would otherwise show up in the first line.
  qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  // A negative limit means no limit. A line end at the very end adds no empty line after it.
  while (start < bytes.size() && (limit < 0 || lines.size() < limit)) {
    qsizetype end = start;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') {
      ++end;
    }
    lines.append(bytes.mid(start, end - start));
    // CR LF counts as one line end: in "800\r\n810" the first line ends at 3 and the next starts
    // at 5.
    start = end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

// The parser's messages (interchange/rr_import.cpp) and their texts; %1, %2 are the
// pattern's captures.
struct TImportMessage {
  const char* pattern;
  const char16_t* id;
  const char16_t* russian;
};

// The patterns are anchored at both ends, which keeps similar messages apart: the one ending in
// "(the file was read in seconds)" misses the plain range pattern. The raw strings need the
// delimiter "re" because the patterns themselves contain a bracket followed by a quote.
const TImportMessage kImportMessages[] = {
    {R"re(^"(.*)" is not a number$)re", u"mf.imp.e.number", u"«%1» — не число"},
    {R"re(^time "(.*)" is not a number$)re", u"mf.imp.e.time", u"время «%1» — не число"},
    {R"re(^no column of RR intervals \(columns: (.*)\)$)re", u"mf.imp.e.nocolumn",
     u"нет столбца RR-интервалов (столбцы: %1)"},
    {R"re(^no column "(.*)" \(columns: (.*)\)$)re", u"mf.imp.e.column",
     u"нет столбца «%1» (столбцы: %2)"},
    {R"re(^(\d+) field\(s\) where the header has at least (\d+)$)re", u"mf.imp.e.fields",
     u"полей: %1, а по заголовку нужно не меньше %2"},
    {R"re(^beat time (.*) is outside 0 \.\. 10\^7 s$)re", u"mf.imp.e.timerange",
     u"время удара %1 вне 0 … 10^7 с"},
    {R"re(^the beat time does not rise above the one before$)re", u"mf.imp.e.order",
     u"время удара не больше предыдущего"},
    {R"re(^no intervals in the file$)re", u"mf.imp.e.empty", u"в файле нет интервалов"},
    {R"re(^interval (.*) ms is outside 0 \.\. 65535 ms \(the file was read in seconds\)$)re",
     u"mf.imp.e.range_s", u"интервал %1 мс вне 0 … 65535 мс (файл прочитан в секундах)"},
    {R"re(^interval (.*) ms is outside 0 \.\. 65535 ms$)re", u"mf.imp.e.range",
     u"интервал %1 мс вне 0 … 65535 мс"},
    {R"re(^more than (\d+) lines$)re", u"mf.imp.e.lines", u"больше %1 строк"},
};

}  // namespace

QString LocalizedImportMessage(const std::string& message) {
  const QString text = QString::fromStdString(message);
  for (const TImportMessage& m : kImportMessages) {
    const QRegularExpressionMatch match =
        QRegularExpression(QString::fromLatin1(m.pattern)).match(text);
    if (match.hasMatch()) {
      // One pass over the text: a captured "%2" stays as it is.
      const QString out = LangText(m.id, QString::fromUtf16(m.russian));
      // The last captured index equals the number of groups that matched: 2 for a missing column
      // (its name and the columns present), 1 for a bad number, 0 for an empty file.
      return match.lastCapturedIndex() >= 2   ? out.arg(match.captured(1), match.captured(2))
             : match.lastCapturedIndex() == 1 ? out.arg(match.captured(1))
                                              : out;
    }
  }
  // A message without a pattern is shown as the parser wrote it.
  return text;
}

bool TRRImportPreview::Load(const QString& path, QString& error, TRRImportProgress* progress) {
  // Cleared first, so a failed or cancelled load leaves an empty preview and not the previous
  // file.
  Clear();
  error.clear();
  // The reasons the operator can act on, in the program's language; the open below is
  // what refuses.
  const QFileInfo info(path);
  if (info.isDir()) {
    error = LangText(u"mf.imp.err.folder", QStringLiteral("это папка, а не файл"));
    return false;
  }
  if (info.exists() && !info.isFile()) {
    error = LangText(u"mf.imp.err.special",
                     QStringLiteral("это не обычный файл (устройство или канал)"));
    return false;
  }
  const std::filesystem::path file(QFile::encodeName(path).toStdString());
  TInputFile in;
  std::string why;
  if (!in.Open(file, why)) {
    error = QString::fromStdString(why);
    return false;
  }
  // Shifting by 20 turns bytes into MiB: 67108864 would be shown as 64.
  const QString tooLarge =
      LangText(u"mf.imp.err.size", QStringLiteral("файл больше %1 МиБ")).arg(kMaxFileBytes >> 20);
  if (in.Size() > static_cast<std::uintmax_t>(kMaxFileBytes)) {
    error = tooLarge;
    return false;
  }
  if (progress != nullptr) {
    progress->Total = static_cast<qint64>(in.Size());
  }
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(in.Size()));
  std::vector<char> buffer(std::size_t{1} << 20);
  for (;;) {
    if (progress != nullptr && progress->Cancelled) {
      // Cancelling returns false with an empty error, which lets the caller tell it from a
      // failure. It is noticed between blocks of at most 1 MiB, and no longer once parsing has
      // begun.
      return false;
    }
    const std::ptrdiff_t got = in.Read(buffer.data(), buffer.size(), why);
    if (got < 0) {
      error = QString::fromStdString(why);
      return false;
    }
    if (got == 0) {
      break;
    }
    // Tested before appending, so `bytes` does not grow past the limit even if the file does.
    if (bytes.size() + got > kMaxFileBytes) {
      error = tooLarge;  // it grew while being read
      return false;
    }
    bytes.append(buffer.data(), got);
    if (progress != nullptr) {
      progress->Done = bytes.size();
    }
  }
  if (progress != nullptr) {
    progress->Parsing = true;
  }
  SetBytes(bytes, info.absoluteFilePath());
  // True means that the file was read; whether its contents could be parsed is told by `valid_`.
  return true;
}

void TRRImportPreview::SetBytes(const QByteArray& bytes, const QString& sourceName) {
  // The text is converted first, because both the header and the parser read `bytes_`. The unit
  // chosen earlier is kept, unlike the columns.
  bytes_ = Utf8OfTextFile(bytes);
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
  // An empty source name stands for "nothing loaded", so changing an option on an empty preview
  // does not report a parse error.
  if (source_.isEmpty()) {
    valid_ = false;
    return;
  }
  valid_ =
      ParseRRImport(std::string_view(bytes_.constData(), bytes_.size()), options_, result_, error_);
  if (!valid_) {
    // Drops whatever the parser had filled in before it failed.
    result_ = TRRImport{};
  }
}

QStringList TRRImportPreview::FirstLines(int count) const {
  QStringList lines;
  for (const QByteArray& line : Lines(bytes_, count)) {
    QString text = QString::fromUtf8(line);
    // A line of 200 characters is shown as its first 160 and an ellipsis.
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
  // Without intervals the summary keeps its defaults; the mean would divide by zero and the
  // minimum would not exist.
  if (!valid_ || rr.empty()) {
    return summary;
  }
  summary.Count = static_cast<int>(rr.size());
  // Intervals are in milliseconds: 800, 1000 and 900 add up to 2700, giving a duration of 2.7 s
  // and a mean of 900 ms.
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
  // The examination is given the file's name without its folder.
  if (!ImportExamination(participantFolder, result_, QFileInfo(source_).fileName(), examinationID,
                         why)) {
    error = QString::fromStdString(why);
    return false;
  }
  return true;
}

}  // namespace velmora
