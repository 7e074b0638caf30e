// The access password: a slow salted hash on disk, the installation default from
// "options.ini", and password files that never turn into an empty password.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include "app/password_store.h"

using namespace velmora;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

TEST(PasswordHash, SlowSaltedAndExact) {
  EXPECT_GE(kPasswordIterations, 100000);
  const QString record = HashPassword(QStringLiteral("секрет"));
  EXPECT_TRUE(record.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(kPasswordIterations)));
  EXPECT_FALSE(record.contains(QStringLiteral("секрет")));
  EXPECT_NE(record, HashPassword(QStringLiteral("секрет")));  // a fresh salt each time
  EXPECT_TRUE(VerifyPassword(QStringLiteral("секрет"), record));
  EXPECT_FALSE(VerifyPassword(QStringLiteral("СЕКРЕТ"), record));
  EXPECT_FALSE(VerifyPassword(QString(), record));

  // Characters that share their low 8 bits are different passwords (the whole UTF-8 text
  // counts), and so are long passwords that differ only in their last character.
  const QString a = QString(QChar(0x0441));  // "с" and "A" share the low byte 0x41
  EXPECT_FALSE(VerifyPassword(QStringLiteral("A"), HashPassword(a, 1000)));
  const QString longA = QString(400, u'x') + u'a';
  const QString longB = QString(400, u'x') + u'b';
  EXPECT_FALSE(VerifyPassword(longB, HashPassword(longA, 1000)));
  EXPECT_TRUE(VerifyPassword(QString(), HashPassword(QString(), 1000)));

  for (const char* bad : {"", "pbkdf2-sha256$1000$", "pbkdf2-sha256$10$c2FsdHNhbHQ=$AAAA",
                          "md5$1000$c2FsdHNhbHQ=$AAAA", "pbkdf2-sha256$999999999999$a$b"}) {
    EXPECT_FALSE(IsPasswordRecord(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(VerifyPassword(QString(), QString::fromLatin1(bad))) << bad;
  }
}

TEST(PasswordStore, DefaultThenChangedAcrossRestarts) {
  QTemporaryDir dir;
  const QString file = dir.path() + QStringLiteral("/Options.dat");
  TPasswordStore store;
  store.Load(file, QStringLiteral("velmora"));
  EXPECT_EQ(store.State(), TPasswordStore::TState::Default);
  EXPECT_TRUE(store.Check(QStringLiteral("velmora")));
  EXPECT_FALSE(store.Check(QStringLiteral("velmor")));
  EXPECT_FALSE(store.Check(QString()));

  ASSERT_TRUE(store.Change(QString()));  // an empty password is a password like any other
  TPasswordStore restarted;
  restarted.Load(file, QStringLiteral("velmora"));
  EXPECT_EQ(restarted.State(), TPasswordStore::TState::Stored);
  EXPECT_TRUE(restarted.Check(QString()));
  EXPECT_FALSE(restarted.Check(QStringLiteral("velmora")));
  QFile stored(file);
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  EXPECT_TRUE(IsPasswordRecord(QString::fromLatin1(stored.readAll())));
}

TEST(PasswordStore, UnusableFilesAndMissingDefaultOpenNothing) {
  QTemporaryDir dir;
  const QString file = dir.path() + QStringLiteral("/Options.dat");
  struct TCase {
    const char* name;
    QByteArray bytes;
  };
  // The old scrambled form (16-bit units), an empty file and text that is no record.
  const TCase cases[] = {
      {"scrambled", QByteArray("\x12\x34\x56\x78", 4)},
      {"empty", QByteArray()},
      {"garbage", QByteArray("pbkdf2-sha256$nope")},
  };
  for (const TCase& c : cases) {
    WriteFile(file, c.bytes);
    TPasswordStore store;
    store.Load(file, QStringLiteral("velmora"));
    EXPECT_EQ(store.State(), TPasswordStore::TState::Broken) << c.name;
    EXPECT_FALSE(store.Problem().isEmpty()) << c.name;
    EXPECT_FALSE(store.Check(QString())) << c.name;
    EXPECT_FALSE(store.Check(QStringLiteral("velmora"))) << c.name;
  }
  QFile::remove(file);

  // The reason names what is wrong, never "?"; a record asking for more rounds than the
  // program takes is refused before a single round is run (checking it would hold the
  // window for a minute at each attempt).
  const QByteArray slow =
      "pbkdf2-sha256$100000000$c2FsdHNhbHRzYWx0c2FsdA==$" + QByteArray(32, 'k').toBase64() + "\r\n";
  struct TReason {
    const char* name;
    std::function<void()> make;
    const char* says;
  };
  const TReason reasons[] = {
      {"folder", [&] { ASSERT_TRUE(QDir().mkpath(file)); }, "папка"},
      {"oversized", [&] { WriteFile(file, QByteArray(5000, 'x')); }, "5000"},
      {"too slow", [&] { WriteFile(file, slow); }, "100000000"},
  };
  for (const TReason& r : reasons) {
    QDir(file).removeRecursively();
    QFile::remove(file);
    r.make();
    TPasswordStore store;
    store.Load(file, QStringLiteral("velmora"));
    EXPECT_EQ(store.State(), TPasswordStore::TState::Broken) << r.name;
    EXPECT_TRUE(store.Configured()) << r.name;
    EXPECT_TRUE(store.Problem().contains(QString::fromUtf8(r.says)))
        << r.name << " " << store.Problem().toStdString();
    EXPECT_FALSE(store.Problem().contains(u'?')) << r.name;
    EXPECT_FALSE(store.Check(QStringLiteral("velmora"))) << r.name;
  }
  QDir(file).removeRecursively();
  QFile::remove(file);
  EXPECT_TRUE(IsPasswordRecord(
      HashPassword(QString(), 1000)
          .replace(QStringLiteral("$1000$"), QStringLiteral("$%1$").arg(kMaxPasswordIterations))));
  EXPECT_FALSE(
      IsPasswordRecord(HashPassword(QString(), 1000)
                           .replace(QStringLiteral("$1000$"),
                                    QStringLiteral("$%1$").arg(kMaxPasswordIterations + 1))));

  TPasswordStore noDefault;
  noDefault.Load(file, std::nullopt);
  EXPECT_EQ(noDefault.State(), TPasswordStore::TState::Broken);
  EXPECT_FALSE(noDefault.Configured());  // no password at all: nothing to hide behind
  EXPECT_FALSE(noDefault.Check(QString()));
  EXPECT_FALSE(noDefault.Problem().isEmpty());

  // A file that cannot be replaced keeps the password in force.
  TPasswordStore store;
  store.Load(dir.path() + QStringLiteral("/missing/Options.dat"), QStringLiteral("pw"));
  QString error;
  EXPECT_FALSE(store.Change(QStringLiteral("new"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(store.Check(QStringLiteral("pw")));
}

}  // namespace
