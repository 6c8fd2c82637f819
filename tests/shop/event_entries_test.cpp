// The passes' and events' open tests on the signed-in game: stage 9, the
// end stamp, and the once-a-day announcements saved in the player's file.
#include <chrono>

#include "shop/event_entries.h"
#include "tests/shop/shop_fixture.h"

namespace {

using namespace shop_test;
using std::chrono::hours;
using std::chrono::seconds;

// Starts with the season pass, the clothes pass and the exchange event running for 48 more hours
// and the day change 6 hours away. The tests then move the clock or one field at a time.
class EventEntries : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    BootShop();
    PomeloGame::FW()->SetupSaveGame("event-goer");
    // Clears the save, so no announcement stamp from an earlier run is left and the first question
    // of a test finds the announcement due.
    PomeloGame::FW()->ResetSaveGame();
    // Read once and kept, so that the stamps and the later clock settings are exact offsets from
    // the same moment.
    now = CPomeloHelper::UtcNow();
    PomeloGame::MyUserInfo().ChangeDateStamp = now + hours(6);
    PomeloGame::SeasonPassInfo() = {.m_uid = 1, .m_endStamp = now + hours(48)};
    PomeloGame::ClothesPassInfo().m_groupID = 2;
    PomeloGame::ClothesPassInfo().m_endStamp = now + hours(48);
    PomeloGame::GetExchangeEventInfo().m_groupID = 3;
    PomeloGame::GetExchangeEventInfo().m_endStamp = now + hours(48);
  }
  platform::UtcStamp now;
};

TEST_F(EventEntries, ThePassesAndTheExchangeOpenFromStageNine) {
  // The guide's test also uses up its daily announcement when it answers true. Stage 8 answers
  // false and leaves it unused, so stage 9 can still get its one true answer.
  for (const int stage : {8, 9}) {
    PomeloGame::MyUserInfo().MatchStage = stage;
    const bool open = stage >= 9;
    EXPECT_EQ(PomeloSeasonPassUI::__IsOpenSeasonPassUI(), open) << stage;
    EXPECT_EQ(PomeloSeasonPassUI::__IsOpenClothesPassUI(), open) << stage;
    EXPECT_EQ(PomeloSeasonPassUI::__IsOpenGuideUI(), open) << stage;
    EXPECT_EQ(PomeloExchangeEventUI::__IsOpenExchangeEven(), open) << stage;
  }
  PomeloGame::SeasonPassInfo().m_endStamp = now;
  EXPECT_TRUE(PomeloSeasonPassUI::__IsOpenSeasonPassUI()) << "an end equal to now still counts";
  m_runtime.Clock().SetUtcNow(now + seconds(1));
  EXPECT_FALSE(PomeloSeasonPassUI::__IsOpenSeasonPassUI());
  // The clock goes back to a time at which the pass was open, so only the uid of 0 can close it.
  PomeloGame::SeasonPassInfo().m_uid = 0;
  m_runtime.Clock().SetUtcNow(now);
  EXPECT_FALSE(PomeloSeasonPassUI::__IsOpenSeasonPassUI());
}

TEST_F(EventEntries, AnAnnouncementIsDueOncePerGameDay) {
  PomeloGame::MyUserInfo().MatchStage = 20;
  struct Daily {
    const char* name;
    bool (*due)();
    PomeloGame::DailyStamp stamp;
  };
  // Both announcements go through the same steps but keep separate stamps, so the first round
  // doesn't use up the second.
  const Daily dailies[] = {
      {"pass event", &PomeloSeasonPassUI::__IsOpenGuideUI, PomeloGame::DailyStamp::SeasonPassEventGuide},
      {"exchange event", &PomeloExchangeEventUI::__IsOpenExchangeEventPopupUI, PomeloGame::DailyStamp::ExchangeEvent},
  };
  for (const Daily& d : dailies) {
    m_runtime.Clock().SetUtcNow(now);
    EXPECT_TRUE(d.due()) << d.name << ": the first test after installing";
    // Asking is what marks the day: the true answer stores the next day change, 6 hours ahead, and
    // the same question then gives false until that moment.
    EXPECT_EQ(PomeloGame::FW()->TodayStamp(d.stamp), now + hours(6)) << d.name;
    EXPECT_FALSE(d.due()) << d.name << ": again the same day";
    PomeloGame::FW()->SetupSaveGame("event-goer");  // read back, as after a restart
    // One second before the stored stamp is still too early, while the stamp itself counts as due.
    m_runtime.Clock().SetUtcNow(now + hours(6) - seconds(1));
    EXPECT_FALSE(d.due()) << d.name;
    m_runtime.Clock().SetUtcNow(now + hours(6));
    EXPECT_TRUE(d.due()) << d.name << ": at the day change";
  }
}

TEST_F(EventEntries, TheEverydayEventOpensAtItsStartAndOffersWhatItsWindowsHold) {
  // A reference to the game's own record, so the writes below take effect without a setter.
  CEverydayEventScheduleInfo& s = PomeloGame::GetEverydayEventScheduleInfo();
  const platform::UtcStamp day = std::chrono::floor<std::chrono::days>(now);
  s.m_startStamp = day + hours(12);
  s.m_endStamp = day + hours(36);
  s.m_events[1] = {1, false, hours(12), hours(13)};
  // The event's start and its window's start fall on the same noon, and both count as open. At
  // 13:00 the window's end is already outside, and so is the event's end at hour 36, unlike a
  // pass, whose end still counts.
  m_runtime.Clock().SetUtcNow(day + hours(12));
  EXPECT_TRUE(PomeloEverydayEventUI::__IsOpenUI());
  EXPECT_TRUE(PomeloEverydayEventUI::HasReward());
  m_runtime.Clock().SetUtcNow(day + hours(13));
  EXPECT_FALSE(PomeloEverydayEventUI::HasReward());
  m_runtime.Clock().SetUtcNow(day + hours(36));
  EXPECT_FALSE(PomeloEverydayEventUI::__IsOpenUI());
}

}  // namespace
