/*
 * Opens a named POSIX shared memory object for the current user and reads, writes and grows it
 * through its descriptor. Open builds the per-user path, creates or attaches, then checks type,
 * owner and mode; a refusal there goes through Fail, which closes the descriptor and records the
 * reason. Size, Grow, Read and Write use that descriptor and leave Error() and Problem() alone, so
 * only their return values tell of a failure. Moves hand the descriptor over and leave -1 behind,
 * so it is closed once.
 */
#include "platform/sharedmem/shared_object.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace velmora {

namespace {

constexpr mode_t kPrivateMode = 0600;

// The mask drops the file type and keeps the rest: 0100644 prints as "0644", which fits in 8 bytes
// with its terminator.
std::string ModeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

}  // namespace

SharedObject::SharedObject(SharedObject&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      created_(std::exchange(other.created_, false)),
      error_(std::exchange(other.error_, 0)),
      problem_(std::move(other.problem_)),
      path_(std::move(other.path_)) {}

SharedObject& SharedObject::operator=(SharedObject&& other) noexcept {
  // Without this test a self-move would close the descriptor it is about to take.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    created_ = std::exchange(other.created_, false);
    error_ = std::exchange(other.error_, 0);
    problem_ = std::move(other.problem_);
    path_ = std::move(other.path_);
  }
  return *this;
}

// The name must not be null; Open tests that before calling.
std::string SharedObject::SystemName(const char* name) {
  return "/" + std::string(name) + "." + std::to_string(static_cast<unsigned>(getuid()));
}

bool SharedObject::Remove(const char* name) {
  return shm_unlink(SystemName(name).c_str()) == 0;
}

// Returns false so that Open can end with it in one statement. The message is built by the caller,
// before close() here could change errno.
bool SharedObject::Fail(int error, std::string problem) {
  if (fd_ >= 0) {
    close(fd_);
  }
  fd_ = -1;
  created_ = false;
  error_ = error;
  problem_ = std::move(problem);
  return false;
}

bool SharedObject::Open(const char* name) {
  Close();
  path_.clear();
  if (name == nullptr || *name == '\0' || std::strchr(name, '/') != nullptr) {
    return Fail(EINVAL, "no usable shared memory name");
  }
  path_ = SystemName(name);
  // Exclusive first, to know whether this process made it; an object removed between the
  // two calls is made again.
  for (int attempt = 0; attempt < 3 && fd_ < 0; ++attempt) {
    fd_ = shm_open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateMode);
    if (fd_ >= 0) {
      created_ = true;
      break;
    }
    // Only "it exists already" leads on to the second open, which has no O_CREAT and so cannot
    // make an object unnoticed.
    if (errno != EEXIST) {
      return Fail(errno, path_ + ": " + std::strerror(errno));
    }
    fd_ = shm_open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd_ < 0 && errno == ELOOP) {
      return Fail(ELOOP, path_ + " is a link, not an object of its own");
    }
    if (fd_ < 0 && errno != ENOENT) {
      return Fail(errno, path_ + ": " + std::strerror(errno));
    }
  }
  // Reached without a descriptor when all three rounds found the object present and then gone.
  if (fd_ < 0) {
    return Fail(ENOENT, path_ + ": " + std::strerror(ENOENT));
  }
  // The creation mode passed the umask; ours is private whatever that was.
  if (created_ && fchmod(fd_, kPrivateMode) != 0) {
    return Fail(errno, path_ + ": " + std::strerror(errno));
  }
  struct stat info {};
  // The checks below ask the descriptor, not the path, so they describe the very object that later
  // reads and writes use.
  if (fstat(fd_, &info) != 0) {
    return Fail(errno, path_ + ": " + std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) {
    return Fail(EPERM, path_ + " is not a shared memory object");
  }
  if (info.st_uid != geteuid()) {
    return Fail(EPERM, path_ + " is owned by user " + std::to_string(info.st_uid) +
                           ", not by this user (" + std::to_string(geteuid()) + ")");
  }
  if ((info.st_mode & 07777) != kPrivateMode) {
    return Fail(EPERM, path_ + " has mode " + ModeText(info.st_mode) + ", not 0600");
  }
  error_ = 0;
  problem_.clear();
  return true;
}

void SharedObject::Close() {
  if (fd_ >= 0) {
    close(fd_);
  }
  fd_ = -1;
  created_ = false;
}

int64_t SharedObject::Size() const {
  struct stat info {};
  if (fd_ < 0 || fstat(fd_, &info) != 0) {
    return -1;
  }
  return static_cast<int64_t>(info.st_size);
}

bool SharedObject::Grow(uint64_t size) {
  const int64_t now = Size();
  if (now < 0) {
    return false;
  }
  // The cast is sound because a negative size has returned above. With 4096 bytes now, a request
  // for 100 succeeds without a system call.
  return static_cast<uint64_t>(now) >= size || ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

bool SharedObject::Read(uint64_t offset, std::span<std::byte> bytes) const {
  size_t done = 0;
  while (done < bytes.size()) {
    // A short read goes on where it stopped: 10 bytes at offset 4, of which 6 arrive, leave 4 to
    // read at offset 10.
    const ssize_t got =
        pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return false;  // the object ends here, or the system refuses
    }
    done += static_cast<size_t>(got);
  }
  return true;
}

bool SharedObject::Write(uint64_t offset, std::span<const std::byte> bytes) const {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put =
        pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) {
      continue;
    }
    // Zero counts as failure too; retrying it could loop for ever.
    if (put <= 0) {
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace velmora
