// Sign-in through the game-service SDK (its local stand-in keeps the
// platform's members in the data folder): a guest keeps its account id when
// a provider is linked to it, a provider owned by another account offers
// the switch, a pending deletion offers its cancellation, a guest cannot
// sign out, and the SDK's members survive a new run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "net/protocol/auth_protocol_with_game_service.h"
#include "platform/services/game_service_auth.h"
#include "platform/storage/storage.h"
#include "tests/net/protocol/facade_fixture.h"

namespace fs = std::filesystem;

namespace {

using Answer = std::optional<std::pair<bool, std::string>>;
using platform::GameServiceAuth;

class GameServiceSignIn : public FacadeTest {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder. The
    // folder is emptied and set as the data folder before the SDK is reset, so the reset does not
    // meet members of an earlier run.
    m_dir = fs::temp_directory_path() / ("pomelo_gs_auth_" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    platform::Storage::SetDataDir(m_dir);
    GameServiceAuth::Reset();
    Boot("\"Local\"");
    m_auth = Fresh();
  }
  void TearDown() override {
    // The layer goes first, while the framework under it still exists; the folder goes last, once
    // storage no longer points at it.
    m_auth.reset();
    GameServiceAuth::Reset();
    FacadeTest::TearDown();
    platform::Storage::ClearDataDirOverride();
    fs::remove_all(m_dir);
  }
  // A layer as the facade makes it: settings, then the start-up.
  std::shared_ptr<CAuthProtocolWithGameService> Fresh() {
    auto auth = std::make_shared<CAuthProtocolWithGameService>();
    auth->Setup(CPomeloAuthHelper::BuildCfg());
    std::optional<bool> up;
    auth->Startup([&up](bool ok) { up = ok; });
    EXPECT_TRUE(StepUntil([&] { return up.has_value(); }, 10));
    // Comparing with an optional tells a start-up that failed from one that never answered.
    EXPECT_EQ(up, std::optional<bool>(true));
    return auth;
  }
  // Returns an empty Answer when a box opens before the callback. The callback writes to a local
  // of this function, so tests that expect a box call the layer directly and keep an Answer that
  // lives until the box is pressed.
  Answer SignIn(AuthProviderType type) {
    Answer answer;
    m_auth->SignIn(SignInParam::Builder()
                       .setProvider(type)
                       .setCallback([&answer](bool ok, std::string error) { answer.emplace(ok, std::move(error)); })
                       .Build());
    StepUntil([&] { return answer.has_value() || OpenCount() > 0; }, 20);
    return answer;
  }
  // Presses button `index` of the one open box that reads `key`.
  bool PressBox(const std::string& key, std::size_t index) {
    // Needs exactly one open box with the expected text; the size is tested first, so boxes[0] is
    // not read from an empty list. It only invokes the button and does not wait, so callers step
    // until the answer has come and the box is gone.
    const std::vector<game_framework::ShownBox> boxes = game_framework::OpenBoxList();
    if (boxes.size() != 1 || boxes[0].text != game_framework::Shown(key)) {
      ADD_FAILURE() << boxes.size() << " boxes open, the first reads \""
                    << (boxes.empty() ? std::string() : boxes[0].text) << "\"";
      return false;
    }
    for (const MsgBox::ButtonInfo& group : boxes[0].box->ButtonGroups()) {
      if (group.Root && group.Root->ActiveSelf() && group.Buttons.size() == 2) {
        group.Buttons[index]->OnClick().Invoke();
        return true;
      }
    }
    ADD_FAILURE() << "no two-button group";
    return false;
  }
  std::string AuthID() const { return m_auth->CurrentUser() != nullptr ? m_auth->CurrentUser()->AuthID : ""; }

