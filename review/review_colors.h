#pragma once

// The review's colours for interval states and spectral bands.

#include <QColor>

#include "analysis/artefact_classifier.h"
#include "review/beat_rules.h"

namespace velmora {

inline QColor IntervalStatusColor(TIntervalStatus status) {
  switch (status) {
    case TIntervalStatus::Excluded:
      return {0xFF, 0xA0, 0xA0};  // light red
    case TIntervalStatus::Suspicious:
      return {0xE6, 0xC2, 0x00};  // yellow, darkened a little to stay visible on white
    case TIntervalStatus::Normal:
      break;
  }
  return {0xA0, 0xA0, 0xFF};  // light blue
}

// The mark of an artefact kind in the correction preview.
inline QColor ArtefactKindColor(TArtefactKind kind) {
  switch (kind) {
    case TArtefactKind::Ectopic:
      return {0xD6, 0x28, 0x28};  // red
    case TArtefactKind::Missed:
      return {0xF0, 0x8C, 0x00};  // orange
    case TArtefactKind::Extra:
      return {0x8E, 0x44, 0xAD};  // purple
    case TArtefactKind::Long:
      return {0x1E, 0x8C, 0x3C};  // green
    case TArtefactKind::Short:
      break;
  }
  return {0x00, 0x8C, 0x9E};  // teal
}

// Band of a spectral line: VLF sky blue, LF red, HF lime, others grey.
inline QColor SpectrumBandColor(double f) {
  if (f >= 0.003 && f < 0.04) {
    return {0x00, 0xBF, 0xFF};
  }
  if (f >= 0.04 && f < 0.15) {
    return {0xFF, 0x00, 0x00};
  }
  if (f >= 0.15 && f < 0.4) {
    return {0x00, 0xFF, 0x00};
  }
  return {0x80, 0x80, 0x80};
}

}  // namespace velmora
