/*
 * Turns a QTextDocument into RTF bytes, in memory, and can save them to a file. Write first walks
 * all frames to collect the fonts and colours, then walks them again to append the body to out_,
 * and finally puts the header with the finished tables in front. The body refers to fonts and
 * colours by index, so the tables must be complete before the first block is written. WriteFrame
 * hands tables to WriteTable and other blocks to WriteBlock, which table cells use too. Formatting
 * is written as differences from the RTF defaults, so each run of properties relies on a reset
 * before it.
 */
#include "platform/richtext/rtf_writer.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <cmath>

#include "platform/richtext/rtf_codepage.h"
#include "platform/richtext/rtf_units.h"
#include "platform/saved_file.h"

namespace velmora::richtext {
namespace {

// Width of the text on A4 with 20 mm margins; shares it among columns of free width.
constexpr int kTextWidthTwips = 9638;

// How far a list item's marker hangs to the left of its text; 24 pixels become \fi-360.
constexpr double kListMarkerPixels = 24;

QString ListMarker(const QTextList& list, const QTextBlock& block) {
  switch (list.format().style()) {
    case QTextListFormat::ListDisc:
      return QString(QChar(0x2022));
    case QTextListFormat::ListCircle:
      return QString(QChar(0x25e6));
    case QTextListFormat::ListSquare:
      return QString(QChar(0x25aa));
    default:
      // Numbered and lettered styles take the text Qt computes from the item's place in the list.
      return list.itemText(block);
  }
}

QString FamilyOf(const QTextCharFormat& format, const QString& fallback) {
  const QStringList families = format.fontFamilies().toStringList();
  if (!families.isEmpty() && !families.first().isEmpty())
    return families.first();
  return fallback;
}

// Serves a single document: fonts_ and colors_ only grow, and their order gives the indexes used
// in the body. It holds a reference to the document, which must outlive it.
class RtfWriter {
 public:
  explicit RtfWriter(const QTextDocument& document) : document_(document) {}
  QByteArray Write();

 private:
  void Collect(const QTextCharFormat& format);
  void CollectFrame(QTextFrame* frame);
  int FontIndex(const QTextCharFormat& format) const;
  int ColorIndex(const QBrush& brush) const;
  void WriteHeader(QByteArray& head) const;
  void WriteFrame(QTextFrame* frame, bool inTable);
  void WriteBlock(const QTextBlock& block, bool inTable, const char* end);
  void WriteParagraphProps(const QTextBlockFormat& format, bool inTable);
  void WriteCharProps(const QTextCharFormat& format);
  void WriteText(const QString& text);
  struct EncodedPicture {
    QSize pixels;
    QSizeF shown;  // the device-independent size, shown when the format gives none
    QByteArray hex;
  };
  const EncodedPicture* Encode(const QString& name);
  void WriteImage(const QTextImageFormat& format);
  void WriteTable(QTextTable* table);
  void WriteBorder(const char* side, double width, const QBrush& brush);

