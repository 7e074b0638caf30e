#pragma once

// The main window's commands. Each has its design caption (Russian), its text identifier
// and its image; menus and the tool bar show the same action objects.

class QObject;
class QAction;

namespace velmora {

struct TMainActions {
  QAction* AddPatient = nullptr;     // "mf.mm1.1"
  QAction* DeletePatient = nullptr;  // "mf.mm1.2"
  QAction* PatientInfo = nullptr;    // "mf.mm1.3"
  QAction* FindPatient = nullptr;    // "mf.mm1.4"
  QAction* SaveCard = nullptr;       // "mf.mm1.save", Ctrl+S: the card, the notes, the review
  QAction* AddSeance = nullptr;      // "mf.mm2.1"
  QAction* DeleteSeance = nullptr;   // "mf.mm2.2"
  QAction* ImportRR = nullptr;       // "mf.mm2.3", a participant's examination from a file
  QAction* Help = nullptr;           // "mf.mm4.1"
  QAction* Emulation = nullptr;      // "mf.mm3.2", the check item of the settings menu
  QAction* Language = nullptr;       // "mf.mm3.lang", the language of the next start
  QAction* Device = nullptr;         // "mf.mm3.dev", the beat source, remembered
};

// Creates the actions with their design captions and images, owned by `owner`.
TMainActions CreateMainActions(QObject* owner);

// Replaces captions by their translations; every hint becomes its action's caption.
void LocalizeMainActions(const TMainActions& actions);

}  // namespace velmora
