#pragma once

// The images of the main window's commands, drawn at run time so that the program needs
// no icon theme: a person or an examination sheet with a badge, a magnifier, a "?".

#include <QIcon>

namespace velmora {

enum class TToolbarIcon {
  AddPatient,
  DeletePatient,
  PatientInfo,
  FindPatient,
  AddSeance,
  DeleteSeance,
  Help,
  // The list images: a participant, and an examination by its state and kind.
  Person,
  SeanceOpen,        // not completed
  SeanceMonitoring,  // completed monitoring (and any other kind)
  SeanceTraining,    // completed biofeedback training
  SeanceGame,        // completed game
  Dynamics,          // the trend over a training course
  Start,             // start an examination
  NotesSave,
  NotesCopy,
  NotesPaste,
  NotesPrint,
};

QIcon MakeToolbarIcon(TToolbarIcon icon);

// The list toggle's image: 0 (examinations to show) or 1 (participants to show).
QIcon ToggleImage(bool examinationsShown);

}  // namespace velmora
