/*
 * Fills a rich-text report template with the values of one examination. BuildReport picks the
 * template by the recording's prefix, LoadTemplate checks and reads it, ReportValues lists the
 * placeholders with their values, and FillPlaceholders works through that list from front to back.
 * A missing or damaged template ends this path early with an empty document and a notice. List
 * order is replacement order, so new groups of values belong behind the existing ones. Result-list
 * values keep the list's own notation, while the standard indices follow the locale.
 */
#include "review/report_builder.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <string_view>
#include <utility>

#include "analysis/clinical_norms.h"
#include "analysis/index_format.h"
#include "analysis/result_list.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/text_replace.h"

namespace velmora {
namespace {

// The index's text as the result list writes it; empty when absent.
QString Exact(const THRVResult& result, THRVIndex index) {
  return QString::fromStdString(HRVValueText(result, index));
}

// The index as the list writes it, as the report's 32-bit number; absent is 0.
float Number(const THRVResult& result, THRVIndex index) {
  return static_cast<float>(result.Listed(index).value_or(0.0));
}

QString Fragment(const TTextLookup& texts, const char* id) {
  return id == nullptr ? QString() : ConclusionText(texts, QString::fromLatin1(id));
}

// 800 ms becomes 0.8 before formatting; an absent index arrives here as 0 from Number.
QString Seconds(float milliseconds) {
  return QString::fromStdString(FormatIndexValue(milliseconds / 1000.0f));
}

// Decimals a standard index is shown with: counts whole, peak frequencies in mHz steps,
// ratios, logarithms and the nonlinear indices with two, everything in ms, ms^2, %, n.u.
// or beats per minute with one.
int StandardDecimals(std::string_view key) {
  if (key == "NN" || key == "NN50")
    return 0;
  if (key.ends_with("_PEAK"))
    return 3;
  for (std::string_view plain : {"HRV_TI", "LFHF_STD", "LS_LFHF", "SD2_SD1", "SAMPEN"}) {
    if (key == plain)
      return 2;
  }
  // The conditional binds last, so either prefix gives two decimals: DFA_ALPHA1 gets 2, and a key
  // that no rule names gets 1.
  return key.starts_with("LN_") || key.starts_with("DFA_") ? 2 : 1;
}

// Short names beside the keys' own placeholders.
constexpr std::pair<const char*, const char*> kStandardAliases[] = {
    {"$DFA_A1$", "DFA_ALPHA1"},
    {"$DFA_A2$", "DFA_ALPHA2"},
};

}  // namespace

// Tracks brace depth from the first byte, so the opening brace itself raises it to 1 and the first
// return to 0 ends the scan; what follows the outer group is not looked at. For "{\rtf1{a}\}}" the
// depth runs 1, 2, 1, the escaped brace is skipped, and the last one returns true.
bool IsCompleteRtf(const QByteArray& bytes) {
  if (!bytes.startsWith("{\\rtf"))
    return false;
  int depth = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\\') {
      if (bytes.mid(i + 1, 3) == "bin") {
        qsizetype j = i + 4;
        qint64 length = 0;
        // Digits stop being taken once the length reaches 2^30, so it cannot overflow qint64
        // however many follow.
        while (j < bytes.size() && bytes[j] >= '0' && bytes[j] <= '9' && length < (1 << 30))
          length = length * 10 + (bytes[j++] - '0');
        if (j < bytes.size() && bytes[j] == ' ')
          ++j;
        // Lands on the last data byte, and the loop's ++i steps past it. In "\bin3 }}}x" with the
        // backslash at 0, j is 6 after the space, i becomes 8 and the scan goes on at x. A length
        // beyond the end finishes the loop and yields false.
        i = j + length - 1;
      } else {
        ++i;  // the escaped character
      }
    } else if (c == '{') {
      ++depth;
    } else if (c == '}' && --depth == 0) {
      return true;
    }
  }
  return false;
}

