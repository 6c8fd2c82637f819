// The options screen on the booted framework: the sound toggles write 0 and
// 1 to "save", the push toggle registers once per tap and rolls back on a
// refusal, a language tap saves and re-applies every text, and the account
// section signs out (or deletes the account) only when confirmed.
#include "ui/common/options_screen.h"

#include <nlohmann/json.hpp>

#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/localization/localized_text.h"
#include "game/shell/town_events.h"
#include "platform/storage/save_queue.h"
#include "tests/ui/common/screen_fixture.h"
#include "ui/common/account_panels.h"

namespace {

using nlohmann::json;

// Wires an options popup by hand on the booted framework, taps its buttons by invoking their click
// events, and checks the outcome in the widgets, the saved file, the local sign-in and push
// services and the recorded server calls. Account state is set before Boot, and settings the popup
// reads on opening are set before Open.
class OptionsScreen : public ScreenTest {
 protected:
  PomeloOptionButton_UICtrl& Toggle(platform::GameObject& parent, const std::string& name) {
    platform::GameObject& o = world().CreateObject(name, &parent);
    auto& toggle = world().AddComponent<PomeloOptionButton_UICtrl>(o);
    toggle.SelectBtn = &world().AddComponent<platform::Button>(o);
    // A toggle shows its state through two lists of objects: those in ActiveUIs are visible when
    // it is on, those in DisableUIs when it is off.
    toggle.ActiveUIs.emplace_back(&world().CreateObject("On", &o));
    toggle.DisableUIs.emplace_back(&world().CreateObject("Off", &o));
    return toggle;
  }
  platform::Button& Button(platform::GameObject& parent, const std::string& name) {
    return world().AddComponent<platform::Button>(world().CreateObject(name, &parent));
  }

  // The popup as the town's layout holds it: hidden, kept in the scene.
  PomeloOption_UICtrl& Make() {
    // Created inactive so that all fields are wired before OpenUI first activates the popup.
    platform::GameObject& root = world().CreateInactiveObject("Option");
    auto& popup = world().AddComponent<PomeloOption_UICtrl>(root);
    popup.CloseBtn = &Button(root, "Close");
    popup.m_logoutBtn = &Button(root, "Logout");
    popup.m_withdrawBtn = &Button(root, "Withdraw");
    popup.m_loginBtn = &Button(root, "Login");
    popup.m_addMappingBtn = &Button(root, "AddMapping");
    popup.m_copyAuthIDBtn = &Button(root, "CopyID");
    popup.UIDNameText = &world().AddComponent<platform::Text>(world().CreateObject("UID", &root));
    popup.m_providerText = &world().AddComponent<platform::Text>(world().CreateObject("Provider", &root));
    popup.m_providerGoogle = &world().CreateObject("Google", &root);
    popup.m_providerFacebook = &world().CreateObject("Facebook", &root);
    popup.StaffRollBtn = &Button(root, "Credits");
    popup.SettingPanel = &world().CreateObject("Settings", &root);
    popup.SFXUIBtn = &Toggle(root, "SFX");
    popup.MusicUIBtn = &Toggle(root, "Music");
    popup.PushUIBtn = &Toggle(root, "Push");
    // The tests rely on the order of these four: index 2 is on at the start, and a tap on index 1
    // switches the texts to Japanese.
    for (int i = 0; i < 4; ++i) popup.LanguageBtns.emplace_back(&Toggle(root, "Lang" + std::to_string(i)));
    platform::GameObject& titleObj = world().CreateObject("Title", &root);
    title = &world().AddComponent<platform::Text>(titleObj);
    // The title needs this component to be found again when the language changes.
    OpalAutoExtension::AutoAddComponent<LocalizedText>(&titleObj);
    return popup;
  }

  PomeloOption_UICtrl& Open() {
    PomeloOption_UICtrl& popup = Make();
    // Opening takes some frames, so they are run here, and tests get a popup that is already
    // active.
    popup.OpenUI();
    Frames(5);
    EXPECT_TRUE(popup.GetGameObject().ActiveSelf());
    return popup;
  }

  // The click event is invoked directly, so its listeners run inside this call. What they start
  // may still need frames to finish, which is why most taps are followed by Frames.
  static void Tap(const platform::Ref<PomeloOptionButton_UICtrl>& toggle) { toggle->SelectBtn->OnClick().Invoke(); }
  static void Tap(const platform::Ref<platform::Button>& button) { button->OnClick().Invoke(); }
  // Reads the button's own active flag and not that of its parents, so it tells what the popup
  // decided for this button.
  static bool Shown(const platform::Ref<platform::Button>& button) { return button->GetGameObject().ActiveSelf(); }