  const QTextDocument& document_;
  QString defaultFamily_;
  double defaultPoints_ = 12;
  QStringList fonts_;
  QList<QColor> colors_;
  QByteArray out_;
  // Keyed by resource name. An entry with empty hex records a picture that could not be encoded,
  // so it is not tried again.
  QHash<QString, EncodedPicture> pictures_;
};

void RtfWriter::Collect(const QTextCharFormat& format) {
  const QString family = FamilyOf(format, defaultFamily_);
  if (!fonts_.contains(family))
    fonts_.append(family);
  for (const QBrush& brush : {format.foreground(), format.background()}) {
    if (brush.style() == Qt::NoBrush)
      continue;
    // Converted to RGB because QColor compares unequal across colour models; ColorIndex must
    // convert in the same way to find the entry.
    const QColor color = brush.color().toRgb();
    if (!colors_.contains(color))
      colors_.append(color);
  }
}

void RtfWriter::CollectFrame(QTextFrame* frame) {
  // Cell shading and borders belong to the cell formats, which the walk over blocks below does not
  // see.
  if (auto* table = qobject_cast<QTextTable*>(frame)) {
    for (int r = 0; r < table->rows(); ++r) {
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCellFormat cell = table->cellAt(r, c).format().toTableCellFormat();
        for (const QBrush& brush :
             {cell.background(), cell.topBorderBrush(), cell.leftBorderBrush(),
              cell.bottomBorderBrush(), cell.rightBorderBrush()}) {
          if (brush.style() == Qt::NoBrush)
            continue;
          if (!colors_.contains(brush.color().toRgb()))
            colors_.append(brush.color().toRgb());
        }
      }
    }
  }
  for (auto it = frame->begin(); !it.atEnd(); ++it) {
    if (QTextFrame* child = it.currentFrame()) {
      CollectFrame(child);
      continue;
    }
    const QTextBlock block = it.currentBlock();
    // The block's own format is collected besides its fragments, because WriteBlock writes it for
    // the paragraph mark and the list marker, and an empty block has no fragments.
    Collect(block.charFormat());
    for (auto f = block.begin(); !f.atEnd(); ++f)
      Collect(f.fragment().charFormat());
  }
}

int RtfWriter::FontIndex(const QTextCharFormat& format) const {
  // A family that is not in the table gives -1, raised to 0, which is the default family that
  // Write puts first.
  return std::max(0, static_cast<int>(fonts_.indexOf(FamilyOf(format, defaultFamily_))));
}

int RtfWriter::ColorIndex(const QBrush& brush) const {
  if (brush.style() == Qt::NoBrush)
    return 0;
  // Entry 0 of the colour table is "auto", so the first collected colour has index 1. A colour
  // that was not collected gives -1 + 1 = 0, which callers take as a reason to write no colour
  // word.
  return static_cast<int>(colors_.indexOf(brush.color().toRgb())) + 1;
}

void RtfWriter::WriteText(const QString& text) {
  for (QChar ch : text) {
    const char16_t c = ch.unicode();
    switch (c) {
      case u'\\':
        out_ += "\\\\";
        continue;
      case u'{':
        out_ += "\\{";
        continue;
      case u'}':
        out_ += "\\}";
        continue;
      case u'\t':
        // The space ends the control word and is swallowed by the reader; without it, following
        // letters would be read as part of the word. Symbols such as \~ need none.
        out_ += "\\tab ";
        continue;
      case 0x2028:
        out_ += "\\line ";
        continue;
      case 0x00a0:
        out_ += "\\~";
        continue;
      case 0x00ad:
        out_ += "\\-";
        continue;
      case 0x2011:
        out_ += "\\_";
        continue;
      default:
        break;
    }
    // What passes neither test is dropped: control characters, the paragraph separator, and the
    // object mark 0xfffc, for which WriteBlock calls WriteImage.
    if (c >= 0x20 && c < 0x7f) {
      out_ += static_cast<char>(c);
    } else if (c >= 0x80 && c != 0xfffc && c != 0x2029) {
      out_ += "\\u" + QByteArray::number(c > 32767 ? c - 65536 : c);
      const QByteArray fallback = EncodeCp1251(ch);
      out_ += fallback.size() == 1 && static_cast<unsigned char>(fallback[0]) >= 0x80
                  ? "\\'" + fallback.toHex()
                  : (fallback.size() == 1 ? fallback : QByteArray("?"));
    }
  }
}

void RtfWriter::WriteHeader(QByteArray& head) const {
  head += "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\r\n{\\fonttbl";
  for (int i = 0; i < fonts_.size(); ++i) {
    head += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset204 ";
    // WriteText appends to the out_ of its own object, so a second writer escapes the name without
    // touching the body already collected here.
    RtfWriter names(document_);
    names.WriteText(fonts_[i]);
    head += names.out_ + ";}";
  }
  // The lone semicolon is the empty entry 0, "auto", that ColorIndex counts on.
  head += "}\r\n{\\colortbl;";
  for (const QColor& c : colors_) {
    head += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
            "\\blue" + QByteArray::number(c.blue()) + ";";
  }
  // A4 with 20 mm margins, as the program prints.
  head +=
      "}\r\n\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134"
      "\\viewkind4\r\n";
}

// Writes only the properties that are switched on, so the caller must have written \plain first or
// the formatting of earlier text would carry over.
void RtfWriter::WriteCharProps(const QTextCharFormat& format) {
  out_ += "\\f" + QByteArray::number(FontIndex(format));
  double points = format.fontPointSize();
  if (points <= 0)
    points = defaultPoints_;
  // \fs counts half points: 10.5 points become \fs21.
  out_ += "\\fs" + QByteArray::number(std::lround(points * 2));
  if (format.fontWeight() >= QFont::DemiBold)
    out_ += "\\b";
  if (format.fontItalic())
    out_ += "\\i";
  if (format.fontStrikeOut())
    out_ += "\\strike";
  switch (format.underlineStyle()) {
    case QTextCharFormat::NoUnderline:
      break;
    case QTextCharFormat::DashUnderline:
      out_ += "\\uldash";
      break;
    case QTextCharFormat::DotLine:
      out_ += "\\uld";
      break;
    case QTextCharFormat::WaveUnderline:
      out_ += "\\ulwave";
      break;
    // Underline styles without a case of their own become a plain underline, so the text at least
    // stays underlined.
    default:
      out_ += "\\ul";
      break;
  }
  if (const int fg = ColorIndex(format.foreground()); fg > 0) {
    out_ += "\\cf" + QByteArray::number(fg);
  }
  if (const int bg = ColorIndex(format.background()); bg > 0) {
    out_ += "\\chcbpat" + QByteArray::number(bg) + "\\highlight" + QByteArray::number(bg);
  }
  if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
    out_ += "\\super";
  if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
    out_ += "\\sub";
  // Ends the last control word. Without the space, \fs24 followed by the text "5" would read as
  // \fs245.
  out_ += ' ';
}

void RtfWriter::WriteParagraphProps(const QTextBlockFormat& format, bool inTable) {
  // \pard resets the paragraph, including its place in a table, so \intbl has to come after it in
  // each paragraph of a cell.
  out_ += "\\pard";
  if (inTable)
    out_ += "\\intbl";
  const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
  if (alignment & Qt::AlignHCenter) {
    out_ += "\\qc";
  } else if (alignment & Qt::AlignJustify) {
    out_ += "\\qj";
  } else if (alignment & (Qt::AlignRight | Qt::AlignTrailing)) {
    out_ += "\\qr";
  } else {
    out_ += "\\ql";
  }
  const auto twips = [this](const char* word, double pixels) {
    const int value = PixelsToTwips(pixels);
    // Zero is what \pard has already set, so it needs no word.
    if (value != 0)
      out_ += word + QByteArray::number(value);
  };
  twips("\\li", format.leftMargin());
  twips("\\ri", format.rightMargin());
  twips("\\fi", format.textIndent());
  twips("\\sb", format.topMargin());
  twips("\\sa", format.bottomMargin());
  switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
      if (format.lineHeight() != 100) {
        // With \slmult1 the value counts 240ths of a single line: 150 percent gives 150 * 2.4 =
        // 360.
        out_ += "\\sl" + QByteArray::number(std::lround(format.lineHeight() * 2.4)) + "\\slmult1";
      }
      break;
    case QTextBlockFormat::FixedHeight:
      // The sign carries the meaning in RTF: a negative \sl is an exact height, a positive one
      // with \slmult0 a minimum.
      out_ += "\\sl-" + QByteArray::number(PixelsToTwips(format.lineHeight())) + "\\slmult0";
      break;
    case QTextBlockFormat::MinimumHeight:
      out_ += "\\sl" + QByteArray::number(PixelsToTwips(format.lineHeight())) + "\\slmult0";
      break;
    default:
      break;
  }
  if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
    out_ += "\\pagebb";
  // Resets the character properties for the WriteCharProps call that follows in WriteBlock.
  out_ += "\\plain";
}

