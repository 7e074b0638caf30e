/*
 * Creates the command actions with their design captions and later translates them in place.
 * Commands with an image come from one table that both functions loop over. The five without an
 * image are written out by hand, so adding one of these takes a change in both functions.
 */
#include "app/main_actions.h"

#include <QAction>
#include <QKeySequence>

#include "app/localize.h"
#include "app/toolbar_icons.h"

namespace velmora {
namespace {

// One command with an image. `field` is a pointer to member, so the same row tells creation where
// to store the action and localisation where to find it.
struct TActionDesign {
  QAction* TMainActions::*field;
  const char* objectName;
  const char16_t* id;
  const char16_t* caption;  // design text, the fallback of the translation
  TToolbarIcon icon;
};

// The table keeps captions, identifiers and images of a command in one row.
const TActionDesign kDesign[] = {
    {&TMainActions::AddPatient, "acAddPatient", u"mf.mm1.1", u"Добавить нового участника",
     TToolbarIcon::AddPatient},
    {&TMainActions::DeletePatient, "acDeletePatient", u"mf.mm1.2", u"Удалить участника",
     TToolbarIcon::DeletePatient},
    {&TMainActions::PatientInfo, "acPatientInfo", u"mf.mm1.3", u"Информация об участнике",
     TToolbarIcon::PatientInfo},
    {&TMainActions::FindPatient, "acFindPatient", u"mf.mm1.4", u"Найти участника",
     TToolbarIcon::FindPatient},
    {&TMainActions::AddSeance, "acAddSeance", u"mf.mm2.1", u"Новое обследование",
     TToolbarIcon::AddSeance},
    {&TMainActions::DeleteSeance, "acDeleteSeance", u"mf.mm2.2", u"Удалить обследование",
     TToolbarIcon::DeleteSeance},
    {&TMainActions::Help, "acHelp", u"mf.mm4.1", u"Справка", TToolbarIcon::Help},
};

constexpr char16_t kEmulationId[] = u"mf.mm3.2";
constexpr char16_t kImportRRId[] = u"mf.mm2.3";
constexpr char16_t kSaveCardId[] = u"mf.mm1.save";
constexpr char16_t kLanguageId[] = u"mf.mm3.lang";
constexpr char16_t kDeviceId[] = u"mf.mm3.dev";

}  // namespace

// Sets every field of TMainActions, which LocalizeMainActions relies on. The returned struct holds
// plain pointers: `owner` deletes the actions, so no copy may be used after it is gone.
TMainActions CreateMainActions(QObject* owner) {
  TMainActions actions;
  for (const TActionDesign& d : kDesign) {
    auto* action = new QAction(MakeToolbarIcon(d.icon), QString::fromUtf16(d.caption), owner);
    action->setObjectName(QLatin1StringView(d.objectName));
    // For the first row this is `actions.AddPatient = action`.
    actions.*d.field = action;
  }
  actions.SaveCard = new QAction(QStringLiteral("Сохранить карточку участника"), owner);
  actions.SaveCard->setObjectName(QStringLiteral("acSaveCard"));
  actions.SaveCard->setShortcut(QKeySequence::Save);
  actions.ImportRR = new QAction(QStringLiteral("Импорт RR-интервалов…"), owner);
  actions.ImportRR->setObjectName(QStringLiteral("acImportRR"));
  actions.Emulation = new QAction(QStringLiteral("Эмуляция устройства"), owner);
  actions.Emulation->setObjectName(QStringLiteral("miEmulation"));
  // Without this the action could not hold a check mark and would not emit `toggled`.
  actions.Emulation->setCheckable(true);
  actions.Language = new QAction(QStringLiteral("Язык…"), owner);
  actions.Language->setObjectName(QStringLiteral("acLanguage"));
  actions.Device = new QAction(QStringLiteral("Устройство…"), owner);
  actions.Device->setObjectName(QStringLiteral("acDevice"));
  return actions;
}

// Takes the struct filled by CreateMainActions; a field left null would be dereferenced here.
void LocalizeMainActions(const TMainActions& actions) {
  for (const TActionDesign& d : kDesign) {
    LocalizeAction(actions.*d.field, d.id);
  }
  LocalizeAction(actions.SaveCard, kSaveCardId);
  LocalizeAction(actions.ImportRR, kImportRRId);
  LocalizeAction(actions.Emulation, kEmulationId);
  LocalizeAction(actions.Language, kLanguageId);
  LocalizeAction(actions.Device, kDeviceId);
}

}  // namespace velmora