  template <class T>
  T* Spawned() {
    // Looks only at components on the root objects of the active scene, where the opened panels
    // are placed. A destroyed component is skipped, so null after a close means that the panel is
    // gone.
    for (platform::GameObject* root : world().RootObjects(world().ActiveScene())) {
      if (auto* c = root->GetComponent<T>(); c != nullptr && !c->IsDestroyed()) return c;
    }
    return nullptr;
  }

  // The settings file once its queued save is on disk.
  json Save() {
    // Settings are written through a queue. Draining it first makes sure that the file holds the
    // latest change before it is parsed.
    platform::SaveQueue::Shared().Drain();
    std::ifstream in(DataDir() / "save");
    return json::parse(in);
  }

  platform::Text* title = nullptr;
};

TEST_F(OptionsScreen, SoundTogglesStoreZeroAndOneWhateverWasStored) {
  Boot();
  // Stored before the popup opens, since the toggles take their first state from these values. The
  // 0.4 tests a volume that is neither of the two values a tap writes.
  Game().SetSFXVolume(0.4f);
  Game().SetMusicVolume(0.0f);
  PomeloOption_UICtrl& popup = Open();
  EXPECT_TRUE(popup.SFXUIBtn->GetToogle()) << "a stored 0.4 shows as on";
  EXPECT_FALSE(popup.MusicUIBtn->GetToogle());

  // The toggle goes from 0.4 to 0.0 and then to 1.0: the earlier volume is not brought back.
  Tap(popup.SFXUIBtn);
  EXPECT_EQ(Save()["sfxVolume"], 0.0);
  EXPECT_FALSE(popup.SFXUIBtn->ActiveUIs[0]->ActiveSelf());
  EXPECT_TRUE(popup.SFXUIBtn->DisableUIs[0]->ActiveSelf());
  Tap(popup.SFXUIBtn);
  EXPECT_EQ(Save()["sfxVolume"], 1.0);

  Tap(popup.MusicUIBtn);
  EXPECT_EQ(Save()["musicVolume"], 1.0);
  Tap(popup.MusicUIBtn);
  EXPECT_EQ(Save()["musicVolume"], 0.0);
  // Music changes leave the stored effects volume as it was.
  EXPECT_EQ(Save()["sfxVolume"], 1.0);
}

TEST_F(OptionsScreen, ALanguageTapSavesItAndReappliesEveryText) {
  Boot();
  PomeloOption_UICtrl& popup = Open();
  LocalizedText_Helper::SetText(*title, "#ID_OPTION_TITLE");
  // A text outside the popup, with its own LocalizedText, shows that the language change reaches
  // the whole scene and not just the options screen.
  platform::GameObject& hud = world().CreateObject("Hud");
  platform::Text& outside = world().AddComponent<platform::Text>(hud);
  OpalAutoExtension::AutoAddComponent<LocalizedText>(&hud);
  LocalizedText_Helper::SetText(outside, "#ID_OPTION_TITLE");
  Frames(2);
  ASSERT_EQ(title->GetText(), "Settings");
  std::vector<bool> on;
  for (const auto& b : popup.LanguageBtns) on.push_back(b->GetToogle());
  EXPECT_EQ(on, (std::vector<bool>{false, false, true, false})) << "English is on at the start";

  Tap(popup.LanguageBtns[1]);
  Frames(20);
  // The file holds the language's own number, not the button index 1.
  EXPECT_EQ(Save()["Language"], 22);
  EXPECT_EQ(title->GetText(), "設定");
  EXPECT_EQ(outside.GetText(), "設定");
  on.clear();
  for (const auto& b : popup.LanguageBtns) on.push_back(b->GetToogle());
  // Only one language is on at a time, so the tap also turned off the button at index 2.
  EXPECT_EQ(on, (std::vector<bool>{false, true, false, false}));

  // The language in use again: saved again, nothing else changes.
  Tap(popup.LanguageBtns[1]);
  Frames(20);
  EXPECT_EQ(Save()["Language"], 22);
  EXPECT_EQ(title->GetText(), "設定");
}

TEST_F(OptionsScreen, TwoQuickPushTapsMakeOneRegistrationAndARefusalRollsBack) {
  Boot();
  // Set before Open so that the toggle starts off and the first tap means switching on.
  platform::GameServiceManager::PushConfiguration() = {false, false, false};
  PomeloOption_UICtrl& popup = Open();
  ASSERT_FALSE(popup.PushUIBtn->GetToogle());

  Tap(popup.PushUIBtn);
  // The first registration is still running, so this tap is ignored. If it counted, there would be
  // two registrations, or the toggle would end up off.
  Tap(popup.PushUIBtn);
  EXPECT_EQ(platform::GameServiceManager::PushRegistrations(), 1);
  // The waiting indicator is up as soon as the tap returns, and goes away once the answer has
  // arrived a few frames later.
  EXPECT_TRUE(ModalSystem::FW()->IsINGShown());
  Frames(3);
  EXPECT_FALSE(ModalSystem::FW()->IsINGShown());
  EXPECT_TRUE(popup.PushUIBtn->GetToogle());
  EXPECT_EQ(Save()["EnablePush"], true);
  const platform::GameServicePushConfiguration& registered = platform::GameServiceManager::LastRegistered();
  // Switching push on also sets both advertising agreements, by day and by night.
  EXPECT_TRUE(registered.pushEnabled && registered.adAgreement && registered.adAgreementNight);

  // The SDK refuses switching it off: toggle, device setting and the shared
  // record all stay on.
  platform::GameServiceManager::SetLocalPushResult({7, "refused"});
  Tap(popup.PushUIBtn);
  Frames(3);
  // The refused request did reach the SDK: the count rises and the last registered record says
  // off. Toggle, saved setting and shared configuration follow the accepted state instead.
  EXPECT_EQ(platform::GameServiceManager::PushRegistrations(), 2);
  EXPECT_FALSE(platform::GameServiceManager::LastRegistered().pushEnabled);
  EXPECT_TRUE(popup.PushUIBtn->GetToogle());
  EXPECT_EQ(Save()["EnablePush"], true);
  EXPECT_TRUE(platform::GameServiceManager::PushConfiguration().pushEnabled);
  EXPECT_FALSE(ModalSystem::FW()->IsINGShown());
  // A refusal must also end the running state, or later taps would be ignored like the second one
  // above.
  EXPECT_FALSE(popup.IsPushRunning());
}

TEST_F(OptionsScreen, AGuestSeesOnlyTheLinkButton) {
  Boot();
  // No provider was linked before Boot, so the signed-in user is a guest. Logout, deletion and
  // adding a provider are hidden for such a user.
  PomeloOption_UICtrl& popup = Open();
  EXPECT_TRUE(Shown(popup.m_loginBtn));
  EXPECT_FALSE(Shown(popup.m_logoutBtn));
  EXPECT_FALSE(Shown(popup.m_withdrawBtn));
  EXPECT_FALSE(Shown(popup.m_addMappingBtn));
  EXPECT_EQ(popup.UIDNameText->GetText(), "DummyUserID");
}

TEST_F(OptionsScreen, ALinkedAccountShowsItsProvidersAndCopiesItsId) {
  // The account must be linked before the popup opens, as the buttons shown depend on it.
  PendingLocalAuth::SetLinkedProviders(std::vector<AuthProviderData>{{"g-1", "google"}, {"f-1", "facebook"}});
  Boot();
  PomeloOption_UICtrl& popup = Open();
  EXPECT_FALSE(Shown(popup.m_loginBtn));
  EXPECT_TRUE(Shown(popup.m_logoutBtn));
  EXPECT_TRUE(Shown(popup.m_withdrawBtn));
  EXPECT_FALSE(Shown(popup.m_addMappingBtn)) << "two providers are linked";
  EXPECT_TRUE(popup.m_providerGoogle->ActiveSelf());
  EXPECT_TRUE(popup.m_providerFacebook->ActiveSelf());
  // With two providers, both marks are visible, but the text names only the first in the list.
  EXPECT_EQ(popup.m_providerText->GetText(), "google");
  Tap(popup.m_copyAuthIDBtn);
  // The full user id, the same one a guest sees in the UID text, goes to the clipboard.
  EXPECT_EQ(platform::Clipboard::GetText(), "DummyUserID");
}

TEST_F(OptionsScreen, LogOutAsksFirstAndAConfirmedOneGoesToTheTitle) {
  PendingLocalAuth::SetLinkedProviders(std::vector<AuthProviderData>{{"g-1", "google"}});
  Boot();
  int titleLoads = 0;
  // Replaces the loading of the title scene with a counter, so the test stays in its scene and can
  // check how often the title was asked for.
  CTitleSceneLoader::SetSceneLoad([&titleLoads] { ++titleLoads; });
  PomeloOption_UICtrl& popup = Open();
  EXPECT_TRUE(Shown(popup.m_addMappingBtn)) << "one provider is linked";

  Tap(popup.m_logoutBtn);
  Frames(2);
  // Index 1 declines: the user stays signed in and no scene change is asked for.
  ASSERT_TRUE(PressBox("Log out?", 1));
  EXPECT_EQ(titleLoads, 0);
  EXPECT_NE(PomeloRPC::HAuth()->CurrentUser(), nullptr);

  // A mark is set before the confirmed logout so that its removal can be seen afterwards.
  CPomeloRedDot::__Simple().Add(RedDotSimplePos::Mail);
  Tap(popup.m_logoutBtn);
  Frames(2);
  ASSERT_TRUE(PressBox("Log out?", 0));
  EXPECT_EQ(titleLoads, 1);
  // The user must be gone by the time the title is loaded, and the waiting indicator must not stay
  // over it.
  EXPECT_EQ(PomeloRPC::HAuth()->CurrentUser(), nullptr);
  EXPECT_FALSE(ModalSystem::FW()->IsINGShown());
  EXPECT_FALSE(CPomeloRedDot::__Simple().Has(RedDotSimplePos::Mail)) << "the next account starts without marks";
}

TEST_F(OptionsScreen, ARefusedSignOutStaysInTheOptions) {
  PendingLocalAuth::SetLinkedProviders(std::vector<AuthProviderData>{{"g-1", "google"}});
  // The local sign-in service will refuse the sign-out, although the player confirms it.
  PendingLocalAuth::SetSignOutFails(true);
  Boot();
  int titleLoads = 0;
  CTitleSceneLoader::SetSceneLoad([&titleLoads] { ++titleLoads; });
  PomeloOption_UICtrl& popup = Open();
  Tap(popup.m_logoutBtn);
  Frames(2);
  ASSERT_TRUE(PressBox("Log out?", 0));
  EXPECT_EQ(titleLoads, 0);
  // The failure path has to remove the waiting indicator too, or the popup would stay covered.
  EXPECT_FALSE(ModalSystem::FW()->IsINGShown());
  EXPECT_TRUE(popup.GetGameObject().ActiveSelf());
}

TEST_F(OptionsScreen, AccountDeletionAsksTheSdkThenTheServerThenSignsOut) {
  PendingLocalAuth::SetLinkedProviders(std::vector<AuthProviderData>{{"g-1", "google"}});
  Boot();
  int titleLoads = 0;
  CTitleSceneLoader::SetSceneLoad([&titleLoads] { ++titleLoads; });
  PomeloOption_UICtrl& popup = Open();

  Tap(popup.m_withdrawBtn);
  Frames(2);
  ASSERT_TRUE(PressBox("Delete your account?", 1));
  // Declining stops before the server is asked, so the count of 1 further down belongs to the
  // confirmed attempt alone.
  EXPECT_EQ(RecordingServer::Count("WithdrawAccount"), 0);

  Tap(popup.m_withdrawBtn);
  Frames(2);
  ASSERT_TRUE(PressBox("Delete your account?", 0));
  // One confirmation runs the whole chain: the server is asked once, the user is signed out and
  // the title is loaded once.
  EXPECT_EQ(RecordingServer::Count("WithdrawAccount"), 1);
  EXPECT_EQ(titleLoads, 1);
  EXPECT_EQ(PomeloRPC::HAuth()->CurrentUser(), nullptr);
  EXPECT_FALSE(ModalSystem::FW()->IsINGShown());
}

TEST_F(OptionsScreen, AFailedDeletionShowsTheErrorAndStaysSignedIn) {
  PendingLocalAuth::SetLinkedProviders(std::vector<AuthProviderData>{{"g-1", "google"}});
  // Makes the SDK step fail, which is the first in the chain, so none of the later steps may run.
  PendingLocalAuth::SetWithdrawalFails(true);
  Boot();
  int titleLoads = 0;
  CTitleSceneLoader::SetSceneLoad([&titleLoads] { ++titleLoads; });
  PomeloOption_UICtrl& popup = Open();
  Tap(popup.m_withdrawBtn);
  Frames(2);
  ASSERT_TRUE(PressBox("Delete your account?", 0));
  // The confirmation box is closed, and the error box is the only one left.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Something went wrong (Unknown)."}));
  EXPECT_EQ(RecordingServer::Count("WithdrawAccount"), 0) << "the server is not asked";
  EXPECT_NE(PomeloRPC::HAuth()->CurrentUser(), nullptr);
  EXPECT_EQ(titleLoads, 0);
  EXPECT_FALSE(ModalSystem::FW()->IsINGShown());
}

TEST_F(OptionsScreen, TheDayChangeClosesThePopupAtOnce) {
  Boot();
  PomeloOption_UICtrl& popup = Open();
  // An open popup is registered with the popup manager. The count shows that the day change
  // removes it there as well as hiding it.
  ASSERT_EQ(PomeloPopupUIManager::Inst()->Count(), 1u);
  CTownEvents::OnPreChangeDate().Raise();
  Frames(5);
  EXPECT_FALSE(popup.GetGameObject().ActiveSelf());
  EXPECT_EQ(PomeloPopupUIManager::Inst()->Count(), 0u);
  // Hidden, it no longer listens.
  popup.OpenUI();
  // The popup was hidden and not destroyed, so the same object can be opened again.
  Frames(5);
  EXPECT_TRUE(popup.GetGameObject().ActiveSelf());
}

TEST_F(OptionsScreen, AGuestLinksAProviderThroughTheSignInPanel) {
  Boot();
  PomeloOption_UICtrl& popup = Open();
  Tap(popup.m_loginBtn);
  // Checked before any frame runs: the lock must start with the tap itself, so that a second tap
  // cannot open another panel while the first is being created.
  EXPECT_TRUE(OpalScreenSystemCore::FW()->IsInputLocked()) << "locked while the panel comes";
  Frames(3);
  EXPECT_FALSE(OpalScreenSystemCore::FW()->IsInputLocked());
  PomeloAuth_UICtrl* panel = Spawned<PomeloAuth_UICtrl>();
  ASSERT_NE(panel, nullptr);
  // A guest signs in through the panel in its plain mode, which keeps the guest button, unlike the
  // mode for adding a provider.
  EXPECT_FALSE(panel->IsAddMapping());
  EXPECT_TRUE(panel->m_guestBtn->ActiveSelf());
  EXPECT_TRUE(panel->m_closeBtn->GetGameObject().ActiveSelf());

  // Another error keeps the panel up and asks again.
  panel->Finish(false, "AUTH_NETWORK");
  Frames(2);
  // The same pointer shows that the panel survived the error and was not closed and opened anew.
  // The popup's buttons behind it are unchanged.
  ASSERT_EQ(Spawned<PomeloAuth_UICtrl>(), panel);
  EXPECT_EQ(panel->m_errorText->GetText(), "Please sign in again.");
  EXPECT_TRUE(Shown(popup.m_loginBtn));

  // The same panel can finish again after an error. Success closes it and refreshes the popup's
  // account buttons while the popup stays open, so the guest's button gives way to logout and
  // deletion.
  panel->Finish(true, "");
  Frames(2);
  EXPECT_EQ(Spawned<PomeloAuth_UICtrl>(), nullptr);
  EXPECT_FALSE(Shown(popup.m_loginBtn));
  EXPECT_TRUE(Shown(popup.m_logoutBtn));
  EXPECT_TRUE(Shown(popup.m_withdrawBtn));
}

TEST_F(OptionsScreen, AProviderMappedToAnotherMemberLeavesForTheTitleAndClosingChangesNothing) {
  PendingLocalAuth::SetLinkedProviders(std::vector<AuthProviderData>{{"g-1", "google"}});
  Boot();
  int titleLoads = 0;
  CTitleSceneLoader::SetSceneLoad([&titleLoads] { ++titleLoads; });
  PomeloOption_UICtrl& popup = Open();
  // Adding a provider is offered because exactly one is linked.
  ASSERT_TRUE(Shown(popup.m_addMappingBtn));

  Tap(popup.m_addMappingBtn);
  Frames(3);
  PomeloAuth_UICtrl* panel = Spawned<PomeloAuth_UICtrl>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsAddMapping());
  EXPECT_FALSE(panel->m_guestBtn->ActiveSelf()) << "no guest choice when adding a provider";
  // Closing is not a failure: the panel goes away, no title is loaded and the button can be used
  // again.
  Tap(panel->m_closeBtn);
  Frames(2);
  EXPECT_EQ(Spawned<PomeloAuth_UICtrl>(), nullptr);
  EXPECT_EQ(titleLoads, 0);
  EXPECT_TRUE(Shown(popup.m_addMappingBtn));

