/*
 * Translates the detector settings to and from stored text, with one number format for writing and
 * a more lenient one for reading.
 */
#include "examination/detector_settings.h"

#include <QLocale>
#include <QRegularExpression>

namespace velmora {

// " 62,5 " reads as 62.5. As each comma becomes a point, a grouped "1,234.5" turns into "1.234.5"
// and gives the fallback.
double ParseSettingNumber(const QString& text, double fallback) {
  bool ok = false;
  // Older cards were written with the system's decimal comma.
  const double value =
      QLocale::c().toDouble(text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')), &ok);
  return ok ? value : fallback;
}

// Six decimals are always produced first, so the pattern meets the point before it can reach zeros
// of the whole part: "100.000000" becomes "100", not "1".
QString StoredSettingNumber(double value) {
  return QLocale::c().toString(value, 'f', 6).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

TDetectorSettings DecodeDetectorSettings(const TSettingLookup& valueOf) {
  TDetectorSettings s;
  s.Manual = valueOf(QLatin1String(kDetectorManualKey)) == u"1";
  // s still holds its default here, which thus serves as the fallback.
  s.Threshold = ParseSettingNumber(valueOf(QLatin1String(kDetectorThresholdKey)), s.Threshold);
  s.SkipTime = ParseSettingNumber(valueOf(QLatin1String(kDetectorSkipTimeKey)), s.SkipTime);
  return s;
}

std::array<std::pair<QString, QString>, 3> EncodeDetectorSettings(const TDetectorSettings& s) {
  return {{
      {QLatin1String(kDetectorManualKey), s.Manual ? QStringLiteral("1") : QStringLiteral("0")},
      {QLatin1String(kDetectorThresholdKey), StoredSettingNumber(s.Threshold)},
      {QLatin1String(kDetectorSkipTimeKey), StoredSettingNumber(s.SkipTime)},
  }};
}

}  // namespace velmora
