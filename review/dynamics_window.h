#pragma once

// The dynamics window `TfmDynamics`: the report of a training course from the
// "ConclusionAll" template with the four trend charts, in an editable rich-text editor,
// with copy, save as RTF or PDF, and close.

#include <QDialog>
#include <functional>

#include "review/dynamics_model.h"

class QPushButton;

namespace velmora {

namespace richtext {
class RichTextEditor;
}

class TfmDynamics : public QDialog {
  Q_OBJECT

 public:
  // Returns the file name chosen for saving (empty: cancelled).
  using FileChooser = std::function<QString(QWidget* parent, bool pdf)>;
  // The card of the participant shown in the course's heading.
  using CardSource = std::function<TReportCard()>;

  explicit TfmDynamics(QWidget* parent = nullptr);
  ~TfmDynamics() override;

  // Builds the report of the examination `sessionId` (its folder) and shows the window
  // modally.
  int Execute(const QString& sessionId);
  // Builds the report without showing the window (Execute's first part).
  void Build(const QString& sessionId);

  richtext::RichTextEditor* Editor() const { return rvECGConclusion; }
  const TTrendCharts& Charts() const { return FCharts; }
  QString Notice() const { return FNotice; }

  void SetCardSource(CardSource source) { FCard = std::move(source); }
  void SetFileChooser(FileChooser chooser) { FChooseFile = std::move(chooser); }
  bool SaveRtf();
  bool SavePdf();

 private:
  bool Save(bool pdf);

  richtext::RichTextEditor* rvECGConclusion = nullptr;
  QPushButton* btnCopy = nullptr;
  QPushButton* btnClose = nullptr;
  TTrendCharts FCharts;
  CardSource FCard;
  FileChooser FChooseFile;
  QString FNotice;
};

}  // namespace velmora
