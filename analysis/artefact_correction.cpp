#include "analysis/artefact_correction.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

namespace {

// More passes than this only happen on a series that is noise throughout.
constexpr int kMaxPasses = 10;
// Beyond this many beats in a row a gap is a lost signal, not missed detections.
constexpr double kMaxMissedRun = 8.0;

std::vector<TArtefact> Classify(std::span<const double> rr, const TArtefactMethod& method) {
  return method.Threshold ? ThresholdArtefacts(rr, *method.Threshold) : ClassifyArtefacts(rr);
}

// The interval at position x of the series, interpolated over the trusted intervals around
// the gap [first, last] (none that this pass corrects or that a corrected beat bounds): the
// cubic through the nearest two on either side. A cubic because the breathing wave bends
// over the two or three intervals of a gap and a straight line cuts across its crest;
// through four local points because a spline over the whole series rings beside other
// artefacts. With fewer trusted points it falls back to the line, then to the one trusted
// interval there is; 0 when there is none.
double Interpolated(const std::vector<double>& rr, const std::vector<bool>& trusted,
                    std::size_t first, std::size_t last, double x) {
  std::vector<std::size_t> points;
  for (std::size_t k = first; k-- > 0 && points.size() < 2;) {
    if (trusted[k]) {
      points.insert(points.begin(), k);
    }
  }
  const std::size_t before = points.size();
  for (std::size_t k = last + 1; k < rr.size() && points.size() < before + 2; ++k) {
    if (trusted[k]) {
      points.push_back(k);
    }
  }
  if (points.empty()) {
    return 0.0;
  }
  if (before == 0 || before == points.size()) {
    return rr[before == 0 ? points.front() : points.back()];
  }
  if (points.size() < 4) {  // a line through the nearest point on each side
    const std::size_t a = points[before - 1];
    const std::size_t b = points[before];
    const double w =
        (x - static_cast<double>(a)) / (static_cast<double>(b) - static_cast<double>(a));
    return rr[a] + (rr[b] - rr[a]) * w;
  }
  double value = 0.0;  // Lagrange form of the cubic through the four points
  for (std::size_t p = 0; p < 4; ++p) {
    double weight = 1.0;
    for (std::size_t q = 0; q < 4; ++q) {
      if (q != p) {
        weight *= (x - static_cast<double>(points[q])) /
                  (static_cast<double>(points[p]) - static_cast<double>(points[q]));
      }
    }
    value += weight * rr[points[p]];
  }
  return value;
}

// Where a displaced beat ending interval i goes: between its neighbours, splitting the
// span between them in the ratio of the two intervals interpolated there. Only this beat
// moves, so the span, and every other beat, stay as they were; and since the span of a
// displaced beat is right, splitting it leaves no excess that one interval would have to
// take and hand on to the next pass. Without an interpolation it takes the middle.
double PlacedTime(const std::vector<double>& t, const std::vector<double>& rr,
                  const std::vector<bool>& trusted, std::size_t i) {
  const double span = t[i + 2] - t[i];
  const double own = Interpolated(rr, trusted, i, i + 1, static_cast<double>(i));
  const double next = Interpolated(rr, trusted, i, i + 1, static_cast<double>(i + 1));
  const double share = own > 0.0 && next > 0.0 ? own / (own + next) : 0.5;
  return t[i] + span * std::clamp(share, 0.1, 0.9);
}

// The intervals a pass leaves alone: not corrected, not bounded by a beat that moves or
// goes.
std::vector<bool> Trusted(std::size_t intervals, const std::vector<TArtefact>& artefacts) {
  std::vector<bool> trusted(intervals, true);
  for (const TArtefact& a : artefacts) {
    trusted[a.Interval] = false;
    if (a.Kind != TArtefactKind::Missed && a.Interval + 1 < intervals) {
      trusted[a.Interval + 1] = false;
    }
  }
  return trusted;
}

// How far a changed beat can change the classification: the 91-interval threshold window
// (45) over differences from the 11-interval median (5) and the look-ahead of two, rounded
// up. Classified in a segment reaching this far beyond, an interval within this distance of
// a change is classified exactly as in the whole series.
constexpr std::size_t kReach = 64;

// The artefacts of the series near the changed beats only. Everywhere else the series and
// everything its classification reads are as in the pass before, whose artefacts were all
// at changed beats: nothing is found there again, and the count is the whole series' count.
std::vector<TArtefact> ClassifyAround(const std::vector<double>& t,
                                      const std::vector<std::size_t>& changed,
                                      const TArtefactMethod& method) {
  std::vector<TArtefact> found;
  if (t.size() < 2) {
    return found;
  }
  const std::size_t m = t.size() - 1;  // intervals
  std::size_t c = 0;
  while (c < changed.size()) {
    // A core of intervals around a run of changed beats closer than twice the reach.
    const std::size_t coreFirst = changed[c] > kReach ? changed[c] - kReach : 0;
    std::size_t coreLast = std::min(changed[c] + kReach, m - 1);
    for (++c; c < changed.size() && changed[c] <= coreLast + kReach; ++c) {
      coreLast = std::min(changed[c] + kReach, m - 1);
    }
    const std::size_t first = coreFirst > kReach ? coreFirst - kReach : 0;
    const std::size_t last = std::min(coreLast + kReach, m - 1);
    const std::vector<double> rr =
        IntervalsOf(std::span<const double>(t).subspan(first, last - first + 2));
    for (const TArtefact& a : Classify(rr, method)) {
      const std::size_t interval = a.Interval + first;
      if (interval >= coreFirst && interval <= coreLast) {
        found.push_back({interval, a.Kind});
      }
    }
  }
  return found;
}

// The beats after one pass's edits, built in one sweep. The edits go from the last beat to
// the first, so each names a beat of the series as it was before the pass.
// `touched` marks the beats a pass corrected or left as they were, `changed` receives
// where they are in the new series.
std::vector<double> Rebuilt(const std::vector<double>& t, std::span<const TBeatEdit> edits,
                            const std::vector<bool>& touched, std::vector<std::size_t>& changed) {
  std::vector<double> next;
  next.reserve(t.size() + edits.size());
  changed.clear();
  std::size_t e = edits.size();
  for (std::size_t b = 0; b < t.size(); ++b) {
    if (touched[b]) {
      changed.push_back(next.size());
    }
    bool keep = true;
    double value = t[b];
    for (; e > 0 && edits[e - 1].Beat == b; --e) {
      const TBeatEdit& edit = edits[e - 1];
      if (edit.Kind == TBeatEditKind::Insert) {
        next.push_back(edit.TimeMs);
      } else if (edit.Kind == TBeatEditKind::Delete) {
        keep = false;
      } else {
        value = edit.TimeMs;
      }
    }
    if (keep) {
      next.push_back(value);
    }
  }
  return next;
}

// Corrects one pass's artefacts from the last to the first, so the indices of those still
// to come stay valid; appends the edits and what was found.
void ApplyPass(std::vector<double>& t, const std::vector<TArtefact>& artefacts, int pass,
               TArtefactCorrection& out, std::vector<std::size_t>& changed) {
  const std::vector<double> rr = IntervalsOf(t);
  const std::vector<bool> trusted = Trusted(rr.size(), artefacts);
  // Where each moved beat goes, from the first to the last, so a beat that follows another
  // moved one is placed after that one's new time, not its wrong one. Moves keep every
  // index, so these stay valid while the edits below go from the last to the first.
  std::vector<double> placed(t);
  std::vector<double> newTimes(artefacts.size());
  for (std::size_t a = 0; a < artefacts.size(); ++a) {
    const std::size_t i = artefacts[a].Interval;
    if (i + 2 < placed.size()) {
      placed[i + 1] = PlacedTime(placed, rr, trusted, i);
      newTimes[a] = placed[i + 1];
    }
  }
  const std::size_t firstEdit = out.Edits.size();
  std::vector<bool> touched(t.size(), false);
  for (const TArtefact& a : artefacts) {
    touched[std::min(a.Interval + 1, t.size() - 1)] = true;
  }
  std::size_t size = t.size();  // as the edits so far leave it
  for (std::size_t a = artefacts.size(); a-- > 0;) {
    const std::size_t i = artefacts[a].Interval;
    const std::size_t beat = i + 1;  // the beat ending the interval
    if (beat >= size) {
      continue;
    }
    // A deletion never leaves fewer than two beats (no interval at all).
    const bool mayDelete = size >= 3;
    double shownAt = t[beat];
    switch (artefacts[a].Kind) {
      case TArtefactKind::Missed: {
        // Mid-interval for one missed beat; a run is cut into as many equal parts as the
        // interval holds of the interpolated one.
        const double span = t[beat] - t[i];
        const double target = Interpolated(rr, trusted, i, i, static_cast<double>(i));
        const double parts =
            target > 0.0 ? std::clamp(std::round(span / target), 2.0, kMaxMissedRun + 1.0) : 2.0;
        for (auto k = static_cast<std::size_t>(parts) - 1; k >= 1; --k) {
          shownAt = t[i] + span * static_cast<double>(k) / parts;
          out.Edits.push_back({TBeatEditKind::Insert, beat, shownAt, 0.0});
          ++size;
        }
        break;
      }
      case TArtefactKind::Extra:
        if (!mayDelete) {
          continue;
        }
        out.Edits.push_back({TBeatEditKind::Delete, beat, 0.0, t[beat]});
        --size;
        break;
      case TArtefactKind::Ectopic:
      case TArtefactKind::Long:
      case TArtefactKind::Short:
        if (beat + 1 >= size) {
          if (!mayDelete) {
            continue;
          }
          // The last beat has no neighbour after it to be placed against; dropping it
          // removes only the faulty interval.
          out.Edits.push_back({TBeatEditKind::Delete, beat, 0.0, t[beat]});
          --size;
        } else {
          out.Edits.push_back({TBeatEditKind::Move, beat, newTimes[a], t[beat]});
        }
        break;
    }
    out.Found.push_back({artefacts[a].Kind, i, shownAt, pass});
  }
  t = Rebuilt(t, std::span<const TBeatEdit>(out.Edits).subspan(firstEdit), touched, changed);
}

}  // namespace