// Returns null when the resource is missing or cannot be turned into a PNG. The pointer leads into
// pictures_, where adding another name may move entries, so it must be used before the next call.
const RtfWriter::EncodedPicture* RtfWriter::Encode(const QString& name) {
  // A picture shown several times is encoded once.
  if (const auto found = pictures_.constFind(name); found != pictures_.constEnd()) {
    return found->hex.isEmpty() ? nullptr : &*found;
  }
  // The entry is created before decoding, so a failure below leaves it with empty hex, which the
  // lookup above answers with null.
  EncodedPicture& picture = pictures_[name];
  const QVariant resource = document_.resource(QTextDocument::ImageResource, QUrl(name));
  QImage image;
  if (resource.typeId() == QMetaType::QImage) {
    image = resource.value<QImage>();
  } else if (resource.typeId() == QMetaType::QPixmap) {
    image = resource.value<QPixmap>().toImage();
  } else if (resource.typeId() == QMetaType::QByteArray) {
    image.loadFromData(resource.toByteArray());
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !image.save(&buffer, "PNG"))
    return nullptr;
  picture.pixels = image.size();
  // Differs from the pixel size for high-density images: 200 pixels at a ratio of 2 are shown 100
  // wide.
  picture.shown = image.deviceIndependentSize();
  picture.hex = png.toHex();
  return &picture;
}

