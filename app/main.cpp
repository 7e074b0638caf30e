/*
 * Answers two informational options on the console; any other start sets up the Qt application and
 * passes it to RunVelmora, whose result becomes the exit code.
 */
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/startup.h"
#include "platform/version.h"

// `argc` counts the program name, so an option is recognised only as the sole argument: "velmora
// --help x" has argc 3 and starts the program normally.
int main(int argc, char* argv[]) {
  // Answered before any window, so they work without a display (and for help2man).
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("Velmora %s\n", velmora::kVersion);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "Usage: velmora [--help | --version]\n"
        "Heart-rate-variability assessment and biofeedback training.\n"
        "\n"
        "Without options the program window opens. The shipped files are read from the\n"
        "program folder; the database and everything else the program writes stay there\n"
        "while that folder is writable, otherwise they go to $XDG_DATA_HOME/velmora\n"
        "(~/.local/share/velmora).\n"
        "\n"
        "  --help     show this help and exit\n"
        "  --version  show the version and exit\n");
    return 0;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmora"));
  QApplication::setApplicationVersion(QString::fromLatin1(velmora::kVersion));
  return velmora::RunVelmora(app);
}
