/*
 * Builds stage file names; the two StagePrefix overloads must change together, because
 * LoadExportRecording reads through the QString one and IsRecordingFile compares through the
 * std::string one.
 */
#include "examination/examination_layout.h"

namespace velmora {

QString StagePrefix(const QString& folder, int stage) {
  return stage <= 1 ? folder : folder + QString::number(stage) + u'_';
}

std::string StagePrefix(const std::string& folder, int stage) {
  return stage <= 1 ? folder : folder + std::to_string(stage) + '_';
}

QString StageFile(const QString& folder, int stage, const char* name) {
  return StagePrefix(folder, stage) + QLatin1String(name);
}

}  // namespace velmora
