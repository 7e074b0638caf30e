// Writes an examination made from the reference ECG into a folder, for looking at its
// reports (tests/report/look_at_reports.sh):  make_reference_exam ROOT [SESSIONS [SECONDS]]

#include <QCoreApplication>
#include <cstdio>

#include "tests/report/reference_exam.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: make_reference_exam ROOT [SESSIONS [SECONDS]]\n");
    return 2;
  }
  const int sessions = args.size() > 2 ? args[2].toInt() : 1;
  const double seconds = args.size() > 3 ? args[3].toDouble() : 305;
  velmora::test::ReferenceExam exam;
  QString error;
  if (!velmora::test::MakeReferenceExam(args[1], sessions, seconds, &exam, &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  std::printf("%s\n", qPrintable(exam.ExamFolder));
  return 0;
}
