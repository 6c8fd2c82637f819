// The services the way to the town brings up, over the shipped content:
// the town's music through the sound manager with the saved volumes, the
// game root's volume and push setters reaching the sound manager, the
// notifications and the push settings, and the night window of the
// notifications.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <filesystem>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "framework/app/ui/opal_screen_system.h"
#include "game/boot/create_user_logic.h"
#include "game/boot/game_service_manager.h"
#include "game/boot/town_logic.h"
#include "game/shell/attribution_manager.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_notification.h"
#include "game/shell/sound_manager.h"
#include "platform/services/game_service_auth.h"
#include "platform/audio/audio.h"
#include "platform/services/local_notifications.h"
#include "tests/app/boot_fixture.h"
#include "ui/common/cashback_popup.h"
#include "ui/common/popup_stack.h"

namespace {

// Adds to the boot fixture the process-wide state these tests touch: the time zone, the audio
// record, the scheduled notifications and the town sequence's hooks. Each test starts with the
// first three set afresh, and `TearDown` puts the zone back as it was found.
class BootServices : public BootFlow {
 protected:
  void SetUp() override {
    // The night window is the device's local time; the test's is UTC.
    const char* tz = std::getenv("TZ");
    // Copied into a string, since the pointer from `getenv` need not survive the `setenv` below.
    m_tz = tz != nullptr ? tz : "";
    // Kept apart from the value, so that `TearDown` can tell a variable to restore from one to
    // remove.
    m_hadTz = tz != nullptr;
    setenv("TZ", "UTC", 1);
    // Makes the C library's local time functions take up the changed variable.
    tzset();
    platform::Audio::Reset();
    platform::LocalNotifications::Reset();
  }
  void TearDown() override {
    // The game stops first, so nothing is running when its hooks and services are reset.
    Stop();
    // Also covers a test that left early on a failed assertion: its hooks refer to locals that are
    // gone by now.
    CEnterTownSequence::ClearHooks();
    platform::Audio::Reset();
    platform::LocalNotifications::Reset();
    if (m_hadTz) {
      setenv("TZ", m_tz.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  // Takes an empty data folder to the finished town: guest sign-in, the name, the opening skipped,
  // then the entry. It relies on the fixture having cleared the folder, since a known account
  // would never show the creation scene.
  void RunToTownAsNewPlayer() {
    Start();
    TouchTitleAsGuest();
    // The limit on the field is the sign that the scene's logic has set the field up; the name
    // goes in only after that.
    ASSERT_TRUE(StepUntil([&] {
      CreateUserLogic* c = Find<CreateUserLogic>();
      return Loaded("CreateUser") && c != nullptr && c->m_input->CharacterLimit() == CreateUserLogic::NicknameLen;
    }));
    CreateUserLogic* create = Find<CreateUserLogic>();
    create->m_input->SetText("Mina");
    create->m_createBtn->OnClick().Invoke();
    SkipOpening();
    ASSERT_TRUE(StepUntil([&] { return TownFinished(); }));
  }
  // The recorded audio events of one kind, in the order they were made, as copies.
  static std::vector<platform::AudioEvent> Events(platform::AudioEvent::Kind kind) {
    std::vector<platform::AudioEvent> out;
    for (const platform::AudioEvent& e : platform::Audio::Silent().Events()) {
      if (e.kind == kind) out.push_back(e);
    }
    return out;
  }
  // The last value the mixer's parameter was set to, or 1 when never.
  static float Parameter(const std::string& name) {
    // The checks expect 0 or -80, so a parameter that was never set fails them with its 1 instead
    // of passing by chance.
    float value = 1.0f;
    for (const platform::AudioEvent& e : Events(platform::AudioEvent::Kind::SetParameter)) {
      if (e.parameter == "PomeloMixer." + name) value = e.value;
    }
    return value;
  }
  // A moment on 15 January 2030; `tm_year` counts from 1900 and `tm_mon` from 0. `timegm` reads
  // the fields as UTC, which is also the local zone set in `SetUp`, so At(21, 0) is nine in the
  // evening for the code under test.
  static std::chrono::system_clock::time_point At(int hour, int minute) {
    std::tm t{};
    t.tm_year = 2030 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 15;
    t.tm_hour = hour;
    t.tm_min = minute;
    return std::chrono::system_clock::from_time_t(timegm(&t));
  }

  std::string m_tz;
  bool m_hadTz = false;
};

// Follows each setter of the game root to its effect: volumes are read back from the mixer's
// recorded parameters, push settings from both the notifications and the game service.
TEST_F(BootServices, TheTownPlaysItsMusicWithTheSavedVolumesAndTheSettersReachTheSoundManager) {
  RunToTownAsNewPlayer();
  ASSERT_NE(SoundManager::DInst(), nullptr);
  EXPECT_EQ(SoundManager::DInst()->BGMName(), "BGM_Town1");
  bool townMusic = false;
  for (const platform::AudioEvent& e : Events(platform::AudioEvent::Kind::Play)) {
    // The clip is searched for the name rather than compared with it, and one matching start among
    // all recorded ones is enough.
    townMusic = townMusic || (e.group == "Music" && e.clip.find("BGM_Town1") != std::string::npos);
  }
  EXPECT_TRUE(townMusic) << "BGM_Town1 plays on the music channel";
  // The saved volumes (full) were applied at start: 0 dB.
  EXPECT_NEAR(Parameter("MusicVolume"), 0.0f, 1e-3);
  EXPECT_NEAR(Parameter("SFXVolume"), 0.0f, 1e-3);

  PomeloGame::FW()->SetMusicVolume(0.0f);
  // The mixer works in decibels, where 0 is full volume; a setting of 0 must therefore arrive as
  // -80, not as 0.
  EXPECT_NEAR(Parameter("MusicVolume"), -80.0f, 1e-3);
  EXPECT_NEAR(Parameter("SFXVolume"), 0.0f, 1e-3) << "only the music changed";
  PomeloGame::FW()->SetSFXVolume(0.0f);
  EXPECT_NEAR(Parameter("SFXVolume"), -80.0f, 1e-3);
  EXPECT_NEAR(Parameter("UIVolume"), -80.0f, 1e-3) << "the interface follows the effects";

  ASSERT_TRUE(PomeloNotification::IsExist());
  PomeloGame::FW()->SetEnablePush(true);
  PomeloGame::FW()->SetEnableNightPush(true);
  EXPECT_TRUE(PomeloNotification::DInst()->EnablePush);
  EXPECT_TRUE(PomeloNotification::DInst()->EnableNight);
  EXPECT_TRUE(platform::GameServiceManager::PushConfiguration().pushEnabled);
  // Withdrawing the night consent must leave the general one standing, in the notifications as
  // well as in the service's configuration.
  PomeloGame::FW()->SetEnableNightPush(false);
  EXPECT_FALSE(PomeloNotification::DInst()->EnableNight);
  EXPECT_TRUE(PomeloNotification::DInst()->EnablePush);
  EXPECT_FALSE(platform::GameServiceManager::PushConfiguration().adAgreementNight);
}

// Tries the edges of the night window with night push off, then the two ways around it: night push
// on, and push off altogether.
TEST_F(BootServices, WithoutNightPushNothingIsScheduledFromNineInTheEveningToEightInTheMorning) {
  RunToTownAsNewPlayer();
  PomeloNotification& noti = *PomeloNotification::DInst();
  EXPECT_FALSE(noti.EnablePush) << "the title registered push with every agreement off";
  struct Case {
    int hour;
    int minute;
    bool scheduled;
  };
  // The window takes in 21:00 and leaves out 8:00: 20:59 and 8:00 are scheduled, 21:00 and 7:59
  // are not. Midnight covers the part where the hour starts again from 0.
  const Case cases[] = {{20, 59, true}, {21, 0, false}, {7, 59, false}, {8, 0, true}, {0, 0, false}};
  // Written to the fields directly, because `SetEnablePush` sets both consents at once, as checked
  // further down.
  noti.EnablePush = true;
  noti.EnableNight = false;
  for (const Case& c : cases) {
    // `SendNotification` answers the id of what it scheduled, or 0 when it scheduled nothing.
    EXPECT_EQ(noti.SendNotification("t", "b", At(c.hour, c.minute)) != 0, c.scheduled) << c.hour << ":" << c.minute;
  }
  noti.EnableNight = true;
  EXPECT_NE(noti.SendNotification("t", "b", At(21, 0)), 0) << "night push on";
  noti.SetEnablePush(false);
  EXPECT_FALSE(noti.EnableNight) << "one consent sets both";
  for (const Case& c : cases) EXPECT_EQ(noti.SendNotification("t", "b", At(c.hour, c.minute)), 0);
  // The three are 20:59 and 8:00 from the first loop and 21:00 with night push on. Switching push
  // off stopped new ones but left these pending.
  EXPECT_EQ(platform::LocalNotifications::Pending().size(), 3u);
  const std::int32_t id = platform::LocalNotifications::Pending().front().id;
  noti.CancelPendingNotificationItem(id);
  EXPECT_EQ(platform::LocalNotifications::Pending().size(), 2u);
}

// Covers the language table, the code set at the start, and the service's events one after
// another. The event that quits the game comes last, after a check that none of the earlier ones
// did.
TEST_F(BootServices, TheGameServiceSpeaksTheGamesLanguageAndItsEventsAreAnswered) {
  struct LanguageCase {
    platform::SystemLanguage language;
    std::optional<std::string> code;
  };
  // A language without a code of its own gives no value rather than a default.
  for (const LanguageCase& c : {LanguageCase{platform::SystemLanguage::English, "en"},
                                LanguageCase{platform::SystemLanguage::Japanese, "ja"},
                                LanguageCase{platform::SystemLanguage::Korean, "ko"},
                                LanguageCase{platform::SystemLanguage::ChineseTraditional, "zh-TW"},
                                LanguageCase{platform::SystemLanguage::French, std::nullopt}}) {
    EXPECT_EQ(GameServiceManager::LanguageCodeOf(c.language), c.code) << static_cast<int>(c.language);
  }
  // A code no language here gives, so finding "en" later proves that the start replaced it.
  platform::GameServiceManager::SetDisplayLanguageCode("xx");
  Start();
  ASSERT_TRUE(StepUntil([&] { return Loaded("Title"); }));
  EXPECT_EQ(platform::GameServiceManager::DisplayLanguageCode(), "en") << "set from the game's language";

  // Drops whatever the start itself sent, so the next checks count only what the raised events
  // cause.
  platform::Attribution::Reset();
  platform::GameServiceManager::RaiseEvent({"serverPushTransferKickout"});
  platform::GameServiceManager::RaiseEvent({"pushReceivedMessage"});
  EXPECT_TRUE(platform::Attribution::Sent().empty());
  platform::GameServiceManager::RaiseEvent({"pushClickAction"});
  ASSERT_EQ(platform::Attribution::Sent().size(), 1u);
  EXPECT_EQ(platform::Attribution::Sent()[0].name, "af_opened_from_push_notification");
  EXPECT_TRUE(platform::Attribution::Sent()[0].parameters.empty());

  // Code 600 withdraws the whole account, unlike the codes that concern a single provider.
  platform::GameServiceManager::RaiseEvent({"idPRevoked", 600, "google"});
  // Positions are stored as index + 1, so 0 means the line was not found: a match on the very
  // first line gives 1. Comparing the two positions then gives the order of the lines.
  std::size_t deleted = 0;
  std::size_t withdrawn = 0;
  for (std::size_t i = 0; i < log.Lines().size(); ++i) {
    if (log.Lines()[i].find("deleted on the platform (600)") != std::string::npos) deleted = i + 1;
    if (log.Lines()[i].find("RequestWithdrawal()") != std::string::npos) withdrawn = i + 1;
  }
  ASSERT_NE(deleted, 0u) << "the deletion is logged";
  EXPECT_GT(withdrawn, deleted) << "logged before the account's data goes";

  EXPECT_FALSE(runtime->HasQuit());
  platform::GameServiceManager::RaiseEvent({"serverPushAppKickout"});
  EXPECT_TRUE(runtime->HasQuit());
}

// Reads back the settings the service was given by the time the title shows.
TEST_F(BootServices, TheGameServiceIsConfiguredFromTheBootSceneWithItsDebugModeOff) {
  // Whatever mode the SDK was left in, the game switches its debug mode off.
  platform::GameServiceManager::SetDebugMode(true);
  Start();
  ASSERT_TRUE(StepUntil([&] { return Loaded("Title"); }));
  const platform::GameServiceSettings& settings = platform::GameServiceManager::Settings();
  EXPECT_EQ(settings.appId, "pomelo-local");
  // The build's own version, which the options screen shows too.
  EXPECT_EQ(platform::AppInfo::Version(), POMELO_PROJECT_VERSION);
  EXPECT_EQ(settings.appVersion, POMELO_PROJECT_VERSION);
  // The general popup switch is off while the launching-status and ban popups are on; the three
  // are set independently.
  EXPECT_FALSE(settings.enablePopup);
  EXPECT_TRUE(settings.enableLaunchingStatusPopup) << "the patch flow relies on the launching-status popups";
  EXPECT_TRUE(settings.enableBanPopup);
  EXPECT_EQ(settings.storeCode, "LOCAL") << "the Android store code, in upper case";
  EXPECT_FALSE(settings.useWebViewLogin);
  EXPECT_FALSE(settings.debugMode);
}

// Checks that attribution is running before the title, that each of its four callbacks leaves its
// line in the log, and that the key never does.
TEST_F(BootServices, AttributionStartsInTheConfigurationPassAndItsCallbacksAreOnlyLogged) {
  // Any text that cannot turn up in the log by itself will do, as every line is searched for it
  // below.
  const char* secret = "A1i6S7j4L9p5K8m4X3t1Kn";
  // The key is read from the environment during the start, so it is set before `Start` and removed
  // once the title is up, which keeps it from later tests.
  setenv(AttributionManager::kDevKeyVariable, secret, 1);
  Start();
  ASSERT_TRUE(StepUntil([&] { return Loaded("Title"); }));
  unsetenv(AttributionManager::kDevKeyVariable);
  EXPECT_TRUE(platform::Attribution::IsStarted()) << "started before the title can send its events";
  EXPECT_TRUE(platform::Attribution::HasDevKey());
  EXPECT_EQ(platform::Attribution::AppID(), "1000000001");
  ASSERT_NE(Find<AttributionManager>(), nullptr);
  EXPECT_EQ(platform::Attribution::ConversionListener(), Find<AttributionManager>());

  platform::Attribution::RaiseConversionData(R"({"status":"Organic"})");
  // Not JSON on purpose: the text is still logged as it came, followed by one complaint about its
  // form. The valid record above adds no such complaint, hence the count of 1.
  platform::Attribution::RaiseAppOpenAttribution("not a record");
  platform::Attribution::RaiseConversionFailure("timeout");
  platform::Attribution::RaiseAppOpenFailure("no link");
  EXPECT_EQ(log.Count(R"([Attribution] onConversionDataSuccess: {"status":"Organic"})"), 1);
  EXPECT_EQ(log.Count("[Attribution] onAppOpenAttribution: not a record"), 1);
  EXPECT_EQ(log.Count("the attribution callback text is not a JSON object"), 1);
  EXPECT_EQ(log.Count("[Attribution] onConversionDataFail: timeout"), 1);
  EXPECT_EQ(log.Count("[Attribution] onAppOpenAttributionFailure: no link"), 1);
  EXPECT_TRUE(platform::Attribution::Sent().empty()) << "the callbacks send nothing";
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  // The complaint about the malformed text must not be logged as an error either.
  EXPECT_EQ(log.ErrorCount(), 0);

  // Gone with the run, the manager no longer hears the service.
  Stop();
  // The listener is a component of the run that just ended. The service has to have let go of it,
  // or the callback raised next would reach a destroyed object.
  EXPECT_EQ(platform::Attribution::ConversionListener(), nullptr);
  platform::Attribution::RaiseConversionData("{}");
}

// Builds a member with three providers, then revokes them one by one with different codes and
// watches which mappings stay and who is logged in.
TEST_F(BootServices, ARevokedProviderLosesItsMappingAndA601LogsInAgainFirst) {
  using platform::GameServiceAuth;
  // The sign-in state belongs to the process, not to the run, so it is cleared before the start
  // and again at the end.
  GameServiceAuth::Reset();
  Start();
  ASSERT_TRUE(StepUntil([&] { return Loaded("Title"); }));
  // Counts successes only: 1 after the login, 3 after both mappings. A failed answer leaves the
  // count short and the wait runs out.
  int answers = 0;
  GameServiceAuth::Login("guest", [&](const platform::GameServiceError& e, const GameServiceAuth::MemberInfo&) {
    answers += e.IsSuccess() ? 1 : 0;
  });
  // The mappings are added to the member that is logged in, so the login has to have answered
  // first.
  ASSERT_TRUE(StepUntil([&] { return answers == 1; }));
  for (const char* provider : {"facebook", "google"}) {
    GameServiceAuth::AddMapping(provider, [&](const platform::GameServiceError& e) { answers += e.IsSuccess() ? 1 : 0; });
  }
  ASSERT_TRUE(StepUntil([&] { return answers == 3; }));
  // Remembered to show later that the guest login leads back to the same member.
  const std::string member = GameServiceAuth::CurrentUserId();

  platform::GameServiceManager::RaiseEvent({"idPRevoked", 602, "facebook"});
  // Three providers less the revoked one; the answer comes some frames later, so the test waits
  // for it.
  ASSERT_TRUE(StepUntil([] { return GameServiceAuth::MappedProviders().size() == 2; }));
  EXPECT_EQ(GameServiceAuth::MappedProviders(), (std::vector<std::string>{"guest", "google"}));

  // The revoked provider was the last one used: the login goes to the guest.
  ASSERT_EQ(GameServiceAuth::LastLoggedInProvider(), "google");
  platform::GameServiceManager::RaiseEvent({"idPRevoked", 601, "google"});
  ASSERT_TRUE(StepUntil([] { return GameServiceAuth::MappedProviders().size() == 1; }));
  EXPECT_EQ(GameServiceAuth::MappedProviders(), (std::vector<std::string>{"guest"}));
  EXPECT_EQ(GameServiceAuth::LastLoggedInProvider(), "guest");
  // Changing the provider must not change the member, or the player would lose the account.
  EXPECT_EQ(GameServiceAuth::CurrentUserId(), member);

  platform::GameServiceManager::RaiseEvent({"idPRevoked", 603, "guest"});
  // There is no result to wait for when nothing should happen, so a few frames pass before the
  // check.
  runtime->Step(3);
  EXPECT_EQ(GameServiceAuth::MappedProviders().size(), 1u) << "any other code does nothing";
  GameServiceAuth::Reset();
}

// Drives the whole way to the town twice with the popups replaced by hooks, and compares the steps
// the sequence reports with those the player's stage and club call for.
TEST_F(BootServices, TheEnterTownSequenceRunsItsStepsInOrderUnderTheStageAndClubRulesAndHandsTheTownOver) {
  using Step = CEnterTownSequence::Step;
  struct Case {
    int stage;
    std::uint32_t club;
    std::vector<std::string> steps;
  };
  // At stage 3 without a club, the basic attendance and the club tip are left out; at stage 12 in
  // club 5 both run, in their places between the date check and the mail.
  const Case cases[] = {
      {3, 0, {"Episode", "FavorReward", "CheckChangeDate", "PullMail", "Tutorial"}},
      {12, 5, {"Episode", "FavorReward", "CheckChangeDate", "AttendanceBasic", "ClubEventTip", "PullMail", "Tutorial"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    // Each case needs a new player, so the old run ends and its folder goes before the hooks are
    // set.
    Stop();
    std::filesystem::remove_all(m_dir);
    int episodes = 0;
    std::vector<int> locksWhileOpen;
    std::function<void()> pendingClose;
    // Each step's popup closes a few frames after it opened.
    auto opener = [&](std::function<void()> closed) {
      // Stands in for a popup: it notes the input locks at the moment of opening and keeps the
      // callback that closes it. The sequence goes on only when the polling loop below calls that
      // callback.
      locksWhileOpen.push_back(OpalScreenSystemCore::FW()->InputLockCount());
      EXPECT_TRUE(CEnterTownSequence::IsMainActionLocked());
      pendingClose = std::move(closed);
    };
    // The episode step is the first, so its condition is the place to put the case's stage and
    // club in before the conditions of later steps read them. Answering true only while `episodes`
    // is 0 lets the step open once, even if it is asked again.
    CEnterTownSequence::SetHook(Step::Episode, {[&] {
                                                  // The player the server sent, as this case wants them.
                                                  PomeloGame::MyUserInfo().MatchStage = c.stage;
                                                  PomeloGame::MyClubInfo().ClubID = c.club;
                                                  // The earliest stamp there is, so the date check
                                                  // finds a changed day.
                                                  PomeloGame::MyUserInfo().ChangeDateStamp = platform::kMinStamp;
                                                  return episodes == 0;
                                                },
                                                [&](std::function<void()> closed) {
                                                  ++episodes;
                                                  opener(std::move(closed));
                                                }});
    // Without a condition in the hook the step's own rule still decides, which is what the two
    // cases compare; only the popup is replaced.
    for (const Step step : {Step::FavorReward, Step::AttendanceBasic, Step::ClubEventTip, Step::Tutorial}) {
      CEnterTownSequence::SetHook(step, {nullptr, opener});
    }
    // A condition that is false keeps the step out in both cases, whatever its own rule says.
    CEnterTownSequence::SetHook(Step::ExchangeEvent, {[] { return false; }, opener});
    // The offline player's event calendars are the attendance's own tests'.
    CEnterTownSequence::SetHook(Step::AttendanceEvent, {[] { return false; }, opener});
    Start();
    TouchTitleAsGuest();
    ASSERT_TRUE(StepUntil([&] {
      CreateUserLogic* create = Find<CreateUserLogic>();
      return Loaded("CreateUser") && create != nullptr && create->m_input->CharacterLimit() == CreateUserLogic::NicknameLen;
    }));
    Find<CreateUserLogic>()->m_input->SetText("Mina");
    Find<CreateUserLogic>()->m_createBtn->OnClick().Invoke();
    SkipOpening();
    int frames = 0;
    // The day's cashback popup (from stage 9, on the town's popup stack)
    // is closed by the player as soon as it is up.
    ASSERT_TRUE(StepUntil([&] {
      // `frames` advances only while a popup is open. The callback is taken out of `pendingClose`
      // before it runs, because it may open the next step, which stores its own callback there;
      // clearing afterwards would wipe that one and the entry would never finish.
      if (pendingClose && ++frames % 3 == 0) std::exchange(pendingClose, nullptr)();
      PomeloCashback_UICtrl* cashback = Find<PomeloCashback_UICtrl>();
      // The close button is pressed only while the popup is shown and the stack is not in a
      // transition.
      if (cashback != nullptr && cashback->GetGameObject().ActiveInHierarchy() && PomeloPopupUIManager::IsExist() &&
          !PomeloPopupUIManager::Inst()->IsTransiting()) {
        if (platform::Button* close = cashback->m_closeBtn.Get()) close->OnClick().Invoke();
      }
      return TownFinished();
    }));
    // The hooked steps and the unhooked ones, such as the mail, are reported alike, in the order
    // they ran.
    EXPECT_EQ(Find<TownLogic>()->Steps(), c.steps);
    EXPECT_EQ(episodes, 1);
    for (const int locks : locksWhileOpen) EXPECT_EQ(locks, 0) << "a popup step gives the input to the player";
    // Nothing of the entry may linger once the town is handed over: no input lock and no lock on
    // the main action.
    EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);
    EXPECT_FALSE(CEnterTownSequence::IsMainActionLocked());
    // The hooks refer to this round's locals, so they are removed before those go out of scope.
    CEnterTownSequence::ClearHooks();
  }
}

}  // namespace
