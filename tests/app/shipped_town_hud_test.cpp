// The shipped town's HUD, booted to over the shipped content and drawn
// offscreen: the missions button's briefing mark follows the town's
// briefing state and lets a click through to the button, and the witch tip
// shows once the witch world is open, unlocked and about to close, and
// hides at the next touch of the town.
#include "platform/ui/selectable.h"
#include "tests/app/drawn_town_fixture.h"
#include "town/npc/favor_mission_mgr.h"
#include "town/npc/npc_manager.h"
#include "town/npc/town_brief_icon.h"
#include "town/npc/town_briefing_manager.h"
#include "town/npc/town_tip.h"
#include "town/npc/witch_world_timer.h"

namespace {

using namespace std::chrono_literals;
using drawn_town::kHeight;
using drawn_town::kWidth;

const glm::vec3 kMarkColour{1.0f, 0.85f, 0.1f};
const glm::vec3 kTipColour{0.45f, 0.2f, 0.55f};

// A day on which the offline server's witch world is open from 18:00 to
// 23:00 UTC.
const platform::UtcStamp kDay = platform::UtcStamp{std::chrono::sys_days{std::chrono::year{2026} / 5 / 20}};

// Each test reaches the town at its own hour.
class ShippedTownHud : public drawn_town::DrawnTown {
 protected:
  void SetUp() override { OpenWindow(); }

  static drawn_kit::WindowPoint Centre(const platform::GameObject& o) { return drawn_kit::Centre(o, kHeight); }
  // Whether the drawn pixel at `at` has the colour's hue.
  bool DrawnIn(drawn_kit::WindowPoint at, glm::vec3 colour) {
    ReadFrame();
    return HasHue(PixelAt(at.x, at.y), colour, 0.995f);
  }
};

}  // namespace

TEST_F(ShippedTownHud, TheMissionsButtonsBriefingMarkFollowsTheTownAndTheClickReachesTheButton) {
  ASSERT_NO_FATAL_FAILURE(ToTown(kDay + 12h));
  ASSERT_TRUE(TownBriefingManager::IsExist()) << "the town scene carries the briefing state";
  const TownBriefIcon_UICtrl* icon = road.Find<TownBriefIcon_UICtrl>();
  ASSERT_NE(icon, nullptr) << "the HUD carries the briefing mark";
  platform::Button* missions = TownMainUI::Ext()->TownMenuUI()->MissionBtn.Get();
  ASSERT_NE(missions, nullptr);
  ASSERT_EQ(&icon->GetGameObject(), &missions->GetGameObject()) << "the mark stands on the missions button";
  const platform::GameObject* mark = icon->m_canDoIcon.Get();
  ASSERT_NE(mark, nullptr);
  const drawn_kit::WindowPoint at = Centre(*mark);

  // The shipped front yard has its witches walking: they are news.
  ASSERT_GT(TownNPCManager::Inst()->WitchTotal(), 0) << "a witch walks the shipped front yard";
  EXPECT_TRUE(mark->ActiveSelf()) << "the walking witch marks the button";
  TownBriefingManager::Ext()->PauseState();
  TownBriefingManager::Ext()->ResetState();
  road.runtime->Step(1);
  EXPECT_FALSE(mark->ActiveSelf()) << "seen: nothing new walks the front yard";
  EXPECT_FALSE(DrawnIn(at, kMarkColour));

  // A favour character turns up in town.
  FavorMissionMgr::Ext()->RegisterTraverlingNPC(NPCKind::TIRSA);
  road.runtime->Step(1);
  EXPECT_TRUE(TownBriefingManager::Ext()->IsNewState());
  EXPECT_TRUE(mark->ActiveSelf());
  EXPECT_TRUE(DrawnIn(at, kMarkColour)) << "the mark is drawn over the button";
  const platform::Image* face = mark->GetComponent<platform::Image>();
  ASSERT_NE(face, nullptr);
  EXPECT_NE(face->GetSprite(), nullptr) << "the mark is a picture, not a bare yellow square";
  Draw("town_hud_briefing_mark");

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
  ASSERT_NO_FATAL_FAILURE(ToTown(kDay + 22h + 40min));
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
  // A point of the panel away from its centre.
  const drawn_kit::WindowPoint at{Centre(*panel).x - 200, Centre(*panel).y - 38};
  EXPECT_FALSE(DrawnIn(at, kTipColour));

  // The unlock brings the day's invitation first; once it is closed the
  // player is free again.
  ASSERT_NO_FATAL_FAILURE(UnlockTheWitchWorld());
  road.runtime->Step(3);
  EXPECT_EQ(tip.Bits(), 15u);
  ASSERT_TRUE(panel->ActiveSelf()) << "open, twenty minutes left, and the player is free";
  EXPECT_TRUE(DrawnIn(at, kTipColour)) << "the tip is drawn";
  Draw("town_hud_witch_tip");

  // A tap on the town, away from every button.
  Click(drawn_kit::WindowPoint{kWidth / 2, static_cast<int>(kHeight * 0.45f)});
  EXPECT_FALSE(panel->ActiveSelf()) << "a touch hides it";
  EXPECT_FALSE(DrawnIn(at, kTipColour));
  road.runtime->Step(60);
  EXPECT_FALSE(panel->ActiveSelf()) << "once per opening";
  EXPECT_EQ(log.ErrorCount(), 0);
}
