/*
 * Keeps the state of a course across its sessions and derives a session's threshold from the RR
 * intervals of the one before. The order is BeginCourse(), ContinueAt() when an earlier course
 * goes on, then BeginSession(), StartRecording() and FinishSession() for each session. SDRR
 * carries the intervals from one session into the next. Result() reports from the recorder's file
 * list and the session counter.
 */
#include "sessions/core/training_course.h"

#include <QFileInfo>
#include <algorithm>

#include "acquisition/record_file.h"

namespace velmora {

// A mean of 800 ms at level 0.5 gives 800 * 1.015 = 812 ms and an axis of 406 .. 1218 ms.
TThreshold ComputeThreshold(std::vector<float>& sdrr, float level) {
  TThreshold result;
  result.ThresholdRR = TrimmedMeanRR(sdrr) * (1.0f + 0.03f * level);
  result.RRMin = std::max(result.ThresholdRR * 0.5f, 300.0f);
  result.RRMax = std::min(result.ThresholdRR * 1.5f, 1700.0f);
  return result;
}

int RecordedSessions(const QString& sid) {
  int n = 0;
  // Counting stops at the first gap: with records for sessions 1, 2 and 4 the result is 2.
  while (n < kExaminationStages &&
         QFileInfo::exists(StagePrefix(sid, n + 1) + QLatin1String(kRRRecordName))) {
    ++n;
  }
  return n;
}

std::vector<float> RecordedIntervals(const QString& sid, int n) {
  std::vector<float> intervals;
  const RecordViewPtr view(MapRecordFile(StagePrefix(sid, n) + QLatin1String(kRRRecordName)));
  if (view) {
    for (std::size_t i = 0; i < view->Count; ++i) {
      intervals.push_back(view->At(i).Value);
    }
  }
  return intervals;
}

void TTrainingCourse::ContinueAt(int n, std::vector<float> previousIntervals) {
  FirstSession = n;
  SessionNo = n;
  SDRR = std::move(previousIntervals);
}

void TTrainingCourse::BeginCourse(int flowerStages) {
  FirstSession = 1;
  Recorder.Stop();
  Recorder.ForgetFiles();
  IsRecorded = false;
  Flower = TFlowerGrowth(flowerStages);
  Flower.NewCourse();
  SDRR.clear();
  SessionNo = 1;
}

TThreshold TTrainingCourse::BeginSession(int n, float level) {
  SessionNo = n;
  IsRecorded = false;
  DispRR = 0;
  TimeBase.RequestRebase();
  Flower.NewSession();
  ThresholdShown = n > 1;
  TThreshold axis;  // session 1: 300 .. 1700 ms
  if (n > 1) {
    // Must run before SDRR is emptied below: the list still holds the previous session's
    // intervals.
    axis = ComputeThreshold(SDRR, level);
    ThresholdRR = axis.ThresholdRR;
    LastThreshold = axis;
  }
  SDRR.clear();
  return axis;
}

void TTrainingCourse::StartRecording() {
  // No file opens here; the engines' Process() does that when it meets the pending rebase with
  // IsRecorded set.
  TimeBase.RequestRebase();
  IsRecorded = true;
}

void TTrainingCourse::StopRecording() {
  IsRecorded = false;
  Recorder.Stop();
}

void TTrainingCourse::FinishSession() {
  StopRecording();
  // After the sixth session the counter reaches 7, which is what IsCourseOver() tests.
  // StopRecording() alone leaves it as it is, so an aborted session does not count.
  ++SessionNo;
}

TRunResult TTrainingCourse::Result() const {
  TRunResult result;
  result.Started = !Recorder.AllFiles().isEmpty();
  result.WithEcg = Setup.WithEcg;
  result.Files = Recorder.AllFiles();
  result.EcgRecords = Recorder.EcgRecords();
  result.RRRecords = Recorder.RRRecords();
  result.Problem = Recorder.Problem();
  // What the course wrote, not what the folder holds (earlier files may lie there).
  result.Made = Recorder.AllFiles().contains(StagePrefix(Setup.SID, FirstSession) +
                                             QLatin1String(FirstRecordName()));
  result.Complete = result.Made && IsCourseOver();
  return result;
}

}  // namespace velmora
