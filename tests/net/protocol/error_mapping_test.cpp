// Server codes to results and dialogs, alone and through the operations.
#include <chrono>
#include <gtest/gtest.h>

#include "net/protocol/pomelo_rpc.h"
#include "net/protocol/protocol_with_server.h"
#include "tests/net/protocol/recorded_missions.h"
#include "tests/net/protocol/fixture.h"

namespace {
// "Never" in stamps: 0001-01-01 00:00:00 UTC.
constexpr std::chrono::sys_seconds kYearOne{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
}  // namespace

namespace {

using E = PomeloREQError;
using P = CPomeloProtocolWithServer;

TEST(ErrorMapping, EveryServerCodeMapsAsTheTableSays) {
  struct Case {
    std::int32_t code;
    PomeloREQError result;
  };
  // The mapping sees the code alone. Codes 13 and 63 share one result, 15, 83 and 101 stay Unknown
  // although operations or dialogs treat them specially, and an unlisted code such as 4242 falls
  // back to Unknown, as does 0.
  const Case cases[] = {
      {0, E::Unknown},       {1, E::Unknown},        {10, E::DUP_NICKNAME},        {11, E::BAN_WORD_NICKNAME},
      {12, E::USER_DATA_EMPTY}, {13, E::HEART_IS_MAX}, {14, E::Unknown},          {15, E::Unknown},
      {16, E::Unknown},      {17, E::INVALID_PURCHASE}, {18, E::INVALID_CHAPTER_ID}, {19, E::FACTORY_SLOT_MAX},
      {20, E::Unknown},      {23, E::Unknown},       {24, E::Unknown},             {50, E::DUP_CLUBNAME},
      {51, E::BAN_WORD_CLUBNAME}, {52, E::BAN_WORD_CLUBDESC}, {53, E::BAN_WRITING_CLUBDESC_NOT_LEADER},
      {54, E::CLUB_MAX_USER_NUM}, {55, E::NOT_EXIST_CLUB}, {56, E::ALREADY_HAS_CLUB}, {57, E::CANT_JOIN_1_DAY},
      {58, E::NOT_EXIST_MY_CLUB}, {59, E::NOT_IN_OUR_CLUB}, {60, E::NOT_AUTHORITY_KICK}, {61, E::BAN_KICK_LEADER},
      {62, E::ALREADY_SEND_CLUB_HEART}, {63, E::HEART_IS_MAX}, {64, E::NOT_FOUND_CLUB},
      {65, E::HOURS_CLUB_HEART_REQ}, {66, E::EXPIRY_CLUB_HEART_INFO}, {67, E::BAN_CLUB_JOIN},
      {68, E::NOT_ENTER_CLUB_EVT}, {80, E::NOT_ING_WITCH}, {81, E::CANT_WITCH_SHOP_REFRESH}, {82, E::ALREADY_BUY},
      {83, E::Unknown},      {84, E::INVALID_CHANGE_DATE}, {85, E::ALREADY_USED_COUPON}, {86, E::EXPIRED_COUPON},
      {87, E::INVALID_COUPON}, {100, E::FORCE_QUIT_GAME}, {101, E::Unknown}, {102, E::FORCE_QUIT_GAME},
      {103, E::FORCE_QUIT_GAME}, {1000, E::Unknown}, {1001, E::FORCE_QUIT_GAME}, {1002, E::FORCE_QUIT_GAME},
      {1003, E::FORCE_QUIT_GAME}, {2000, E::FORCE_QUIT_GAME}, {4242, E::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(P::MapServerCode(c.code), c.result) << c.code;
  // No code in the table yields this value; it arises only inside the day change operation, so its
  // name is checked apart.
  EXPECT_EQ(ToString(E::NOT_YET_CHANGE_DATE), "NOT_YET_CHANGE_DATE");
}

class ErrorDialogs : public ProtocolTest {};

// A server code with the single box it must open: the kind decides what the button does, and the
// message is a text id or literal text.
struct SessionDialog {
  std::int32_t code;
  BoxKind kind;
  const char* message;
};

// A forced quit result and a system box are separate matters: 17 maps to INVALID_PURCHASE yet
// still opens a system box. 101 is the one entry here with an ordinary message box.
const SessionDialog kSessionDialogs[] = {
    {17, BoxKind::System, "#ID_ERROR_PAYMENT_RESTART"},
    {100, BoxKind::System, "#ID_ERROR_INVALID_PATCH_DATA"},
    {101, BoxKind::Message, "#ID_ERROR_SYNC"},
    {102, BoxKind::System, "#ID_ERROR_BAN"},
    {103, BoxKind::System, "#ID_ERROR_INVALID_PATCH_DATA"},
    {1001, BoxKind::System, "#ID_MESSAGE_UPDATE_CLIENT_VERSION"},
    {1002, BoxKind::System, "Back at noon"},
    {1003, BoxKind::System, "#ID_ERROR_RECONNECT"},
    {2000, BoxKind::System, "DEV PASSWORD ERROR."},
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in its
// output, instead of dumping the bytes of the struct.
void PrintTo(const SessionDialog& c, std::ostream* os) { *os << "err_code " << c.code; }

// One case per run: a system box's button ends the application.
class SessionCodeDialog : public ProtocolTest, public ::testing::WithParamInterface<SessionDialog> {};

TEST_P(SessionCodeDialog, TheSessionCodesShowTheirDialogs) {
  const SessionDialog& c = GetParam();
  BaseOutput reply;
  reply.err_code = c.code;
  // Set for every code, so the table also shows that only 1002 displays the server's own text.
  reply.server_close_txt = "Back at noon";
  (void)P::__GetREQError(reply);
  ASSERT_EQ(OpenCount(), 1u) << c.code;
  EXPECT_EQ(OpenBoxes(c.kind, c.message), 1) << c.code;
  EXPECT_TRUE(Press(c.kind)) << c.code;  // a system box quits, the ordinary one does not
}

// The suffix becomes part of the test name, which must be unique and alphanumeric, so a code may
// appear only once in the table.
INSTANTIATE_TEST_SUITE_P(ErrorDialogs, SessionCodeDialog, ::testing::ValuesIn(kSessionDialogs),
                         [](const ::testing::TestParamInfo<SessionDialog>& info) {
                           return "Code" + std::to_string(info.param.code);
                         });

// A mapped result alone opens no box: 10 and 63 have results of their own, the others are Unknown.
// With no button to press, all codes can share one runtime.
TEST_F(ErrorDialogs, TheOtherCodesShowNothing) {
  for (const std::int32_t quiet : {1, 10, 15, 63, 83, 1000}) {
    BaseOutput reply;
    reply.err_code = quiet;
    (void)P::__GetREQError(reply);
    EXPECT_EQ(OpenCount(), 0u) << quiet;
  }
}

// The address a reply carries and the pages that must have been opened after the button; an empty
// list means that none may open.
struct StorePage {
  const char* marketUrl;
  std::vector<std::string> opened;
};

void PrintTo(const StorePage& c, std::ostream* os) { *os << "market_url \"" << c.marketUrl << "\""; }

class ClientUpdateDialog : public ProtocolTest, public ::testing::WithParamInterface<StorePage> {};

// The button has to quit exactly once whether the page was opened, refused or absent, so a bad
// address can't keep an outdated client running.
TEST_P(ClientUpdateDialog, TheClientUpdateBoxOpensTheStorePageThenQuitsEvenWithoutOne) {
  BaseOutput reply;
  reply.err_code = 1001;
  reply.market_url = GetParam().marketUrl;
  (void)P::__GetREQError(reply);
  ASSERT_TRUE(Press(BoxKind::System));
  EXPECT_EQ(test_support::OpenedPages(), GetParam().opened);
  EXPECT_EQ(QuitCount(), 1);
}

// The address starting with play.google.com.evil.example begins like the permitted host but names
// another one, so comparing a bare prefix of the host would not be enough.
INSTANTIATE_TEST_SUITE_P(ErrorDialogs, ClientUpdateDialog,
                         ::testing::Values(StorePage{"https://play.google.com/store/apps/details?id=pomelo",
                                                     {"https://play.google.com/store/apps/details?id=pomelo"}},
                                           StorePage{"market://details?id=pomelo", {"market://details?id=pomelo"}},
                                           StorePage{"", {}},
                                           // Addresses off the allow-list are never opened.
                                           StorePage{"https://store.example/pomelo", {}},
                                           StorePage{"https://play.google.com.evil.example/store/apps/details?id=x", {}},
                                           StorePage{"javascript:alert(1)", {}},
                                           StorePage{"file:///etc/passwd", {}}),
                         [](const ::testing::TestParamInfo<StorePage>& info) {
                           const std::string url = info.param.marketUrl;
                           if (url.empty()) return std::string("WithoutOne");
                           // The index keeps the names unique, giving Opened0, Opened1 and
                           // Refused3 onwards. The empty address has a fixed name and so can
                           // appear only once.
                           return (info.param.opened.empty() ? std::string("Refused") : std::string("Opened")) +
                                  std::to_string(info.index);
                         });

// Runs real operations of the server protocol against a fake HTTP client, so each code passes
// through reply parsing, the operation's own handling and the callback.
class ErrorThroughOperations : public ProtocolTest {
 protected:
  void SetUp() override {
    ProtocolTest::SetUp();
    fake = &UseFake();
  }
  CRecordedMissions missions;
  // The transport succeeds with status 200 and the error sits in the body alone. The assignment
  // replaces earlier answers, and one answer can serve several requests, as the test with two
  // fatal replies relies on.
  void Answer(const std::string& body) { fake->answers = {{platform::HttpFailure::None, 200, body}}; }

  FakeHttpClient* fake = nullptr;
  CPomeloProtocolWithServer protocol;
};

TEST_F(ErrorThroughOperations, Code15And83AreUnknownOutsideTheirOwnOperations) {
  for (const char* body : {R"({"err_code":15})", R"({"err_code":83,"dt_midnight":"2024-05-02 00:00:00"})"}) {
    Answer(body);
    std::optional<PomeloREQError> got;
    // Starts non-empty, so the empty version checked below must have been delivered by the
    // callback.
    std::string version = "x";
    CPomeloRPCHelper::Call(protocol.GetPatchVersion([&](std::string v, PomeloREQError e) {
      version = v;
      got = e;
    }));
    ASSERT_TRUE(StepUntil([&] { return got.has_value(); })) << body;
    EXPECT_EQ(*got, E::Unknown) << body;
    EXPECT_EQ(version, "");
  }
  // The second body carries dt_midnight, yet the stamp must still be at its initial value: only
  // the day change operation may take it from a code 83 reply.
  EXPECT_EQ(PomeloGame::MyUserInfo().ChangeDateStamp, kYearOne);
}

TEST_F(ErrorThroughOperations, Code83OfTheDayChangeIsNotYetAndStoresTheNextStamp) {
  Answer(R"({"err_code":83,"dt_midnight":"2024-05-02 00:00:00","remain_catch_num":9})");
  std::optional<PomeloREQError> got;
  CPomeloRPCHelper::Call(protocol.CheckChangeDate([&](PomeloREQError e) { got = e; }));
  ASSERT_TRUE(StepUntil([&] { return got.has_value(); }));
  EXPECT_EQ(*got, E::NOT_YET_CHANGE_DATE);
  // The stored stamp is the server's midnight plus a margin of 20 seconds, so 2024-05-02 00:00:00
  // becomes 00:00:20.
  const auto expected = std::chrono::sys_days{std::chrono::year{2024} / 5 / 2} + std::chrono::seconds(20);
  EXPECT_EQ(PomeloGame::MyUserInfo().ChangeDateStamp, expected);
  // The reply offers remain_catch_num 9, which must be ignored because the day has not changed;
  // the daily missions must not be reset either.
  EXPECT_EQ(PomeloGame::MyUserInfo().RemainWitchCount, 0);  // nothing else is applied
  EXPECT_EQ(missions.resetDaily, 0);
}

TEST_F(ErrorThroughOperations, Code101CallsBackAtOnceAndAppliesItsChangesOnlyWhenConfirmed) {
  // 40_2 carries two amounts, RubyPoint 40 and FreeRubyPoint 2, while 0_777 brings gold to 777.
  Answer(R"({"err_code":101,"change_res":{"ruby_s":"40_2","point_s":"0_777"}})");
  std::optional<PomeloREQError> got;
  CPomeloRPCHelper::Call(protocol.CheckAttendanceBasic([&](PomeloREQError e) { got = e; }));
  ASSERT_TRUE(StepUntil([&] { return got.has_value(); }));
  EXPECT_EQ(*got, E::Unknown);
  EXPECT_EQ(OpenBoxes(BoxKind::Message, "#ID_ERROR_SYNC"), 1);
  // The callback has already run at this point, but the box is still open, so the balances must be
  // untouched until its button is pressed.
  EXPECT_EQ(PomeloGame::MyUserInfo().RubyPoint, 0u);
  EXPECT_EQ(PomeloGame::MyPoints()[PointKind::GOLD], 0u);
  ASSERT_TRUE(Press(BoxKind::Message));
  EXPECT_EQ(PomeloGame::MyUserInfo().RubyPoint, 40u);
  EXPECT_EQ(PomeloGame::MyUserInfo().FreeRubyPoint, 2u);
  EXPECT_EQ(PomeloGame::MyPoints()[PointKind::GOLD], 777u);
  // 101 uses an ordinary message box, so confirming it applies the changes and the game goes on.
  EXPECT_EQ(QuitCount(), 0);
}

TEST_F(ErrorThroughOperations, ServerClosedShowsItsTextAndTheCallbackNeverFires) {
  Answer(R"({"err_code":1002,"server_close_txt":"Maintenance until 12:00 UTC"})");
  bool called = false;
  CPomeloRPCHelper::Call(protocol.GetPatchVersion([&](std::string, PomeloREQError) { called = true; }));
  // Many frames are stepped because the test proves an absence: a late callback would still have
  // time to arrive.
  runtime.Step(300);
  EXPECT_FALSE(called);
  EXPECT_EQ(OpenBoxes(BoxKind::System, "Maintenance until 12:00 UTC"), 1);
}

TEST_F(ErrorThroughOperations, TwoFatalRepliesShowTwoSystemBoxesAndTheFirstPressQuits) {
  Answer(R"({"err_code":102})");
  // Both operations are started before any frame runs and have empty callbacks, so neither reply
  // can hold back the box of the other.
  CPomeloRPCHelper::Call(protocol.GetPatchVersion({}));
  CPomeloRPCHelper::Call(protocol.CheckChangeDate({}));
  runtime.Step(5);
  EXPECT_EQ(OpenBoxes(BoxKind::System, "#ID_ERROR_BAN"), 2);
  // One press is enough to quit, even though the second box is still waiting.
  ASSERT_TRUE(Press(BoxKind::System));
  EXPECT_EQ(QuitCount(), 1);
  EXPECT_TRUE(runtime.HasQuit());
}

}  // namespace
