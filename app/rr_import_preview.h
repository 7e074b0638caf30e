#pragma once

// What the "Import RR intervals" dialog decides, without widgets: the file's bytes read
// once, parsed again whenever the operator overrides the unit or a column, the summary
// and the first lines shown, and the examination made from the parse on OK.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>

#include "interchange/rr_import.h"

namespace velmora {

struct TRRImportSummary {
  int Count = 0;         // intervals
  double DurationS = 0;  // their sum
  double MeanMs = 0;
  double MinMs = 0;
  double MaxMs = 0;
};

// How far a Load has come, shared with the thread that runs it. Cancelled stops the
// reading; a parse that has begun runs to its end (at most kMaxImportLines lines).
struct TRRImportProgress {
  std::atomic<qint64> Done{0};   // bytes read
  std::atomic<qint64> Total{0};  // bytes to read
  std::atomic<bool> Parsing{false};
  std::atomic<bool> Cancelled{false};
};

// A value: a copy can be loaded or parsed in another thread and then take the place of
// the one shown.
class TRRImportPreview {
 public:
  // Larger files are refused before they are read (a day of beats is about 1 MiB).
  static constexpr qint64 kMaxFileBytes = qint64{256} << 20;

  // Reads `path` and parses it with the current overrides. Only a regular file is read
  // (a FIFO or a device is refused before a byte is read, as the command-line tools do),
  // of at most kMaxFileBytes. False with `error` when the file cannot be read or
  // `progress` was cancelled (then `error` is empty); the preview is then empty.
  bool Load(const QString& path, QString& error, TRRImportProgress* progress = nullptr);
  // The same for bytes at hand (UTF-8, or UTF-16 as spreadsheets save "Unicode text");
  // `sourceName` is what the examination records as source.
  void SetBytes(const QByteArray& bytes, const QString& sourceName);
  void Clear();

  // Overrides; each parses again. An empty column name: found by the parser.
  void SetUnit(TRRUnit unit);
  void SetColumn(const QString& column);
  void SetTimeColumn(const QString& column);
  TRRUnit Unit() const { return options_.Unit; }
  // The columns chosen (empty: found by the parser).
  QString Column() const { return QString::fromStdString(options_.Column); }
  QString TimeColumn() const { return QString::fromStdString(options_.TimeColumn); }

  bool HasFile() const { return !source_.isEmpty(); }
  const QString& Source() const { return source_; }
  bool Valid() const { return valid_; }
  const TRRImport& Result() const { return result_; }
  const TRRImportError& Error() const { return error_; }

  // The names of a table's header row (empty for a plain list or without a file).
  const QStringList& Header() const { return header_; }
  // The first `count` lines of the file as text (UTF-8; long lines cut).
  QStringList FirstLines(int count) const;
  // Zero when the parse failed.
  TRRImportSummary Summary() const;

  // Creates the examination in the participant's folder; false with `error` otherwise
  // (then nothing was created).
  bool CreateExamination(const QString& participantFolder, QString& examinationID,
                         QString& error) const;

 private:
  void Parse();

  QByteArray bytes_;
  QString source_;
  TRRImportOptions options_;
  TRRImport result_;
  TRRImportError error_;
  bool valid_ = false;
  QStringList header_;
};

// The parser's message in the program's language, "line N: " given separately by the
// caller; a message not known here stays as the parser wrote it.
QString LocalizedImportMessage(const std::string& message);

}  // namespace velmora
