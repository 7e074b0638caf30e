/*
 * Turns a strap event into one line of text for the operator. Texts maps the event's kind to a
 * table id with a Russian and an English wording; StrapNoticeText passes the id and the Russian
 * through LangText, while StrapNoticeEnglish takes the English directly. Both finish in Fill,
 * which inserts the battery level.
 */
#include "strap/strap_notice.h"

#include "storage/lang.h"

namespace velmora {

namespace {

// Holds pointers to string literals, which live as long as the program, so it can be returned by
// value.
struct TNoticeText {
  const char16_t* Id;
  const char* Russian;
  const char* English;
};

// The same texts as in data/language/strap.tsv: Russian is the program's built-in
// language, English is what the tools print.
TNoticeText Texts(TStrapNotice kind) {
  switch (kind) {
    case TStrapNotice::LinkLost:
      return {u"strap.link_lost", "Связь с датчиком потеряна, переподключение...",
              "Connection to the strap lost, reconnecting..."};
    case TStrapNotice::LinkBack:
      return {u"strap.link_back", "Связь с датчиком восстановлена",
              "Connection to the strap restored"};
    case TStrapNotice::ContactLost:
      return {u"strap.contact_lost", "Датчик не касается кожи", "The strap has no skin contact"};
    case TStrapNotice::ContactBack:
      return {u"strap.contact_back", "Контакт датчика с кожей восстановлен",
              "The strap touches the skin again"};
    case TStrapNotice::UnitMilliseconds:
      return {u"strap.unit_ms", "Датчик передаёт интервалы в миллисекундах; они читаются так",
              "The strap sends its intervals in milliseconds; they are read as such"};
    case TStrapNotice::Battery:
      return {u"strap.battery", "Заряд батареи датчика: %1%", "Strap battery: %1%"};
  }
  // Reached only by a value outside the enumerators.
  return {u"", "", ""};
}

// Only the battery text has a %1 marker, and QString::arg warns when there is none. A value of 85
// gives "Strap battery: 85%", the last % being plain text.
QString Fill(QString text, const TStrapEvent& event) {
  return event.Kind == TStrapNotice::Battery ? text.arg(event.Value) : text;
}

}  // namespace

QString StrapNoticeText(const TStrapEvent& event) {
  const TNoticeText t = Texts(event.Kind);
  return Fill(LangText(t.Id, QString::fromUtf8(t.Russian)), event);
}

QString StrapNoticeEnglish(const TStrapEvent& event) {
  return Fill(QString::fromUtf8(Texts(event.Kind).English), event);
}

}  // namespace velmora
