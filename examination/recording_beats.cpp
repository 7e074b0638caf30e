/*
 * Turns a recording's stored files into a beat list and back. Loading decodes the records, lets
 * the digest in the pair file decide whether the exclusions may be applied, takes its exact times
 * when they match, and drops disordered beats last. Saving writes every new file out first, then
 * commits pair, exclusions and records in that order, so that the loader's digest check notices a
 * save cut off in between. A process-wide hook is called after each of these save steps.
 */
#include "examination/recording_beats.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "acquisition/beat_pair_file.h"
#include "platform/whole_file.h"

namespace velmora {

std::vector<std::size_t> ParseExcludedIntervals(std::string_view text) {
  std::vector<std::size_t> positions;
  while (!text.empty()) {
    // With no line end left, find_first_of gives npos and the min turns it into the text's length,
    // so the last line needs no terminator.
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::string_view line = text.substr(0, end);
    // Takes off one end character at a time, so CR LF leaves an empty line behind it, which the
    // check below skips.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Digits only, no leading zero, short enough never to overflow.
    if (line.empty() || line.size() > 18 || line.front() == '0' ||
        !std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    std::size_t position = 0;
    for (char c : line) {
      position = position * 10 + static_cast<std::size_t>(c - '0');
    }
    positions.push_back(position);
  }
  std::sort(positions.begin(), positions.end());
  // unique removes only neighbouring repeats, so it needs the sort before it: 7, 3, 7 becomes 3,
  // 7.
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return positions;
}

void ApplyExcludedIntervals(std::string_view text, TRRList& beats) {
  for (std::size_t position : ParseExcludedIntervals(text)) {
    // Positions ascend, so the first one past the end finishes the loop. The parser refuses a
    // leading zero, so a position is at least 1 and the subtraction below cannot wrap.
    if (position > beats.size()) {
      break;
    }
    beats[position - 1].IsBad = true;
  }
}

std::string FormatExcludedIntervals(const TRRList& beats) {
  std::string text;
  for (std::size_t i = 0; i < beats.size(); ++i) {
    if (beats[i].IsBad) {
      text += std::to_string(i + 1);
      text += "\r\n";
    }
  }
  return text;
}

TRRList BeatsFromRecords(std::span<const TRecordPair> records) {
  TRRList beats(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    // In double: a 32-bit product would lose whole milliseconds past 4.66 hours.
    beats[i].Rtime = static_cast<double>(records[i].Time) * 1000.0;
  }
  return beats;
}

std::size_t DropDisorderedBeats(TRRList& beats) {
  const std::size_t before = beats.size();
  double last = -INFINITY;
  // The last kept time is held by reference, so it survives if the algorithm copies the predicate.
  std::erase_if(beats, [&last](const TRRData& beat) {
    const double time = static_cast<double>(beat.Rtime);
    // Compares with the last beat kept, not the last one seen: times 0, 800, 700, 750, 1600 leave
    // 0, 800, 1600, because dropping 700 does not lower the bar for 750. The finite test comes
    // first, as a NaN would pass both comparisons.
    if (!std::isfinite(time) || time < 0.0 || time <= last) {
      return true;
    }
    last = time;
    return false;
  });
  return before - beats.size();
}

TRRList DecodeRecordingBeats(std::string_view recordFile, std::string_view excludedText,
                             std::size_t* dropped) {
  const std::string excluded(excludedText);
  // With no pair file given, the exclusions are applied without any check that they belong to
  // these records.
  return DecodeRecordingBeats({recordFile, &excluded, nullptr}, dropped, nullptr);
}

TRRList DecodeRecordingBeats(const TStoredBeatFiles& files, std::size_t* dropped,
                             std::string* notice, TBeatPairCheck* check) {
  std::string why;
  TBeatPairCheck found = TBeatPairCheck::None;
  const std::vector<TRecordPair> records = DecodeRecordFile(files.Records);
  TRRList beats = BeatsFromRecords(records);
  // Stays true when there is no pair file, so a recording without one still gets its exclusions.
  bool exclusionsBelong = true;
  if (files.Pair != nullptr) {
    TBeatPair pair;
    if (!DecodeBeatPair(*files.Pair, pair)) {
      found = TBeatPairCheck::Damaged;
      why = std::string(kBeatPairName) + " is damaged";
      exclusionsBelong = false;
    } else if (pair.Beats != DigestOf(files.Records)) {
      found = TBeatPairCheck::OtherRecords;
      why = std::string(kRRRecordName) +
            " is not the one the beat edits were saved with (a save was interrupted, or it "
            "was replaced since)";
      exclusionsBelong = false;
    } else if (ExactTimesMatch(pair.TimesMs, records)) {
      found = TBeatPairCheck::Matched;
      // Relies on a match meaning one exact time per record, in the same order.
      for (std::size_t i = 0; i < beats.size(); ++i) {
        beats[i].Rtime = pair.TimesMs[i];
      }
    } else {
      // The digest did match here, so the exclusions still count these very records and stay in
      // use; only the exact times are refused.
      found = TBeatPairCheck::OtherTimes;
      why = std::string(kBeatPairName) + ": its beat times do not match " + kRRRecordName +
            ", whose own are used";
    }
  }
  if (files.Excluded != nullptr) {
    if (exclusionsBelong) {
      // Flags first: the positions name the beats as the file holds them.
      ApplyExcludedIntervals(*files.Excluded, beats);
    } else {
      // exclusionsBelong turns false only where a reason is set, so this always continues a
      // message already begun.
      why += std::string(": ") + kExcludedIntervalsName + " not used, no interval excluded";
    }
  }
  // Dropping earlier would shift the positions: with the third record gone, position 5 would flag
  // the sixth.
  const std::size_t count = DropDisorderedBeats(beats);
  if (dropped != nullptr) {
    *dropped = count;
  }
  if (notice != nullptr) {
    *notice = why;
  }
  if (check != nullptr) {
    *check = found;
  }
  return beats;
}

std::vector<TRecordPair> EditedBeatRecords(const TRRList& beats) {
  std::vector<TRecordPair> records(beats.size());
  for (std::size_t i = 0; i < beats.size(); ++i) {
    records[i].Time = static_cast<float>(beats[i].Rtime / 1000.0);
    // The interval belongs to the beat that starts it and is taken from the unrounded times: beats
    // at 0, 800 and 1650 ms give (0, 800), (0.8, 850), (1.65, 0). Comparing i + 1 with the size
    // avoids subtracting from an unsigned value.
    records[i].Value =
        i + 1 < beats.size() ? static_cast<float>(beats[i + 1].Rtime - beats[i].Rtime) : 0.0f;
  }
  return records;
}

TBeatFiles BeatFilesOf(const std::string& prefix) {
  // Plain concatenation, so the prefix must bring its own closing "/" or "_".
  return {prefix + kRRRecordName, prefix + kExcludedIntervalsName, prefix + kBeatPairName};
}

bool LoadBeatFiles(const TBeatFiles& files, TRRList& beats, std::string& error,
                   std::size_t* dropped, TBeatPairCheck* check) {
  // The outputs are reset before any return, so an early exit leaves nothing from a previous call
  // in them.
  beats.clear();
  if (dropped != nullptr) {
    *dropped = 0;
  }
  if (check != nullptr) {
    *check = TBeatPairCheck::None;
  }
  std::error_code ec;
  if (!std::filesystem::exists(files.Records, ec)) {
    return true;
  }
  std::string records;
  if (!ReadWholeFile(files.Records, records, error)) {
    return false;
  }
  bool clean = true;
  std::string excluded;
  bool haveExcluded = false;
  if (!files.Excluded.empty() && std::filesystem::exists(files.Excluded, ec)) {
    haveExcluded = ReadWholeFile(files.Excluded, excluded, error, kMaxExcludedIntervalsBytes);
    // A failed read does not end the load: the beats are still decoded, and the result turns false
    // at the end.
    clean = haveExcluded;
  }
  std::string pair;
  bool havePair = false;
  if (!files.Pair.empty() && std::filesystem::exists(files.Pair, ec)) {
    // Kept apart from the caller's error, since an unreadable pair file is reported through the
    // decoder's notice instead.
    std::string why;
    havePair = ReadWholeFile(files.Pair, pair, why, kMaxBeatPairBytes);
    if (!havePair) {
      // Unreadable, it cannot vouch for "badrr.dat"; an empty one says so below.
      havePair = true;
      pair.clear();
    }
  }
  std::string notice;
  // A "badrr.dat" that could not be read excludes nothing: every beat, none excluded.
  beats = DecodeRecordingBeats(
      {records, haveExcluded ? &excluded : nullptr, havePair ? &pair : nullptr}, dropped, &notice,
      check);
  if (!notice.empty()) {
    error = files.Records.string() + ": " + notice;
    return false;
  }
  return clean;
}

bool LoadRecordingBeats(const std::string& prefix, TRRList& beats, std::string& error,
                        std::size_t* dropped, TBeatPairCheck* check) {
  return LoadBeatFiles(BeatFilesOf(prefix), beats, error, dropped, check);
}

namespace {

TBeatSaveHook gBeatSaveHook = nullptr;

void Reached(TBeatSaveStep step) {
  if (gBeatSaveHook != nullptr) {
    gBeatSaveHook(step);
  }
}

// A file as it was before a save, to be put back when the save cannot go on.
class TPreviousFile {
 public:
  TPreviousFile(std::filesystem::path file, std::size_t maxBytes) : file_(std::move(file)) {
    std::error_code ec;
    present_ = std::filesystem::exists(file_, ec);
    std::string why;
    // known_ means the earlier state is certain: the file was absent, or was read in full within
    // maxBytes. Otherwise Restore leaves the file alone rather than delete it or write back
    // incomplete bytes.
    known_ = !ec && (!present_ || ReadWholeFile(file_, bytes_, why, maxBytes));
  }
  // Best effort: when this fails too, the files still do not pair up, which readers see.
  void Restore() const {
    std::string why;
    if (known_) {
      // A file that was absent before the save is restored by removing what the save put there.
      present_ ? WriteFileAtomically(file_, bytes_, why) : RemoveFileIfPresent(file_, why);
    }
  }

 private:
  std::filesystem::path file_;
  bool present_ = false;
  bool known_ = false;
  std::string bytes_;
};

}  // namespace

void SetBeatSaveHook(TBeatSaveHook hook) {
  gBeatSaveHook = hook;
}

bool SaveBeatFiles(const std::string& prefix, const TRRList& beats,
                   std::span<const TRecordPair> records, std::string_view ownerNameAnsi,
                   std::string& error) {
  const TBeatFiles files = BeatFilesOf(prefix);
  // The exclusions and exact times refer to records by index, so a differing count would tie them
  // to the wrong beats.
  if (records.size() != beats.size()) {
    error = files.Records.string() + ": not saved (" + std::to_string(records.size()) +
            " records for " + std::to_string(beats.size()) + " beats)";
    return false;
  }
  const std::string excluded = FormatExcludedIntervals(beats);
  // Declared outside the branches because the files opened there are committed much further down.
  TAtomicFile recordsFile;
  TAtomicFile excludedFile;
  TAtomicFile pairFile;
  if (!beats.empty()) {
    const std::string recordBytes = EncodeRecordFile(ownerNameAnsi, records);
    TBeatPair pair;
    // The digest covers exactly the bytes written as "RR.bfd", since the decoder computes it again
    // from the stored file.
    pair.Beats = DigestOf(recordBytes);
    pair.TimesMs.reserve(beats.size());
    for (const TRRData& beat : beats) {
      pair.TimesMs.push_back(beat.Rtime);
    }
    if (!recordsFile.Open(files.Records, error) || !recordsFile.Write(recordBytes, error) ||
        !pairFile.Open(files.Pair, error) || !pairFile.Write(EncodeBeatPair(pair), error)) {
      return false;
    }
  }
  if (!excluded.empty() &&
      (!excludedFile.Open(files.Excluded, error) || !excludedFile.Write(excluded, error))) {
    return false;
  }
  Reached(TBeatSaveStep::FilesWritten);
  if (beats.empty()) {
    // "RR.bfd" first: without it there are no beats, whatever else is left.
    return RemoveFileIfPresent(files.Records, error) &&
           RemoveFileIfPresent(files.Excluded, error) && RemoveFileIfPresent(files.Pair, error);
  }
  // A failed step puts back what the earlier ones replaced, last first, so that every
  // state on the way back pairs up as well.
  const TPreviousFile previousPair(files.Pair, kMaxBeatPairBytes);
  // Both copies are taken before the first commit, while the old files are still in place.
  // "RR.bfd" needs none: it is committed last, so no later step can fail and call for its return.
  const TPreviousFile previousExcluded(files.Excluded, kMaxExcludedIntervalsBytes);
  // The new seal first: from then on the old "RR.bfd" is no longer the one it names, so
  // whatever is cut off after it, no "badrr.dat" is applied to beats it was not saved with.
  if (!pairFile.Commit(error)) {
    return false;
  }
  Reached(TBeatSaveStep::PairCommitted);
  // When nothing is flagged, an old "badrr.dat" has to go: the new pair file vouches for the new
  // "RR.bfd", so the stale positions would be applied to the new beats.
  if (excluded.empty() ? !RemoveFileIfPresent(files.Excluded, error)
                       : !excludedFile.Commit(error)) {
    previousPair.Restore();
    return false;
  }
  Reached(TBeatSaveStep::ExclusionsCommitted);
  if (!recordsFile.Commit(error)) {
    // The old pair file returns last because it makes the old "RR.bfd" valid again, which is right
    // only once the old exclusions are back.
    previousExcluded.Restore();
    previousPair.Restore();
    return false;
  }
  Reached(TBeatSaveStep::RecordsCommitted);
  return true;
}

bool SaveRecordingBeats(const std::string& prefix, const TRRList& beats,
                        std::string_view ownerNameAnsi, std::string& error) {
  return SaveBeatFiles(prefix, beats, EditedBeatRecords(beats), ownerNameAnsi, error);
}

// Measures the round trip through 32-bit seconds. Below 16384 s neighbouring floats lie at most
// about 0.98 ms apart, so the error stays under 0.5 ms; from there they lie about 1.95 ms apart.
// For 16384001 ms the nearest float gives about 16384001.95, an error of 0.95 ms, hence true. A
// time that is not finite gives false.
bool NeedsExactTimes(double timeMs) {
  return std::isfinite(timeMs) &&
         std::abs(static_cast<double>(static_cast<float>(timeMs / 1000.0)) * 1000.0 - timeMs) >=
             0.5;
}

bool SealRecordedBeats(const std::string& prefix, std::span<const double> timesMs,
                       std::string& error) {
  const TBeatFiles files = BeatFilesOf(prefix);
  std::string recordBytes;
  if (!ReadWholeFile(files.Records, recordBytes, error)) {
    return false;
  }
  // Checked before sealing, since a pair file with other times would have them refused at every
  // load.
  if (!ExactTimesMatch(timesMs, DecodeRecordFile(recordBytes))) {
    error = files.Records.string() + ": does not hold the beat times recorded";
    return false;
  }
  TBeatPair pair;
  pair.Beats = DigestOf(recordBytes);
  pair.TimesMs.assign(timesMs.begin(), timesMs.end());
  return WriteFileAtomically(files.Pair, EncodeBeatPair(pair), error);
}

bool RemoveBeatEdits(const std::string& prefix, std::string& error) {
  const TBeatFiles files = BeatFilesOf(prefix);
  // Exclusions go first, because a "badrr.dat" left without its pair file would be applied
  // unchecked to whatever "RR.bfd" lies there. If deleting it fails, the pair file stays.
  return RemoveFileIfPresent(files.Excluded, error) && RemoveFileIfPresent(files.Pair, error);
}

std::size_t RemoveInterruptedBeatSaves(const std::string& prefix) {
  const TBeatFiles files = BeatFilesOf(prefix);
  return RemoveAbandonedTemporaries(files.Records) + RemoveAbandonedTemporaries(files.Excluded) +
         RemoveAbandonedTemporaries(files.Pair);
}

}  // namespace velmora
