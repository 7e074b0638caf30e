#pragma once

// Shared helpers of the rich-text tests: building documents, finding runs, describing a
// document's structure so that two documents can be compared as a whole.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTextCharFormat>
#include <QTextDocument>
#include <memory>
#include <ostream>

// Readable failure messages for text comparisons.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << text.toStdString();
}

namespace velmora::richtext::test {

std::unique_ptr<QTextDocument> ReadString(const QByteArray& rtf);

// A picture with distinct quadrants, so that scaling or channel mix-ups show.
QImage MakePicture(int width, int height, QColor base = QColor(30, 120, 200));

QByteArray PngHex(const QImage& image);
QByteArray JpegHex(const QImage& image);

// The character format of the first character of the first occurrence of `text`;
// an invalid format when the text is missing.
QTextCharFormat FormatOf(const QTextDocument& document, const QString& text);

// One line per block and per picture: table position, paragraph layout and the runs
// with their formats. Picture names are left out (the reader names pictures itself).
QString Describe(const QTextDocument& document);

// The blocks' texts joined by '\n', with line separators, no-break spaces and object
// characters kept as they are (toPlainText() turns them into blanks and line ends).
QString BlockTexts(const QTextDocument& document);

int CountPictures(const QTextDocument& document);

QString FixturePath(const QString& name);

}  // namespace velmora::richtext::test
