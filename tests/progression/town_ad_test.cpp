// The town advert popup over the local ads service and a fake server: the
// panels and countdown from the user's advert record, a paid view with its
// request, reward popup and activity, the failures that change nothing, and
// the close at the day change.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/app/ui/opal_screen_system.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/town_events.h"
#include "net/protocol/ad_manager.h"
#include "net/protocol/pomelo_rpc.h"
#include "net/protocol/protocol_with_server.h"
#include "platform/services/attribution.h"
#include "platform/services/mobile_ads.h"
#include "progression/daily/town_ad_popup.h"
#include "tests/progression/mission_fixture.h"
#include "ui/common/common_ui_types.h"
#include "ui/common/multi_reward.h"
#include "ui/lists/list_types.h"

namespace {

using namespace std::chrono_literals;

// Runs the popup against the real protocol class with a fake HTTP client beneath it, so the
// requests and replies pass through the normal code.
class TownAd : public MissionTest {
 protected:
  void SetUp() override {
    // Both services keep process-wide state. It is cleared here and in TearDown, so a changed
    // advert behaviour or an old report cannot reach another test.
    platform::MobileAds::Reset();
    platform::Attribution::Reset();
    // Without overwrite_existing, copy_file fails when the target is already there.
    std::filesystem::copy_file(std::filesystem::path(POMELO_SOURCE_DIR) / "content/ui/game_modal_config.json",
                               content.Content() / "ui/game_modal_config.json",
                               std::filesystem::copy_options::overwrite_existing);
    RegisterCommonUiTypes();
    RegisterListTypes();
    MissionTest::SetUp();
    fake = &UseFake();
    platform::World& w = runtime.GetWorld();
    w.AddComponent<PomeloPopupUIManager>(w.CreateObject("PopupStack"));
    // Kept as a member because TearDown has to remove the same delegate, which captures this
    // fixture.
    shows = [this] { ++adsShown; };
    CPomeloUserActivityTrigger::__Add(UserActivityIDs::Show_AD, shows);
  }
  void TearDown() override {
    CPomeloUserActivityTrigger::__Remove(UserActivityIDs::Show_AD, shows);
    PomeloRPC::SetOfflineProtocolFactory(nullptr);
    platform::MobileAds::Reset();
    platform::Attribution::Reset();
    MissionTest::TearDown();
  }
  void addComponents(platform::World& w, platform::GameObject& o) override {
    // Installed after the reset of the process state, before the facade starts.
    PomeloRPC::SetOfflineProtocolFactory([] { return std::make_unique<CPomeloProtocolWithServer>(); });
    w.AddComponent<PomeloRPC>(o);
    w.AddComponent<PomeloADManager>(o);
  }

  // Sets the views left and when the next one is allowed. A negative wait puts the stamp in the
  // past, so a view is possible at once. The clock is moved forward, by less than a second, before
  // the stamp is computed from it.
  void Record(int left, std::chrono::seconds wait) {
    // The time left shows in whole seconds: start the wait on a second's
    // edge, so the frames before the popup reads it cannot cross into the
    // next second and show one less.
    platform::FrameClock& clock = runtime.Clock();
    clock.SetUtcNow(std::chrono::ceil<std::chrono::seconds>(clock.UtcNow()));
    CUserADInfo& ad = PomeloGame::MyADInfo();
    ad.m_townViewCount = left;
    ad.m_townViewEndStamp = CPomeloHelper::UtcNow() + wait;
  }
  TownAD_UICtrl* OpenPopup() {
    EXPECT_TRUE(TownAD_UICtrl::Open());
    return ShownPopup<TownAD_UICtrl>();
  }
  // Which of the active, inactive and delay panels show.
  static std::string Panels(TownAD_UICtrl& p) {
    std::string out;
    if (p.m_activePanel->ActiveSelf()) out += "active ";
    if (p.m_inactivePanel->ActiveSelf()) out += "inactive ";
    if (p.m_delayPanel->ActiveSelf()) out += "delay ";
    return out;
  }
  // Counts the reports of one name since the last reset and checks the advert type of each. A
  // report without that parameter makes at() throw, which fails the test.
  int Sent(const std::string& name) {
    int n = 0;
    for (const auto& e : platform::Attribution::Sent()) {
      if (e.name != name) continue;
      EXPECT_EQ(e.parameters.at("af_adrev_ad_type"), "Town");
      ++n;
    }
    return n;
  }
  // The stack is empty and its close has run to its end.
  static bool Closed() {
    return PomeloPopupUIManager::Inst()->Count() == 0 && !PomeloPopupUIManager::Inst()->IsTransiting();
  }
  // At 60 steps a second; the added half rounds to the nearest step, so 1.05 s gives 63 steps even
  // if the product falls slightly short of it.
  void Seconds(double s) { runtime.Step(static_cast<int>(s * 60.0 + 0.5)); }

