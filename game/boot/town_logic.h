#pragma once
// The town scene's behaviour until the town itself lands: it stands the
// player at the entry point and runs the enter-town sequence, then hands
// the town over: the town loader's hold of the input is given back and the
// main action is unlocked.
//
// The sequence runs its steps in a fixed order, one at a time, each waiting
// for what it opened to close. The day change (when its stamp has passed),
// the cashback popup's daily opening and the mail are the sequence's own;
// the other steps (the story episode, the favour reward, the attendances,
// the club-event popups, the promoted packages, the exchange event, the
// district tutorial) are installed by the systems that own them. Below
// stage 9 no attendance step runs; without a club no club step runs. While
// a step's popup is open the sequence's hold of the input is released.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/object/object.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"

class CEnterTownSequence {
 public:
  // The steps that other systems install, in the order they run.
  enum class Step : int {
    Episode = 0,
    FavorReward,
    AttendanceBasic,
    AttendanceEvent,
    ClubEventTip,
    ClubEventRankReward,
    ClubEventRank,
    CashPackage,
    ExchangeEvent,
    Tutorial,
    Count,
  };
  // Whether the step has something to show now, and how to open it: the
  // step waits until `closed` has run. One entry plays the episode step at
  // most once.
  struct Hook {
    std::function<bool()> when;
    std::function<void(std::function<void()> closed)> open;
  };
  static void SetHook(Step step, Hook hook);
  static void ClearHooks();
  static const Hook* HookOf(Step step);
  static const char* NameOf(Step step);

  // The town's main action: locked while the town loads and the sequence
  // runs, unlocked by its finish.
  static bool IsMainActionLocked() { return m__mainActionLocked; }
  static void LockMainAction() {
    m__mainActionLocked = true;
    if (m__onLock) m__onLock();
  }
  static void UnlockMainAction() {
    m__mainActionLocked = false;
    if (m__onUnlock) m__onUnlock();
  }
  // The town's own counted lock follows the sequence's; installed by the town.
  static void SetMainActionHooks(std::function<void()> onLock, std::function<void()> onUnlock) {
    m__onLock = std::move(onLock);
    m__onUnlock = std::move(onUnlock);
  }

  // Run once the sequence has handed the town over: the town starts what
  // runs while the player is in it (installed by the town).
  static void SetOnFinished(std::function<void()> onFinished) { m__onFinished = std::move(onFinished); }
  static void RunOnFinished() {
    if (m__onFinished) m__onFinished();
  }

  static constexpr int kAttendanceStage = 9;

  // The next entry runs only the finish step (the town loader hands its
  // screen to the witch world); taken once by that entry.
  static void __SetFinishOnly(bool finishOnly) { m__finishOnly = finishOnly; }
  static bool __TakeFinishOnly() { return std::exchange(m__finishOnly, false); }

 private:
  static inline std::function<void()> m__onFinished;
  static inline std::array<Hook, static_cast<std::size_t>(Step::Count)> m__hooks;
  static inline bool m__mainActionLocked = false;
  static inline bool m__finishOnly = false;
  static inline std::function<void()> m__onLock;
  static inline std::function<void()> m__onUnlock;
};

class TownLogic : public platform::Component {
 public:
  platform::Ref<platform::GameObject> m_player;
  FIELDS(m_player)

  void Start() override;
  bool Finished() const { return m_finished; }
  // The steps of the sequence in the order they ran.
  const std::vector<std::string>& Steps() const { return m_steps; }

 private:
  platform::Routine co_enterTown();
  platform::Routine co_hookStep(CEnterTownSequence::Step step);
  void finishEntryProcess();
  bool m_finished = false;
  std::vector<std::string> m_steps;
};
