// Started from a copy in a test folder: prints the program folder the start-up fixes
// for this executable (exit 0), or the reason it refuses to start (stderr, exit 2).
// With "--data" also the data folder and the current folder after the start-up.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstring>

#include "storage/program_paths.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString error;
  if (!velmora::InitProgramPathsForThisProgram(&error)) {
    std::fprintf(stderr, "%s\n", error.toUtf8().constData());
    return 2;
  }
  std::printf("%s\n", velmora::ProgramPaths().ProgramFolder.toUtf8().constData());
  if (argc == 2 && std::strcmp(argv[1], "--data") == 0) {
    std::printf("%s\n%s\n", velmora::ProgramPaths().DataFolder.toUtf8().constData(),
                QDir::currentPath().toUtf8().constData());
  }
  return 0;
}
