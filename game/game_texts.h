#pragma once

// The game's own few texts, in Russian and English. The game follows the language Velmora
// shows (its "Language/language.ini"; the program folder is two folders up), or "--lang".

#include <QString>

namespace velmora::game {

enum class TTextId {
  Title,
  Connecting,
  ConnectingHint,
  Player,
  TrialOf,  // "Trial %1 of %2"
  GetReady,
  Go,
  WarmUp,
  WarmUpHint,
  Speed,
  Distance,
  Score,
  Baseline,
  Pulse,
  Calm,
  Even,
  Stars,
  TrialDone,  // "Trial %1 done"
  NextTrial,  // "Next trial in %1 s"
  Finished,
  Total,
  Best,
  Saved,
  SignalLost,
  HintCalm,
  HintFaster,
  KmH,
  Metres,
  Ms,
  Bpm,
  Count
};

class TGameTexts {
 public:
  // "English" (any letter case) selects English; anything else Russian.
  explicit TGameTexts(const QString& language);
  // The language the program in `programFolder` shows ("Russian" when none is selected).
  static QString LanguageOf(const QString& programFolder);

  QString operator()(TTextId id) const;
  bool IsEnglish() const { return English; }

 private:
  bool English = false;
};

}  // namespace velmora::game
