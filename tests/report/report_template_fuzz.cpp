// libFuzzer target: any bytes given as a report template either are refused with a notice
// or load and take every placeholder of the report without crashing or hanging.

#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

#include "analysis/result_list.h"
#include "review/report_builder.h"

// The platform has to be set before the application object is created, so that no display is
// needed. The object is static because documents and images need it for as long as inputs are run.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velmora;
  static const TTextLookup texts = [](QStringView, const QString& builtIn) { return builtIn; };
  // Built once and shared by all inputs. The name holds placeholders itself, so a replacement that
  // searched its own output again would show up as a hang.
  static const std::vector<TPlaceholderValue> values = [] {
    TReportInput input;
    input.Result = ParseHRVResult(
        "N=300\r\nMean=812.5\r\nPulse=74.0\r\nX=250.0\r\nModa=825.0\r\nIN=88.1\r\nTP=2100.0");
    input.Card = {QStringLiteral("$NAME$ $AGE$"), "35", "170", "70", 170, 70};
    return ReportValues(input, QLocale::c(), texts);
  }();
  QImage picture(8, 4, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  QTextDocument document;
  QString notice;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (LoadTemplateBytes(bytes, QStringLiteral("fuzz.rtf"), &document, &notice, texts) ==
      TTemplateStatus::Loaded) {
    FillPlaceholders(
        &document, values,
        {{QStringLiteral("$CHART_RR$"), picture}, {QStringLiteral("$CHART_SPECTRUM$"), picture}});
  } else if (notice.isEmpty() || !document.isEmpty()) {
    // A refusal without a notice, or with text left in the document, stops the process, so the
    // fuzzer keeps that input.
    __builtin_trap();
  }
  return 0;
}
