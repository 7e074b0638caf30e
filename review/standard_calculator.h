#pragma once

// Computes the standard indices of a recording's beats on a worker thread, so that a long
// recording does not hold up the window. A request while one runs waits and replaces any
// request waiting before it; a result that a newer request has made stale is dropped.

#include <QObject>
#include <memory>
#include <optional>

#include "analysis/rr_data.h"
#include "review/standard_view.h"

class QThread;

namespace velmora {

class TStandardCalculator : public QObject {
  Q_OBJECT

 public:
  explicit TStandardCalculator(QObject* parent = nullptr);
  // Waits for a running calculation.
  ~TStandardCalculator() override;

  void Request(TRRList beats);
  // A calculation runs or waits.
  bool Busy() const { return FThread != nullptr; }
  // The newest result (empty before the first one).
  const TStandardView& View() const { return *FView; }

 signals:
  void ready();  // View() holds the result of the latest request

 private:
  void Start(TRRList beats);
  void Finished();

  std::unique_ptr<QThread> FThread;
  std::shared_ptr<TStandardView> FRunning;  // written by the worker until it finishes
  std::optional<TRRList> FWaiting;
  std::shared_ptr<const TStandardView> FView = std::make_shared<TStandardView>();
};

}  // namespace velmora
