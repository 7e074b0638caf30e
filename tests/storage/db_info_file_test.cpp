/*
 * Checks the path of an info file of Name=Value lines from bytes to lines and back. ParseInfoFile
 * turns bytes into lines and remembers the encoding, the value helpers look up and change entries
 * in those lines, and FormatInfoFile makes bytes again. Escaping is a separate step that keeps a
 * value with line breaks, tabs or NULs on one line. Only the last test writes to disk, through
 * WriteInfoFile, and it needs the process's file size limit put back afterwards.
 */
#include "storage/info_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "storage/name_value_lines.h"
#include "tests/support/file_bytes.h"

namespace velmora {
namespace {

using test::ReadBytes;

// Each value is escaped and the stored form is read back. A typed ^n must not turn into a line
// break on reading, so it is stored as ^^, and ^^ always reads back as ^n. That is why the capital
// in x^Ny is lost.
TEST(InfoFileEscapes, StoredFormsAndReadBack) {
  struct Case {
    QString value;
    QString stored;
    QString readBack;
  } cases[] = {
      {"a\r\nb", "a^nb", "a\r\nb"},
      {"a\tb", "a^tb", "a\tb"},
      {QString("a") + QChar(0) + "b", "a^zb", QString("a") + QChar(0) + "b"},
      {"x^ny", "x^^y", "x^ny"},
      {"x^Ny", "x^^y", "x^ny"},  // patterns ignore letter case
      {"x^^y", "x^^y", "x^ny"},  // the one lossy case of the format
      {"plain Иванов", "plain Иванов", "plain Иванов"},
      // A lone line feed or return would split the stored line: stored as a line break.
      {"a\nb", "a^nb", "a\r\nb"},
      {"a\rb", "a^nb", "a\r\nb"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    EXPECT_EQ(EscapeInfoValue(c.value), c.stored);
    EXPECT_EQ(UnescapeInfoValue(c.stored), c.readBack);
  }
  // Reading accepts the codes in capitals too.
  EXPECT_EQ(UnescapeInfoValue(u"^T^Z^N"), QString("\t") + QChar(0) + "\r\n");
}

// The reported encoding is Utf8Bom for a file with any of the three marks, UTF-16 included, and
// Ansi for one without. Unmarked UTF-16 Latin text is still readable because dropping the NULs
// leaves its letters. CR, LF and CR LF each end one line, a blank line in the middle is kept, and
// a break at the very end adds no empty line. Byte arrays with NULs inside are given their length,
// since the constructor would otherwise stop at the first NUL.
TEST(InfoFileParse, EncodingsNulsAndLineEnds) {
  struct Case {
    const char* what;
    QByteArray bytes;
    QStringList lines;
    InfoFileEncoding encoding;
  } cases[] = {
      {"ANSI with CR LF",
       QByteArray("Name=\xC8\xE2\xE0\xED\r\nAge=30\r\n"),
       {"Name=Иван", "Age=30"},
       InfoFileEncoding::Ansi},
      {"mixed line ends, no final break",
       QByteArray("a=1\nb=2\rc=3\r\n\r\nd=4"),
       {"a=1", "b=2", "c=3", "", "d=4"},
       InfoFileEncoding::Ansi},
      {"NUL bytes removed",
       QByteArray("N\0ame=A\0\0B\r\n", 12),
       {"Name=AB"},
       InfoFileEncoding::Ansi},
      {"UTF-16 Latin without a mark",
       QByteArray("N\0a\0m\0e\0=\0J\0o\0\r\0\n\0", 18),
       {"Name=Jo"},
       InfoFileEncoding::Ansi},
      {"UTF-16LE with a mark",
       QByteArray("\xFF\xFEN\0=\0\x18\x04\r\0\n\0", 12),
       {"N=И"},
       InfoFileEncoding::Utf8Bom},
      {"UTF-16BE with a mark",
       QByteArray("\xFE\xFF\0N\0=\0J", 8),
       {"N=J"},
       InfoFileEncoding::Utf8Bom},
      {"UTF-8 with a mark",
       QByteArray("\xEF\xBB\xBFName=\xD0\x98\xE4\xB8\xAD\r\n"),
       {"Name=И中"},
       InfoFileEncoding::Utf8Bom},
      {"empty", QByteArray(), {}, InfoFileEncoding::Ansi},
      {"only NULs", QByteArray(5, '\0'), {}, InfoFileEncoding::Ansi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const InfoFileContent content = ParseInfoFile(c.bytes);
    EXPECT_EQ(content.Lines, c.lines);
    EXPECT_EQ(content.Encoding, c.encoding);
  }
}

TEST(InfoFileParse, BinaryGarbageAndLongLinesGiveLinesWithoutBreaksOrNuls) {
  QByteArray garbage;
  for (int i = 0; i < 4096; ++i) {
    // 7919 is odd, so every 256 steps go through all byte values once; the 4096 bytes hold each
    // value 16 times, NUL, CR and LF among them.
    garbage.append(static_cast<char>((i * 7919) & 0xFF));
  }
  const QByteArray longLine = "Name=" + QByteArray(1 << 20, 'x') + "\r\nAge=5";
  // Three bytes follow the mark, so the last UTF-16 unit is only half there. The literal is split
  // because \xFE followed directly by A would be read as one longer hex number.
  const QByteArray oddUtf16(
      "\xFF\xFE"
      "A=\0",
      5);
  for (const QByteArray& bytes : {garbage, longLine, oddUtf16}) {
    const InfoFileContent content = ParseInfoFile(bytes);
    for (const QString& line : content.Lines) {
      EXPECT_FALSE(line.contains(QChar(0)) || line.contains(u'\r') || line.contains(u'\n'));
    }
  }
  const QStringList lines = ParseInfoFile(longLine).Lines;
  // The full length shows that a line of a megabyte is not cut, and the name is found in another
  // letter case.
  EXPECT_EQ(ValueOfName(lines, u"name").size(), 1 << 20);
  EXPECT_EQ(ValueOfName(lines, u"AGE"), "5");
}

TEST(InfoFileValues, FirstLineWinsAndEmptyValueRemovesIt) {
  QStringList lines = {"no equals sign", "Name=first", "NAME=second", "Age=3"};
  EXPECT_EQ(IndexOfInfoName(lines, u"name"), 1);
  // A line without an equals sign has no name, so even its whole text does not find it.
  EXPECT_EQ(IndexOfInfoName(lines, u"no equals sign"), -1);
  EXPECT_EQ(ValueOfName(lines, u"nAmE"), "first");

  // The first match is replaced where it stands and takes the caller's spelling of the name; the
  // later NAME line is left alone. A new name goes to the end.
  SetInfoStoredValue(lines, "name", "new");
  EXPECT_EQ(lines, QStringList({"no equals sign", "name=new", "NAME=second", "Age=3"}));
  SetInfoStoredValue(lines, "Gender", "M");
  EXPECT_EQ(lines.last(), "Gender=M");
  SetInfoStoredValue(lines, "age", "");
  EXPECT_EQ(lines, QStringList({"no equals sign", "name=new", "NAME=second", "Gender=M"}));
  // An empty value for a name that is not there adds no line.
  SetInfoStoredValue(lines, "Missing", "");
  EXPECT_EQ(lines.size(), 4);
}

TEST(InfoFileWrite, AnsiOrUtf8WithMarkAndCrLfAfterEveryLine) {
  const QStringList lines = {"Name=Пётр", "Job=中"};
  // Ansi has no place for the Chinese character, so it is written as a question mark and cannot be
  // recovered; the UTF-8 form below keeps it. The last line gets its CR LF as well.
  EXPECT_EQ(FormatInfoFile(lines, InfoFileEncoding::Ansi),
            QByteArray("Name=\xCF\xB8\xF2\xF0\r\nJob=?\r\n"));
  EXPECT_EQ(
      FormatInfoFile(lines, InfoFileEncoding::Utf8Bom),
      QByteArray("\xEF\xBB\xBFName=\xD0\x9F\xD1\x91\xD1\x82\xD1\x80\r\nJob=\xE4\xB8\xAD\r\n"));
  EXPECT_EQ(FormatInfoFile({}, InfoFileEncoding::Ansi), QByteArray());
  // What is written reads back as the same lines.
  for (auto encoding : {InfoFileEncoding::Ansi, InfoFileEncoding::Utf8Bom}) {
    // A line with an empty value, B=, has to survive the round trip too.
    const InfoFileContent back = ParseInfoFile(FormatInfoFile({"A=Ж", "B="}, encoding));
    EXPECT_EQ(back.Lines, QStringList({"A=Ж", "B="}));
    EXPECT_EQ(back.Encoding, encoding);
  }
}

// A write that fails half-way (here: the file size limit, as on a full disk) leaves
// the old file whole and no temporary copy behind.
TEST(InfoFileWrite, FailedWriteKeepsTheOldFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString fileName = dir.filePath("Info.txt");
  ASSERT_TRUE(WriteInfoFile(fileName, {"Name=old"}, InfoFileEncoding::Ansi));
  EXPECT_EQ(ReadBytes(fileName), QByteArray("Name=old\r\n"));

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process when a write passes the limit. When it is ignored, the
  // write returns an error, which WriteInfoFile has to handle.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // Only the soft limit is lowered, so it can be raised again without special rights. The new file
  // would take 5 + 10000 + 2 = 10007 bytes, well over 4096.
  limited.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const bool written =
      WriteInfoFile(fileName, {"Name=" + QString(10000, u'x')}, InfoFileEncoding::Ansi);
  // Put back before the checks, because the limit holds for the whole process, including a test
  // log written to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(fileName), QByteArray("Name=old\r\n"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Info.txt"}));
  // A folder that does not exist makes the write fail.
  EXPECT_FALSE(WriteInfoFile(dir.filePath("missing/Info.txt"), {"A=1"}, InfoFileEncoding::Ansi));
}

}  // namespace
}  // namespace velmora
