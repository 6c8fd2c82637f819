// The shipped town's HUD on a screen with insets (a notch above, a home bar
// below, rounded corners at the sides), drawn offscreen: the HUD's panel is
// the safe area, what stands at its edges keeps out of the insets, and the
// HUD still answers the mouse there.
#include "platform/ui/rect_transform.h"
#include "tests/app/drawn_town_fixture.h"

namespace {

using drawn_town::kHeight;
using drawn_town::kWidth;

// In window pixels, y up from the bottom: 24 at each side, 56 below, 96 above.
constexpr platform::ScreenRect kSafe{24, 56, kWidth - 48, kHeight - 56 - 96};

class TownHudSafeArea : public drawn_town::DrawnTown {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    platform::Screen::SetSafeArea(kSafe);
    ASSERT_NO_FATAL_FAILURE(ToTown(drawn_town::kEvening));
  }
};

TEST_F(TownHudSafeArea, TheHudFollowsTheSafeAreaAndItsEdgesKeepOutOfTheInsets) {
  road.runtime->Step(5);
  Draw("town_hud_safe_area");
  const auto rectOf = [](const platform::Component& c) {
    const platform::RectTransform* rect = platform::FindRectTransform(c.GetGameObject());
    EXPECT_NE(rect, nullptr) << c.GetGameObject().Name();
    return rect != nullptr ? rect->WorldRect() : platform::UiRect{};
  };
  const platform::UiRect hud = rectOf(Menu());
  EXPECT_NEAR(hud.min.x, kSafe.x, 0.5f);
  EXPECT_NEAR(hud.min.y, kSafe.y, 0.5f);
  EXPECT_NEAR(hud.size.x, kSafe.width, 0.5f);
  EXPECT_NEAR(hud.size.y, kSafe.height, 0.5f);
  // What stands at the HUD's edges: the counters and the options under the
  // notch, the side columns' tops by the rounded corners, Play above the
  // home bar.
  const platform::Component* edges[] = {Menu().HeartGoToShopBtn.Get(), Menu().GoldText.Get(), Menu().RubyText.Get(),
                                        Menu().OptionBtn.Get(),        Menu().ExchangeEventBtn.Get(),
                                        Menu().MatchReadyBtn.Get()};
  for (const platform::Component* c : edges) {
    ASSERT_NE(c, nullptr);
    const platform::UiRect r = rectOf(*c);
    const std::string name = c->GetGameObject().Name();
    EXPECT_GE(r.min.x, kSafe.x - 0.5f) << name << " reaches into the left inset";
    EXPECT_LE(r.min.x + r.size.x, kSafe.x + kSafe.width + 0.5f) << name << " reaches into the right inset";
    EXPECT_GE(r.min.y, kSafe.y - 0.5f) << name << " reaches into the bottom inset";
    EXPECT_LE(r.min.y + r.size.y, kSafe.y + kSafe.height + 0.5f) << name << " reaches under the notch";
  }
  // Each side column fits between the counters and the home bar, its tiles
  // one under the other without overlapping (the hidden ones keep their
  // places too).
  const std::vector<std::vector<std::string>> columns{
      {"ExchangeEventBtn", "SeasonPassBtn", "ClothesPassBtn", "CashbackBtn", "EverydayEventBtn", "RouletteEventBtn",
       "AttendanceBtn", "ADBtn", "CraftBtn", "CollectionBookBtn", "WitchWorldBtn", "BgmBtn"},
      {"OptionBtn", "InventoryBtn", "MailBtn", "MissionBtn", "ClubBtn", "GoToShopBtn", "WeeklyChallengeBtn",
       "FriendBtn", "EpisodeAlbumBtn", "CashPackageBtn", "InformationBtn", "MatchListBtn"}};
  for (const auto& column : columns) {
    float above = kSafe.y + kSafe.height;
    for (const std::string& name : column) {
      const platform::GameObject* tile = Menu().GetGameObject().FindChild(name);
      ASSERT_NE(tile, nullptr) << name;
      const platform::UiRect r = platform::FindRectTransform(*tile)->WorldRect();
      EXPECT_LE(r.min.y + r.size.y, above + 0.5f) << name << " overlaps the tile above it";
      EXPECT_GE(r.min.y, kSafe.y - 0.5f) << name << " reaches into the bottom inset";
      EXPECT_GT(r.size.y, 70.0f) << name << " is too short to read";
      above = r.min.y;
    }
  }
  // The HUD still answers the mouse inside the safe area.
  Click(*Menu().OptionBtn);
  EXPECT_TRUE(road.StepUntil([&] { return !Menu().GetGameObject().ActiveInHierarchy(); }, 300))
      << "the options button did not answer the mouse";
}

}  // namespace
