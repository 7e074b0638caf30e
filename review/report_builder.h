#pragma once

// The examination report: a rich-text template whose "$NAME$"-style placeholders are
// replaced, in a fixed order, by the participant's card, the HRV indices, the conclusion
// fragments and two chart pictures. Used alike by the review's statistics tab, the
// dynamics window and the command-line report tool; no widgets here.

#include <QByteArray>
#include <QImage>
#include <QLocale>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "analysis/hrv_result.h"
#include "analysis/standard_indices.h"
#include "review/conclusion.h"

class QTextDocument;

namespace velmora {

// The values of the participant card the report shows.
struct TReportCard {
  QString Name;        // identifier field
  QString Age;         // as typed
  QString HeightText;  // cm, as shown
  QString WeightText;  // kg, as shown
  int Height = 0;      // cm
  int Weight = 0;      // kg
};

// The report's pictures are shown at this size (pixels at 96 dpi) and drawn at twice it,
// so they print sharp.
inline constexpr int kReportChartWidth = 545;
inline constexpr int kReportChartHeight = 225;
inline constexpr double kReportChartPixelRatio = 2.0;

struct TReportInput {
  QString Prefix;     // recording prefix; one ending with "_" is a stage
  THRVResult Result;  // HRV indices of the last analysis
  TReportCard Card;
  int RealSessionDuration = 0;  // s
  QImage ChartRR;               // report rhythmogram
  QImage ChartSpectrum;         // report spectrum
  // The standard indices of the same kept intervals (CalcStandardIndices of the beats the
  // result list was computed from); left empty, each of their placeholders shows a dash.
  TStandardIndices Standard;
  // The share of beats the applied artefact correction changed, %; none without one.
  std::optional<double> CorrectedPercent;
};

// One placeholder and what replaces it: a text, or (IsChart) the named picture.
struct TPlaceholderValue {
  QString Placeholder;
  QString Text;
  bool IsChart = false;
};

// Every placeholder of the examination report with its value, in replacement order: the
// program's own ones, then the standard indices ("$" key "$" for each of StandardKeys(),
// then the short aliases "$DFA_A1$" and "$DFA_A2$"), whose numbers are written with the
// locale's decimal separator and a dash where the index is not defined, then the
// reference ranges, then "$CORRECTED_PCT$" (the share of beats the applied artefact
// correction changed, 0 without one).
std::vector<TPlaceholderValue> ReportValues(const TReportInput& input, const QLocale& locale,
                                            const TTextLookup& texts);

// The reference ranges printed beside the indices ("$REF_HR$" ... "$REF_DFA_ALPHA1$", from
// the norms table): "60 – 80", those beside the result list's values with "." as those are
// written, those beside the standard indices with the locale's separator.
std::vector<TPlaceholderValue> ReferenceRangeValues(const QLocale& locale);

// The standard indices' placeholders alone, in their order.
std::vector<TPlaceholderValue> StandardReportValues(const TStandardIndices& indices,
                                                    const QLocale& locale);

// "Conclusion.<language>.rtf", or "Conclusion1.<language>.rtf" for a stage prefix, in
// the language folder (which ends with a separator). Without a folder only the name, which
// LoadTemplate never looks for (so no stray file of the working folder is taken).
QString ReportTemplateFile(const QString& languageFolder, const QString& languageName,
                           const QString& prefix);
// "ConclusionAll.<language>.rtf": the dynamics of a training course.
QString DynamicsTemplateFile(const QString& languageFolder, const QString& languageName);

enum class TTemplateStatus {
  Loaded,
  Missing,  // no file of that name
  Damaged,  // unreadable, not RTF, or cut short
};

// Loads a template (an absolute path) into the document (emptied first). On anything but
// Loaded the document stays empty and `notice` says why in one line.
TTemplateStatus LoadTemplate(const QString& path, QTextDocument* document, QString* notice,
                             const TTextLookup& texts);

// The same for a template's bytes; `name` is the file name the notice gives.
TTemplateStatus LoadTemplateBytes(const QByteArray& bytes, const QString& name,
                                  QTextDocument* document, QString* notice,
                                  const TTextLookup& texts);

// Bytes that begin an RTF document and close its outer group; a template cut short (an
// interrupted copy) never closes it. Escaped braces and \binN data are not counted.
bool IsCompleteRtf(const QByteArray& bytes);

// Replaces each placeholder in order, with the search rule of the rich-text library (the
// search resumes after each inserted value). Pictures are named by their placeholder and
// shown on the baseline at their device-independent size. Returns the replacements made.
int FillPlaceholders(QTextDocument* document, const std::vector<TPlaceholderValue>& values,
                     const std::vector<std::pair<QString, QImage>>& pictures);

// The report of one recording: the template of `input.Prefix` from the language folder,
// filled. Returns the template's status; the document is empty unless it is Loaded.
TTemplateStatus BuildReport(QTextDocument* document, const TReportInput& input,
                            const QString& languageFolder, const QString& languageName,
                            const QLocale& locale, const TTextLookup& texts, QString* notice);

}  // namespace velmora
