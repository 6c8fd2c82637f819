// The way from the logo to the town over the shipped content, headless: a
// fresh data folder goes logo, patch, title, account creation, town; a
// second start of the same folder logs in straight to the town.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/ui/modal/msg_box.h"
#include "framework/app/ui/opal_screen_system.h"
#include "game/boot/create_user_logic.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/services/game_service.h"
#include "tests/app/boot_fixture.h"
#include "town/world/town_manager.h"

namespace {

// Runs the title three times as a new player and compares what is registered for push. Consent
// carried by the terms wins; without it the token is queried, and if that has no answer either,
// everything is registered as off in English.
TEST_F(BootFlow, TheTitleShowsTheNoticesAndTheTermsAndRegistersPushFromTheConsentTheyGive) {
  using Push = platform::GameServicePushConfiguration;
  struct Case {
    const char* name;
    std::optional<Push> terms;                           // consent carried by the terms
    std::optional<platform::GameServicePushTokenInfo> token;  // a token query that answers
    Push registered;
    // The terms' own consent makes the token query unnecessary, hence 0 in the last case and 1 in
    // the others.
    int tokenQueries;
  };
  // A token answering {true, false, "ja"} is registered with push and the ad agreement on, the
  // night agreement off, in Japanese.
  const Case cases[] = {
      {"no consent, no token", std::nullopt, std::nullopt, Push{false, false, false, "en"}, 1},
      {"the token's consent", std::nullopt, platform::GameServicePushTokenInfo{true, false, "ja"},
       Push{true, true, false, "ja"}, 1},
      {"the terms' consent", Push{false, true, true, "ko"}, std::nullopt, Push{false, true, true, "ko"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The earlier case's run ends before its data folder is removed. With the folder gone and the
    // service reset, each case begins without an account, and the waits for a count of 1 below see
    // this case's calls alone.
    Stop();
    std::filesystem::remove_all(m_dir);
    platform::GameServiceManager::Reset();
    // The answers are put in place between the reset and the start, so the title finds them when
    // it asks.
    platform::GameServiceManager::SetLocalTerms({}, platform::GameServiceTermsResult{c.terms});
    if (c.token) platform::GameServiceManager::SetLocalTokenInfo({}, *c.token);
    Start();
    ASSERT_TRUE(StepUntil([&] { return Loaded("Title") && platform::GameServiceManager::ImageNoticeShows() == 1; }));
    TouchTitleAsGuest();
    ASSERT_TRUE(StepUntil([&] { return platform::GameServiceManager::PushRegistrations() == 1; }));
    EXPECT_EQ(platform::GameServiceManager::TermsShows(), 1);
    EXPECT_EQ(platform::GameServiceManager::TokenQueries(), c.tokenQueries);
    const Push& got = platform::GameServiceManager::LastRegistered();
    EXPECT_EQ(got.pushEnabled, c.registered.pushEnabled);
    EXPECT_EQ(got.adAgreement, c.registered.adAgreement);
    EXPECT_EQ(got.adAgreementNight, c.registered.adAgreementNight);
    EXPECT_EQ(got.displayLanguageCode, c.registered.displayLanguageCode);
    // These two do not depend on the consent: the same values are expected in all three cases.
    EXPECT_TRUE(got.showInForeground);
    EXPECT_EQ(got.priority, 1);
    ASSERT_TRUE(StepUntil([&] { return Loaded("CreateUser"); })) << "the flow goes on to the account's creation";
  }
}

// Two starts share one data folder. The first goes through sign-in, creation, opening and town;
// the second has to find the account the first one left, so nothing between them may clear
// `m_dir`.
TEST_F(BootFlow, AFreshFolderCreatesTheAccountAndTheSecondStartGoesStraightToTheTown) {
  Start();
  ASSERT_TRUE(StepUntil([&] { return Loaded("CI"); }));
  TouchTitle();
  ASSERT_TRUE(StepUntil([&] { return AuthPanel() != nullptr; })) << "no provider was remembered: the panel opens";
  EXPECT_FALSE(PomeloRPC::HAuth()->IsSignedIn());
  EXPECT_EQ(PomeloRPC::HAuth()->CurrentUser()->AuthID, "DummyUserID") << "the account id is there before the sign-in";
  EXPECT_FALSE(AuthPanel()->m_gameCenterBtn->GetGameObject().ActiveSelf());
  AuthPanel()->m_guestBtn->GetComponent<platform::Button>()->OnClick().Invoke();
  ASSERT_TRUE(StepUntil([&] { return platform::GameServiceManager::PushRegistrations() == 1; }));
  EXPECT_TRUE(PomeloRPC::HAuth()->IsSignedIn());
  EXPECT_TRUE(PomeloRPC::HAuth()->IsAnonymous());
  EXPECT_EQ(Find<PomeloAuth_UICtrl>(), nullptr) << "the panel closed";
  // No terms or token answer was set up here, so the registration falls back to push off.
  EXPECT_FALSE(platform::GameServiceManager::LastRegistered().pushEnabled);

  ASSERT_TRUE(StepUntil([&] { return Loaded("CreateUser") && Find<CreateUserLogic>() != nullptr; }));
  CreateUserLogic* create = Find<CreateUserLogic>();
  create->m_input->ActivateInputField();
  // The field takes only the letters a name may have: the blank and the
  // "#" never reach it, and what is left is too short.
  create->m_input->Type("a #");
  EXPECT_EQ(create->m_input->GetText(), "a");
  create->m_createBtn->OnClick().Invoke();
  EXPECT_EQ(create->Message(), "Choose a nickname of at least 2 letters without forbidden words.")
      << "the message line shows the words of its key";
  // Four letters pass the minimum of two, so the next press on the button creates the account.
  create->m_input->SetText("Mina");
  EXPECT_EQ(create->Message(), "") << "typing takes the message line away";
  create->m_createBtn->OnClick().Invoke();

  // Checked before the opening is skipped, because the end of the opening is what loads the town.
  ASSERT_TRUE(StepUntil([&] { return CutSceneMgr::IsExist() && CutSceneMgr::Inst()->Director() != nullptr; }));
  EXPECT_FALSE(Loaded("Town")) << "the town waits for the opening to end";
  SkipOpening();

  // `TownFinished` does more than ask: on each poll it skips a playing cut scene and counts the
  // tutorial's in `tutorialSteps`, which is checked below. Without that polling the entry would
  // wait for the scenes to play out.
  ASSERT_TRUE(StepUntil([&] { return TownFinished(); }));
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Town", "Town_UI", "SorvelFrontYard"}));
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);
  // The town manager's player, spawned from its template onto the mesh.
  ASSERT_TRUE(TownManager::IsExist());
  ASSERT_NE(TownManager::Inst()->GetPlayer(), nullptr);
  const glm::vec3 at = TownManager::Inst()->GetPlayer()->GetGameObject().WorldPosition();
  EXPECT_NEAR(at.x, -16.0f, 1e-3f);
  EXPECT_NEAR(at.y, 1.0f, 0.15f) << "on the mesh, to its voxel height";
  EXPECT_NEAR(at.z, 4.0f, 1e-3f);
  // Characters face their +Z axis.
  const glm::vec3 facing = TownManager::Inst()->GetPlayer()->GetGameObject().GetTransform().localRotation *
                           glm::vec3(0.0f, 0.0f, 1.0f);
  // Both vectors have length 1, so the dot product is the cosine of the angle between them; above
  // 0.999 means within about 2.6 degrees.
  EXPECT_GT(glm::dot(facing, glm::normalize(glm::vec3(-0.5f, 0.0f, 0.6f))), 0.999f);
  EXPECT_EQ(tutorialSteps, 1) << "the front yard's first step played at the end of the entry";
  // Exactly two events in the whole first run, in this order: the account's creation comes before
  // the tutorial step at the end of the entry.
  ASSERT_EQ(platform::Attribution::Sent().size(), 2u);
  EXPECT_EQ(platform::Attribution::Sent()[0].name, "af_complete_registration");
  EXPECT_EQ(platform::Attribution::Sent()[1].name, "af_tutorial_completion");

  // Forgets the first run's events, so that index 0 below is the first event of the second start.
  // `Start` ends the old run itself and leaves the data folder alone.
  platform::Attribution::Reset();
  Start();
  // Noted on every poll, since a creation scene that came and went would no longer be loaded when
  // the town has finished.
  bool sawCreation = false;
  TouchTitleAsGuest();
  ASSERT_TRUE(StepUntil([&] {
    sawCreation = sawCreation || Loaded("CreateUser");
    return TownFinished();
  }));
  EXPECT_FALSE(sawCreation) << "the account from the first start is found";
  // Only the first event is pinned; a login may be followed by others.
  ASSERT_GE(platform::Attribution::Sent().size(), 1u);
  EXPECT_EQ(platform::Attribution::Sent()[0].name, "af_login");
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);
  // Only the game root's preload groups and the town's empty character group
  // complain (no preloaded art and no character shipped yet).
  EXPECT_EQ(log.ErrorCount(), 0);
}

// The status is set before each start, as the check is made on the way through the patch screen.
// Both values must hold the flow there.
TEST_F(BootFlow, ALaunchStatusThatDoesNotGoOnStopsOnThePatchScreen) {
  for (const int status : {201, 300}) {
    platform::GameServiceLaunch::SetLocalStatus(status);
    Start();
    ASSERT_TRUE(StepUntil([&] { return Loaded("Patch"); })) << status;
    // Reaching the patch screen is not enough, as a normal start passes it too. After 120 more
    // frames it must still be the only scene.
    runtime->Step(120);
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Patch"}) << status;
  }
}

TEST_F(BootFlow, AStoppedLaunchCheckOffersToTryAgainAndATryThatGoesOnReachesTheTitle) {
  platform::GameServiceLaunch::SetLocalStatus(300);
  Start();
  ASSERT_TRUE(StepUntil([&] { return Find<MsgBox>() != nullptr && Loaded("Patch"); }));
  runtime->Step(30);
  EXPECT_EQ(SceneNames(), std::vector<std::string>{"Patch"});
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0) << "no hold is left while the box asks";
  MsgBox* box = Find<MsgBox>();
  platform::Button* retry = nullptr;
  // The layout holds several button groups and shows the one that fits. The active group with two
  // buttons is the one that asks, and its first button is the retry.
  for (const MsgBox::ButtonInfo& group : box->ButtonGroups()) {
    if (group.Root && group.Root->ActiveSelf() && group.Buttons.size() == 2) retry = group.Buttons[0].Get();
  }
  ASSERT_NE(retry, nullptr) << "a retry-or-quit box";
  // Changed before the press, because the press starts the check again and must get the new
  // answer.
  platform::GameServiceLaunch::SetLocalStatus(200);
  retry->OnClick().Invoke();
  ASSERT_TRUE(StepUntil([&] { return Loaded("Title"); }));
  // The other button of the pair would quit, so this also shows that the right one was pressed.
  EXPECT_FALSE(runtime->HasQuit());
}

}  // namespace
