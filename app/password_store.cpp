/*
 * Keeps the access password as a one-line text record and answers whether typed text matches it.
 * Load() comes first: it remembers the file path and settles on one of three states, from which
 * Check() works and which Change() moves to Stored. Hashing and parsing are free functions without
 * shared state: HashPassword() writes the form that ParseRecord() reads, and VerifyPassword()
 * derives a key again with the salt and count found in the record.
 */
#include "app/password_store.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/saved_file.h"
#include "storage/lang.h"

namespace velmora {
namespace {

constexpr char kScheme[] = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kMinIterations = 1000;  // below this a record is not ours
// A record from HashPassword() with the default count is 90 characters (13 + 6 + 24 + 44 and three
// separators), far below this limit.
constexpr qint64 kMaxFileBytes = 4096;

// Returns kKeyBytes bytes, or an empty array when OpenSSL reports failure; callers must test for
// that before using the key. The same password, salt and count give the same key, which is what
// verification rests on.
QByteArray Derive(const QString& password, const QByteArray& salt, int iterations) {
  const QByteArray text = password.toUtf8();
  QByteArray key(kKeyBytes, Qt::Uninitialized);
  if (PKCS5_PBKDF2_HMAC(text.constData(), static_cast<int>(text.size()),
                        reinterpret_cast<const unsigned char*>(salt.constData()),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(), kKeyBytes,
                        reinterpret_cast<unsigned char*>(key.data())) != 1) {
    return {};
  }
  return key;
}

struct TRecord {
  int iterations = 0;
  QByteArray salt;
  QByteArray key;
};

// The record's count of rounds, when it has the record's form; 0 otherwise.
qint64 RecordIterations(const QString& record) {
  const QStringList parts = record.trimmed().split(u'$');
  if (parts.size() != 4 || parts[0] != QLatin1StringView(kScheme)) {
    return 0;
  }
  bool ok = false;
  // Read as 64 bits so that a count too large for int is still seen: 3000000000 is returned here
  // and Load() can name it, while toInt() in ParseRecord() just fails.
  const qint64 iterations = parts[1].toLongLong(&ok);
  return ok ? iterations : 0;
}

std::optional<TRecord> ParseRecord(const QString& record) {
  const QStringList parts = record.trimmed().split(u'$');
  if (parts.size() != 4 || parts[0] != QLatin1StringView(kScheme)) {
    return std::nullopt;
  }
  TRecord r;
  bool ok = false;
  r.iterations = parts[1].toInt(&ok);
  // Both limits are inclusive: 1000 and 1000000 pass, 999 and 1000001 do not.
  if (!ok || r.iterations < kMinIterations || r.iterations > kMaxPasswordIterations) {
    return std::nullopt;
  }
  const auto salt =
      QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  const auto key =
      QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // A salt of 8 bytes or more is accepted although kSaltBytes are written, but the key must be
  // exactly kKeyBytes long because VerifyPassword() compares that many bytes.
  if (!salt || !key || salt.decoded.size() < 8 || key.decoded.size() != kKeyBytes) {
    return std::nullopt;
  }
  r.salt = salt.decoded;
  r.key = key.decoded;
  return r;
}

}  // namespace

// Returns an empty string when the random generator or the derivation fails, so no record is built
// on an unfilled salt. Base64 contains no '$', which keeps the result splittable into its four
// parts.
QString HashPassword(const QString& password, int iterations) {
  QByteArray salt(kSaltBytes, Qt::Uninitialized);
  if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1) {
    return {};
  }
  const QByteArray key = Derive(password, salt, iterations);
  if (key.isEmpty()) {
    return {};
  }
  return QStringLiteral("%1$%2$%3$%4")
      .arg(QLatin1StringView(kScheme))
      .arg(iterations)
      .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool IsPasswordRecord(const QString& record) {
  return ParseRecord(record).has_value();
}

bool VerifyPassword(const QString& password, const QString& record) {
  const std::optional<TRecord> r = ParseRecord(record);
  if (!r) {
    return false;
  }
  const QByteArray key = Derive(password, r->salt, r->iterations);
  // A failed derivation gives an empty array; the size test keeps the comparison from reading past
  // it.
  return key.size() == kKeyBytes &&
         CRYPTO_memcmp(key.constData(), r->key.constData(), kKeyBytes) == 0;
}

// Each call starts afresh, so nothing from an earlier file survives. The default applies only when
// the file does not exist: a file that is there but fails a test below leaves the store Broken,
// even if a default was given.
void TPasswordStore::Load(const QString& passwordFile,
                          const std::optional<QString>& defaultPassword) {
  file_ = passwordFile;
  record_.clear();
  defaultPassword_.clear();
  problem_.clear();
  const QFileInfo info(passwordFile);
  configured_ = info.exists() || defaultPassword.has_value();
  if (!info.exists()) {
    if (defaultPassword) {
      state_ = TState::Default;
      defaultPassword_ = *defaultPassword;
    } else {
      state_ = TState::Broken;
      problem_ = LangText(u"apf.err.nodefault",
                          QStringLiteral("Пароль не задан: в \"options.ini\" нет строки "
                                         "\"DefaultPassword=\", а файла \"Options.dat\" нет."));
    }
    return;
  }
  // Set before the tests, so that each early return below leaves the store refusing every
  // password.
  state_ = TState::Broken;
  const QString unreadable = LangText(
      u"apf.err.unreadable", QStringLiteral("Файл пароля \"Options.dat\" не читается: %1"));
  if (info.isDir()) {
    problem_ = unreadable.arg(LangText(u"apf.err.folder", QStringLiteral("это папка")));
    return;
  }
  if (!info.isFile()) {
    problem_ = unreadable.arg(LangText(u"apf.err.special", QStringLiteral("это не обычный файл")));
    return;
  }
  if (info.size() > kMaxFileBytes) {
    problem_ = unreadable.arg(
        LangText(u"apf.err.size", QStringLiteral("%1 байт, а файл пароля не бывает больше %2 байт"))
            .arg(info.size())
            .arg(kMaxFileBytes));
    return;
  }
  QFile file(passwordFile);
  QByteArray bytes;
  // The read is bounded too, in case the file has grown since its size was taken.
  if (file.open(QIODevice::ReadOnly)) {
    bytes = file.read(kMaxFileBytes + 1);
  }
  if (!file.isOpen() || file.error() != QFileDevice::NoError) {
    problem_ = unreadable.arg(file.errorString());
    return;
  }
  const QString text = QString::fromUtf8(bytes).trimmed();
  const qint64 iterations = RecordIterations(text);
  // Has to come before IsPasswordRecord(), which also refuses such counts but would lead to the
  // message about a damaged file.
  if (iterations > kMaxPasswordIterations) {
    // Checking it would hold the window for as long as the file asks.
    problem_ = LangText(u"apf.err.iterations",
                        QStringLiteral("Файл пароля \"Options.dat\" требует %1 повторов "
                                       "хеширования, а программа принимает не больше %2. Удалите "
                                       "его, чтобы вернуться к паролю по умолчанию из "
                                       "\"options.ini\"."))
                   .arg(iterations)
                   .arg(kMaxPasswordIterations);
    return;
  }
  if (!IsPasswordRecord(text)) {
    problem_ = LangText(u"apf.err.malformed",
                        QStringLiteral("Файл пароля \"Options.dat\" повреждён или записан в "
                                       "старом виде. Удалите его, чтобы вернуться к паролю "
                                       "по умолчанию из \"options.ini\"."));
    return;
  }
  state_ = TState::Stored;
  record_ = text;
}

bool TPasswordStore::Check(const QString& password) const {
  switch (state_) {
    case TState::Default: {
      // Compared without an early exit, so the time tells nothing of how much matched.
      const QByteArray a = password.toUtf8();
      const QByteArray b = defaultPassword_.toUtf8();
      // Sizes are compared first because CRYPTO_memcmp reads the same length from both sides.
      return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), a.size()) == 0;
    }
    case TState::Stored:
      return VerifyPassword(password, record_);
    case TState::Broken:
      return false;
  }
  return false;
}

// Does not ask for the old password; the change dialog checks it beforehand. The path comes from
// Load(), which also trims away the line end written here.
bool TPasswordStore::Change(const QString& password, QString* error) {
  const QString record = HashPassword(password);
  if (record.isEmpty()) {
    if (error != nullptr) {
      *error = QStringLiteral("the password could not be hashed");
    }
    return false;
  }
  // Whole or not at all: a failed save keeps the old file and the old password in force.
  if (!SaveWholeFile(file_, record.toLatin1() + "\r\n", error)) {
    return false;
  }
  // Memory follows only after the file is saved, so the two agree. The new password counts at
  // once, without another Load().
  state_ = TState::Stored;
  record_ = record;
  problem_.clear();
  configured_ = true;
  return true;
}

}  // namespace velmora
