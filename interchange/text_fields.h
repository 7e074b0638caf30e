#pragma once

// Small text helpers of the file formats read and written without Qt: the RR importer,
// the CSV export and the command-line tools' tables and inputs. Bytes, not characters:
// only ASCII is changed, anything from 0x80 on passes through as it is.

#include <string>
#include <string_view>

namespace velmora {

// A field of a comma-separated line: as it is, or in double quotes (inner quotes doubled)
// when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);

// The text without the blanks (space, tab, CR, LF, VT, FF) at either end.
std::string_view TrimBlanks(std::string_view text);

// The text with A..Z as a..z.
std::string LowerAscii(std::string_view text);

}  // namespace velmora
