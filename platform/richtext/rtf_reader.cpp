#include "platform/richtext/rtf_reader.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QTextDocument>
#include <map>
#include <memory>
#include <vector>

#include "platform/richtext/rtf_codepage.h"
#include "platform/richtext/rtf_document_builder.h"
#include "platform/richtext/rtf_keywords.h"
#include "platform/richtext/rtf_lexer.h"
#include "platform/richtext/rtf_units.h"

namespace velmora::richtext {
namespace {

// Deeper groups than this share their parent's state; real documents stay far below.
constexpr int kMaxDepth = 200;
constexpr int kDefaultHalfPoints = 24;

// Shape: a shape's instructions, of which only the picture property counts; ShapeName: the
// name of one property.
enum class Destination { Text, FontTable, ColorTable, Picture, Shape, ShapeName };

struct CharProps {
  int font = -1;
  int halfPoints = kDefaultHalfPoints;
  bool bold = false;
  bool italic = false;
  bool strike = false;
  bool hidden = false;
  QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
  int foreground = 0;  // colour table index; 0 is "auto"
  int background = 0;
  QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
};

struct ParaProps {
  Qt::Alignment alignment = Qt::AlignLeft;
  int left = 0, right = 0, firstLine = 0, before = 0, after = 0;
  int lineSpacing = 0;
  bool lineMultiple = false;
  bool inTable = false;
  bool pageBreakBefore = false;
};

struct State {
  Destination destination = Destination::Text;
  CharProps chars;
  ParaProps para;
  int unicodeSkip = 1;
};

struct FontEntry {
  QString name;
  int charset = -1;
};

struct Picture {
  enum class Kind { Unknown, Png, Jpeg, Unsupported } kind = Kind::Unknown;
  int width = 0, height = 0, goalWidth = 0, goalHeight = 0;
  int scaleX = 100, scaleY = 100;
  QByteArray data;
  int highNibble = -1;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Characters that would disturb the document's structure or show as junk.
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

class RtfReader {
 public:
  RtfReader(QByteArrayView input, QTextDocument* document) : lexer_(input), builder_(document) {}

  void Run();

 private:
  State& Top() { return states_.back(); }
  void GroupStart();
  void GroupEnd();
  void SkipGroup();
  void Word(const RtfToken& token);
  void Symbol(char symbol);
  void TextBytes(QByteArrayView bytes);
  void AddChars(const QString& text);
  void FlushBytes();
  int CurrentCodePage() const;
  QTextCharFormat CharFormat() const;
  RtfParagraph Paragraph() const;
  void FontTableText(QByteArrayView bytes);
  void ColorTableText(QByteArrayView bytes);
  void PictureText(QByteArrayView bytes);
  void EmitPicture();
  bool CharWord(RtfKeyword keyword, const RtfToken& token);
  bool ParaWord(RtfKeyword keyword, const RtfToken& token);
  bool TableWord(RtfKeyword keyword, const RtfToken& token);
  QColor Color(int index) const;

