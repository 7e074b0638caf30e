#pragma once

// The conclusion of a training course's dynamics, built from what the sessions' indices
// did: which rose, which fell and which stayed level within the norms' margin
// (norms::kTrendMargin of the first session's value), from the first session with a value
// to the last. Texts come from the language table ("dyn.concl.*").

#include <QString>
#include <optional>
#include <vector>

#include "review/conclusion.h"

namespace velmora {

// The indices the conclusion speaks of, in the order it names them.
enum class TCourseIndex { IN, AMo, TP, HFnu };

// One index over the course: its first and its last session with a value.
struct TCourseChange {
  TCourseIndex Index = TCourseIndex::IN;
  int FirstSession = 0;
  int LastSession = 0;
  double First = 0;  // as the table of the sessions states them
  double Last = 0;
  QString FirstText;  // as the table shows them
  QString LastText;
};

// One session's value of an index, as the table states and shows it.
struct TCourseValue {
  int Session = 0;
  double Value = 0;
  QString Text;
};

// The change of one index from the values of its sessions in session order; none when
// fewer than two sessions have a value.
std::optional<TCourseChange> CourseChangeOf(TCourseIndex index,
                                            const std::vector<TCourseValue>& values);

// "С сессии 1 по сессию 6 выросли: индекс напряжения (147.6 → 180.2); снизились: …;
// остались в пределах ±10 %: …. Рост или снижение — …", or the notice that two sessions
// are needed when no index has two.
QString CourseConclusionText(const std::vector<TCourseChange>& changes, const TTextLookup& texts);

}  // namespace velmora
