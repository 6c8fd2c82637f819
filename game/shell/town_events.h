#pragma once
// What the town raises for the screens open over it: the game day is about
// to change (the options close at once). The town's manager raises it;
// screens subscribe while they are active.
#include "platform/core/listeners.h"

class CTownEvents {
 public:
  static platform::ListenerList<>& OnPreChangeDate() {
    static platform::ListenerList<> s_event;
    return s_event;
  }
  // The day has changed and the user's state is the new day's.
  static platform::ListenerList<>& OnPostChangeDate() {
    static platform::ListenerList<> s_event;
    return s_event;
  }
};
