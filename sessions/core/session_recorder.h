#pragma once

// The record files of one session (or trial) N in an examination folder: "ECG.bfd" and
// "RR.bfd" for N = 1, "N_ECG.bfd" and "N_RR.bfd" after. Creating them replaces files of
// the same name, and a new "RR.bfd" takes the old beats' "badrr.dat" and "RRpair.dat"
// with it; closing happens on Stop, on the next Start and on destruction.
//
// Unlike the bare record file helpers it remembers what it created and what went wrong
// (which file, why), so that the run's result is what was written, not a look at the folder.

#include <QString>
#include <QStringList>
#include <vector>

namespace velmora {

class TSessionRecorder {
 public:
  TSessionRecorder() = default;
  ~TSessionRecorder();
  TSessionRecorder(const TSessionRecorder&) = delete;
  TSessionRecorder& operator=(const TSessionRecorder&) = delete;

  // Closes any open files, then creates the files of session n in folder sid (the ECG
  // record only withEcg). ownerName goes into the headers. False when a file could
  // not be created; Problem() then says which and why.
  bool Start(const QString& sid, int n, bool withEcg, const QString& ownerName);
  // Closes both files; closing closed files does nothing. A beat recording past the
  // millisecond range of its 32-bit seconds gets "RRpair.dat" with its exact times.
  void Stop();

  // One (time s, value) record; false when nothing was written (file not open, or the
  // write failed, which is remembered as a problem once).
  bool WriteEcg(double t, float value);
  bool WriteRR(double t, float rr);

  bool IsRecording() const { return DH_ECG >= 0 || DH_RR >= 0; }
  // The record files the last Start created (full names), whatever happened to them after.
  const QStringList& Files() const { return Created; }
  // Every record file created since construction or ForgetFiles() (a course of sessions).
  const QStringList& AllFiles() const { return CreatedAll; }
  void ForgetFiles() { CreatedAll.clear(); }
  // Records written since the last Start.
  long long EcgRecords() const { return EcgCount; }
  long long RRRecords() const { return RRCount; }
  // "file: reason" of each failure since the last Start, joined by "; "; empty when
  // all went well.
  const QString& Problem() const { return LastProblem; }
  // Increases with each new problem, so that a window shows each once.
  int ProblemCount() const { return Problems; }

  int DH_ECG = -1;
  int DH_RR = -1;

 private:
  int Create(const QString& prefix, const QString& stem, const QString& ownerName);
  bool Write(int& handle, const QString& stem, double t, float value, long long& count);
  void Report(const QString& fileName, const QString& reason);
  void AddProblem(const QString& text);

  QString Prefix;
  // The beat times written to "RR.bfd" (ms), for "RRpair.dat" when one needs it.
  std::vector<double> RRTimesMs;
  bool RRNeedsExactTimes = false;
  long long EcgCount = 0;
  long long RRCount = 0;
  QStringList Created;
  QStringList CreatedAll;
  QStringList StartProblems;
  QString LastProblem;
  int Problems = 0;
};

}  // namespace velmora