void RtfWriter::WriteImage(const QTextImageFormat& format) {
  const EncodedPicture* picture = Encode(format.name());
  if (picture == nullptr)
    return;
  const QSize image = picture->pixels;
  double width = format.width();
  double height = format.height();
  if (width <= 0 && height <= 0) {
    width = picture->shown.width();
    height = picture->shown.height();
  } else if (width <= 0) {
    // A single given side keeps the picture's proportions: 400 by 200 pixels with only the width
    // set to 100 is shown 50 high. The max guards the division.
    width = height * image.width() / std::max(1, image.height());
  } else if (height <= 0) {
    height = width * image.height() / std::max(1, image.width());
  }
  // \picw and \pich give the size in pixels, while the goal words give the size shown, in twips: a
  // width of 100 pixels is \picwgoal1500.
  out_ += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
          QByteArray::number(image.height()) + "\\picwgoal" +
          QByteArray::number(PixelsToTwips(width)) + "\\pichgoal" +
          QByteArray::number(PixelsToTwips(height)) + "\r\n";
  const QByteArray& hex = picture->hex;
  // Splits the data into lines of 128 digits, which are 64 bytes; readers ignore line breaks
  // inside picture data.
  for (qsizetype i = 0; i < hex.size(); i += 128) {
    out_ += hex.mid(i, 128);
    out_ += "\r\n";
  }
  out_ += "}";
}

void RtfWriter::WriteBlock(const QTextBlock& block, bool inTable, const char* end) {
  // Indent levels and lists become plain indents, and list items their visible marker, which
  // every reader shows.
  QTextBlockFormat format = block.blockFormat();
  const QTextList* list = block.textList();
  // A list item is indented by its list and by its own block. With one level and an indent width
  // of 40 pixels, an item gets \li600 and \fi-360.
  const int levels = format.indent() + (list != nullptr ? list->format().indent() : 0);
  format.setLeftMargin(format.leftMargin() + levels * document_.indentWidth());
  if (list != nullptr)
    format.setTextIndent(format.textIndent() - kListMarkerPixels);
  WriteParagraphProps(format, inTable);
  // Stays in force around the fragments, each of which has its own group, and so formats the
  // closing \par or \cell and gives an empty paragraph its height.
  WriteCharProps(block.charFormat());
  if (list != nullptr) {
    out_ += "{\\listtext\\plain";
    WriteCharProps(block.charFormat());
    WriteText(ListMarker(*list, block));
    out_ += "\\tab}";
  }
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid())
      continue;
    const QTextCharFormat format = fragment.charFormat();
    if (format.isImageFormat()) {
      // Neighbouring pictures with equal formats share one fragment, so one picture is written for
      // each object mark in it.
      for (QChar c : fragment.text()) {
        if (c.unicode() == 0xfffc)
          WriteImage(format.toImageFormat());
      }
      continue;
    }
    // The group keeps the fragment's formatting from reaching the next one, and \plain clears what
    // the block's format switched on.
    out_ += "{\\plain";
    WriteCharProps(format);
    WriteText(fragment.text());
    out_ += "}";
  }
  out_ += end;
  out_ += "\r\n";
}

