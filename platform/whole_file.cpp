/*
 * Reads regular files in chunks and replaces files through a locked temporary that is renamed over
 * the destination. ReadWholeFile drives TInputFile and adds a size limit. TAtomicFile expects
 * Open, then any number of Write calls, then Commit; a new Open or the destructor discards what
 * was not committed. RemoveAbandonedTemporaries finds leftovers by the same prefix, tail length
 * and lock that TAtomicFile::Open uses, so these must change together.
 */
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace velmora {
namespace {

// A code of 0 means that there is no system reason, and the text then ends with `what`.
std::string Failure(const std::filesystem::path& file, std::string_view what, int code) {
  std::string text = file.string();
  text += ": ";
  text += what;
  if (code != 0) {
    text += ": ";
    text += std::strerror(code);
  }
  return text;
}

// TAtomicFile's new file for a destination: hidden, beside it, a 6-character tail.
std::string TemporaryPrefix(const std::filesystem::path& destination) {
  // For "dir/options.ini" this is ".options.ini.", to which Open adds the tail that mkostemp fills
  // in.
  return "." + destination.filename().string() + ".";
}
// Must equal the number of X in the pattern of TAtomicFile::Open, or leftovers are no longer
// recognised.
constexpr std::size_t kTemporaryTail = 6;

// Flushes a folder's entry list so that a rename in it survives a crash.
void SyncFolder(const std::filesystem::path& folder) {
  // A destination without a folder part has an empty parent path, which open() would refuse.
  const std::string name = folder.empty() ? std::string(".") : folder.string();
  const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A failure is passed over: the rename has been done by then and the new content is in place.
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

TInputFile::~TInputFile() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

bool TInputFile::Open(const std::filesystem::path& file, std::string& error) {
  if (fd_ >= 0) {
    ::close(fd_);
  }
  file_ = file;
  // Non-blocking so that opening a FIFO without a writer does not wait; cleared below.
  fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) {
    error = Failure(file, "cannot open", errno);
    return false;
  }
  struct stat info {};
  const bool known = ::fstat(fd_, &info) == 0;
  if (!known || !S_ISREG(info.st_mode)) {
    // A failed fstat has an errno to report, a wrong file type has none. The text is made before
    // close() can change errno.
    if (!known) {
      error = Failure(file, "cannot open", errno);
    } else {
      error = Failure(file,
                      S_ISDIR(info.st_mode) ? "is a folder, not a file" : "not a regular file", 0);
    }
    ::close(fd_);
    // Keeps the destructor from closing the same number again, which might by then belong to
    // another file.
    fd_ = -1;
    return false;
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  size_ = static_cast<std::uintmax_t>(info.st_size);
  return true;
}

std::ptrdiff_t TInputFile::Read(char* buffer, std::size_t size, std::string& error) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, size);
    if (got >= 0) {
      return got;
    }
    if (errno != EINTR) {
      error = Failure(file_, "read error", errno);
      return -1;
    }
  }
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& error,
                   std::size_t maxBytes) {
  // The output is emptied here and again on later failures, so a false result never comes with
  // partial content.
  bytes.clear();
  TInputFile in;
  if (!in.Open(file, error)) {
    return false;
  }
  // Refuses by the size at opening, before the reserve below allocates anything. A file of exactly
  // maxBytes passes.
  if (in.Size() > maxBytes) {
    error = Failure(file, "too large (" + std::to_string(in.Size()) + " bytes)", 0);
    return false;
  }
  bytes.reserve(static_cast<std::size_t>(in.Size()));
  char buffer[65536];
  for (;;) {
    const std::ptrdiff_t got = in.Read(buffer, sizeof buffer, error);
    if (got < 0) {
      bytes.clear();
      return false;
    }
    if (got == 0) {
      return true;
    }
    // With a limit of 100, a file of 90 bytes at opening that yields 120 is stopped here, before
    // the append.
    if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
      error = Failure(file, "too large", 0);  // it grew while being read
      bytes.clear();
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat first {};
  struct stat second {};
  // stat follows symbolic links, so a link and its target count as the same file. If either cannot
  // be examined the answer is false.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool RemoveFileIfPresent(const std::filesystem::path& file, std::string& error) {
  if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
    error = Failure(file, "cannot delete", errno);
    return false;
  }
  return true;
}

