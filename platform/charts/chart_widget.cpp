#include "platform/charts/chart_widget.h"

#include <qcustomplot.h>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "platform/charts/chart_style.h"

namespace velmora {

TChartWidget::TChartWidget(QWidget* parent) : QWidget(parent) {
  plot_ = new QCustomPlot(this);
  plot_->setObjectName(QStringLiteral("plot"));
  plot_->setNoAntialiasingOnDrag(true);
  // Polylines instead of segment by segment: long live series stay cheap to repaint.
  plot_->setPlottingHints(QCP::phCacheLabels | QCP::phFastPolylines);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(plot_);

  StylePlot(plot_);
  plot_->plotLayout()->insertRow(0);
  title_ = new QCPTextElement(plot_, QString(), TitleFont());
  title_->setTextColor(kChartText);
  plot_->plotLayout()->addElement(0, 0, title_);

  // A plot laid out to nothing (a page not yet shown) cannot paint into an empty buffer;
  // it keeps its last viewport until it gets a real size again.
  plot_->installEventFilter(this);

  plot_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(plot_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(tr("Copy"), this, &TChartWidget::CopyToClipboard);
    menu.exec(plot_->mapToGlobal(at));
  });
}

TChartWidget::~TChartWidget() = default;

void TChartWidget::SetTitle(const QString& title) {
  QString text = title;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  title_->setText(text);
  title_->setVisible(!text.isEmpty());
}

QString TChartWidget::Title() const {
  return title_->text();
}

void TChartWidget::SetAxisTitles(const QString& left, const QString& bottom) {
  plot_->yAxis->setLabel(left);
  plot_->xAxis->setLabel(bottom);
}

void TChartWidget::SetValueRange(double a, double b) {
  plot_->yAxis->setRange(std::min(a, b), std::max(a, b));
}

double TChartWidget::ValueMin() const {
  return plot_->yAxis->range().lower;
}

double TChartWidget::ValueMax() const {
  return plot_->yAxis->range().upper;
}

bool TChartWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == plot_ && event->type() == QEvent::Resize &&
      static_cast<QResizeEvent*>(event)->size().isEmpty()) {
    stale_ = true;
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TChartWidget::RequestReplot() {
  // A chart on a hidden tab or without area yet repaints once it is shown with a size.
  if (!isVisible() || plot_->size().isEmpty()) {
    stale_ = true;
    return;
  }
  plot_->replot(QCustomPlot::rpQueuedReplot);
}

void TChartWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (stale_ && !plot_->size().isEmpty()) {
    stale_ = false;
    plot_->replot(QCustomPlot::rpQueuedReplot);
  }
}

void TChartWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Replots asked for while the plot had no area.
  if (stale_ && isVisible() && !event->size().isEmpty()) {
    stale_ = false;
    plot_->replot(QCustomPlot::rpQueuedReplot);
  }
}

void TChartWidget::ReplotNow() {
  if (plot_->size().isEmpty()) {
    stale_ = true;
    return;
  }
  plot_->replot(QCustomPlot::rpImmediateRefresh);
}

QImage TChartWidget::RenderToImage(const QSize& size) {
  QPixmap pixmap = plot_->toPixmap(size.width(), size.height(), 1.0);
  return pixmap.toImage();
}

QImage TChartWidget::RenderToImage(const QSize& size, double pixelRatio) {
  QImage image = plot_->toPixmap(size.width(), size.height(), pixelRatio).toImage();
  image.setDevicePixelRatio(pixelRatio);
  return image;
}

void TChartWidget::CopyToClipboard() {
  if (QClipboard* clipboard = QApplication::clipboard()) {
    clipboard->setImage(RenderToImage(size()));
  }
}

}  // namespace velmora