void RtfWriter::WriteBorder(const char* side, double width, const QBrush& brush) {
  // At least one twip, so that a hairline does not vanish; a border of 1 pixel is \brdrw15.
  out_ += QByteArray("\\clbrdr") + side + "\\brdrs\\brdrw" +
          QByteArray::number(std::clamp(PixelsToTwips(width), 1, 255));
  if (const int color = ColorIndex(brush); color > 0)
    out_ += "\\brdrcf" + QByteArray::number(color);
}

void RtfWriter::WriteTable(QTextTable* table) {
  const QTextTableFormat format = table->format();
  const int columns = table->columns();
  // Right edges of the columns: fixed widths as given, the rest share what is left.
  QList<int> widths(columns, 0);
  const QList<QTextLength> constraints = format.columnWidthConstraints();
  int used = 0, free = 0;
  for (int c = 0; c < columns; ++c) {
    const QTextLength length = c < constraints.size() ? constraints[c] : QTextLength();
    if (length.type() == QTextLength::FixedLength) {
      // Given widths are at least 1, which leaves 0 to mark the free columns for the second loop.
      widths[c] = std::max(1, PixelsToTwips(length.rawValue()));
    } else if (length.type() == QTextLength::PercentageLength) {
      widths[c] = std::max(1, static_cast<int>(kTextWidthTwips * length.rawValue() / 100));
    } else {
      ++free;
      continue;
    }
    used += widths[c];
  }
  for (int c = 0; c < columns; ++c) {
    // With one column fixed at 3000 twips and two free, each free one gets (9638 - 3000) / 2 =
    // 3319. The floor of 200 keeps free columns visible when the fixed ones use up the text width.
    if (widths[c] == 0)
      widths[c] = std::max(200, (kTextWidthTwips - used) / std::max(1, free));
  }
  const int gap = PixelsToTwips(format.cellPadding());
  const double tableBorder = format.border();
  for (int r = 0; r < table->rows(); ++r) {
    // \trleft names the cell's edge and not its text, so the padding is subtracted: a margin of 0
    // with 4 pixels of padding gives \trleft-60. The \cellx positions below start from the same
    // point.
    out_ += "\\trowd\\trgaph" + QByteArray::number(gap) + "\\trleft" +
            QByteArray::number(PixelsToTwips(format.leftMargin()) - gap);
    if (format.alignment() & Qt::AlignHCenter)
      out_ += "\\trqc";
    if (format.alignment() & Qt::AlignRight)
      out_ += "\\trqr";
    int right = PixelsToTwips(format.leftMargin()) - gap;
    // Goes by grid column, not by cell: cellAt returns the covering cell for each position it
    // spans, and positions other than its first are marked as continuing the merge. Each column
    // gets its own \cellx, which closes the definition, so the cell's properties have to precede
    // it.
    for (int c = 0; c < columns; ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      if (cell.row() != r)
        out_ += "\\clvmrg";
      else if (cell.rowSpan() > 1)
        out_ += "\\clvmgf";
      if (cell.column() != c)
        out_ += "\\clmrg";
      else if (cell.columnSpan() > 1)
        out_ += "\\clmgf";
      const QTextTableCellFormat cf = cell.format().toTableCellFormat();
      if (cf.verticalAlignment() == QTextCharFormat::AlignMiddle)
        out_ += "\\clvertalc";
      if (cf.verticalAlignment() == QTextCharFormat::AlignBottom)
        out_ += "\\clvertalb";
      const struct {
        const char* name;
        double width;
        QTextFrameFormat::BorderStyle style;
        QBrush brush;
      } sides[4] = {
          {"t", cf.topBorder(), cf.topBorderStyle(), cf.topBorderBrush()},
          {"l", cf.leftBorder(), cf.leftBorderStyle(), cf.leftBorderBrush()},
          {"b", cf.bottomBorder(), cf.bottomBorderStyle(), cf.bottomBorderBrush()},
          {"r", cf.rightBorder(), cf.rightBorderStyle(), cf.rightBorderBrush()},
      };
      // A border of the cell's own wins; a side without one takes the table's border, if there is
      // one.
      for (const auto& side : sides) {
        if (side.width > 0 && side.style != QTextFrameFormat::BorderStyle_None) {
          WriteBorder(side.name, side.width, side.brush);
        } else if (tableBorder > 0 && format.borderStyle() != QTextFrameFormat::BorderStyle_None) {
          WriteBorder(side.name, tableBorder, format.borderBrush());
        }
      }
      if (const int shade = ColorIndex(cf.background()); shade > 0) {
        out_ += "\\clcbpat" + QByteArray::number(shade);
      }
      right += widths[c];
      out_ += "\\cellx" + QByteArray::number(right);
    }
    out_ += "\r\n";
    for (int c = 0; c < columns; ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      // A covered position still needs an empty \cell, because readers match the \cell marks to
      // the \cellx definitions by count.
      if (cell.row() != r || cell.column() != c) {
        out_ += "\\pard\\intbl\\plain\\cell\r\n";
        continue;
      }
      // Blocks of the cell, nested frames flattened into it; the last one ends the cell.
      QList<QTextBlock> blocks;
      for (QTextBlock b = cell.firstCursorPosition().block();
           b.isValid() && b.position() <= cell.lastCursorPosition().position(); b = b.next()) {
        blocks.append(b);
      }
      if (blocks.isEmpty()) {
        out_ += "\\pard\\intbl\\plain\\cell\r\n";
        continue;
      }
      // Only the last block ends with \cell; a second one would push the rest of the row one
      // column to the right.
      for (int i = 0; i < blocks.size(); ++i) {
        WriteBlock(blocks[i], true, i + 1 == blocks.size() ? "\\cell" : "\\par");
      }
    }
    out_ += "\\row\r\n";
  }
  // Takes the text after the table out of \intbl.
  out_ += "\\pard\r\n";
}

