#pragma once

// The RTF reader's state machine, shared by its two source files: rtf_reader.cpp (groups,
// destinations, text and pictures) and rtf_control_words.cpp (formats, tables, symbols).

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QString>
#include <QTextCharFormat>
#include <map>
#include <memory>
#include <vector>

#include "platform/richtext/rtf_codepage.h"
#include "platform/richtext/rtf_document_builder.h"
#include "platform/richtext/rtf_keywords.h"
#include "platform/richtext/rtf_lexer.h"

class QTextDocument;

namespace velmora::richtext::rtf_read {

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

// Characters that would disturb the document's structure or show as junk are dropped.
QString Sanitized(const QString& text);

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
  bool shapeHasPicture_ = false;  // the current shape showed its picture; skip its fallback
  QRect shapeRect_;               // the shape's place in twips; it sizes the shape's picture
};

}  // namespace velmora::richtext::rtf_read
