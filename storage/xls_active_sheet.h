#pragma once

// Which sheet of an Excel 97-2003 workbook was active when it was saved. The spreadsheet
// reader opens every workbook on its first sheet, so the WINDOW1 record's active tab
// (itabCur) and the sheet names are read here from the workbook stream of the compound
// file. Untrusted bytes: every offset is checked, nothing is assumed.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace velmora {

struct TXlsActiveSheet {
  int ActiveTab = -1;      // tab index of the active sheet; -1 when unknown
  QStringList SheetNames;  // all sheets in tab order (BOUNDSHEET records)

  // The active sheet's name; empty when unknown.
  QString ActiveName() const {
    return ActiveTab >= 0 && ActiveTab < SheetNames.size() ? SheetNames[ActiveTab] : QString();
  }
};

// Reads the active tab and sheet names from the bytes of a whole .xls file. Anything
// that is not a readable BIFF5/BIFF8 compound file yields ActiveTab -1.
TXlsActiveSheet ReadXlsActiveSheet(QByteArrayView file);

}  // namespace velmora
