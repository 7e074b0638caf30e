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
};

QIcon MakeToolbarIcon(TToolbarIcon icon);

}  // namespace velmora
