// velmora-report: the report of an examination without a window, from the code the review
// uses (the same templates, values, conclusions and pictures).
//
//   velmora-report [--stage N | --dynamics] [--language NAME] [--participant KEY=VALUE ...]
//                  EXAM_FOLDER (--pdf OUT.pdf | --rtf OUT.rtf)
//
// EXAM_FOLDER is an examination folder (it holds "RR.bfd"); the participant's card is read
// from "Info.txt" of its parent folder, and --participant sets or replaces card values
// (name, age, height, weight, or the names of "Info.txt"). A folder without "RR.bfd" is a
// batch: every examination folder below it is reported into the folder given to --pdf or
// --rtf, named after its path. Exit status 0 when every report was written; 1 when they
// were, but the review's loading rules left part of a recording out (named on stderr, as
// every tool names it; for --dynamics also a session without an interval, which has no
// values in the charts); 2 when one was not written (also for a recording without an interval).

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "examination/examination_layout.h"
#include "examination/recording_beats.h"
#include "examination/recording_input.h"
#include "platform/command_line.h"
#include "review/dynamics_model.h"
#include "review/report_tool.h"

namespace {

using namespace velmora;

constexpr int kFailed = 2;

void Print(FILE* out, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), out);
}

void Usage(FILE* out) {
  Print(out, QStringLiteral(
                 "usage: velmora-report [--stage N | --dynamics] [--language NAME]\n"
                 "                      [--participant KEY=VALUE ...] EXAM_FOLDER\n"
                 "                      (--pdf OUT.pdf | --rtf OUT.rtf)\n"
                 "  --stage N        the report of session N (2 to 6) of a staged examination\n"
                 "  --dynamics       the dynamics of the training course (sessions 1 to 6)\n"
                 "  --language NAME  templates and texts of that language (default: language.ini)\n"
                 "  --participant    card values: name, age, height, weight\n"
                 "EXAM_FOLDER without RR.bfd: every examination below it, one report each,\n"
                 "written into the folder given to --pdf or --rtf.\n"));
}

bool Fail(const QString& message) {
  Print(stderr, QStringLiteral("velmora-report: ") + message + u'\n');
  return false;
}

