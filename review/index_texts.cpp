#include "review/index_texts.h"

#include <QRegularExpression>
#include <cmath>

#include "storage/lang.h"

namespace velmora {

int HealthClass(double health) {
  return health >= 75 ? 1 : health >= 50 ? 2 : health >= 25 ? 3 : 4;
}

int StressClass(double in) {
  const double limits[] = {30, 60, 120, 200, 500, 1000};
  for (int i = 0; i < 6; ++i) {
    if (in < limits[i]) {
      return i + 1;
    }
  }
  return 7;
}

int AdaptationClass(double amoda) {
  return amoda > 80 ? 1 : amoda > 50 ? 2 : amoda > 30 ? 3 : amoda > 15 ? 4 : 5;
}

int AgingClass(double lfhf) {
  return lfhf > 5 ? 1 : lfhf > 2 ? 2 : lfhf > 0.7 ? 3 : 4;
}

QString FormatIndexHeading(const QString& format, const QString& value) {
  static const QRegularExpression placeholder(QStringLiteral("%(\\d*\\.?\\d*[sdf]|1)"));
  QString out = format;
  const QRegularExpressionMatch match = placeholder.match(out);
  if (match.hasMatch()) {
    out.replace(match.capturedStart(), match.capturedLength(), value);
  }
  return out;
}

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
