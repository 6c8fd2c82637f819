#pragma once
// What the regular ready popup and the stage list report to whoever opened
// them, and the opener that the stage's result views go through. The
// popup itself lands later: until then the opener stands in for it, logs
// the request and takes the player to the town, so a restart or a next
// stage never leaves the player on a finished board.
#include <functional>
#include <memory>

#include "game/shell/match_stage_contract.h"
#include "game/shell/user_enums.h"

class IBasicMatchReadyListener {
 public:
  virtual ~IBasicMatchReadyListener() = default;
  virtual bool IsCustomClose() const = 0;
  virtual void OnEnable() = 0;
  virtual void OnOpened() = 0;
  virtual void OpenInventory() = 0;
  virtual void OnClickedClose() = 0;
  virtual void LoadMatch(const CMatchStageDataPtr& stageData, MatchAssistant assistant) = 0;
  virtual void OpenMatchReady() {}
  virtual void OpenMatchList() {}
};

class BasicMatchReadyOpener {
 public:
  // Which result view asks: the listener it hands the popup differs.
  enum class From { BasicSuccess, BasicFail, WeeklySuccess, WeeklyFail };

  // Opens the regular ready popup over the stage; the hook is filled by the
  // popup's own layer. `onOpened` runs once the popup shows (at once when
  // the stand-in goes to the town instead).
  static void Open(From from, std::function<void()> onOpened = {});

  static inline std::function<void(From from, std::function<void()> onOpened)> __Open;
  // How many times the stand-in was asked (tests).
  static inline int __standInCalls = 0;
};
