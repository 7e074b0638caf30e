#pragma once

// The game's results file "results.txt" in its DATA folder: the player, the date and, per
// finished trial, its score and what earned it, as "name = value" lines (UTF-8 with a
// byte-order mark). Rewritten whole after every trial, so an interrupted game keeps the
// trials it finished.

#include <QDateTime>
#include <QString>
#include <vector>

#include "game/trial_flow.h"

namespace velmora::game {

inline constexpr char kResultsFileName[] = "results.txt";

QString ResultsText(const QString& player, const QDateTime& started,
                    const std::vector<TTrialResult>& results);

// Writes the file into `dataFolder` (created if missing); false when it could not be written.
bool WriteResults(const QString& dataFolder, const QString& player, const QDateTime& started,
                  const std::vector<TTrialResult>& results);

// The number of the best trial (highest score; the earlier one on a tie), 0 for none.
int BestTrial(const std::vector<TTrialResult>& results);

}  // namespace velmora::game
