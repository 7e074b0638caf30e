/*
 * Keeps a cursor over the subfolders of one parent folder, with the named values of the current
 * one held in memory. SetParentID fills the sorted folder list, and moving the cursor loads a
 * record's info file into Data. SetValue changes Data and, for "Name", the folder itself; Update
 * writes Data to disk. Because loading or clearing a record overwrites Data, the methods that
 * move, add, delete or relist call Update first. The two derived sets differ in prefix, default
 * name, length limit and numbering rule.
 */
#include "storage/db_object.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "storage/db.h"
#include "storage/name_value_lines.h"
#include "storage/valid_file_name.h"

namespace velmora {
namespace {

bool LessIgnoringCase(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// Blanks and control characters at both ends go, as they do in folder names.
QString TrimBlanks(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin].unicode() <= u' ') {
    ++begin;
  }
  while (end > begin && text[end - 1].unicode() <= u' ') {
    --end;
  }
  return text.sliced(begin, end - begin);
}

QString WithoutTrailingSeparator(const QString& path) {
  return path.endsWith(u'/') ? path.chopped(1) : path;
}

}  // namespace

TDBObject::TDBObject(TDB* owner) : DB(owner) {}

TDBObject::~TDBObject() {
  TDBObject::Update();
}

QString TDBObject::GetValue(const QString& name) const {
  return UnescapeInfoValue(ValueOfName(Data, name));
}

void TDBObject::SetValue(const QString& name, const QString& value) {
  IsModified = true;
  SetInfoStoredValue(Data, name, EscapeInfoValue(value));
  if (name.compare(u"Name", Qt::CaseInsensitive) != 0) {
    return;
  }
  // The number is read from the present folder and kept through the rename: Student0012_Ann with
  // the new name Eve becomes Student0012_Eve. Without a number or a listed current record, only
  // the stored value changes.
  const qint64 number = NumberOfID(FID);
  if (number < 0 || CurrPos < 0 || CurrPos >= DirList.size()) {
    return;
  }
  const QString oldID = FID;
  const QString newID = FPID + FolderName(number, value) + u'/';
  const QString from = WithoutTrailingSeparator(oldID);
  const QString to = WithoutTrailingSeparator(newID);
  if (newID == oldID || QFileInfo::exists(to)) {
    return;  // nothing to rename, or the name is another record's folder: never take it over
  }
  FID = newID;
  DirList[CurrPos] = newID;
  // The new name can sort elsewhere, so the list is put in order again and the cursor follows the
  // record to its new index.
  std::stable_sort(DirList.begin(), DirList.end(), LessIgnoringCase);
  CurrPos = DirList.indexOf(newID);
  // A failed rename leaves the record pointing at the new folder, so a later Update
  // finds no folder and writes nothing; the caller carries on either way.
  QDir().rename(from, to);
  if (DB != nullptr && DB->OnIDChanged) {
    DB->OnIDChanged(this, oldID, newID);
  }
}

void TDBObject::SetParentID(const QString& parentID) {
  Update();
  DirList.clear();
  Data.clear();
  CurrPos = -1;
  FPID = parentID.isEmpty() ? DBPath : parentID;
  if (!FPID.isEmpty() && !FPID.endsWith(u'/')) {
    FPID += u'/';
  }
  if (!FPID.isEmpty()) {
    const QStringList names =
        QDir(FPID).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : names) {
      if (!name.startsWith(u'.')) {
        DirList.append(FPID + name + u'/');
      }
    }
    std::stable_sort(DirList.begin(), DirList.end(), LessIgnoringCase);
  }
  First();
}

bool TDBObject::Bof() const {
  return CurrPos < 0 || DirList.isEmpty();
}

bool TDBObject::Eof() const {
  return CurrPos >= DirList.size() || DirList.isEmpty();
}

bool TDBObject::First() {
  Update();
  if (DirList.isEmpty()) {
    CurrPos = -1;
    ClearCurrent();
    return false;
  }
  CurrPos = 0;
  LoadCurrent();
  return true;
}

bool TDBObject::Next() {
  Update();
  // Stops at one past the last index, so Eof holds and further calls stay there; with an empty
  // list -1 becomes 0.
  CurrPos = std::min(CurrPos + 1, DirList.size());
  if (Eof()) {
    ClearCurrent();
    return false;
  }
  LoadCurrent();
  return true;
}

bool TDBObject::Find(const QString& id) {
  Update();
  const qsizetype i = IndexOfID(id);
  if (i < 0) {
    return false;
  }
  CurrPos = i;
  LoadCurrent();
  return true;
}

bool TDBObject::Update() {
  if (!IsModified) {
    return false;
  }
  if (FID.isEmpty() || !QFileInfo(FID).isDir()) {
    IsModified = false;  // no folder (a failed create or rename): nothing can be kept
    return false;
  }
  if (!WriteInfoFile(FID + QString::fromUtf16(kInfoFileName), Data, DataEncoding)) {
    return false;  // still modified: the next save tries again
  }
  IsModified = false;
  return true;
}

