#pragma once

// Record files (".bfd") while a session records and for mapped reading, with Qt file
// names; the byte layout itself is acquisition/record_codec.h.
//
// A file being recorded is held with an exclusive advisory lock (flock); mapping it
// fails until the recording is closed, and no second recording can replace it.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <memory>

#include "acquisition/record_codec.h"

namespace velmora {

inline constexpr int kInvalidRecordHandle = -1;

// A mapped record file. Records may sit at any byte offset; read them with At().
struct TRecordView {
  int Handle = kInvalidRecordHandle;       // the open file
  std::size_t Size = 0;                    // bytes mapped: the whole file
  const unsigned char* Base = nullptr;     // the mapping
  const unsigned char* Records = nullptr;  // the byte after the first NUL
  std::size_t Count = 0;

  TRecordPair At(std::size_t index) const;
};

// prefix + stem + "." + ext; with an empty ext, prefix + stem.
QString RecordFileName(const QString& prefix, const QString& stem,
                       const QString& ext = QStringLiteral("bfd"));

// The codec's header for a name in Windows-1251 (EncodeRecordHeader of record_codec.h).
QByteArray RecordFileHeader(const QString& ownerName);

// Replaces any file of that name by a new, empty one held exclusively until closed.
// The invalid handle when the file cannot be created or is being recorded elsewhere.
int CreateExclusiveFile(const QString& fileName);

// A new record file prefix + stem + ".bfd" with the header for ownerName (the "Name"
// of the participant that owns the examination: RecordOwnerName in
// storage/db_records.h; "Ziveduzud" for recalculated beats), held exclusively while
// recording.
int CreateRecordFile(const QString& prefix, const QString& stem, const QString& ownerName);

// Appends one record with a single 8-byte write; true when all of it was written.
bool WriteRecord(int handle, float time, float value);

// Closes the handle (and releases the recording lock) unless it is the invalid one.
void CloseRecordFile(int handle);

// Maps the whole file for reading. Null for a missing, empty or unwritable file and
// for one being recorded. A file without a NUL byte gives a view with no records.
TRecordView* MapRecordFile(const QString& fileName);
void UnmapRecordFile(TRecordView* view);

struct RecordViewDeleter {
  void operator()(TRecordView* view) const { UnmapRecordFile(view); }
};
using RecordViewPtr = std::unique_ptr<TRecordView, RecordViewDeleter>;

}  // namespace velmora
