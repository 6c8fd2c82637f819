// The town menu's event buttons in the shipped town, drawn offscreen and
// pressed with the mouse: the exchange and everyday events run in the
// shipped tables, so their buttons show from the start; the season pass's
// button shows only once a pass runs for a player far enough on. Each press
// closes the menu and opens the event's screen; closing the screen brings
// the menu back.
#include "shop/everyday_event.h"
#include "shop/exchange_event.h"
#include "shop/season_pass.h"
#include "tests/app/drawn_town_fixture.h"
#include "tests/app/running_passes.h"
#include "town/world/town_menu_badges.h"

namespace {

class TownEventButtonsDrawn : public drawn_town::DrawnTown {
 protected:
  static bool Shown(const platform::Ref<platform::Button>& button) {
    return button.Get() != nullptr && button->GetGameObject().ActiveInHierarchy();
  }
  template <class T>
  T* Open() {
    T* screen = road.Find<T>();
    return screen != nullptr && screen->GetGameObject().ActiveInHierarchy() ? screen : nullptr;
  }
  // Presses the button, waits for the event's screen, closes it with the
  // mouse and waits for the menu to come back.
  template <class Screen>
  void OpensAndComesBack(const platform::Ref<platform::Button>& button, const std::string& name) {
    ASSERT_TRUE(Shown(button)) << name;
    Click(*button);
    ASSERT_TRUE(road.StepUntil([&] { return Open<Screen>() != nullptr && !Menu().GetGameObject().ActiveInHierarchy(); },
                               600))
        << name << ": the press opened no screen over a closed menu";
    road.runtime->Step(90);
    Draw("town_event_buttons_" + name);
    Screen* screen = Open<Screen>();
    ASSERT_NE(screen, nullptr);
    Click(*screen->m_closeBtn);
    ASSERT_TRUE(road.StepUntil([&] { return Open<Screen>() == nullptr && HudReady(); }, 600))
        << name << ": the menu did not come back after the screen closed";
  }
};

TEST_F(TownEventButtonsDrawn, TheExchangeAndEverydayButtonsOpenTheirScreensWithTheMouse) {
  Draw("town_event_buttons_menu");
  OpensAndComesBack<PomeloExchangeEvent_UICtrl>(Menu().ExchangeEventBtn, "exchange");
  OpensAndComesBack<PomeloEverydayEvent_UICtrl>(Menu().EverydayEventBtn, "everyday");
}

TEST_F(TownEventButtonsDrawn, TheSeasonPassButtonShowsOnlyWhileAPassRunsAndOpensThePass) {
  EXPECT_FALSE(Shown(Menu().SeasonPassBtn)) << "a new player has no pass";
  // A pass runs for a player past stage 9: the menu shows its button the
  // next time it is set up.
  PomeloGame::MyUserInfo().MatchStage = 12;
  running_passes::RunSeasonPass();
  platform::World& world = road.runtime->GetWorld();
  world.SetActive(Menu().GetGameObject(), false);
  world.SetActive(Menu().GetGameObject(), true);
  road.runtime->Step(3);
  ASSERT_TRUE(Shown(Menu().SeasonPassBtn));
  OpensAndComesBack<PomeloSeasonPass_UICtrl>(Menu().SeasonPassBtn, "season_pass");
}

}  // namespace
