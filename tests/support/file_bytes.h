#pragma once

// Whole-file reads and writes for tests that check or plant exact bytes.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace velmora::test {

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadBytes(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file with `bytes`; a file that cannot be opened fails the test.
inline void WriteBytes(const QString& fileName, const QByteArray& bytes) {
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

}  // namespace velmora::test