std::vector<TPlaceholderValue> ReportValues(const TReportInput& input, const QLocale& locale,
                                            const TTextLookup& texts) {
  using enum THRVIndex;
  const THRVResult& r = input.Result;
  const float hf = Number(r, HF);
  const float lf = Number(r, LF);
  const auto text = [](const char* placeholder, QString value) {
    return TPlaceholderValue{QString::fromLatin1(placeholder), std::move(value), false};
  };
  const auto chart = [](const char* placeholder) {
    return TPlaceholderValue{QString::fromLatin1(placeholder), {}, true};
  };
  // Exact keeps the result list's notation, and an index absent there leaves an empty text. The
  // fragment choosers get floats instead, with 0 for an absent index. X appears twice, as the list
  // writes it in $MxDMn$ and in seconds in $VR$.
  std::vector<TPlaceholderValue> values{
      text("$NAME$", input.Card.Name),
      text("$AGE$", input.Card.Age),
      text("$HEIGHT$", input.Card.HeightText),
      text("$WEIGHT$", input.Card.WeightText),
      text("$IMT$", BodyMassIndexText(input.Card.Height, input.Card.Weight, locale, texts)),
      text("$SESSION_DURATION$", SessionDurationText(input.RealSessionDuration, texts)),
      text("$RR_COUNT$", Exact(r, N)),
      text("$MEAN_PULSE$", Exact(r, Pulse)),
      text("$RRNN$", Exact(r, Mean)),
      chart("$CHART_RR$"),
      chart("$CHART_SPECTRUM$"),
      text("$RR_MIN$", Exact(r, RMin)),
      text("$RR_MAX$", Exact(r, RMax)),
      text("$SDNN$", Exact(r, StdDev)),
      text("$MxDMn$", Exact(r, X)),
      text("$MxRMn$", Exact(r, RMaxRmin)),
      text("$RMSSD$", Exact(r, RMSSD)),
      text("$CV$", Exact(r, CV)),
      text("$Mo$", Seconds(Number(r, Moda))),
      text("$AMo$", Exact(r, AModa)),
      text("$VR$", Seconds(Number(r, X))),
      text("$IVR$", Exact(r, IVR)),
      text("$PAPR$", Exact(r, PAPR)),
      text("$VPR$", Exact(r, VPR)),
      text("$IC$", Exact(r, IC)),
      text("$IN$", Exact(r, IN)),
      text("$TP$", Exact(r, TP)),
      text("$VLF$", Exact(r, VLF)),
      text("$LF$", Exact(r, LF)),
      text("$HF$", Exact(r, HF)),
      text("$VLF%$", Exact(r, PercentVLF)),
      text("$LF%$", Exact(r, PercentLF)),
      text("$HF%$", Exact(r, PercentHF)),
      text("$LFnu$", Exact(r, PercentLFnu)),
      text("$HFnu$", Exact(r, PercentHFnu)),
      text("$CONCLUSION_HR$", Fragment(texts, HeartRateFragmentId(Number(r, Pulse)))),
      text("$CONCLUSION_ADAPT$", Fragment(texts, TotalPowerFragmentId(Number(r, TP)))),
      text("$CONCLUSION_REG_HF$", Fragment(texts, HFFragmentId(hf))),
      text("$CONCLUSION_REG_LF$", Fragment(texts, LFFragmentId(lf))),
      text("$CONCLUSION_REG_VLF$", Fragment(texts, VLFFragmentId(Number(r, VLF)))),
      text("$CONCLUSION_BALANCE$", Fragment(texts, BalanceFragmentId(hf, lf))),
      text("$CONCLUSION_IC$", Fragment(texts, CentralisationFragmentId(Number(r, IC)))),
      text("$CONCLUSION_IN$", Fragment(texts, StressIndexFragmentId(Number(r, IN)))),
  };
  // After the program's own, so their order and matches stay as they are.
  for (auto& value : StandardReportValues(input.Standard, locale))
    values.push_back(std::move(value));
  for (auto& value : ReferenceRangeValues(locale))
    values.push_back(std::move(value));
  // Last: the share of beats the artefact correction changed, with the user's separator.
  values.push_back(
      text("$CORRECTED_PCT$", locale.toString(input.CorrectedPercent.value_or(0.0), 'f', 1)));
  return values;
}

std::vector<TPlaceholderValue> ReferenceRangeValues(const QLocale& locale) {
  // A copy is changed because the caller's locale is const; without group separators 1000 stays
  // "1000" rather than "1,000".
  QLocale format = locale;
  format.setNumberOptions(QLocale::OmitGroupSeparator);
  std::vector<TPlaceholderValue> values;
  for (const norms::TReferenceRange& range : norms::ReportReferenceRanges()) {
    // The conditional makes a temporary, which the const reference keeps alive for this pass. List
    // ranges use the C locale's point, so 0.5 stays "0.5" where the user's locale may write "0,5".
    const QLocale& numbers = range.ListFormat ? QLocale::c() : format;
    values.push_back({QStringLiteral("$REF_%1$").arg(QLatin1String(range.Key)),
                      numbers.toString(range.Low, 'f', range.LowDecimals) + QStringLiteral(" – ") +
                          numbers.toString(range.High, 'f', range.HighDecimals),
                      false});
  }
  return values;
}

std::vector<TPlaceholderValue> StandardReportValues(const TStandardIndices& indices,
                                                    const QLocale& locale) {
  QLocale format = locale;
  format.setNumberOptions(QLocale::OmitGroupSeparator);
  // A key without a value gives a dash; otherwise 1.234 for LFHF_STD becomes "1.23", or "1,23" in
  // a locale with a decimal comma.
  const auto text = [&](const std::string& key) {
    const std::optional<double> value = StandardValue(indices, key);
    return value ? format.toString(*value, 'f', StandardDecimals(key)) : QStringLiteral("—");
  };
  std::vector<TPlaceholderValue> values;
  for (const std::string& key : StandardKeys()) {
    values.push_back({QStringLiteral("$%1$").arg(QString::fromStdString(key)), text(key), false});
  }
  // Goes through the same lambda as the full keys, so $DFA_A1$ shows the value of DFA_ALPHA1 with
  // the same decimals.
  for (const auto& [placeholder, key] : kStandardAliases) {
    values.push_back({QString::fromLatin1(placeholder), text(key), false});
  }
  return values;
}

