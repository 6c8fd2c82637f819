// The weekly challenge's ready popup: the refusals' messages, and the popup itself spawned from its
// template and drawn offscreen: the week's medal, turns, costs and best
// score, no start without a chosen cost, and a chosen cost clicked with
// the mouse starting the run in the weekly view type; the week's assistant
// as a figure, the inventory visit, its red dot, the spheres' charge time
// and their shop.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/foundation/localization/localization_types.h"
#include "game/shell/magic_sphere_manager.h"
#include "game/shell/red_dot.h"
#include "match/logic/match_game.h"
#include "match/screens/ready/ready_inventory.h"
#include "match/screens/ready/ready_shop_entry.h"
#include "match/screens/ready/weekly_ready_popup.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/event_system.h"
#include "tests/match/screens/result_kit.h"
#include "tests/support/drawn_kit.h"
#include "tests/support/log_capture.h"
#include "tests/match/screens/figure_trail.h"

namespace {

using result_kit::CResultStage;
using result_kit::ScriptedServer;

// A code without a message of its own, such as 99, gives an empty string and not a null pointer;
// EXPECT_STREQ tells the two apart.
TEST(WeeklyLevelRewards, RefusedStartsNameTheirLack) {
  EXPECT_STREQ(WeeklyStartRefusal(static_cast<ECODE>(24)), "#ID_WEEKLYCHALLENGE_RUBY_LACK");
  EXPECT_STREQ(WeeklyStartRefusal(static_cast<ECODE>(23)), "#ID_WEEKLYCHALLENGE_GOLD_LACK");
  EXPECT_STREQ(WeeklyStartRefusal(static_cast<ECODE>(16)), "#ID_WEEKLYCHALLENGE_HEART_LACK");
  EXPECT_STREQ(WeeklyStartRefusal(static_cast<ECODE>(99)), "");
}

// Stands in for the town: it counts the popup's calls and keeps what LoadMatch handed over, so a
// test can check both how often and with what the popup reported.
struct CRecordingWeeklyListener final : IWeeklyChallengeMatchReadyListener {
  bool IsCustomClose() const override { return false; }
  void OnEnable() override { ++enables; }
  void OnOpened() override { ++opens; }
  void OpenInventory() override { ++inventories; }
  void OnClickedClose() override {}
  void LoadMatch(const CMatchStageDataPtr& stage, MatchAssistant a) override {
    ++loads;
    loaded = stage;
    assistant = a;
  }
  int enables = 0, opens = 0, loads = 0, inventories = 0;
  CMatchStageDataPtr loaded;
  MatchAssistant assistant = static_cast<MatchAssistant>(5);  // none
};

// SetUp brings the popup to its opened state before a test body starts: offscreen backend, stage,
// shared services, the stored week, then the spawn and the opening. The tests then click real
// positions and step frames.
class WeeklyReadyPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::Reset();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    // These are static and outlive a single test, so they are cleared here; otherwise a shop
    // opening counted in one test would show up in the next.
    CReadyShopEntry::__openCount = 0;
    CReadyShopEntry::__Opener = nullptr;
    CReadyInventory::__Reset();
    // The callback adds the sphere manager while the stage is being constructed, which is why the
    // pointer can be used right after this statement.
    s = std::make_unique<CResultStage>(modes_kit::RegularStage(20, {modes_kit::GoalOf(30, 1, {0})}), false,
                                       MatchViewType::BASIC, [this](platform::GameObject& fw) {
                                         spheres = &platform::World::Current()->AddComponent<MagicSphereManager>(fw);
                                       });
    // The clock is cut to whole seconds for Init. The manager holds at most five spheres and
    // charges one in 60 seconds, and the points set next make the store full.
    spheres->Init(std::chrono::time_point_cast<std::chrono::seconds>(platform::Time::UtcNow()), 5, 60);
    PomeloGame::MyPoints().Set(PointKind::MAGIC_SPHERE, 5);
    RegisterLocalizationTypes();
    // Mouse events reach the popup only while the backend is polled, so polling is tied to the
    // stage's input phase. The callback uses the backend, which therefore has to outlive the
    // stage.
    s->play.stage.runtime.OnInput().Add([this] { backend->PollEvents(); });
    ASSERT_TRUE(s->Open());
    // The popup stack and the event system must exist before the popup opens: the stack runs its
    // transitions and the event system carries the clicks.
    s->World().AddComponent<PomeloPopupUIManager>(s->World().CreateObject("PopupStack"));
    s->World().AddComponent<platform::EventSystem>(s->World().CreateObject("EventSystem"));
    // Week() is virtual, and the call works for a derived fixture because gtest runs SetUp after
    // the whole object is constructed. The week has to be stored before the popup reads it.
    PomeloGame::MyWeeklyChallengeInfo() = Week();
    // Starting from BASIC makes the later check meaningful: the weekly view type can then only
    // come from the start of the run.
    MatchGame::m_curViewType = MatchViewType::BASIC;
    // The spawn is asynchronous and delivers the popup through the callback, so the loop below
    // steps up to 60 frames until it arrives.
    OpalAutoAsync::SpawnAsyncT<WeeklyChallengeMatchReadyPopup_UICtrl>(
        "Assets/Contents/Local/UI/Town/WeeklyChallengeMatchReadyPopup",
        VoidDelegate<WeeklyChallengeMatchReadyPopup_UICtrl*>([this](WeeklyChallengeMatchReadyPopup_UICtrl* p) {
          popup = p;
        }));
    for (int i = 0; i < 60 && popup.Get() == nullptr; ++i) s->Step(1);
    ASSERT_NE(popup.Get(), nullptr) << "the popup's template spawned";
    // The listener goes in before OpenUI, because its opened callback is what the next loop waits
    // for.
    popup->SetListener(listener);
    popup->OpenUI();
    for (int i = 0; i < 120 && listener->opens == 0; ++i) s->Step(1);
    ASSERT_EQ(listener->opens, 1) << "the popup opened";
  }
  // The week the town stored before it opened the popup.
  virtual WeeklyChallengeInfo Week() const {
    // The values agree with each other: a best score of 250 lies between the thresholds 200 and
    // 300, which is level 2. The first level lists two rewards so that the choice of the first one
    // matters.
    WeeklyChallengeInfo week;
    week.idweek = 7;
    week.scoreLevel = 2;
    week.scoreLevels = "100:200:300:400";
    week.str_add_rwd = "1_5001_1@2_0_100:2_0_300:3_0_20:2_0_900";
    week.cost1 = "500";
    week.cost2 = "10";
    week.cost3 = "1";
    week.bestScore = 250;
    week.stageData = modes_kit::WeeklyStage(25, {modes_kit::GoalOf(30, 1, {0})});
    return week;
  }
  // The stage goes before the backend, since its input callback still refers to the backend.
  void TearDown() override {
    CReadyInventory::__Reset();
    s.reset();
    backend.reset();
    platform::Screen::Reset();
  }

  // The 1280 is the height the backend was created with and has to change together with it. The
  // press is spread over stepped frames so that the polling sees it.
  void Click(const platform::GameObject& o) {
    drawn_kit::LeftClickOverFrames(drawn_kit::Centre(o, 1280), [this] { s->Step(1); });
  }
  // The scene is drawn just before saving, so the picture shows the present state. It goes to
  // render_actual under the working directory, and a failure leaves its reason in the member that
  // the tests print.
  bool Save(const char* name) {
    backend->DrawScene();
    const std::filesystem::path out = std::filesystem::current_path() / "render_actual" / name;
    std::filesystem::create_directories(out.parent_path());
    return backend->SavePng(out.string(), &why);
  }

  std::string why;
  std::unique_ptr<platform::SdlBackend> backend;
  std::unique_ptr<CResultStage> s;
  // The null check comes first because the popup may be gone; the later terms dereference it. At
  // rest means no transition is running and the popup is active and takes input.
  bool AtRest() {
    return popup.Get() != nullptr && !PomeloPopupUIManager::Inst()->IsTransiting() && popup->IsInteractable() &&
           popup->GetGameObject().ActiveSelf();
  }

  // The listener is shared with the popup, so its counters can still be read after the popup is
  // destroyed. The popup itself is held by a Ref, whose Get() gives null once the object is gone.
  std::shared_ptr<CRecordingWeeklyListener> listener = std::make_shared<CRecordingWeeklyListener>();
  platform::Ref<WeeklyChallengeMatchReadyPopup_UICtrl> popup;
  MagicSphereManager* spheres = nullptr;
};

