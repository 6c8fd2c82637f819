#pragma once
// The HUD menu's red dots and its timed buttons, on the menu's own object
// and after the menu's component, so its hooks run after the menu's. Dots
// follow the red-dot registries and events, never a poll; only three
// routines read the clock, once a second: the two pass timers that hide a
// pass button at its end and the ad routine that lights the ad dot when the
// next town ad may be watched. The menu's close transition stops them.
#include <cstdint>
#include <memory>
#include <optional>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "game/shell/event_tables.h"
#include "game/shell/user_state_records.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/text/stamp.h"
#include "platform/ui/selectable.h"

// What the dots ask of the systems above the town (events, missions). The
// stand-in answers false for each, as if none of them were built.
class ITownMenuSources {
 public:
  virtual ~ITownMenuSources() = default;
  // An unclaimed everyday reward whose daily window is open now.
  virtual bool EverydayEventHasReward() const = 0;
  // A daily, weekly or achievement mission has a claimable reward.
  virtual bool MissionGoalReached() const = 0;
  // The roulette event's daily missions exist and one of them can be claimed.
  virtual bool RouletteMissionComplete() const = 0;
};

class TownMenuBadges_UICtrl final : public OpalComponent {
 public:
  static constexpr const char* kSeasonPassTable = "Assets/Contents/Remote/ScriptDatas/SeasonPassTable";
  static constexpr int kPassUnlockStage = 9;

  platform::Ref<platform::GameObject> m_optionRedDot;
  platform::Ref<platform::GameObject> m_inventoryRedDot;
  platform::Ref<platform::GameObject> m_bgmRedDot;
  platform::Ref<platform::GameObject> m_furnitureRedDot;
  platform::Ref<platform::GameObject> m_collectionBookRedDot;
  platform::Ref<platform::GameObject> m_cashPackageRedDot;
  platform::Ref<platform::GameObject> m_mailRedDot;
  platform::Ref<platform::GameObject> m_craftRedDot;
  platform::Ref<platform::GameObject> m_cashbackRedDot;
  platform::Ref<platform::GameObject> m_everydayEventDot;
  platform::Ref<platform::GameObject> m_missionRedDot;
  platform::Ref<platform::GameObject> m_rouletteRedDot;
  platform::Ref<platform::GameObject> m_adRedDot;
  platform::Ref<platform::GameObject> m_seasonPassRedDot;
  platform::Ref<platform::GameObject> m_clothesPassRedDot;
  platform::Ref<platform::Button> SeasonPassBtn;
  platform::Ref<platform::Button> ClothesPassBtn;
  platform::Ref<platform::Button> CashbackBtn;
  platform::Ref<platform::Button> EverydayEventBtn;
  platform::Ref<platform::Button> RouletteEventBtn;
  FIELDS(m_optionRedDot, m_inventoryRedDot, m_bgmRedDot, m_furnitureRedDot, m_collectionBookRedDot,
         m_cashPackageRedDot, m_mailRedDot, m_craftRedDot, m_cashbackRedDot, m_everydayEventDot, m_missionRedDot,
         m_rouletteRedDot, m_adRedDot, m_seasonPassRedDot, m_clothesPassRedDot, SeasonPassBtn, ClothesPassBtn,
         CashbackBtn, EverydayEventBtn, RouletteEventBtn)

  static ITownMenuSources& Sources();
  static void SetSources(std::unique_ptr<ITownMenuSources> sources);

  // A reached step whose basic reward, or on a paid pass whose paid reward,
  // is not yet claimed.
  static bool SeasonPassHasReward(const PersistentSeasonPassTable& table, const CSeasonPassInfo& pass);
  // A reached step whose reward is not yet claimed; never for pass 0.
  static bool ClothesPassHasReward(const PersistentSeasonPassTable& table, const CClothesPassInfo& pass);
  // A pass runs (its id set, its end not past) and the player is far enough.
  static bool IsOpenSeasonPass();
  static bool IsOpenClothesPass();
  // The roulette dot: a claimable roulette mission, roulette points held,
  // else the event's own request flag.
  static bool RouletteRule();

  // Stops the pass timers and the ad routine.
  void StopTimers();
  bool IsSeasonPassTimerRunning() const { return running(m_timerSeasonPassCO); }
  bool IsClothesPassTimerRunning() const { return running(m_timerClothesPassCO); }
  bool IsAdRoutineRunning() const { return running(m_adRedDotCO); }

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;

 private:
  static bool running(const std::optional<platform::RoutineHandle>& handle) {
    return handle.has_value() && !handle->IsDone();
  }
  platform::Routine co_timerPass(platform::Ref<platform::Button> button, platform::UtcStamp endStamp, bool season);
  platform::Routine co_adRedDot();
  void startAdRoutine();
  void onChangedDate();
  void bindDots();
  void unbindDots();

  std::optional<platform::RoutineHandle> m_timerSeasonPassCO;
  std::optional<platform::RoutineHandle> m_timerClothesPassCO;
  std::optional<platform::RoutineHandle> m_adRedDotCO;
  VoidDelegate<int> m_itemDots[5];
  VoidDelegate<bool> m_simpleDots[4];
  VoidDelegate<> m_onChangedDate;
  bool m_bound = false;
};
