#pragma once
// The roulette event's own daily missions, listed in a panel of the roulette
// event popup: one reward or every finished one is taken from the server,
// and closing the panel hands back to the popup through its close callback.
// Its rows are the missions popup's rows; its icon atlases are its own,
// loaded when it opens and released when it is switched off.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/delegates.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/ui/selectable.h"
#include "progression/missions/mission_popup.h"

class TownMissionRouletteEvent_UICtrl;

class RouletteEventDailyScrollPieceCtrl final : public MissionScrollPieceCtrl {};

class RouletteEventDailyScrollControl final : public MissionScrollControl {};

class TownMissionRouletteEvent_UICtrl final : public OpalComponent, public IMissionRowHost {
 public:
  static constexpr const char* kTemplate = "Assets/Contents/Remote/UI/Roulette/Addr/PF_RouletteMissionPanel";

  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Button> m_rewardAllBtn;
  platform::Ref<platform::GameObject> m_rewardAllActiveBG;
  platform::Ref<platform::GameObject> m_rewardAllInactiveBG;
  platform::Ref<RouletteEventDailyScrollControl> m_eventDailyScroll;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(m_closeBtn, m_rewardAllBtn, m_rewardAllActiveBG, m_rewardAllInactiveBG, m_eventDailyScroll, m_openPD,
         m_closePD)

  // The roulette popup's mission button reaches the panel through these:
  // the first press spawns the panel into the popup, later presses reopen it.
  static void InstallRouletteHooks();
  static void OpenIn(platform::GameObject& popup, VoidDelegate<> onClose);

  void OpenUI();
  void AddOnCloseListener(VoidDelegate<> onClose) { m_onClose = std::move(onClose); }
  void OnReward(const CPomeloMissionDetail& detail) override;
  void onClickedRewardAll();
  void onClickedClose();
  void setActiveRewardUI(bool isActive);
  bool IsRewardAllActive() const { return m_rewardAllActive; }
  // The roulette event's tracker as the mission system holds it now.
  static CPomeloMissionAnalyzer* Tracker();
  std::shared_ptr<const std::vector<CPomeloMissionDetail>> getDetails() const;

  const platform::SpriteAtlas* RowPointAtlas() const override { return PointAtlas(); }
  const platform::SpriteAtlas* RowItemAtlas(const std::string& address) const override { return ItemAtlas(address); }
  static const platform::SpriteAtlas* PointAtlas();
  static const platform::SpriteAtlas* ItemAtlas(const std::string& address);
  static std::size_t LoadedAtlasCount() { return s_atlases.ItemCount() + (s_atlases.HasPoint() ? 1 : 0); }

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;
  void onDestroy() override { releaseAtlases(); }

 private:
  platform::Routine co_open();
  platform::Routine co_close();
  platform::Routine takeReward(std::vector<std::uint32_t> uids,
                               std::vector<CPomeloMissionAnalyzer::DetectorPtr> taken);
  void onChangedGoal();
  void refresh();
  void unsubscribe();
  static void releaseAtlases();

  VoidDelegate<> m_onClose;
  VoidDelegate<int, bool> m_onChangedGoal;
  const CPomeloMissionAnalyzer* m_subscribedTo = nullptr;
  bool m_rewardAllActive = false;
  bool m_requesting = false;
  int m_inputLocks = 0;

  static inline CMissionRewardAtlases s_atlases;
};

void RegisterRouletteMissionTypes();
