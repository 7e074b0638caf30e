#pragma once

// The verbal grades of the four integral indices, the text blocks of the index tab and the
// coloured regions of its bars, all from the bands of the norms table. Every text comes
// from the language table only (an absent identifier is an empty text).

#include <QColor>
#include <QString>
#include <vector>

#include "analysis/clinical_norms.h"

namespace velmora {

// The four bars of the indices tab.
enum class TIndexBar { Health, Stress, Adaptation, Ageing };

// The norms scale a bar shows.
const norms::TScale& BarScale(TIndexBar bar);

// One coloured region of a bar: a band of its scale with its colour and hint.
struct TBarBand {
  double From = 0;
  double To = 0;
  QColor Color;
  QString Hint;  // "svf.intind<n>.hint<Grade>"
  int Grade = 0;
};
// The regions of a bar in the order of its scale's bands.
std::vector<TBarBand> BarBands(TIndexBar bar);

// 1-based classes as the texts are numbered (the bands' grades).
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
