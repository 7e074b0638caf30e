#pragma once

// Builds a QTextDocument from the reader's stream of runs, paragraph ends, cell ends and
// row ends. RTF states a paragraph's properties at its end and a table row's layout at
// its end, so blocks and rows are completed lazily here.

#include <QColor>
#include <QImage>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <memory>
#include <vector>

class QTextDocument;

namespace velmora::richtext {

class RtfTableBuilder;

struct RtfRowDef;

struct RtfParagraph {
  QTextBlockFormat format;
  bool inTable = false;
  const RtfRowDef* row = nullptr;  // the table row definition in force
};

struct RtfBorder {
  bool present = false;
  int widthTwips = 0;
  QColor color;
};

struct RtfCellDef {
  int rightTwips = 0;  // \cellx: right edge from the table's left margin
  RtfBorder top, left, bottom, right;
  QColor shading;
  Qt::Alignment verticalAlignment = Qt::AlignTop;
  bool mergeFirst = false, mergeContinue = false;    // \clmgf, \clmrg
  bool vmergeFirst = false, vmergeContinue = false;  // \clvmgf, \clvmrg
};

struct RtfRowDef {
  std::vector<RtfCellDef> cells;
  int leftTwips = 0;
  int gapTwips = 0;  // half the space between cells
  Qt::Alignment alignment = Qt::AlignLeft;
};

class RtfDocumentBuilder {
 public:
  explicit RtfDocumentBuilder(QTextDocument* document);
  ~RtfDocumentBuilder();

  void AddText(const QString& text, const QTextCharFormat& format, const RtfParagraph& para);
  void AddImage(const QImage& image, const QString& name, QSizeF displaySize,
                const QTextCharFormat& format, const RtfParagraph& para);
  void EndParagraph(const RtfParagraph& para, const QTextCharFormat& format);
  void EndCell(const RtfParagraph& para, const QTextCharFormat& format);
  void EndRow(const RtfRowDef& row);
  void Finish(const RtfParagraph& para, const QTextCharFormat& format);

 private:
  void Flush();
  void BeginContent(const RtfParagraph& para);
  void EnterTable(const RtfRowDef& row);
  void LeaveTable();
  void EnterCell();

  QTextDocument* document_;
  QTextCursor cursor_;
  QString text_;
  QTextCharFormat textFormat_;
  bool pendingBlock_ = false;  // the current block was ended by \par; the next starts lazily
  bool blockTouched_ = false;  // the current block got content since its paragraph began
  std::unique_ptr<RtfTableBuilder> table_;
  int column_ = 0;       // index of the current cell in the open table row
  bool inCell_ = false;  // the cursor is in that cell
};

}  // namespace velmora::richtext
