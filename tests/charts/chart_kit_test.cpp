// The chart kit as the session windows and the review use it, on real widgets.

#include <qcustomplot.h>
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include "platform/charts/bar_chart.h"
#include "platform/charts/chart_style.h"
#include "platform/charts/draggable_line.h"
#include "platform/charts/time_axis.h"
#include "platform/charts/time_chart.h"

namespace velmora {

// Drives the charts as a window would: data goes in through their methods, a replot is forced, and
// the outcome is read from getters, the plot underneath or the drawn pixels. Times on the axis are
// in days, so seconds pass through SecondsToDays first. Each line or set of points is addressed by
// the number returned when it was added. Mouse positions are worked out from the axis after a
// replot, because they depend on the current range and layout.
class ChartKitTest : public QObject {
  Q_OBJECT

 private slots:
  void TimeChartKeepsPagesAndLabelsTime() {
    TTimeChart chart;
    const int line = chart.AddLine(kEcgLineColor);
    const int dot = chart.AddPoints(kBeatMarkerColor);
    for (int i = 0; i < 10; ++i) {
      chart.Append(line, SecondsToDays(i * 0.5), i);
    }
    // Each call replaces the point before it, so two calls leave one point, at 2 seconds.
    chart.SetOnlyPoint(dot, SecondsToDays(1), 5);
    chart.SetOnlyPoint(dot, SecondsToDays(2), 6);
    QCOMPARE(chart.Count(line), 10);
    QCOMPARE(chart.Count(dot), 1);
    QCOMPARE(chart.KeyAt(dot, 0), SecondsToDays(2));
    chart.KeepLast(line);
    QCOMPARE(chart.Count(line), 1);
    QCOMPARE(chart.ValueAt(line, 0), 9.0);
    chart.Clear(line);
    QCOMPARE(chart.Count(line), 0);

    // The arguments are a start and a length, not two ends: 65 + 5 gives a maximum of 70 seconds.
    chart.SetTimeRange(SecondsToDays(65), SecondsToDays(5));
    QCOMPARE(chart.TimeMax(), SecondsToDays(70));
    chart.SetValueRange(800, -800);  // either order
    QCOMPARE(chart.ValueMin(), -800.0);
    chart.resize(800, 400);
    chart.ReplotNow();
    QVector<double> ticks;
    QVector<QString> labels;
    // Asking the ticker directly gives the labels as text. The null pointer says that sub-ticks
    // are not wanted.
    chart.Plot()->xAxis->ticker()->generate(chart.Plot()->xAxis->range(), QLocale::c(), u'g', 6,
                                            ticks, nullptr, &labels);
    // 66 seconds lies within the range 65 to 70 and reads as 1 minute 6 seconds.
    QVERIFY(labels.contains(QStringLiteral("01:06.000")));
  }

  void LineIsDraggedToANewValue() {
    TTimeChart chart;
    chart.resize(600, 400);
    chart.SetValueRange(0, 1000);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    TDraggableLine line(&chart, kThresholdColor);
    line.SetValue(500);
    // The new range and layout must be in force before coordToPixel is used below.
    chart.ReplotNow();
    QSignalSpy finished(&line, &TDraggableLine::DragFinished);
    QCustomPlot* plot = chart.Plot();
    const int x = plot->width() / 2;
    const int y = qRound(plot->yAxis->coordToPixel(500));
    const int to = qRound(plot->yAxis->coordToPixel(700));
    // A press away from the line does nothing.
    QTest::mousePress(plot, Qt::LeftButton, {}, QPoint(x, y + 40));
    QTest::mouseRelease(plot, Qt::LeftButton, {}, QPoint(x, y + 40));
    QCOMPARE(finished.count(), 0);
    // Two pixels off still grabs the line, while the 40 pixels above did not.
    QTest::mousePress(plot, Qt::LeftButton, {}, QPoint(x, y + 2));
    // As in a real drag, no button changes during the move but the left one is reported as held.
    QMouseEvent move(QEvent::MouseMove, QPointF(x, to), plot->mapToGlobal(QPointF(x, to)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
    QTest::mouseRelease(plot, Qt::LeftButton, {}, QPoint(x, to));
    QCOMPARE(finished.count(), 1);
    // With 1000 units on at most about 400 pixels, one pixel is worth 2.5 units or more, so the
    // rounded position cannot give exactly 700.
    QVERIFY(std::abs(finished.at(0).at(0).toDouble() - 700) < 5);
    QCOMPARE(line.Value(), finished.at(0).at(0).toDouble());
    // A hidden line cannot be grabbed.
    line.SetVisible(false);
    QVERIFY(!line.IsNear(plot->yAxis->coordToPixel(line.Value())));
  }

  void BarAndPictures() {
    TBarChart bar;
    bar.SetValueRange(300, 1700);
    bar.SetValue(812);
    QCOMPARE(bar.Value(), 812.0);
    bar.SetTitle(QStringLiteral("RR, мс\r\nвторая строка"));
    QCOMPARE(bar.Title(), QStringLiteral("RR, мс\nвторая строка"));
    const QImage image = bar.RenderToImage(QSize(545, 225));
    QCOMPARE(image.size(), QSize(545, 225));
    // Something was drawn: the bar's colour is in the picture.
    bool barSeen = false;
    // Every third pixel in each direction is enough to hit a filled area, and the search stops at
    // the first match.
    for (int y = 0; y < image.height() && !barSeen; y += 3) {
      for (int x = 0; x < image.width() && !barSeen; x += 3) {
        barSeen = image.pixelColor(x, y) == kRRLineColor;
      }
    }
    QVERIFY(barSeen);
    bar.resize(300, 200);
    bar.CopyToClipboard();
    // The copied picture takes the widget's current size, not that of the earlier rendering.
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(300, 200));
  }

  // A chart on a page that is laid out to nothing must not paint into an empty buffer
  // (each attempt printed painter warnings), and draws its data once it has a size.
  void ChartWithoutAreaWaitsForASize() {
    // Must be set before the chart is touched, since it only fails the test on warnings printed
    // afterwards.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter|paint buffer")));
    QWidget page;
    page.resize(400, 300);
    auto* chart = new TTimeChart(&page);
    const int line = chart->AddLine(Qt::blue, 1);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    chart->resize(0, 0);
    chart->Append(line, 0.0, 1.0);
    chart->Append(line, 1.0, 2.0);
    // Both ways of drawing are tried without an area: the queued one, run by processEvents below,
    // and the immediate one.
    chart->RequestReplot();
    chart->ReplotNow();
    QCoreApplication::processEvents();
    chart->resize(300, 200);
    QCoreApplication::processEvents();
    // The inner plot may get its size only through later events, so the check is repeated until it
    // holds or times out.
    QTRY_COMPARE(chart->Plot()->viewport().size(), QSize(300, 200));
    QCOMPARE(chart->grab().size(), QSize(300, 200));
  }
};

}  // namespace velmora

QTEST_MAIN(velmora::ChartKitTest)
#include "chart_kit_test.moc"