QString ReportTemplateFile(const QString& languageFolder, const QString& languageName,
                           const QString& prefix) {
  // The path is plain concatenation: folder "L/", language "EN" and prefix "a_" give
  // "L/Conclusion1.EN.rtf", while prefix "a" gives "L/Conclusion.EN.rtf".
  const QString stem =
      prefix.endsWith(u'_') ? QStringLiteral("Conclusion1.") : QStringLiteral("Conclusion.");
  return languageFolder + stem + languageName + QStringLiteral(".rtf");
}

QString DynamicsTemplateFile(const QString& languageFolder, const QString& languageName) {
  return languageFolder + QStringLiteral("ConclusionAll.") + languageName + QStringLiteral(".rtf");
}

TTemplateStatus LoadTemplate(const QString& path, QTextDocument* document, QString* notice,
                             const TTextLookup& texts) {
  document->clear();
  if (!QFileInfo(path).isAbsolute() || !QFileInfo(path).isFile()) {
    // The lookup may be unset, and the built-in text is then used; either text needs a "%1" for
    // the file name.
    if (notice != nullptr) {
      // Without a language folder the path is only the template's name.
      const QString builtIn =
          QStringLiteral("Шаблон отчёта %1 не найден в папке Language: отчёт не составлен.");
      *notice =
          (texts ? texts(u"rpt.notice.missing", builtIn) : builtIn).arg(QFileInfo(path).fileName());
    }
    return TTemplateStatus::Missing;
  }
  QFile file(path);
  QByteArray bytes;
  if (file.open(QIODevice::ReadOnly))
    bytes = file.readAll();
  // Bytes read before an error are dropped. Empty bytes fail the RTF check, so an existing file
  // that cannot be read is reported as Damaged, not Missing.
  if (file.error() != QFileDevice::NoError)
    bytes.clear();
  return LoadTemplateBytes(bytes, QFileInfo(path).fileName(), document, notice, texts);
}

TTemplateStatus LoadTemplateBytes(const QByteArray& bytes, const QString& name,
                                  QTextDocument* document, QString* notice,
                                  const TTextLookup& texts) {
  document->clear();
  // Completeness is tested before parsing, and the second clear removes whatever the reader
  // inserted before it gave up.
  if (!IsCompleteRtf(bytes) || !richtext::ReadRtf(bytes, document)) {
    document->clear();
    if (notice != nullptr) {
      const QString builtIn = QStringLiteral(
          "Шаблон отчёта %1 повреждён или не является файлом RTF: отчёт не составлен.");
      *notice = (texts ? texts(u"rpt.notice.damaged", builtIn) : builtIn).arg(name);
    }
    return TTemplateStatus::Damaged;
  }
  if (notice != nullptr)
    notice->clear();
  return TTemplateStatus::Loaded;
}

int FillPlaceholders(QTextDocument* document, const std::vector<TPlaceholderValue>& values,
                     const std::vector<std::pair<QString, QImage>>& pictures) {
  // Lives until the function returns, so it spans all the replacements.
  richtext::BatchUpdate batch(document);
  int count = 0;
  for (const auto& value : values) {
    if (!value.IsChart) {
      count += richtext::ReplaceText(document, value.Placeholder, value.Text);
      continue;
    }
    // Only pictures in the list are tried: a chart placeholder with no entry here stays in the
    // document, while an entry with a null image is replaced by nothing.
    for (const auto& [name, image] : pictures) {
      if (name == value.Placeholder) {
        // A missing picture still takes its placeholder's place, so no "$" is left over.
        count += image.isNull() ? richtext::ReplaceText(document, name, QString())
                                : richtext::ReplaceWithPicture(document, name, image, name);
      }
    }
  }
  return count;
}

TTemplateStatus BuildReport(QTextDocument* document, const TReportInput& input,
                            const QString& languageFolder, const QString& languageName,
                            const QLocale& locale, const TTextLookup& texts, QString* notice) {
  const TTemplateStatus status = LoadTemplate(
      ReportTemplateFile(languageFolder, languageName, input.Prefix), document, notice, texts);
  if (status != TTemplateStatus::Loaded)
    return status;
  // These names must match the chart entries of ReportValues exactly, or no picture is found for
  // them.
  FillPlaceholders(document, ReportValues(input, locale, texts),
                   {{QStringLiteral("$CHART_RR$"), input.ChartRR},
                    {QStringLiteral("$CHART_SPECTRUM$"), input.ChartSpectrum}});
  return status;
}

}  // namespace velmora
