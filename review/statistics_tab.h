#pragma once

// The review's statistics tab: the examination report in the read-only editor
// `rvECGConclusion`, filled from the template of the recording's language and stage after
// every recalculation, with its tool bar: save as RTF (`tbStatSave`) or PDF
// (`tbStatSavePdf`), copy (`tbStatCopy`), paste (`tbStatPaste`), print (`tbStatPrint`).
// A template that is missing or cannot be read leaves the report empty with a one-line
// notice above it.

#include <QString>
#include <QWidget>
#include <functional>

#include "review/report_builder.h"

class QLabel;
class QToolBar;

namespace velmora {

namespace richtext {
class RichTextEditor;
}
class ReviewDocument;

class TStatisticsTab : public QWidget {
  Q_OBJECT

 public:
  // Returns the chosen file name (empty: cancelled); `pdf` tells which kind is asked for.
  using FileChooser = std::function<QString(QWidget* parent, bool pdf)>;
  using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;

  explicit TStatisticsTab(QWidget* parent = nullptr);

  // Fills the report (the last step of the review's recalculation).
  void ShowReport(const TReportInput& input);
  // The same for the recording under review: its result, its length and the report's
  // two pictures drawn from it.
  void ShowReport(const ReviewDocument& document, const TReportCard& card);
  // No recording: an empty, read-only report.
  void Clear();

  richtext::RichTextEditor* Editor() const { return FEditor; }
  // The one-line notice (empty when the report was filled).
  QString Notice() const;

  // Save actions; the file is replaced atomically. False when cancelled or failed (the
  // failure is reported).
  bool SaveRtf();
  bool SavePdf();

  void SetFileChooser(FileChooser chooser) { FChooseFile = std::move(chooser); }
  void SetErrorReporter(ErrorReporter reporter) { FReportError = std::move(reporter); }

 private:
  bool Save(bool pdf);
  void SetNotice(const QString& notice);
  QString JobTitle() const;

  QToolBar* FToolBar = nullptr;
  QLabel* FNotice = nullptr;
  richtext::RichTextEditor* FEditor = nullptr;
  FileChooser FChooseFile;
  ErrorReporter FReportError;
};

}  // namespace velmora
