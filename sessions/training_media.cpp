/*
 * Builds the widgets of the training window's tab pages and hands them back for the caller to fill
 * and update. BuildPages puts the tab control into the content area, and BuildMediaTab lays out
 * the flower view beside a narrow column with the flower count, a status picture and the given
 * charts. Both status pictures are drawn once, up front, so changing the status only means showing
 * one label and hiding the other. Qt parents own the widgets; the returned struct merely points to
 * them.
 */
#include "sessions/training_media.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

#include "sessions/core/training_common.h"

namespace velmora::training_window {
namespace {

// The small status rose: the full-grown flower, in colour or in grey.
QPixmap StatusPicture(const TFlowerPictures& pictures, bool green) {
  const int side = 96;
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (pictures.Stages() > 0) {
    // The grown flower over its background, cut to a circle around the bloom.
    QImage full = pictures.Background().scaled(pictures.Stage(pictures.Stages() - 1).size());
    // Ended before the copy below, so that no painter is still active on the image when it is
    // read.
    QPainter compose(&full);
    compose.drawImage(0, 0, pictures.Stage(pictures.Stages() - 1));
    compose.end();
    // A square two thirds of the height, centred across and starting a tenth down: a 600 x 600
    // picture gives a 400 pixel square at (100, 60).
    const int crop = full.height() * 2 / 3;
    const QImage scaled = full.copy((full.width() - crop) / 2, full.height() / 10, crop, crop)
                              .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.setClipPath([&] {
      QPainterPath path;
      path.addEllipse(QRectF(2, 2, side - 4, side - 4));
      return path;
    }());
    painter.drawImage(QPointF((side - scaled.width()) / 2.0, (side - scaled.height()) / 2.0),
                      scaled);
    // The ring drawn below is 4 pixels wide on the clip's own edge, so with clipping on its outer
    // half would be lost.
    painter.setClipping(false);
  } else {
    // Without any flower pictures a plain disc stands in, so the status can still be shown.
    painter.setBrush(QColor(0x2e, 0x8b, 0x57));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(8, 8, side - 16, side - 16));
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(green ? QColor(0x2e, 0x8b, 0x57) : QColor(0x9a, 0xa3, 0xad), 4));
  painter.drawEllipse(QRectF(2, 2, side - 4, side - 4));
  // The painter must let go of the image before the grey branch assigns a new one to it.
  painter.end();
  if (!green) {
    image = image.convertToFormat(QImage::Format_Grayscale8)
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Grey conversion drops the transparency; keep the round shape.
    QImage mask(side, side, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter maskPainter(&mask);
    maskPainter.setRenderHint(QPainter::Antialiasing);
    maskPainter.setBrush(Qt::black);
    maskPainter.setPen(Qt::NoPen);
    // The circle spans the full side because the ring's outer edge reaches it: inset 2 less half
    // the pen width of 4 is 0.
    maskPainter.drawEllipse(QRectF(0, 0, side, side));
    // SourceIn keeps the grey picture only where the disc is opaque; the disc's black never shows,
    // just its alpha counts.
    maskPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    maskPainter.drawImage(0, 0, image);
    maskPainter.end();
    image = mask;
  }
  return QPixmap::fromImage(image);
}

}  // namespace

QTabWidget* BuildPages(QWidget* content, QWidget** monitoring) {
  auto* pages = new QTabWidget(content);
  pages->setObjectName(QStringLiteral("PageControl1"));
  pages->setDocumentMode(true);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pages);
  *monitoring = new QWidget(pages);
  (*monitoring)->setObjectName(QStringLiteral("tsMonitoring"));
  // The monitoring page is so far only a child of the tab control; it becomes a tab when the
  // caller adds it.
  return pages;
}

TMediaTab BuildMediaTab(QTabWidget* pages, const TFlowerPictures& pictures,
                        const std::vector<QWidget*>& sideCharts) {
  TMediaTab media;
  media.Tab = new QWidget(pages);
  media.Tab->setObjectName(QStringLiteral("tsMedia"));
  media.PaintBox1 = new TFlowerView(pictures, media.Tab);

  auto* side = new QWidget(media.Tab);
  side->setObjectName(QStringLiteral("pMediaSide"));
  side->setFixedWidth(300);
  media.LFlowersCnt = new QLabel(QStringLiteral("0"), side);
  media.LFlowersCnt->setObjectName(QStringLiteral("LFlowersCnt"));
  media.LFlowersCnt->setAlignment(Qt::AlignCenter);
  auto* flowersLabel = new QLabel(TrainingTexts().LblFlowers, side);
  flowersLabel->setObjectName(QStringLiteral("lFlowers"));
  flowersLabel->setAlignment(Qt::AlignCenter);
  media.ImgRoseGreen = new QLabel(side);
  media.ImgRoseGreen->setObjectName(QStringLiteral("ImgRoseGreen"));
  media.ImgRoseGreen->setPixmap(StatusPicture(pictures, true));
  media.ImgRoseGray = new QLabel(side);
  media.ImgRoseGray->setObjectName(QStringLiteral("ImgRoseGray"));
  media.ImgRoseGray->setPixmap(StatusPicture(pictures, false));
  // The status starts grey. The layout gives a hidden label no room, so the stretches centre
  // whichever one is visible.
  media.ImgRoseGreen->hide();
  auto* status = new QHBoxLayout;
  status->addStretch();
  status->addWidget(media.ImgRoseGreen);
  status->addWidget(media.ImgRoseGray);
  status->addStretch();

  auto* sideLayout = new QVBoxLayout(side);
  sideLayout->setContentsMargins(12, 16, 12, 12);
  sideLayout->setSpacing(8);
  sideLayout->addWidget(media.LFlowersCnt);
  sideLayout->addWidget(flowersLabel);
  sideLayout->addSpacing(6);
  sideLayout->addLayout(status);
  for (std::size_t i = 0; i < sideCharts.size(); ++i) {
    // The first chart takes the spare height; later ones get no stretch.
    sideLayout->addWidget(sideCharts[i], i == 0 ? 1 : 0);
  }

  auto* layout = new QHBoxLayout(media.Tab);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(media.PaintBox1, 1);
  layout->addWidget(side);
  return media;
}

}  // namespace velmora::training_window
