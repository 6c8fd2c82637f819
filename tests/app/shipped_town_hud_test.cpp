// The shipped town's HUD, booted to over the shipped content and drawn
// offscreen: the missions button's briefing mark follows the town's
// briefing state and lets a click through to the button, and the witch tip
// shows once the witch world is open, unlocked and about to close, and
// hides at the next touch of the town.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>

#include "platform/render/sdl_backend.h"
#include "platform/services/attribution.h"
#include "platform/services/game_service.h"
#include "platform/services/game_service_launch.h"
#include "platform/storage/storage.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "tests/app/stage_road_kit.h"
#include "tests/support/log_recorder.h"
#include "town/npc/favor_mission_mgr.h"
#include "town/npc/npc_manager.h"
#include "town/npc/town_brief_icon.h"
#include "town/npc/town_briefing_manager.h"
#include "town/npc/town_tip.h"
#include "town/npc/witch_world_timer.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"

namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
const glm::vec3 kMarkColour{1.0f, 0.85f, 0.1f};
const glm::vec3 kTipColour{0.45f, 0.2f, 0.55f};

// A day on which the offline server's witch world is open from 18:00 to
// 23:00 UTC.
const platform::UtcStamp kDay = platform::UtcStamp{std::chrono::sys_days{std::chrono::year{2026} / 5 / 20}};

class ShippedTownHud : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() / ("pomelo_town_hud_" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_dir);
    platform::Storage::SetDataDir(m_dir);
    platform::Attribution::Reset();
    platform::GameServiceManager::Reset();
    platform::GameServiceLaunch::Reset();
    std::string error;
    m_backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(m_backend, nullptr) << error;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    road.Stop();
    m_backend.reset();
    platform::GameServiceLaunch::Reset();
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(m_dir);
  }

  // A new player reaches the town at `at` (UTC) and has it to themselves.
  void ToTown(platform::UtcStamp at) {
    ASSERT_TRUE(road.Start());
    road.runtime->Clock().SetUtcNow(std::chrono::system_clock::time_point(at.time_since_epoch()));
    road.runtime->OnInput().Add([this] { m_backend->PollEvents(); });
    ASSERT_EQ(road.ToTown("Mina"), "");
    ASSERT_TRUE(road.StepUntil([] {
      return TownManager::IsExist() && TownManager::Inst()->IsMainAction() && TownMainUI::IsExist() &&
             TownMainUI::Ext()->TownMenuUI()->IsStable() && !OpalSceneSYS::IsLoading();
    })) << "the town never became the player's";
  }

  // The centre of an interface element in window pixels (y down).
  static glm::vec2 Centre(const platform::GameObject& o) {
    const platform::UiRect r = o.GetComponent<platform::RectTransform>()->WorldRect();
    return {r.min.x + r.size.x * 0.5f, kHeight - (r.min.y + r.size.y * 0.5f)};
  }
  // Whether the drawn pixel at `at` (window pixels, y down) has the colour's hue.
  bool DrawnIn(glm::vec2 at, glm::vec3 colour) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    m_backend->DrawScene();
    EXPECT_TRUE(m_backend->ReadPixels(&px, &w, &h));
    const std::size_t i = (static_cast<std::size_t>(at.y) * w + static_cast<std::size_t>(at.x)) * 4;
    const glm::vec3 got = glm::vec3(px[i], px[i + 1], px[i + 2]) / 255.0f;
    return glm::length(got) > 0.2f && glm::dot(glm::normalize(got), glm::normalize(colour)) > 0.995f;
  }
  void Click(glm::vec2 at) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(at.x);
      e.button.y = static_cast<int>(at.y);
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      SDL_PushEvent(&e);
    }
    road.runtime->Step(3);
  }
  void Shot(const std::string& name) {
    m_backend->DrawScene();
    std::string error;
    const std::string file = ::testing::TempDir() + name + ".png";
    ASSERT_TRUE(m_backend->SavePng(file, &error)) << error;
    std::cout << "[ shot ] " << file << "\n";
  }

  LogRecorder log;
  stage_road::CStageRoad road;
  std::unique_ptr<platform::SdlBackend> m_backend;

 private:
  std::filesystem::path m_dir;
};

}  // namespace

