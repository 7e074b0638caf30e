#pragma once

// The verbal grades of the four integral indices and the text blocks of the index tab.
// Every text comes from the language table only (an absent identifier is an empty text).

#include <QString>
#include <vector>

namespace velmora {

// 1-based classes as the texts are numbered.
int HealthClass(double health);     // 1: 75 and above ... 4: below 25
int StressClass(double in);         // 1: below 30 ... 7: 1000 and above
int AdaptationClass(double amoda);  // 1: above 80 ... 5: 15 and below
int AgingClass(double lfhf);        // 1: above 5 ... 4: 0.7 and below

// The format with its first "%s", "%d" or "%1" replaced by `value`.
QString FormatIndexHeading(const QString& format, const QString& value);

struct TIndexBlock {
  QString Heading;
  QString Text;
};

// Health, stress, adaptation and ageing, in that order.
std::vector<TIndexBlock> IndexBlocks(double health, double in, double amoda, double lfhf);

}  // namespace velmora
