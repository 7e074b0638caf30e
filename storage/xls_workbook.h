#pragma once

// Read-only access to one sheet of an Excel 97-2003 workbook (FreeXL underneath): the
// sheet that was active when the workbook was saved, every cell value as text.

#include <QString>

namespace velmora {

class TXlsWorkbook {
 public:
  enum class TOpenResult {
    Ok,
    NotFound,    // no such file
    Unreadable,  // the file exists but cannot be read
    NotAWorkbook,
  };

  TXlsWorkbook() = default;
  ~TXlsWorkbook();
  TXlsWorkbook(const TXlsWorkbook&) = delete;
  TXlsWorkbook& operator=(const TXlsWorkbook&) = delete;

  TOpenResult Open(const QString& path);
  void Close();

  // The cell at `row` and `column` (both from 1) as text: numbers in their shortest
  // form ("12", "0.5"), dates as "YYYY-MM-DD". Empty when the cell is blank or absent.
  QString CellText(unsigned row, unsigned column) const;

  // The name of the sheet in use.
  QString SheetName() const { return sheetName_; }

 private:
  const void* handle_ = nullptr;
  QString sheetName_;
};

}  // namespace velmora
