#include "acquisition/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QtEndian>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/text_codec.h"

namespace velmora {
namespace {

float FloatFromLittleEndian(const unsigned char* bytes) {
  const std::uint32_t bits = qFromLittleEndian<std::uint32_t>(bytes);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void FloatToLittleEndian(float value, unsigned char* bytes) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  qToLittleEndian(bits, bytes);
}

int FlockRetrying(int fd, int operation) {
  int result;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

// True when another handle holds the recording lock on an existing file.
bool IsBeingRecorded(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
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
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

TRecordPair DecodeRecord(const unsigned char* bytes) {
  return {FloatFromLittleEndian(bytes), FloatFromLittleEndian(bytes + 4)};
}

TRecordPair TRecordView::At(std::size_t index) const {
  return DecodeRecord(Records + index * kRecordSize);
}

QString RecordFileName(const QString& prefix, const QString& stem, const QString& ext) {
  if (ext.isEmpty()) {
    return prefix + stem;
  }
  return prefix + stem + u'.' + ext;
}

QByteArray RecordFileHeader(const QString& ownerName) {
  QString name = ownerName;
  name.remove(QChar(u'\0'));
  QByteArray header("ECG DATA FILE\r\nVersion=1.01\r\nPatient=");
  header += EncodeAnsi(name);
  header += "\r\n<DATA>";
  header += '\0';
  return header;
}

int CreateExclusiveFile(const QString& fileName) {
  const QByteArray path = QFile::encodeName(fileName);
  if (path.isEmpty() || IsBeingRecorded(path)) {
    return kInvalidRecordHandle;
  }
  // Unlinking rather than truncating keeps any reader's mapping of the old file valid.
  ::unlink(path.constData());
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
  FloatToLittleEndian(time, record);
  FloatToLittleEndian(value, record + 4);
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
  const void* nul = std::memchr(view->Base, 0, size);
  if (nul != nullptr) {
    view->Records = static_cast<const unsigned char*>(nul) + 1;
    view->Count = (size - static_cast<std::size_t>(view->Records - view->Base)) / kRecordSize;
  } else {
    view->Records = view->Base + size;
  }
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
