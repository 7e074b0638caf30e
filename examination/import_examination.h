#pragma once

// A participant's beats-only examination made from imported RR intervals, for
// velmora-import and the main window's import: a new examination folder like the ones a
// session leaves (Info.txt with "Date", "Status"=1, "DataType"=0, and "Imported" naming
// the source file) holding "RR.bfd" and "RRpair.dat" with the exact beat times, the first
// at 0. All or nothing: on failure nothing is left behind.

#include <QString>
#include <string>

#include "interchange/rr_import.h"

namespace velmora {

// participantFolder: a participant's folder (with or without the trailing "/"), that is
// a folder inside a database's "DATA" folder.
// On success examinationID is the new folder's ID (ending with "/").
bool ImportExamination(const QString& participantFolder, const TRRImport& import,
                       const QString& sourceName, QString& examinationID, std::string& error);

}  // namespace velmora
