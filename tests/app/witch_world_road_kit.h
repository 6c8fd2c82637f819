#pragma once
// The shipped town drawn offscreen with the witch world a click away: the
// way in from the HUD's button, and when its ready popup is still.
#include "platform/core/random.h"
#include "progression/witch_world/witch_world_open_button.h"
#include "progression/witch_world/witch_world_screens.h"
#include "tests/app/drawn_town_fixture.h"
#include "ui/common/popup_stack.h"

namespace witch_road {

// Steps until the witch world's main screen is open and usable (`main`
// names it); false when it never is.
inline bool MainScreenOpens(stage_road::CStageRoad& road, TownWitchWorldMain_UICtrl*& main) {
  return road.StepUntil([&] {
    main = TownWitchWorldMain_UICtrl::UInst();
    return main != nullptr && main->GetGameObject().ActiveInHierarchy() && !OpalSceneSYS::IsLoading() &&
           main->m_canvasGroup->Interactable();
  });
}

class CWitchWorldRoad : public drawn_town::DrawnTown {
 protected:
  // Clears the unlocking chapter, closes the day's invitation and enters
  // the world from the HUD's button; the main screen is open and usable
  // when this returns. The ladder the server draws and the boards the hint play meets follow
  // the draws made since the boot; the way in starts from a seed of its
  // own, so each test meets the same ones whatever came before.
  void Enter(TownWitchWorldMain_UICtrl*& main) {
    platform::Random::Seed(13);
    TownWitchWorldOpen_UICtrl* button = road.Find<TownWitchWorldOpen_UICtrl>();
    ASSERT_NE(button, nullptr);
    ASSERT_NO_FATAL_FAILURE(UnlockTheWitchWorld());
    Click(*button->m_button);
    ASSERT_TRUE(MainScreenOpens(road, main)) << "the witch world's main screen never opened";
  }

  static bool Settled(const TownWitchWorldReadyPopup_UICtrl& ready) {
    return !PomeloPopupUIManager::Inst()->IsTransiting() && ready.m_canvasGroup->Interactable();
  }
};

}  // namespace witch_road
