/*
 * Maps the status and kind texts of an examination to enum values and back. Kinds are read through
 * the kKinds table but written as the enumerator's number, so the two have to agree.
 */
#include "examination/examination_status.h"

#include <array>

namespace velmora {
namespace {

struct TKindText {
  TExaminationKind Kind;
  char16_t Text;
};
// Each Text must be the digit KindCode gives for that Kind; otherwise a kind written by InfoText
// would be read back as another.
constexpr std::array<TKindText, 3> kKinds = {{
    {TExaminationKind::Monitoring, u'0'},
    {TExaminationKind::Training, u'1'},
    {TExaminationKind::Game, u'2'},
}};

}  // namespace

TExaminationStatus ExaminationStatusOf(QStringView text) {
  const QStringView value = text.trimmed();
  if (value == u"1") {
    return TExaminationStatus::Recorded;
  }
  if (value == u"2") {
    return TExaminationStatus::Locked;
  }
  return TExaminationStatus::Open;
}

QString InfoText(TExaminationStatus status) {
  switch (status) {
    case TExaminationStatus::Recorded:
      return QStringLiteral("1");
    case TExaminationStatus::Locked:
      return QStringLiteral("2");
    // Open leaves the switch and gives a null string.
    case TExaminationStatus::Open:
      break;
  }
  return {};
}

std::optional<TExaminationKind> ExaminationKindOf(QStringView text) {
  const QStringView value = text.trimmed();
  for (const TKindText& k : kKinds) {
    // The size test keeps front() off an empty text and stops "12" from passing as "1".
    if (value.size() == 1 && value.front() == QChar(k.Text)) {
      return k.Kind;
    }
  }
  return std::nullopt;
}

// Searching the table instead of casting keeps a code such as 7 from becoming an enum value
// without a name.
std::optional<TExaminationKind> ExaminationKindOfCode(int code) {
  for (const TKindText& k : kKinds) {
    if (code == KindCode(k.Kind)) {
      return k.Kind;
    }
  }
  return std::nullopt;
}

QString InfoText(TExaminationKind kind) {
  return QString::number(KindCode(kind));
}

// The code is the enumerator's position, so reordering TExaminationKind changes what stored
// numbers mean.
int KindCode(TExaminationKind kind) {
  return static_cast<int>(kind);
}

}  // namespace velmora
