/*
 * Creates, fills and maps record files through POSIX descriptors, with flock telling readers and
 * other recorders that a file is in use. CreateRecordFile returns a descriptor that is open and
 * locked; WriteRecord writes through it, and CloseRecordFile gives up the lock by closing it.
 * MapRecordFile tests the lock, maps the file and returns a heap view that owns both mapping and
 * descriptor until UnmapRecordFile. Failures show as the invalid handle, false or null.
 */
#include "acquisition/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/text_codec.h"

namespace velmora {
namespace {

int FlockRetrying(int fd, int operation) {
  int result;
  do {
    // A signal can interrupt a waiting flock with EINTR, and only that is retried. A refused
    // LOCK_NB request ends the loop, so its errno reaches the caller.
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

// True when another handle holds the recording lock on an existing file.
bool IsBeingRecorded(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A file that cannot be opened, a missing one included, counts as not being recorded, so
    // creation can go on.
    return false;
  }
  // errno is read here, before close could change it. If the shared lock was granted, the close
  // below releases it.
  const bool locked = FlockRetrying(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return locked;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    // write may take fewer bytes than asked for, so the next turn continues after the part already
    // stored.
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

TRecordPair TRecordView::At(std::size_t index) const {
  // The caller keeps index below Count.
  return DecodeRecord(Records + index * kRecordSize);
}

QString RecordFileName(const QString& prefix, const QString& stem, const QString& ext) {
  if (ext.isEmpty()) {
    return prefix + stem;
  }
  return prefix + stem + u'.' + ext;
}

QByteArray RecordFileHeader(const QString& ownerName) {
  const QByteArray name = EncodeAnsi(ownerName);
  const std::string header = EncodeRecordHeader(std::string_view(name.constData(), name.size()));
  return QByteArray(header.data(), static_cast<qsizetype>(header.size()));
}

int CreateExclusiveFile(const QString& fileName) {
  const QByteArray path = QFile::encodeName(fileName);
  if (path.isEmpty() || IsBeingRecorded(path)) {
    return kInvalidRecordHandle;
  }
  // Unlinking rather than truncating keeps any reader's mapping of the old file valid.
  ::unlink(path.constData());
  // O_EXCL makes this fail if the name has been created again since the unlink, so the descriptor
  // always belongs to a newly made file.
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    return kInvalidRecordHandle;
  }
  // Readers take the lock only for a moment, so waiting here is short.
  if (FlockRetrying(fd, LOCK_EX) != 0) {
    ::close(fd);
    return kInvalidRecordHandle;
  }
  return fd;
}

int CreateRecordFile(const QString& prefix, const QString& stem, const QString& ownerName) {
  const int fd = CreateExclusiveFile(RecordFileName(prefix, stem));
  if (fd == kInvalidRecordHandle) {
    return fd;
  }
  const QByteArray header = RecordFileHeader(ownerName);
  if (!WriteAll(fd, header.constData(), static_cast<std::size_t>(header.size()))) {
    ::close(fd);
    return kInvalidRecordHandle;
  }
  return fd;
}

bool WriteRecord(int handle, float time, float value) {
  if (handle == kInvalidRecordHandle) {
    return false;
  }
  unsigned char record[kRecordSize];
  EncodeRecord({time, value}, record);
  ssize_t written;
  do {
    written = ::write(handle, record, sizeof record);
  } while (written < 0 && errno == EINTR);
  return written == static_cast<ssize_t>(sizeof record);
}

void CloseRecordFile(int handle) {
  if (handle != kInvalidRecordHandle) {
    ::close(handle);
  }
}

TRecordView* MapRecordFile(const QString& fileName) {
  const QByteArray path = QFile::encodeName(fileName);
  if (path.isEmpty()) {
    return nullptr;
  }
  const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    return nullptr;
  }
  // A recording holds the exclusive lock; the shared one only proves it is not there.
  struct stat info {};
  // The size is read after the lock test, so it is not taken while a recorder holds the file.
  // Empty files are turned away here because mmap rejects a length of zero.
  if (FlockRetrying(fd, LOCK_SH | LOCK_NB) != 0 || ::fstat(fd, &info) != 0 ||
      !S_ISREG(info.st_mode) || info.st_size <= 0) {
    ::close(fd);
    return nullptr;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  FlockRetrying(fd, LOCK_UN);
  if (mapping == MAP_FAILED) {
    ::close(fd);
    return nullptr;
  }
  auto* view = new (std::nothrow) TRecordView;
  if (view == nullptr) {
    ::munmap(mapping, size);
    ::close(fd);
    return nullptr;
  }
  view->Handle = fd;
  view->Size = size;
  view->Base = static_cast<const unsigned char*>(mapping);
  const std::size_t first =
      RecordDataOffset(std::string_view(reinterpret_cast<const char*>(view->Base), size));
  view->Records = view->Base + first;
  // Without a NUL, first equals size and Count is 0. With 103 bytes and first = 36, 67 bytes
  // remain: Count is 8 and the last 3 bytes are ignored.
  view->Count = (size - first) / kRecordSize;
  return view;
}

void UnmapRecordFile(TRecordView* view) {
  if (view == nullptr) {
    return;
  }
  ::munmap(const_cast<unsigned char*>(view->Base), view->Size);
  ::close(view->Handle);
  delete view;
}

}  // namespace velmora
