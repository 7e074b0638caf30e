// What the main window shows for a chosen examination, decided without widgets: the
// prompt only for a new one, the results (and the band) for an interrupted one, the
// results brought forward only when the operator asked for them.
#include <gtest/gtest.h>

#include "app/main_pages.h"

using namespace velmora;

namespace {

// Fills only the fields that tell the states apart: the status, whether records exist and the kind
// started, -1 for no note of it.
TSeanceData Examination(const char* status, bool hasRecords, int startedType) {
  TSeanceData seance;
  seance.ID = QStringLiteral("P/1");
  seance.Status = QString::fromLatin1(status);
  seance.HasRecords = hasRecords;
  seance.StartedType = startedType;
  return seance;
}

TEST(MainPages, FollowTheExaminationState) {
  struct TCase {
    const char* name;
    TSeanceData examination;
    bool bring;
    // The expected view for each row. RestartKind -1 means that no kind is offered. ResultsForward
    // needs both the request and a results page: the first row asks for it, but a new examination
    // has no results, so it stays false.
    bool prompt, results, band;
    int restart;
    bool forward;
  };
  const TCase cases[] = {
      {"new: the prompt, a training offered", Examination("", false, -1), true, true, false, false,
       1, false},
      {"new, the kind started last", Examination("", false, 0), false, true, false, false, 0,
       false},
      {"interrupted game", Examination("", true, 2), true, false, true, true, 2, true},
      {"interrupted, kind unknown", Examination("", true, -1), false, false, true, true, -1, false},
      {"recorded, asked for", Examination("1", true, 0), true, false, true, false, 0, true},
      {"recorded, list refreshed", Examination("1", true, 0), false, false, true, false, 0, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TPagesView view = DecidePages(true, &c.examination, c.bring);
    EXPECT_TRUE(view.ToggleVisible);
    EXPECT_TRUE(view.ImportEnabled);
    EXPECT_EQ(view.PromptPage, c.prompt);
    EXPECT_EQ(view.ResultsPage, c.results);
    EXPECT_EQ(view.InterruptedBand, c.band);
    EXPECT_EQ(view.RestartKind, c.restart);
    EXPECT_EQ(view.ResultsForward, c.forward);
  }
}

// The toggle and the import depend on the participant alone. The request to bring results forward
// is passed as true on purpose: without an examination it must have no effect.
TEST(MainPages, NothingChosenShowsOnlyTheCard) {
  for (const bool participant : {false, true}) {
    const TPagesView view = DecidePages(participant, nullptr, true);
    EXPECT_EQ(view.ToggleVisible, participant);
    EXPECT_EQ(view.ImportEnabled, participant);
    EXPECT_FALSE(view.PromptPage || view.ResultsPage || view.InterruptedBand ||
                 view.ResultsForward);
    EXPECT_EQ(view.RestartKind, -1);
  }
}

// Arguments are the removed row and the row count before the removal, and the answer uses the old
// numbering: removing row 0 of 3 gives 1, the last row 2 gives 1. The only row, or a row outside 0
// to count - 1, gives -1.
TEST(MainPages, RowAfterRemovalIsTheNextElseThePrevious) {
  EXPECT_EQ(RowAfterRemoval(0, 3), 1);
  EXPECT_EQ(RowAfterRemoval(1, 3), 2);
  EXPECT_EQ(RowAfterRemoval(2, 3), 1);
  EXPECT_EQ(RowAfterRemoval(0, 1), -1);
  EXPECT_EQ(RowAfterRemoval(-1, 3), -1);
  EXPECT_EQ(RowAfterRemoval(3, 3), -1);
}

}  // namespace
