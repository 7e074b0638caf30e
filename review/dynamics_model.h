#pragma once

// The dynamics of a training course without widgets: every session of one examination
// analysed, the four two-axis trend charts filled, and the "ConclusionAll" report built
// from them. Used by the dynamics window and the report tool.

#include <QLocale>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/hrv_result.h"
#include "examination/examination_layout.h"
#include "platform/charts/trend_chart.h"
#include "review/course_conclusion.h"
#include "review/report_builder.h"

class QTextDocument;

namespace velmora {

// The indices of one session as the dynamics reads them: a missing or unparsable value
// has none (and adds no point).
struct TSessionIndices {
  int Session = 0;
  THRVResult Result;  // the session's HRV indices
  std::optional<double> Mean, TP, IN, LFnu, HFnu, AModa, X;
};

// Every session with beats, in order; sessions without "RR.bfd" or beats are left out.
std::vector<TSessionIndices> AnalyseCourse(const QString& folder);

// What IN, AMo, TP and HFnu did over the sessions (the course conclusion's input).
std::vector<TCourseChange> CourseChanges(const std::vector<TSessionIndices>& sessions);

// Chart1 ... Chart4: RR & pulse, TP & IN, LFnu & HFnu, AMo & BP.
using TTrendCharts = std::array<std::unique_ptr<charts::TrendChart>, 4>;

// The four charts with their titles and axes (texts "df.chart<n>...." of the language).
TTrendCharts MakeTrendCharts(const TTextLookup& texts);
// Clears the eight series and adds a point per session and value.
void FillTrendCharts(const std::vector<TSessionIndices>& sessions, TTrendCharts& charts);

// The report of the course from "ConclusionAll.<language>.rtf": the four chart pictures,
// and, where the template asks for them, the card ("$NAME$", "$AGE$", "$HEIGHT$",
// "$WEIGHT$", "$IMT$"), the conclusion built from the trends ("$DYNAMICS_CONCLUSION$") and a
// table of the sessions ("$RRNN_1$" ... "$BP_6$").
TTemplateStatus BuildDynamicsReport(QTextDocument* document, const QString& folder,
                                    const TReportCard& card, TTrendCharts& charts,
                                    const QString& languageFolder, const QString& languageName,
                                    const QLocale& locale, const TTextLookup& texts,
                                    QString* notice);

}  // namespace velmora
