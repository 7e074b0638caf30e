#pragma once

// The access password of the card's personal data, in "Options.dat". Only a salted, slow
// hash is kept (PBKDF2-HMAC-SHA256 over the whole UTF-8 text), compared in constant time:
// nothing on disk gives the password back. Without "Options.dat" the installation's
// default password applies ("DefaultPassword" in "options.ini"). A password file that
// cannot be read or makes no sense never turns into an empty password: the data stay
// hidden and the reason is told.

#include <QString>

#include <optional>

namespace velmora {

inline constexpr int kPasswordIterations = 310000;
// A record asking for more rounds is refused: checking it would hold the window for
// seconds or minutes at each attempt.
inline constexpr int kMaxPasswordIterations = 1000000;
inline constexpr char16_t kDefaultPasswordKey[] = u"DefaultPassword";

// "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>" for `password` with a fresh
// random salt.
QString HashPassword(const QString& password, int iterations = kPasswordIterations);

// True when `password` matches the hash record. A malformed record matches nothing.
bool VerifyPassword(const QString& password, const QString& record);

// Whether `record` is a hash record this program can check.
bool IsPasswordRecord(const QString& record);

class TPasswordStore {
 public:
  enum class TState {
    Default,  // no password file: the installation default applies
    Stored,   // a hash record from the password file
    Broken,   // no usable password: nothing opens the data (Problem() says why)
  };

  // Reads `passwordFile`; `defaultPassword` applies when the file does not exist (absent:
  // no default is configured).
  void Load(const QString& passwordFile, const std::optional<QString>& defaultPassword);

  TState State() const { return state_; }
  // Whether the installation protects the card at all: a password file (usable or not)
  // or a default password. Then the card's details start hidden.
  bool Configured() const { return configured_; }
  // Why no password opens the data (empty unless Broken), in the operator's language.
  QString Problem() const { return problem_; }
  bool Check(const QString& password) const;
  // Writes a hash of `password` to the password file (replaced atomically). On failure
  // the password in force stays and `error` says why.
  bool Change(const QString& password, QString* error = nullptr);

 private:
  QString file_;
  TState state_ = TState::Broken;
  bool configured_ = false;
  QString record_;           // Stored
  QString defaultPassword_;  // Default
  QString problem_;
};

}  // namespace velmora
