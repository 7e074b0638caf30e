/*
 * Parses RTF bytes into a QTextDocument. Run() pulls tokens from the lexer and keeps a stack of
 * states, one per open group, with the destination and the character and paragraph formats. Word()
 * changes the formats or the destination, while TextBytes() sends bytes to the font table, colour
 * table, picture or shape name, or collects them as body text. Decoded text reaches the builder
 * through AddChars() with the formats in force, so pending bytes must be flushed before a token
 * that could change those.
 */
#include "platform/richtext/rtf_reader.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImageReader>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/richtext/rtf_reader_state.h"
#include "platform/richtext/rtf_units.h"

namespace velmora::richtext {
namespace rtf_read {
namespace {

// A few bytes of PNG can claim a picture of gigabytes; larger than this is not a picture
// of a report or a note.
constexpr qint64 kMaxPicturePixels = 4096 * 4096;

// Asks for the size before decoding, so an oversized picture is turned down without allocating its
// pixels. 4096 x 4096 still passes, 5000 x 4000 does not. A null image means failure, which
// includes data whose size cannot be read.
QImage DecodePicture(const QByteArray& data) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPicturePixels)
    return {};
  return reader.read();
}

// Indents and spacing beyond a page's size are junk; clipped, they cannot blow a paragraph
// up to thousands of pages.
constexpr int kMaxLengthTwips = 31680;
constexpr double kMaxPictureExtent = 5000;  // pixels

// The limit of 31680 twips is 22 inches. Negative values are kept, since a hanging first line is a
// negative indent.
double Length(int twips) {
  return TwipsToPixels(std::clamp(twips, -kMaxLengthTwips, kMaxLengthTwips));
}

}  // namespace

// Removes characters that have a structural meaning in QTextDocument: line feeds and U+2029 would
// split blocks on insertion, and U+FFFC stands for an embedded object. Tabs stay, and so does
// U+2028, the line break of \line.
QString Sanitized(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if ((u < 0x20 && u != u'\t') || u == 0x7f || u == 0x2029 || u == 0xfffc || u == 0xfdd0 ||
        u == 0xfdd1 || u == 0xfeff) {
      continue;
    }
    out.append(c);
  }
  return out;
}

void RtfReader::Run() {
  // This base state lies below the document's own group, so Top() is valid before the first brace
  // and a size of 2 means that just that group is open.
  states_.push_back(State{});
  for (;;) {
    const RtfToken token = lexer_.Next();
    // Adjacent text and \'hh bytes are decoded together. Another token may change the font, format
    // or destination, so the bytes before it go out first under the old state.
    if (token.kind != RtfTokenKind::Text && token.kind != RtfTokenKind::HexByte)
      FlushBytes();
    switch (token.kind) {
      case RtfTokenKind::End:
        builder_.Finish(Paragraph(), CharFormat());
        return;
      case RtfTokenKind::GroupStart:
        skipChars_ = 0;
        GroupStart();
        break;
      case RtfTokenKind::GroupEnd:
        skipChars_ = 0;
        if (states_.size() == 2 && overflowDepth_ == 0) {
          // The document's own group closes; what follows is not part of it. Its last
          // paragraph takes the properties in force inside it.
          builder_.Finish(Paragraph(), CharFormat());
          return;
        }
        GroupEnd();
        break;
      case RtfTokenKind::Word:
        if (skipChars_ > 0) {
          --skipChars_;
          break;
        }
        Word(token);
        break;
      case RtfTokenKind::Symbol:
        if (skipChars_ > 0) {
          --skipChars_;
          break;
        }
        Symbol(token.symbol);
        break;
      case RtfTokenKind::HexByte: {
        if (skipChars_ > 0) {
          --skipChars_;
          break;
        }
        const char byte = static_cast<char>(token.byte);
        TextBytes(QByteArrayView(&byte, 1));
        break;
      }
      case RtfTokenKind::Text: {
        QByteArrayView text = token.text;
        if (skipChars_ > 0) {
          const qsizetype skipped = std::min<qsizetype>(skipChars_, text.size());
          skipChars_ -= static_cast<int>(skipped);
          text = text.sliced(skipped);
        }
        if (!text.isEmpty())
          TextBytes(text);
        break;
      }
      case RtfTokenKind::Binary:
        skipChars_ = 0;
        if (Top().destination == Destination::Picture)
          picture_.data.append(token.text);
        break;
    }
  }
}

