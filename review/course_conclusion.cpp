/*
 * Puts the changes of a course's indices into one sentence on what rose, fell or stayed level.
 * CourseChangeOf first reduces an index's session values to its two ends; CourseConclusionText
 * then sorts those changes into three groups with the norms' trend rule and joins the groups that
 * are not empty. Numbers decide the group, while the texts carried beside them are what the reader
 * sees.
 */
#include "review/course_conclusion.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "analysis/clinical_norms.h"

namespace velmora {
namespace {

QStringView NameId(TCourseIndex index) {
  switch (index) {
    case TCourseIndex::IN:
      return u"dyn.concl.in";
    case TCourseIndex::AMo:
      return u"dyn.concl.amo";
    case TCourseIndex::TP:
      return u"dyn.concl.tp";
    case TCourseIndex::HFnu:
      return u"dyn.concl.hfnu";
  }
  return {};
}

}  // namespace

// Takes the ends by position and does not sort, so values must already be in session order.
// Sessions in between have no influence: 100, 300, 105 is judged as 100 to 105.
std::optional<TCourseChange> CourseChangeOf(TCourseIndex index,
                                            const std::vector<TCourseValue>& values) {
  if (values.size() < 2)
    return std::nullopt;
  const TCourseValue& first = values.front();
  const TCourseValue& last = values.back();
  return TCourseChange{index,      first.Session, last.Session, first.Value,
                       last.Value, first.Text,    last.Text};
}

QString CourseConclusionText(const std::vector<TCourseChange>& changes, const TTextLookup& texts) {
  if (changes.empty())
    return ConclusionText(texts, u"dyn.concl.few");
  // The sentence names the widest span of all changes. With one index over sessions 1 to 6 and
  // another over 2 to 6 it says 1 to 6, and the second index carries its own span. The dereference
  // is valid because an empty list returned above.
  const int firstSession =
      std::min_element(changes.begin(), changes.end(), [](const auto& a, const auto& b) {
        return a.FirstSession < b.FirstSession;
      })->FirstSession;
  const int lastSession =
      std::max_element(changes.begin(), changes.end(), [](const auto& a, const auto& b) {
        return a.LastSession < b.LastSession;
      })->LastSession;
  QStringList rose;
  QStringList fell;
  QStringList level;
  for (const TCourseChange& change : changes) {
    const QString name = ConclusionText(texts, NameId(change.Index));
    // The sessions are named where this index's differ from the sentence's.
    const QString item =
        change.FirstSession == firstSession && change.LastSession == lastSession
            ? ConclusionText(texts, u"dyn.concl.value").arg(name, change.FirstText, change.LastText)
            : ConclusionText(texts, u"dyn.concl.value_span")
                  .arg(name, change.FirstText, change.LastText,
                       QString::number(change.FirstSession), QString::number(change.LastSession));
    switch (norms::TrendOf(change.First, change.Last)) {
      case norms::TTrend::Rose:
        rose << item;
        break;
      case norms::TTrend::Fell:
        fell << item;
        break;
      case norms::TTrend::Level:
        level << item;
        break;
    }
  }
  // Rounded rather than truncated, since a margin such as 0.1 has no exact binary form and its
  // product with 100 could fall just short of the whole number.
  const QString percent = QString::number(std::lround(norms::kTrendMargin * 100));
  QStringList groups;
  if (!rose.isEmpty())
    groups << ConclusionText(texts, u"dyn.concl.rose").arg(rose.join(QStringLiteral(", ")));
  if (!fell.isEmpty())
    groups << ConclusionText(texts, u"dyn.concl.fell").arg(fell.join(QStringLiteral(", ")));
  if (!level.isEmpty())
    groups
        << ConclusionText(texts, u"dyn.concl.level").arg(level.join(QStringLiteral(", ")), percent);
  // arg applies to the period text alone, before the groups are appended, so percent signs inside
  // the groups are not read as markers.
  return ConclusionText(texts, u"dyn.concl.period")
             .arg(QString::number(firstSession), QString::number(lastSession)) +
         u' ' + groups.join(QStringLiteral("; ")) + QStringLiteral(". ") +
         ConclusionText(texts, u"dyn.concl.margin").arg(percent);
}

}  // namespace velmora
