// The weekly challenge of the shipped game, drawn offscreen and used with
// the mouse: a fresh account clears the stages up to the challenge's unlock
// through the offline server's own start and clear, the game is started
// again on the same data folder, and the town it enters opens the weekly
// ready popup from the HUD; the popup closes with its close button and with
// the back key, and nothing is logged as a warning or an error.
#include <SDL.h>

#include "game/shell/magic_sphere_manager.h"
#include "game/shell/pomelo_helper.h"
#include "match/screens/ready/weekly_ready_popup.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "net/protocol/pomelo_rpc.h"
#include "tests/app/drawn_town_fixture.h"
#include "tests/app/quiet_log.h"
#include "ui/common/popup_stack.h"
#include "framework/app/ui/opal_screen_system.h"

namespace {

class WeeklyRoad : public drawn_town::DrawnTown {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DrawnTown::SetUp());
    ASSERT_NO_FATAL_FAILURE(ClearStagesTo(TownMenu_UICtrl::__WEEKLYCHALLENGE_LOCK_STAGE));
    ASSERT_NO_FATAL_FAILURE(Relaunch());
  }

  // Each stage started and cleared on the offline server as the stage
  // screens send them, until the account stands at `stage`.
  void ClearStagesTo(int stage) {
    for (int level = PomeloGame::MyUserInfo().MatchStage; level < stage; ++level) {
      bool started = false;
      ASSERT_TRUE(road.Call(PomeloRPC::REQ()->StartMatch({}, level, false, [&](bool ok, std::uint32_t) { started = ok; })));
      ASSERT_TRUE(started) << "stage " << level << " was not started";
      PomeloREQError error = PomeloREQError::Unknown;
      CMatchPlayData play;
      play.RemainLimit = 5;
      // The magic spheres as the stage's result reports them.
      const timed::TimePoint spheres =
          MagicSphereManager::__IsExist() ? MagicSphereManager::FW()->Stamp() : timed::MinDate();
      ASSERT_TRUE(road.Call(PomeloRPC::REQ()->ClearMatchRegular(
          level, 0, CPomeloHelper::ToUTCStr(std::chrono::floor<std::chrono::seconds>(spheres)),
          PomeloGame::MyPoints().Get(PointKind::MAGIC_SPHERE), play, [&](PomeloREQError e, int, int) { error = e; })));
      ASSERT_EQ(error, PomeloREQError::NONE) << "stage " << level << " was not cleared";
    }
    ASSERT_EQ(CPomeloProtocolWithDummy::DummyDB()->Data.userInfo.MatchStage, stage);
  }

  // The game quits and starts again on the same data folder: the account
  // logs in straight to the town.
  void Relaunch() {
    ASSERT_TRUE(road.Start());
    road.runtime->OnInput().Add([this] { m_backend->PollEvents(); });
    road.runtime->Clock().SetUtcNow(std::chrono::system_clock::time_point(drawn_town::kEvening.time_since_epoch()) +
                                    std::chrono::minutes(5));
    ASSERT_EQ(road.ToTown(nullptr), "");
    ASSERT_TRUE(road.StepUntil([] { return HudReady(); }, 900)) << "the town never became the player's";
    // The entry's announcements, closed as soon as they show, gave the
    // input back: the HUD under them takes the mouse.
    EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0) << "the town's entry left the input locked";
  }

  void PressBackKey() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    road.runtime->Step(3);
  }

  WeeklyChallengeMatchReadyPopup_UICtrl* Popup() {
    auto* popup = road.Find<WeeklyChallengeMatchReadyPopup_UICtrl>();
    return popup != nullptr && popup->GetGameObject().ActiveInHierarchy() ? popup : nullptr;
  }
  static bool NewsHeld() {
    return TownManager::IsExist() && (TownManager::Inst()->StateFlags() & TownStateFlag::TOWN_NEWS_LOCK) != 0;
  }
  static bool AtRest() { return !PomeloPopupUIManager::IsExist() || !PomeloPopupUIManager::Inst()->IsTransiting(); }

  // The HUD's weekly button opens the real popup, which holds the town's
  // news only while it comes in.
  WeeklyChallengeMatchReadyPopup_UICtrl* OpenWithTheMouse(const std::string& step) {
    EXPECT_TRUE(road.StepUntil([] { return HudReady(); }, 900)) << step << ": the HUD was not ready";
    Click(*Menu().WeeklyChallengeBtn);
    bool heldWhileComing = false;
    WeeklyChallengeMatchReadyPopup_UICtrl* popup = nullptr;
    road.StepUntil([&] {
      popup = Popup();
      heldWhileComing = heldWhileComing || (popup != nullptr && !AtRest() && NewsHeld());
      return popup != nullptr && AtRest();
    }, 900);
    EXPECT_NE(popup, nullptr) << step << ": the weekly button opened no weekly ready popup";
    EXPECT_TRUE(heldWhileComing) << step << ": the town's news was not held while the popup came in";
    EXPECT_FALSE(NewsHeld()) << step << ": the town's news was not given back once the popup was open";
    return popup;
  }

  road_log::CQuietLog m_quiet{{}};
};

TEST_F(WeeklyRoad, TheHudOpensTheWeeklyReadyPopupWhichClosesWithItsButtonAndTheBackKey) {
  m_quiet.ExpectQuiet("the way back to the town at the weekly stage");
  EXPECT_EQ(PomeloGame::MyUserInfo().MatchStage, TownMenu_UICtrl::__WEEKLYCHALLENGE_LOCK_STAGE);

  WeeklyChallengeMatchReadyPopup_UICtrl* popup = OpenWithTheMouse("close button");
  ASSERT_NE(popup, nullptr);
  road.runtime->Step(60);
  Draw("weekly_road_popup");
  EXPECT_FALSE(TownManager::Inst()->IsMainAction()) << "the town waits under the popup";
  Click(*popup->CloseBtn);
  EXPECT_TRUE(road.StepUntil([&] { return Popup() == nullptr && HudReady(); }, 900))
      << "the close button did not bring the HUD back";
  m_quiet.ExpectQuiet("the close button");

  popup = OpenWithTheMouse("back key");
  ASSERT_NE(popup, nullptr);
  road.runtime->Step(30);
  PressBackKey();
  EXPECT_TRUE(road.StepUntil([&] { return Popup() == nullptr && HudReady(); }, 900))
      << "the back key did not bring the HUD back";
  m_quiet.ExpectQuiet("the back key");
}

}  // namespace
