#pragma once

// Record sets of the folder database. Every record is a folder; its named values live in
// the folder's "Info.txt". A record set is a cursor over the subfolders of one parent
// folder. Record IDs are full folder paths ending with the path separator.
//
// The end and start tests are called Eof/Bof: EOF is a macro of the C library.

#include <QString>
#include <QStringList>

#include "storage/info_file.h"

namespace velmora {

class TDB;

// A cursor over records with named values.
class TDBCustomObject {
 public:
  virtual ~TDBCustomObject() = default;

  virtual QString GetValue(const QString& name) const = 0;
  virtual void SetValue(const QString& name, const QString& value) = 0;
  virtual QString ParentID() const = 0;
  virtual void SetParentID(const QString& parentID) = 0;
  virtual bool Bof() const = 0;
  virtual bool Eof() const = 0;
  virtual QString ID() const = 0;
  virtual bool Add(const QString& newName) = 0;
  virtual bool First() = 0;
  virtual bool Next() = 0;
  virtual bool Find(const QString& id) = 0;
  virtual bool Update() = 0;
  virtual bool Delete() = 0;
};

// The folder-backed record set.
class TDBObject : public TDBCustomObject {
 public:
  explicit TDBObject(TDB* owner);
  ~TDBObject() override;  // saves pending changes
  TDBObject(const TDBObject&) = delete;
  TDBObject& operator=(const TDBObject&) = delete;

  // Named values of the current record, unescaped. Setting a value marks the record
  // modified; an empty value removes the name. Setting "Name" renames the folder.
  QString GetValue(const QString& name) const override;
  void SetValue(const QString& name, const QString& value) override;

  // Writing saves pending changes and lists the subfolders of the parent (empty: the
  // data folder), then moves to the first record.
  QString ParentID() const override { return FPID; }
  void SetParentID(const QString& parentID) override;

  bool Bof() const override;
  bool Eof() const override;
  QString ID() const override { return FID; }

  // Creates a record folder named from NextNumber() and newName (empty: IDNewName),
  // stores its "Name" and makes it current.
  bool Add(const QString& newName) override;
  bool First() override;
  bool Next() override;
  // Moves to id (letter case ignored) when it is listed; otherwise the cursor stays.
  bool Find(const QString& id) override;
  // Writes "Info.txt" when the record is modified and its folder exists. False when
  // nothing was written; a failed write keeps the changes pending for the next try.
  bool Update() override;
  // Deletes the current record with its folder and moves to the first record.
  bool Delete() override;

  virtual QString FullPath() const { return FID; }
  virtual QString GetParentPath() const { return FPID; }

  // Number for the next new record.
  qint64 NextNumber() const;
  // Number in a record ID: the digits right after the parent path and the prefix's
  // length; -1 when there are none.
  qint64 NumberOfID(const QString& id) const;
  // Folder name from a number and a name: prefix, zero-padded number, "_" and the
  // name made valid, cut to IDFullLength and trimmed; without a name only prefix and
  // number.
  QString FolderName(qint64 number, const QString& name) const;

  const QStringList& Records() const { return DirList; }
  qsizetype Position() const { return CurrPos; }
  bool Modified() const { return IsModified; }

 protected:
  TDB* DB;
  QString DBPath;
  QString FID;
  QString FPID;
  bool IsModified = false;
  qsizetype CurrPos = -1;
  QStringList Data;
  QStringList DirList;
  QString IDPrefix;
  QString IDNewName;
  int IDNumDigits = 4;
  int IDFullLength = 40;
  bool SmartNum = false;

 private:
  friend class TDB;

  void LoadCurrent();
  void ClearCurrent();
  qsizetype InsertSorted(const QString& id);
  qsizetype IndexOfID(const QString& id) const;
  bool IsUnderParent(const QString& id) const;

  InfoFileEncoding DataEncoding = InfoFileEncoding::Ansi;
};

// Participants: Student0001_Name, numbers fill gaps.
class TPatientDBObject : public TDBObject {
 public:
  explicit TPatientDBObject(TDB* owner);
};

// Examinations: Testblock0001, numbers continue after the last one.
class TSeanceDBObject : public TDBObject {
 public:
  explicit TSeanceDBObject(TDB* owner);
};

}  // namespace velmora
