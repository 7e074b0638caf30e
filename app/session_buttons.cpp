/*
 * Builds the button column from the RR records that exist in a folder. Each button gets its flags
 * and image, and visible ones are stacked without gaps.
 */
#include "app/session_buttons.h"

#include <QFileInfo>

namespace velmora {

// Buttons count from 0 and stages from 1.
QString SessionPrefix(int button) {
  return StagePrefix(QString(), button + 1);
}

std::array<TSessionButtonState, kSessionButtons> LayOutSessionButtons(const QString& folder,
                                                                      int dataType) {
  std::array<TSessionButtonState, kSessionButtons> column{};
  int top = 0;
  for (int i = 0; i < kSessionButtons; ++i) {
    TSessionButtonState& b = column[i];
    const bool recorded = QFileInfo::exists(StageFile(folder, i + 1, kRRRecordName));
    b.Visible = i == 0 || recorded;
    b.Enabled = i != 0 || recorded;
    switch (dataType) {
      case 0:
        b.Image = 15;
        break;
      case 1:
        b.Image = i == 0 ? 15 : 16;
        break;
      default:
        b.Image = 14;
        break;
    }
    // With records for buttons 0 and 2 only, their tops are 0 and 48.
    if (b.Visible) {
      b.Top = top;
      top += kSessionButtonHeight;
    }
  }
  return column;
}

}  // namespace velmora
