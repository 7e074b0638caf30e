/*
 * Runs one calculation at a time: Request starts a worker or parks the beats, and Finished either
 * starts the parked beats or publishes the result through ready.
 */
#include "review/standard_calculator.h"

#include <QThread>

namespace velmora {

TStandardCalculator::TStandardCalculator(QObject* parent) : QObject(parent) {}

TStandardCalculator::~TStandardCalculator() {
  if (FThread) {
    FThread->wait();
  }
}

void TStandardCalculator::Request(TRRList beats) {
  // FThread stays set until Finished has run, so beats arriving after the worker ends but before
  // that are parked too.
  if (FThread) {
    FWaiting = std::move(beats);
    return;
  }
  Start(std::move(beats));
}

void TStandardCalculator::Start(TRRList beats) {
  auto result = std::make_shared<TStandardView>();
  FRunning = result;
  FThread.reset(QThread::create(
      [result, beats = std::move(beats)] { *result = TStandardView(CalcStandardIndices(beats)); }));
  // Queued: finished is emitted on the worker thread, the result is taken up here.
  connect(FThread.get(), &QThread::finished, this, &TStandardCalculator::Finished,
          Qt::QueuedConnection);
  FThread->start(QThread::LowPriority);
}

void TStandardCalculator::Finished() {
  // The finished signal comes before the thread has fully ended, and destroying a running QThread
  // aborts.
  FThread->wait();
  FThread.reset();
  std::shared_ptr<TStandardView> result = std::move(FRunning);
  if (FWaiting) {
    TRRList next = std::move(*FWaiting);
    FWaiting.reset();
    Start(std::move(next));
    return;
  }
  FView = std::move(result);
  emit ready();
}

}  // namespace velmora
