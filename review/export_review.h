#pragma once

// The review's export of the recording it shows, as it shows it (edited beats and
// exclusions, the ECG as inverted): EDF+ (the ECG, or for beats only the RR tachogram,
// beats and excluded intervals as annotations) or CSV (one row per beat, and beside it
// the result lists), written by the same code as velmora-export. No widgets.

#include <QString>

namespace velmora {

class ReviewDocument;

enum class TExportFormat { EdfPlus, Csv };

// The training stage of a prefix: "…/N_" is stage N, the examination's own files 1.
int ExportStage(const QString& prefix);

// "<participant>_<yyyy-mm-dd_hh-mm>[_stage N].edf/.csv": the participant's name (or the
// folder's when there is none) and the examination's start, fit for a file name.
QString DefaultExportName(const ReviewDocument& document, TExportFormat format);

// Writes `file`; false with `error` (for a message) when there is nothing to export,
// `file` is a file of the recording itself, or writing fails. The CSV export also writes
// "<stem>_indices.csv" beside it.
bool ExportReview(const ReviewDocument& document, TExportFormat format, const QString& file,
                  QString* error);

// The second file of a CSV export.
QString IndicesCsvName(const QString& beatsCsv);

}  // namespace velmora
