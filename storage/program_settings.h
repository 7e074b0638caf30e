#pragma once

// The configuration of this run as one plain value: the program's folders and the
// values of "options.ini". New windows and sessions receive it (or a narrower value
// made from it, such as the session configuration) when they are created, instead of
// reading the globals from inside; tests build their own.

#include "storage/program_paths.h"
#include "storage/settings.h"

namespace velmora {

struct TProgramSettings {
  TProgramPaths Paths;
  TSettings Values;
};

// A copy of ProgramPaths() and Settings() as they are now.
TProgramSettings CurrentProgramSettings();

}  // namespace velmora
