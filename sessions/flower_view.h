#pragma once

// `PaintBox1`: the flower stage on show, stretched to fit the box and centred, over the
// background stretched to the whole box.

#include <QWidget>

namespace velmora {

class TFlowerPictures;

class TFlowerView : public QWidget {
  Q_OBJECT

 public:
  explicit TFlowerView(const TFlowerPictures& pictures, QWidget* parent = nullptr);
  void SetStage(int index);
  int Stage() const { return Index; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TFlowerPictures& Pictures;
  int Index = 0;
};

}  // namespace velmora
