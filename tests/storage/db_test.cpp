/*
 * Checks a record store that keeps each participant and each examination as a folder, by running
 * it in a temporary directory and comparing the folders and Info.txt bytes it leaves. A set has
 * one parent folder, a list of record paths and a cursor: Open or SetParentID points it at a
 * parent, First, Next, Find and Add move the cursor, and SetValue, Update and Delete act on the
 * record under it. An ID is the folder path with a closing slash, so renaming a record changes its
 * ID. Edits stay pending until Update, a move or the destruction of the TDB writes them.
 */
#include "storage/db.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <tuple>
#include <vector>

#include "platform/text_codec.h"
#include "tests/support/file_bytes.h"

namespace velmora {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Hidden folders are left out because QDir::Hidden is not requested. QDir also returns an empty
// list for a folder that does not exist, so an empty result does not prove that the path is there.
QStringList Subfolders(const QString& path) {
  return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

class DBTest : public ::testing::Test {
 protected:
  // Computes paths without creating them, so a test can see which call makes DB/DATA. Both strings
  // end in a slash because IDs are built by plain concatenation. A failed assertion here makes
  // GoogleTest skip the test body.
  void SetUp() override {
    ASSERT_TRUE(Temp.isValid());
    Root = Temp.path() + "/DB/";
    Data = Root + "DATA/";
  }
  // mkpath creates the parent along with the first child, so an empty name list leaves the parent
  // missing as well. The function has to return void for ASSERT_TRUE to compile.
  void MakeFolders(const QString& parent, const QStringList& names) {
    for (const QString& name : names) {
      ASSERT_TRUE(QDir().mkpath(parent + name));
    }
  }
  // Walks the set through its cursor and leaves it past the last record, where Eof is true and ID
  // is empty. A test that needs a current record afterwards has to call First or Find.
  QStringList Listed(TDBObject& set) {
    QStringList ids;
    for (bool ok = set.First(); ok; ok = set.Next()) {
      ids.append(set.ID());
    }
    return ids;
  }

  // Members are destroyed in reverse order, so DB goes before Temp. Keep Temp above it: destroying
  // a TDB writes pending changes, and the directory must still exist then.
  QTemporaryDir Temp;
  QString Root;
  QString Data;
  TDB DB;
};

TEST_F(DBTest, FirstParticipantCreatesDataFolderAndNamedRecord) {
  // The path is passed without its closing slash on purpose: Open has to add it, or the IDs built
  // from DB.Path would run names together.
  DB.Open(Temp.path() + "/DB");
  EXPECT_EQ(DB.Path, Root);
  EXPECT_EQ(DB.DataPath, Data);
  EXPECT_TRUE(DB.Patient->Eof());
  EXPECT_TRUE(DB.Patient->ID().isEmpty());

  ASSERT_TRUE(DB.Patient->Add("Безымянный"));
  const QString id = Data + "Student0001_Безымянный/";
  EXPECT_EQ(DB.Patient->ID(), id);
  EXPECT_EQ(Subfolders(Data), QStringList({"Student0001_Безымянный"}));
  // Add has already written Info.txt, with no Update call: one line in the single-byte code page,
  // ended by CR LF.
  EXPECT_EQ(ReadBytes(id + "Info.txt"), "Name=" + EncodeAnsi(u"Безымянный") + "\r\n");

  // An empty name is replaced before the folder is named, so the default text shows up both in the
  // ID and in the stored Name value.
  ASSERT_TRUE(DB.Patient->Add(""));
  EXPECT_EQ(DB.Patient->ID(), Data + "Student0002_Новый/");
  EXPECT_EQ(DB.Patient->GetValue("Name"), "Новый");
}

TEST_F(DBTest, FolderNames) {
  const QString name40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
  ASSERT_EQ(name40.size(), 40);
  // Participant folders are limited to 40 characters and examination folders to 32, prefix
  // included. "Student0001_" takes 12, leaving 28 for the name; "Testblock0003_" takes 14, leaving
  // 18, hence "Caption that is fa". Four digits are a minimum width, so 12345 is kept whole. The
  // nine characters that cannot stand in a file name each become an underscore. Blanks are trimmed
  // at the end but kept in front, and a blank name drops the underscore too.
  struct Case {
    bool seance;
    qint64 number;
    QString name;
    QString folder;
  } cases[] = {
      {false, 7, "Иванов", "Student0007_Иванов"},
      {false, 1, "a:b/c\"d*e<f>g?h\\i|j", "Student0001_a_b_c_d_e_f_g_h_i_j"},
      {false, 1, name40, "Student0001_" + name40.left(28)},
      {false, 12345, "Long", "Student12345_Long"},
      {false, 3, "   ", "Student0003"},
      {false, 3, "", "Student0003"},
      {false, 3, "  Ann  ", "Student0003_  Ann"},
      // Cut at 40 characters, then trimmed: the blank at the cut goes.
      {false, 1, QString(27, u'x') + " y", "Student0001_" + QString(27, u'x')},
      {true, 3, "", "Testblock0003"},
      {true, 3, "Caption that is far too long", "Testblock0003_Caption that is fa"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    // The cast gives both arms of the conditional the common base type, so the reference binds to
    // the set itself and one loop serves both kinds.
    const TDBObject& set = c.seance ? static_cast<TDBObject&>(*DB.Seance) : *DB.Patient;
    const QString folder = set.FolderName(c.number, c.name);
    EXPECT_EQ(folder, c.folder);
    EXPECT_LE(folder.size(), c.seance ? 32 : 40);
  }
  EXPECT_EQ(DB.Patient->FolderName(1, name40).size(), 40);
}

TEST_F(DBTest, NextNumberFillsGapsOnlyForParticipants) {
  // Participants take the number just below the first folder that breaks the run: 1, 2, 4 gives 3,
  // but 1, 2, 5 gives 4 and not 3. Examinations ignore gaps and add one to the last folder in name
  // order, so 1, 4, 3 gives 5.
  struct Case {
    bool seance;
    QStringList folders;
    qint64 next;
  } cases[] = {
      {false, {}, 1},
      {false, {"Student0001_A", "Student0002_B", "Student0004_C"}, 3},
      {false, {"Student0002_B", "Student0003_C"}, 1},
      {false, {"Student0001_A", "Student0002_B", "Student0003"}, 4},
      {false, {"Student0001", "Student0002", "Student0005"}, 4},
      {false, {"Student0001", "Other", "Student0002"}, 4},  // no gap: count + 1
      {true, {}, 1},
      {true, {"Testblock0002"}, 3},
      {true, {"Testblock0001", "Testblock0004", "Testblock0003"}, 5},
      {true, {"Testblock0001", "zzz"}, 0},  // the last folder has no number
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folders.join(',').toStdString());
    // Each case gets its own parent, since the Add at the end of one case would otherwise change
    // the numbers the next one sees.
    const QString parent = Temp.path() + QString("/case%1/").arg(run++);
    MakeFolders(parent, c.folders);
    TDBObject& set = c.seance ? static_cast<TDBObject&>(*DB.Seance) : *DB.Patient;
    set.SetParentID(parent);
    EXPECT_EQ(set.NextNumber(), c.next);
    // Add has to arrive at the number NextNumber announced, even 0. In the cases with no folders
    // the parent does not exist yet, so Add must create that as well.
    ASSERT_TRUE(set.Add(""));
    EXPECT_EQ(set.NumberOfID(set.ID()), c.next);
    EXPECT_TRUE(QFileInfo(set.ID()).isDir());
  }
}

TEST_F(DBTest, ListingSkipsFilesAndDotFoldersAndIgnoresCase) {
  // The lower-case name tells the two sort orders apart: compared by character code,
  // "student0002_b" would come after "Student0003_C" instead of between the other two.
  MakeFolders(Data, {"student0002_b", "Student0001_A", ".hidden", "Student0003_C"});
  WriteBytes(Data + "file.txt", "x");
  DB.Open(Root);
  EXPECT_EQ(Listed(*DB.Patient), QStringList({Data + "Student0001_A/", Data + "student0002_b/",
                                              Data + "Student0003_C/"}));
  EXPECT_TRUE(DB.Patient->Eof());
  EXPECT_TRUE(DB.Patient->ID().isEmpty());

  // Find matches without regard to case, yet the ID keeps the spelling found on disk, not the one
  // that was asked for.
  EXPECT_TRUE(DB.Patient->Find(Data + "STUDENT0002_B/"));
  EXPECT_EQ(DB.Patient->ID(), Data + "student0002_b/");
  EXPECT_FALSE(DB.Patient->Find(Data + "Student0009/"));
  EXPECT_EQ(DB.Patient->ID(), Data + "student0002_b/");  // the cursor stays

  // Examinations before any parent was chosen: nowhere to add, nothing created.
  EXPECT_FALSE(DB.Seance->Add(""));
  EXPECT_TRUE(DB.Seance->ID().isEmpty());
}

TEST_F(DBTest, ValuesAreEscapedOnDiskAndUnescapedOnRead) {
  DB.Open(Root);
  ASSERT_TRUE(DB.Patient->Add("A:B/C"));
  const QString id = DB.Patient->ID();
  EXPECT_EQ(id, Data + "Student0001_A_B_C/");
  // A CR LF pair inside a value is stored as ^n, because a raw line break would split the entry
  // into two lines of Info.txt. Carets are stored as they stand, so "x^^y" reaches the disk
  // unchanged but reads back below as "x^ny".
  DB.Patient->SetValue("Address", "line1\r\nline2");
  DB.Patient->SetValue("Job", "x^^y");
  DB.Patient->SetValue("Surname", "Петров");
  EXPECT_TRUE(DB.Patient->Modified());
  EXPECT_TRUE(DB.Patient->Update());
  // False therefore does not by itself mean that writing failed.
  EXPECT_FALSE(DB.Patient->Update());  // nothing pending
  EXPECT_EQ(ReadBytes(id + "Info.txt"),
            "Name=A:B/C\r\nAddress=line1^nline2\r\nJob=x^^y\r\nSurname=" + EncodeAnsi(u"Петров") +
                "\r\n");

  // Setting a value to empty removes its whole line, so no "Surname=" is left in the file.
  DB.Patient->SetValue("Surname", "");
  DB.Patient->Update();
  DB.Open(Root);  // read back from disk
  ASSERT_TRUE(DB.Patient->Find(id));
  EXPECT_EQ(DB.Patient->GetValue("name"), "A:B/C");
  EXPECT_EQ(DB.Patient->GetValue("ADDRESS"), "line1\r\nline2");
  EXPECT_EQ(DB.Patient->GetValue("Job"), "x^ny");
  EXPECT_FALSE(ReadBytes(id + "Info.txt").contains("Surname"));
}

TEST_F(DBTest, InfoFileWithNulsMarksAndOddLinesIsRead) {
  // The 18-byte cases need an explicit length, since a QByteArray built from the bare literal
  // would stop at the first NUL. Text in two-byte units is read with or without a mark. Lines
  // without "=" are skipped, the first of two equal names wins whatever its case, and a file of
  // garbage still yields a record, only with empty values.
  struct Case {
    QByteArray bytes;
    QString name;
    QString age;
  } cases[] = {
      {QByteArray("N\0a\0m\0e\0=\0J\0o\0\r\0\n\0", 18), "Jo", ""},
      {QByteArray("\xFF\xFEN\0a\0m\0e\0=\0\x18\x04\r\0\n\0", 18), "И", ""},
      {QByteArray("\xEF\xBB\xBFName=\xD0\x98\r\nAge=7"), "И", "7"},
      {QByteArray("junk line\r\nName=First\r\nname=Second\r\n=x\r\nAge=7\r\n"), "First", "7"},
      {QByteArray("\x01\x02\xFF\x80garbage"), "", ""},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(run);
    // The counter goes up here, after the trace was set, so trace 2 belongs to Student0003.
    // Earlier folders stay in DATA, which is why the store is reopened for each case.
    const QString folder = QString("Student%1").arg(++run, 4, 10, QChar(u'0'));
    MakeFolders(Data, {folder});
    WriteBytes(Data + folder + "/Info.txt", c.bytes);
    DB.Open(Root);
    ASSERT_TRUE(DB.Patient->Find(Data + folder + "/"));
    EXPECT_EQ(DB.Patient->GetValue("Name"), c.name);
    EXPECT_EQ(DB.Patient->GetValue("Age"), c.age);
  }
  // A file read with a byte-order mark is written back in UTF-8 with the mark, so
  // nothing outside the single-byte code page is lost.
  ASSERT_TRUE(DB.Patient->Find(Data + "Student0003/"));
  DB.Patient->SetValue("Job", "中");
  ASSERT_TRUE(DB.Patient->Update());
  EXPECT_EQ(ReadBytes(Data + "Student0003/Info.txt"),
            QByteArray("\xEF\xBB\xBFName=\xD0\x98\r\nAge=7\r\nJob=\xE4\xB8\xAD\r\n"));
}

TEST_F(DBTest, RenameKeepsNumberMovesExaminationsAndReportsIDs) {
  DB.Open(Root);
  ASSERT_TRUE(DB.Patient->Add("Bob"));
  ASSERT_TRUE(DB.Patient->Add("Иванов"));
  const QString oldID = DB.Patient->ID();
  ASSERT_EQ(oldID, Data + "Student0002_Иванов/");
  DB.Seance->SetParentID(oldID);
  ASSERT_TRUE(DB.Seance->Add(""));
  ASSERT_TRUE(DB.Seance->Add(""));
  // Add leaves the cursor on the new examination, so this file lands in Testblock0002 and later
  // shows whether the contents moved along.
  WriteBytes(DB.Seance->ID() + "RR.bfd", "data");

  std::vector<std::tuple<TDBObject*, QString, QString>> changes;
  DB.OnIDChanged = [&](TDBObject* set, const QString& from, const QString& to) {
    changes.emplace_back(set, from, to);
  };
  // The folder is renamed inside SetValue, before any Update: ID, Records and the callback change
  // at once, while Info.txt gets the new name later. The number 0002 and the position in the list
  // stay as they were.
  DB.Patient->SetValue("Name", "Alice");
  const QString newID = Data + "Student0002_Alice/";
  EXPECT_EQ(DB.Patient->ID(), newID);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], std::make_tuple(DB.Patient.get(), oldID, newID));
  EXPECT_EQ(DB.Patient->Records(), QStringList({Data + "Student0001_Bob/", newID}));
  EXPECT_EQ(DB.Patient->Position(), 1);
  EXPECT_EQ(Subfolders(newID), QStringList({"Testblock0001", "Testblock0002"}));
  EXPECT_EQ(ReadBytes(newID + "Testblock0002/RR.bfd"), "data");
  EXPECT_FALSE(QFileInfo::exists(oldID));
  EXPECT_TRUE(DB.Patient->Update());
  EXPECT_EQ(ReadBytes(newID + "Info.txt"), "Name=Alice\r\n");