  RtfLexer lexer_;
  RtfDocumentBuilder builder_;
  std::vector<State> states_;
  int overflowDepth_ = 0;
  bool starred_ = false;  // "\*" seen: an unknown destination that follows is skipped
  int skipChars_ = 0;     // fallback characters left after \uN
  int documentCodePage_ = kDefaultCodePage;
  int defaultFont_ = -1;
  std::map<int, FontEntry> fonts_;
  int fontEntry_ = -1;
  QByteArray fontName_;
  std::vector<QColor> colors_;
  int red_ = -1, green_ = -1, blue_ = -1;
  Picture picture_;
  QByteArray pendingBytes_;
  int pendingCodePage_ = 0;
  std::map<int, std::unique_ptr<CodePageDecoder>> decoders_;
  RtfRowDef row_;
  RtfCellDef cell_;
  RtfBorder rowBorders_[6];  // top, left, bottom, right, inner horizontal, inner vertical
  RtfBorder* border_ = nullptr;
  QByteArray shapeProperty_;
  bool shapeHasPicture_ = false;
  QRect shapeRect_;  // the shape's place in twips; it sizes the shape's picture  // the current
                     // shape showed its picture; skip its fallback
};

void RtfReader::Run() {
  states_.push_back(State{});
  for (;;) {
    const RtfToken token = lexer_.Next();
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
        GroupEnd();
        if (states_.size() == 1 && overflowDepth_ == 0) {
          // The document's own group has closed; what follows is not part of it.
          builder_.Finish(Paragraph(), CharFormat());
          return;
        }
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
  GroupEnd();
}

QColor RtfReader::Color(int index) const {
  if (index <= 0 || index >= static_cast<int>(colors_.size()))
    return {};
  return colors_[static_cast<size_t>(index)];
}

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
    f.setLeftMargin(TwipsToPixels(p.left));
  if (p.right != 0)
    f.setRightMargin(TwipsToPixels(p.right));
  if (p.firstLine != 0)
    f.setTextIndent(TwipsToPixels(p.firstLine));
  if (p.before != 0)
    f.setTopMargin(TwipsToPixels(p.before));
  if (p.after != 0)
    f.setBottomMargin(TwipsToPixels(p.after));
  if (p.lineSpacing != 0) {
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
    const int digit = HexDigit(c);
    if (digit < 0)
      continue;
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
  picture_ = Picture{};
  if (picture.data.isEmpty())
    return;
  if (picture.kind != Picture::Kind::Png && picture.kind != Picture::Kind::Jpeg)
    return;
  QImage image;
  if (!image.loadFromData(picture.data, picture.kind == Picture::Kind::Png ? "PNG" : "JPEG") &&
      !image.loadFromData(picture.data)) {
    return;  // truncated or not what it claims to be
  }
  const auto extent = [](int goal, int pixels, int scale) {
    const double base = goal > 0 ? TwipsToPixels(goal) : pixels;
    return std::clamp(base * std::clamp(scale, 1, 10000) / 100.0, 1.0, 20000.0);
  };
  QSizeF size(extent(picture.goalWidth, image.width(), picture.scaleX),
              extent(picture.goalHeight, image.height(), picture.scaleY));
  const QString name =
      QStringLiteral("rtf-image-") +
      QString::fromLatin1(
          QCryptographicHash::hash(picture.data, QCryptographicHash::Sha1).toHex().left(16));
  if (Top().destination == Destination::Shape) {
    shapeHasPicture_ = true;
    const qint64 width = qint64(shapeRect_.right()) - shapeRect_.left();
    const qint64 height = qint64(shapeRect_.bottom()) - shapeRect_.top();
    if (width > 0 && height > 0 && width < 1'000'000 && height < 1'000'000) {
      size = QSizeF(std::clamp(TwipsToPixels(int(width)), 1.0, 20000.0),
                    std::clamp(TwipsToPixels(int(height)), 1.0, 20000.0));
    }
  }
  builder_.AddImage(image, name, size, CharFormat(), Paragraph());
}

void RtfReader::Symbol(char symbol) {
  switch (symbol) {
    case '*':
      starred_ = true;
      return;
    case '\\':
    case '{':
    case '}':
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
      if (shapeHasPicture_)
        SkipGroup();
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

bool RtfReader::CharWord(RtfKeyword keyword, const RtfToken& token) {
  CharProps& c = Top().chars;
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
      p.inTable = param > 0;
      return true;
    case RtfKeyword::pagebb:
      p.pageBreakBefore = token.param != 0 || !token.hasParam;
      return true;
    case RtfKeyword::par:
      builder_.EndParagraph(Paragraph(), CharFormat());
      p.pageBreakBefore = false;
      return true;
    case RtfKeyword::page:
      builder_.EndParagraph(Paragraph(), CharFormat());
      p.pageBreakBefore = true;
      return true;
    default:
      return false;
  }
}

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
      if (row_.cells.size() >= 64)
        return true;
      cell_.rightTwips = param;
      RtfBorder* own[4] = {&cell_.top, &cell_.left, &cell_.bottom, &cell_.right};
      const RtfBorder* fallback[4] = {&rowBorders_[0], &rowBorders_[1], &rowBorders_[2],
                                      &rowBorders_[3]};
      const RtfBorder* inner[4] = {&rowBorders_[4], &rowBorders_[5], &rowBorders_[4],
                                   &rowBorders_[5]};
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
    case RtfKeyword::row:
      builder_.EndRow(row_);
      return true;
    default:
      return false;
  }
}

}  // namespace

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
    RtfReader reader(rtf.sliced(start), document);
    reader.Run();
  }
  document->setUndoRedoEnabled(undo);
  return isRtf;
}

bool LoadRtfFile(const QString& path, QTextDocument* document) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (document != nullptr)
      document->clear();
    return false;
  }
  return ReadRtf(file.readAll(), document);
}

}  // namespace velmora::richtext
