#include "app/main_pages.h"

#include "app/seance_state.h"

namespace velmora {

TPagesView DecidePages(bool participantChosen, const TSeanceData* examination, bool bringResults) {
  TPagesView view;
  view.ToggleVisible = participantChosen;
  view.ImportEnabled = participantChosen;
  if (examination == nullptr) {
    return view;
  }
  // An interrupted examination shows its results as far as they go; only a new one
  // shows the prompt to start.
  const TSeanceState state = SeanceStateOf(*examination);
  view.PromptPage = state == TSeanceState::New;
  view.ResultsPage = !view.PromptPage;
  view.InterruptedBand = state == TSeanceState::Interrupted;
  view.RestartKind = RestartDataType(*examination);
  view.ResultsForward = bringResults && view.ResultsPage;
  return view;
}

int RowAfterRemoval(int row, int count) {
  if (row < 0 || row >= count) {
    return -1;
  }
  return row + 1 < count ? row + 1 : row - 1;
}

}  // namespace velmora