  Tap(popup.m_addMappingBtn);
  Frames(3);
  // Fetched again because the earlier panel was destroyed, so the old pointer must not be used.
  panel = Spawned<PomeloAuth_UICtrl>();
  ASSERT_NE(panel, nullptr);
  // This code is handled apart from other errors. After AUTH_NETWORK the panel stays and asks
  // again, but here it closes and the title is loaded, although the result is a failure.
  panel->Finish(false, "AUTH_ADD_MAPPING_ALREADY_MAPPED_TO_OTHER_MEMBER");
  Frames(2);
  EXPECT_EQ(Spawned<PomeloAuth_UICtrl>(), nullptr);
  EXPECT_EQ(titleLoads, 1);
}

TEST_F(OptionsScreen, TheCreditsHoldTheTownNewsUntilTheyClose) {
  Boot();
  int locks = 0;
  int unlocks = 0;
  // These hooks belong to the class and not to one popup, so they outlive this test unless they
  // are reset.
  PomeloOption_UICtrl::SetTownNewsLock([&locks] { ++locks; }, [&unlocks] { ++unlocks; });
  PomeloOption_UICtrl& popup = Open();
  Tap(popup.StaffRollBtn);
  // The news is held from the tap on, before the credits panel exists, which leaves no gap in
  // which news could appear.
  EXPECT_EQ(locks, 1);
  Frames(3);
  TownStaffRoll_UICtrl* roll = Spawned<TownStaffRoll_UICtrl>();
  ASSERT_NE(roll, nullptr);
  // The input lock ends when the panel has come, but the news lock lasts until the panel closes.
  // The two are separate.
  EXPECT_FALSE(OpalScreenSystemCore::FW()->IsInputLocked());
  EXPECT_EQ(unlocks, 0);
  Tap(roll->m_closeBtn);
  Frames(2);
  EXPECT_EQ(unlocks, 1);
  EXPECT_EQ(Spawned<TownStaffRoll_UICtrl>(), nullptr);
  // The hooks refer to the local counters, so they are cleared before those go out of scope.
  PomeloOption_UICtrl::SetTownNewsLock(nullptr, nullptr);
}

