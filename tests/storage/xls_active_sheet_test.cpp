#include "storage/xls_active_sheet.h"

#include <gtest/gtest.h>

#include <QFile>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace velmora {
namespace {

QByteArray Fixture(const char* name) {
  QFile f(QStringLiteral(VELMORA_LANG_FIXTURES "/") + QLatin1StringView(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(XlsActiveSheet, ReadsTheActiveTabAndSheetNames) {
  struct Case {
    const char* file;
    int activeTab;
    QStringList names;
  } cases[] = {
      {"main.xls", 0, {"Texts"}},
      {"active.xls", 1, {"Old", "Current"}},
      {"mini.xls", 1, {"A", "Б"}},  // a small workbook stream inside the mini stream
  };
  for (const Case& c : cases) {
    const QByteArray bytes = Fixture(c.file);
    ASSERT_FALSE(bytes.isEmpty()) << c.file;
    const TXlsActiveSheet sheet = ReadXlsActiveSheet(bytes);
    EXPECT_EQ(sheet.ActiveTab, c.activeTab) << c.file;
    EXPECT_EQ(sheet.SheetNames, c.names) << c.file;
    EXPECT_EQ(sheet.ActiveName(), c.names[c.activeTab]) << c.file;
  }
}

TEST(XlsActiveSheet, AnythingElseIsUnknown) {
  const QByteArray workbook = Fixture("active.xls");
  QByteArray loop = workbook;
  // Point the first FAT entry of the directory chain at itself.
  const auto dirSector = static_cast<unsigned char>(workbook[0x30]);
  const qsizetype fatOffset = 512 * (1 + static_cast<unsigned char>(workbook[0x4C]));
  loop[fatOffset + 4 * dirSector] = static_cast<char>(dirSector);
  loop[fatOffset + 4 * dirSector + 1] = 0;
  loop[fatOffset + 4 * dirSector + 2] = 0;
  loop[fatOffset + 4 * dirSector + 3] = 0;
  const QByteArray cases[] = {
      QByteArray(),        QByteArray("plain text, no workbook"),
      workbook.left(512),  // header only
      workbook.left(1024), QByteArray(4096, '\xFF'),
  };
  for (const QByteArray& bytes : cases) {
    const TXlsActiveSheet sheet = ReadXlsActiveSheet(bytes);
    EXPECT_EQ(sheet.ActiveTab, -1) << bytes.size();
    EXPECT_EQ(sheet.ActiveName(), QString());
  }
  // A chain that loops ends; the result may be anything but must come back.
  (void)ReadXlsActiveSheet(loop);
}

}  // namespace
}  // namespace velmora
