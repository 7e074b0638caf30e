// The "Correct artefacts…" preview without its window: what it finds and marks per method,
// the warning, and Apply as one undoable edit of the document that saves as hand edits do.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <numbers>

#include "review/artefact_preview.h"
#include "review/review_document.h"
#include "review_test_support.h"

namespace velmora {
namespace {

// Three minutes of a resting rhythm (ms, from 500), whole milliseconds.
std::vector<double> Rhythm(int intervals) {
  std::vector<double> rr;
  double t = 0;
  for (int i = 0; i < intervals; ++i) {
    rr.push_back(std::round(850 + 30 * std::sin(2 * std::numbers::pi * 0.25 * t) +
                            20 * std::sin(2 * std::numbers::pi * 0.1 * t) + (i * 7 % 5)));
    t += rr.back() / 1000;
  }
  return rr;
}

class ArtefactPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    prefix = dir.path() + QStringLiteral("/");
    clean = test::BeatTimes(Rhythm(200));
    damaged = clean;
    damaged.erase(damaged.begin() + 61);                  // interval 60 missed
    damaged[120] -= 0.3 * (damaged[120] - damaged[119]);  // beat 120 early: interval 119
    test::WriteBeats(prefix, damaged);
    doc.Load(prefix, false);
    ASSERT_EQ(doc.Beats().size(), damaged.size());
  }

  std::vector<double> Times() const {
    std::vector<double> out;
    for (const TRRData& beat : doc.Beats()) {
      out.push_back(beat.Rtime);
    }
    return out;
  }

  QTemporaryDir dir;
  QString prefix;
  std::vector<double> clean, damaged;
  ReviewDocument doc;
};

TEST_F(ArtefactPreviewTest, FindsMarksAndCountsPerMethod) {
  TArtefactPreview preview(doc.Beats());
  EXPECT_EQ(preview.Count(TArtefactKind::Missed), 1);
  EXPECT_EQ(preview.Count(TArtefactKind::Ectopic), 1);
  EXPECT_NEAR(preview.Percent(TArtefactKind::Missed), 100.0 / 199.0, 1e-9);
  EXPECT_NEAR(preview.CorrectedPercent(), 1.0, 1e-9);  // 2 of 200 beats
  EXPECT_FALSE(preview.WarningDue());
  const auto marks = preview.Marks();
  ASSERT_EQ(marks.size(), 199u);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const std::optional<TArtefactKind> expected = i == 60    ? std::optional(TArtefactKind::Missed)
                                                  : i == 119 ? std::optional(TArtefactKind::Ectopic)
                                                             : std::nullopt;
    EXPECT_EQ(marks[i], expected) << i;
  }
  // One beat in sixteen out of place: more than 5 % of the beats change.
  TRRList many = doc.Beats();
  for (std::size_t b = 5; b + 1 < many.size(); b += 16) {
    many[b].Rtime -= 0.3 * (many[b].Rtime - many[b - 1].Rtime);
  }
  const TArtefactPreview crowded(many);
  EXPECT_GT(crowded.CorrectedPercent(), TArtefactPreview::kWarningPercent);
  EXPECT_TRUE(crowded.WarningDue());
  preview.SetMethod({TThresholdLevel::VeryLow});
  EXPECT_EQ(preview.Count(TArtefactKind::Missed), 1);
  EXPECT_EQ(preview.Count(TArtefactKind::Ectopic), 0);
}

TEST_F(ArtefactPreviewTest, ApplyIsOneUndoableEditThatSavesAsHandEditsDo) {
  const TArtefactPreview preview(doc.Beats());
  const std::vector<double> before = Times();
  int changes = 0;
  QObject::connect(&doc, &ReviewDocument::changed, [&] { ++changes; });
  ASSERT_TRUE(preview.Apply(doc, QStringLiteral("Correct artefacts")));
  EXPECT_EQ(changes, 1);  // one analysis for the whole correction
  EXPECT_EQ(doc.UndoStack().count(), 1);
  EXPECT_EQ(Times(), preview.Correction().Times);
  EXPECT_EQ(doc.Beats().size(), clean.size());
  EXPECT_NEAR(Times()[61], clean[61], 60.0);    // the missed beat, mid-interval
  EXPECT_NEAR(Times()[120], clean[120], 15.0);  // the early one, back in place
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.CorrectedPercent(), preview.CorrectedPercent());

  doc.UndoStack().undo();
  EXPECT_EQ(Times(), before);
  EXPECT_FALSE(doc.CorrectedPercent().has_value());
  doc.UndoStack().redo();
  EXPECT_EQ(Times(), preview.Correction().Times);

  QString error;
  ASSERT_TRUE(doc.Save(QStringLiteral("Ann"), &error)) << error.toStdString();
  const std::vector<double> saved = Times();
  doc.Load(prefix, false);
  EXPECT_EQ(Times(), saved);
  // Nothing left to correct: nothing to apply.
  EXPECT_FALSE(TArtefactPreview(doc.Beats()).Apply(doc, QString()));
  EXPECT_EQ(doc.UndoStack().count(), 0);
}

}  // namespace
}  // namespace velmora