  // The same name again renames nothing and reports nothing.
  DB.Patient->SetValue("Name", "Alice");
  EXPECT_EQ(changes.size(), 1u);
  // Examinations follow the same rule with their own caption.
  DB.Seance->SetParentID(newID);
  // SetParentID has put the cursor on the first examination, so Testblock0001 is the one renamed,
  // although Testblock0002 was current before.
  DB.Seance->SetValue("Name", "Rest");
  EXPECT_EQ(DB.Seance->ID(), newID + "Testblock0001_Rest/");
  EXPECT_EQ(changes.back(), std::make_tuple(DB.Seance.get(), newID + "Testblock0001/",
                                            newID + "Testblock0001_Rest/"));
}

// Two folders with the same number (copied by hand): renaming one to the other's name
// must not make it write into the other's folder.
TEST_F(DBTest, RenameNeverTakesOverAnotherRecordsFolder) {
  MakeFolders(Data, {"Student0002_A", "Student0002_B"});
  WriteBytes(Data + "Student0002_A/Info.txt", "Name=A\r\nAge=40\r\n");
  DB.Open(Root);
  int changes = 0;
  DB.OnIDChanged = [&](TDBObject*, const QString&, const QString&) { ++changes; };
  ASSERT_TRUE(DB.Patient->Find(Data + "Student0002_B/"));
  // The new folder name would be Student0002_A, which is taken. The folder keeps its name while
  // the value is still stored, so a folder name and its Name entry may differ.
  DB.Patient->SetValue("Name", "A");
  EXPECT_EQ(DB.Patient->ID(), Data + "Student0002_B/");
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(DB.Patient->Update());
  EXPECT_EQ(ReadBytes(Data + "Student0002_B/Info.txt"), "Name=A\r\n");
  EXPECT_EQ(ReadBytes(Data + "Student0002_A/Info.txt"), "Name=A\r\nAge=40\r\n");
  EXPECT_EQ(Subfolders(Data), QStringList({"Student0002_A", "Student0002_B"}));
}

