// Filling the examination report: values read from the result list, the replacement
// rules, the pictures, and the templates that cannot be used.

#include "review/report_builder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <cmath>

#include "analysis/result_list.h"

namespace velmora {
namespace {

// Ignores the key and hands back the built-in text, so the expected strings in these tests do not
// depend on a loaded language file.
const TTextLookup kBuiltIn = [](QStringView, const QString& builtIn) { return builtIn; };

// A result list in its text form: one "key=value" per line, lines separated by CR LF, no line end
// after the last. The tests below quote these numbers, so changing one here means changing the
// expected text there, for example IN=77.6, N=352 or Moda=825.0.
const char kResult[] =
    "N=352\r\nMean=867.3\r\nStdDev=48.1\r\nPulse=69.0\r\nRMax=1012.0\r\nRMin=712.0\r\n"
    "X=1500.0\r\nCV=5.5\r\nRMax/Rmin=1.4\r\nH1=0.000\r\nModa=825.0\r\nAModa=38.4\r\n"
    "IN=77.6\r\nRMSSD=39.5\r\nPAPR=46.5\r\nIVR=128.0\r\nVPR=4.0\r\nFF0=0.000\r\nFA0=1.000\r\n"
    "HF=831.4\r\nLF=812.4\r\nVLF=701.2\r\nTP=3500.0\r\n%HF=35.5\r\n%LF=34.6\r\n%VLF=29.9\r\n"
    "%HFnu=50.6\r\n%LFnu=49.4\r\nLF/HF=1.0\r\nIC=1.2";

// The program's own placeholders come first, in their fixed order; the standard indices'
// follow them.
constexpr std::size_t kOwnPlaceholders = 43;

// Intervals around 1.2 s with breathing and a slower wave (whole ms), long enough for every
// standard index.
std::vector<double> SlowRhythm() {
  // The series is the same on every run: the last term, (i * 37) % 11, stands in for noise with
  // whole steps from 0 to 10. For i = 1 the sum is 1200 + 31.3 + 3.2 + 4, rounded to 1239. All
  // values lie between 1135 and 1275, so the mean is above 1000, which the check for ungrouped
  // thousands relies on.
  std::vector<double> rr;
  for (int i = 0; i < 300; ++i)
    rr.push_back(
        std::round(1200.0 + 40.0 * std::sin(i * 0.9) + 25.0 * std::sin(i * 0.13) + (i * 37 % 11)));
  return rr;
}

// Searches from the front and returns the first match. An unknown placeholder is reported as a
// failure instead of just giving an empty string, because an empty string equals "" and a
// misspelled name would otherwise pass the checks that expect an empty value.
QString ValueOf(const std::vector<TPlaceholderValue>& values, const char* placeholder) {
  for (const auto& v : values) {
    if (v.Placeholder == QLatin1String(placeholder))
      return v.Text;
  }
  ADD_FAILURE() << placeholder << " is not a placeholder of the report";
  return {};
}

// One picture as it stands in a filled document: the name under which its image is stored, and the
// size at which it is laid out, which is not the pixel size of the image.
struct Picture {
  QString name;
  QSizeF size;
};

// Walks the blocks and, in each, the fragments, so the pictures come back in reading order and a
// test can compare them by position. The baseline alignment is checked in here, so every test that
// collects pictures also checks it.
std::vector<Picture> Pictures(const QTextDocument& document) {
  std::vector<Picture> pictures;
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (f.isImageFormat()) {
        const QTextImageFormat image = f.toImageFormat();
        pictures.push_back({image.name(), QSizeF(image.width(), image.height())});
        EXPECT_EQ(image.verticalAlignment(), QTextCharFormat::AlignBaseline);
      }
    }
  }
  return pictures;
}

// Drawn at twice the report's size in each direction and marked with the report's pixel ratio. The
// test of the pictures expects 1090 by 450 pixels to be laid out as 545 by 225.
QImage Chart() {
  QImage chart(kReportChartWidth * 2, kReportChartHeight * 2, QImage::Format_RGB32);
  chart.fill(Qt::darkCyan);
  chart.setDevicePixelRatio(kReportChartPixelRatio);
  return chart;
}

