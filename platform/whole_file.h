#pragma once

// Reading and replacing whole files without Qt: the one atomic writer of every user file
// (record files, "badrr.dat", settings, cards, exports; Qt code goes through SaveWholeFile
// of platform/saved_file.h) and the checked reader of the tools' inputs. Errors are texts that
// begin with the file name and end with the system's reason ("x/RR.bfd: cannot open: Permission
// denied").

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr std::size_t kNoSizeLimit = std::numeric_limits<std::size_t>::max();

// A regular file read in chunks. A FIFO, device or folder is refused when opening,
// without blocking and without reading.
class TInputFile {
 public:
  TInputFile() = default;
  ~TInputFile();
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  bool Open(const std::filesystem::path& file, std::string& error);
  // Up to `size` bytes into `buffer`: how many, 0 at the end, -1 with `error`.
  std::ptrdiff_t Read(char* buffer, std::size_t size, std::string& error);
  // The size when opened, in bytes.
  std::uintmax_t Size() const { return size_; }

 private:
  int fd_ = -1;
  std::uintmax_t size_ = 0;
  std::filesystem::path file_;
};

// Reads a regular file whole. Anything else is refused before a byte is read (a FIFO
// would block for ever, a device such as /dev/zero would never end), and so is a file
// larger than maxBytes.
bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& error,
                   std::size_t maxBytes = kNoSizeLimit);

// True when both name the same existing file (the same device and inode).
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Removes a file; one that is not there is no error.
bool RemoveFileIfPresent(const std::filesystem::path& file, std::string& error);

// A file written beside its destination and renamed over it only once every byte is on
// disk, so a failure (full disk, crash) leaves the previous file as it was. Not
// committed: the new file is removed. The new file is held with an exclusive advisory
// lock (flock) while it is written, so that one a killed writer left behind can be told
// from one being written (RemoveAbandonedTemporaries).
//
//   TAtomicFile out;
//   if (!out.Open(file, error) || !out.Write(bytes, error) || !out.Commit(error)) fail;
class TAtomicFile {
 public:
  TAtomicFile() = default;
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  // Creates the new file beside `destination` (same folder, a hidden temporary name).
  bool Open(const std::filesystem::path& destination, std::string& error);
  // Appends all of bytes; false at the first failed write.
  bool Write(std::string_view bytes, std::string& error);
  // Flushes to disk, closes and renames into place (then flushes the folder).
  bool Commit(std::string& error);
  // Drops the new file; the destination stays as it was.
  void Discard();

 private:
  int fd_ = -1;
  std::filesystem::path destination_;
  std::filesystem::path temporary_;
};

// Removes the new files of TAtomicFile saves to `destination` that were never committed
// (the writer was killed or the machine stopped): those beside it under the temporary
// name that no writer holds any more. How many were removed.
std::size_t RemoveAbandonedTemporaries(const std::filesystem::path& destination);

// Replaces `file` by `bytes` through a TAtomicFile.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string& error);

}  // namespace velmora
