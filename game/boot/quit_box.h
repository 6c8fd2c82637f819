#pragma once
// The message boxes of the boot screens that end a step: one whose only
// button ends the run, and one that offers to try again.
#include <functional>
#include <string>

#include "framework/app/ui/modal/msg_box.h"
#include "platform/runtime/runtime.h"

inline void ShowQuitBox(const std::string& message) {
  MsgBox::Builder()
      .SetMessage(message)
      .SetActions({[] {
        if (platform::Runtime* runtime = platform::Runtime::Current()) runtime->Quit();
      }})
      .Build();
}

// A box whose first button tries the step again and whose second ends the
// run: how every wait of the way to the town that cannot finish ends, so
// no hold of the input is left behind.
inline void ShowRetryOrQuitBox(const std::string& message, std::function<void()> retry) {
  MsgBox::Builder()
      .SetMessage(message)
      .SetDetails({MsgBoxButtonDetails("#ID_RETRY", [retry] {
                     if (retry) retry();
                   }),
                   MsgBoxButtonDetails("#ID_QUIT", [] {
                     if (platform::Runtime* runtime = platform::Runtime::Current()) runtime->Quit();
                   })})
      .Build();
}

// How long the way to the town waits for a service's answer before it
// offers to try again, in real seconds.
inline constexpr double kServiceAnswerSeconds = 30.0;