// Gives each test its own temporary folder, which serves both as the template folder and as the
// start of the recording prefix. The folder is removed with the fixture.
class ReportFolder : public testing::Test {
 protected:
  // The file is closed when the function returns, so the bytes are on disk before a report reads
  // them. A failed ASSERT leaves only this function, not the test that called it.
  void Write(const QString& name, const QByteArray& bytes) {
    QFile file(dir_.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // The slash at the end is needed: the template name is appended directly to the folder, and a
  // prefix such as "2_" is added to this string in the same way.
  QString Folder() const { return dir_.path() + u'/'; }

  QTemporaryDir dir_;
};

TEST(ReportValues, ResultKeysAsTheListWritesThem) {
  TReportInput input;
  input.Result = ParseHRVResult(kResult);
  // The card holds the texts as entered and then height and weight as numbers. The body mass index
  // comes from the numbers: 70 / (1.70 * 1.70) = 24.2.
  input.Card = {u"Иванов"_qs, "35", "170", "70", 170, 70};
  // 305 s is 5 * 60 + 5, and the seconds are expected with two digits: "05".
  input.RealSessionDuration = 305;
  const auto values = ReportValues(input, QLocale::c(), kBuiltIn);
  // Stops the test before values[9] is read from a list that is too short.
  ASSERT_GE(values.size(), kOwnPlaceholders);
  // The chart placeholder stands in the same list as the text values and is told apart by IsChart.
  EXPECT_EQ(values[9].Placeholder, "$CHART_RR$");
  EXPECT_TRUE(values[9].IsChart);
  EXPECT_EQ(ValueOf(values, "$NAME$"), u"Иванов");
  EXPECT_EQ(ValueOf(values, "$IMT$"), u"24.2 (Норма)");
  EXPECT_EQ(ValueOf(values, "$SESSION_DURATION$"), u"5 мин. 05 сек. (305 сек.)");
  EXPECT_EQ(ValueOf(values, "$RR_COUNT$"), "352");
  EXPECT_EQ(ValueOf(values, "$MEAN_PULSE$"), "69.0");
  // The placeholders do not repeat the keys of the list: this one takes "RMax/Rmin", $VLF%$ takes
  // "%VLF" and $LFnu$ takes "%LFnu". The expected numbers show which key each one must read.
  EXPECT_EQ(ValueOf(values, "$MxRMn$"), "1.4");
  // The list holds milliseconds and the report shows seconds: Moda=825.0 becomes 0.825, and
  // X=1500.0 becomes 1.5 in the next check.
  EXPECT_EQ(ValueOf(values, "$Mo$"), "0.825");
  EXPECT_EQ(ValueOf(values, "$VR$"), "1.5");
  EXPECT_EQ(ValueOf(values, "$VLF%$"), "29.9");
  EXPECT_EQ(ValueOf(values, "$LFnu$"), "49.4");
  EXPECT_EQ(ValueOf(values, "$HFnu$"), "50.6");
  // The fragments are compared through their ids, so rewording a conclusion does not break the
  // test, while choosing a different fragment for these numbers does.
  EXPECT_EQ(ValueOf(values, "$CONCLUSION_ADAPT$"), BuiltInConclusionText(u"svf.concl.tp5"));
  EXPECT_EQ(ValueOf(values, "$CONCLUSION_HR$"), BuiltInConclusionText(u"svf.concl.pulse3"));
  EXPECT_EQ(ValueOf(values, "$CONCLUSION_BALANCE$"), BuiltInConclusionText(u"svf.concl.hf_lf1"));
  EXPECT_EQ(ValueOf(values, "$CONCLUSION_IC$"), BuiltInConclusionText(u"svf.concl.ic1"));
}

TEST(ReportValues, ShortRecordingLeavesNumbersAndFragmentsEmpty) {
  TReportInput input;
  // The list holds an error and no numbers, and the card keeps its defaults, so every value has to
  // come from the handling of missing keys.
  input.Result = ParseHRVResult("Error=Маленькая выборка");
  const auto values = ReportValues(input, QLocale::c(), kBuiltIn);
  EXPECT_EQ(ValueOf(values, "$RRNN$"), "");
  EXPECT_EQ(ValueOf(values, "$IMT$"), "");
  // The two values converted to seconds do not go empty like the others: without a number they
  // print as "0.000".
  EXPECT_EQ(ValueOf(values, "$Mo$"), "0.000");
  EXPECT_EQ(ValueOf(values, "$VR$"), "0.000");
  EXPECT_EQ(ValueOf(values, "$CONCLUSION_HR$"), "");
  EXPECT_EQ(ValueOf(values, "$CONCLUSION_IN$"), "");
  // Balance and contour index still get a fragment without any numbers, the second of their kind,
  // while the pulse and stress index fragments stay empty.
  EXPECT_EQ(ValueOf(values, "$CONCLUSION_BALANCE$"), BuiltInConclusionText(u"svf.concl.hf_lf2"));
  EXPECT_EQ(ValueOf(values, "$CONCLUSION_IC$"), BuiltInConclusionText(u"svf.concl.ic2"));
}

// Each key of the standard indices as "$KEY$" plus the short aliases, after the program's
// own, then the reference ranges; no placeholder occurs inside one replaced after it (its
// replacement would eat that one), and no standard index computed from nothing shows a number.
TEST(ReportValues, StandardPlaceholdersFollowTheOwnAndCollideWithNone) {
  // The input is left at its defaults, because only the order and names of the placeholders, and
  // the texts for missing data, matter here.
  const auto values = ReportValues(TReportInput{}, QLocale::c(), kBuiltIn);
  const auto& keys = StandardKeys();
  // The 2 stands for the short aliases $DFA_A1$ and $DFA_A2$ that follow the keys. Another alias
  // moves standardEnd and with it the start of the reference ranges.
  const std::size_t standardEnd = kOwnPlaceholders + keys.size() + 2;
  // The last 1 is $CORRECTED_PCT$, which closes the list. The ASSERT also protects the indexed
  // reads below from a shorter list.
  ASSERT_EQ(values.size(), standardEnd + ReferenceRangeValues(QLocale::c()).size() + 1);
  EXPECT_EQ(values.back().Placeholder, "$CORRECTED_PCT$");
  EXPECT_EQ(values.back().Text, "0.0");
  EXPECT_EQ(values[kOwnPlaceholders - 1].Placeholder, "$CONCLUSION_IN$");
  // A key added to StandardKeys() needs no change here, as long as its placeholder is the key
  // between two dollar signs and the order is the same.
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(values[kOwnPlaceholders + i].Placeholder,
              QStringLiteral("$%1$").arg(QString::fromStdString(keys[i])));
  EXPECT_EQ(values[standardEnd - 2].Placeholder, "$DFA_A1$");
  EXPECT_EQ(values[standardEnd - 1].Placeholder, "$DFA_A2$");
  EXPECT_EQ(values[standardEnd].Placeholder, "$REF_HR$");
  // Only a later placeholder is searched for an earlier one, since the list order is the order of
  // replacement. The dollar sign in front is what keeps names apart: "$IN$" does not occur in
  // "$CONCLUSION_IN$", although "IN$" does. Two equal placeholders fail here as well.
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (std::size_t j = i + 1; j < values.size(); ++j)
      EXPECT_FALSE(values[j].Placeholder.contains(values[i].Placeholder))
          << values[i].Placeholder.toStdString() << " in " << values[j].Placeholder.toStdString();
  }
  // The loop ends before the reference ranges, which have a text even when nothing was measured.
  for (std::size_t i = kOwnPlaceholders; i < standardEnd; ++i)
    EXPECT_EQ(values[i].Text, u"—") << values[i].Placeholder.toStdString();
}

// The reference ranges as the templates printed them before they came from the norms table:
// beside the result list's values with ".", beside the standard indices with the language's
// separator.
TEST(ReportValues, ReferenceRangesFromTheNormsTable) {
  // The first six rows read the same in both languages because they stand beside values printed
  // with a point; only the last two follow the language. The number of decimals is part of the
  // text as well: $REF_Mo$ ends in "1.00", but $REF_DFA_ALPHA1$ in "1.5".
  const struct {
    const char* placeholder;
    const char16_t* russian;
    const char16_t* english;
  } cases[] = {
      {"$REF_HR$", u"60 – 80", u"60 – 80"},
      {"$REF_RRNN$", u"750 – 1000", u"750 – 1000"},
      {"$REF_Mo$", u"0.75 – 1.00", u"0.75 – 1.00"},
      {"$REF_VR$", u"0.15 – 0.30", u"0.15 – 0.30"},
      {"$REF_IN$", u"60 – 120", u"60 – 120"},
      {"$REF_TP$", u"1500 – 3000", u"1500 – 3000"},
      {"$REF_LFHF_STD$", u"1,1 – 11,6", u"1.1 – 11.6"},
      {"$REF_DFA_ALPHA1$", u"0,75 – 1,5", u"0.75 – 1.5"},
  };
  const auto russian = ReferenceRangeValues(QLocale(QLocale::Russian));
  const auto english = ReferenceRangeValues(QLocale(QLocale::English));
  for (const auto& c : cases) {
    EXPECT_EQ(ValueOf(russian, c.placeholder), QString::fromUtf16(c.russian));
    EXPECT_EQ(ValueOf(english, c.placeholder), QString::fromUtf16(c.english));
  }
}

// The user's decimal separator, no grouping of thousands, whole counts, and a dash for an
// index the series is too short for.
TEST(ReportValues, StandardIndicesInTheUsersNumberFormat) {
  const std::vector<double> rr = SlowRhythm();
  TReportInput input;
  input.Standard = CalcStandardIndices(std::span<const double>(rr));
  const auto values = ReportValues(input, QLocale(QLocale::Russian), kBuiltIn);
  // Builds the expected text without QLocale: formatted with a point, which is then swapped for a
  // comma. No grouping character can get in this way, so a blank among the thousands in the report
  // makes the comparison fail.
  const auto comma = [](double value, int decimals) {
    return QString::number(value, 'f', decimals).replace(u'.', u',');
  };
  // This is a reference, not a copy. Once input.Standard is assigned again further down, s reads
  // the indices of the new series, so comparisons with the long series have to stay above that
  // assignment.
  const TStandardIndices& s = input.Standard;
  // These indices are optional and are dereferenced below; the ASSERT ends the test if the series
  // did not yield them.
  ASSERT_TRUE(s.SDNN && s.SampleEntropy && s.DFAAlpha1 && s.Welch.LFHF && s.Welch.LFPeak);
  EXPECT_EQ(ValueOf(values, "$NN$"), "300");
  EXPECT_EQ(ValueOf(values, "$MEAN_NN$"), comma(*s.MeanNN, 1));  // above 1000: no blank inside
  EXPECT_EQ(ValueOf(values, "$SDNN_STD$"), comma(*s.SDNN, 1));
  EXPECT_EQ(ValueOf(values, "$PNN50$"), comma(*s.PNN50, 1));
  EXPECT_EQ(ValueOf(values, "$NN50$"), QString::number(*s.NN50, 'f', 0));
  EXPECT_EQ(ValueOf(values, "$LFHF_STD$"), comma(*s.Welch.LFHF, 2));
  EXPECT_EQ(ValueOf(values, "$LF_PEAK$"), comma(*s.Welch.LFPeak, 3));
  EXPECT_EQ(ValueOf(values, "$SD1$"), comma(*s.SD1, 1));
  EXPECT_EQ(ValueOf(values, "$SAMPEN$"), comma(*s.SampleEntropy, 2));
  EXPECT_EQ(ValueOf(values, "$DFA_ALPHA1$"), comma(*s.DFAAlpha1, 2));
  EXPECT_EQ(ValueOf(values, "$DFA_A1$"), ValueOf(values, "$DFA_ALPHA1$"));
  EXPECT_EQ(ValueOf(values, "$RR_COUNT$"), "");  // the result list's own stay as they were

  // Five intervals are enough for a count and a deviation but not for the long-range index, so
  // numbers and dashes appear in the same report.
  const std::vector<double> few{800, 810, 790, 805, 798};
  input.Standard = CalcStandardIndices(std::span<const double>(few));
  const auto short_values = ReportValues(input, QLocale(QLocale::English), kBuiltIn);
  EXPECT_EQ(ValueOf(short_values, "$NN$"), "5");
  EXPECT_EQ(ValueOf(short_values, "$SDNN_STD$"), QString::number(*input.Standard.SDNN, 'f', 1));
  EXPECT_EQ(ValueOf(short_values, "$DFA_ALPHA2$"), u"—");  // needs boxes of 13 beats
  EXPECT_EQ(ValueOf(short_values, "$DFA_A2$"), u"—");
  // With a single interval there is no spread to measure, so even the deviation turns into a dash.
  const std::vector<double> one{800};
  input.Standard = CalcStandardIndices(std::span<const double>(one));
  EXPECT_EQ(ValueOf(ReportValues(input, QLocale(QLocale::English), kBuiltIn), "$SDNN_STD$"), u"—");
}

TEST(ReportTemplate, NamedByLanguageAndStage) {
  // The part of the prefix after the last slash decides: nothing there gives Conclusion, a stage
  // such as "4_" gives Conclusion1. The stage number itself does not enter the name, and digits in
  // the folders, as in "1 A/3", do not count.
  EXPECT_EQ(ReportTemplateFile("/p/Language/", "English", "/db/1 A/3/"),
            "/p/Language/Conclusion.English.rtf");
  EXPECT_EQ(ReportTemplateFile("/p/Language/", "Russian", "/db/1 A/3/4_"),
            "/p/Language/Conclusion1.Russian.rtf");
  // An empty folder gives the bare file name, without a slash in front.
  EXPECT_EQ(ReportTemplateFile("", "Russian", "/db/1 A/3/"), "Conclusion.Russian.rtf");
  EXPECT_EQ(DynamicsTemplateFile("/p/Language/", "Russian"),
            "/p/Language/ConclusionAll.Russian.rtf");
}

TEST_F(ReportFolder, FillsEveryOccurrenceAndThePictures) {
  // One $IN$ is bold and so has a character format of its own, which makes sure that replacement
  // works across formats. $CHART_RR$ stands there twice, to show that pictures are repeated like
  // text.
  Write("Conclusion.Russian.rtf",
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 IN: $IN$, again {\\b $IN$} and $IN$.\\par "
        "Stage-free report of $NAME$ ($AGE$).\\par $CHART_RR$ $CHART_SPECTRUM$\\par $CHART_RR$}");
  Write("Conclusion1.Russian.rtf", "{\\rtf1\\ansi Stage $RR_COUNT$}");
  TReportInput input;
  // The prefix ends in a slash, so this first report uses Conclusion; the second one below adds
  // "2_" and gets Conclusion1.
  input.Prefix = Folder();
  input.Result = ParseHRVResult(kResult);
  input.Card.Name = "A $NAME$ B";  // a value holding its own placeholder is not searched again
  input.ChartRR = Chart();
  input.ChartSpectrum = Chart();
  QTextDocument document;
  // The old text has to be gone after a successful build, otherwise a caller would show a notice
  // beside a good report.
  QString notice = "stale";
  ASSERT_EQ(BuildReport(&document, input, Folder(), "Russian", QLocale::c(), kBuiltIn, &notice),
            TTemplateStatus::Loaded);
  EXPECT_TRUE(notice.isEmpty());
  const QString text = document.toPlainText();
  EXPECT_TRUE(text.startsWith("IN: 77.6, again 77.6 and 77.6.")) << text.toStdString();
  // The age is missing from the card, so its placeholder is replaced by nothing and the brackets
  // stay empty.
  EXPECT_TRUE(text.contains("A $NAME$ B ()"));
  const auto pictures = Pictures(document);
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_EQ(pictures[0].name, "$CHART_RR$");
  EXPECT_EQ(pictures[1].name, "$CHART_SPECTRUM$");
  EXPECT_EQ(pictures[2].name, "$CHART_RR$");
  EXPECT_EQ(pictures[0].size, QSizeF(545, 225));
  // The image is stored in the document under the placeholder's name. It keeps all its pixels, and
  // only the layout size is halved.
  const QVariant image = document.resource(QTextDocument::ImageResource, QUrl("$CHART_RR$"));
  EXPECT_EQ(qvariant_cast<QImage>(image).size(), QSize(1090, 450));

  // The document of the first report is used again. Comparing the whole text shows that nothing of
  // the earlier report is left over.
  input.Prefix = Folder() + "2_";
  ASSERT_EQ(BuildReport(&document, input, Folder(), "Russian", QLocale::c(), kBuiltIn, &notice),
            TTemplateStatus::Loaded);
  EXPECT_EQ(document.toPlainText(), "Stage 352");
}

TEST_F(ReportFolder, UnusableTemplatesLeaveTheReportEmptyWithANotice) {
  // Three ways to be damaged: no RTF at all, an outer group that is never closed (three opening
  // braces, two closing), and a file without bytes. "Absent" is not written, so it is the one case
  // that counts as missing.
  Write("Conclusion.Text.rtf", "Dear $NAME$, this is plain text.");
  Write("Conclusion.Cut.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Report of $NAME$\\par");
  Write("Conclusion.Empty.rtf", "");
  const struct {
    const char* language;
    TTemplateStatus status;
  } cases[] = {
      {"Text", TTemplateStatus::Damaged},
      {"Cut", TTemplateStatus::Damaged},
      {"Empty", TTemplateStatus::Damaged},
      {"Absent", TTemplateStatus::Missing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    QTextDocument document;
    // The document starts with text so that the check for emptiness proves that a failed build
    // clears it, instead of leaving a previous report on show.
    document.setPlainText("previous report");
    QString notice;
    TReportInput input;
    input.Prefix = Folder();
    input.Result = ParseHRVResult(kResult);
    EXPECT_EQ(BuildReport(&document, input, Folder(), c.language, QLocale::c(), kBuiltIn, &notice),
              c.status);
    EXPECT_TRUE(document.isEmpty());
    EXPECT_TRUE(notice.contains(QStringLiteral("Conclusion.%1.rtf").arg(c.language)))
        << notice.toStdString();
    EXPECT_FALSE(notice.contains(u'\n'));
  }
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The templates laid into the program folder by the build: every placeholder they hold
// is one the report fills, so nothing of the form "$...$" is left.
TEST(ShippedTemplates, EveryPlaceholderIsFilled) {
  const QString folder = QStringLiteral(VELMORA_PROGRAM_DIR) + QStringLiteral("/Language/");
  TReportInput input;
  input.Result = ParseHRVResult(kResult);
  input.Card = {u"Иванов"_qs, "35", "170", "70", 170, 70};
  input.RealSessionDuration = 305;
  input.ChartRR = Chart();
  input.ChartSpectrum = Chart();
  const std::vector<double> rr = SlowRhythm();
  input.Standard = CalcStandardIndices(std::span<const double>(rr));
  const QString sd1 = QString::number(*input.Standard.SD1, 'f', 1);
  for (const char* language : {"Russian", "English"}) {
    // An empty stage selects Conclusion and "2_" selects Conclusion1, so both kinds of shipped
    // template are checked in each language.
    for (const char* stage : {"", "2_"}) {
      SCOPED_TRACE(testing::Message() << language << " " << stage);
      input.Prefix = QStringLiteral("/db/1 A/1/") + QLatin1String(stage);
      QTextDocument document;
      // Loads the template without filling it, to see which placeholders it holds. BuildReport
      // below loads it again into the same document.
      ASSERT_TRUE(LoadTemplate(ReportTemplateFile(folder, language, input.Prefix), &document,
                               nullptr, kBuiltIn) == TTemplateStatus::Loaded);
      // Has to be taken before BuildReport, which replaces the placeholders that are looked for
      // here.
      const QString before = document.toPlainText();
      const auto values = ReportValues(input, QLocale::c(), kBuiltIn);
      // Only the template without a stage must hold the program's own placeholders, charts
      // included, and all reference ranges. The stage template is held only to the short table
      // checked below.
      if (*stage == '\0') {
        for (std::size_t i = 0; i < kOwnPlaceholders; ++i)
          EXPECT_TRUE(before.contains(values[i].Placeholder))
              << values[i].Placeholder.toStdString();
        for (const auto& range : ReferenceRangeValues(QLocale::c()))
          EXPECT_TRUE(before.contains(range.Placeholder)) << range.Placeholder.toStdString();
      }
      // The short table of standard indices, in both kinds of report.
      for (const char* shown : {"$SDNN_STD$", "$RMSSD_STD$", "$PNN50$", "$LFHF_STD$", "$LF_NU$",
                                "$SD1$", "$SD2$", "$SAMPEN$", "$DFA_ALPHA1$"})
        EXPECT_TRUE(before.contains(QLatin1String(shown))) << shown;
      QString notice;
      ASSERT_EQ(BuildReport(&document, input, folder, language, QLocale::c(), kBuiltIn, &notice),
                TTemplateStatus::Loaded);
      const QString text = document.toPlainText();
      // Any dollar sign counts as a leftover, which works because none of the values put in, such
      // as the name, contains one.
      EXPECT_FALSE(text.contains(u'$')) << text.toStdString();
      EXPECT_TRUE(text.contains(u"Иванов")) << text.toStdString();
      EXPECT_TRUE(text.contains("77.6"));
      EXPECT_TRUE(text.contains(sd1)) << sd1.toStdString();
      EXPECT_EQ(Pictures(document).size(), 2u);
    }
  }
}

}  // namespace
}  // namespace velmora
