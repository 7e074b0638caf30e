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
#include "acquisition/whole_file.h"

namespace velmora {
namespace {

struct TToolRun {
  int Status = -1;
  QString Errors;
};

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
    t += 0.8 + 0.02 * ((i % 5) - 2);
  }
  return beats;
}

TEST(DamagedInput, EveryToolLeavesOutAndNamesTheSameThings) {
  struct TCase {
    std::string Name;
    std::function<void(const std::filesystem::path& exam, std::vector<TRecordPair>& beats)> Damage;
    QString Line;  // after "<program>: <exam>/"
  };
  const std::vector<TCase> cases = {
      {"a time that is not a number",
       [](const auto&, auto& beats) { beats[9].Time = std::nanf(""); },
       QStringLiteral("RR.bfd: 1 beats left out (time unreadable or not after the one before)")},
      {"beats out of order", [](const auto&, auto& beats) { beats[9].Time = beats[5].Time; },
       QStringLiteral("RR.bfd: 1 beats left out (time unreadable or not after the one before)")},
      {"a part record at the end", [](const auto&, auto&) {},
       QStringLiteral("RR.bfd: a part record at the end left out (5 bytes)")},
      {"badrr.dat a folder",
       [](const std::filesystem::path& exam, auto&) {
         std::filesystem::remove(exam / "badrr.dat");
         std::filesystem::create_directory(exam / "badrr.dat");
       },
       QStringLiteral("badrr.dat: is a folder, not a file; nothing excluded")},
      {"badrr.dat far too large",
       [](const std::filesystem::path& exam, auto&) {
         std::filesystem::resize_file(exam / "badrr.dat", std::uintmax_t{65} << 20);
       },
       QStringLiteral("badrr.dat: too large (68157440 bytes); nothing excluded")},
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
    ASSERT_TRUE(WriteFileAtomically(exam / "badrr.dat", "3\r\n", error));
    std::vector<TRecordPair> beats = Beats();
    c.Damage(exam, beats);
    std::string bytes = EncodeRecordFile("Test", beats);
    if (c.Name == "a part record at the end")
      bytes += "\x01\x02\x03\x04\x05";
    ASSERT_TRUE(WriteFileAtomically(exam / "RR.bfd", bytes, error)) << error;

    const QString folder = QString::fromStdString(exam.string());
    const QString out = dir.path();
    const QString line = folder + u'/' + c.Line;
    for (const auto& [program, args] : std::vector<std::pair<QString, QStringList>>{
             {QStringLiteral("velmora-hrv"), {folder + QStringLiteral("/RR.bfd")}},
             {QStringLiteral("velmora-export"),
              {folder, QStringLiteral("--csv"), out + QStringLiteral("/beats.csv")}},
             {QStringLiteral("velmora-report"),
              {folder, QStringLiteral("--rtf"), out + QStringLiteral("/report.rtf")}}}) {
      SCOPED_TRACE(program.toStdString());
      const TToolRun run = RunTool(program, args);
      EXPECT_EQ(run.Status, 1) << run.Errors.toStdString();
      EXPECT_TRUE(run.Errors.contains(program + QStringLiteral(": ") + line + u'\n'))
          << run.Errors.toStdString();
    }
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("/beats.csv")));
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("/report.rtf")));
  }
}

}  // namespace
}  // namespace velmora
