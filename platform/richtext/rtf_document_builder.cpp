/*
 * Writes text, pictures, paragraph ends and table cells into a QTextDocument through one moving
 * cursor. Runs of equal format are gathered in text_ and inserted by Flush(), which has to happen
 * before the cursor moves or a block is formatted. BeginContent() comes before new content and
 * does the work put off earlier: it enters or leaves a table, opens a cell, or starts the block
 * that follows a \par.
 */
#include "platform/richtext/rtf_document_builder.h"

#include <QTextDocument>
#include <QUrl>

#include "platform/richtext/picture_format.h"
#include "platform/richtext/rtf_table_builder.h"

namespace velmora::richtext {

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument* document)
    : document_(document), cursor_(document) {
  cursor_.movePosition(QTextCursor::End);
}

RtfDocumentBuilder::~RtfDocumentBuilder() = default;

void RtfDocumentBuilder::Flush() {
  if (text_.isEmpty())
    return;
  cursor_.insertText(text_, textFormat_);
  text_.clear();
}

void RtfDocumentBuilder::BeginContent(const RtfParagraph& para) {
  const bool needTable = para.inTable && (table_ == nullptr || !inCell_);
  const bool needLeave = !para.inTable && table_ != nullptr;
  // Buffered text belongs to the old cursor position, so it goes out before the cursor moves.
  if (needTable || needLeave || pendingBlock_)
    Flush();
  if (para.inTable) {
    static const RtfRowDef kNoDefinition;
    const RtfRowDef& row = para.row != nullptr ? *para.row : kNoDefinition;
    if (table_ == nullptr) {
      EnterTable(row);
    } else if (!inCell_) {
      if (!table_->rowOpen()) {
        table_->StartRow(row);
        column_ = 0;
      }
      EnterCell();
    }
  } else if (table_ != nullptr) {
    LeaveTable();
  }
  if (pendingBlock_) {
    // Starting the block this late avoids an empty paragraph after the last \par. Two \par in a
    // row still give an empty one, since the second also passes through here.
    cursor_.insertBlock();
    pendingBlock_ = false;
  }
  blockTouched_ = true;
}

void RtfDocumentBuilder::EnterTable(const RtfRowDef& row) {
  // A paragraph ended by \par right before the table stays; the table follows it.
  pendingBlock_ = false;
  table_ = std::make_unique<RtfTableBuilder>(cursor_, row);
  column_ = 0;
  EnterCell();
}

void RtfDocumentBuilder::EnterCell() {
  cursor_ = table_->CellCursor(column_);
  inCell_ = true;
  pendingBlock_ = false;
}

void RtfDocumentBuilder::LeaveTable() {
  cursor_ = table_->CursorAfter();
  table_.reset();
  pendingBlock_ = false;
  inCell_ = false;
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
  // Runs before the buffer is touched, as it may flush older text with the older format.
  BeginContent(para);
  Flush();
  document_->addResource(QTextDocument::ImageResource, QUrl(name), image);
  cursor_.insertImage(BaselinePicture(name, displaySize, format));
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
  // \cell can come without \intbl in force. Forcing the flag lets BeginContent() open the cell,
  // which also covers a cell with no text.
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
  if (table_ == nullptr || !table_->rowOpen())
    return;
  table_->EndRow(row);
  inCell_ = false;
  column_ = 0;
}

void RtfDocumentBuilder::Finish(const RtfParagraph& para, const QTextCharFormat& format) {
  Flush();
  // Covers a last paragraph that has text but no \par. A block already ended keeps the format it
  // got then.
  if (blockTouched_ && !pendingBlock_ && table_ == nullptr) {
    cursor_.setBlockFormat(para.format);
    cursor_.setBlockCharFormat(format);
  }
  if (table_ != nullptr)
    LeaveTable();
}

}  // namespace velmora::richtext
