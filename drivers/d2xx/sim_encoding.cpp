/*
 * Turns physical values into the tagged bytes that the drivers decode. Recorder values first
 * become 16-bit counts, then the Append functions split each enabled channel's value into nibbles
 * or 6-bit halves. ChannelOrder fixes the order both of them send channels in.
 */
#include "drivers/d2xx/sim_encoding.h"

#include <algorithm>
#include <cmath>

namespace velmora::sim {
namespace {

// The lowest enabled channel goes last, where its tag marks the end of the sample: mask 0b111
// gives 1, 2, 0. Mask 0 gives an empty list and so no bytes.
std::vector<int> ChannelOrder(uint32_t mask) {
  std::vector<int> order;
  int first = -1;
  for (int ch = 0; ch < 32; ++ch) {
    if ((mask >> ch) & 1u) {
      if (first < 0) {
        first = ch;
      } else {
        order.push_back(ch);
      }
    }
  }
  if (first >= 0) {
    order.push_back(first);
  }
  return order;
}

// The thermistor curve the recorder's firmware uses (steps above 8147 to degrees C).
double ThermistorCelsius(int value) {
  const double x = std::max(1, value - 8147);
  const double l = std::log(4087.808 / x);
  return 1.0 / (0.0033539438 + 0.00025646095 * l + 2.5158166e-06 * l * l +
                1.0503069e-07 * l * l * l) -
         273.15;
}

}  // namespace

// 118 uV is 1000 steps and gives 9192. Values beyond the 16-bit range stick at 0 or 65535.
uint16_t EcgToRaw(double microvolts) {
  const double steps = std::round(microvolts / 0.118) + 8192.0;
  return static_cast<uint16_t>(std::clamp(steps, 0.0, 65535.0));
}

uint16_t TemperatureToRaw(double celsius) {
  // Temperature rises with the reading; find the first reading that reaches it.
  int low = 8148, high = 65535;
  // Bisection keeps the answer within low..high; temperatures off the curve end at 8148 or 65535.
  while (low < high) {
    const int mid = (low + high) / 2;
    if (ThermistorCelsius(mid) < celsius) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return static_cast<uint16_t>(low);
}

// With mask 3, a temperature of 0x3456 and an ECG of 0x2008 give 06 15 24 33 88 90 A0 B2.
void AppendRecorderSample(std::vector<uint8_t>& out, const uint16_t* values, uint32_t mask) {
  const std::vector<int> order = ChannelOrder(mask);
  for (size_t i = 0; i < order.size(); ++i) {
    const uint8_t base = i + 1 == order.size() ? 0x80 : 0x00;
    const uint16_t v = values[order[i]];
    for (int k = 0; k < 4; ++k) {
      out.push_back(static_cast<uint8_t>(base | (k << 4) | ((v >> (4 * k)) & 0x0F)));
    }
  }
}

// Carries 12 bits per value, so the top four are dropped. An interval of 857 is 13 * 64 + 25 and,
// as the last channel, becomes 99 CD.
void AppendPulseSample(std::vector<uint8_t>& out, const uint16_t* values, uint32_t mask) {
  const std::vector<int> order = ChannelOrder(mask);
  for (size_t i = 0; i < order.size(); ++i) {
    const uint8_t base = i + 1 == order.size() ? 0x80 : 0x00;
    const uint16_t v = values[order[i]];
    out.push_back(static_cast<uint8_t>(base | (v & 0x3F)));
    out.push_back(static_cast<uint8_t>(base | 0x40 | ((v >> 6) & 0x3F)));
  }
}

std::vector<uint8_t> EncodeDescription(const uint8_t* description32) {
  std::vector<uint8_t> out;
  for (int i = 0; i < 32; ++i) {
    out.push_back(description32[i] & 0x7F);
    out.push_back(description32[i] >> 7);
  }
  return out;
}

}  // namespace velmora::sim