TEST_F(ShippedTownHud, TheMissionsButtonsBriefingMarkFollowsTheTownAndTheClickReachesTheButton) {
  ToTown(kDay + 12h);
  ASSERT_TRUE(TownBriefingManager::IsExist()) << "the town scene carries the briefing state";
  const TownBriefIcon_UICtrl* icon = road.Find<TownBriefIcon_UICtrl>();
  ASSERT_NE(icon, nullptr) << "the HUD carries the briefing mark";
  platform::Button* missions = TownMainUI::Ext()->TownMenuUI()->MissionBtn.Get();
  ASSERT_NE(missions, nullptr);
  ASSERT_EQ(&icon->GetGameObject(), &missions->GetGameObject()) << "the mark stands on the missions button";
  const platform::GameObject* mark = icon->m_canDoIcon.Get();
  ASSERT_NE(mark, nullptr);
  const glm::vec2 at = Centre(*mark);

  EXPECT_FALSE(mark->ActiveSelf()) << "nothing new walks the front yard";
  EXPECT_FALSE(DrawnIn(at, kMarkColour));

  // A favour character turns up in town.
  FavorMissionMgr::Ext()->RegisterTraverlingNPC(NPCKind::TIRSA);
  road.runtime->Step(1);
  EXPECT_TRUE(TownBriefingManager::Ext()->IsNewState());
  EXPECT_TRUE(mark->ActiveSelf());
  EXPECT_TRUE(DrawnIn(at, kMarkColour)) << "the mark is drawn over the button";
  Shot("town_hud_briefing_mark");

  TownBriefingManager::Ext()->PauseState();
  road.runtime->Step(1);
  EXPECT_FALSE(mark->ActiveSelf()) << "paused: hidden";
  EXPECT_FALSE(DrawnIn(at, kMarkColour));
  TownBriefingManager::Ext()->ResetState();
  TownNPCManager::Inst()->OnSpawnedWitch()(1);
  road.runtime->Step(1);
  EXPECT_TRUE(mark->ActiveSelf()) << "a witch walks in";

  int clicks = 0;
  missions->OnClick().AddListener([&] { ++clicks; });
  Click(at);
  EXPECT_EQ(clicks, 1) << "the mark takes no click from the button under it";
  EXPECT_FALSE(TownManager::Inst()->IsMainAction()) << "the button opened its screen";
}

TEST_F(ShippedTownHud, TheWitchTipShowsWhenTheUnlockedWitchWorldIsAboutToCloseAndATouchHidesIt) {
  // Twenty minutes before the witch world closes.
  ToTown(kDay + 22h + 40min);
  ASSERT_TRUE(TownWitchWorldMgr::IsExist()) << "the town scene carries the witch world's countdown";
  ASSERT_TRUE(TownTipWitch::IsExist()) << "the HUD carries the witch tip";
  const TownTipWitch& tip = *TownTipWitch::Ext();
  const platform::GameObject* panel = tip.TipUI.Get();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(TownWitchWorldMgr::IsOpen());
  EXPECT_FALSE(TownWitchWorldMgr::IsUnlock()) << "a new player";
  road.runtime->Step(60);
  EXPECT_EQ(tip.Bits(), 4u) << "started by the town entry; a locked witch world is not followed";
  EXPECT_FALSE(panel->ActiveSelf());
  const glm::vec2 at = Centre(*panel);
  EXPECT_FALSE(DrawnIn(at + glm::vec2(-200.0f, -38.0f), kTipColour));

  PomeloGame::MyUserInfo().ChapterID = TownWitchWorldMgr::_UNLOCK_CHAPTER_ID;
  road.runtime->Step(3);
  EXPECT_EQ(tip.Bits(), 15u);
  ASSERT_TRUE(panel->ActiveSelf()) << "open, twenty minutes left, and the player is free";
  EXPECT_TRUE(DrawnIn(at + glm::vec2(-200.0f, -38.0f), kTipColour)) << "the tip is drawn";
  Shot("town_hud_witch_tip");

  // A tap on the town, away from every button.
  Click({kWidth / 2.0f, kHeight * 0.45f});
  EXPECT_FALSE(panel->ActiveSelf()) << "a touch hides it";
  EXPECT_FALSE(DrawnIn(at + glm::vec2(-200.0f, -38.0f), kTipColour));
  road.runtime->Step(60);
  EXPECT_FALSE(panel->ActiveSelf()) << "once per opening";
  EXPECT_EQ(log.ErrorCount(), log.Count("(Preload): not found resource location."));
}