TEST_F(WeeklyReadyPopupTest, ShowsTheWeekAndStartsOnlyWithAChosenCost) {
  EXPECT_EQ(listener->enables, 1);
  EXPECT_EQ(popup->limitCount->GetText(), "25");
  EXPECT_EQ(popup->cost1Count->GetText(), "500");
  EXPECT_EQ(popup->cost3Count->GetText(), "1");
  EXPECT_EQ(popup->highestScore->GetText(), "250");
  EXPECT_TRUE(popup->scoreLevelRankBadge->GetGameObject().ActiveSelf()) << "level 2 shows its medal";
  WeeklyChallengeMatchReadyRewardInfoView* info = popup->rewardInfoController->view.Get();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->levelTexts[0]->GetText(), "100");
  EXPECT_EQ(info->levelTexts[3]->GetText(), "400");
  // The second level's reward 2_0_300 shows as 300 and the third's 3_0_20 as 20: the text is the
  // amount, the last field.
  EXPECT_EQ(info->texts[1]->GetText(), "300");
  EXPECT_EQ(info->texts[2]->GetText(), "20");
  EXPECT_TRUE(Save("weekly_ready_popup.png")) << why;

  // The click comes before any cost toggle is set, and the five frames give a wrongly sent request
  // time to appear in the server's record.
  Click(popup->PlayBtn->GetGameObject());
  s->Step(5);
  EXPECT_EQ(ScriptedServer::Count("StartWeeklyChallengeMatch"), 0) << "no cost chosen, nothing is sent";
  EXPECT_EQ(listener->loads, 0);

  // The second toggle stands for the ruby payment, and ChosenPay gives the same word that must
  // later arrive as the request's first argument.
  Click(popup->costToggleGroup[1]->GetGameObject());
  EXPECT_TRUE(popup->costToggleGroup[1]->IsOn());
  EXPECT_EQ(popup->ChosenPay(), "ruby");
  Click(popup->PlayBtn->GetGameObject());
  for (int i = 0; i < 60 && listener->loads == 0; ++i) s->Step(1);
  // This has to be an ASSERT, since the next line takes the last recorded call and an empty list
  // has none.
  ASSERT_EQ(ScriptedServer::Count("StartWeeklyChallengeMatch"), 1);
  EXPECT_EQ(ScriptedServer::calls.back().args[0], "ruby");
  ASSERT_EQ(listener->loads, 1) << "a good start hands the stage to the listener";
  EXPECT_EQ(listener->loaded, PomeloGame::MyWeeklyChallengeInfo().stageData);
  EXPECT_EQ(listener->assistant, MatchAssistant::POMELO) << "the assistant of the week's row";
  EXPECT_EQ(MatchGame::ViewType(), MatchViewType::WEEKLY_CHALLENGE);
  s->Step(2);
  EXPECT_EQ(popup.Get(), nullptr) << "the popup goes once the stage is handed over";
}

