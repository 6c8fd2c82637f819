#pragma once
// What the regular ready popup and the stage list report to whoever opened
// them, and the opener that the stage's result views go through: it spawns
// the ready popup over the finished stage with the listener of the view
// that asked.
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

  // Opens the regular ready popup over the stage; `onOpened` runs once the
  // popup is handed to the popup stack.
  static void Open(From from, std::function<void()> onOpened = {});

  // How many times a view asked.
  static inline int __openCalls = 0;
};
