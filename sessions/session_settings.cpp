#include "sessions/session_settings.h"

#include <QLocale>
#include <QRegularExpression>

#include "storage/db_object.h"

namespace velmora {
namespace {

double ReadNumber(const TDBCustomObject* participant, const char* key, double def) {
  if (!participant) {
    return def;
  }
  bool ok = false;
  const double value =
      QLocale::c().toDouble(participant->GetValue(QLatin1String(key)).trimmed(), &ok);
  return ok ? value : def;
}

}  // namespace

QString StoredNumber(double value) {
  return QLocale::c().toString(value, 'f', 6).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

TSessionSettings LoadSessionSettings(const TDBCustomObject* participant) {
  TSessionSettings s;
  s.ScaleMinimum = ReadNumber(participant, "Training.Scale.Minimum", s.ScaleMinimum);
  s.ScaleMaximum = ReadNumber(participant, "Training.Scale.Maximum", s.ScaleMaximum);
  s.ScaleTime = ReadNumber(participant, "Training.Scale.Time", s.ScaleTime);
  s.ScaleTime2 = ReadNumber(participant, "Training.Scale.Time2", s.ScaleTime2);
  s.AlgorithmManual =
      participant && participant->GetValue(QStringLiteral("Training.Algorithm.Manual")) == u"1";
  s.AlgorithmThreshold =
      ReadNumber(participant, "Training.Algorithm.Threshold", s.AlgorithmThreshold);
  s.AlgorithmSkipTime = ReadNumber(participant, "Training.Algorithm.SkipTime", s.AlgorithmSkipTime);
  s.RRMinimum = ReadNumber(participant, "Training.Scale.RR.Minimum", s.RRMinimum);
  s.RRMaximum = ReadNumber(participant, "Training.Scale.RR.Maximum", s.RRMaximum);
  return s;
}

bool SaveSessionSettings(TDBCustomObject* participant, const TSessionSettings& s, unsigned groups) {
  if (!participant) {
    return false;
  }
  auto set = [participant](const char* key, const QString& value) {
    participant->SetValue(QLatin1String(key), value);
  };
  if (groups & kEcgScaleKeys) {
    set("Training.Scale.Minimum", StoredNumber(s.ScaleMinimum));
    set("Training.Scale.Maximum", StoredNumber(s.ScaleMaximum));
    set("Training.Scale.Time", StoredNumber(s.ScaleTime));
  }
  if (groups & kRRTimeKey) {
    set("Training.Scale.Time2", StoredNumber(s.ScaleTime2));
  }
  if (groups & kAlgorithmKeys) {
    set("Training.Algorithm.Manual", s.AlgorithmManual ? QStringLiteral("1") : QStringLiteral("0"));
    set("Training.Algorithm.Threshold", StoredNumber(s.AlgorithmThreshold));
    set("Training.Algorithm.SkipTime", StoredNumber(s.AlgorithmSkipTime));
  }
  if (groups & kRRScaleKeys) {
    set("Training.Scale.RR.Minimum", StoredNumber(s.RRMinimum));
    set("Training.Scale.RR.Maximum", StoredNumber(s.RRMaximum));
  }
  return participant->Update();
}

}  // namespace velmora
