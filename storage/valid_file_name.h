#pragma once

#include <QString>

namespace velmora {

// Replaces each character that a file name may not hold (" * / : < > ? \ |) by "_".
// A NUL is replaced as well: the file system would silently cut the name there.
// Every other character, Cyrillic letters included, stays.
QString ValidFileName(const QString& text);

}  // namespace velmora
