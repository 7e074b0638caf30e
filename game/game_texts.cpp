/*
 * Supplies the game's texts in Russian or English. The constructor settles the language once, and
 * each lookup then uses the TTextId as an index into one table of pairs.
 */
#include "game/game_texts.h"

#include <array>

#include "storage/language_loader.h"

namespace velmora::game {

namespace {

struct TPair {
  const char16_t* Russian;
  const char16_t* English;
};

// Rows must stand in the order of the TTextId enumerators, as nothing checks the match. Too many
// rows fail to compile, but too few leave null pointers at the end. Both texts of a pair need the
// same %1 and %2 places.
constexpr std::array<TPair, static_cast<size_t>(TTextId::Count)> kTexts{{
    {u"Велотрек", u"Velotrek"},
    {u"Соединение с Velmora…", u"Connecting to Velmora…"},
    {u"Игра запускается из окна игровой сессии Velmora",
     u"Start the game from Velmora's game session window"},
    {u"Игрок", u"Player"},
    {u"Заезд %1 из %2", u"Trial %1 of %2"},
    {u"Приготовьтесь", u"Get ready"},
    {u"Старт!", u"Go!"},
    {u"Разминка", u"Warm-up"},
    {u"Дышите спокойно и ровно", u"Breathe slowly and evenly"},
    {u"Скорость", u"Speed"},
    {u"Путь", u"Distance"},
    {u"Очки", u"Score"},
    {u"Ваш ритм", u"Your rhythm"},
    {u"Пульс", u"Pulse"},
    {u"Покой", u"Calm"},
    {u"Ровность", u"Evenness"},
    {u"Звёзды", u"Stars"},
    {u"Заезд %1 завершён", u"Trial %1 done"},
    {u"Следующий заезд через %1 с", u"Next trial in %1 s"},
    {u"Гонка окончена", u"Race over"},
    {u"Всего очков", u"Total score"},
    {u"Лучший заезд", u"Best trial"},
    {u"Результаты сохранены", u"Results saved"},
    {u"Нет пульса", u"No pulse"},
    {u"Отлично! Так держать", u"Great! Keep it up"},
    {u"Медленнее и ровнее — и велосипед поедет быстрее",
     u"Slower and steadier makes the bike faster"},
    {u"км/ч", u"km/h"},
    {u"м", u"m"},
    {u"мс", u"ms"},
    {u"уд/мин", u"bpm"},
}};

}  // namespace

// " english " selects English; any other name, an empty one included, selects Russian.
TGameTexts::TGameTexts(const QString& language)
    : English(language.trimmed().compare(u"English", Qt::CaseInsensitive) == 0) {}

QString TGameTexts::LanguageOf(const QString& programFolder) {
  return SelectedLanguage(programFolder);
}

QString TGameTexts::operator()(TTextId id) const {
  // The index is unchecked, so `id` must be below Count.
  const TPair& pair = kTexts[static_cast<size_t>(id)];
  return QString::fromUtf16(English ? pair.English : pair.Russian);
}

}  // namespace velmora::game
