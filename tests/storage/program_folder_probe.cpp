// Started from a copy in a test folder: prints the program folder the start-up fixes
// for this executable (exit 0), or the reason it refuses to start (stderr, exit 2).
#include <QCoreApplication>
#include <cstdio>

#include "storage/program_paths.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString error;
  if (!velmora::InitProgramPathsForThisProgram(&error)) {
    std::fprintf(stderr, "%s\n", error.toUtf8().constData());
    return 2;
  }
  std::printf("%s\n", velmora::ProgramPaths().ProgramFolder.toUtf8().constData());
  return 0;
}
