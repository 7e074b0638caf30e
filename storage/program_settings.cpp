/*
 * Joins the run's folder layout and settings into one value.
 */
#include "storage/program_settings.h"

namespace velmora {

TProgramSettings CurrentProgramSettings() {
  return {ProgramPaths(), Settings()};
}

}  // namespace velmora
