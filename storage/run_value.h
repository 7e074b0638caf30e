#pragma once

// The few values that hold for a whole run (the settings, the program's folders, the
// language table): set once at start-up, before any window (tests set their own), and
// read everywhere after, on the GUI thread. Created on first use, so reading one before
// it is set gives its initial state and never an uninitialised object.
//
//   using TCurrentPaths = TRunValue<TProgramPaths>;
//   TCurrentPaths::Set(MakeProgramPaths(...));
//   TCurrentPaths::Get().DBRoot;

#include <utility>

namespace velmora {

template <typename T>
class TRunValue {
 public:
  static const T& Get() { return Storage(); }
  static void Set(T value) { Storage() = std::move(value); }
  // Changes one part in place (the emulation switch of the settings).
  template <typename Change>
  static void Update(Change&& change) {
    std::forward<Change>(change)(Storage());
  }

 private:
  static T& Storage() {
    static T value;  // thread-safe initialisation on first use
    return value;
  }
};

}  // namespace velmora
