#pragma once

// What a strap tells the operator while it records: the link dropped or came back, the
// contact, the unit of its intervals, its battery. The program shows the texts of its
// language table; the command-line tools print the English ones.

#include <QString>

namespace velmora {

enum class TStrapNotice {
  LinkLost,
  LinkBack,
  ContactLost,
  ContactBack,
  UnitMilliseconds,
  Battery,  // Value: percent
};

struct TStrapEvent {
  TStrapNotice Kind = TStrapNotice::LinkLost;
  int Value = 0;
};

// The text in the program's language.
QString StrapNoticeText(const TStrapEvent& event);
// The text the tools print.
QString StrapNoticeEnglish(const TStrapEvent& event);

}  // namespace velmora
