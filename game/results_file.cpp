/*
 * Turns the trial results into lines of the form "name = value" and saves them as one UTF-8 file
 * in the data folder. WriteResults creates the folder, has ResultsText build the text and passes
 * on whether saving worked; BestTrial also serves the summary card, so the screen and the file
 * name the same trial.
 */
#include "game/results_file.h"

#include <QDir>

#include "platform/saved_file.h"

namespace velmora::game {

// Only a higher score replaces the best, so the earliest trial wins a tie: 120, 300, 300 gives the
// second. Starting at -1 lets a score of 0 count, and an empty list returns 0.
int BestTrial(const std::vector<TTrialResult>& results) {
  int best = 0;
  int bestScore = -1;
  for (const TTrialResult& result : results) {
    if (result.Score > bestScore) {
      bestScore = result.Score;
      best = result.Trial;
    }
  }
  return best;
}

QString ResultsText(const QString& player, const QDateTime& started,
                    const std::vector<TTrialResult>& results) {
  QString text;
  const auto line = [&text](const QString& name, const QString& value) {
    text += name + QStringLiteral(" = ") + value + QStringLiteral("\n");
  };
  line(QStringLiteral("Player"), player);
  line(QStringLiteral("Started"), started.toString(Qt::ISODate));
  int total = 0;
  for (const TTrialResult& result : results) {
    const QString prefix = QStringLiteral("Trial%1.").arg(result.Trial);
    line(prefix + QStringLiteral("Score"), QString::number(result.Score));
    // QString::number ignores the system's locale, so the decimal separator is a point even on a
    // Russian system.
    line(prefix + QStringLiteral("Distance"), QString::number(result.Distance, 'f', 1));
    line(prefix + QStringLiteral("BaselineRR"), QString::number(result.BaselineRR, 'f', 1));
    line(prefix + QStringLiteral("MeanRR"), QString::number(result.MeanRR, 'f', 1));
    line(prefix + QStringLiteral("Beats"), QString::number(result.Beats));
    line(prefix + QStringLiteral("Stars"), QString::number(result.Stars));
    total += result.Score;
  }
  line(QStringLiteral("Trials"), QString::number(results.size()));
  line(QStringLiteral("Total"), QString::number(total));
  line(QStringLiteral("Best"), QString::number(BestTrial(results)));
  return text;
}

bool WriteResults(const QString& dataFolder, const QString& player, const QDateTime& started,
                  const std::vector<TTrialResult>& results) {
  if (!QDir().mkpath(dataFolder)) {
    return false;
  }
  // The three leading bytes are the UTF-8 byte order mark, which tells editors how to read
  // Cyrillic names.
  return SaveWholeFile(QDir(dataFolder).filePath(QString::fromLatin1(kResultsFileName)),
                       "\xEF\xBB\xBF" + ResultsText(player, started, results).toUtf8(), nullptr);
}

}  // namespace velmora::game
