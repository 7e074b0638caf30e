#pragma once

// What the main window shows for the chosen participant and examination, decided without
// widgets: the list toggle and the import command need a participant; a new examination
// shows the prompt to start it, a recorded or interrupted one its results (an interrupted
// one with the band that offers to start it again).

#include "storage/seance_data.h"

namespace velmora {

struct TPagesView {
  bool ToggleVisible = false;    // the button that switches the lists
  bool ImportEnabled = false;    // the import command
  bool PromptPage = false;       // "not completed" with the start button
  bool ResultsPage = false;      // the review, the notes and the session buttons
  bool InterruptedBand = false;  // the band of an interrupted examination
  int RestartKind = -1;          // the kind its band offers (RestartDataType), -1: none
  bool ResultsForward = false;   // the results page becomes the current page
};

// `examination` is the one chosen in the examination list (nullptr: none, or the
// participant list is shown). `bringResults`: the operator chose an examination or a
// session button, so its results come forward when it has any.
TPagesView DecidePages(bool participantChosen, const TSeanceData* examination, bool bringResults);

// The row chosen after row `row` of `count` rows goes: the next one, else the one before;
// -1 when none is left.
int RowAfterRemoval(int row, int count);

}  // namespace velmora
