#pragma once

// The window of the ECG chart over the recording: its width (zoom), its start (scroll
// position) and the steps of the scroll bar. Times in seconds; the scroll range is the
// number of ECG samples, or the last beat time in whole ms for a beats-only recording.

#include <QString>

namespace velmora {

class TEcgViewport {
 public:
  static constexpr double kInitialInterval = 10.0;  // s
  static constexpr double kMinInterval = 0.125;     // s

  // A new recording: window at its start, the width kept.
  void Reset(double lastSampleTime, int scrollRange);

  double TimeInterval() const { return FInterval; }
  double LastSampleTime() const { return FLast; }
  int ScrollRange() const { return FRange; }
  int Position() const { return FPosition; }
  // Start of the window, s.
  double Start() const;

  // Halves the width, not below 0.125 s; doubles it without limit. The start stays.
  void ZoomIn();
  void ZoomOut();
  void SetInterval(double seconds) { FInterval = seconds; }

  void SetPosition(int position);
  // Scroll units of a tenth of the window and of a whole one (at least 1); 0 while the
  // recording is empty.
  int LineStep() const;
  int PageStep() const;
  // The position whose window starts at `seconds`.
  int PositionForTime(double seconds) const;
  // "nn:ss.zzz / nn:ss.zzz" of the start and the end; empty when the range is 0.
  QString PanelText() const;

 private:
  double FInterval = kInitialInterval;
  double FLast = 0;
  int FRange = 0;
  int FPosition = 0;
};

}  // namespace velmora
