#include "platform/richtext/rtf_document_builder.h"

#include <QTextDocument>
#include <QTextTable>
#include <algorithm>

#include "platform/richtext/rtf_units.h"

namespace velmora::richtext {
namespace {

// Tables wider than this are nonsense; keeps hostile \cellx values from huge layouts.
constexpr int kMaxTableTwips = 31680;
constexpr int kMaxColumns = 63;  // Word's own limit

void SetBorder(QTextTableCellFormat& format, const RtfBorder& border, int side) {
  if (!border.present)
    return;
  const double width = std::max(1.0, TwipsToPixels(std::clamp(border.widthTwips, 0, 1440)));
  const QBrush brush(border.color.isValid() ? border.color : QColor(Qt::black));
  switch (side) {
    case 0:
      format.setTopBorder(width);
      format.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      format.setTopBorderBrush(brush);
      break;
    case 1:
      format.setLeftBorder(width);
      format.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      format.setLeftBorderBrush(brush);
      break;
    case 2:
      format.setBottomBorder(width);
      format.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      format.setBottomBorderBrush(brush);
      break;
    default:
      format.setRightBorder(width);
      format.setRightBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      format.setRightBorderBrush(brush);
      break;
  }
}

}  // namespace

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument* document)
    : document_(document), cursor_(document) {
  cursor_.movePosition(QTextCursor::End);
}

void RtfDocumentBuilder::Flush() {
  if (text_.isEmpty())
    return;
  cursor_.insertText(text_, textFormat_);
  text_.clear();
}

void RtfDocumentBuilder::BeginContent(const RtfParagraph& para) {
  const bool needTable = para.inTable && (table_ == nullptr || !inCell_);
  const bool needLeave = !para.inTable && table_ != nullptr;
  if (needTable || needLeave || pendingBlock_)
    Flush();
  if (para.inTable) {
    if (table_ == nullptr) {
      EnterTable(para.columnsHint);
    } else if (!inCell_) {
      EnterCell();
    }
  } else if (table_ != nullptr) {
    LeaveTable();
  }
  if (pendingBlock_) {
    cursor_.insertBlock();
    pendingBlock_ = false;
  }
  blockTouched_ = true;
}

void RtfDocumentBuilder::EnterTable(int columnsHint) {
  const int columns = std::clamp(columnsHint, 1, kMaxColumns);
  QTextTableFormat format;
  format.setBorderCollapse(true);
  format.setBorder(0);
  format.setCellSpacing(0);
  format.setCellPadding(0);
  // A paragraph ended by \par right before the table stays; the table follows it.
  pendingBlock_ = false;
  table_ = cursor_.insertTable(1, columns, format);
  row_ = 0;
  column_ = 0;
  rowOpen_ = true;
  inCell_ = true;
  widthsSet_ = false;
  vmergeStart_.assign(static_cast<size_t>(columns), -1);
}

void RtfDocumentBuilder::EnterCell() {
  if (!rowOpen_) {
    table_->appendRows(1);
    row_ = table_->rows() - 1;
    column_ = 0;
    rowOpen_ = true;
  }
  if (column_ >= table_->columns()) {
    if (table_->columns() >= kMaxColumns) {
      column_ = table_->columns() - 1;  // pile surplus cells into the last one
    } else {
      table_->appendColumns(column_ - table_->columns() + 1);
      vmergeStart_.resize(static_cast<size_t>(table_->columns()), -1);
    }
  }
  cursor_ = table_->cellAt(row_, column_).lastCursorPosition();
  inCell_ = true;
  pendingBlock_ = false;
}

void RtfDocumentBuilder::LeaveTable() {
  cursor_ = table_->lastCursorPosition();
  cursor_.movePosition(QTextCursor::NextBlock);
  table_ = nullptr;
  pendingBlock_ = false;
  inCell_ = false;
  rowOpen_ = false;
}

void RtfDocumentBuilder::AddText(const QString& text, const QTextCharFormat& format,
                                 const RtfParagraph& para) {
  if (text.isEmpty())
    return;
  BeginContent(para);
  if (!text_.isEmpty() && format != textFormat_)
    Flush();
  textFormat_ = format;
  text_ += text;
}

void RtfDocumentBuilder::AddImage(const QImage& image, const QString& name, QSizeF displaySize,
                                  const QTextCharFormat& format, const RtfParagraph& para) {
  BeginContent(para);
  Flush();
  document_->addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat imageFormat;
  imageFormat.merge(format);
  imageFormat.setName(name);
  imageFormat.setWidth(displaySize.width());
  imageFormat.setHeight(displaySize.height());
  imageFormat.setVerticalAlignment(QTextCharFormat::AlignBaseline);
  cursor_.insertImage(imageFormat);
}