  fs::path m_dir;
  std::shared_ptr<CAuthProtocolWithGameService> m_auth;
};

TEST_F(GameServiceSignIn, AGuestKeepsItsAccountWhenAProviderIsLinkedAndCannotSignOutBefore) {
  for (AuthProviderType refused : {AuthProviderType::APT_EMAIL, AuthProviderType::APT_COUNT}) {
    // A refused provider must also end the signing state, or the sign-in that follows in this test
    // could not begin.
    EXPECT_EQ(SignIn(refused), Answer(std::make_pair(false, "Failed Login 1 - ErrorCode[Unimplemented]")));
    EXPECT_FALSE(m_auth->IsSigning());
  }
  ASSERT_EQ(SignIn(AuthProviderType::APT_ANONYMOUS), Answer(std::make_pair(true, "")));
  EXPECT_TRUE(m_auth->IsSignedIn());
  EXPECT_TRUE(m_auth->IsAnonymous());
  const std::string guestId = AuthID();
  EXPECT_FALSE(guestId.empty());
  EXPECT_FALSE(m_auth->CanSignOut());
  std::optional<bool> out;
  m_auth->SignOut([&out](bool ok) { out = ok; });
  EXPECT_EQ(out, std::optional<bool>(false)) << "a guest is refused at once, without the SDK";

  // Signing in with a provider while a guest is signed in links it to that guest: the id stays and
  // the mappings grow from guest to guest and google.
  ASSERT_EQ(SignIn(AuthProviderType::APT_GPGS), Answer(std::make_pair(true, "")));
  EXPECT_EQ(AuthID(), guestId) << "linking keeps the account";
  EXPECT_FALSE(m_auth->IsAnonymous());
  // Right after linking, the user lists only the provider just added; after the new run below it
  // lists both mappings.
  ASSERT_EQ(m_auth->CurrentUser()->ProviderData.size(), 1u);
  EXPECT_EQ(m_auth->CurrentUser()->ProviderData[0].ProviderID, "google");
  EXPECT_EQ(GameServiceAuth::MappedProviders(), (std::vector<std::string>{"guest", "google"}));

  // A new run signs in again with the last provider, to the same account.
  GameServiceAuth::Reload();
  // The new layer remembers nothing of the old one, so the account and the last provider can come
  // only from what the SDK kept.
  m_auth = Fresh();
  std::optional<bool> again;
  m_auth->SignInForLastLoggedInProvider([&again](bool ok) { again = ok; });
  ASSERT_TRUE(StepUntil([&] { return again.has_value(); }, 10));
  EXPECT_TRUE(*again);
  EXPECT_EQ(AuthID(), guestId);
  EXPECT_FALSE(m_auth->IsAnonymous());
  EXPECT_EQ(m_auth->CurrentUser()->ProviderData.size(), 2u) << "the user from the whole mapping list";
  // The refusal above left false in here; without the reset the wait would end at once on that old
  // answer.
  out.reset();
  m_auth->SignOut([&out](bool ok) { out = ok; });
  ASSERT_TRUE(StepUntil([&] { return out.has_value(); }, 10));
  EXPECT_TRUE(*out);
  EXPECT_FALSE(m_auth->IsSignedIn());
  EXPECT_EQ(AuthID(), guestId) << "the user record stays after a sign-out";
}

TEST_F(GameServiceSignIn, AProviderOfAnotherAccountOffersTheSwitchAndDecliningStays) {
  // The device's google account already belongs to a member of its own.
  ASSERT_EQ(SignIn(AuthProviderType::APT_GPGS), Answer(std::make_pair(true, "")));
  const std::string googleId = AuthID();
  std::optional<bool> out;
  m_auth->SignOut([&out](bool ok) { out = ok; });
  ASSERT_TRUE(StepUntil([&] { return out.has_value(); }, 10));
  GameServiceAuth::SetDeviceAccount("guest", "second-guest");
  ASSERT_EQ(SignIn(AuthProviderType::APT_ANONYMOUS), Answer(std::make_pair(true, "")));
  const std::string guestId = AuthID();
  // The two ids must differ, or google would not belong to another member and no switch would be
  // offered.
  ASSERT_NE(guestId, googleId);

  // Declining (button 1) goes first because it leaves the guest signed in and the conflict in
  // place. The switch ends on the google account, so the second round could not follow it.
  for (const std::size_t button : {1u, 0u}) {
    SCOPED_TRACE(button == 0 ? "switch" : "decline");
    Answer answer;
    m_auth->AddMapping(AuthProviderType::APT_GPGS,
                       [&answer](bool ok, std::string error) { answer.emplace(ok, std::move(error)); });
    ASSERT_TRUE(StepUntil([&] { return OpenCount() > 0; }, 20));
    ASSERT_TRUE(PressBox("#ID_ACCOUNT_CALL_DATA", button));
    ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }, 60));
    if (button == 1) {
      EXPECT_EQ(answer, Answer(std::make_pair(false, "")));
      EXPECT_EQ(GameServiceAuth::CurrentUserId(), guestId);
    } else {
      // The switch answers false as well, now with the SDK's code, although the player ends up
      // signed in. A false answer therefore does not mean that the account is unchanged.
      EXPECT_EQ(answer, Answer(std::make_pair(false, "AUTH_ADD_MAPPING_ALREADY_MAPPED_TO_OTHER_MEMBER")));
      EXPECT_EQ(AuthID(), googleId) << "signed in to the account that owns the provider";
      EXPECT_TRUE(m_auth->IsSignedIn());
      EXPECT_FALSE(m_auth->IsAnonymous());
    }
    // A pressed box takes some frames to close, and the next round's wait for an open box would
    // otherwise be met by the old one.
    StepUntil([&] { return OpenCount() == 0; }, 120);
  }
}

