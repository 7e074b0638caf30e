// Control words that set character, paragraph and table formats, and the control symbols.

#include <QTextDocument>

#include "platform/richtext/rtf_reader_state.h"

namespace velmora::richtext::rtf_read {

// Handles a backslash followed by one non-letter. Escaped literals go through TextBytes(), so they
// reach whatever destination is open and take the font's code page. The fixed Unicode characters
// go through AddChars(), which drops them outside body text. A symbol without a case has no
// effect.
void RtfReader::Symbol(char symbol) {
  switch (symbol) {
    case '*':
      // Only remembered here: Word() reads and clears the flag at the next control word, and a
      // brace clears it too.
      starred_ = true;
      return;
    case '\\':
    case '{':
    case '}':
      // An escaped backslash can be the second byte of a double-byte character, as in 0x83 0x5c of
      // Shift-JIS. Sent as a byte, it can still join a lead byte that the decoder holds from an
      // earlier flush.
      TextBytes(QByteArrayView(&symbol, 1));
      return;
    case '~':
      AddChars(QString(QChar(0x00a0)));
      return;
    case '-':
      AddChars(QString(QChar(0x00ad)));
      return;
    case '_':
      AddChars(QString(QChar(0x2011)));
      return;
    case '\n':
      // Inside a font table, picture or shape the symbol must not end a paragraph of the body.
      if (Top().destination == Destination::Text)
        builder_.EndParagraph(Paragraph(), CharFormat());
      return;
    case '\t':
      AddChars(QStringLiteral("\t"));
      return;
    default:
      return;
  }
}

// Applies a character word to the group on top of the stack, so the change ends with that group.
// Returns false for a word of another family, which lets Word() try ParaWord() and then
// TableWord().
bool RtfReader::CharWord(RtfKeyword keyword, const RtfToken& token) {
  CharProps& c = Top().chars;
  // A toggle without a number switches on: \b and \b1 give true, \b0 gives false.
  const bool on = !token.hasParam || token.param != 0;
  const int param = token.param;
  switch (keyword) {
    case RtfKeyword::plain:
      c = CharProps{};
      return true;
    case RtfKeyword::f:
      c.font = param;
      return true;
    case RtfKeyword::fs:
      c.halfPoints = token.hasParam ? param : kDefaultHalfPoints;
      return true;
    case RtfKeyword::b:
      c.bold = on;
      return true;
    case RtfKeyword::i:
      c.italic = on;
      return true;
    case RtfKeyword::strike:
      c.strike = on;
      return true;
    case RtfKeyword::v:
      c.hidden = on;
      return true;
    case RtfKeyword::ul:
      c.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
      return true;
    case RtfKeyword::ulnone:
      c.underline = QTextCharFormat::NoUnderline;
      return true;
    case RtfKeyword::uldot:
      c.underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
      return true;
    case RtfKeyword::uldash:
      c.underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
      return true;
    case RtfKeyword::ulwave:
      c.underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
      return true;
    case RtfKeyword::cf:
      c.foreground = param;
      return true;
    case RtfKeyword::cb:
      c.background = param;
      return true;
    case RtfKeyword::super:
      c.vertical = QTextCharFormat::AlignSuperScript;
      return true;
    case RtfKeyword::sub:
      c.vertical = QTextCharFormat::AlignSubScript;
      return true;
    case RtfKeyword::nosupersub:
      c.vertical = QTextCharFormat::AlignNormal;
      return true;
    case RtfKeyword::tab:
      AddChars(QStringLiteral("\t"));
      return true;
    case RtfKeyword::line:
      AddChars(QString(QChar(QChar::LineSeparator)));
      return true;
    case RtfKeyword::special:
      AddChars(QString(QChar(RtfSpecialCharacter(token.word))));
      return true;
    default:
      return false;
  }
}

// The properties are stored in the group and read when the paragraph ends, so a word in the middle
// of the text still formats the whole paragraph. They carry over to the next paragraph until \pard
// or the end of the group.
bool RtfReader::ParaWord(RtfKeyword keyword, const RtfToken& token) {
  ParaProps& p = Top().para;
  const int param = token.param;
  switch (keyword) {
    case RtfKeyword::pard: {
      p = ParaProps{};
      return true;
    }
    case RtfKeyword::ql:
      p.alignment = Qt::AlignLeft;
      return true;
    case RtfKeyword::qr:
      p.alignment = Qt::AlignRight;
      return true;
    case RtfKeyword::qc:
      p.alignment = Qt::AlignHCenter;
      return true;
    case RtfKeyword::qj:
      p.alignment = Qt::AlignJustify;
      return true;
    case RtfKeyword::li:
      p.left = param;
      return true;
    case RtfKeyword::ri:
      p.right = param;
      return true;
    case RtfKeyword::fi:
      p.firstLine = param;
      return true;
    case RtfKeyword::sb:
      p.before = param;
      return true;
    case RtfKeyword::sa:
      p.after = param;
      return true;
    case RtfKeyword::sl:
      p.lineSpacing = param;
      return true;
    case RtfKeyword::slmult:
      p.lineMultiple = param != 0;
      return true;
    case RtfKeyword::intbl:
      p.inTable = true;
      return true;
    case RtfKeyword::itap:
      // Level 0, or no number, takes the paragraph out of the table. Deeper levels count the same
      // as level 1, because nested tables are flattened.
      p.inTable = param > 0;
      return true;
    case RtfKeyword::pagebb:
      p.pageBreakBefore = token.param != 0 || !token.hasParam;
      return true;
    case RtfKeyword::par:
      builder_.EndParagraph(Paragraph(), CharFormat());
      // The break belongs to the paragraph just ended. Left set, it would start a new page at the
      // following paragraphs too.
      p.pageBreakBefore = false;
      return true;
    case RtfKeyword::page:
      builder_.EndParagraph(Paragraph(), CharFormat());
      // Set after the paragraph is ended, so the break falls before the next one.
      p.pageBreakBefore = true;
      return true;
    default:
      return false;
  }
}

// Collects a row definition: the cell words fill cell_, \cellx appends it to row_, and \row hands
// row_ to the builder. border_ points at the border that the following style, width and colour
// words change, or is null when they must have no effect.
bool RtfReader::TableWord(RtfKeyword keyword, const RtfToken& token) {
  const int param = token.param;
  switch (keyword) {
    case RtfKeyword::trowd:
      row_ = RtfRowDef{};
      cell_ = RtfCellDef{};
      for (RtfBorder& b : rowBorders_)
        b = RtfBorder{};
      border_ = nullptr;
      return true;
    case RtfKeyword::trgaph:
      row_.gapTwips = param;
      return true;
    case RtfKeyword::trleft:
      row_.leftTwips = param;
      return true;
    case RtfKeyword::trql:
      row_.alignment = Qt::AlignLeft;
      return true;
    case RtfKeyword::trqc:
      row_.alignment = Qt::AlignHCenter;
      return true;
    case RtfKeyword::trqr:
      row_.alignment = Qt::AlignRight;
      return true;
    case RtfKeyword::cellx: {
      // Cells past the 64th are dropped, which bounds the table a malformed row can ask for.
      if (row_.cells.size() >= 64)
        return true;
      cell_.rightTwips = param;
      RtfBorder* own[4] = {&cell_.top, &cell_.left, &cell_.bottom, &cell_.right};
      const RtfBorder* fallback[4] = {&rowBorders_[0], &rowBorders_[1], &rowBorders_[2],
                                      &rowBorders_[3]};
      const RtfBorder* inner[4] = {&rowBorders_[4], &rowBorders_[5], &rowBorders_[4],
                                   &rowBorders_[5]};
      // A side without its own border takes the row's border for that side, then the inner one:
      // index 4 for top and bottom, 5 for left and right. With only a \trbrdrv border present, a
      // cell gets left and right borders but no top or bottom.
      for (int side = 0; side < 4; ++side) {
        if (own[side]->present)
          continue;
        if (fallback[side]->present)
          *own[side] = *fallback[side];
        else if (inner[side]->present)
          *own[side] = *inner[side];
      }
      row_.cells.push_back(cell_);
      cell_ = RtfCellDef{};
      // cell_ is reused for the next cell, so a pointer left inside it would let a late border
      // word change that cell.
      border_ = nullptr;
      return true;
    }
    case RtfKeyword::clbrdrt:
      border_ = &cell_.top;
      return true;
    case RtfKeyword::clbrdrl:
      border_ = &cell_.left;
      return true;
    case RtfKeyword::clbrdrb:
      border_ = &cell_.bottom;
      return true;
    case RtfKeyword::clbrdrr:
      border_ = &cell_.right;
      return true;
    case RtfKeyword::trbrdrt:
      border_ = &rowBorders_[0];
      return true;
    case RtfKeyword::trbrdrl:
      border_ = &rowBorders_[1];
      return true;
    case RtfKeyword::trbrdrb:
      border_ = &rowBorders_[2];
      return true;
    case RtfKeyword::trbrdrr:
      border_ = &rowBorders_[3];
      return true;
    case RtfKeyword::trbrdrh:
      border_ = &rowBorders_[4];
      return true;
    case RtfKeyword::trbrdrv:
      border_ = &rowBorders_[5];
      return true;
    case RtfKeyword::paraborder:
      // Paragraph borders are not kept. Without the null, the width and style after \brdrt would
      // overwrite the cell or row border chosen before.
      border_ = nullptr;
      return true;
    case RtfKeyword::brdrstyle:
      if (border_)
        border_->present = true;
      return true;
    case RtfKeyword::brdrnone:
      if (border_)
        border_->present = false;
      return true;
    case RtfKeyword::brdrw:
      if (border_)
        border_->widthTwips = param;
      return true;
    case RtfKeyword::brdrcf:
      // Looked up at once, unlike the text colours, so the colour table has to be read before the
      // row definition.
      if (border_)
        border_->color = Color(param);
      return true;
    case RtfKeyword::clcbpat:
      cell_.shading = Color(param);
      return true;
    case RtfKeyword::clvertalt:
      cell_.verticalAlignment = Qt::AlignTop;
      return true;
    case RtfKeyword::clvertalc:
      cell_.verticalAlignment = Qt::AlignVCenter;
      return true;
    case RtfKeyword::clvertalb:
      cell_.verticalAlignment = Qt::AlignBottom;
      return true;
    case RtfKeyword::clmgf:
      cell_.mergeFirst = true;
      return true;
    case RtfKeyword::clmrg:
      cell_.mergeContinue = true;
      return true;
    case RtfKeyword::clvmgf:
      cell_.vmergeFirst = true;
      return true;
    case RtfKeyword::clvmrg:
      cell_.vmergeContinue = true;
      return true;
    case RtfKeyword::cell:
      builder_.EndCell(Paragraph(), CharFormat());
      return true;
    case RtfKeyword::nestcell:
      AddChars(QStringLiteral("\t"));
      return true;
    case RtfKeyword::row:
      // Passes the definition in force now, which may have been repeated after the cells. It stays
      // in force for later rows until the next \trowd.
      builder_.EndRow(row_);
      return true;
    default:
      return false;
  }
}

}  // namespace velmora::richtext::rtf_read
