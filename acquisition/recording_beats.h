#pragma once

// Moved to examination/recording_beats.h. Kept only while the session recorder and its
// test still include it from here; delete it once they include the new path.

#include "examination/recording_beats.h"
