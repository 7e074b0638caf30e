#include "platform/sharedmem/shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace velmora {

SharedMemory::SharedMemory(SharedMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      created_(std::exchange(other.created_, false)),
      error_(std::exchange(other.error_, 0)) {}

SharedMemory& SharedMemory::operator=(SharedMemory&& other) noexcept {
  if (this != &other) {
    Close();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    created_ = std::exchange(other.created_, false);
    error_ = std::exchange(other.error_, 0);
  }
  return *this;
}

std::string SharedMemory::SystemName(const char* name) {
  return "/" + std::string(name) + "." + std::to_string(static_cast<unsigned>(getuid()));
}

bool SharedMemory::Open(const char* name, std::size_t size) {
  Close();
  if (name == nullptr || *name == '\0' || std::strchr(name, '/') != nullptr || size == 0) {
    error_ = EINVAL;
    return false;
  }
  const std::string path = SystemName(name);
  // Exclusive first, to know whether this process made it.
  bool created = true;
  int fd = shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    created = false;
    fd = shm_open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  }
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    error_ = errno;
    close(fd);
    return false;
  }
  // Only ever grows: a process that asks for less must not cut off another's view.
  if (info.st_size < static_cast<off_t>(size) && ftruncate(fd, static_cast<off_t>(size)) != 0) {
    error_ = errno;
    close(fd);
    return false;
  }
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  const int mapError = errno;
  close(fd);  // the mapping keeps the object
  if (memory == MAP_FAILED) {
    error_ = mapError;
    return false;
  }
  data_ = memory;
  size_ = size;
  created_ = created;
  error_ = 0;
  return true;
}

void SharedMemory::Close() {
  if (data_ != nullptr) {
    munmap(data_, size_);
  }
  data_ = nullptr;
  size_ = 0;
  created_ = false;
}

bool SharedMemory::Remove(const char* name) {
  return shm_unlink(SystemName(name).c_str()) == 0;
}

}  // namespace velmora
