// The town's mailbox: which mails are valid by their end stamps, pulling
// and taking through the protocol with their failures, the reward bundle,
// and the Mail red dot through takes and expiry.
#include <gtest/gtest.h>

#include <chrono>

#include "game/shell/red_dot.h"
#include "tests/town/world/town_fixture.h"
#include "town/world/town_mail_manager.h"

namespace {

using namespace std::chrono_literals;
using town_test::TownServer;
using town_test::TownTest;

// 2026-03-14 09:00:00 UTC.
const platform::UtcStamp kNine = platform::UtcStamp{std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + 9h};

// Pulls hand the scripted list to the protocol's holder first, as the real
// operations do; answers are scripted per call.
class MailServer final : public TownServer {
 public:
  // Static because the boot factory creates the server, so tests script the answers without
  // holding the object. The values outlive a test, hence ResetMail in SetUp.
  static inline std::map<std::uint32_t, CMailInfo> list;
  static inline PomeloREQError pullAnswer = PomeloREQError::NONE;
  static inline PomeloREQError takeAnswer = PomeloREQError::NONE;
  static void ResetMail() {
    list.clear();
    pullAnswer = PomeloREQError::NONE;
    takeAnswer = PomeloREQError::NONE;
  }
  // The holder receives the list before the callback runs, so a caller that is told of success
  // already finds the new mails in place.
  platform::Routine PullMail(VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"PullMail", ""});
    co_yield platform::WaitNextFrame{};
    // A failed pull hands over an empty list even when one is scripted, which lets a test show
    // that the box keeps its old mails.
    ProtocolMailHolder::Inst().SetMail(pullAnswer == PomeloREQError::NONE ? list : decltype(list){});
    if (cb) cb(pullAnswer);
  }
  // Records the ids as text, such as "2,99,", and leaves the scripted list alone, so any removal a
  // test sees is the mail manager's own.
  platform::Routine TakeMailReward(std::vector<std::uint32_t> ids, VoidDelegate<PomeloREQError> cb) override {
    std::string arg;
    for (const std::uint32_t id : ids) arg += std::to_string(id) + ",";
    calls.push_back({"TakeMailReward", arg});
    co_yield platform::WaitNextFrame{};
    if (cb) cb(takeAnswer);
  }
};

// Zero gold adds no entry at all, so the points list stays empty instead of holding a zero amount.
CMailInfo Mail(std::uint32_t id, platform::UtcStamp end, std::uint32_t gold = 0, std::uint32_t ruby = 0) {
  CMailInfo mail;
  mail.m_mailID = id;
  mail.m_endStamp = end;
  if (gold != 0) mail.m_points.emplace_back(PointKind::GOLD, gold);
  mail.m_freeRuby = ruby;
  return mail;
}

class TownMailTest : public TownTest {
 protected:
  // The server is reset before the boot that may use it, and the mail manager is added after
  // MakeTown because it sits on the town manager's object.
  void SetUp() override {
    TownTest::SetUp();
    MailServer::ResetMail();
    BootFramework<MailServer>();
    m_runtime.Clock().SetUtcNow(std::chrono::system_clock::time_point(kNine.time_since_epoch()));
    MakeTown();
    box = &world().AddComponent<TownMailManager>(Town().GetGameObject());
  }
  bool Dot() const { return CPomeloRedDot::__Simple().Has(RedDotSimplePos::Mail); }
  // Moves the clock without stepping a frame; whatever depends on a periodic check needs Frames
  // afterwards.
  void At(platform::UtcStamp when) {
    m_runtime.Clock().SetUtcNow(std::chrono::system_clock::time_point(when.time_since_epoch()));
  }
  // Three mails: one ending now, one in an hour, one a minute ago.
  void HandThree() {
    ProtocolMailHolder::Inst().SetMail(
        {{1, Mail(1, kNine, 10)}, {2, Mail(2, kNine + 1h, 40, 7)}, {3, Mail(3, kNine - 1min, 5)}});
  }

  TownMailManager* box = nullptr;
};

// The comparison is strict: at 09:00 the mail ending at 09:00 is already invalid, and mail 2 drops
// out at exactly 10:00. Expired mails still count among the three held.
TEST_F(TownMailTest, AMailIsValidOnlyWhileItsEndStampIsLaterThanNow) {
  HandThree();
  EXPECT_EQ(box->GetMailInfos().size(), 3u);
  EXPECT_EQ(box->GetValidMailIDs(), (std::vector<std::uint32_t>{2}));
  EXPECT_TRUE(Dot());
  At(kNine + 1h);
  EXPECT_TRUE(box->GetValidMailIDs().empty());
}

TEST_F(TownMailTest, AnEmptyListHandedOutsideAPullChangesNothing) {
  HandThree();
  // Compares the address as well as the size, to notice a different map of equal length.
  const TownMailManager::MailMap* held = &box->GetMailInfos();
  ProtocolMailHolder::Inst().SetMail({});
  EXPECT_EQ(&box->GetMailInfos(), held);
  EXPECT_EQ(box->GetMailInfos().size(), 3u);
  EXPECT_TRUE(Dot());
}