void RtfReader::GroupStart() {
  starred_ = false;
  // Deeper groups get no state of their own. They are counted so that their closing braces match,
  // and formats set in them act on the deepest stored state.
  if (static_cast<int>(states_.size()) >= kMaxDepth) {
    ++overflowDepth_;
    return;
  }
  states_.push_back(states_.back());
}

void RtfReader::GroupEnd() {
  starred_ = false;
  if (overflowDepth_ > 0) {
    --overflowDepth_;
    return;
  }
  if (states_.size() <= 1)
    return;  // an unbalanced '}' closes nothing
  // Read before the pop, because a group nested in a picture inherits its destination. Only the
  // outermost picture group, whose parent has another destination, emits the picture, and it does
  // so with the parent's formats.
  const Destination closing = states_.back().destination;
  if (closing == Destination::FontTable && fontEntry_ >= 0 && !fontName_.isEmpty()) {
    FontTableText(";");  // a font entry whose name lacks the closing ';'
  }
  states_.pop_back();
  if (closing == Destination::Picture && Top().destination != Destination::Picture)
    EmitPicture();
}

// Skipped destinations are consumed here, so their nesting never reaches the state stack.
void RtfReader::SkipGroup() {
  int depth = 1;
  while (depth > 0) {
    const RtfToken token = lexer_.Next();
    if (token.kind == RtfTokenKind::End)
      return;
    if (token.kind == RtfTokenKind::GroupStart)
      ++depth;
    if (token.kind == RtfTokenKind::GroupEnd)
      --depth;
  }
  // Pops the state that GroupStart() pushed for the skipped group, since Run() will not see its
  // closing brace. A reference to the top state taken before the call must not be used after it.
  GroupEnd();
}

QColor RtfReader::Color(int index) const {
  // Index 0 counts as the automatic colour. CharFormat() takes the invalid result as a sign to
  // leave the property unset.
  if (index <= 0 || index >= static_cast<int>(colors_.size()))
    return {};
  return colors_[static_cast<size_t>(index)];
}

// The charset of the current font wins over the document's code page. A negative font number
// stands for the default font, and an unlisted font or a charset without a code page falls back to
// the document's.
int RtfReader::CurrentCodePage() const {
  const auto font =
      fonts_.find(states_.back().chars.font >= 0 ? states_.back().chars.font : defaultFont_);
  if (font != fonts_.end()) {
    const int codePage = CodePageOfCharset(font->second.charset);
    if (codePage != 0)
      return codePage;
  }
  return documentCodePage_;
}

void RtfReader::TextBytes(QByteArrayView bytes) {
  switch (Top().destination) {
    case Destination::FontTable:
      FontTableText(bytes);
      return;
    case Destination::ColorTable:
      ColorTableText(bytes);
      return;
    case Destination::Picture:
      PictureText(bytes);
      return;
    case Destination::ShapeName:
      if (shapeProperty_.size() < 64)
        shapeProperty_.append(bytes);
      return;
    case Destination::Shape:
      return;
    case Destination::Text:
      break;
  }
  const int codePage = CurrentCodePage();
  if (!pendingBytes_.isEmpty() && codePage != pendingCodePage_)
    FlushBytes();
  pendingCodePage_ = codePage;
  pendingBytes_.append(bytes);
}

void RtfReader::FlushBytes() {
  if (pendingBytes_.isEmpty())
    return;
  // Decoders are kept for the whole run, because a control word may split a double-byte character
  // and its second byte then comes in a later flush.
  auto& decoder = decoders_[pendingCodePage_];
  if (!decoder)
    decoder = std::make_unique<CodePageDecoder>(pendingCodePage_);
  const QString text = decoder->Decode(pendingBytes_);
  pendingBytes_.clear();
  AddChars(text);
}

void RtfReader::AddChars(const QString& text) {
  if (Top().destination != Destination::Text || Top().chars.hidden)
    return;
  builder_.AddText(Sanitized(text), CharFormat(), Paragraph());
}