TEST_F(DBTest, UpdateReportsFailureAndKeepsChangesPending) {
  DB.Open(Root);
  ASSERT_TRUE(DB.Patient->Add("A"));
  const QString id = DB.Patient->ID();
  // "Info.txt" cannot be replaced while a folder of that name is in the way.
  ASSERT_TRUE(QFile::remove(id + "Info.txt"));
  ASSERT_TRUE(QDir().mkdir(id + "Info.txt"));
  DB.Patient->SetValue("Age", "30");
  EXPECT_FALSE(DB.Patient->Update());
  EXPECT_TRUE(DB.Patient->Modified());
  ASSERT_TRUE(QDir().rmdir(id + "Info.txt"));
  EXPECT_TRUE(DB.Patient->Update());
  // Name=A is back although the file was deleted, so Update writes the full set of lines it holds
  // in memory, not just the changed one.
  EXPECT_EQ(ReadBytes(id + "Info.txt"), "Name=A\r\nAge=30\r\n");

  // A record whose folder vanished: nothing to write, nothing pending.
  ASSERT_TRUE(QDir(id).removeRecursively());
  DB.Patient->SetValue("Age", "31");
  // Update returns false here as it does for a failed write; Modified tells the two apart, staying
  // true only where a retry can succeed.
  EXPECT_FALSE(DB.Patient->Update());
  EXPECT_FALSE(DB.Patient->Modified());
}

