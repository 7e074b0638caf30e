/*
 * Builds CSV text in memory from a beat list and from the two result lists. Only the marking pass
 * changes the beats, and it must run before the beat table is built, which copies the flags as it
 * finds them.
 */
#include "interchange/csv_export.h"

#include <charconv>
#include <cmath>

#include "analysis/result_list.h"
#include "interchange/text_fields.h"

namespace velmora {

namespace {

// std::to_chars ignores the process locale, so the decimal sign stays a point.
void AppendFixed(std::string& out, double value, int decimals) {
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
  out.append(buffer, end);
}

}  // namespace

void MarkSuspiciousIntervals(TRRList& beats) {
  double previous = 0.0;
  for (std::size_t j = 0; j < beats.size(); ++j) {
    beats[j].IsYellow = false;
    if (j + 1 >= beats.size() || beats[j].IsBad) {
      continue;
    }
    const double length =
        static_cast<double>(beats[j + 1].Rtime) - static_cast<double>(beats[j].Rtime);
    // After an interval of 800 ms the limit is 160 ms: 970 is flagged, 950 is not.
    if (previous > 0.0 && length > 0.0 && std::abs(previous - length) > 0.2 * previous) {
      beats[j].IsYellow = true;
    }
    // A flagged interval still becomes the reference: 800, 1200, 800 flags the second and the
    // third.
    previous = length;
  }
}

std::string BeatsCsv(const TRRList& beats) {
  // The RR import knows this table by exactly these four names in this order.
  std::string out = "time_s,rr_ms,excluded,suspicious\n";
  for (std::size_t j = 0; j < beats.size(); ++j) {
    AppendFixed(out, static_cast<double>(beats[j].Rtime) / 1000.0, 3);
    out += ',';
    if (j + 1 < beats.size()) {
      AppendFixed(out,
                  static_cast<double>(beats[j + 1].Rtime) - static_cast<double>(beats[j].Rtime), 1);
    }
    out += beats[j].IsBad ? ",1" : ",0";
    out += beats[j].IsYellow ? ",1\n" : ",0\n";
  }
  return out;
}

std::string ResultListsCsv(std::string_view resultList, std::string_view standardList) {
  std::string out = "key,value\n";
  for (std::string_view list : {resultList, standardList}) {
    for (const auto& line : SplitResultList(list)) {
      out += CsvField(line.Key) + ',' + CsvField(line.Value) + '\n';
    }
  }
  return out;
}

}  // namespace velmora
