#pragma once

// Runs the velmora-ecg program from the build's program folder.

#include <QProcess>
#include <QStringList>

#include <string>
#include <vector>

namespace velmora::test {

struct ToolResult {
  int exitCode = -1;
  std::string out, err;
};

inline ToolResult RunEcgTool(const std::vector<std::string>& args) {
  QProcess process;
  QStringList list;
  for (const std::string& a : args)
    list << QString::fromStdString(a);
  process.start(QStringLiteral(VELMORA_PROGRAM_DIR "/velmora-ecg"), list);
  ToolResult result;
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
    result.err = "velmora-ecg did not finish: " + process.errorString().toStdString();
    return result;
  }
  result.exitCode = process.exitCode();
  result.out = process.readAllStandardOutput().toStdString();
  result.err = process.readAllStandardError().toStdString();
  return result;
}

}  // namespace velmora::test
