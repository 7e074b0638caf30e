/*
 * Finds the active tab and the sheet names of an .xls file from its raw bytes. CompoundFile checks
 * the header, loads the sector table and joins the sectors of a named stream into one buffer,
 * which ReadXlsActiveSheet then walks record by record. Numbers are read through ByteReader, which
 * yields zero outside its bytes, so a bad offset leads to a short or empty result. Open must
 * succeed before Stream is called, because it sets the sector size and the table that every chain
 * needs.
 */
#include "storage/xls_active_sheet.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace velmora {
namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

constexpr uint16_t kBiffBof = 0x0809;
constexpr uint16_t kBiffEof = 0x000A;
constexpr uint16_t kBiffWindow1 = 0x003D;
constexpr uint16_t kBiffBoundSheet = 0x0085;
constexpr uint16_t kBiff8 = 0x0600;

class ByteReader {
 public:
  explicit ByteReader(QByteArrayView bytes) : bytes_(bytes) {}

  // Compares by subtraction, because offset + count could overflow for a huge count. An offset
  // equal to the size passes with a count of 0.
  bool Has(qsizetype offset, qsizetype count) const {
    return offset >= 0 && count >= 0 && offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  uint8_t U8(qsizetype offset) const {
    return Has(offset, 1) ? static_cast<uint8_t>(bytes_[offset]) : 0;
  }
  // Low byte first: the bytes 09 08 give 0x0809. A byte beyond the end counts as zero.
  uint16_t U16(qsizetype offset) const {
    return static_cast<uint16_t>(U8(offset) | (U8(offset + 1) << 8));
  }
  uint32_t U32(qsizetype offset) const {
    return static_cast<uint32_t>(U16(offset)) | (static_cast<uint32_t>(U16(offset + 2)) << 16);
  }
  // Clips at the end instead of failing: of 600 bytes, Slice(512, 512) gives the last 88. The
  // result is a view, so the underlying bytes must outlive it.
  QByteArrayView Slice(qsizetype offset, qsizetype count) const {
    if (!Has(offset, 0)) {
      return {};
    }
    return bytes_.sliced(offset, std::min(count, bytes_.size() - offset));
  }

 private:
  QByteArrayView bytes_;
};

// The units of a chain through `table`, concatenated: unit `id` lies at (id + skip) * unit
// in `source`. A chain cannot be longer than its source has units, so a loop ends there.
QByteArray FollowChain(QByteArrayView source, qsizetype skip, qsizetype unit,
                       const std::vector<uint32_t>& table, uint32_t start) {
  const ByteReader in(source);
  const qsizetype maxUnits = source.size() / unit;
  QByteArray out;
  uint32_t id = start;
  // An id outside the table, such as a free-sector marker, ends the chain just as the end marker
  // does. If entry 3 points to itself in a source of 10 units, the loop stops after 10 rounds.
  for (qsizetype n = 0; id != kEndOfChain && id < table.size() && n < maxUnits; ++n) {
    // Regular sectors use a skip of 1 because the header takes the first place: with 512-byte
    // sectors, id 2 starts at (2 + 1) * 512 = 1536.
    const QByteArrayView bytes = in.Slice((static_cast<qsizetype>(id) + skip) * unit, unit);
    if (bytes.isEmpty()) {
      break;
    }
    out.append(bytes);
    id = table[id];
  }
  return out;
}

// A compound file (OLE2 structured storage), only as far as reading one stream needs.
class CompoundFile {
 public:
  explicit CompoundFile(QByteArrayView file) : file_(file), in_(file) {}

  bool Open() {
    if (!in_.Has(0, 512) || std::memcmp(file_.data(), kSignature, sizeof kSignature) != 0) {
      return false;
    }
    // Sizes are stored as powers of two: 9 means 512 bytes and 12 means 4096. The mini sector size
    // must be 6 (64 bytes), since MiniStream uses that number directly.
    const uint16_t shift = in_.U16(0x1E);
    const uint16_t miniShift = in_.U16(0x20);
    if ((shift != 9 && shift != 12) || miniShift != 6) {
      return false;
    }
    sectorSize_ = qsizetype{1} << shift;
    miniCutoff_ = in_.U32(0x38);
    v3_ = in_.U16(0x1A) == 3;
    return LoadFat();
  }

