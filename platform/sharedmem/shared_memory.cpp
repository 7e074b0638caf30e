/*
 * Maps a named shared memory object and keeps only the mapping. Open uses a local SharedObject to
 * get and grow the object, maps its descriptor and lets it go; from then on data_ and size_ carry
 * the open state until Close unmaps them.
 */
#include "platform/sharedmem/shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/sharedmem/shared_object.h"

namespace velmora {

// The source is left closed, so its destructor does not unmap the memory that now belongs here.
SharedMemory::SharedMemory(SharedMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      created_(std::exchange(other.created_, false)),
      error_(std::exchange(other.error_, 0)),
      problem_(std::move(other.problem_)) {}

SharedMemory& SharedMemory::operator=(SharedMemory&& other) noexcept {
  if (this != &other) {
    Close();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    created_ = std::exchange(other.created_, false);
    error_ = std::exchange(other.error_, 0);
    problem_ = std::move(other.problem_);
  }
  return *this;
}

std::string SharedMemory::SystemName(const char* name) {
  return SharedObject::SystemName(name);
}

bool SharedMemory::Open(const char* name, std::size_t size) {
  // An earlier mapping goes first, so a failed Open leaves this closed.
  Close();
  if (size == 0) {
    error_ = EINVAL;
    problem_ = "no size to map";
    return false;
  }
  SharedObject object;
  // Only ever grows: a process that asks for less must not cut off another's view.
  if (!object.Open(name) || !object.Grow(size)) {
    // IsOpen() tells which step failed: if still open it was Grow, with the reason in errno;
    // otherwise the object kept its own error.
    error_ = object.IsOpen() ? errno : object.Error();
    problem_ = object.IsOpen() ? object.Path() + ": " + std::strerror(errno) : object.Problem();
    return false;
  }
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, object.Descriptor(), 0);
  if (memory == MAP_FAILED) {
    error_ = errno;
    problem_ = object.Path() + ": " + std::strerror(errno);
    return false;
  }
  data_ = memory;
  size_ = size;
  created_ = object.Created();
  error_ = 0;
  problem_.clear();
  return true;  // the mapping keeps the object when the descriptor closes
}

// A second call finds data_ null and unmaps nothing. The error and its text stay readable.
void SharedMemory::Close() {
  if (data_ != nullptr) {
    munmap(data_, size_);
  }
  data_ = nullptr;
  size_ = 0;
  created_ = false;
}

bool SharedMemory::Remove(const char* name) {
  return SharedObject::Remove(name);
}

}  // namespace velmora
