#pragma once

#include <string>

namespace velmora {

// The number format of the HRV result list: values above 1 with one decimal, all others
// (1, 0 and negatives) with three; always "." as separator, no grouping, no blanks.
// Decimal ties round away from zero. Independent of the process locale.
std::string FormatIndexValue(float Value);

// The same text appended to Out, for building long lists without a string per value.
void AppendIndexValue(std::string& Out, float Value);

}  // namespace velmora
