#pragma once

// Qt's own texts (the buttons of message boxes, file and print dialogs) in the program's
// language: the language names of the workbooks ("Russian") are Qt's language names, and
// Qt's catalogue of that language is installed beside the program's own table.

#include <QLocale>
#include <QString>

#include <memory>
#include <optional>

class QTranslator;

namespace velmora {

// The language a workbook's column names; none when Qt knows no language of that name.
std::optional<QLocale::Language> LanguageOfName(const QString& name);

// Qt's catalogue for `languageName` from Qt's translation folder (or `folder` when given),
// installed into the application; none when the language is unknown, is English (Qt's
// own texts) or has no catalogue there. The texts stay while the returned object lives.
std::unique_ptr<QTranslator> InstallQtTranslations(const QString& languageName,
                                                   const QString& folder = {});

}  // namespace velmora
