#pragma once
// The club screen stands beside the town: it hands in its opener at
// start-up, and the town menu's club button calls it. Without an opener
// the button logs the missing screen and the menu comes back.
#include <cstdint>
#include <functional>

class TownClubLink {
 public:
  // True when the club screen is being opened.
  using Opener = std::function<bool()>;
  static void SetOpener(Opener opener) { s_opener = std::move(opener); }
  static bool Open() { return s_opener ? s_opener() : false; }
  // The club screen on a given tab (a club tab number) as the popup
  // stack's new root, over whatever shows.
  using TabOpener = std::function<bool(std::int32_t tab)>;
  static void SetTabOpener(TabOpener opener) { s_tabOpener = std::move(opener); }
  static bool OpenOnTab(std::int32_t tab) { return s_tabOpener ? s_tabOpener(tab) : false; }
  // Whether the player has unlocked clubs; without a rule installed the
  // button keeps its placeholder screen and is never locked.
  static void SetIsActive(std::function<bool()> isActive) { s_isActive = std::move(isActive); }
  static bool IsActive() { return s_isActive ? s_isActive() : true; }
  static void __Reset() {
    s_opener = nullptr;
    s_tabOpener = nullptr;
    s_isActive = nullptr;
  }

 private:
  static inline Opener s_opener;
  static inline TabOpener s_tabOpener;
  static inline std::function<bool()> s_isActive;
};
