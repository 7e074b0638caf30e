// Every tool that reads a recording, on the same damaged recordings: each loads it by the
// review's rules and names what was left out with the same line and the same exit status.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/record_codec.h"
#include "platform/whole_file.h"

namespace velmora {
namespace {

// Status is the tool's exit code, or -1 after a crash, a value that none of the tests expects.
struct TToolRun {
  int Status = -1;
  QString Errors;
};

// Runs one of the built programs and blocks until it ends, for at most 120 seconds. Only the error
// stream is kept, as the tools name there what they left out.
TToolRun RunTool(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(QStringLiteral(VELMORA_PROGRAM_DIR) + u'/' + program, args);
  process.waitForFinished(120000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromLocal8Bit(process.readAllStandardError())};
}

// 300 beats about 800 ms apart.
std::vector<TRecordPair> Beats() {
  std::vector<TRecordPair> beats;
  double t = 0.5;
  for (int i = 0; i < 300; ++i) {
    beats.push_back({static_cast<float>(t), 800.0f});
    // The step cycles through 0.76, 0.78, 0.80, 0.82 and 0.84 s, so five beats take exactly 4 s on
    // average 0.8 s apart. Times rise strictly, which means an undamaged recording loses no beat
    // to the rules.
    t += 0.8 + 0.02 * ((i % 5) - 2);
  }
  return beats;
}

TEST(DamagedInput, EveryToolLeavesOutAndNamesTheSameThings) {
  // Damage gets both the folder and the beats, since some cases spoil a file beside the recording
  // and others the recording itself.
  struct TCase {
    std::string Name;
    std::function<void(const std::filesystem::path& exam, std::vector<TRecordPair>& beats)> Damage;
    QString Line;    // after "<program>: <exam>/"
    int Status = 1;  // 1: done without what was left out; 2: nothing written
  };
  // Shared by three cases that each spoil one beat. For the one out of order, beat 9 gets the time
  // of beat 5, 4.5 s, which is not after beat 8 at 6.84 s, so it goes. Beat 10 at 8.5 s is then
  // compared with beat 8 and stays, which keeps the count at 1.
  const QString leftOut = QStringLiteral(
      "RR.bfd: 1 beats left out (time unreadable, negative or not after the one "
      "before)");
  const std::vector<TCase> cases = {
      {"a time that is not a number",
       [](const auto&, auto& beats) { beats[9].Time = std::nanf(""); }, leftOut},
      {"beats out of order", [](const auto&, auto& beats) { beats[9].Time = beats[5].Time; },
       leftOut},
      {"a time before the recording's start",
       [](const auto&, auto& beats) { beats[0].Time = -0.3f; }, leftOut},
      {"a part record at the end", [](const auto&, auto&) {},
       QStringLiteral("RR.bfd: a part record at the end left out (5 bytes)")},
      {"badrr.dat a folder",
       [](const std::filesystem::path& exam, auto&) {
         // The file has to go first, because a folder cannot be created under a name that is
         // taken.
         std::filesystem::remove(exam / "badrr.dat");
         std::filesystem::create_directory(exam / "badrr.dat");
       },
       QStringLiteral("badrr.dat: is a folder, not a file; nothing excluded")},
      {"badrr.dat far too large",
       [](const std::filesystem::path& exam, auto&) {
         // 65 shifted by 20 bits is 65 MiB, or 68157440 bytes, the number the expected line
         // quotes.
         std::filesystem::resize_file(exam / "badrr.dat", std::uintmax_t{65} << 20);
       },
       QStringLiteral("badrr.dat: too large (68157440 bytes); nothing excluded")},
      {"no beats, only the header", [](const auto&, auto& beats) { beats.clear(); },
       QStringLiteral("RR.bfd: no interval to analyse (0 beats)"), 2},
      {"one beat", [](const auto&, auto& beats) { beats.resize(1); },
       QStringLiteral("RR.bfd: no interval to analyse (1 beats)"), 2},
      {"one beat left after the rules",
       [](const auto&, auto& beats) {
         // Two beats are stored but the second has no readable time, so the count in the message
         // is that of the beats left, not of those in the file.
         beats.resize(2);
         beats[1].Time = std::nanf("");
       },
       QStringLiteral("RR.bfd: no interval to analyse (1 beats)"), 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QTemporaryDir dir;
    const std::filesystem::path participant = dir.path().toStdString() + "/Student0001_Test";
    const std::filesystem::path exam = participant / "Testblock0001";
    std::filesystem::create_directories(exam);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(participant / "Info.txt", "Name=Test\r\n", error));
    ASSERT_TRUE(
        WriteFileAtomically(exam / "Info.txt", "Date=05-03-2026 14:30\r\nStatus=1\r\n", error));
    // The side files are written whole before the damage is done, so that a case can replace or
    // enlarge them.
    ASSERT_TRUE(WriteFileAtomically(exam / "badrr.dat", "3\r\n", error));
    std::vector<TRecordPair> beats = Beats();
    // Has to run before the beats are encoded, or its changes to them would not reach RR.bfd.
    c.Damage(exam, beats);
    std::string bytes = EncodeRecordFile("Test", beats);
    // Damage sees only beats, not encoded bytes, so this case is carried out here and found by its
    // name; renaming it in the table means renaming it here. The five bytes follow complete
    // records, so all 300 beats remain usable.
    if (c.Name == "a part record at the end")
      bytes += "\x01\x02\x03\x04\x05";
    ASSERT_TRUE(WriteFileAtomically(exam / "RR.bfd", bytes, error)) << error;

    const QString folder = QString::fromStdString(exam.string());
    const QString out = dir.path();
    const QString line = folder + u'/' + c.Line;
    // The first tool takes the recording's path and the other two the examination folder, yet the
    // same line with the same full path is expected from all three.
    for (const auto& [program, args] : std::vector<std::pair<QString, QStringList>>{
             {QStringLiteral("velmora-hrv"), {folder + QStringLiteral("/RR.bfd")}},
             {QStringLiteral("velmora-export"),
              {folder, QStringLiteral("--csv"), out + QStringLiteral("/beats.csv")}},
             {QStringLiteral("velmora-report"),
              {folder, QStringLiteral("--rtf"), out + QStringLiteral("/report.rtf")}}}) {
      SCOPED_TRACE(program.toStdString());
      const TToolRun run = RunTool(program, args);
      EXPECT_EQ(run.Status, c.Status) << run.Errors.toStdString();
      // The line is searched for rather than compared with the whole output, so a tool may print
      // more; the closing newline makes sure that the message ends where expected.
      EXPECT_TRUE(run.Errors.contains(program + QStringLiteral(": ") + line + u'\n'))
          << run.Errors.toStdString();
    }
    // Status 1 still delivers the output, while status 2 must leave no file behind. The first tool
    // is given no output path, so there is nothing to look for from it.
    EXPECT_EQ(QFile::exists(out + QStringLiteral("/beats.csv")), c.Status == 1);
    EXPECT_EQ(QFile::exists(out + QStringLiteral("/report.rtf")), c.Status == 1);
  }
}

// An examination folder below a participant's, with Info.txt files and an RR.bfd of
// Beats().
std::filesystem::path MakeExamination(const QTemporaryDir& dir, const std::string& date) {
  // Writes no badrr.dat: an examination without one is complete, as the export with exit status 0
  // further down shows.
  const std::filesystem::path participant = dir.path().toStdString() + "/Student0001_Test";
  const std::filesystem::path exam = participant / "Testblock0001";
  std::filesystem::create_directories(exam);
  std::string error;
  EXPECT_TRUE(WriteFileAtomically(participant / "Info.txt", "Name=Test\r\n", error));
  EXPECT_TRUE(WriteFileAtomically(exam / "Info.txt", "Date=" + date + "\r\nStatus=1\r\n", error));
  EXPECT_TRUE(WriteFileAtomically(exam / "RR.bfd", EncodeRecordFile("Test", Beats()), error));
  return exam;
}

// Only the export reads the examination's start: one it cannot take is named, not
// replaced silently by EDF+'s "unknown" date.
TEST(DamagedInput, AnUnreadableDateIsNamedAndWrittenAsUnknown) {
  // A day that does not exist, a text that is no date, and a real date before 1985, which EDF's
  // two-digit year cannot express.
  for (const std::string date : {"31-02-2026 14:30", "yesterday", "05-03-1900 10:00"}) {
    SCOPED_TRACE(date);
    QTemporaryDir dir;
    const std::filesystem::path exam = MakeExamination(dir, date);
    const QString folder = QString::fromStdString(exam.string());
    const QString edf = dir.path() + QStringLiteral("/out.edf");
    const TToolRun run =
        RunTool(QStringLiteral("velmora-export"), {folder, QStringLiteral("--edf"), edf});
    EXPECT_EQ(run.Status, 1) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("velmora-export: ") + folder +
                                    QStringLiteral("/Info.txt: the date \"") +
                                    QString::fromStdString(date) +
                                    QStringLiteral("\" cannot be read; the start is written as "
                                                   "unknown (01.01.85 00.00.00)\n")))
        << run.Errors.toStdString();
    QFile file(edf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The EDF header starts with fields of 8, 80 and 80 bytes, so the start date is at offset 168;
    // date and time take 8 bytes each and end at 184.
    EXPECT_EQ(file.read(184).mid(168), QByteArrayLiteral("01.01.8500.00.00"));
  }
  // The counterpart with a readable date: exit status 0 shows that the 1 above comes from the date
  // alone.
  QTemporaryDir dir;
  const QString folder = QString::fromStdString(MakeExamination(dir, "05-03-2026 14:30").string());
  const TToolRun run = RunTool(QStringLiteral("velmora-export"),
                               {folder, QStringLiteral("--edf"), dir.path() + "/out.edf"});
  EXPECT_EQ(run.Status, 0) << run.Errors.toStdString();
}

// The dynamics of a course reads every session's beats: what the rules leave out of one
// is named as in the report of that session.
TEST(DamagedInput, TheDynamicsNamesWhatWasLeftOutOfEachSession) {
  QTemporaryDir dir;
  // This makes session 1, which stays intact. Session 2 then gets one beat without a readable time
  // and session 3 no beats at all.
  const std::filesystem::path exam = MakeExamination(dir, "05-03-2026 14:30");
  std::vector<TRecordPair> beats = Beats();
  beats[9].Time = std::nanf("");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(exam / "2_RR.bfd", EncodeRecordFile("Test", beats), error));
  ASSERT_TRUE(WriteFileAtomically(exam / "3_RR.bfd", EncodeRecordFile("Test", {}), error));
  const QString folder = QString::fromStdString(exam.string());
  const TToolRun run = RunTool(
      QStringLiteral("velmora-report"),
      {QStringLiteral("--dynamics"), folder, QStringLiteral("--rtf"), dir.path() + "/d.rtf"});
  // A session without intervals would end a single report with status 2; here the other sessions
  // still give something to write, so the status is 1 and the file exists.
  EXPECT_EQ(run.Status, 1) << run.Errors.toStdString();
  EXPECT_TRUE(run.Errors.contains(
      QStringLiteral("velmora-report: ") + folder +
      QStringLiteral("/2_RR.bfd: 1 beats left out (time unreadable, negative or not after the "
                     "one before)\n")))
      << run.Errors.toStdString();
  EXPECT_TRUE(run.Errors.contains(QStringLiteral("velmora-report: ") + folder +
                                  QStringLiteral("/3_RR.bfd: no interval to analyse (0 beats)\n")))
      << run.Errors.toStdString();
  EXPECT_TRUE(QFile::exists(dir.path() + "/d.rtf"));
}

}  // namespace
}  // namespace velmora