TEST_F(WeeklyReadyPopupTest, ARefusedStartKeepsThePopupOpen) {
  // One refusal is queued, with code 24, the one whose message names the ruby lack. The popup must
  // take it without loading a match and end its starting state, so that Play works again.
  ScriptedServer::weeklyStartAnswers = {{false, static_cast<ECODE>(24), 0}};
  Click(popup->costToggleGroup[0]->GetGameObject());

  Click(popup->PlayBtn->GetGameObject());
  s->Step(10);
  EXPECT_EQ(ScriptedServer::Count("StartWeeklyChallengeMatch"), 1);
  EXPECT_EQ(listener->loads, 0);
  ASSERT_NE(popup.Get(), nullptr);
  EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
  EXPECT_FALSE(popup->IsStarting()) << "the player may choose again and press Play";
}

// A server that keeps no weekly challenge leaves the default week: the popup
// stays open over it with no levels listed and no reward error logged, and Play
// starts nothing, so nothing is paid and no stage is loaded.
class WeeklyReadyPopupDefaultWeekTest : public WeeklyReadyPopupTest {
 protected:
  WeeklyChallengeInfo Week() const override { return {}; }
  // As a member it is constructed before SetUp runs, so errors logged while the popup spawns and
  // opens are caught too.
  LogCapture log;
};

TEST_F(WeeklyReadyPopupDefaultWeekTest, StaysOpenAndPlayStartsNothing) {
  // Half a second's worth of frames at 60 a second passes first, so a popup that closed itself
  // over the default week would be gone by the check.
  s->Step(30);
  ASSERT_TRUE(AtRest()) << "the popup stays over the default week";
  EXPECT_EQ(popup->cost1Count->GetText(), "");
  EXPECT_EQ(popup->highestScore->GetText(), "0");
  EXPECT_FALSE(popup->scoreLevelRankBadge->GetGameObject().ActiveSelf()) << "no medal reached";
  for (const std::string& line : log.errors) {
    EXPECT_EQ(line.find("Reward Info Error"), std::string::npos) << "an empty week lists no levels: " << line;
  }

  // A cost is chosen on purpose: what stops the start is then the missing stage and not the
  // missing choice.
  Click(popup->costToggleGroup[0]->GetGameObject());
  Click(popup->PlayBtn->GetGameObject());
  s->Step(10);
  EXPECT_EQ(ScriptedServer::Count("StartWeeklyChallengeMatch"), 0) << "a week without a stage sends no start";
  EXPECT_EQ(listener->loads, 0);
  EXPECT_TRUE(AtRest()) << "the popup stays for its close";
}

