#pragma once

// A monitoring killed while it records: a child process writes ECG samples and RR beats
// into an examination folder through the session recorder, as the session windows do,
// until the parent kills it with SIGKILL once enough beats are on disk.

#include <QFileInfo>
#include <QString>

#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <csignal>

#include "acquisition/record_file.h"
#include "sessions/core/session_recorder.h"

namespace velmora::testing {

// True when the child recorded at least `beats` beats and died of SIGKILL.
inline bool RecordUntilKilled(const QString& folder, const QString& ownerName, qint64 beats) {
  const qint64 wanted = RecordFileHeader(ownerName).size() + beats * qint64(kRecordSize);
  const pid_t child = ::fork();
  if (child < 0) {
    return false;
  }
  if (child == 0) {
    TSessionRecorder recorder;
    if (!recorder.Start(folder, 1, true, ownerName)) {
      ::_exit(3);
    }
    for (long i = 0;; ++i) {
      const double t = double(i) / 500;
      recorder.WriteEcg(t, float(100 * std::sin(t * 6.28)));
      if (i % 400 == 399) {
        recorder.WriteRR(t, 800);
      }
      if (i % 100 == 0) {
        ::usleep(200);
      }
    }
  }
  // A bound on the wait, not a measurement: the child writes thousands of beats a second.
  bool enough = false;
  for (int i = 0; i < 30000 && !enough; ++i) {
    enough = QFileInfo(folder + QStringLiteral("RR.bfd")).size() >= wanted;
    if (!enough) {
      ::usleep(1000);
    }
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  return enough && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace velmora::testing