  FakeHttpClient* fake = nullptr;
  int adsShown = 0;
  VoidDelegate<> shows;
};

TEST_F(TownAd, ThePanelsAndTheWaitFollowTheUsersAdvertRecord) {
  struct Case {
    int left;
    std::chrono::seconds wait;
    std::string count;
    std::string panels;
    std::string time;
  };
  // In the second row no views are left and a wait is still running: the inactive panel wins and
  // nothing counts down. An empty time means that no countdown is expected.
  const std::vector<Case> cases = {
      {2, -5s, "2/3", "active ", ""},
      {0, 3600s, "0/3", "inactive ", ""},
      {1, 1h + 5min + 9s, "1/3", "delay ", "01:05:09"},
      {1, 25h, "1/3", "delay ", "01:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count + " " + c.panels);
    Record(c.left, c.wait);
    TownAD_UICtrl* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_countText->GetText(), c.count);
    EXPECT_EQ(Panels(*popup), c.panels);
    EXPECT_EQ(popup->IsCounting(), !c.time.empty());
    if (!c.time.empty()) {
      EXPECT_EQ(popup->m_timeText->GetText(), c.time);
    }
    popup->m_closeBtn->OnClick().Invoke();
    // Each row waits for the close to end, so the next popup opens on an empty stack and reads the
    // new record.
    ASSERT_TRUE(StepUntil([&] { return Closed(); }, 200));
  }
}

TEST_F(TownAd, TheCountdownTicksEachSecondAndEndsOnTheActivePanel) {
  Record(1, 3s);
  TownAD_UICtrl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  const std::string first = popup->m_timeText->GetText();
  Seconds(1.05);
  EXPECT_NE(popup->m_timeText->GetText(), first);
  // rfind with position 0 tests the start of the text, so any single digit of seconds will do.
  EXPECT_EQ(popup->m_timeText->GetText().rfind("00:00:0", 0), 0u);
  // Together 4.55 s have passed, beyond the wait of 3 s. The end of the wait switches the panel
  // but leaves the count at 1/3.
  Seconds(3.5);
  EXPECT_EQ(Panels(*popup), "active ");
  EXPECT_FALSE(popup->IsCounting());
  EXPECT_EQ(popup->m_countText->GetText(), "1/3");
}

TEST_F(TownAd, APaidViewIsReportedRewardedAndCountedAndTheButtonsWaitMeanwhile) {
  Record(2, -1s);
  TownAD_UICtrl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  // The reply decides what shows afterwards: able_num 1 gives "1/3", and the far date in
  // dt_ad_town gives the delay panel.
  fake->answers = {{platform::HttpFailure::None, 200,
                    R"({"err_code":0,"free_ruby":5,"user_ruby_s":"0_5","ad_town_data":{"dt_ad_town":"2099-01-01 00:00:00",
                       "dt_ad_match":"","able_num":1,"dt_ad_match_bonus":""}})"}};
  popup->m_viewBtn->OnClick().Invoke();
  EXPECT_TRUE(popup->IsViewing());
  // Both presses come while the view runs and must be ignored. A second view would show up below
  // as another request and another click report.
  popup->m_closeBtn->OnClick().Invoke();
  popup->m_viewBtn->OnClick().Invoke();
  // 900 steps are 15 seconds, enough for the local advert and the report to the server.
  ASSERT_TRUE(StepUntil([&] { return !popup->IsViewing(); }, 900));
  EXPECT_EQ(PomeloPopupUIManager::Inst()->Count(), 1u) << "close did nothing while the view ran";
  ASSERT_EQ(fake->requests.size(), 1u);
  EXPECT_NE(fake->requests[0].url.find("TOWN_MINI_GAME/C_TakeTownADView.php"), std::string::npos);
  EXPECT_EQ(Sent("af_ad_click"), 1);
  EXPECT_EQ(Sent("af_ad_view"), 1);
  EXPECT_EQ(adsShown, 1);
  EXPECT_EQ(RewardPopups().size(), 1u);
  EXPECT_EQ(popup->m_countText->GetText(), "1/3");
  EXPECT_EQ(Panels(*popup), "delay ");
}

