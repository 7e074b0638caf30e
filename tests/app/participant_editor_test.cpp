// The participant editor as the main window drives it, without widgets: typed values are
// dirty until written, only the written record is published (what outputs read), a new
// identifier renames the folder, and what could not be written is kept for later.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/participant_editor.h"

using namespace velmora;

namespace {

class ParticipantEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    db_ = std::make_unique<TPatientDatabase>(dir_.path() + QStringLiteral("/DB/"));
    db_->Open();
    editor_ = std::make_unique<TParticipantEditor>(*db_);
    QObject::connect(editor_.get(), &TParticipantEditor::Published, [this] { ++published_; });
    QObject::connect(editor_.get(), &TParticipantEditor::Renamed,
                     [this](const QString& from, const QString& to) { renames_ << from << to; });
  }
  QString Add(const QString& name) {
    const auto added = db_->AddPatient(name);
    EXPECT_TRUE(added);
    return added ? added->ID : QString();
  }

  QTemporaryDir dir_;
  std::unique_ptr<TPatientDatabase> db_;
  std::unique_ptr<TParticipantEditor> editor_;
  int published_ = 0;
  QStringList renames_;
};

TEST_F(ParticipantEditorTest, OnlyTheWrittenRecordIsPublishedAndARenameMovesTheFolder) {
  const QString id = Add(QStringLiteral("Безымянный"));
  const auto shown = editor_->Open(id);
  ASSERT_TRUE(shown && editor_->Saved());
  EXPECT_EQ(shown->Identifier, QStringLiteral("Безымянный"));
  EXPECT_FALSE(editor_->Dirty());
  EXPECT_FALSE(editor_->Save()) << "nothing typed: nothing written";

  TParticipantRecord typed = *shown;
  typed.Identifier = QStringLiteral("Петров");
  typed.Gender = QStringLiteral("M");
  typed.Height = QStringLiteral("181");
  published_ = 0;
  editor_->Edit(typed);
  EXPECT_TRUE(editor_->Dirty());
  EXPECT_EQ(published_, 0);
  EXPECT_EQ(editor_->Saved()->Identifier, QStringLiteral("Безымянный"));  // outputs wait

  const auto out = editor_->Save();
  ASSERT_TRUE(out && out->Written) << (out ? out->Error.toStdString() : "");
  EXPECT_FALSE(editor_->Dirty());
  EXPECT_EQ(published_, 1);
  EXPECT_TRUE(out->ID.endsWith(QStringLiteral("/Student0001_Петров/")));
  EXPECT_EQ(renames_, (QStringList{id, out->ID}));
  EXPECT_EQ(editor_->ID(), out->ID);
  EXPECT_FALSE(QFileInfo::exists(id));
  EXPECT_EQ(*editor_->Saved(), typed);
  EXPECT_EQ(db_->ReadCard(out->ID), typed);
  EXPECT_EQ(editor_->Saved()->HeightCm(), 181);

  // None shown: nothing published, edits go nowhere.
  editor_->Open(QString());
  EXPECT_FALSE(editor_->Saved());
  editor_->Edit(typed);
  EXPECT_FALSE(editor_->Dirty());
}

TEST_F(ParticipantEditorTest, WhatCouldNotBeWrittenIsKeptUntilItIs) {
  const QString a = Add(QStringLiteral("A"));
  const QString b = Add(QStringLiteral("B"));
  const QString info = a + QStringLiteral("Info.txt");
  ASSERT_TRUE(QFile::remove(info));
  ASSERT_TRUE(QDir().mkpath(info + QStringLiteral("/blocked")));  // cannot be replaced

  const TParticipantRecord before = *editor_->Open(a);
  TParticipantRecord typed = before;
  typed.Surname = QStringLiteral("typed");
  editor_->Edit(typed);
  const auto out = editor_->Save();
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->Found);
  EXPECT_FALSE(out->Written);
  EXPECT_FALSE(out->Error.isEmpty());
  EXPECT_TRUE(editor_->Dirty());
  EXPECT_EQ(*editor_->Saved(), before);  // outputs never see what is not on disk

  editor_->Open(b);
  EXPECT_FALSE(editor_->Dirty());
  EXPECT_EQ(editor_->Open(a), typed);  // back: the typed values, still unsaved
  EXPECT_TRUE(editor_->Dirty());

  ASSERT_TRUE(QDir(info).removeRecursively());
  ASSERT_TRUE(editor_->Save()->Written);
  EXPECT_EQ(db_->ReadCard(a)->Surname, QStringLiteral("typed"));
  editor_->Open(b);
  EXPECT_EQ(editor_->Open(a)->Surname, QStringLiteral("typed"));
  EXPECT_FALSE(editor_->Dirty());

  // A deleted participant's typed values go with him.
  typed.Surname = QStringLiteral("again");
  editor_->Edit(typed);
  editor_->Forget(a);
  EXPECT_FALSE(editor_->Dirty());
  EXPECT_EQ(editor_->Open(a)->Surname, QStringLiteral("typed"));
}

}  // namespace
