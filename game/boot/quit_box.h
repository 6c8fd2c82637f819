#pragma once
// A message box of the boot screens whose one button ends the run.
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
