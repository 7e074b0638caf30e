#pragma once

// The format of a picture placed in running text: the image resource `name`, shown at
// `size` pixels on the text's baseline, with the character format of the text it stands in.

#include <QSizeF>
#include <QString>
#include <QTextCharFormat>

namespace velmora::richtext {

inline QTextImageFormat BaselinePicture(const QString& name, QSizeF size,
                                        const QTextCharFormat& text) {
  QTextImageFormat picture;
  picture.merge(text);
  picture.setName(name);
  picture.setWidth(size.width());
  picture.setHeight(size.height());
  picture.setVerticalAlignment(QTextCharFormat::AlignBaseline);
  return picture;
}

}  // namespace velmora::richtext
