/*
 * Opens an .xls file through FreeXL, selects the sheet that was active on saving and gives its
 * cells as text. Open first closes the previous workbook and stores the new handle only once a
 * sheet is selected, so a failed Open leaves the object empty. From then on the object owns the
 * handle until Close or the destructor releases it.
 */
#include "storage/xls_workbook.h"

#include <freexl.h>

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

#include "storage/xls_active_sheet.h"

namespace velmora {
namespace {

// Language workbooks are small; a bigger file is read on its first sheet.
constexpr qint64 kMaxScannedSize = 64 * 1024 * 1024;

QString NumberText(double value) {
  // Shortest 'g' output can switch to an exponent, so whole numbers are printed as integers:
  // 1000000.0 gives "1000000". The 1e15 bound also keeps the cast within the range of qint64.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
    return QString::number(static_cast<qint64>(value));
  }
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString SheetNameAt(const void* handle, unsigned short index) {
  const char* name = nullptr;
  if (freexl_get_worksheet_name(handle, index, &name) != FREEXL_OK || name == nullptr) {
    return {};
  }
  return QString::fromUtf8(name);
}

// FreeXL's index of the sheet that was active on saving: matched by name, else by tab.
unsigned short ActiveSheetIndex(const void* handle, const QString& path) {
  unsigned int count = 0;
  if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0) {
    return 0;
  }
  QFile file(path);
  // The size is tested before opening because the whole file is read into memory below.
  if (file.size() > kMaxScannedSize || !file.open(QIODevice::ReadOnly)) {
    return 0;
  }
  const TXlsActiveSheet active = ReadXlsActiveSheet(file.readAll());
  const QString wanted = active.ActiveName();
  // Sheet indexes are 16-bit in FreeXL, so the cap keeps the casts below from wrapping.
  const unsigned limit = std::min<unsigned>(count, std::numeric_limits<unsigned short>::max());
  // A name still matches when the two readers number the sheets differently: a tab 2 called "Main"
  // that FreeXL lists at 1 gives 1.
  if (!wanted.isEmpty()) {
    for (unsigned i = 0; i < limit; ++i) {
      if (SheetNameAt(handle, static_cast<unsigned short>(i)) == wanted) {
        return static_cast<unsigned short>(i);
      }
    }
  }
  if (active.ActiveTab > 0 && static_cast<unsigned>(active.ActiveTab) < limit) {
    return static_cast<unsigned short>(active.ActiveTab);
  }
  return 0;
}

}  // namespace

TXlsWorkbook::~TXlsWorkbook() {
  Close();
}

void TXlsWorkbook::Close() {
  if (handle_ != nullptr) {
    freexl_close(handle_);
    handle_ = nullptr;
  }
  sheetName_.clear();
}

TXlsWorkbook::TOpenResult TXlsWorkbook::Open(const QString& path) {
  Close();
  const QFileInfo info(path);
  if (!info.exists()) {
    return TOpenResult::NotFound;
  }
  if (!info.isFile() || !info.isReadable()) {
    return TOpenResult::Unreadable;
  }
  const void* handle = nullptr;
  const QByteArray name = QFile::encodeName(path);
  const int rc = freexl_open(name.constData(), &handle);
  if (rc != FREEXL_OK) {
    // Any handle set by a failed open must be released here, since handle_ never receives it.
    if (handle != nullptr) {
      freexl_close(handle);
    }
    return rc == FREEXL_FILE_NOT_FOUND ? TOpenResult::NotFound : TOpenResult::NotAWorkbook;
  }
  const unsigned short sheet = ActiveSheetIndex(handle, path);
  if (freexl_select_active_worksheet(handle, sheet) != FREEXL_OK &&
      freexl_select_active_worksheet(handle, 0) != FREEXL_OK) {
    freexl_close(handle);
    return TOpenResult::NotAWorkbook;
  }
  // The index is read back because the fallback to sheet 0 may have been taken; sheetName_ must
  // name the sheet really in use.
  unsigned short selected = 0;
  freexl_get_active_worksheet(handle, &selected);
  handle_ = handle;
  sheetName_ = SheetNameAt(handle, selected);
  return TOpenResult::Ok;
}

QString TXlsWorkbook::CellText(unsigned row, unsigned column) const {
  // Row or column 0 would wrap around in the subtraction below, and a larger column would not fit
  // FreeXL's 16-bit index.
  if (handle_ == nullptr || row == 0 || column == 0 || column > 0xFFFF) {
    return {};
  }
  FreeXL_CellValue cell{};
  if (freexl_get_cell_value(handle_, row - 1, static_cast<unsigned short>(column - 1), &cell) !=
      FREEXL_OK) {
    return {};
  }
  switch (cell.type) {
    case FREEXL_CELL_INT:
      return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
      return NumberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    // FreeXL delivers dates and times as ready text, so they share the text branch.
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      return cell.value.text_value != nullptr ? QString::fromUtf8(cell.value.text_value)
                                              : QString();
    default:
      return {};
  }
}

}  // namespace velmora
