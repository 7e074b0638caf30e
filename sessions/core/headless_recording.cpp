/*
 * Records a session without a window by driving TSessionRun from a local event loop. Signals set
 * flags and can stop the loop; after Finish the result is read and its files and problems go to
 * the hooks. Success needs an unfailed run, recorded data and no problem text.
 */
#include "sessions/core/headless_recording.h"

#include <QEventLoop>

#include "examination/examination_layout.h"

namespace velmora {

bool RecordWithoutWindow(std::unique_ptr<TBeatSource> source, const TMonitoringSetup& setup,
                         const THeadlessHooks& hooks) {
  TSessionRun run(std::move(source), setup);
  if (!run.Open()) {
    hooks.Problem(hooks.OpenFailure());
    run.Finish();
    return false;
  }
  QEventLoop loop;
  bool failed = false;
  bool silent = false;
  QString silentText;
  const auto stopSilent = [&] {
    hooks.Problem(hooks.SilentText ? hooks.SilentText() : silentText);
    failed = true;
    loop.quit();
  };
  // Connected before StartRecording, so a problem it reports is caught. The loop is the context
  // object and is destroyed before run, so these handlers cannot fire during run's destruction.
  QObject::connect(&run, &TSessionRun::Problem, &loop,
                   [&](TSessionRun::TProblem kind, const QString& text) {
                     if (kind == TSessionRun::TProblem::SilentDevice) {
                       silent = !text.isEmpty();
                       silentText = text;
                       if (silent && !(hooks.SilenceExpected && hooks.SilenceExpected())) {
                         stopSilent();
                       }
                       return;
                     }
                     // Write failures are listed from the result.
                     if (!text.isEmpty()) {
                       failed = true;
                       loop.quit();
                     }
                   });
  QObject::connect(&run, &TSessionRun::Ticked, &loop, [&] {
    // Silence that was expected when reported is tested again on each tick, because the hook's
    // answer may change later.
    if (silent && !failed && !(hooks.SilenceExpected && hooks.SilenceExpected())) {
      stopSilent();
    }
  });
  QObject::connect(&run, &TSessionRun::Ended, &loop, &QEventLoop::quit);
  run.StartRecording();
  // quit has no effect on a loop that is not yet running, so an early failure must skip exec.
  if (!failed) {
    run.StartTimer();
    loop.exec();
  }
  run.Finish();

  const TRunResult result = run.Result();
  for (const QString& file : result.Files) {
    const bool ecg = file.endsWith(QLatin1String(kEcgRecordName));
    hooks.Written(file, ecg ? result.EcgRecords : result.RRRecords);
  }
  if (!result.Problem.isEmpty()) {
    for (const QString& problem : result.Problem.split(QStringLiteral("; "))) {
      hooks.Problem(problem);
    }
  }
  return !failed && result.Recorded() && result.Problem.isEmpty();
}

}  // namespace velmora