QTextCharFormat RtfReader::CharFormat() const {
  const CharProps& p = states_.back().chars;
  QTextCharFormat format;
  const auto font = fonts_.find(p.font >= 0 ? p.font : defaultFont_);
  if (font != fonts_.end() && !font->second.name.isEmpty()) {
    format.setFontFamilies({font->second.name});
  }
  // \fs24 gives 12 points; the clamp keeps the size between 1 and 1638.
  format.setFontPointSize(std::clamp(p.halfPoints, 2, 3276) / 2.0);
  if (p.bold)
    format.setFontWeight(QFont::Bold);
  if (p.italic)
    format.setFontItalic(true);
  if (p.strike)
    format.setFontStrikeOut(true);
  if (p.underline != QTextCharFormat::NoUnderline)
    format.setUnderlineStyle(p.underline);
  if (const QColor c = Color(p.foreground); c.isValid())
    format.setForeground(c);
  if (const QColor c = Color(p.background); c.isValid())
    format.setBackground(c);
  if (p.vertical != QTextCharFormat::AlignNormal)
    format.setVerticalAlignment(p.vertical);
  return format;
}

RtfParagraph RtfReader::Paragraph() const {
  const ParaProps& p = states_.back().para;
  RtfParagraph para;
  para.inTable = p.inTable;
  para.row = &row_;
  QTextBlockFormat& f = para.format;
  f.setAlignment(p.alignment);
  if (p.left != 0)
    f.setLeftMargin(Length(p.left));
  if (p.right != 0)
    f.setRightMargin(Length(p.right));
  if (p.firstLine != 0)
    f.setTextIndent(Length(p.firstLine));
  if (p.before != 0)
    f.setTopMargin(Length(p.before));
  if (p.after != 0)
    f.setBottomMargin(Length(p.after));
  if (p.lineSpacing != 0) {
    // A multiple counts in 240ths of a line, so 360 gives 150 percent. Without \slmult1, a
    // positive value is a minimum height and a negative one an exact height: -240 fixes the line
    // at 240 twips.
    if (p.lineMultiple) {
      f.setLineHeight(std::clamp(p.lineSpacing, 24, 24000) * 100.0 / 240.0,
                      QTextBlockFormat::ProportionalHeight);
    } else if (p.lineSpacing > 0) {
      f.setLineHeight(TwipsToPixels(std::min(p.lineSpacing, 31680)),
                      QTextBlockFormat::MinimumHeight);
    } else {
      f.setLineHeight(TwipsToPixels(std::min(-p.lineSpacing, 31680)),
                      QTextBlockFormat::FixedHeight);
    }
  }
  if (p.pageBreakBefore)
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  return para;
}

// A name can arrive in several pieces and is collected until the ';'. It is decoded there with the
// charset of its entry, so \fcharset has to come before the semicolon. Code pages 0 and 42 give
// way to the document's.
void RtfReader::FontTableText(QByteArrayView bytes) {
  for (char c : bytes) {
    if (c != ';') {
      if (fontName_.size() < 256)
        fontName_.append(c);
      continue;
    }
    if (fontEntry_ >= 0) {
      FontEntry& entry = fonts_[fontEntry_];
      int codePage = CodePageOfCharset(entry.charset);
      if (codePage == 0 || codePage == 42)
        codePage = documentCodePage_;
      CodePageDecoder decoder(codePage);
      entry.name = Sanitized(decoder.Decode(fontName_)).trimmed();
    }
    fontName_.clear();
    fontEntry_ = -1;
  }
}

void RtfReader::ColorTableText(QByteArrayView bytes) {
  for (char c : bytes) {
    if (c != ';')
      continue;
    if (colors_.size() >= 4096)
      return;
    // -1 marks a component that was not given. A bare ';' still adds an entry, which keeps later
    // indexes right, while \red255; alone adds 255, 0, 0.
    if (red_ < 0 && green_ < 0 && blue_ < 0) {
      colors_.emplace_back();  // "auto"
    } else {
      colors_.emplace_back(std::clamp(red_, 0, 255), std::clamp(green_, 0, 255),
                           std::clamp(blue_, 0, 255));
    }
    red_ = green_ = blue_ = -1;
  }
}

