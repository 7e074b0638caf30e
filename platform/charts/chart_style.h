#pragma once

// The program's chart look, shared by every chart of the kit.

#include <QColor>
#include <QFont>

class QCustomPlot;
class QCPAxis;

namespace velmora {

inline const QColor kChartText{0x33, 0x3a, 0x44};
inline const QColor kChartGrid{0xe3, 0xe7, 0xec};
inline const QColor kChartAxis{0x9a, 0xa3, 0xad};
inline const QColor kEcgLineColor{0x1a, 0x5f, 0xb4};
inline const QColor kBeatMarkerColor{0xd6, 0x36, 0x3a};
inline const QColor kRRLineColor{0x2e, 0x8b, 0x57};
inline const QColor kThresholdColor{0xe0, 0x8a, 0x00};

QFont TitleFont();
// White plot, light grid, quiet axes and readable tick labels.
void StylePlot(QCustomPlot* plot);
// The axis shows days as "nn:ss.zzz".
void UseTimeTicker(QCPAxis* axis);

}  // namespace velmora
