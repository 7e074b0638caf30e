/*
 * Finds the language folder, settles which language applies and fills a text table from the
 * workbooks there. LoadLanguageFrom drives this: LoadWorkbook appends the rows of one workbook
 * after another and collects problems as text, so one bad workbook does not stop the rest, and the
 * table is sorted at the end. OfferedLanguages walks the same workbooks but reads only their
 * header rows. The choice of a name is separate, with "Russian" as the last resort.
 */
#include "storage/language_loader.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

#include "storage/latin_case.h"
#include "storage/name_value_lines.h"
#include "storage/program_paths.h"
#include "storage/xls_workbook.h"

namespace velmora {
namespace {

constexpr unsigned kLastHeaderColumn = 255;

// The first column among 1..255 whose trimmed header cell equals `name` (Latin case
// ignored); 0 when none does.
unsigned FindColumn(const TXlsWorkbook& workbook, const QString& name) {
  // Columns count from 1, which leaves 0 free to mean "not found". The leftmost match wins.
  for (unsigned column = 1; column <= kLastHeaderColumn; ++column) {
    if (SameTextLatin(TrimBlanks(workbook.CellText(1, column)), name)) {
      return column;
    }
  }
  return 0;
}

// Appends the rows of one workbook to the table; problems go to `errors`.
void LoadWorkbook(const QString& path, const QString& language, TLanguageTable* table,
                  QString* errors) {
  const QString shown = QDir::toNativeSeparators(path);
  TXlsWorkbook workbook;
  // Every failure adds one line to errors and returns before the table is touched.
  switch (workbook.Open(path)) {
    case TXlsWorkbook::TOpenResult::Ok:
      break;
    case TXlsWorkbook::TOpenResult::NotFound:
      errors->append(QStringLiteral("Language file not found: ") + shown + u'\n');
      return;
    case TXlsWorkbook::TOpenResult::Unreadable:
      errors->append(shown + QStringLiteral(" - File cannot be read\n"));
      return;
    case TXlsWorkbook::TOpenResult::NotAWorkbook:
      errors->append(shown + QStringLiteral(" - Not an Excel 97-2003 workbook\n"));
      return;
  }
  const QString idName = QStringLiteral("ID");
  const unsigned idColumn = FindColumn(workbook, idName);
  if (idColumn == 0) {
    errors->append(shown + QStringLiteral(" - Column not found: ") + idName + u'\n');
  }
  const unsigned languageColumn = FindColumn(workbook, language);
  if (languageColumn == 0) {
    errors->append(shown + QStringLiteral(" - Column not found: ") + language + u'\n');
  }
  // Checked only after both searches, so a workbook lacking both columns gets both messages.
  if (idColumn == 0 || languageColumn == 0) {
    return;
  }
  for (unsigned row = 2;; ++row) {
    QString key = TrimBlanks(workbook.CellText(row, idColumn));
    // The first blank identifier ends the table; rows below such a gap are not read.
    if (key.isEmpty()) {
      break;
    }
    // The text goes in untrimmed. Append drops an empty one, so an untranslated row does not hide
    // a translation from a later workbook.
    table->Append(std::move(key), workbook.CellText(row, languageColumn));
  }
}

// The language "language.ini" at `ini` names; "Russian" when it names none.
QString LanguageNamedIn(const QString& ini) {
  QStringList lines;
  if (ReadTextLines(ini, &lines)) {
    const QString name = ValueOfName(lines, u"Language");
    // A line "Language=" without a value counts the same as no line.
    if (!name.isEmpty()) {
      return name;
    }
  }
  return QStringLiteral("Russian");
}

}  // namespace

QString FindLanguageFolder(const QString& programFolder) {
  QString folder = WithTrailingSeparator(programFolder);
  for (;;) {
    const QString candidate = folder + QStringLiteral("Language/");
    if (QFileInfo(candidate).isDir()) {
      return candidate;
    }
    // Up one level: cut after the separator before the trailing one.
    const qsizetype previous = folder.lastIndexOf(u'/', folder.size() - 2);
    // The size test is needed at the root: for "/" the search above starts at -1, which Qt takes
    // as the last character, so it would find that same "/" and the loop would never end. A
    // relative folder such as "bin/" stops through previous < 0.
    if (folder.size() < 2 || previous < 0) {
      return {};
    }
    // With "/opt/app/" the search starts at index 7 and finds the "/" at 4; keeping 5 characters
    // gives "/opt/", and the next round gives "/".
    folder.truncate(previous + 1);
  }
}

QString SelectedLanguage(const QString& programFolder) {
  const QString folder = FindLanguageFolder(programFolder);
  // Without a folder the path is empty, no file can be opened and the result is "Russian".
  return LanguageNamedIn(folder.isEmpty() ? QString() : folder + QStringLiteral("language.ini"));
}

QString ChosenLanguage(const TProgramPaths& paths) {
  // The user's file decides as soon as it exists: if it names no language the answer is "Russian",
  // not the program folder's selection.
  if (!paths.LanguageChoiceFile.isEmpty() && QFileInfo(paths.LanguageChoiceFile).isFile()) {
    return LanguageNamedIn(paths.LanguageChoiceFile);
  }
  return SelectedLanguage(paths.ProgramFolder);
}

QStringList OfferedLanguages(const QString& programFolder) {
  QStringList names;
  const QString folder = FindLanguageFolder(programFolder);
  if (folder.isEmpty()) {
    return names;
  }
  const QFileInfoList workbooks = QDir(folder).entryInfoList({QStringLiteral("*.xls")}, QDir::Files,
                                                             QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& file : workbooks) {
    TXlsWorkbook workbook;
    if (file.fileName().startsWith(u'.') ||
        workbook.Open(file.filePath()) != TXlsWorkbook::TOpenResult::Ok) {
      continue;  // the start-up's language warning names it
    }
    for (unsigned column = 1; column <= kLastHeaderColumn; ++column) {
      const QString name = TrimBlanks(workbook.CellText(1, column));
      // Blank headers are skipped instead of ending the scan, so an empty column does not hide the
      // languages to its right.
      if (name.isEmpty() || SameTextLatin(name, u"ID")) {
        continue;
      }
      // Compared with Latin case ignored: "English" and "ENGLISH" give one entry, in the spelling
      // met first.
      const bool known = std::any_of(names.cbegin(), names.cend(),
                                     [&](const QString& n) { return SameTextLatin(n, name); });
      if (!known) {
        names.append(name);
      }
    }
  }
  return names;
}

TLanguageLoad LoadLanguageFrom(const QString& programFolder, const QString& languageName) {
  TLanguageLoad load;
  load.Folder = FindLanguageFolder(programFolder);
  // This return and the next leave Name at "Russian" and the table empty, even when languageName
  // was given.
  if (load.Folder.isEmpty()) {
    load.Warning = QStringLiteral("Language folder not found.");
    return load;
  }
  const QString ini = load.Folder + QStringLiteral("language.ini");
  if (!QFileInfo(ini).isFile()) {
    load.Warning = QStringLiteral("Language.ini file not found.");
    return load;
  }
  load.Name = LanguageNamedIn(ini);
  // Applied after the file check, so "language.ini" has to exist even when the caller names the
  // language.
  if (!languageName.isEmpty()) {
    load.Name = languageName;
  }

  // Directory order differs between file systems; name order makes the first-wins rule
  // for duplicate identifiers the same everywhere.
  const QFileInfoList workbooks =
      QDir(load.Folder)
          .entryInfoList({QStringLiteral("*.xls")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  QString errors;
  for (const QFileInfo& workbook : workbooks) {
    if (workbook.fileName().startsWith(u'.')) {
      continue;
    }
    LoadWorkbook(workbook.filePath(), load.Name, &load.Table, &errors);
  }
  load.Warning = errors;
  // Lookup searches by halving and relies on this order, so sorting must follow the last workbook.
  load.Table.Sort();
  return load;
}

}  // namespace velmora