void RtfReader::PictureText(QByteArrayView bytes) {
  if (picture_.kind != Picture::Kind::Png && picture_.kind != Picture::Kind::Jpeg)
    return;
  for (char c : bytes) {
    const int digit = RtfHexDigit(c);
    if (digit < 0)
      continue;
    // The first digit of a pair is kept between calls, since line ends cut the data into separate
    // text tokens. The digits 8 and 9 give the byte 0x89.
    if (picture_.highNibble < 0) {
      picture_.highNibble = digit;
    } else {
      picture_.data.append(static_cast<char>(picture_.highNibble * 16 + digit));
      picture_.highNibble = -1;
    }
  }
}

void RtfReader::EmitPicture() {
  Picture picture = std::move(picture_);
  // Reset before the early returns, so a rejected picture leaves nothing behind for the next one.
  picture_ = Picture{};
  if (picture.data.isEmpty())
    return;
  if (picture.kind != Picture::Kind::Png && picture.kind != Picture::Kind::Jpeg)
    return;
  const QImage image = DecodePicture(picture.data);
  if (image.isNull())
    return;  // truncated, not what it claims to be, or too large
  const auto extent = [](int goal, int pixels, int scale) {
    // A goal size in twips wins over the pixel size. Without a goal, 200 pixels at 150 percent
    // give 300.
    const double base = goal > 0 ? TwipsToPixels(goal) : pixels;
    return std::clamp(base * std::clamp(scale, 1, 10000) / 100.0, 1.0, kMaxPictureExtent);
  };
  QSizeF size(extent(picture.goalWidth, image.width(), picture.scaleX),
              extent(picture.goalHeight, image.height(), picture.scaleY));
  const QString name =
      QStringLiteral("rtf-image-") +
      QString::fromLatin1(
          QCryptographicHash::hash(picture.data, QCryptographicHash::Sha1).toHex().left(16));
  if (Top().destination == Destination::Shape) {
    shapeHasPicture_ = true;
    // QRect::width() would add 1, so the edges are subtracted directly, in 64 bits to avoid
    // overflow. A rectangle that was not set gives -1 and leaves the picture's own size in place.
    const qint64 width = qint64(shapeRect_.right()) - shapeRect_.left();
    const qint64 height = qint64(shapeRect_.bottom()) - shapeRect_.top();
    if (width > 0 && height > 0 && width < 1'000'000 && height < 1'000'000) {
      size = QSizeF(std::clamp(TwipsToPixels(int(width)), 1.0, kMaxPictureExtent),
                    std::clamp(TwipsToPixels(int(height)), 1.0, kMaxPictureExtent));
    }
  }
  builder_.AddImage(image, name, size, CharFormat(), Paragraph());
}

