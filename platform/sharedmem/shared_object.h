#pragma once

// A named POSIX shared memory object of this user, open as a descriptor and used through
// reads and writes at offsets, never through a mapping: a peer that shrinks the object
// then costs a short read, not a SIGBUS.
//
//   SharedObject object;
//   if (!object.Open("memZIZ.DataToGame")) { ...object.Problem()... }
//   object.Write(4, bytes);                       // false: refused or cut short
//
// Names are per user: "name" becomes the object "/name.<uid>". Another local user can
// still create that name first, so an object is used only when it is safely ours: not a
// link, a regular object, owned by this user and readable and writable by this user
// alone (mode 0600). Anything else is refused and left as it is.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace velmora {

class SharedObject {
 public:
  SharedObject() = default;
  ~SharedObject() { Close(); }
  SharedObject(const SharedObject&) = delete;
  SharedObject& operator=(const SharedObject&) = delete;
  SharedObject(SharedObject&& other) noexcept;
  SharedObject& operator=(SharedObject&& other) noexcept;

  // Creates the object (empty, mode 0600) or opens the one another process of this user
  // created. False, with Error() and Problem() set, when the name is empty or holds '/',
  // the object is not safely ours, or the system refuses.
  bool Open(const char* name);
  void Close();

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  // This Open made the object (no process had it before).
  bool Created() const { return created_; }
  // The system's error number of the last failure (EPERM: not safely ours); 0 after a
  // good Open.
  int Error() const { return error_; }
  // What went wrong, naming the object ("/memX.1000 has mode 0644, not 0600"); empty after
  // a good Open.
  const std::string& Problem() const { return problem_; }
  const std::string& Path() const { return path_; }

  // The object's size now; -1 when it cannot be had.
  int64_t Size() const;
  // Makes the object at least `size` bytes long (zero-filled); never shrinks it.
  bool Grow(uint64_t size);
  // All of `bytes` at `offset`; false when the object ends before (a peer cut it) or the
  // system refuses.
  bool Read(uint64_t offset, std::span<std::byte> bytes) const;
  bool Write(uint64_t offset, std::span<const std::byte> bytes) const;

  // The object's name in the system ("/name.<uid>").
  static std::string SystemName(const char* name);
  // Removes the object; those who have it open keep it.
  static bool Remove(const char* name);

 private:
  bool Fail(int error, std::string problem);

  int fd_ = -1;
  bool created_ = false;
  int error_ = 0;
  std::string problem_;
  std::string path_;
};

}  // namespace velmora