bool TDBObject::Add(const QString& newName) {
  Update();
  if (FPID.isEmpty()) {
    return false;  // no parent listed: there is nowhere to put the record
  }
  const QString name = newName.isEmpty() ? IDNewName : newName;
  const QString id = FPID + FolderName(NextNumber(), name) + u'/';
  FID = id;
  QDir().mkpath(WithoutTrailingSeparator(id));
  CurrPos = InsertSorted(id);
  LoadCurrent();
  // The same number and name give the same folder name again, so SetValue renames nothing here and
  // just stores the value.
  SetValue(QStringLiteral("Name"), name);
  Update();
  return true;
}

bool TDBObject::Delete() {
  Update();
  if (Bof() || Eof()) {
    return false;
  }
  const QString id = DirList.takeAt(CurrPos);
  // Only ever a listed folder below the parent: never the parent itself or a path
  // that an empty or relative ID would turn into.
  if (IsUnderParent(id)) {
    QDir(WithoutTrailingSeparator(id)).removeRecursively();
  }
  First();
  return true;
}

// Relies on the sorted list, where zero padding makes text order match number order up to 9999.
// With SmartNum it returns the number just below the first one that follows a gap: 1, 2, 5 gives
// 4, and 3, 4 gives 2. Without a gap it is the record count plus one, so 1, 2, 3 gives 4. Without
// SmartNum the last record decides and gaps stay: 3, 7 gives 8.
qint64 TDBObject::NextNumber() const {
  if (SmartNum) {
    qint64 last = 0;
    for (const QString& id : DirList) {
      const qint64 number = NumberOfID(id);
      if (number < 0) {
        continue;
      }
      if (number > last + 1) {
        return number - 1;
      }
      last = number;
    }
  } else if (!DirList.isEmpty()) {
    return NumberOfID(DirList.last()) + 1;
  }
  return DirList.size() + 1;
}

qint64 TDBObject::NumberOfID(const QString& id) const {
  constexpr int kMaxDigits = 18;  // beyond this a number would overflow; it saturates
  qsizetype pos = FPID.size() + IDPrefix.size();
  qint64 number = -1;
  int digits = 0;
  while (pos < id.size() && id[pos] >= u'0' && id[pos] <= u'9') {
    if (digits < kMaxDigits) {
      // Starting from -1 tells "no digits" from a real 0; the first digit replaces it, so 0012
      // runs through 0, 0, 1, 12.
      number = (number < 0 ? 0 : number * 10) + (id[pos].unicode() - u'0');
    }
    ++digits;
    ++pos;
  }
  return number;
}

QString TDBObject::FolderName(qint64 number, const QString& name) const {
  const QString numbered =
      IDPrefix + QStringLiteral("%1").arg(number, IDNumDigits, 10, QChar(u'0'));
  const QString valid = ValidFileName(name);
  if (TrimBlanks(valid).isEmpty()) {
    return numbered;
  }
  // The limit covers the whole folder name: Student, four digits and the underscore take 12 of the
  // 40 characters, which leaves 28 for the name. Trimming comes after the cut because the cut can
  // leave a blank at the end.
  return TrimBlanks((numbered + u'_' + valid).left(IDFullLength));
}

// Needs CurrPos to be a valid index. A folder without an info file loads as a record with no
// values, to be written as Ansi.
void TDBObject::LoadCurrent() {
  Data.clear();
  DataEncoding = InfoFileEncoding::Ansi;
  IsModified = false;
  FID = DirList[CurrPos];
  const QString fileName = FID + QString::fromUtf16(kInfoFileName);
  if (QFileInfo::exists(fileName)) {
    InfoFileContent content = ReadInfoFile(fileName);
    Data = std::move(content.Lines);
    DataEncoding = content.Encoding;
  }
}

void TDBObject::ClearCurrent() {
  FID.clear();
  Data.clear();
  IsModified = false;
  DataEncoding = InfoFileEncoding::Ansi;
}

qsizetype TDBObject::InsertSorted(const QString& id) {
  const auto at = std::upper_bound(DirList.begin(), DirList.end(), id, LessIgnoringCase);
  const qsizetype index = at - DirList.begin();
  DirList.insert(index, id);
  return index;
}

qsizetype TDBObject::IndexOfID(const QString& id) const {
  for (qsizetype i = 0; i < DirList.size(); ++i) {
    if (DirList[i].compare(id, Qt::CaseInsensitive) == 0) {
      return i;
    }
  }
  return -1;
}

bool TDBObject::IsUnderParent(const QString& id) const {
  // The length test asks for at least one character and a separator beyond the parent: below /d/
  // the shortest accepted length is that of /d/a/.
  return !FPID.isEmpty() && id.size() > FPID.size() + 1 && id.startsWith(FPID);
}

TPatientDBObject::TPatientDBObject(TDB* owner) : TDBObject(owner) {
  IDPrefix = QStringLiteral("Student");
  IDNewName = QStringLiteral("Новый");
  IDNumDigits = 4;
  IDFullLength = 40;
  SmartNum = true;
}

TSeanceDBObject::TSeanceDBObject(TDB* owner) : TDBObject(owner) {
  IDPrefix = QStringLiteral("Testblock");
  // With no default name, FolderName gives just prefix and number, such as Testblock0001.
  IDNewName.clear();
  IDNumDigits = 4;
  IDFullLength = 32;
  SmartNum = false;
}

}  // namespace velmora