void RtfDocumentBuilder::EndParagraph(const RtfParagraph& para, const QTextCharFormat& format) {
  BeginContent(para);
  Flush();
  cursor_.setBlockFormat(para.format);
  cursor_.setBlockCharFormat(format);
  pendingBlock_ = true;
  blockTouched_ = false;
}

void RtfDocumentBuilder::EndCell(const RtfParagraph& para, const QTextCharFormat& format) {
  RtfParagraph inCell = para;
  inCell.inTable = true;
  BeginContent(inCell);
  Flush();
  cursor_.setBlockFormat(para.format);
  cursor_.setBlockCharFormat(format);
  blockTouched_ = false;
  ++column_;
  inCell_ = false;
}

void RtfDocumentBuilder::EndRow(const RtfRowDef& row) {
  Flush();
  if (table_ == nullptr || !rowOpen_)
    return;
  ApplyRow(row);
  rowOpen_ = false;
  inCell_ = false;
  column_ = 0;
}

void RtfDocumentBuilder::ApplyRow(const RtfRowDef& row) {
  const int columns = table_->columns();
  const int defined = std::min<int>(static_cast<int>(row.cells.size()), columns);
  if (!widthsSet_ && defined > 0) {
    QTextTableFormat format = table_->format();
    QList<QTextLength> widths;
    int left = std::clamp(row.leftTwips, -kMaxTableTwips, kMaxTableTwips);
    for (int c = 0; c < defined; ++c) {
      const int right =
          std::clamp(row.cells[static_cast<size_t>(c)].rightTwips, -kMaxTableTwips, kMaxTableTwips);
      if (right > left) {
        widths.append(QTextLength(QTextLength::FixedLength, TwipsToPixels(right - left)));
        left = right;
      } else {
        widths.append(QTextLength());
      }
    }
    format.setColumnWidthConstraints(widths);
    format.setCellPadding(TwipsToPixels(std::clamp(row.gapTwips, 0, 1440)));
    format.setLeftMargin(TwipsToPixels(std::clamp(row.leftTwips + row.gapTwips, 0, 1440)));
    format.setAlignment(row.alignment);
    table_->setFormat(format);
    widthsSet_ = true;
  }
  for (int c = 0; c < defined; ++c) {
    const RtfCellDef& def = row.cells[static_cast<size_t>(c)];
    QTextTableCell cell = table_->cellAt(row_, c);
    if (!cell.isValid())
      continue;
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    SetBorder(format, def.top, 0);
    SetBorder(format, def.left, 1);
    SetBorder(format, def.bottom, 2);
    SetBorder(format, def.right, 3);
    if (def.shading.isValid())
      format.setBackground(def.shading);
    if (def.verticalAlignment & Qt::AlignVCenter) {
      format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    } else if (def.verticalAlignment & Qt::AlignBottom) {
      format.setVerticalAlignment(QTextCharFormat::AlignBottom);
    }
    cell.setFormat(format);
  }
  // Merged cells: horizontal runs first, then vertical runs that end in this row.
  for (int c = 0; c < defined; ++c) {
    if (!row.cells[static_cast<size_t>(c)].mergeFirst)
      continue;
    int span = 1;
    while (c + span < defined && row.cells[static_cast<size_t>(c + span)].mergeContinue)
      ++span;
    if (span > 1)
      table_->mergeCells(row_, c, 1, span);
  }
  for (int c = 0; c < defined; ++c) {
    const RtfCellDef& def = row.cells[static_cast<size_t>(c)];
    int& start = vmergeStart_[static_cast<size_t>(c)];
    if (def.vmergeFirst) {
      start = row_;
    } else if (def.vmergeContinue && start >= 0) {
      table_->mergeCells(start, c, row_ - start + 1, 1);
    } else {
      start = -1;
    }
  }
}

void RtfDocumentBuilder::Finish(const RtfParagraph& para, const QTextCharFormat& format) {
  Flush();
  if (blockTouched_ && !pendingBlock_ && table_ == nullptr) {
    cursor_.setBlockFormat(para.format);
    cursor_.setBlockCharFormat(format);
  }
  if (table_ != nullptr)
    LeaveTable();
}

}  // namespace velmora::richtext