// Examination folders below `root` (those holding "RR.bfd"), sorted by path.
QStringList ExaminationFolders(const QString& root) {
  QStringList folders;
  QDirIterator it(root, {QString::fromLatin1(kRRRecordName)}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    folders << QFileInfo(it.next()).absolutePath();
  folders.sort();
  return folders;
}

// One report: 0, kExitLeftOut when the review's loading rules left part of the recording
// out (named on stderr, as every tool names it), kFailed when no report was written.
int WriteOne(const TReportJob& job, const QString& folder, const QString& output,
             const TReportLanguage& language) {
  bool leftOut = false;
  // The sessions the report reads: its own, or every one of the course for the dynamics,
  // where a session without an interval only has no values in the charts (named).
  const int first = job.Dynamics ? 1 : job.Stage;
  const int last = job.Dynamics ? kExaminationStages : job.Stage;
  for (int session = first; session <= last; ++session) {
    const QString prefix = StagePrefix(QFileInfo(folder).absoluteFilePath() + u'/', session);
    const std::string bytes = QFile::encodeName(prefix).toStdString();
    const std::filesystem::path rr = bytes + kRRRecordName;
    std::error_code ec;
    if (!std::filesystem::exists(rr, ec))
      continue;
    TRRList beats;
    std::vector<std::string> notices;
    std::string why;
    const bool read = tools::LoadToolBeats(BeatFilesOf(bytes), beats, notices, why);
    for (const std::string& notice : notices)
      Fail(QFile::decodeName(QByteArray::fromStdString(notice)));
    leftOut = leftOut || !notices.empty();
    if (read)
      why = tools::TooFewBeats(rr, beats);
    if (!why.empty()) {
      Fail(QFile::decodeName(QByteArray::fromStdString(why)));
      if (!job.Dynamics)
        return kFailed;
      leftOut = true;
    }
  }
  QTextDocument document;
  QString error;
  if (!BuildReportJob(job, folder, language, &document, &error)) {
    Fail(error);
    return kFailed;
  }
  const bool pdf = job.Format == TReportFormat::Pdf;
  const bool saved = pdf ? SaveReportPdf(document, output, language.JobTitle, &error)
                         : SaveReportRtf(document, output, &error);
  if (!saved) {
    Fail(error);
    return kFailed;
  }
  return leftOut ? tools::kExitLeftOut : 0;
}

int Run(const QStringList& args) {
  TReportJob job;
  QString input;
  QString output;
  QString languageName;
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == u"-h" || arg == u"--help") {
      Usage(stdout);
      return 0;
    } else if (arg == u"--stage" && hasValue) {
      bool ok = false;
      job.Stage = args[++i].toInt(&ok);
      if (!ok || job.Stage < 1 || job.Stage > 6) {
        Fail(QStringLiteral("--stage takes a session number from 1 to 6"));
        return kFailed;
      }
    } else if (arg == u"--dynamics") {
      job.Dynamics = true;
    } else if (arg == u"--language" && hasValue) {
      languageName = args[++i];
    } else if (arg == u"--participant" && hasValue) {
      const QString value = args[++i];
      const qsizetype eq = value.indexOf(u'=');
      if (eq <= 0) {
        Fail(QStringLiteral("--participant takes KEY=VALUE, not ") + value);
        return kFailed;
      }
      job.Participant.append({value.left(eq), value.mid(eq + 1)});
    } else if ((arg == u"--pdf" || arg == u"--rtf") && hasValue) {
      job.Format = arg == u"--pdf" ? TReportFormat::Pdf : TReportFormat::Rtf;
      output = args[++i];
    } else if (arg.startsWith(u'-') || !input.isEmpty()) {
      Fail(QStringLiteral("unexpected argument ") + arg);
      Usage(stderr);
      return kFailed;
    } else {
      input = arg;
    }
  }
  if (input.isEmpty() || output.isEmpty() || (job.Dynamics && job.Stage > 0)) {
    Usage(stderr);
    return kFailed;
  }
  if (!QFileInfo(input).isDir()) {
    Fail(input + QStringLiteral(": not a folder"));
    return kFailed;
  }
  const TReportLanguage language =
      LoadReportLanguage(QCoreApplication::applicationDirPath(), languageName);
  if (!language.Warning.isEmpty())
    Fail(language.Warning.trimmed().replace(u'\n', QStringLiteral("; ")));

  const QString root = QFileInfo(input).absoluteFilePath();
  if (QFileInfo::exists(root + QStringLiteral("/RR.bfd")))
    return WriteOne(job, root, output, language);

  const QStringList folders = ExaminationFolders(root);
  if (folders.isEmpty()) {
    Fail(input + QStringLiteral(": no examination (RR.bfd) in this folder"));
    return kFailed;
  }
  if (!QDir().mkpath(output)) {
    Fail(output + QStringLiteral(": the output folder cannot be made"));
    return kFailed;
  }
  const QString extension =
      job.Format == TReportFormat::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".rtf");
  int status = 0;
  for (const QString& folder : folders) {
    QString name = QDir(root).relativeFilePath(folder);
    name.replace(u'/', u'_');
    status =
        std::max(status, WriteOne(job, folder, QDir(output).filePath(name + extension), language));
  }
  return status;
}

}  // namespace

// Qt's notes about the offscreen platform (no runtime folder, no font hinting) are no
// failure of a report: stderr keeps one line per failed report.
static void QuietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    Print(stderr, QStringLiteral("velmora-report: ") + message + u'\n');
}

int main(int argc, char** argv) {
  if (velmora::tools::PrintVersionIfAsked("velmora-report", argc, argv)) {
    return velmora::tools::kExitOk;
  }
  // Reports are made where no display may be: charts and text are drawn off screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQtNotes);
  QApplication app(argc, argv);
  return Run(app.arguments());
}
