/*
 * Analyses the recordings of a training course and presents them as trend charts and a filled
 * report. AnalyseCourse makes one list of session results, and the charts, the table cells and the
 * conclusion all draw on it. BuildDynamicsReport runs the whole chain: template, analysis, charts,
 * placeholder values, pictures. The charts belong to the caller and must have been created, as
 * MakeTrendCharts does, before they are filled or rendered, because their pointers are used
 * without a test.
 */
#include "review/dynamics_model.h"

#include <QTextDocument>

#include "analysis/hrv_indices.h"
#include "analysis/index_format.h"
#include "analysis/result_list.h"
#include "review/course_conclusion.h"
#include "review/recording_files.h"

namespace velmora {
namespace {

// Serves the chart points only; the table and the conclusion read the session's Result themselves.
std::optional<double> Value(const THRVResult& result, THRVIndex index) {
  const std::optional<double> value = result.Listed(index);
  // -1 is how a missing value reads; it adds no point either.
  if (!value || *value == -1)
    return std::nullopt;
  return value;
}

// Works like ConclusionText, but the caller brings the fallback, because the chart texts stand in
// kCharts and not in the conclusion's table.
QString Text(const TTextLookup& texts, const QString& id, const QString& builtIn) {
  return texts ? texts(id, builtIn) : builtIn;
}

// The built-in texts of one chart. FixedLeft governs both axes: MakeTrendCharts sets fixed limits
// on the right one as well.
struct TChartSpec {
  const char16_t* Title;
  const char16_t* LeftSeries;
  const char16_t* LeftAxis;
  const char16_t* RightSeries;
  const char16_t* RightAxis;
  bool FixedLeft;
};

// clang-format off
const TChartSpec kCharts[4] = {
    {u"Динамика, RR & Pulse", u"RR", u"Длительность RR, мс", u"Pulse, bpm", u"Пульс, уд./мин.", true},
    {u"Динамика, TP & IN", u"TP", u"TP, общая мощность спектра", u"IN", u"IN, Индекс напряжения", false},
    {u"Динамика, LFnu & HFnu ", u"LF", u"LFnu", u"HF", u"HFnu", false},
    {u"Динамика,AMo & BP", u"AMo", u"AMo", u"BP", u"BP", false},
};
// clang-format on

}  // namespace

// The order of this table is the order in which the conclusion names indices within a group. An
// index listed in fewer than two sessions yields no change and is left out.
std::vector<TCourseChange> CourseChanges(const std::vector<TSessionIndices>& sessions) {
  const std::pair<TCourseIndex, THRVIndex> indices[] = {
      {TCourseIndex::IN, THRVIndex::IN},
      {TCourseIndex::AMo, THRVIndex::AModa},
      {TCourseIndex::TP, THRVIndex::TP},
      {TCourseIndex::HFnu, THRVIndex::PercentHFnu},
  };
  std::vector<TCourseChange> changes;
  for (const auto& [course, index] : indices) {
    std::vector<TCourseValue> values;
    for (const TSessionIndices& session : sessions) {
      if (const std::optional<double> value = session.Result.Listed(index)) {
        // The number is for judging the trend, the text for display; both come from the same
        // result, so the conclusion quotes a value in the form the table prints.
        values.push_back(
            {session.Session, *value, QString::fromStdString(HRVValueText(session.Result, index))});
      }
    }
    if (auto change = CourseChangeOf(course, values))
      changes.push_back(std::move(*change));
  }
  return changes;
}

// Sessions come out in rising order, which CourseChangeOf depends on.
std::vector<TSessionIndices> AnalyseCourse(const QString& folder) {
  std::vector<TSessionIndices> sessions;
  for (int s = 1; s <= kExaminationStages; ++s) {
    const TRecordingData recording = LoadRecording(StagePrefix(folder, s));
    // A stage without beats gets no entry, so a position in the list is not a session number: with
    // beats in stages 1, 2 and 4 the third entry has Session 4. Readers must go by the Session
    // field.
    if (recording.Beats.empty())
      continue;
    TSessionIndices indices;
    indices.Session = s;
    indices.Result = CalcHRVResult(recording.Beats);
    // Refers to the result inside indices, so it may be used only until indices is moved into the
    // list below.
    const THRVResult& r = indices.Result;
    indices.Mean = Value(r, THRVIndex::Mean);
    indices.TP = Value(r, THRVIndex::TP);
    indices.IN = Value(r, THRVIndex::IN);
    indices.LFnu = Value(r, THRVIndex::PercentLFnu);
    indices.HFnu = Value(r, THRVIndex::PercentHFnu);
    indices.AModa = Value(r, THRVIndex::AModa);
    indices.X = Value(r, THRVIndex::X);
    sessions.push_back(std::move(indices));
  }
  return sessions;
}

// Creates the four charts with titles, axes and legends but no points; FillTrendCharts adds those.
TTrendCharts MakeTrendCharts(const TTextLookup& texts) {
  TTrendCharts charts;
  for (int n = 0; n < 4; ++n) {
    const TChartSpec& spec = kCharts[n];
    // Text identifiers count charts from 1, so n = 0 asks for "df.chart1.top.title" and so on.
    // Reordering kCharts would pair the translations with the wrong charts.
    const QString id = QStringLiteral("df.chart%1.").arg(n + 1);
    auto chart = std::make_unique<charts::TrendChart>();
    chart->SetTitle(Text(texts, id + QLatin1String("top.title"), QString::fromUtf16(spec.Title)));
    chart->SetBottomTitle(
        Text(texts, id + QLatin1String("bottom.title"), QStringLiteral("Порядковый номер сессии")));
    charts::TrendAxis left{
        Text(texts, id + QLatin1String("left.title"), QString::fromUtf16(spec.LeftAxis))};
    charts::TrendAxis right{
        Text(texts, id + QLatin1String("right.title"), QString::fromUtf16(spec.RightAxis))};
    if (spec.FixedLeft) {
      // The two ranges match each other through pulse = 60000 / RR: 300 ms is 200 beats a minute,
      // and 1700 ms is about 35. Change one and the other has to follow.
      left = {left.Title, false, 300, 1700};
      right = {right.Title, false, 35, 200};
    }
    // The legends are texts too, so that a language shows its own names for the series.
    chart->SetLeft(
        Text(texts, id + QLatin1String("left.series"), QString::fromUtf16(spec.LeftSeries)), left);
    chart->SetRight(
        Text(texts, id + QLatin1String("right.series"), QString::fromUtf16(spec.RightSeries)),
        right);
    charts[n] = std::move(chart);
  }
  return charts;
}

// Clears before it adds, so the same charts can be filled again without keeping points of an
// earlier course.
void FillTrendCharts(const std::vector<TSessionIndices>& sessions, TTrendCharts& charts) {
  for (auto& chart : charts)
    chart->Clear();
  // A missing value adds no point at all, since a 0 in its place would look like a measurement.
  const auto add = [](charts::TrendChart& chart, bool left, int s, std::optional<double> v) {
    if (!v)
      return;
    left ? chart.AddLeft(s, *v) : chart.AddRight(s, *v);
  };
  for (const auto& session : sessions) {
    const int s = session.Session;
    add(*charts[0], true, s, session.Mean);
    // The pulse curve is worked out from the mean interval in milliseconds: 800 ms gives 60000 /
    // 800 = 75. The test above 0 keeps the division valid. The report's table takes its pulse from
    // the Pulse index instead.
    if (session.Mean && *session.Mean > 0)
      charts[0]->AddRight(s, 60000.0 / *session.Mean);
    add(*charts[1], true, s, session.TP);
    add(*charts[1], false, s, session.IN);
    add(*charts[2], true, s, session.LFnu);
    add(*charts[2], false, s, session.HFnu);
    add(*charts[3], true, s, session.AModa);
    add(*charts[3], false, s, session.X);
  }
}

TTemplateStatus BuildDynamicsReport(QTextDocument* document, const QString& folder,
                                    const TReportCard& card, TTrendCharts& charts,
                                    const QString& languageFolder, const QString& languageName,
                                    const QLocale& locale, const TTextLookup& texts,
                                    QString* notice) {
  // Done before the template is tried, so that after a failed load the charts are empty rather
  // than showing the previous course.
  for (auto& chart : charts)
    chart->Clear();
  const TTemplateStatus status =
      LoadTemplate(DynamicsTemplateFile(languageFolder, languageName), document, notice, texts);
  // Leaving here also spares the analysis, which loads and computes every stage, when there is no
  // document to fill.
  if (status != TTemplateStatus::Loaded)
    return status;
  const std::vector<TSessionIndices> sessions = AnalyseCourse(folder);
  FillTrendCharts(sessions, charts);

  std::vector<TPlaceholderValue> values = {
      {QStringLiteral("$NAME$"), card.Name},
      {QStringLiteral("$AGE$"), card.Age},
      {QStringLiteral("$HEIGHT$"), card.HeightText},
      {QStringLiteral("$WEIGHT$"), card.WeightText},
      {QStringLiteral("$IMT$"), BodyMassIndexText(card.Height, card.Weight, locale, texts)},
      {QStringLiteral("$DYNAMICS_CONCLUSION$"),
       CourseConclusionText(CourseChanges(sessions), texts)},
  };
  using enum THRVIndex;
  // The names are parts of the template's placeholders and must match them letter for letter: "TP"
  // in session 3 fills $TP_3$.
  const std::pair<const char*, THRVIndex> columns[] = {
      {"RRNN", Mean},        {"PULSE", Pulse},      {"TP", TP},     {"IN", IN},
      {"LFnu", PercentLFnu}, {"HFnu", PercentHFnu}, {"AMo", AModa}, {"BP", X},
  };
  // Runs over all stages and not just the analysed sessions, so placeholders of stages without a
  // recording are filled too, with a dash.
  for (int s = 1; s <= kExaminationStages; ++s) {
    const TSessionIndices* session = nullptr;
    // Searched by session number, because skipped stages shift the positions in the list.
    for (const auto& candidate : sessions) {
      if (candidate.Session == s)
        session = &candidate;
    }
    for (const auto& [name, index] : columns) {
      QString text = QStringLiteral("—");
      // The dash stays both when the session is absent and when it has no value for this index.
      if (session != nullptr && session->Result.Value(index))
        text = QString::fromStdString(HRVValueText(session->Result, index));
      values.push_back({QStringLiteral("$%1_%2$").arg(QLatin1String(name)).arg(s), text});
    }
  }
  // Same order as kCharts, since placeholder n receives the picture of charts[n].
  const char* placeholders[4] = {"$CHART_RR$", "$CHART_TP_IN$", "$CHART_LF_HF$", "$CHART_AMo_BP$"};
  std::vector<std::pair<QString, QImage>> pictures;
  for (int n = 0; n < 4; ++n) {
    // The entry has no text and is flagged; its picture travels in the second list under the same
    // placeholder name. Rendering comes after FillTrendCharts, so the picture shows this course's
    // points.
    values.push_back({QString::fromLatin1(placeholders[n]), {}, true});
    pictures.emplace_back(QString::fromLatin1(placeholders[n]), charts[n]->Render());
  }
  FillPlaceholders(document, values, pictures);
  return status;
}

}  // namespace velmora
