#include "analysis/index_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace velmora {

void AppendIndexValue(std::string& Out, float Value) {
  if (std::isnan(Value)) {
    Out += "NAN";
    return;
  }
  if (std::isinf(Value)) {
    Out += Value > 0 ? "INF" : "-INF";
    return;
  }
  const int decimals = Value > 1.0f ? 1 : 3;
  const std::int64_t divisor = decimals == 1 ? 10 : 1000;
  // A float times 10 or 1000 is exact in a double, so a tie is seen exactly and
  // std::round settles it away from zero as decimal rounding does.
  const double scaled = std::round(static_cast<double>(Value) * static_cast<double>(divisor));
  char buffer[400];
  if (std::fabs(scaled) >= 9.0e15) {
    // Far beyond any index; digits below the decimal point carry no meaning there.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(Value),
                                      std::chars_format::fixed, decimals);
    Out.append(buffer, result.ptr);
    return;
  }
  std::int64_t units = static_cast<std::int64_t>(scaled);
  if (units < 0) {
    Out += '-';  // a value that rounds to zero has units 0 and so keeps no sign
    units = -units;
  }
  char* end = std::to_chars(buffer, buffer + sizeof buffer, units / divisor).ptr;
  *end++ = '.';
  std::int64_t fraction = units % divisor;
  for (std::int64_t digit = divisor / 10; digit > 0; digit /= 10) {
    *end++ = static_cast<char>('0' + fraction / digit);
    fraction %= digit;
  }
  Out.append(buffer, end);
}

std::string FormatIndexValue(float Value) {
  std::string text;
  AppendIndexValue(text, Value);
  return text;
}

}  // namespace velmora
