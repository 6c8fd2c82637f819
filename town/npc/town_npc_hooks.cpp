#include "town/npc/town_npc_hooks.h"

#include <memory>

#include "game/boot/town_logic.h"
#include "game/shell/town_game.h"
#include "match/logic/match_game.h"
#include "town/npc/favor_mission_mgr.h"
#include "town/npc/town_briefing_manager.h"
#include "town/npc/town_tip.h"
#include "town/npc/balloon_manager.h"
#include "town/world/town_activity_hooks.h"
#include "town/world/town_contracts.h"

namespace {

// The HUD shows and hides the balloons over the town's characters through
// the town's contract; the balloons are the town scene's, so each call
// looks them up.
class CTownBalloons final : public ITownBalloons {
 public:
  void SetLayerMask(std::int32_t mask) override {
    if (TownBalloonMgr::IsExist()) TownBalloonMgr::Inst()->SetLayer(mask);
  }
  void ShowBalloon() override {
    if (TownBalloonMgr::IsExist()) TownBalloonMgr::Inst()->ShowBalloon();
  }
  void HideBalloon() override {
    if (TownBalloonMgr::IsExist()) TownBalloonMgr::Inst()->HideBalloon();
  }
};

}  // namespace

void StartTownNpcActivities() {
  if (TownTipManager::IsExist()) TownTipManager::Ext()->InitTip();
  if (TownTipWitch::IsExist()) TownTipWitch::Ext()->InitTip();
  if (FavorMissionMgr::IsExist()) FavorMissionMgr::Ext()->InitFM();
  if (TownBriefingManager::IsExist()) TownBriefingManager::Ext()->InitBriefing();
}

void InstallTownNpcHooks() {
  TownContracts::SetBalloons(std::make_unique<CTownBalloons>());
  TownActivityHooks::__OnEnterFinished = [] { StartTownNpcActivities(); };
  // Back from a favour stage cleared for the first time: its reward scene
  // (unless the game already installed its own step there).
  if (CEnterTownSequence::HookOf(CEnterTownSequence::Step::FavorReward) != nullptr) return;
  CEnterTownSequence::SetHook(
      CEnterTownSequence::Step::FavorReward,
      {[] {
         return FavorMissionMgr::IsExist() && TownGame::FavorMissionKind != kNoNPCKind &&
                !TownGame::FavorMissionCleared && MatchGame::IsClear;
       },
       [](std::function<void()> closed) {
         if (!FavorMissionMgr::IsExist()) {
           closed();
           return;
         }
         FavorMissionMgr::Ext()->PlayReward(std::move(closed));
       }});
}
