/*
 * Repairs and reads typed mm:ss text. Text that does not parse counts as 0 seconds, so the
 * shortest-length check refuses it without an error path of its own.
 */
#include "sessions/duration/duration_text.h"

#include <QStringList>
#include <algorithm>

namespace velmora {
namespace {

bool IsDigits(const QString& part) {
  return !part.isEmpty() && part.size() <= 2 &&
         std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

QString NormalizeDuration(const QString& text) {
  QString out = text;
  // Place 2 is skipped because it holds the colon; shorter text keeps its length.
  for (qsizetype place : {0, 1, 3, 4}) {
    if (place < out.size() && out[place] == u' ') {
      out[place] = u'0';
    }
  }
  return out;
}

int DurationToSeconds(const QString& text) {
  // The prefix supplies the hours: 05:30 becomes 00:05:30, or 330 s, and 10 alone becomes 00:10,
  // or 600 s. Text with two colons makes four parts and gives 0.
  const QStringList parts = (QStringLiteral("00:") + text).split(u':');
  if (parts.size() < 2 || parts.size() > 3 || !std::all_of(parts.begin(), parts.end(), IsDigits)) {
    return 0;
  }
  const int hours = parts[0].toInt();
  const int minutes = parts[1].toInt();
  const int seconds = parts.size() == 3 ? parts[2].toInt() : 0;
  if (hours > 23 || minutes > 59 || seconds > 59) {
    return 0;
  }
  return hours * 3600 + minutes * 60 + seconds;
}

QString InitialMonitoringDuration(const QString& defSesTime) {
  return defSesTime.trimmed().isEmpty() ? QStringLiteral("05:00") : defSesTime;
}

bool IsMonitoringDurationAcceptable(const QString& text) {
  return DurationToSeconds(NormalizeDuration(text)) >= kShortestMonitoringSeconds;
}

QString ClampDurationText(const QString& text) {
  QString out = NormalizeDuration(text);
  // 75:80 becomes 55:50; the second digit of each pair stays as typed.
  for (qsizetype place : {0, 3}) {
    if (place < out.size() && out[place] > u'5' && out[place] <= u'9') {
      out[place] = u'5';
    }
  }
  return out;
}

}  // namespace velmora