TEST_F(GameServiceSignIn, APendingDeletionOffersItsCancellation) {
  ASSERT_EQ(SignIn(AuthProviderType::APT_FACEBOOK), Answer(std::make_pair(true, "")));
  std::optional<bool> asked;
  m_auth->RequestWithdrawal([&asked](bool ok) { asked = ok; });
  ASSERT_TRUE(StepUntil([&] { return asked.has_value(); }, 10));
  ASSERT_TRUE(*asked);

  // Declining goes first because it leaves the deletion pending, so the second round is asked
  // again. Button 0 then cancels it, which the last sign-in confirms.
  for (const std::size_t button : {1u, 0u}) {
    SCOPED_TRACE(button == 0 ? "cancel the deletion" : "decline");
    // A fresh layer for each round makes IsSignedIn tell only what this round's button did.
    m_auth = Fresh();
    Answer answer;
    m_auth->SignIn(SignInParam::Builder()
                       .setProvider(AuthProviderType::APT_FACEBOOK)
                       .setCallback([&answer](bool ok, std::string error) { answer.emplace(ok, std::move(error)); })
                       .Build());
    ASSERT_TRUE(StepUntil([&] { return OpenCount() > 0; }, 20));
    // The callback must wait for the player's choice while the box is up.
    EXPECT_FALSE(answer.has_value());
    ASSERT_TRUE(PressBox("#ID_ACCOUNT_DELETE_CANCLE", button));
    ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }, 60));
    // The error is empty for both buttons, so the flag alone tells them apart: true for cancelling
    // the deletion, false for declining.
    EXPECT_EQ(answer, Answer(std::make_pair(button == 0, "")));
    EXPECT_EQ(m_auth->IsSignedIn(), button == 0) << "declining leaves the player signed out";
    StepUntil([&] { return OpenCount() == 0; }, 120);
  }
  // Cancelled: the next sign-in asks nothing.
  m_auth = Fresh();
  EXPECT_EQ(SignIn(AuthProviderType::APT_FACEBOOK), Answer(std::make_pair(true, "")));
  EXPECT_EQ(OpenCount(), 0u);
}

TEST_F(GameServiceSignIn, AnSdkErrorComesBackAsItsMessage) {
  // Unlike the refused providers, whose text is wrapped in "Failed Login 1", an SDK error hands on
  // its message unchanged.
  GameServiceAuth::FailNextCall({500, "platform down", {}});
  EXPECT_EQ(SignIn(AuthProviderType::APT_ANONYMOUS), Answer(std::make_pair(false, "platform down")));
  EXPECT_FALSE(m_auth->IsSignedIn());
  EXPECT_FALSE(m_auth->IsSigning());
  Answer mapped;
  m_auth->AddMapping(AuthProviderType::APT_ANONYMOUS, [&mapped](bool ok, std::string e) { mapped.emplace(ok, e); });
  // No frame is stepped before this check, so the refusal has to come within the call itself.
  ASSERT_TRUE(mapped.has_value());
  EXPECT_FALSE(mapped->first) << "only the three providers can be linked";
}

TEST(GameServiceMembersFile, BadFilesGiveOneLineAndWhatIsWrittenReadsBack) {
  // The cases cover an empty text, a wrong root or member type, a missing, empty or repeated user
  // id, a mapping without its second half, and a bad counter or current user. The large nextId is
  // the highest unsigned 64-bit value: one more wraps to 0, which is refused too.
  for (const char* bad : {"", "[]", "{\"members\": {}}", "{\"members\": [{}]}", "{\"members\": [{\"userId\": \"\"}]}",
                          "{\"members\": [{\"userId\": \"a\"}, {\"userId\": \"a\"}]}",
                          "{\"members\": [{\"userId\": \"a\", \"mappings\": [[\"guest\"]]}]}",
                          "{\"nextId\": 0}", "{\"nextId\": 18446744073709551615}", "{\"current\": 3}"}) {
    std::string error;
    EXPECT_FALSE(GameServiceAuth::Parse(bad, &error).has_value()) << bad;
    EXPECT_FALSE(error.empty()) << bad;
    EXPECT_EQ(error.find('\n'), std::string::npos) << bad;
  }
  GameServiceAuth::State state;
  // Two mappings, a date and a counter past the first id are filled in, so a field lost in writing
  // or reading makes the comparison fail.
  state.members.push_back({"GS00000001", {{"guest", "g-1"}, {"google", "o-1"}}, "2027-01-11"});
  state.current = "GS00000001";
  state.lastProvider = "google";
  state.nextId = 2;
  std::string error;
  EXPECT_EQ(GameServiceAuth::Parse(GameServiceAuth::Write(state), &error), std::optional(state)) << error;
}

TEST(GameServiceEntry, TheGameServiceDestinationSignsInThroughTheSdk) {
  // A local fixture lets one test boot twice with different destinations. TestBody is pure virtual
  // in the gtest base class, so it needs a body before a probe can be made.
  struct Probe : FacadeTest {
    void TestBody() override {}
    void Run() {
      Boot("\"GameService\"");
      EXPECT_NE(dynamic_cast<CAuthProtocolWithGameService*>(PomeloRPC::AUTH()), nullptr);
      // The second boot on the same object shows that the layer follows the setting and is not
      // kept from the first.
      Boot("\"Local\"");
      EXPECT_EQ(dynamic_cast<CAuthProtocolWithGameService*>(PomeloRPC::AUTH()), nullptr);
      // Called by hand, because gtest runs set-up and tear-down only for the tests it creates
      // itself.
      TearDown();
    }
  } probe;
  probe.Run();
}

}  // namespace
