// The HUD's counters beyond their numbers, from the shipped interface scene:
// the heart-increase timeline, the floating gold decrease, the stage panel
// of the player's next stage, and the inventory button's scene road.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/town/world/town_fixture.h"

namespace {

using town_test::TownTest;

// Splits the setup in two: SetUp boots and signs in, and each test then calls Enter with its own
// stage and points.
class TownHudCounters : public TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    BootFramework();
  }
  // The stage and points are set before the HUD loads, so the menu meets them as starting values
  // and not as a change that would play an effect. MakeTown and LoadHud must both run before
  // Town() and Menu() are used, since those dereference what the two calls create.
  void Enter(int stage, std::uint32_t hearts, std::uint32_t gold) {
    PomeloGame::MyUserInfo().MatchStage = stage;
    PomeloGame::MyPoints().Set(PointKind::HEART, hearts);
    PomeloGame::MyPoints().Set(PointKind::GOLD, gold);
    MakeTown();
    LoadHud();
    Town().EnterTown();
    Frames(10);
  }
  // These accessors dereference without a check, so a test asserts that the menu's reference is
  // set before it uses them.
  platform::PlayableDirector& HeartTimeline() { return *Menu().m_incHeartDirector; }
  platform::GameObject& GoldSub() { return *Menu().m_goldSubEffect; }
  platform::Text& GoldSubText() { return *GoldSub().GetComponent<platform::Text>(); }
};

TEST_F(TownHudCounters, OnlyARiseInHeartsPlaysTheTimelineFromItsStart) {
  Enter(0, 3, 0);
  ASSERT_NE(Menu().m_incHeartDirector.Get(), nullptr);
  EXPECT_FALSE(HeartTimeline().IsPlaying()) << "opening the menu shows the first frame only";
  EXPECT_DOUBLE_EQ(HeartTimeline().Time(), 0.0);

  // Hearts go from 3 to 2. No frame is stepped between Set and the check, so the menu has to react
  // inside the Set call itself.
  PomeloGame::MyPoints().Set(PointKind::HEART, 2);
  EXPECT_FALSE(HeartTimeline().IsPlaying()) << "a drop plays nothing";
  PomeloGame::MyPoints().Set(PointKind::HEART, 5);
  EXPECT_TRUE(HeartTimeline().IsPlaying());
  // Lets the timeline run past 0.05 seconds, so that the reading under 0.02 after the next rise
  // can only come from a restart.
  Frames(6);
  EXPECT_GT(HeartTimeline().Time(), 0.05);
  PomeloGame::MyPoints().Set(PointKind::HEART, 6);
  EXPECT_TRUE(HeartTimeline().IsPlaying());
  EXPECT_LT(HeartTimeline().Time(), 0.02) << "a second rise starts it again";
  EXPECT_EQ(Menu().HeartTMP->GetText(), "6");
}

struct GoldCase {
  const char* name;
  std::uint32_t from;
  std::uint32_t to;
  const char* shown;  // null: the decrease stays hidden
};

class TownHudGold : public TownHudCounters, public ::testing::WithParamInterface<GoldCase> {};

// The text is the difference of the two amounts: 5000 down to 3766 shows "- 1,234". The effect has
// to appear within the Set call, as no frame runs before it is checked.
TEST_P(TownHudGold, SpendingGoldFloatsTheSpentAmountUnderTheCounter) {
  const GoldCase c = GetParam();
  Enter(0, 5, c.from);
  ASSERT_NE(Menu().m_goldSubEffect.Get(), nullptr);
  EXPECT_FALSE(GoldSub().ActiveSelf());
  PomeloGame::MyPoints().Set(PointKind::GOLD, c.to);
  EXPECT_EQ(GoldSub().ActiveSelf(), c.shown != nullptr);
  if (c.shown != nullptr) {
    EXPECT_EQ(GoldSubText().GetText(), c.shown);
  }
  EXPECT_EQ(Menu().GoldText->GetText(), TownMenu_UICtrl::FormatCount(c.to));
  // Gone once its timeline has run out.
  Frames(60);
  // Checked for the gained and unchanged cases too, where the effect must not turn up late either.
  EXPECT_FALSE(GoldSub().ActiveSelf());
}

// The unchanged case sets 100 over 100, which must not float a decrease of zero.
INSTANTIATE_TEST_SUITE_P(Amounts, TownHudGold,
                         ::testing::Values(GoldCase{"Spent", 5000, 3766, "- 1,234"},
                                           GoldCase{"Gained", 3766, 5000, nullptr},
                                           GoldCase{"Unchanged", 100, 100, nullptr}),
                         [](const ::testing::TestParamInfo<GoldCase>& info) { return std::string(info.param.name); });

// The caption and the bar's object name are kept apart because they differ for stage 2: "Super
// hard" is written over the bar named "Hell".
struct StageCase {
  int stage;
  const char* difficulty;
  const char* bar;  // the one difficulty bar shown
};