// Frames that are not tables have no form of their own here: their blocks are written in place, as
// if they stood in the parent.
void RtfWriter::WriteFrame(QTextFrame* frame, bool inTable) {
  bool first = frame == document_.rootFrame();
  for (auto it = frame->begin(); !it.atEnd(); ++it) {
    if (QTextFrame* child = it.currentFrame()) {
      if (auto* table = qobject_cast<QTextTable*>(child)) {
        WriteTable(table);
      } else {
        WriteFrame(child, inTable);
      }
      first = false;
      continue;
    }
    const QTextBlock block = it.currentBlock();
    if (first) {
      first = false;
      // The empty block QTextDocument keeps before a leading table is not the user's.
      auto next = it;
      ++next;
      // A length of 1 is just the block separator. Only the very first block of the root frame is
      // tested, so empty lines before later tables are kept.
      if (block.length() <= 1 && !next.atEnd() && qobject_cast<QTextTable*>(next.currentFrame())) {
        continue;
      }
    }
    WriteBlock(block, inTable, "\\par");
  }
}

QByteArray RtfWriter::Write() {
  defaultFamily_ = document_.defaultFont().family();
  if (document_.defaultFont().pointSizeF() > 0)
    defaultPoints_ = document_.defaultFont().pointSizeF();
  // The default family comes first because the header's \deff0 and the fallback in FontIndex both
  // point to entry 0.
  fonts_.append(defaultFamily_);
  CollectFrame(document_.rootFrame());
  out_.clear();
  WriteFrame(document_.rootFrame(), false);
  QByteArray result;
  WriteHeader(result);
  result += out_;
  // Closes the group that WriteHeader opened with {\rtf1.
  result += "}\r\n";
  return result;
}

}  // namespace

QByteArray WriteRtf(const QTextDocument& document) {
  return RtfWriter(document).Write();
}

bool SaveRtfFile(const QString& path, const QTextDocument& document, QString* error) {
  // The whole document is converted before the file is touched; the result and the error text are
  // those of SaveWholeFile.
  return SaveWholeFile(path, WriteRtf(document), error);
}

}  // namespace velmora::richtext