TEST_F(DBTest, MovesAndDestructionSavePendingChanges) {
  {
    // A local store in its own block, so that its destructor has run before the files are read.
    TDB db;
    db.Open(Root);
    ASSERT_TRUE(db.Patient->Add("A"));
    ASSERT_TRUE(db.Patient->Add("B"));
    db.Patient->First();
    db.Patient->SetValue("Age", "1");
    db.Patient->Next();  // saves A
    db.Patient->SetValue("Age", "2");
  }  // saves B
  EXPECT_EQ(ReadBytes(Data + "Student0001_A/Info.txt"), "Name=A\r\nAge=1\r\n");
  EXPECT_EQ(ReadBytes(Data + "Student0002_B/Info.txt"), "Name=B\r\nAge=2\r\n");
}

TEST_F(DBTest, DeleteRemovesFolderWithContentsAndMovesToFirst) {
  DB.Open(Root);
  ASSERT_TRUE(DB.Patient->Add("A"));
  ASSERT_TRUE(DB.Patient->Add("B"));
  const QString b = DB.Patient->ID();
  DB.Seance->SetParentID(b);
  ASSERT_TRUE(DB.Seance->Add(""));
  WriteBytes(DB.Seance->ID() + "ECG.bfd", "x");

  ASSERT_TRUE(DB.Patient->Find(b));
  EXPECT_TRUE(DB.Patient->Delete());
  EXPECT_FALSE(QFileInfo::exists(b));
  EXPECT_EQ(DB.Patient->ID(), Data + "Student0001_A/");
  EXPECT_EQ(DB.Patient->Records().size(), 1);

  EXPECT_TRUE(DB.Patient->Delete());
  EXPECT_TRUE(DB.Patient->Eof());
  EXPECT_FALSE(DB.Patient->Delete());  // nothing current
  // Checked separately because Subfolders would also be empty if deleting the last record had
  // taken DATA with it.
  EXPECT_TRUE(QFileInfo(Data).isDir());
  EXPECT_TRUE(Subfolders(Data).isEmpty());
}

TEST(DBParentID, CutAfterTheLastSeparatorBeforeTheEnd) {
  // A closing slash does not count as the cut, so an ID gives the same parent with or without it.
  // "/x/" is cut after its first slash and gives "/"; with no earlier slash, as in "/" or "plain",
  // the parent is empty.
  struct Case {
    QString id;
    QString parent;
  } cases[] = {
      {"/db/DATA/Student0001_A/Testblock0001/", "/db/DATA/Student0001_A/"},
      {"/db/DATA/Student0001_A/Testblock0001", "/db/DATA/Student0001_A/"},
      {"/db/DATA/Student0001_A/", "/db/DATA/"},
      {"/x/", "/"},
      {"/", ""},
      {"plain", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TDB::GetParentIDFromID(c.id), c.parent) << c.id.toStdString();
  }
}

}  // namespace
}  // namespace velmora