TEST_F(OptionsScreen, TheCreditsPlayTheirTimelineOnceAndStayUntilTapped) {
  Boot();
  // The credits last 2.0 s. A tap at 0.5 s falls while they play, and one at 4.0 s falls well
  // after the end.
  struct Case {
    double tapAfter;
    bool playingAtTap;
  };
  for (const Case& c : std::vector<Case>{{0.5, true}, {4.0, false}}) {
    // Adds the tap time to any failure message, so that the failing round can be told.
    SCOPED_TRACE(c.tapAfter);
    // Built by hand and not opened through the popup, so that the length of the timeline is known.
    platform::GameObject& o = world().CreateInactiveObject("StaffRoll");
    auto& roll = world().AddComponent<TownStaffRoll_UICtrl>(o);
    roll.m_closeBtn = &world().AddComponent<platform::Button>(world().CreateObject("Close", &o));
    auto& pd = world().AddComponent<platform::PlayableDirector>(world().CreateObject("Credits", &o));
    pd.m_duration = 2.0;
    roll.m_playPD = &pd;
    int closed = 0;
    roll.m_onClose = [&closed] { ++closed; };
    world().SetActive(o, true);
    // Turns seconds into fixed steps. With a delta of 0.02 s, for example, 0.5 s would be 25
    // steps.
    m_runtime.Step(static_cast<int>(c.tapAfter / m_runtime.FixedDelta()));
    ASSERT_NE(Spawned<TownStaffRoll_UICtrl>(), nullptr) << "the panel stays until tapped";
    EXPECT_EQ(roll.IsPlaying(), c.playingAtTap);
    // After the end the time stays near 2.0 and does not return to 0, so the last picture is kept
    // and the credits do not start over. The 1.9 leaves room for one step of rounding.
    EXPECT_GT(pd.Time(), c.playingAtTap ? 0.0 : 1.9);
    Tap(roll.m_closeBtn);
    Frames(2);
    EXPECT_EQ(closed, 1);
    // The panel must be gone before the next round, or Spawned could find this one instead of the
    // new one.
    EXPECT_EQ(Spawned<TownStaffRoll_UICtrl>(), nullptr);
  }
}

}  // namespace
