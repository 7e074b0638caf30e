#pragma once

// The index tab: the four integral index bars with their regions and hints, and the text
// that states each index with its grade.

#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace velmora {

class ReviewDocument;
class TIndBar;
class TMyHintWindow;
class TParticipantBodySource;
class TsAdaptBar;
class TsBiolStarBar;
class TsIndStressBar;
class TsIndZdorovBar;
struct TRegionInfo;

class TIndexesTab : public QWidget {
  Q_OBJECT

 public:
  TIndexesTab(const ReviewDocument& document, TMyHintWindow& hint, const QString& resFolder,
              QWidget* parent = nullptr);
  void SetBodySource(const TParticipantBodySource* source) { FBody = source; }
  void Refresh();
  double Health() const { return FHealth; }

  TsAdaptBar* HB = nullptr;
  TsBiolStarBar* HBS = nullptr;
  TsIndZdorovBar* VB = nullptr;
  TsIndStressBar* VBS = nullptr;
  QTextBrowser* RVIntIndexes1 = nullptr;
  QToolButton* btnCopyIndexes = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceCopyButton();
  void OnIndShowHint(TIndBar* bar, int x, int y, const TRegionInfo* region);

  const ReviewDocument& FDocument;
  TMyHintWindow& FHint;
  const TParticipantBodySource* FBody = nullptr;
  double FHealth = -1;
};

}  // namespace velmora
