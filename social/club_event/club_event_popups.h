#pragma once
// The club-event announcements after entering the town: the tip of the
// running event (once per game day), the ranking when it changed, and in
// the school district the reward of the bracket the server answers. Each
// is shown in a one-button box until its own popup layouts exist; every
// opener calls `onClose` once the player has closed what it showed.
#include <functional>

#include "game/shell/user_enums.h"

class PomeloClubEventUI {
 public:
  static void OpenClubEventTipUI(std::function<void()> onClose);
  // `onOpened` runs once the ranking is up (the reward flow presents the
  // reward over it).
  static void OpenClubEventRankUI(std::function<void()> onOpened, std::function<void()> onClose);
  // The reward of every bracket; opened over the ranking by the event
  // panel's reward button.
  static void OpenClubEventRankRewardUI(std::function<void()> onClose);
  // Asks the server for the reward of the finished event: on an answer the
  // ranking opens and the answered bracket's reward over it; a failed ask
  // opens nothing.
  static void RunRewardFlow(std::function<void()> onClose);
  // The enter-town sequence's three club steps.
  static void InstallEnterTownSteps();
};
