#pragma once

// Where the user manual of a language lies in the program folder: "Manual/<code>/index.html",
// one folder per language that has a manual ("ru", "en"), the pictures shared in
// "Manual/images/". A language without a manual of its own gets the English one.

#include <QString>

namespace velmora {

// The manual's folder name for a language name of "language.ini" ("Russian" -> "ru").
QString ManualLanguageCode(const QString& languageName);

// The manual's start page for the language, or empty when the program folder holds none.
QString ManualFile(const QString& programFolder, const QString& languageName);

}  // namespace velmora
