#pragma once

// A full disk for tests of writers: a small tmpfs of its own, mounted on a fresh folder
// (root or CAP_SYS_ADMIN only; elsewhere Mounted() is false and the test skips), filled
// up to a few free bytes by Fill().

#include <stdlib.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace velmora::test {

class TSmallDisk {
 public:
  explicit TSmallDisk(std::size_t kilobytes) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velmora-small-disk-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      return;
    }
    path_ = pattern;
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~TSmallDisk() {
    if (mounted_) {
      ::umount2(path_.c_str(), MNT_DETACH);
    }
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::filesystem::path& Path() const { return path_; }

  // Bytes still free.
  std::size_t Free() const {
    struct statvfs info {};
    return ::statvfs(path_.c_str(), &info) == 0
               ? static_cast<std::size_t>(info.f_bavail) * info.f_frsize
               : 0;
  }

  // Takes space with a file "filler" until at most `leave` bytes are free.
  void Fill(std::size_t leave) {
    std::ofstream out(path_ / "filler", std::ios::binary | std::ios::app);
    const std::string block(4096, 'f');
    while (Free() > leave && out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
      out.flush();
    }
  }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
};

}  // namespace velmora::test
