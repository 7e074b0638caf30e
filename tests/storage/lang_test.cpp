/*
 * Checks how the interface language is found, chosen and loaded from Excel workbooks. A search
 * climbs from the program folder to a Language folder, language.ini there or in the user's data
 * folder names the language, and the workbooks' ID column and the column of that language become a
 * sorted table. LoadLanguageFrom returns this as a value together with any warning, while
 * LoadLanguage installs it for the whole process, where LangText and LanguageName read it until
 * ResetLanguage. The last test compares the built workbook with its text source.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "storage/lang.h"
#include "storage/language_loader.h"
#include "storage/latin_case.h"
#include "storage/program_paths.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace velmora {
namespace {

// The folder comes from the build as a macro. The closing slash lets tests append a bare file
// name.
const QString kFixtures = QStringLiteral(VELMORA_LANG_FIXTURES) + u'/';

// A program folder "<tmp>/prog/" with language folders laid out per test.
class LanguageFolderTest : public ::testing::Test {
 protected:
  // The program folder sits one level below the temporary root, so a test can place a Language
  // folder beside it and watch the search climb.
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    program_ = root_.path() + QStringLiteral("/prog/");
    ASSERT_TRUE(QDir().mkpath(program_));
  }
  // LoadLanguage changes state shared by the whole process; without this reset, the language of
  // one test would carry over into the next.
  void TearDown() override { ResetLanguage(); }

  // Creates `folder` + "Language/" with these language.ini bytes (nullptr: no file) and
  // copies of the named fixture workbooks (`from` or `from:to` to rename).
  QString MakeLanguage(const QString& folder, const char* ini, const QStringList& workbooks) {
    // The checks in this helper are EXPECT and not ASSERT, because the ASSERT macros return
    // without a value and do not compile in a function that returns a QString.
    const QString dir = folder + QStringLiteral("Language/");
    EXPECT_TRUE(QDir().mkpath(dir));
    // A null pointer and an empty string differ: null leaves language.ini out, while "" creates an
    // empty file, which counts as present.
    if (ini != nullptr) {
      Write(dir + QStringLiteral("language.ini"), ini);
    }
    for (const QString& spec : workbooks) {
      // Without a colon the list has one element, so first and last are the same and the copy
      // keeps its name. "second.xls:SECOND.XLS" copies under the second name.
      const QStringList names = spec.split(u':');
      EXPECT_TRUE(QFile::copy(kFixtures + names.first(), dir + names.last())) << spec.toStdString();
    }
    return dir;
  }
  // Opening with WriteOnly replaces earlier contents, and the QFile destructor flushes and closes,
  // so the bytes are on disk when this returns.
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
  }

  QTemporaryDir root_;
  QString program_;
};

TEST_F(LanguageFolderTest, IsSearchedFromTheProgramFolderUpwards) {
  EXPECT_EQ(FindLanguageFolder(program_), QString());
  const QString parent = MakeLanguage(root_.path() + u'/', "Language=English\r\n", {});
  EXPECT_EQ(FindLanguageFolder(program_), parent);
  // "deeper/still" was never created: the search works on the path and does not need its starting
  // folder to exist.
  EXPECT_EQ(FindLanguageFolder(program_ + QStringLiteral("deeper/still")), parent);
  // The nearest folder wins over the parent's, even though its language.ini is empty.
  const QString own = MakeLanguage(program_, "", {});
  EXPECT_EQ(FindLanguageFolder(program_), own);
  EXPECT_EQ(FindLanguageFolder(program_.chopped(1)), own);  // without the trailing "/"
}

// An installed, read-only program cannot have its language.ini edited: the user's own one in
// the data folder chooses, and the loaded table follows it. A writable program folder keeps
// its Language/language.ini as the only choice.
TEST_F(LanguageFolderTest, UsersLanguageIniInTheDataFolderChoosesTheLanguage) {
  MakeLanguage(program_, "Language=Russian\r\n", {"main.xls"});
  const QString data = root_.path() + QStringLiteral("/data/");
  ASSERT_TRUE(QDir().mkpath(data));
  // Only the second argument differs: with a data folder the user's language.ini is consulted,
  // without one it is not. The "Velmora" file itself need not exist, since just its path is used.
  const TProgramPaths installed = MakeProgramPaths(program_ + QStringLiteral("Velmora"), data);
  const TProgramPaths portable = MakeProgramPaths(program_ + QStringLiteral("Velmora"));

  EXPECT_EQ(ChosenLanguage(installed), "Russian") << "no choice of the user yet";
  Write(data + QStringLiteral("language.ini"), "Language=English\r\n");
  EXPECT_EQ(ChosenLanguage(installed), "English");
  EXPECT_EQ(ChosenLanguage(portable), "Russian");

  // The return value is the warning text, so an empty string means success. The second load below
  // replaces the name set by the first.
  EXPECT_EQ(LoadLanguage(installed), QString());
  EXPECT_EQ(LanguageName(), "English");
  EXPECT_EQ(LoadLanguage(portable), QString());
  EXPECT_EQ(LanguageName(), "Russian");
}

TEST_F(LanguageFolderTest, MissingFolderOrIniLeavesRussianAndAnEmptyTable) {
  TLanguageLoad load = LoadLanguageFrom(program_);
  EXPECT_EQ(load.Warning, "Language folder not found.");
  EXPECT_EQ(load.Name, "Russian");
  EXPECT_TRUE(load.Table.Records().empty());

  // A usable workbook is there, but without language.ini it is not read: the table stays empty
  // even though the folder was found and is reported.
  MakeLanguage(program_, nullptr, {"main.xls"});
  load = LoadLanguageFrom(program_);
  EXPECT_EQ(load.Warning, "Language.ini file not found.");
  EXPECT_EQ(load.Name, "Russian");
  EXPECT_EQ(load.Folder, program_ + QStringLiteral("Language/"));
  EXPECT_TRUE(load.Table.Records().empty());
}

TEST_F(LanguageFolderTest, SelectedLanguageComesFromLanguageIni) {
  // A missing or empty Language value falls back to Russian. Names ignore case and the first
  // occurrence wins, so "language=English" beats the later line. "English " with its blank is
  // taken literally, matches no column, and leaves the caller's built-in text.
  struct Case {
    const char* ini;
    const char* name;
    const char* caption;  // what "mf.caption" becomes
  } cases[] = {
      {"", "Russian", "Главное окно"},
      {"Other=1\r\nLanguage=\r\n", "Russian", "Главное окно"},
      {"language=English\r\nLanguage=Russian\r\n", "English", "Main window"},
      {"\xEF\xBB\xBFLanguage=English", "English", "Main window"},
      {"Language=English \r\n", "English ", "built-in"},  // values are not trimmed
  };
  for (const Case& c : cases) {
    // QFile::copy refuses to overwrite an existing file, so the folder of the previous case has to
    // go before main.xls is copied again.
    QDir(program_ + QStringLiteral("Language")).removeRecursively();
    MakeLanguage(program_, c.ini, {"main.xls"});
    const TLanguageLoad load = LoadLanguageFrom(program_);
    EXPECT_EQ(load.Name, QString::fromUtf8(c.name)) << c.ini;
    EXPECT_EQ(load.Table.Lookup(u"mf.caption", QStringLiteral("built-in")),
              QString::fromUtf8(c.caption))
        << c.ini;
  }
}

TEST_F(LanguageFolderTest, WorkbookRowsBecomeTheSortedTable) {
  // SECOND.XLS in capitals is a workbook too; main.xls is read first (name order).
  MakeLanguage(program_, "Language=English\r\n", {"main.xls", "second.xls:SECOND.XLS"});
  const TLanguageLoad load = LoadLanguageFrom(program_);
  EXPECT_EQ(load.Warning, QString());
  const TLanguageTable& t = load.Table;
  const QString def = QStringLiteral("built-in");
  // Lookups ignore the case of the key, but the escape does not: "^n" becomes a line break while
  // "^N" stays as text. Rows after a blank ID are not read, which is why tw.hidden gives the
  // default.
  struct Case {
    const char16_t* id;
    QString text;
  } cases[] = {
      {u"mf.caption", "Main window"},  // "MF.CAPTION" in the workbook
      {u"MF.Caption", "Main window"},
      {u"tw.break", "one\r\ntwo"},
      {u"tw.upper", "one^Ntwo"},
      {u"tw.empty", def},          // empty translation keeps the built-in text
      {u"tw.padded", " spaced "},  // key trimmed, value kept as written
      {u"7", "7"},                 // number cells read as text
      {u"tw.real", "0.25"},
      {u"tw.dup", "first"},           // the first record read wins
      {u"tw.hidden", def},            // after the blank ID
      {u"tw.second", "only second"},  // language column left of the ID column
      {u"not.there", def},
      {u"", def},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t.Lookup(c.id, def), c.text) << QString::fromUtf16(c.id).toStdString();
  }
  EXPECT_EQ(t.Lookup(u"not.there", QString()), QString());
  const auto& records = t.Records();
  EXPECT_EQ(records.size(), 10u);
  // Compares neighbours with the ordering function of the table; equal neighbours are accepted.
  for (size_t i = 1; i < records.size(); ++i) {
    EXPECT_LE(CompareTextLatin(records[i - 1].Key, records[i].Key), 0);
  }
}

TEST_F(LanguageFolderTest, OnlyTheSheetActiveWhenSavedIsRead) {
  MakeLanguage(program_, "Language=English", {"active.xls"});
  const TLanguageLoad load = LoadLanguageFrom(program_);
  EXPECT_EQ(load.Warning, QString());
  EXPECT_EQ(load.Table.Lookup(u"tw.sheet", {}), "active sheet");
  EXPECT_EQ(load.Table.Lookup(u"tw.old", {}), QString());
}

TEST_F(LanguageFolderTest, BadWorkbooksAreReportedInOneWarning) {
  // Two entries are there to be passed over in silence: the dot-file copy of noid.xls and, further
  // down, a directory named folder.xls. Neither may show up in the warning.
  const QString dir = MakeLanguage(program_, "Language=English",
                                   {"main.xls", "noid.xls", "wide.xls", "noid.xls:.hidden.xls"});
  Write(dir + QStringLiteral("text.xls"), "this is no spreadsheet\r\n");
  Write(dir + QStringLiteral("empty.xls"), "");
  QFile main(kFixtures + QStringLiteral("main.xls"));
  ASSERT_TRUE(main.open(QIODevice::ReadOnly));
  // The first 1500 bytes keep a genuine start of the file, so this covers a workbook that begins
  // correctly and then breaks off, unlike text.xls.
  Write(dir + QStringLiteral("truncated.xls"), main.read(1500));
  ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("folder.xls")));

  const TLanguageLoad load = LoadLanguageFrom(program_);
  // Each message ends in a line feed, so a plain split would add an empty last element.
  const QStringList lines = load.Warning.split(u'\n', Qt::SkipEmptyParts);
  const QStringList expected = {
      dir + "empty.xls - Not an Excel 97-2003 workbook",
      dir + "noid.xls - Column not found: ID",
      dir + "text.xls - Not an Excel 97-2003 workbook",
      dir + "truncated.xls - Not an Excel 97-2003 workbook",
      dir + "wide.xls - Column not found: English",  // "ID" in column 255 was found
  };
  EXPECT_EQ(lines, expected) << load.Warning.toStdString();
  EXPECT_EQ(load.Table.Lookup(u"mf.caption", {}), "Main window");  // good workbooks still count
  EXPECT_EQ(load.Table.Lookup(u"tw.noid", {}), QString());
}

TEST_F(LanguageFolderTest, NoIdAndNoLanguageColumnAreBothReported) {
  // One workbook can yield two messages, with the ID column reported before the language column.
  const QString dir = MakeLanguage(program_, "Language=Deutsch", {"noid.xls"});
  EXPECT_EQ(LoadLanguageFrom(program_).Warning, dir + "noid.xls - Column not found: ID\n" + dir +
                                                    "noid.xls - Column not found: Deutsch\n");
}

TEST_F(LanguageFolderTest, GlobalTableServesLangTextUntilReset) {
  const QString dir = MakeLanguage(program_, "Language=English", {"main.xls"});
  EXPECT_EQ(LoadLanguage(program_), QString());
  EXPECT_EQ(LanguageFolder(), dir);
  EXPECT_EQ(LanguageName(), "English");
  EXPECT_EQ(LangText(u"mf.caption", QStringLiteral("Главное")), "Main window");
  // Called without a built-in text, LangText gives an empty string for an empty translation.
  EXPECT_EQ(LangText(u"tw.empty"), QString());
  ResetLanguage();
  EXPECT_EQ(LangText(u"mf.caption", QStringLiteral("Главное")), "Главное");
  EXPECT_EQ(LanguageFolder(), QString());
  EXPECT_EQ(LanguageName(), "Russian");
}

// The workbook built into the program folder holds every text of its source, exactly.
TEST(ShippedWorkbook, HoldsEverySourceTextInBothLanguages) {
  QFile source(QStringLiteral(VELMORA_SOURCE_DIR "/data/language/velmora.tsv"));
  ASSERT_TRUE(source.open(QIODevice::ReadOnly | QIODevice::Text));
  QList<QStringList> rows;
  while (!source.atEnd()) {
    // Text mode turns CR LF into LF, so chopping one character removes the whole line end. The
    // source must end with a line break, or its last line would lose a character.
    const QString line = QString::fromUtf8(source.readLine()).chopped(1);
    if (!line.isEmpty() && !line.startsWith(u'#')) {
      rows.append(line.split(u'\t'));
    }
  }
  // Guards against an empty comparison: with just a header, the loop over the rows would check
  // nothing and pass.
  ASSERT_GT(rows.size(), 1);
  ASSERT_EQ(rows.first(), QStringList({"ID", "Russian", "English"}));

  QTemporaryDir root;
  const QString language = root.path() + QStringLiteral("/Language/");
  ASSERT_TRUE(QDir().mkpath(language));
  ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_PROGRAM_DIR "/Language/velmora.xls"),
                          language + QStringLiteral("velmora.xls")));
  // Columns 1 and 2 are Russian and English, as the header check has just established. The header
  // text itself goes into language.ini, so the language chosen and the column compared cannot
  // drift apart.
  for (int column : {1, 2}) {
    QFile ini(language + QStringLiteral("language.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("Language=" + rows.first()[column].toLatin1() + "\r\n");
    // Closing flushes the line to disk; the loader opens the file by name and could otherwise find
    // it empty.
    ini.close();
    const TLanguageLoad load = LoadLanguageFrom(root.path());
    EXPECT_EQ(load.Warning, QString());
    // The header is no record, hence one less than the rows. With the count equal, the lookups
    // below also rule out surplus entries in the workbook.
    EXPECT_EQ(load.Table.Records().size(), static_cast<size_t>(rows.size() - 1));
    for (qsizetype r = 1; r < rows.size(); ++r) {
      const QString expected = QString(rows[r][column]).replace("^n", "\r\n");
      EXPECT_EQ(load.Table.Lookup(rows[r][0], {}), expected) << rows[r][0].toStdString();
    }
  }
}

}  // namespace
}  // namespace velmora
