// Replacing a whole file from Qt code on a disk that is full, and in a folder that is not
// there: the old file stays and the reason is given; a replaced file keeps its permissions.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/saved_file.h"
#include "tests/support/small_disk.h"

namespace velmora {
namespace {

QByteArray Bytes(const QString& file) {
  QFile in(file);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(unreadable)");
}

TEST(SavedFile, AFailedSaveKeepsTheOldFileAndSaysWhy) {
  test::TSmallDisk disk(64);
  if (!disk.Mounted())
    GTEST_SKIP() << "a tmpfs cannot be mounted here";
  const QString folder = QString::fromStdString(disk.Path().string());
  const QString file = folder + QStringLiteral("/Options.dat");
  QString error;
  ASSERT_TRUE(SaveWholeFile(file, "old\r\n", &error)) << error.toStdString();
  EXPECT_EQ(Bytes(file), "old\r\n");

  disk.Fill(4096);
  EXPECT_FALSE(SaveWholeFile(file, QByteArray(3 * 4096, 'n'), &error));
  EXPECT_TRUE(error.startsWith(file + QStringLiteral(": "))) << error.toStdString();
  EXPECT_TRUE(error.contains(QStringLiteral("No space left on device"))) << error.toStdString();
  EXPECT_EQ(Bytes(file), "old\r\n");
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
  names.sort();
  EXPECT_EQ(names, QStringList({QStringLiteral("Options.dat"), QStringLiteral("filler")}))
      << names.join(u' ').toStdString();

  EXPECT_FALSE(SaveWholeFile(folder + QStringLiteral("/no/such/x"), "x", &error));
  EXPECT_TRUE(error.contains(QStringLiteral("/no/such/x: "))) << error.toStdString();

  QFile::remove(folder + QStringLiteral("/filler"));
  ASSERT_TRUE(SaveWholeFile(file, QByteArray(3 * 4096, 'n'), &error)) << error.toStdString();
  EXPECT_EQ(Bytes(file), QByteArray(3 * 4096, 'n'));
}

// A settings file made private by its owner stays private when the program rewrites it,
// and a new file gets what a plain new file would.
TEST(SavedFile, AReplacedFileKeepsItsPermissions) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("Options.dat"));
  QString error;
  ASSERT_TRUE(SaveWholeFile(file, "old", &error)) << error.toStdString();
  const QFileDevice::Permissions fresh = QFile::permissions(file);
  EXPECT_TRUE(fresh & QFileDevice::WriteOwner);

  const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadUser | QFileDevice::WriteUser;
  ASSERT_TRUE(QFile::setPermissions(file, owner));
  ASSERT_TRUE(SaveWholeFile(file, "new", &error)) << error.toStdString();
  EXPECT_EQ(Bytes(file), "new");
  EXPECT_EQ(QFile::permissions(file), owner);
}

}  // namespace
}  // namespace velmora
