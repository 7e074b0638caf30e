#pragma once

// The report's two pictures: the copy of the rhythmogram and the copy of the spectrum,
// drawn from the recording under review without any window (the statistics tab and the
// report tool use the same pictures).

#include <QImage>

#include "review/conclusion.h"
#include "review/report_builder.h"

namespace velmora {

class ReviewDocument;

struct TReportCharts {
  QImage RR;        // "$CHART_RR$"
  QImage Spectrum;  // "$CHART_SPECTRUM$"
};

// Both pictures at the report's size (545 x 225 at 96 dpi).
TReportCharts MakeReportCharts(const ReviewDocument& document, const TTextLookup& texts);

// Everything the report of a loaded recording is filled from: its result list, standard
// indices, length and both pictures, with the participant's card.
TReportInput ReportInputOf(const ReviewDocument& document, const TReportCard& card,
                           const TTextLookup& texts);

}  // namespace velmora