TEST_F(WeeklyReadyPopupTest, TheWeeksAssistantGreetsActsAndThinksAfterAMinuteWithoutATouch) {
  ASSERT_NE(popup->Figure(), nullptr) << "the week's assistant is shown";
  EXPECT_EQ(popup->FigureSpawns(), 1);
  EXPECT_TRUE(popup->m_assistPanel->ActiveSelf());
  EXPECT_TRUE(popup->m_modelView->ActiveInHierarchy());
  EXPECT_TRUE(Save("weekly_ready_popup_figure.png")) << why;
  AssistantModelCtrl* figure = popup->Figure();
  ASSERT_FALSE(figure->m_animators.empty());
  platform::Animator& animator = *figure->m_animators.front().Get();
  test_support::StateTrail trail(animator);
  const auto frame = [this] { s->Step(1); };
  // Counted at 60 frames a second, this is 20 seconds for the greeting and the first actions. The
  // next call adds 3600 frames, so 80 seconds pass without a touch and the one-minute limit is
  // surely crossed.
  trail.Follow(60 * 20, frame);
  figure_trail::ExpectOpening(trail);
  trail.Follow(60 * 60, frame);
  EXPECT_EQ(trail.Last(), "Think") << "a minute without a touch";
  EXPECT_TRUE(animator.GetBool("IsThink"));
  Click(popup->highestScore->GetGameObject());  // a touch anywhere on the popup
  trail.Follow(60, frame);
  figure_trail::ExpectThinkEnded(trail, animator);
}

// The spawn count runs on through the rounds because the popup stays the same one. Another
// assistant's skin leaves it at 1, POMELO with skin 0 also, and POMELO with skin 201 raises it to
// 2.
TEST_F(WeeklyReadyPopupTest, AnInventoryVisitKeepsThePopupAndRespawnsTheFigureOnlyForItsAssistantsNewSkin) {
  struct Case {
    MatchAssistant kind;
    std::uint32_t skin;
    int spawns;
  };
  for (const Case& c : {Case{MatchAssistant::TIRSA, 301, 1}, Case{MatchAssistant::POMELO, 0, 1},
                        Case{MatchAssistant::POMELO, 201, 2}}) {
    Click(popup->m_inventoryBtn->GetGameObject());
    EXPECT_GE(listener->inventories, 1);
    // The choice is applied while the popup is still open, then the popup closes and opens again;
    // the figure is compared after that reopening.
    CReadyInventory::__Apply(c.kind, c.skin);
    popup->CloseUI();
    for (int i = 0; i < 30 && PomeloPopupUIManager::Inst()->IsTransiting(); ++i) s->Step(1);
    ASSERT_NE(popup.Get(), nullptr) << "closing for the inventory keeps the popup";
    popup->OpenUI();
    for (int i = 0; i < 120 && !AtRest(); ++i) s->Step(1);
    ASSERT_TRUE(AtRest());
    EXPECT_EQ(popup->FigureSpawns(), c.spawns) << static_cast<int>(c.kind) << " skin " << c.skin;
    ASSERT_NE(popup->Figure(), nullptr);
    // The inventory is closed at the end of a round so that the next click opens it afresh.
    CReadyInventory::__Close();
  }
}

TEST_F(WeeklyReadyPopupTest, TheRedDotFollowsNewAssistantItemsAndTheSpheresShowTheirChargeAndShop) {
  EXPECT_FALSE(popup->AssistantNewMark->ActiveSelf());
  // No frame is stepped between the change and the check, so the dot has to follow within the call
  // itself, both when the item is added and when it is removed.
  CPomeloRedDot::__GameItem().AddNewItem(9001, ItemKind::ASSISTANT_POMELO);
  EXPECT_TRUE(popup->AssistantNewMark->ActiveSelf()) << "a new assistant item lights the inventory's dot";
  CPomeloRedDot::__GameItem().Remove(9001, RedDotPos::Menu_Inventory_Assistant);
  EXPECT_FALSE(popup->AssistantNewMark->ActiveSelf());

  EXPECT_EQ(popup->m_magicSphereTimeText->GetText(), "MAX") << "all five spheres: nothing charges";
  // Taking one of five spheres starts the charge, so the text turns from MAX to a countdown and
  // the count to x4.
  ASSERT_TRUE(spheres->Consume());
  s->Step(2);
  const std::string charge = popup->m_magicSphereTimeText->GetText();
  // The length is asserted before the text is cut up. The clock runs on meanwhile, so 01:00 and
  // any value below a minute, such as 00:59, are both accepted.
  ASSERT_EQ(charge.size(), 5u) << charge;
  EXPECT_TRUE(charge == "01:00" || charge.substr(0, 3) == "00:") << "a minute at most to the next sphere: " << charge;
  EXPECT_EQ(popup->m_magicSphereCountText->GetText(), "x4");

  Click(popup->m_buyMagicSphereBtn->GetGameObject());
  EXPECT_EQ(CReadyShopEntry::__openCount, 1) << "the sphere button opens the game-item shop";
}

}  // namespace
