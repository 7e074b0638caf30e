#pragma once

// What an examination's Info.txt says of it: "Status" and the kind in "DataType" (and in
// "StartedDataType", the kind of the session started last). The one mapping between those
// texts and the program's values; nothing else compares the texts.

#include <QString>
#include <QStringView>
#include <optional>

namespace velmora {

enum class TExaminationStatus {
  Open,      // no "Status": nothing recorded yet, or a session was interrupted
  Recorded,  // "1": a session was recorded
  Locked,    // "2": takes no further session
};

enum class TExaminationKind {
  Monitoring,  // "0"
  Training,    // "1": biofeedback training
  Game,        // "2"
};

// "1" and "2" as above (blanks around them ignored); anything else, a missing value
// included, is Open, as the program has always read it.
TExaminationStatus ExaminationStatusOf(QStringView text);
// "" for Open, "1", "2".
QString InfoText(TExaminationStatus status);

// The kind a "DataType" or "StartedDataType" text names; none for a missing value or one
// that is no kind.
std::optional<TExaminationKind> ExaminationKindOf(QStringView text);
// A "DataType" code as TSeanceData holds it; none when it is no kind.
std::optional<TExaminationKind> ExaminationKindOfCode(int code);
// "0", "1", "2".
QString InfoText(TExaminationKind kind);
// 0, 1, 2: the code TSeanceData holds and the session launcher's kind minus one.
int KindCode(TExaminationKind kind);

}  // namespace velmora
