#pragma once

// A named POSIX shared memory object mapped into this process: every process of
// the user that opens the same name with the same size sees the same bytes. The
// object lives until it is removed or the system restarts; the mapping until
// Close or destruction.
//
//   SharedMemory memory;
//   if (!memory.Open("memZIZ.DataToGame", 4096)) { ...memory.Error()... }
//   auto* bytes = static_cast<std::byte*>(memory.Data());  // zero-filled when new
//
// Names are per user: "name" becomes the object "/name.<uid>", so that two users
// of one machine never share (or block) each other's objects; an object that is not
// safely ours is refused (see SharedObject). A mapping dies with SIGBUS when a peer
// shrinks the object under it, so it is for peers that are trusted not to: the game
// channel, whose peer is another program, goes through SharedObject instead.

#include <cstddef>
#include <string>

namespace velmora {

class SharedMemory {
 public:
  SharedMemory() = default;
  ~SharedMemory() { Close(); }
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;
  SharedMemory(SharedMemory&& other) noexcept;
  SharedMemory& operator=(SharedMemory&& other) noexcept;

  // Creates the object (zero-filled) or opens the one another process created,
  // growing it to `size` bytes when it is smaller, and maps `size` bytes.
  // False (and Error(), Problem() set) when the name is empty or holds '/', the size is
  // 0, the object is not safely ours, or the system refuses.
  bool Open(const char* name, std::size_t size);
  void Close();

  bool IsOpen() const { return data_ != nullptr; }
  void* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  // This Open made the object (no process had it before).
  bool Created() const { return created_; }
  // The system's error number of the last failed Open (0 after a good one).
  int Error() const { return error_; }
  // What went wrong, naming the object; empty after a good Open.
  const std::string& Problem() const { return problem_; }

  // The object's name in the system ("/name.<uid>").
  static std::string SystemName(const char* name);
  // Removes the object; those who have it mapped keep their mapping.
  static bool Remove(const char* name);

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
  bool created_ = false;
  int error_ = 0;
  std::string problem_;
};

}  // namespace velmora
