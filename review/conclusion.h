#pragma once

// The words of the examination report: body mass index with its grade, the recording's
// length, and the conclusion fragments chosen by thresholds on the HRV indices. Plain
// functions of values; the texts come from the language table through a lookup the
// caller gives (the program's LangText, or a table of another language in tools).

#include <QLocale>
#include <QString>
#include <QStringView>
#include <functional>

namespace velmora {

// Looks up a text by identifier with the built-in text as fallback (LangText's shape).
using TTextLookup = std::function<QString(QStringView id, const QString& builtIn)>;

// The lookup of the program: LangText.
TTextLookup ProgramTexts();

// The built-in (Russian) text of a conclusion identifier ("svf.concl.tp5"); empty when
// the identifier is not one of the report's.
QString BuiltInConclusionText(QStringView id);

// A report text: the looked-up translation of `id`, its built-in text as fallback.
QString ConclusionText(const TTextLookup& texts, QStringView id);

// The identifiers of the fragments; nullptr where the fragment is empty. Values that are
// 0 (absent from the result list, or unparsable) give no fragment where the rule says so.
const char* HeartRateFragmentId(float pulse);       // $CONCLUSION_HR$, from Pulse
const char* TotalPowerFragmentId(float tp);         // $CONCLUSION_ADAPT$, from TP
const char* HFFragmentId(float hf);                 // $CONCLUSION_REG_HF$
const char* LFFragmentId(float lf);                 // $CONCLUSION_REG_LF$
const char* VLFFragmentId(float vlf);               // $CONCLUSION_REG_VLF$
const char* BalanceFragmentId(float hf, float lf);  // $CONCLUSION_BALANCE$
const char* CentralisationFragmentId(float ic);     // $CONCLUSION_IC$
const char* StressIndexFragmentId(float in);        // $CONCLUSION_IN$
const char* BodyMassGradeId(float bmi);

// "$IMT$": "24.2 (Норма)" with the decimal separator of `locale`; empty when the height
// is 0 or less.
QString BodyMassIndexText(int heightCm, int weightKg, const QLocale& locale,
                          const TTextLookup& texts);

// "$SESSION_DURATION$": "5 мин. 05 сек. (305 сек.)" for 305 s.
QString SessionDurationText(int seconds, const TTextLookup& texts);

}  // namespace velmora
