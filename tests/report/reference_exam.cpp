/*
 * Turns the first channel of a reference ECG record and its beat annotations into examination
 * folders for the report tests. The samples are scaled to microvolts and resampled to 500 per
 * second, then cut into sessions, each with an ECG file and an RR file whose times start again at
 * zero. The source is read in full before a folder is made, so a read failure leaves nothing
 * behind.
 */
#include "tests/report/reference_exam.h"

#include <QDir>

#include "acquisition/record_file.h"
#include "storage/info_file.h"
#include "tests/acquisition/wfdb_record.h"

namespace velmora::test {

bool MakeReferenceExam(const QString& root, int sessions, double seconds, ReferenceExam* exam,
                       QString* error) {
  const std::string base = std::string(VELMORA_SHARED_DATA) + "/mitdb/100";
  WfdbHeader header;
  std::vector<std::vector<int>> samples;
  std::vector<WfdbAnnotation> annotations;
  std::string problem;
  // The header comes first because it names the signal file; the chain stops at the first failure,
  // whose reason is in problem.
  if (!ReadWfdbHeader(base + ".hea", header, problem) ||
      !ReadFormat212(std::string(VELMORA_SHARED_DATA) + "/mitdb/" + header.channels[0].file, header,
                     samples, problem) ||
      !ReadMitAnnotations(base + ".atr", annotations, problem)) {
    *error = QString::fromStdString(problem);
    return false;
  }
  const WfdbSignal& lead = header.channels[0];
  std::vector<double> microvolts;
  microvolts.reserve(samples[0].size());
  // The gain is in units per millivolt, hence the 1000: with baseline 1024 and gain 200, a sample
  // of 1224 is 1000 µV.
  for (int adc : samples[0])
    microvolts.push_back((adc - lead.baseline) * 1000.0 / lead.gain);
  const std::vector<double> ecg = Resample(microvolts, header.frequency, 500.0);

  exam->ParticipantFolder = QDir(root).filePath(QStringLiteral("1 Reference")) + u'/';
  exam->ExamFolder = exam->ParticipantFolder + QStringLiteral("1/");
  QDir().mkpath(exam->ExamFolder);
  WriteInfoFile(exam->ParticipantFolder + QStringLiteral("Info.txt"),
                {QStringLiteral("Name=Петров Сергей"), QStringLiteral("Age=42"),
                 QStringLiteral("Antro1=176"), QStringLiteral("Antro5=74")},
                InfoFileEncoding::Ansi);
  WriteInfoFile(exam->ExamFolder + QStringLiteral("Info.txt"),
                {QStringLiteral("Date=16-12-2026 10:30"), QStringLiteral("Status=1"),
                 QStringLiteral("DataType=1")},
                InfoFileEncoding::Ansi);

  for (int s = 1; s <= sessions; ++s) {
    const QString prefix = s == 1 ? exam->ExamFolder : exam->ExamFolder + QString::number(s) + u'_';
    const double start = (s - 1) * seconds;
    const int ecgFile =
        CreateRecordFile(prefix, QStringLiteral("ECG"), QStringLiteral("Reference"));
    // With sessions of 305 s, the second starts at sample 152500. A session reaching past the end
    // of the record simply gets fewer samples.
    const std::size_t first = static_cast<std::size_t>(start * 500);
    for (std::size_t i = first;
         i < ecg.size() && i < first + static_cast<std::size_t>(seconds * 500); ++i) {
      WriteRecord(ecgFile, static_cast<float>((i - first) / 500.0), static_cast<float>(ecg[i]));
    }
    CloseRecordFile(ecgFile);
    const int rrFile = CreateRecordFile(prefix, QStringLiteral("RR"), QStringLiteral("Reference"));
    double previous = -1;
    for (const auto& a : annotations) {
      const double t = a.sample / header.frequency - start;
      // Annotations that are not beats are skipped without touching previous, so an interval runs
      // from beat to beat.
      if (!IsBeatCode(a.code) || t < 0 || t > seconds)
        continue;
      // The first beat of a session has no predecessor in it, marked by -1, and is stored with
      // interval 0.
      WriteRecord(rrFile, static_cast<float>(t),
                  previous < 0 ? 0.0f : static_cast<float>((t - previous) * 1000));
      previous = t;
    }
    CloseRecordFile(rrFile);
  }
  return true;
}

}  // namespace velmora::test
