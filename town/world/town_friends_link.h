#pragma once
// The friends screen stands beside the town: it hands in its opener at
// start-up, and the HUD's friends button calls it with what to run once the
// screen has closed. Without an opener the button does nothing.
#include <functional>

class TownFriendsLink {
 public:
  // True when the screen is being opened; `onClose` then runs once later.
  using Opener = std::function<bool(std::function<void()> onClose)>;
  static void SetOpener(Opener opener) { s_opener = std::move(opener); }
  static bool Open(std::function<void()> onClose) { return s_opener ? s_opener(std::move(onClose)) : false; }
  static void __Reset() { s_opener = nullptr; }

 private:
  static inline Opener s_opener;
};