TEST_F(TownAd, AnAdvertClosedEarlyOrARefusedReportChangesNothing) {
  Record(2, -1s);
  TownAD_UICtrl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  platform::LocalAdBehaviour early;
  // The advert ends without earning its reward. The click is still reported, but neither the view
  // nor the request to the server follows.
  early.earnsReward = false;
  platform::MobileAds::SetLocalBehaviour(early);
  popup->m_viewBtn->OnClick().Invoke();
  ASSERT_TRUE(StepUntil([&] { return !popup->IsViewing(); }, 900));
  EXPECT_TRUE(fake->requests.empty());
  EXPECT_EQ(Sent("af_ad_click"), 1);
  EXPECT_EQ(Sent("af_ad_view"), 0);

  // Back to the default behaviour, so this advert is earned and it is the server that refuses.
  platform::MobileAds::SetLocalBehaviour(platform::LocalAdBehaviour{});
  fake->answers = {{platform::HttpFailure::None, 200, R"({"err_code":12})"}};
  popup->m_viewBtn->OnClick().Invoke();
  ASSERT_TRUE(StepUntil([&] { return !popup->IsViewing(); }, 900));
  EXPECT_EQ(fake->requests.size(), 1u);
  // The reports add up over both attempts, hence 2 clicks.
  EXPECT_EQ(Sent("af_ad_click"), 2);
  // Show_AD belongs to an accepted view, so neither attempt raises it. The record keeps its 2
  // views, because a refused reply is not applied.
  EXPECT_EQ(adsShown, 0);
  EXPECT_TRUE(RewardPopups().empty());
  EXPECT_EQ(PomeloGame::MyADInfo().m_townViewCount, 2);
  EXPECT_EQ(popup->m_countText->GetText(), "2/3");
  EXPECT_EQ(OpenBoxes(BoxKind::Message, "Something went wrong (USER_DATA_EMPTY)."), 1);
}

TEST_F(TownAd, TheComingDayChangeClosesThePopupAndTheNextOpeningTakesItsButtons) {
  Record(2, -1s);
  TownAD_UICtrl* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  // Leaves a view in progress, the state in which the close button does nothing. The day change
  // has to close the popup all the same.
  popup->m_viewBtn->OnClick().Invoke();
  ASSERT_TRUE(popup->IsViewing());
  CTownEvents::OnPreChangeDate().Raise();
  ASSERT_TRUE(StepUntil([&] { return Closed(); }, 200));
  // Gives whatever is left of the interrupted view time to run while no popup is open.
  Seconds(3.0);

  Record(3, -1s);
  popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  // The new opening must not inherit the viewing state, or its close button would stay dead and
  // the wait below would fail.
  EXPECT_FALSE(popup->IsViewing());
  EXPECT_EQ(popup->m_countText->GetText(), "3/3");
  popup->m_closeBtn->OnClick().Invoke();
  ASSERT_TRUE(StepUntil([&] { return Closed(); }, 200));
  // Input locks are counted, so zero shows that each lock taken was released, including those of
  // the interrupted view.
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);
}

}  // namespace
