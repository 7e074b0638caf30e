#pragma once

// Runs the command-line programs (velmora-ecg, velmora-emu) from the build's program folder.

#include <QProcess>
#include <QStringList>

#include <string>
#include <vector>

namespace velmora::test {

struct ToolResult {
  int exitCode = -1;
  std::string out, err;
};

// Runs a program of the program folder. `fileSizeBlocks` > 0 limits the size of every
// file it writes to that many 512-byte blocks, as a full disk would (writes beyond it
// fail with EFBIG instead of killing the program).
inline ToolResult RunProgramTool(const std::string& program, const std::vector<std::string>& args,
                                 int fileSizeBlocks = 0) {
  QProcess process;
  QStringList list;
  for (const std::string& a : args)
    list << QString::fromStdString(a);
  const QString path = QStringLiteral(VELMORA_PROGRAM_DIR "/") + QString::fromStdString(program);
  if (fileSizeBlocks > 0) {
    list.prepend(path);
    list.prepend(
        QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\"").arg(fileSizeBlocks));
    list.prepend(QStringLiteral("-c"));
    process.start(QStringLiteral("/bin/sh"), list);
  } else {
    process.start(path, list);
  }
  ToolResult result;
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
    result.err = program + " did not finish: " + process.errorString().toStdString();
    return result;
  }
  result.exitCode = process.exitCode();
  result.out = process.readAllStandardOutput().toStdString();
  result.err = process.readAllStandardError().toStdString();
  return result;
}

inline ToolResult RunEcgTool(const std::vector<std::string>& args, int fileSizeBlocks = 0) {
  return RunProgramTool("velmora-ecg", args, fileSizeBlocks);
}

}  // namespace velmora::test