  // The stream whose directory name matches one of `names` (ASCII, any case).
  std::optional<QByteArray> Stream(std::initializer_list<const char*> names) const {
    const QByteArray dir = Chain(in_.U32(0x30));
    const ByteReader d(dir);
    if (dir.size() < 128) {
      return std::nullopt;
    }
    // The first 128-byte entry is the root, whose start and size describe the container of all
    // mini sectors. The search below therefore begins at the second entry.
    const uint32_t ministreamStart = d.U32(0x74);
    const uint64_t ministreamSize = d.U32(0x78);
    for (const char* wanted : names) {  // in order of preference
      // Entries are scanned in stored order without regard to the directory tree, so a match
      // inside a nested storage counts too.
      for (qsizetype e = 128; e + 128 <= dir.size(); e += 128) {
        if (d.U8(e + 0x42) != 2 ||  // stream objects only
            EntryName(d, e).compare(QLatin1StringView(wanted), Qt::CaseInsensitive) != 0) {
          continue;
        }
        const uint32_t start = d.U32(e + 0x74);
        uint64_t size = d.U32(e + 0x78);
        // The upper half of the size is not reliable in version 3 files, so it is used only for
        // the others.
        if (!v3_) {
          size |= static_cast<uint64_t>(d.U32(e + 0x7C)) << 32;
        }
        // Small streams live in mini sectors: with a cutoff of 4096, a stream of 4095 bytes is
        // read there and one of 4096 from regular sectors.
        QByteArray data =
            size < miniCutoff_ ? MiniStream(start, ministreamStart, ministreamSize) : Chain(start);
        // Chains deliver whole units: 5000 bytes arrive as ten 512-byte sectors, 5120 bytes, and
        // the padding is cut here. A chain that ends early is returned as short as it is.
        if (static_cast<uint64_t>(data.size()) > size) {
          data.truncate(static_cast<qsizetype>(size));
        }
        return data;
      }
    }
    return std::nullopt;
  }

 private:
  QByteArrayView SectorBytes(uint32_t id, qsizetype size) const {
    return in_.Slice((static_cast<qsizetype>(id) + 1) * sectorSize_, size);
  }
  qsizetype Sectors() const { return file_.size() / sectorSize_; }

  // Gathers the numbers of the sectors holding the table, up to 109 from the header and the rest
  // from a linked list of further sectors, then reads them in that order, so that fat_[id] is the
  // sector following id.
  bool LoadFat() {
    std::vector<uint32_t> fatSectors;
    const uint32_t fatCount = in_.U32(0x2C);
    const qsizetype limit = Sectors();
    for (int i = 0; i < 109 && fatSectors.size() < fatCount; ++i) {
      const uint32_t id = in_.U32(0x4C + 4 * i);
      if (id >= kMaxRegularSector) {
        break;
      }
      fatSectors.push_back(id);
    }
    // The last four bytes of each list sector link to the next one: 512 bytes hold 127 numbers and
    // the link at offset 508.
    const qsizetype perDifat = sectorSize_ / 4 - 1;
    uint32_t difat = in_.U32(0x44);
    // The guard ends a list that loops back on itself, and the size test stops a false count in
    // the header from growing fatSectors without bound.
    for (qsizetype guard = 0;
         difat < kMaxRegularSector && guard < limit && fatSectors.size() < fatCount &&
         static_cast<qsizetype>(fatSectors.size()) <= limit;
         ++guard) {
      const ByteReader s(SectorBytes(difat, sectorSize_));
      for (qsizetype i = 0; i < perDifat && fatSectors.size() < fatCount; ++i) {
        const uint32_t id = s.U32(4 * i);
        if (id >= kMaxRegularSector) {
          break;
        }
        fatSectors.push_back(id);
      }
      difat = s.U32(4 * perDifat);
    }
    if (fatSectors.empty() || static_cast<qsizetype>(fatSectors.size()) > limit) {
      return false;
    }
    for (uint32_t id : fatSectors) {
      const ByteReader s(SectorBytes(id, sectorSize_));
      // A table sector outside the file still adds its entries, as zeros, so later entries keep
      // their index.
      for (qsizetype i = 0; i < sectorSize_ / 4; ++i) {
        fat_.push_back(s.U32(4 * i));
      }
    }
    return true;
  }