class TownHudStagePanel : public TownHudCounters, public ::testing::WithParamInterface<StageCase> {};

// Stages count from 0 in the data and from 1 on screen, so stage 2 reads "Stage 3".
TEST_P(TownHudStagePanel, ThePanelShowsTheNextStagesDifficulty) {
  const StageCase c = GetParam();
  Enter(c.stage, 5, 0);
  TownMatchStageLevelPanel_UICtrl* panel = Menu().MatchStageUI.Get();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
  // Enter writes MatchStage alone, so CurrentMatchStage must have followed it by the time the town
  // is entered.
  EXPECT_EQ(PomeloGame::MyUserInfo().CurrentMatchStage, c.stage);
  ASSERT_NE(panel->m_difficultyText.Get(), nullptr);
  EXPECT_EQ(panel->m_difficultyText->GetText(), c.difficulty);
  for (const char* bar : {"Normal", "Hard", "Hell"}) {
    // All three bars are looked up and compared, which proves that the wanted one is on and also
    // that the other two are off.
    const platform::GameObject* o = panel->GetGameObject().FindChild(bar);
    ASSERT_NE(o, nullptr) << bar;
    EXPECT_EQ(o->ActiveSelf(), std::string(bar) == c.bar) << bar;
  }
  EXPECT_EQ(Menu().StageText->GetText(), "Stage " + std::to_string(c.stage + 1));
}

INSTANTIATE_TEST_SUITE_P(Stages, TownHudStagePanel,
                         ::testing::Values(StageCase{0, "Normal", "Normal"}, StageCase{1, "Hard", "Hard"},
                                           StageCase{2, "Super hard", "Hell"}));

// Records the road into the inventory scene; the test ends the visit.
class FakeInventory final : public ITownInventory {
 public:
  // Keeps the callback whatever it returns, but the test calls it only when the scene opened.
  bool LoadForPlayer(std::function<void()> onUnloaded) override {
    ++players;
    unloaded = std::move(onUnloaded);
    return opens;
  }
  bool LoadForAssistant(std::function<void()>) override { return false; }
  bool LoadForAssistantInMatch(std::function<void()>) override { return false; }
  // Static because the fake is handed over to TownContracts, which leaves the test no pointer to
  // it.
  static inline int players = 0;
  static inline bool opens = true;
  static inline std::function<void()> unloaded;
};

struct InventoryCase {
  const char* name;
  bool opens;
};

class TownHudInventory : public TownHudCounters, public ::testing::WithParamInterface<InventoryCase> {
 protected:
  // The statics outlive a test, so they are set afresh here. The fake goes in after the base
  // SetUp, which resets TownContracts and would drop it.
  void SetUp() override {
    TownHudCounters::SetUp();
    FakeInventory::players = 0;
    FakeInventory::opens = GetParam().opens;
    FakeInventory::unloaded = nullptr;
    TownContracts::SetInventory(std::make_unique<FakeInventory>());
  }
  void TearDown() override {
    // The callback was handed in by the code under test, so it is released while the world it may
    // refer to still stands.
    FakeInventory::unloaded = nullptr;
    TownHudCounters::TearDown();
  }
  bool MenuShown() { return Menu().GetGameObject().ActiveInHierarchy(); }
  template <class T>
  std::vector<T*> Spawned() {
    std::vector<T*> out;
    world().ForEachRoot([&](platform::GameObject& root) {
      for (T* c : root.GetComponentsInChildren<T>(false)) out.push_back(c);
    });
    return out;
  }
};

TEST_P(TownHudInventory, TheInventoryButtonOpensThePlayersInventorySceneAndTheMenuComesBackAfterIt) {
  const InventoryCase c = GetParam();
  Enter(0, 5, 0);
  Menu().InventoryBtn->OnClick().Invoke();
  Frames(30);
  EXPECT_EQ(FakeInventory::players, 1);
  if (!c.opens) {
    // No scene now: the menu comes back at once, listening to the stack.
    Frames(30);
    EXPECT_TRUE(MenuShown());
    EXPECT_TRUE(TownMainUI::Ext()->IsMenuListening());
    return;
  }
  EXPECT_FALSE(MenuShown());
  EXPECT_FALSE(TownMainUI::Ext()->IsMenuListening()) << "popups inside the scene do not bring the menu back";
  // Calling an empty std::function throws, so the test stops here if no callback was handed over.
  ASSERT_TRUE(FakeInventory::unloaded);
  // Plays the end of the visit; the menu must return because of this call and not before it.
  FakeInventory::unloaded();
  Frames(30);
  EXPECT_TRUE(MenuShown());
  EXPECT_TRUE(Menu().IsStable());
  EXPECT_TRUE(TownMainUI::Ext()->IsMenuListening());
}

INSTANTIATE_TEST_SUITE_P(Scene, TownHudInventory,
                         ::testing::Values(InventoryCase{"Opens", true}, InventoryCase{"CannotOpen", false}),
                         [](const ::testing::TestParamInfo<InventoryCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
