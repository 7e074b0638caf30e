#pragma once

// The placeholders of the examination report: 41 replaced by texts and two by charts.
// The report fixture holds each of them once; the benchmark builds its template from them.

namespace velmora::richtext::test {

inline constexpr const char* kReportTextPlaceholders[] = {
    "$NAME$",
    "$AGE$",
    "$HEIGHT$",
    "$WEIGHT$",
    "$IMT$",
    "$SESSION_DURATION$",
    "$RR_COUNT$",
    "$MEAN_PULSE$",
    "$RRNN$",
    "$RR_MIN$",
    "$RR_MAX$",
    "$SDNN$",
    "$MxDMn$",
    "$MxRMn$",
    "$RMSSD$",
    "$CV$",
    "$Mo$",
    "$AMo$",
    "$VR$",
    "$IVR$",
    "$PAPR$",
    "$VPR$",
    "$IC$",
    "$IN$",
    "$TP$",
    "$VLF$",
    "$LF$",
    "$HF$",
    "$VLF%$",
    "$LF%$",
    "$HF%$",
    "$LFnu$",
    "$HFnu$",
    "$CONCLUSION_HR$",
    "$CONCLUSION_ADAPT$",
    "$CONCLUSION_REG_HF$",
    "$CONCLUSION_REG_LF$",
    "$CONCLUSION_REG_VLF$",
    "$CONCLUSION_BALANCE$",
    "$CONCLUSION_IC$",
    "$CONCLUSION_IN$",
};

inline constexpr const char* kReportChartPlaceholders[] = {"$CHART_RR$", "$CHART_SPECTRUM$"};

}  // namespace velmora::richtext::test
