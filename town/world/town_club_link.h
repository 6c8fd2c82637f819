#pragma once
// The club screen stands beside the town: it hands in its opener at
// start-up, and the town menu's club button calls it. Without an opener
// the button keeps its placeholder screen.
#include <functional>

class TownClubLink {
 public:
  // True when the club screen is being opened.
  using Opener = std::function<bool()>;
  static void SetOpener(Opener opener) { s_opener = std::move(opener); }
  static bool Open() { return s_opener ? s_opener() : false; }
  // Whether the player has unlocked clubs; without a rule installed the
  // button keeps its placeholder screen and is never locked.
  static void SetIsActive(std::function<bool()> isActive) { s_isActive = std::move(isActive); }
  static bool IsActive() { return s_isActive ? s_isActive() : true; }
  static void __Reset() {
    s_opener = nullptr;
    s_isActive = nullptr;
  }

 private:
  static inline Opener s_opener;
  static inline std::function<bool()> s_isActive;
};