// The order of the checks matters. Skipped groups go first, then words that act in every
// destination, then those of the open destination; the format handlers run for body text alone. So
// \f starts an entry inside the font table but changes the font in the body.
void RtfReader::Word(const RtfToken& token) {
  const bool starred = starred_;
  starred_ = false;
  const RtfKeyword keyword = LookUpRtfKeyword(token.word);
  const RtfKeywordClass kind = ClassOfRtfKeyword(keyword);
  if (kind == RtfKeywordClass::SkippedDestination ||
      (starred && kind != RtfKeywordClass::ReadDestination)) {
    SkipGroup();
    return;
  }
  State& state = Top();
  const int param = token.param;
  switch (keyword) {
    case RtfKeyword::fonttbl:
      state.destination = Destination::FontTable;
      return;
    case RtfKeyword::colortbl:
      state.destination = Destination::ColorTable;
      return;
    case RtfKeyword::pict:
      state.destination = Destination::Picture;
      picture_ = Picture{};
      return;
    case RtfKeyword::ansicpg:
      if (param > 0)
        documentCodePage_ = param;
      return;
    case RtfKeyword::mac:
      documentCodePage_ = 10000;
      return;
    case RtfKeyword::pc:
      documentCodePage_ = 437;
      return;
    case RtfKeyword::pca:
      documentCodePage_ = 850;
      return;
    case RtfKeyword::deff:
      defaultFont_ = param;
      return;
    case RtfKeyword::uc:
      state.unicodeSkip = std::clamp(param, 0, 16);
      return;
    case RtfKeyword::shp:
      shapeHasPicture_ = false;
      shapeRect_ = QRect();
      return;
    case RtfKeyword::shpinst:
      state.destination = Destination::Shape;
      shapeProperty_.clear();
      return;
    case RtfKeyword::shprslt:
      // The picture from \shpinst is already in the document, and reading the result as well would
      // show the shape twice.
      if (shapeHasPicture_)
        SkipGroup();
      return;
    case RtfKeyword::nesttableprops:
      // The properties of a nested row, which ends here.
      SkipGroup();
      builder_.EndParagraph(Paragraph(), CharFormat());
      return;
    case RtfKeyword::u:
      // Values outside 16 bits are junk; their fallback characters are skipped all the same.
      if (param >= -32768 && param <= 65535) {
        AddChars(QString(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param))));
      }
      skipChars_ = state.unicodeSkip;
      return;
    default:
      break;
  }
  switch (state.destination) {
    case Destination::FontTable:
      if (keyword == RtfKeyword::f) {
        fontEntry_ = param;
        fontName_.clear();
        fonts_[param];
      } else if (keyword == RtfKeyword::fcharset && fontEntry_ >= 0) {
        fonts_[fontEntry_].charset = param;
      }
      return;
    case Destination::ColorTable:
      if (keyword == RtfKeyword::red)
        red_ = param;
      if (keyword == RtfKeyword::green)
        green_ = param;
      if (keyword == RtfKeyword::blue)
        blue_ = param;
      return;
    case Destination::Shape:
    case Destination::ShapeName:
      if (keyword == RtfKeyword::shpleft)
        shapeRect_.setLeft(param);
      if (keyword == RtfKeyword::shptop)
        shapeRect_.setTop(param);
      if (keyword == RtfKeyword::shpright)
        shapeRect_.setRight(param);
      if (keyword == RtfKeyword::shpbottom)
        shapeRect_.setBottom(param);
      if (keyword == RtfKeyword::sn) {
        state.destination = Destination::ShapeName;
        shapeProperty_.clear();
      } else if (keyword == RtfKeyword::sv && shapeProperty_.trimmed() != "pib") {
        SkipGroup();
      }
      return;
    case Destination::Picture:
      switch (keyword) {
        case RtfKeyword::pngblip:
          picture_.kind = Picture::Kind::Png;
          break;
        case RtfKeyword::jpegblip:
          picture_.kind = Picture::Kind::Jpeg;
          break;
        case RtfKeyword::unsupportedblip:
          picture_.kind = Picture::Kind::Unsupported;
          break;
        case RtfKeyword::picw:
          picture_.width = param;
          break;
        case RtfKeyword::pich:
          picture_.height = param;
          break;
        case RtfKeyword::picwgoal:
          picture_.goalWidth = param;
          break;
        case RtfKeyword::pichgoal:
          picture_.goalHeight = param;
          break;
        case RtfKeyword::picscalex:
          picture_.scaleX = param;
          break;
        case RtfKeyword::picscaley:
          picture_.scaleY = param;
          break;
        default:
          break;
      }
      return;
    case Destination::Text:
      break;
  }
  if (CharWord(keyword, token) || ParaWord(keyword, token))
    return;
  TableWord(keyword, token);
}

}  // namespace rtf_read

// Replaces the document's content. Input that is not RTF gives false and leaves the document
// empty. True means that the opening matched after optional white space, not that the body was
// well formed.
bool ReadRtf(QByteArrayView rtf, QTextDocument* document) {
  if (document == nullptr)
    return false;
  const bool undo = document->isUndoRedoEnabled();
  document->setUndoRedoEnabled(false);
  document->clear();
  qsizetype start = 0;
  while (start < rtf.size() && QChar::isSpace(static_cast<unsigned char>(rtf[start])))
    ++start;
  const bool isRtf = rtf.sliced(start).startsWith("{\\rtf");
  if (isRtf) {
    // One edit block: an editor showing the document lays it out once, not per insertion.
    QTextCursor batch(document);
    batch.beginEditBlock();
    rtf_read::RtfReader reader(rtf.sliced(start), document);
    reader.Run();
    // Ends the edit block while undo is still off, so the import does not become a step the user
    // can undo.
    batch.endEditBlock();
  }
  document->setUndoRedoEnabled(undo);
  return isRtf;
}

bool LoadRtfFile(const QString& path, QTextDocument* document) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    // Clears the document as ReadRtf() does for other failures, so the previous content does not
    // stay in place of the file that could not be opened.
    if (document != nullptr)
      document->clear();
    return false;
  }
  return ReadRtf(file.readAll(), document);
}

}  // namespace velmora::richtext
