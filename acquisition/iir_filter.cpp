/*
 * Installs a new design only once it succeeds, then clears the history built with the old
 * coefficients.
 */
#include "acquisition/iir_filter.h"

namespace velmora {

bool IirFilter::Design(const ButterworthSettings& settings) {
  const std::optional<SectionCascade> cascade = DesignButterworth(settings);
  if (!cascade) {
    return false;
  }
  settings_ = settings;
  cascade_ = *cascade;
  Reset();
  return true;
}

}  // namespace velmora