TEST_F(TownMailTest, TakingPaysTheHeldMailsOnlyRemovesThemAndClearsTheDotWithTheLastValidOne) {
  HandThree();
  // The outer optional tells whether the callback ran, the inner one whether it brought a reward.
  std::optional<std::optional<CRewardInfo>> answer;
  // Id 99 is not held and must neither fail the take nor add to it: the reward is mail 2's 40 gold
  // and 7 rubies.
  box->TakeMailReward([&](std::optional<CRewardInfo> r) { answer = r; }, {2, 99});
  Frames(3);
  ASSERT_TRUE(answer.has_value());
  ASSERT_TRUE(answer->has_value());
  const CRewardInfo& reward = **answer;
  ASSERT_EQ(reward.m_points.size(), 1u);
  EXPECT_EQ(reward.m_points[0].Kind, PointKind::GOLD);
  EXPECT_EQ(reward.m_points[0].Count, 40u);
  EXPECT_EQ(reward.m_freeRuby, 7u);
  EXPECT_TRUE(reward.m_items.empty());
  // The expired mails stay held; none is valid, so the dot is off at once.
  EXPECT_EQ(box->GetMailInfos().size(), 2u);
  EXPECT_FALSE(box->GetMailInfos().contains(2));
  EXPECT_FALSE(Dot());
  EXPECT_FALSE(box->IsWatchingExpiry());
}

TEST_F(TownMailTest, ARefusedTakeShowsTheErrorRemovesNothingAndAnswersNoneAfterTheBox) {
  HandThree();
  MailServer::takeAnswer = PomeloREQError::Unknown;
  std::optional<std::optional<CRewardInfo>> answer;
  box->TakeMailReward([&](std::optional<CRewardInfo> r) { answer = r; }, {2});
  Frames(3);
  EXPECT_FALSE(answer.has_value()) << "answered before the box was closed";
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("Unknown"), std::string::npos) << texts[0];
  // PressBox steps 30 frames after the click, so the answer must have arrived when it returns.
  ASSERT_TRUE(PressBox(texts[0], 0));
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(answer->has_value());
  EXPECT_EQ(box->GetMailInfos().size(), 3u);
  EXPECT_TRUE(Dot());
}

// The cases share one box and build on each other: three mails survive the failure, the new list
// replaces them with mail 8, and the empty success removes that one.
TEST_F(TownMailTest, PullsReplaceTheBoxAFailureKeepsItAndAnEmptySuccessEmptiesIt) {
  HandThree();
  struct Case {
    const char* what;
    PomeloREQError error;
    std::map<std::uint32_t, CMailInfo> list;
    std::size_t held;
    bool dot;
    // Empty for the failure, because its answer waits until the error box is closed and then says
    // false.
    std::optional<bool> answer;  // before any box is pressed
  };
  const Case cases[] = {
      {"a failure", PomeloREQError::Unknown, {{8, Mail(8, kNine + 2h, 1)}}, 3, true, std::nullopt},
      {"a new list", PomeloREQError::NONE, {{8, Mail(8, kNine + 2h, 1)}}, 1, true, true},
      {"an empty success", PomeloREQError::NONE, {}, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MailServer::pullAnswer = c.error;
    MailServer::list = c.list;
    std::optional<bool> answer;
    box->PullMail([&](bool ok) { answer = ok; });
    Frames(3);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(box->GetMailInfos().size(), c.held);
    EXPECT_EQ(Dot(), c.dot);
    if (!c.answer) {
      const std::vector<std::string> texts = BoxTexts();
      ASSERT_EQ(texts.size(), 1u);
      ASSERT_TRUE(PressBox(texts[0], 0));
      EXPECT_EQ(answer, std::optional<bool>(false));
    }
  }
}

// The dot follows the latest end stamp, not the first: it survives 10:00 and 11:59:59 and goes off
// at 12:00.
TEST_F(TownMailTest, TheDotGoesOffAtTheFirstCheckAtOrAfterTheLastEndStamp) {
  ProtocolMailHolder::Inst().SetMail({{1, Mail(1, kNine + 1h, 1)}, {2, Mail(2, kNine + 3h, 1)}});
  ASSERT_TRUE(Dot());
  At(kNine + 1h);  // 10:00: the first mail is gone, the second still runs
  // Enough frames for the expiry check to run at the new time.
  Frames(70);
  EXPECT_TRUE(Dot());
  At(kNine + 3h - 1s);
  Frames(70);
  EXPECT_TRUE(Dot());
  At(kNine + 3h);  // 12:00
  Frames(70);
  EXPECT_FALSE(Dot());
  EXPECT_FALSE(box->IsWatchingExpiry());
}

}  // namespace
