#pragma once

// The pages of the training window: the monitoring page for the operator and the media tab
// the participant watches (the flower, its counter, the status roses, the feedback charts).

#include <QLabel>
#include <QTabWidget>
#include <vector>

#include "sessions/flower_pictures.h"
#include "sessions/flower_view.h"

namespace velmora::training_window {

// The widgets of the media tab: the flower (`PaintBox1`) and a side column with the
// counter (`LFlowersCnt`), its label, the two status roses (`ImgRoseGreen`,
// `ImgRoseGray`, the green one hidden) and the given charts, the first one stretched.
struct TMediaTab {
  QWidget* Tab = nullptr;
  TFlowerView* PaintBox1 = nullptr;
  QLabel* LFlowersCnt = nullptr;
  QLabel* ImgRoseGreen = nullptr;
  QLabel* ImgRoseGray = nullptr;
};
TMediaTab BuildMediaTab(QTabWidget* pages, const TFlowerPictures& pictures,
                        const std::vector<QWidget*>& sideCharts);

// The pages (`PageControl1`) filling the window's content area, the monitoring page
// (`tsMonitoring`) still empty.
QTabWidget* BuildPages(QWidget* content, QWidget** monitoring);

}  // namespace velmora::training_window