int TArtefactCorrection::Count(TArtefactKind kind) const {
  return static_cast<int>(std::count_if(
      Found.begin(), Found.end(), [kind](const TFoundArtefact& a) { return a.Kind == kind; }));
}

double TArtefactCorrection::CorrectedPercent() const {
  return OriginalBeats == 0
             ? 0.0
             : 100.0 * static_cast<double>(Edits.size()) / static_cast<double>(OriginalBeats);
}

std::vector<double> BeatTimes(const TRRList& beats) {
  std::vector<double> times(beats.size());
  std::transform(beats.begin(), beats.end(), times.begin(),
                 [](const TRRData& beat) { return beat.Rtime; });
  return times;
}

std::vector<double> IntervalsOf(std::span<const double> beatTimesMs) {
  std::vector<double> rr;
  if (beatTimesMs.size() >= 2) {
    rr.resize(beatTimesMs.size() - 1);
    for (std::size_t i = 0; i + 1 < beatTimesMs.size(); ++i) {
      rr[i] = beatTimesMs[i + 1] - beatTimesMs[i];
    }
  }
  return rr;
}

TArtefactCorrection CorrectArtefacts(std::span<const double> beatTimesMs,
                                     const TArtefactMethod& method, bool reclassifyWhole) {
  TArtefactCorrection out;
  out.OriginalBeats = beatTimesMs.size();
  std::vector<double> t(beatTimesMs.begin(), beatTimesMs.end());
  std::size_t previous = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> changed;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    const std::vector<TArtefact> artefacts = pass == 0 || reclassifyWhole
                                                 ? Classify(IntervalsOf(t), method)
                                                 : ClassifyAround(t, changed, method);
    if (artefacts.empty() || artefacts.size() >= previous) {
      break;
    }
    previous = artefacts.size();
    ApplyPass(t, artefacts, pass, out, changed);
    out.Passes = pass + 1;
  }
  // Found in the order the passes met them, ascending within a pass.
  std::stable_sort(out.Found.begin(), out.Found.end(),
                   [](const TFoundArtefact& a, const TFoundArtefact& b) {
                     return a.Pass != b.Pass ? a.Pass < b.Pass : a.Interval < b.Interval;
                   });
  out.Times = std::move(t);
  return out;
}

TRRList ApplyBeatEdits(TRRList beats, std::span<const TBeatEdit> edits) {
  for (const TBeatEdit& edit : edits) {
    const auto at = beats.begin() + static_cast<std::ptrdiff_t>(std::min(edit.Beat, beats.size()));
    switch (edit.Kind) {
      case TBeatEditKind::Insert: {
        TRRData beat;
        beat.Rtime = edit.TimeMs;
        beats.insert(at, beat);
        break;
      }
      case TBeatEditKind::Delete:
        if (at != beats.end()) {
          beats.erase(at);
        }
        break;
      case TBeatEditKind::Move:
        if (at != beats.end()) {
          at->Rtime = edit.TimeMs;
        }
        break;
    }
  }
  return beats;
}

}  // namespace velmora
