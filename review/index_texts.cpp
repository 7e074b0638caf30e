/*
 * Turns the four integral indices into grades, colours and texts. Band limits and grades come from
 * the norms scales; added here are a colour for each grade and the language-table group of each
 * bar. BarBands and IndexBlocks grade by the same scales, so the coloured regions and the written
 * explanations agree.
 */
#include "review/index_texts.h"

#include <QRegularExpression>
#include <cmath>

#include "storage/lang.h"

namespace velmora {

namespace {

struct TBarSpec {
  const char* Group;  // the n of "svf.intind<n>"
  // The colour of each grade, from grade 1.
  std::vector<quint32> Colors;
};

// The group numbers do not follow the order of the bars: stress is 3 and adaptation 2. Colours are
// 0xAARRGGBB, one per grade of the bar's scale. The specs are static, so the returned reference
// stays valid.
const TBarSpec& SpecOf(TIndexBar bar) {
  static const TBarSpec health{"1", {0xFF008000, 0xFFFFFF00, 0xFFFF0000, 0xFF8B0000}};
  static const TBarSpec stress{
      "3", {0xFFFFA500, 0xFF9ACD32, 0xFF008000, 0xFF9ACD32, 0xFFFFA500, 0xFFFF0000, 0xFF8B0000}};
  static const TBarSpec adaptation{"2",
                                   {0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF90EE90, 0xFFFF0000}};
  static const TBarSpec ageing{"4", {0xFFFF0000, 0xFFFFA500, 0xFF008000, 0xFF0000FF}};
  switch (bar) {
    case TIndexBar::Health:
      return health;
    case TIndexBar::Stress:
      return stress;
    case TIndexBar::Adaptation:
      return adaptation;
    case TIndexBar::Ageing:
      break;
  }
  return ageing;
}

}  // namespace

const norms::TScale& BarScale(TIndexBar bar) {
  switch (bar) {
    case TIndexBar::Health:
      return norms::HealthScale();
    case TIndexBar::Stress:
      return norms::StressIndexScale();
    case TIndexBar::Adaptation:
      return norms::AdaptationScale();
    case TIndexBar::Ageing:
      break;
  }
  return norms::AgeingScale();
}

std::vector<TBarBand> BarBands(TIndexBar bar) {
  const TBarSpec& spec = SpecOf(bar);
  std::vector<TBarBand> bands;
  for (const norms::TBand& band : BarScale(bar).Bands) {
    const auto grade = static_cast<std::size_t>(band.Grade);
    // Grade 1 takes Colors[0]. A grade without a colour gets an invalid QColor instead of reading
    // outside the list.
    const QColor color = grade >= 1 && grade <= spec.Colors.size()
                             ? QColor::fromRgba(spec.Colors[grade - 1])
                             : QColor();
    bands.push_back(
        {band.From, band.To, color,
         LangText(
             QStringLiteral("svf.intind%1.hint%2").arg(QLatin1String(spec.Group)).arg(band.Grade)),
         band.Grade});
  }
  return bands;
}

int HealthClass(double health) {
  return norms::BandOf(norms::HealthScale(), health).Grade;
}

int StressClass(double in) {
  return norms::BandOf(norms::StressIndexScale(), in).Grade;
}

int AdaptationClass(double amoda) {
  return norms::BandOf(norms::AdaptationScale(), amoda).Grade;
}

int AgingClass(double lfhf) {
  return norms::BandOf(norms::AgeingScale(), lfhf).Grade;
}

QString FormatIndexHeading(const QString& format, const QString& value) {
  // Accepts printf-style marks such as %d or %3.1f as well as %1. Only the first is replaced, and
  // its width and precision are ignored because the value is already formatted: "%d%" with 75
  // becomes "75%". A format without a mark is returned unchanged.
  static const QRegularExpression placeholder(QStringLiteral("%(\\d*\\.?\\d*[sdf]|1)"));
  QString out = format;
  const QRegularExpressionMatch match = placeholder.match(out);
  if (match.hasMatch()) {
    out.replace(match.capturedStart(), match.capturedLength(), value);
  }
  return out;
}

// The blocks come in the order health, stress, adaptation, ageing, that is groups 1, 3, 2, 4.
// Headings show rounded values but grades use the exact ones, so 59.6 reads as 60 and is still
// graded as 59.6.
std::vector<TIndexBlock> IndexBlocks(double health, double in, double amoda, double lfhf) {
  auto text = [](const QString& group, int n) {
    return LangText(QStringLiteral("svf.intind%1.%2").arg(group).arg(n));
  };
  auto rounded = [](double v) { return QString::number(std::llround(v)); };
  std::vector<TIndexBlock> blocks;
  blocks.push_back({FormatIndexHeading(LangText(u"svf.intind.fmt1"), rounded(health)),
                    text(QStringLiteral("1"), HealthClass(health))});
  blocks.push_back({FormatIndexHeading(LangText(u"svf.intind.fmt3"), rounded(in)),
                    text(QStringLiteral("3"), StressClass(in))});
  blocks.push_back({FormatIndexHeading(LangText(u"svf.intind.fmt2"), rounded(amoda)),
                    text(QStringLiteral("2"), AdaptationClass(amoda))});
  blocks.push_back(
      {FormatIndexHeading(LangText(u"svf.intind.fmt4"), QStringLiteral("%1").arg(lfhf, 3, 'f', 1)),
       text(QStringLiteral("4"), AgingClass(lfhf))});
  return blocks;
}

}  // namespace velmora
