#pragma once

// Results of the session dialogs, as their callers read them from exec().

#include <QDialog>

namespace velmora {

enum TModalResult : int {
  mrNone = 0,  // closed from the title bar
  mrOk = QDialog::Accepted,
  mrCancel = 2,
  mrIgnore = 5,
};

}  // namespace velmora
