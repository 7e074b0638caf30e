// The indices tab's bars and texts grade a value as the norms table does: on every band
// edge, just beside it and inside each band, the bar's region under the value, the text
// block's grade and the table's band are one and the same.

#include <QtTest>

#include "analysis/clinical_norms.h"
#include "review/hint_window.h"
#include "review/index_bars.h"
#include "review/index_texts.h"
#include "review/indexes_tab.h"
#include "review/review_document.h"

namespace velmora {

class IndexBarsTest : public QObject {
  Q_OBJECT

 private slots:
  void barsAndTextsGradeEdgeValuesAsTheTable() {
    ReviewDocument document;
    TMyHintWindow hint;
    TIndexesTab tab(document, hint, QStringLiteral(VELMORA_PROGRAM_DIR "/res/"));
    const struct {
      const char* name;
      TIndBar* bar;
      TIndexBar which;
      int (*grade)(double);
    } bars[] = {
        {"health", tab.VB, TIndexBar::Health, HealthClass},
        {"stress", tab.VBS, TIndexBar::Stress, StressClass},
        {"adaptation", tab.HB, TIndexBar::Adaptation, AdaptationClass},
        {"ageing", tab.HBS, TIndexBar::Ageing, AgingClass},
    };
    for (const auto& b : bars) {
      const norms::TScale& scale = BarScale(b.which);
      const std::vector<TBarBand> bands = BarBands(b.which);
      QCOMPARE(bands.size(), scale.Bands.size());
      std::vector<double> values;
      for (const norms::TBand& band : scale.Bands) {
        values.push_back((band.From + band.To) / 2);
        for (double edge : {band.From, band.To}) {
          values.insert(values.end(),
                        {std::nextafter(edge, -1e9), edge, std::nextafter(edge, 1e9)});
        }
      }
      for (double value : values) {
        const std::size_t band = norms::BandIndex(scale, value);
        const QString what =
            QStringLiteral("%1 at %2").arg(QLatin1String(b.name)).arg(value, 0, 'g', 17);
        QVERIFY2(b.bar->RegionAt(value) == static_cast<int>(band), qPrintable(what));
        QVERIFY2(b.grade(value) == scale.Bands[band].Grade, qPrintable(what));
        QVERIFY2(bands[band].Grade == scale.Bands[band].Grade, qPrintable(what));
      }
    }
    // The adaptation bar of old put 80 % into the band above while its text said 50 to 80.
    QCOMPARE(AdaptationClass(80), 2);
    QCOMPARE(tab.HB->RegionAt(80), 3);
    QCOMPARE(BarBands(TIndexBar::Adaptation)[3].Grade, 2);
  }
};

}  // namespace velmora

QTEST_MAIN(velmora::IndexBarsTest)
#include "index_bars_test.moc"