TAtomicFile::~TAtomicFile() {
  Discard();
}

bool TAtomicFile::Open(const std::filesystem::path& destination, std::string& error) {
  // Drops an uncommitted file of an earlier Open, so one object can serve several saves in turn.
  Discard();
  destination_ = destination;
  // The temporary sits in the destination's folder because rename cannot cross file systems.
  // mkostemp writes the chosen name back into this string.
  std::string pattern =
      (destination.parent_path() / (TemporaryPrefix(destination) + "XXXXXX")).string();
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error = Failure(destination, "cannot create", errno);
    return false;
  }
  // Set only after the file exists, so Discard never unlinks a name that this object did not
  // create.
  temporary_ = pattern;
  // Held until closed: the new file is not abandoned while this writer lives. A file
  // system without locks still gets its file, only without that protection.
  ::flock(fd_, LOCK_EX | LOCK_NB);
  // A file replaced keeps its permissions; a new one gets those a plain new file would
  // (mkostemp gives 0600).
  struct stat existing {};
  if (::stat(destination.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    ::fchmod(fd_, existing.st_mode & 07777);
  } else {
    // The umask can be read only by setting it, hence the second call that puts it back. A mask of
    // 022 gives 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
  }
  return true;
}

bool TAtomicFile::Write(std::string_view bytes, std::string& error) {
  if (fd_ < 0) {
    error = Failure(destination_, "not open for writing", 0);
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      // A write of zero bytes sets no errno, so it is reported as a full disk. The temporary
      // remains until Discard or the destructor.
      error = Failure(destination_, "write error", written < 0 ? errno : ENOSPC);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool TAtomicFile::Commit(std::string& error) {
  if (fd_ < 0) {
    error = Failure(destination_, "not open for writing", 0);
    return false;
  }
  // Must come before the rename; otherwise a crash could leave the destination's name on data that
  // never reached the disk.
  if (::fsync(fd_) != 0) {
    error = Failure(destination_, "write error", errno);
    Discard();
    return false;
  }
  const int fd = fd_;
  // Cleared before the close is judged, so that Discard after a failed close only unlinks and does
  // not close twice.
  fd_ = -1;
  if (::close(fd) != 0) {
    error = Failure(destination_, "write error", errno);
    Discard();
    return false;
  }
  if (::rename(temporary_.c_str(), destination_.c_str()) != 0) {
    error = Failure(destination_, "cannot replace", errno);
    Discard();
    return false;
  }
  // The temporary name no longer exists; forgetting it leaves the destructor nothing to unlink.
  temporary_.clear();
  SyncFolder(destination_.parent_path());
  return true;
}

void TAtomicFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
}

std::size_t RemoveAbandonedTemporaries(const std::filesystem::path& destination) {
  const std::string prefix = TemporaryPrefix(destination);
  const std::filesystem::path folder =
      destination.parent_path().empty() ? std::filesystem::path(".") : destination.parent_path();
  std::size_t removed = 0;
  // Errors go to `ec` instead of being thrown; the first one ends the walk and the count so far is
  // returned.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For "a.ini" the prefix ".a.ini." has 7 characters, so only names of 13 qualify and
    // ".a.ini.bak" is left alone.
    if (name.size() != prefix.size() + kTemporaryTail || !name.starts_with(prefix)) {
      continue;
    }
    // O_NOFOLLOW passes over links, and O_NONBLOCK keeps a FIFO of a matching name from holding up
    // the walk.
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
      continue;
    }
    // The tests below run left to right, so the unlink happens only once the lock is taken.
    // Closing the descriptor releases it.
    struct stat info {};
    // A writer that still lives holds the lock; then the file is not ours to remove.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::unlink(it->path().c_str()) == 0) {
      ++removed;
    }
    ::close(fd);
  }
  return removed;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string& error) {
  TAtomicFile out;
  // The first failing step skips the rest, and the destructor of `out` then removes the temporary.
  return out.Open(file, error) && out.Write(bytes, error) && out.Commit(error);
}

}  // namespace velmora
