/*
 * Reads one recording's samples and beats into memory and writes beats back, converting between Qt
 * strings and the records library's byte strings. LoadRecording has no failure result: it keeps
 * what is usable and collects lines about the rest in Problems. Both public save functions end in
 * SaveBeats and differ only in whether the beats or the records are the given side. Samples are
 * only read here, never written.
 */
#include "review/recording_files.h"

#include <QFile>
#include <QStringList>
#include <cmath>
#include <string>

#include "acquisition/beat_pair_file.h"
#include "acquisition/record_file.h"
#include "examination/recording_beats.h"
#include "platform/saved_file.h"
#include "platform/text_codec.h"
#include "storage/lang.h"

namespace velmora {
namespace {

std::string LocalPath(const QString& name) {
  return QFile::encodeName(name).toStdString();
}

QString LocalText(const std::string& text) {
  return QFile::decodeName(QByteArray::fromStdString(text));
}

QString LeftOut(const QString& what, std::size_t count, const QString& file) {
  return QStringLiteral("%1: %2 %3").arg(file).arg(count).arg(what);
}

bool SaveBeats(const QString& prefix, const TRRList& beats, std::span<const TRecordPair> records,
               const QString& ownerName, QString* error) {
  // The named array must live until the call returns, since the string_view only points into its
  // bytes.
  const QByteArray owner = EncodeAnsi(ownerName);
  std::string why;
  if (SaveBeatFiles(LocalPath(prefix), beats, records,
                    std::string_view(owner.constData(), owner.size()), why)) {
    return true;
  }
  if (error) {
    *error = LocalText(why);
  }
  return false;
}

}  // namespace

TRecordingData LoadRecording(const QString& prefix) {
  TRecordingData data;
  QStringList problems;
  // Runs before the recording's files are opened, so the reads below come after the leftovers of
  // an interrupted save are dealt with.
  RemoveInterruptedBeatSaves(LocalPath(prefix));

  if (RecordViewPtr view{MapRecordFile(RecordFileName(prefix, QLatin1String(kEcgRecordStem)))}) {
    data.Ecg.Time.reserve(view->Count);
    data.Ecg.Value.reserve(view->Count);
    std::size_t skipped = 0;
    double last = -INFINITY;
    for (std::size_t i = 0; i < view->Count; ++i) {
      const TRecordPair pair = view->At(i);
      const double time = pair.Time;
      // Equal times pass, and a skipped sample does not move last: times 0, 2, 1, 2, 3 load as 0,
      // 2, 2, 3 with one skipped.
      if (!std::isfinite(time) || !std::isfinite(pair.Value) || time < last) {
        ++skipped;
        continue;
      }
      last = time;
      data.Ecg.Time.push_back(time);
      data.Ecg.Value.push_back(pair.Value);
    }
    if (skipped > 0) {
      problems << LeftOut(
          QStringLiteral("samples left out (time or value unreadable or out of order)"), skipped,
          QLatin1String(kEcgRecordName));
    }
  }

  std::string error;
  std::size_t dropped = 0;
  TBeatPairCheck check = TBeatPairCheck::None;
  // A false result does not end the load: data.Beats is returned as the library left it, and check
  // picks the text, with the library's own message as the default.
  if (!LoadRecordingBeats(LocalPath(prefix), data.Beats, error, &dropped, &check)) {
    const QString rr = QString::fromLatin1(kRRRecordName);
    const QString pair = QString::fromLatin1(kBeatPairName);
    switch (check) {
      case TBeatPairCheck::OtherRecords:
        problems << LangText(u"svf.load.other_rr",
                             QStringLiteral("%1 — не тот файл, с которым сохранялись исправления "
                                            "(сохранение было прервано или файл заменён): "
                                            "исключённые интервалы не учтены."))
                        .arg(rr);
        break;
      case TBeatPairCheck::Damaged:
        problems << LangText(u"svf.load.pair_damaged",
                             QStringLiteral("%1 повреждён: исключённые интервалы не учтены."))
                        .arg(pair);
        break;
      case TBeatPairCheck::OtherTimes:
        // Both names go in by one arg() call, which fills each "%2" of the text.
        problems << LangText(u"svf.load.pair_times",
                             QStringLiteral("%1: времена ударов не совпадают с %2; взяты "
                                            "времена из %2."))
                        .arg(pair, rr);
        break;
      default:
        problems << LocalText(error);
    }
  }
  // Tested apart from the result above, so left-out beats are named even when loading succeeded.
  if (dropped > 0) {
    problems << LeftOut(QString::fromLatin1(kLeftOutBeatsText), dropped,
                        QLatin1String(kRRRecordName));
  }
  data.Problems = problems.join(QLatin1Char('\n'));
  return data;
}

bool SaveRecordingBeats(const QString& prefix, const TRRList& beats, const QString& ownerName,
                        QString* error) {
  return SaveBeats(prefix, beats, EditedBeatRecords(beats), ownerName, error);
}

bool SaveBeatRecords(const QString& prefix, std::span<const TRecordPair> records,
                     const QString& ownerName, QString* error) {
  return SaveBeats(prefix, BeatsFromRecords(records), records, ownerName, error);
}

}  // namespace velmora