  QByteArray Chain(uint32_t start) const { return FollowChain(file_, 1, sectorSize_, fat_, start); }

  // The mini table and the container both lie in regular sectors and are joined first. The stream
  // is then followed inside the container with a skip of 0, because it has no header.
  QByteArray MiniStream(uint32_t start, uint32_t ministreamStart, uint64_t ministreamSize) const {
    const QByteArray miniFatBytes = Chain(in_.U32(0x3C));
    std::vector<uint32_t> miniFat(static_cast<size_t>(miniFatBytes.size() / 4));
    const ByteReader m(miniFatBytes);
    for (size_t i = 0; i < miniFat.size(); ++i) {
      miniFat[i] = m.U32(static_cast<qsizetype>(4 * i));
    }
    QByteArray ministream = Chain(ministreamStart);
    if (static_cast<uint64_t>(ministream.size()) > ministreamSize) {
      ministream.truncate(static_cast<qsizetype>(ministreamSize));
    }
    return FollowChain(ministream, 0, 64, miniFat, start);
  }

  static QString EntryName(const ByteReader& d, qsizetype entry) {
    // The stored length counts bytes, terminator included: "Book" has 10. It is capped at the 64
    // bytes of the name field.
    const qsizetype bytes = std::min<qsizetype>(d.U16(entry + 0x40), 64);
    QString name;
    for (qsizetype i = 0; i + 1 < bytes; i += 2) {
      const char16_t c = d.U16(entry + i);
      if (c == 0) {
        break;
      }
      name.append(QChar(c));
    }
    return name;
  }

  QByteArrayView file_;
  ByteReader in_;
  qsizetype sectorSize_ = 512;
  uint32_t miniCutoff_ = 4096;
  bool v3_ = true;
  std::vector<uint32_t> fat_;
};

QString BoundSheetName(const ByteReader& r, qsizetype data, qsizetype length, bool biff8) {
  QString name;
  if (biff8) {
    const qsizetype count = r.U8(data + 6);
    const bool wide = (r.U8(data + 7) & 0x01) != 0;
    for (qsizetype i = 0; i < count; ++i) {
      const qsizetype at = data + 8 + (wide ? 2 * i : i);
      // The record's end wins over the stated count: a wide name in a 14-byte record has 6 bytes
      // left after offset 8, so at most 3 characters are taken.
      if (at + (wide ? 2 : 1) > data + length) {
        break;
      }
      name.append(QChar(wide ? r.U16(at) : r.U8(at)));
    }
  } else {
    const qsizetype count = r.U8(data + 6);
    for (qsizetype i = 0; i < count && data + 7 + i < data + length; ++i) {
      name.append(QChar(r.U8(data + 7 + i)));  // 8-bit names: ASCII compares exactly
    }
  }
  return name;
}

}  // namespace

TXlsActiveSheet ReadXlsActiveSheet(QByteArrayView file) {
  TXlsActiveSheet result;
  CompoundFile cf(file);
  if (!cf.Open()) {
    return result;
  }
  const std::optional<QByteArray> stream = cf.Stream({"Workbook", "Book"});
  if (!stream) {
    return result;
  }
  const ByteReader r(*stream);
  if (r.U16(0) != kBiffBof) {
    return result;
  }
  const bool biff8 = r.U16(4) == kBiff8;
  int activeTab = 0;  // a workbook without WINDOW1 opens on its first sheet
  qsizetype at = 0;
  while (r.Has(at, 4)) {
    const uint16_t type = r.U16(at);
    const qsizetype length = r.U16(at + 2);
    const qsizetype data = at + 4;
    // The first EOF closes the workbook-wide records, and those of the single sheets follow it. A
    // record cut short also ends the walk, but what was found before it is kept.
    if (!r.Has(data, length) || (type == kBiffEof)) {
      break;
    }
    // The active tab is the two bytes at offset 10, hence the minimum length of 12.
    if (type == kBiffWindow1 && length >= 12) {
      activeTab = r.U16(data + 10);
    } else if (type == kBiffBoundSheet && length >= 7) {
      result.SheetNames.append(BoundSheetName(r, data, length, biff8));
    }
    at = data + length;
  }
  result.ActiveTab = activeTab;
  return result;
}

}  // namespace velmora
