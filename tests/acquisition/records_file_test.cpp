/*
 * Exercises the life of a record file: its name and header are built, time and value pairs are
 * appended through a handle, the handle is closed, and the file is mapped for reading. The fixture
 * gives each test a folder of its own, while the name and header tests need no disk. Later tests
 * cover a file still open for recording, an unusable handle, and files that are empty, cut short
 * or without a proper header.
 */
#include "acquisition/record_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/file_bytes.h"

namespace velmora {
namespace {

using test::ReadBytes;
using test::WriteBytes;

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Temp.isValid());
    Prefix = Temp.path() + "/Testblock0001/";
    ASSERT_TRUE(QDir().mkpath(Prefix));
  }
  QTemporaryDir Temp;
  QString Prefix;
};

// The prefix is joined to the stem with no separator, so it must bring its own slash or a tail
// such as 2_; an empty extension drops the dot too.
TEST(RecordFileName, PrefixStemAndExtension) {
  EXPECT_EQ(RecordFileName("/d/Testblock0001/", "ECG"), "/d/Testblock0001/ECG.bfd");
  EXPECT_EQ(RecordFileName("/d/Testblock0001/2_", "RR", "bfd"), "/d/Testblock0001/2_RR.bfd");
  EXPECT_EQ(RecordFileName("/d/Testblock0001/", "badrr", ""), "/d/Testblock0001/badrr");
}

// The lengths are explicit so that the closing NUL counts: 37 bytes up to the equals sign after
// Patient, 9 for the name, 2 for the line end, 6 for the DATA tag and 1 for the NUL make 55.
TEST(RecordFileHeader, OwnerNameInWindows1251) {
  EXPECT_EQ(RecordFileHeader("Ziveduzud"),
            QByteArray("ECG DATA FILE\r\nVersion=1.01\r\nPatient=Ziveduzud\r\n<DATA>\0", 55));
  // Each Cyrillic letter takes one byte, and the character the code page lacks becomes a question
  // mark, so the name adds 3 bytes to the 46 of an empty one.
  EXPECT_EQ(RecordFileHeader("Ия中"),
            QByteArray("ECG DATA FILE\r\nVersion=1.01\r\nPatient=\xC8\xFF?\r\n<DATA>\0", 49));
  EXPECT_EQ(RecordFileHeader(""),
            QByteArray("ECG DATA FILE\r\nVersion=1.01\r\nPatient=\r\n<DATA>\0", 46));
  // A NUL in the name would end the header early and shift every record.
  EXPECT_EQ(RecordFileHeader(QString("A") + QChar(0) + "B"), RecordFileHeader("AB"));
}

TEST_F(RecordFileTest, WrittenPairsAreLittleEndianFloatsAfterTheHeader) {
  const int handle = CreateRecordFile(Prefix, "RR", "Ziveduzud");
  ASSERT_NE(handle, kInvalidRecordHandle);
  EXPECT_TRUE(WriteRecord(handle, 1.5f, 812.25f));
  EXPECT_TRUE(WriteRecord(handle, 2.25f, -3.0f));
  CloseRecordFile(handle);

  const QByteArray header = RecordFileHeader("Ziveduzud");
  const QByteArray bytes = ReadBytes(Prefix + "RR.bfd");
  ASSERT_EQ(bytes.size(), header.size() + 16);
  EXPECT_TRUE(bytes.startsWith(header));
  // A record is two 4-byte floats: 1.5 is 0x3FC00000 and 812.25 is 0x444B1000, each stored lowest
  // byte first.
  EXPECT_EQ(bytes.mid(header.size(), 8), QByteArray("\x00\x00\xC0\x3F\x00\x10\x4B\x44", 8));

  RecordViewPtr view(MapRecordFile(Prefix + "RR.bfd"));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->Size, static_cast<std::size_t>(bytes.size()));
  EXPECT_EQ(view->Records - view->Base, header.size());
  ASSERT_EQ(view->Count, 2u);
  EXPECT_EQ(view->At(0).Time, 1.5f);
  EXPECT_EQ(view->At(0).Value, 812.25f);
  EXPECT_EQ(view->At(1).Time, 2.25f);
  EXPECT_EQ(view->At(1).Value, -3.0f);
}

TEST_F(RecordFileTest, FileBeingRecordedCannotBeMappedOrRecordedAgain) {
  const QString name = RecordFileName(Prefix, "ECG");
  const int handle = CreateRecordFile(Prefix, "ECG", "A");
  ASSERT_NE(handle, kInvalidRecordHandle);
  EXPECT_EQ(MapRecordFile(name), nullptr);
  EXPECT_EQ(CreateRecordFile(Prefix, "ECG", "B"), kInvalidRecordHandle);
  EXPECT_TRUE(WriteRecord(handle, 0.002f, 10.0f));  // still ours
  CloseRecordFile(handle);

  RecordViewPtr view(MapRecordFile(name));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->Count, 1u);
  // A new recording replaces the file; the reader's mapping keeps the old contents.
  const int again = CreateRecordFile(Prefix, "ECG", "B");
  ASSERT_NE(again, kInvalidRecordHandle);
  EXPECT_EQ(view->At(0).Value, 10.0f);
  CloseRecordFile(again);
  // With no record written the new file is the bare header, so nothing of the earlier record
  // remains.
  EXPECT_EQ(ReadBytes(name), RecordFileHeader("B"));
}

TEST_F(RecordFileTest, InvalidHandleWritesNothing) {
  EXPECT_EQ(CreateRecordFile(Temp.path() + "/missing/", "RR", "A"), kInvalidRecordHandle);
  EXPECT_FALSE(WriteRecord(kInvalidRecordHandle, 1.0f, 2.0f));
  CloseRecordFile(kInvalidRecordHandle);
}

TEST_F(RecordFileTest, MappingOddFiles) {
  const QByteArray header = RecordFileHeader("X");
  const QByteArray record("\x00\x00\x80\x3F\x00\x00\x00\x40", 8);  // (1, 2)
  // Records start after the first NUL and count only when whole: 8 + 5 bytes give one record, and
  // a leading NUL puts the first record at byte 1. Without a NUL the file still maps but has no
  // records, whatever follows the tag.
  struct Case {
    const char* what;
    QByteArray bytes;
    bool mapped;
    std::size_t count;
  } cases[] = {
      {"empty", QByteArray(), false, 0},
      {"header only", header, true, 0},
      {"no NUL byte", QByteArray("ECG DATA FILE\r\n<DATA>12345678"), true, 0},
      {"cut mid-record", header + record + record.left(5), true, 1},
      {"NUL first", QByteArray(1, '\0') + record + record, true, 2},
      {"just a NUL", QByteArray(1, '\0'), true, 0},
      {"NULs in the records", header + QByteArray(16, '\0'), true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString name = Prefix + "case.bfd";
    WriteBytes(name, c.bytes);
    RecordViewPtr view(MapRecordFile(name));
    ASSERT_EQ(view != nullptr, c.mapped);
    if (view) {
      EXPECT_EQ(view->Count, c.count);
      EXPECT_LE(view->Records + view->Count * kRecordSize, view->Base + view->Size);
      if (c.count > 0 && c.bytes.startsWith(header + record)) {
        EXPECT_EQ(view->At(0).Time, 1.0f);
        EXPECT_EQ(view->At(0).Value, 2.0f);
      }
    }
  }
  EXPECT_EQ(MapRecordFile(Prefix + "missing.bfd"), nullptr);
  EXPECT_EQ(MapRecordFile(Temp.path()), nullptr);  // a folder
  UnmapRecordFile(nullptr);
}

}  // namespace
}  // namespace velmora
