#pragma once
// The input area locked for as long as a screen's opening or closing plays.
// A routine holds it as a local: the lock is given back however the routine
// ends, also when the screen goes half way (a close pressed during the
// opening takes the screen, and the opening's routine with it, away).
#include <utility>

#include "ui/common/screen_ops.h"

namespace pomelo_screen {

class CInputHold {
 public:
  CInputHold() { LockInput(); }
  ~CInputHold() { Release(); }
  CInputHold(const CInputHold&) = delete;
  CInputHold& operator=(const CInputHold&) = delete;
  // Gives the lock back before the routine ends.
  void Release() {
    if (std::exchange(m_held, false)) UnlockInput();
  }

 private:
  bool m_held = true;
};

}  // namespace pomelo_screen
