#pragma once

// Session lengths as the operator types them into the masked "mm:ss" edits of the
// duration dialogs, and as the training and monitoring windows read them back. Qt Core
// only, so that the fuzz build (without widgets) checks these readers of typed text.

#include <QString>

namespace velmora {

// "mm:ss" of a masked edit with the blanks at the four digit places turned into "0".
QString NormalizeDuration(const QString& text);

// "00:" + text read as hours:minutes:seconds, in whole seconds; 0 when it does not read
// as a time of day.
int DurationToSeconds(const QString& text);

// A monitoring shorter than this gives too few beats for any index; the dialog refuses it.
inline constexpr int kShortestMonitoringSeconds = 10;

// The monitoring edit's first text: the settings' "DefSesTime", or "05:00" when that is
// not set (a five-minute recording is the usual short-term length).
QString InitialMonitoringDuration(const QString& defSesTime);

// Whether the edit's text is a monitoring length that may start: at least
// kShortestMonitoringSeconds.
bool IsMonitoringDurationAcceptable(const QString& text);

// The monitoring edit's text after a change: blanks at the digit places become "0", and a
// first minute or first second digit above 5 becomes 5 (59:59 is the longest length).
QString ClampDurationText(const QString& text);

}  // namespace velmora
