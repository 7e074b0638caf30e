// velmora-record, the program laid into the program folder: its command line, and that it
// writes the same record files as a run driven here on a stepped clock for the same
// emulated input (byte for byte: the header holds only the participant's name).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "sessions/core/session_run.h"
#include "tests/support/session_support.h"

namespace velmora {
namespace {

struct TToolRun {
  // Stays -1 when the program did not start, crashed or ran out of time, which matches neither the
  // 0 nor the 2 the tests expect.
  int Status = -1;
  QString Out;
  QString Err;
};

TToolRun RunTool(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(VELMORA_PROGRAM_DIR "/velmora-record"), arguments);
  TToolRun run;
  // The wait also fails if the program never started. After a crash the exit code means nothing,
  // so the exit status is checked before it is read.
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
    return run;
  }
  run.Status = process.exitCode();
  run.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.Err = QString::fromLocal8Bit(process.readAllStandardError());
  return run;
}

// A file that cannot be opened reads as empty, so two absent files would compare equal; callers
// must check separately that the files exist.
QByteArray Bytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(RecordTool, RefusesABadCommandLineWithStatus2) {
  QTemporaryDir dir;
  const QString folder = dir.path();
  // In order: no arguments, an unknown device, a zero length, a number with trailing text, an
  // unknown option and a folder that does not exist.
  const QStringList cases[] = {
      {},
      {QStringLiteral("--device"), QStringLiteral("ekg"), folder},
      {QStringLiteral("--seconds"), QStringLiteral("0"), folder},
      {QStringLiteral("--seconds"), QStringLiteral("5s"), folder},
      {QStringLiteral("--bogus"), folder},
      {folder + QStringLiteral("/missing")},
  };
  for (const QStringList& arguments : cases) {
    SCOPED_TRACE(qPrintable(arguments.join(u' ')));
    const TToolRun run = RunTool(arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_FALSE(run.Err.isEmpty());
    // A refusal has to come before any record file is created.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
  }
  EXPECT_TRUE(RunTool({folder + QStringLiteral("/missing")})
                  .Err.startsWith(QStringLiteral("velmora-record: ")));
}

TEST(RecordTool, WritesTheFilesOfARunOnTheSameEmulatedInput) {
  const struct {
    const char* Device;
    TDeviceModel Model;
    int Seconds;
    QStringList Files;
  } cases[] = {
      {"ecg", TDeviceModel::EcgRecorder, 2, {"ECG.bfd", "RR.bfd"}},
      {"pulse", TDeviceModel::PulseSensor, 3, {"RR.bfd"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Device);
    QTemporaryDir dir;
    // The trailing slash is needed because file names are appended directly to these paths.
    const QString byRun = dir.path() + QStringLiteral("/run/");
    const QString byTool = dir.path() + QStringLiteral("/tool/");
    ASSERT_TRUE(QDir().mkpath(byRun));
    ASSERT_TRUE(QDir().mkpath(byTool));

    // The options keep a pointer to this clock, so it is declared before the run and outlives it.
    testing::TManualClock clock;
    TDeviceOptions options;
    options.ProgramFolder = QStringLiteral(VELMORA_PROGRAM_DIR "/");
    options.EmulationDevice = true;
    options.Clock = &clock;
    TMonitoringSetup setup;
    setup.SID = byRun;
    setup.OwnerName = QStringLiteral("Sidorova");
    // Must agree with the expected file list: only the ECG recorder case has an ECG.bfd.
    setup.WithEcg = c.Model == TDeviceModel::EcgRecorder;
    setup.Length = c.Seconds;
    TSessionRun run(MakeBeatSource(c.Model, options), setup);
    ASSERT_TRUE(run.Open());
    run.StartRecording();
    // The stepped clock moves only here, so the run does not wait for real time. The cap of 1000
    // ticks keeps a run that never ends from hanging the test.
    for (int tick = 0; tick < 1000 && !run.IsEnded(); ++tick) {
      clock.Now += 100;
      run.Tick();
    }
    run.Finish();
    ASSERT_TRUE(run.Result().Recorded());

    // Device, length and owner repeat the setup above; a different owner would change the header
    // and break the byte comparison.
    const TToolRun tool =
        RunTool({QStringLiteral("--device"), QLatin1String(c.Device), QStringLiteral("--emulation"),
                 QStringLiteral("--seconds"), QString::number(c.Seconds), QStringLiteral("--owner"),
                 QStringLiteral("Sidorova"), byTool});
    EXPECT_EQ(tool.Status, 0) << qPrintable(tool.Err);
    EXPECT_TRUE(tool.Err.isEmpty()) << qPrintable(tool.Err);
    // The listing is sorted by name, so the expected files must be listed in that order too. It
    // also proves that the tool's files exist before their bytes are compared.
    EXPECT_EQ(QDir(byTool).entryList(QDir::Files, QDir::Name), c.Files);
    for (const QString& name : c.Files) {
      SCOPED_TRACE(qPrintable(name));
      const QByteArray expected = Bytes(byRun + name);
      EXPECT_GT(run.Result().RRRecords, 0);
      // Comparing inside EXPECT_TRUE keeps the binary contents out of a failure message.
      EXPECT_TRUE(Bytes(byTool + name) == expected);
      // The tool names each written file by its native path, followed by a tab.
      EXPECT_TRUE(tool.Out.contains(QDir::toNativeSeparators(byTool + name) + u'\t'))
          << qPrintable(tool.Out);
    }
  }
}

}  // namespace
}  // namespace velmora
