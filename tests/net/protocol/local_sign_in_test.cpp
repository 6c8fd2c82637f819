// The local sign-in behind the facade: the account id is there from the
// start-up while nobody is signed in, each provider signs in on the next
// frame with the same id, the unsupported kinds are refused with their
// text, and a guest cannot sign out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "net/protocol/auth_protocol_with_dummy.h"
#include "tests/net/protocol/facade_fixture.h"

namespace {

// Boots the facade with the local server kind and signs in through PendingLocalAuth. Its test
// settings are static, so they are reset on both sides of each test.
class LocalSignIn : public FacadeTest {
 protected:
  void SetUp() override {
    Boot("\"Local\"");
    PendingLocalAuth::__ResetTestSettings();
    // Must come before StartUp(), which already sets the account id from it.
    PendingLocalAuth::SetDeviceId("device-9");
    ASSERT_TRUE(StartUp());
  }
  void TearDown() override {
    PendingLocalAuth::__ResetTestSettings();
    FacadeTest::TearDown();
  }
  static IAuthProtocol& Auth() { return *PomeloRPC::AUTH(); }
  static const IAuthHandle& Handle() { return *PomeloRPC::HAuth(); }

  // Signs in with `type`; the answer, or none when none came.
  std::optional<std::pair<bool, std::string>> SignIn(AuthProviderType type) {
    std::optional<std::pair<bool, std::string>> answer;
    Auth().SignIn(SignInParam::Builder()
                      .setProvider(type)
                      .setCallback([&answer](bool ok, std::string error) { answer.emplace(ok, std::move(error)); })
                      .Build());
    // The result of the wait is not needed: when the limit is reached first, the optional is still
    // empty and the caller sees that no answer came.
    StepUntil([&] { return answer.has_value(); }, 10);
    return answer;
  }
  std::optional<bool> SignOut() {
    std::optional<bool> answer;
    Auth().SignOut([&answer](bool ok) { answer = ok; });
    StepUntil([&] { return answer.has_value(); }, 10);
    return answer;
  }
};

TEST_F(LocalSignIn, TheAccountIdIsSetAtStartUpWhileNobodyIsSignedIn) {
  ASSERT_NE(Handle().CurrentUser(), nullptr);
  EXPECT_EQ(Handle().CurrentUser()->AuthID, "device-9");
  EXPECT_FALSE(Handle().IsSignedIn());
  EXPECT_TRUE(Handle().CanSignInAnonymous());
  EXPECT_FALSE(Handle().CanSignOut());
  std::optional<bool> last;
  // No step follows, so the callback has to run inside the call itself; an answer on a later frame
  // would leave `last` empty and fail the check. The mapping below is checked in the same way.
  Auth().SignInForLastLoggedInProvider([&last](bool ok) { last = ok; });
  EXPECT_EQ(last, std::optional<bool>(false)) << "the local sign-in remembers no provider";
  std::optional<std::pair<bool, std::string>> mapped;
  Auth().AddMapping(AuthProviderType::APT_GPGS, [&mapped](bool ok, std::string e) { mapped.emplace(ok, e); });
  EXPECT_EQ(mapped, std::make_optional(std::make_pair(false, std::string())));
}

TEST_F(LocalSignIn, EachProviderSignsInWithTheSameAccountAndTheUnsupportedOnesAreRefused) {
  struct Case {
    AuthProviderType type;
    bool ok;
    const char* error;
    bool anonymous;
  };
  // The cases share one fixture with no sign-out in between, so their order counts. The refusals
  // come while nobody is signed in, when IsAnonymous() still reads true; from the first provider
  // account on it reads false.
  const Case cases[] = {
      {AuthProviderType::APT_EMAIL, false, "Failed Login 1 - ErrorCode[Unimplemented]", true},
      {AuthProviderType::APT_COUNT, false, "Failed Login 1 - ErrorCode[Unimplemented]", true},
      {AuthProviderType::APT_ANONYMOUS, true, "", true},
      {AuthProviderType::APT_GPGS, true, "", false},
      {AuthProviderType::APT_FACEBOOK, true, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    const auto answer = SignIn(c.type);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->first, c.ok);
    EXPECT_EQ(answer->second, c.error);
    EXPECT_EQ(Handle().IsAnonymous(), c.anonymous);
    ASSERT_NE(Handle().CurrentUser(), nullptr);
    EXPECT_EQ(Handle().CurrentUser()->AuthID, "device-9");
  }
}

TEST_F(LocalSignIn, AGuestCannotSignOutAndAProviderAccountCan) {
  // value_or() turns a missing answer into a failed sign-in, so the assertion covers both.
  ASSERT_TRUE(SignIn(AuthProviderType::APT_ANONYMOUS).value_or(std::make_pair(false, "")).first);
  EXPECT_EQ(SignOut(), std::optional<bool>(false));
  EXPECT_TRUE(Handle().IsSignedIn()) << "the guest stays signed in";
  ASSERT_NE(Handle().CurrentUser(), nullptr);

  // Signs in straight over the guest, who could not sign out first.
  ASSERT_TRUE(SignIn(AuthProviderType::APT_GPGS).value_or(std::make_pair(false, "")).first);
  EXPECT_TRUE(Handle().CanSignOut());
  EXPECT_EQ(SignOut(), std::optional<bool>(true));
  EXPECT_FALSE(Handle().IsSignedIn());
  // After a sign-out there is no user at all, unlike after the start-up, where the user with the
  // device id is there although nobody is signed in.
  EXPECT_EQ(Handle().CurrentUser(), nullptr);
  EXPECT_EQ(SignOut(), std::optional<bool>(false)) << "nobody is signed in any more";
}

TEST(AuthUserRecord, RemovingAProviderMovesTheLastIntoItsPlace) {
  AuthUser user = AuthUser::Builder().setAuthID("a").AddProvider({"1", "guest"}).AddProvider({"2", "google"}).Build();
  user.AddProvider({"3", "facebook"});
  // The record in slot 0 is removed and the last one fills the gap: 1, 2, 3 becomes 3, 2. The
  // order of the providers is not kept, so an index into the list does not outlast a removal.
  user.RemoveProvider({"1", "guest"});
  ASSERT_EQ(user.ProviderData.size(), 2u);
  EXPECT_EQ(user.ProviderData[0].UserID, "3");
  EXPECT_EQ(user.ProviderData[1].UserID, "2");
  user.RemoveProvider({"2", "facebook"});  // both values must match
  EXPECT_EQ(user.ProviderData.size(), 2u);
  // The text follows the list order after the move, so provider 3 comes first.
  EXPECT_EQ(user.ToString(),
            "\n-------------------------\nAuthID[a]\nProviderData\n\tUserID[3], ProviderID[facebook]"
            "\n\tUserID[2], ProviderID[google]\n-------------------------");
}

}  // namespace
