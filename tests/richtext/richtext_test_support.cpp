/*
 * Turns documents and pictures into plain strings, so that a test compares two whole documents
 * with one check and a failure shows where they differ. Describe() walks the blocks in document
 * order, writes the cell position and the paragraph layout, then hands text runs to
 * DescribeFormat() and pictures to DescribePicture(). The other helpers make input, such as
 * hex-encoded pictures for \pict groups, or pick a format or a count out of a document. None of
 * them keeps state between calls.
 */
#include "tests/richtext/richtext_test_support.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QUrl>

#include "platform/richtext/rtf_reader.h"

namespace velmora::richtext::test {
namespace {

// RTF carries picture data as hexadecimal digits, two per byte, so the encoded picture is returned
// in that form.
QByteArray Encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toHex();
}

// After family and size, only attributes that are set add a part, in a fixed order: bold italic
// Arial at 10 points gives "Arial,10,b,i", and a run without a family starts with "-".
QString DescribeFormat(const QTextCharFormat& f) {
  QStringList parts;
  const QStringList families = f.fontFamilies().toStringList();
  parts << (families.isEmpty() ? QString("-") : families.first());
  parts << QString::number(f.fontPointSize());
  // Weights are folded into one flag, so demi-bold and bold compare as equal.
  if (f.fontWeight() >= QFont::DemiBold)
    parts << "b";
  if (f.fontItalic())
    parts << "i";
  if (f.underlineStyle() != QTextCharFormat::NoUnderline) {
    parts << "u" + QString::number(f.underlineStyle());
  }
  if (f.fontStrikeOut())
    parts << "s";
  if (f.foreground().style() != Qt::NoBrush)
    parts << "fg" + f.foreground().color().name();
  if (f.background().style() != Qt::NoBrush)
    parts << "bg" + f.background().color().name();
  if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
    parts << "sup";
  if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
    parts << "sub";
  return parts.join(',');
}

QString DescribePicture(const QTextDocument& document, const QTextImageFormat& f) {
  const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(f.name()));
  // One common pixel format, so that the same picture stored as RGB32 or as ARGB32 has the same
  // hash. Rows of 32-bit pixels have no padding bytes that could differ.
  const QImage image = resource.value<QImage>().convertToFormat(QImage::Format_ARGB32);
  const QByteArray hash = QCryptographicHash::hash(
      QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()),
      QCryptographicHash::Md5);
  return QString("[picture %1x%2 shown %3x%4 %5]")
      .arg(image.width())
      .arg(image.height())
      .arg(qRound(f.width()))
      .arg(qRound(f.height()))
      .arg(QString::fromLatin1(hash.toHex().left(8)));
}

}  // namespace

// The result of ReadRtf() is not passed on, so rejected input shows up as an empty document.
std::unique_ptr<QTextDocument> ReadString(const QByteArray& rtf) {
  auto document = std::make_unique<QTextDocument>();
  ReadRtf(rtf, document.get());
  return document;
}

QImage MakePicture(int width, int height, QColor base) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(base);
  QPainter painter(&image);
  painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
  // The subtractions cover odd sizes: of 5 pixels, 2 go to the red side and the remaining 3 to the
  // yellow one.
  painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
  return image;
}

QByteArray PngHex(const QImage& image) {
  return Encode(image, "PNG");
}
QByteArray JpegHex(const QImage& image) {
  return Encode(image, "JPEG");
}

QTextCharFormat FormatOf(const QTextDocument& document, const QString& text) {
  const QTextCursor found = document.find(text, 0, QTextDocument::FindCaseSensitively);
  if (found.isNull())
    return {};
  QTextCursor first(const_cast<QTextDocument*>(&document));
  // One past the start, because charFormat() reports the character before the cursor. The
  // const_cast only serves the QTextCursor constructor; nothing is edited.
  first.setPosition(found.selectionStart() + 1);
  return first.charFormat();
}

QString Describe(const QTextDocument& document) {
  QStringList lines;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QString line;
    QTextCursor cursor(block);
    if (QTextTable* table = cursor.currentTable()) {
      const QTextTableCell cell = table->cellAt(cursor);
      line += QString("<cell %1,%2 of %3x%4 span %5x%6> ")
                  .arg(cell.row())
                  .arg(cell.column())
                  .arg(table->rows())
                  .arg(table->columns())
                  .arg(cell.rowSpan())
                  .arg(cell.columnSpan());
    }
    const QTextBlockFormat b = block.blockFormat();
    line += QString("{align %1 margins %2 %3 %4 %5 %6}")
                .arg(int(b.alignment() & Qt::AlignHorizontal_Mask))
                .arg(qRound(b.leftMargin()))
                .arg(qRound(b.rightMargin()))
                .arg(qRound(b.textIndent()))
                .arg(qRound(b.topMargin()))
                .arg(qRound(b.bottomMargin()));
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      if (format.isImageFormat()) {
        // Neighbouring pictures with equal formats merge into one fragment, one character each, so
        // its length is the number of pictures.
        for (int i = 0; i < fragment.length(); ++i) {
          line += DescribePicture(document, format.toImageFormat());
        }
      } else {
        line += QString("[%1|%2]").arg(DescribeFormat(format), fragment.text());
      }
    }
    lines << line;
  }
  return lines.join('\n');
}

QString BlockTexts(const QTextDocument& document) {
  QStringList texts;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    texts << block.text();
  }
  return texts.join('\n');
}

int CountPictures(const QTextDocument& document) {
  int count = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().isImageFormat())
        count += it.fragment().length();
    }
  }
  return count;
}

QString FixturePath(const QString& name) {
  // VELMORA_TEST_FIXTURES must be a string literal, as it is joined with "/richtext/" at compile
  // time.
  return QStringLiteral(VELMORA_TEST_FIXTURES "/richtext/") + name;
}

}  // namespace velmora::richtext::test
