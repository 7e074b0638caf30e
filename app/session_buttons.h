#pragma once

// The column of session buttons beside the results: which of the six sessions of an
// examination have a recording, where each visible button goes, and which image it shows.

#include <QString>

#include <array>

#include "examination/examination_layout.h"

namespace velmora {

inline constexpr int kSessionButtons = kExaminationStages;
inline constexpr int kSessionButtonHeight = 48;

struct TSessionButtonState {
  bool Visible = false;
  bool Enabled = true;
  int Top = 0;    // y in the column
  int Image = 0;  // 14, 15 or 16 of the tool-bar images
};

// The record-file prefix of button i: "" for the base session, "2_" ... "6_".
QString SessionPrefix(int button);

// The column for the examination folder `folder` (ending with "/") of kind `dataType`:
// the base button always shown, enabled only with "RR.bfd"; each later button shown
// only when its "n_RR.bfd" exists, directly below the previous shown one.
std::array<TSessionButtonState, kSessionButtons> LayOutSessionButtons(const QString& folder,
                                                                      int dataType);

}  // namespace velmora
