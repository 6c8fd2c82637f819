// The day change while the town is open: the real-time wait for the stamp
// across midnight, the request and its "not yet", the procedure's screens
// in their order once the town is the player's, the gates by stage and
// club, and the error boxes of the request and of a check-in.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/town/world/town_fixture.h"
#include "town/world/town_mail_manager.h"

namespace {

using namespace std::chrono_literals;
using town_test::TownServer;
using town_test::TownTest;

// 2026-03-14 23:59:58 UTC; the day changes at midnight.
const platform::UtcStamp kMidnight = platform::UtcStamp{std::chrono::sys_days{std::chrono::year{2026} / 3 / 15}};

// One log shared by the server, the screens and the town's events, so a test can compare the order
// across all of them. It lives as long as the program and has to be cleared for each test.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Scripted answers for the day change. They are static because the framework is given the type and
// a test holds no instance to set them on. Each request writes to the log, waits a frame and then
// answers, so callers are tested against replies that do not come at once.
class DayServer final : public TownServer {
 public:
  // Answers of the day-change requests, in turn; none left: a yes.
  static inline std::deque<PomeloREQError> changeAnswers;
  static inline PomeloREQError attendanceAnswer = PomeloREQError::NONE;
  static inline platform::UtcStamp notYetStamp = kMidnight;

  platform::Routine CheckChangeDate(VoidDelegate<PomeloREQError> cb) override {
    Events().push_back("CheckChangeDate");
    co_yield platform::WaitNextFrame{};
    PomeloREQError e = PomeloREQError::NONE;
    if (!changeAnswers.empty()) {
      e = changeAnswers.front();
      changeAnswers.pop_front();
    }
    CMyUserInfo& user = PomeloGame::MyUserInfo();
    // A yes moves the stamp on by a day, a "not yet" replaces it with the server's, and other
    // errors leave it alone. This comes before the callback, so whoever is called back already
    // reads the new stamp when it sets up the next wait.
    if (e == PomeloREQError::NONE) user.ChangeDateStamp += std::chrono::days{1};
    if (e == PomeloREQError::NOT_YET_CHANGE_DATE) user.ChangeDateStamp = notYetStamp;
    if (cb) cb(e);
  }
  platform::Routine CheckAttendanceBasic(VoidDelegate<PomeloREQError> cb) override {
    Events().push_back("CheckAttendanceBasic");
    co_yield platform::WaitNextFrame{};
    if (cb) cb(attendanceAnswer);
  }
  platform::Routine CheckAttendanceEvent(int uid, VoidDelegate<PomeloREQError> cb) override {
    Events().push_back("CheckAttendanceEvent " + std::to_string(uid));
    co_yield platform::WaitNextFrame{};
    if (cb) cb(attendanceAnswer);
  }
  platform::Routine PullMail(VoidDelegate<PomeloREQError> cb) override {
    Events().push_back("PullMail");
    co_yield platform::WaitNextFrame{};
    if (cb) cb(PomeloREQError::NONE);
  }
};

const char* NameOf(TownDayScreen s) {
  // Indexed by the enum's value with no range check: the names must stand in the enum's order, and
  // a new screen needs its name added here.
  static constexpr const char* kNames[] = {"AttendanceBasic", "AttendanceEvent", "ClubEventTip", "SeasonPassGuide",
                                           "ExchangeEvent"};
  return kNames[static_cast<int>(s)];
}

// Every screen is due unless the test says otherwise; an opened one closes
// when the test lets it.
class FakeDayScreens final : public ITownDayScreens {
 public:
  // Uses the names of the log without "open ", and the attendance event carries its uid, as in
  // "AttendanceEvent 7". A misspelt entry would go unnoticed and leave the screen due.
  static inline std::set<std::string> notDue;
  static inline std::vector<std::function<void()>> open;
  bool IsDue(TownDayScreen s, std::int32_t uid) override {
    const std::string name = std::string(NameOf(s)) + (s == TownDayScreen::AttendanceEvent ? " " + std::to_string(uid) : "");
    return !notDue.contains(name);
  }
  void Open(TownDayScreen s, std::int32_t uid, std::function<void()> onClose) override {
    Events().push_back(std::string("open ") + NameOf(s) + (s == TownDayScreen::AttendanceEvent ? " " + std::to_string(uid) : ""));
    // The close callback is kept and not called, so the procedure stands still at this screen
    // until Run lets it go.
    open.push_back(std::move(onClose));
  }
};

class TownDateChangeTest : public TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    // The log, the answers and the screens are static, so what an earlier test left in them is
    // wiped before the framework boots.
    Events().clear();
    DayServer::changeAnswers.clear();
    DayServer::attendanceAnswer = PomeloREQError::NONE;
    FakeDayScreens::notDue.clear();
    FakeDayScreens::open.clear();
    BootFramework<DayServer>();
    // The clock starts two seconds before the stamp, so 120 frames reach midnight. The tests count
    // their frames from there.
    m_runtime.Clock().SetUtcNow(std::chrono::system_clock::time_point((kMidnight - 2s).time_since_epoch()));
    CMyUserInfo& user = PomeloGame::MyUserInfo();
    user.ChangeDateStamp = kMidnight;
    // Well above stage 9, so the stage gate does not get in the way unless a test lowers it.
    user.MatchStage = 20;
    MakeTown();
    world().AddComponent<TownMailManager>(Town().GetGameObject());
    // The main menu being up is what makes the town the player's; the day's screens wait for this
    // flag.
    Town().UIStateON(TownStateFlag::MAIN_UI);
    Town().AddOnPreChangeDate(VoidDelegate<>([] { Events().push_back("pre"); }));
    Town().AddOnPostChangeDate(VoidDelegate<>([] { Events().push_back("post"); }));
    Town().AddOnChangedState([this](TownStateWord w) { newsLocked.push_back((w & TownStateFlag::TOWN_NEWS_LOCK) != 0); });
  }
  void UseFakeScreens() { TownContracts::SetDayScreens(std::make_unique<FakeDayScreens>()); }
  // Steps `frames`, closing each opened screen on the frame after it opened.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      // The callbacks are swapped out first because closing one screen may open the next, which
      // pushes onto the same vector. Looping over it directly could invalidate the iterators and
      // close the new screen in the same pass.
      std::vector<std::function<void()>> closing;
      closing.swap(FakeDayScreens::open);
      for (auto& close : closing) close();
      Frames(1);
    }
  }
  int Count(const std::string& e) { return static_cast<int>(std::count(Events().begin(), Events().end(), e)); }

  std::vector<bool> newsLocked;
};

TEST_F(TownDateChangeTest, AtMidnightTheRequestGoesAndTheNewDaysScreensFollowInTheirOrder) {
  UseFakeScreens();
  CMyUserInfo& user = PomeloGame::MyUserInfo();
  user.AttendanceEvents = {{7, CUserAttendanceEventInfo{7}}, {9, CUserAttendanceEventInfo{9}}};
  FakeDayScreens::notDue = {"AttendanceEvent 7"};  // already checked in today
  PomeloGame::MyClubInfo().ClubID = 5;
  Town().StartCheckChangeDate();
  Run(60);  // 23:59:59
  EXPECT_TRUE(Events().empty()) << "the day has not changed yet";
  // These frames end one second after midnight, which leaves about 60 for the request and the
  // whole row of screens.
  Run(120);
  // Each check-in is asked before its screen opens. Event 7 is not due and must leave no trace,
  // neither a request nor a screen.
  EXPECT_EQ(Events(), (std::vector<std::string>{"pre", "CheckChangeDate", "CheckAttendanceBasic", "open AttendanceBasic",
                                                "CheckAttendanceEvent 9", "open AttendanceEvent 9", "open ClubEventTip",
                                                "open SeasonPassGuide", "open ExchangeEvent", "PullMail", "post"}));
  EXPECT_EQ(user.ChangeDateStamp, kMidnight + std::chrono::days{1});
  EXPECT_FALSE(Town().IsChangingDate());
  EXPECT_TRUE(Town().IsWaitingChangeDate()) << "the wait for the next day starts again";
  ASSERT_FALSE(newsLocked.empty());
  EXPECT_TRUE(std::find(newsLocked.begin(), newsLocked.end(), true) != newsLocked.end()) << "news held back";
  EXPECT_FALSE(newsLocked.back()) << "and let go at the end";
}

TEST_F(TownDateChangeTest, NotYetOpensNothingAndWaitsAgainFromTheAnswersStamp) {
  UseFakeScreens();
  DayServer::changeAnswers = {PomeloREQError::NOT_YET_CHANGE_DATE};
  // One "not yet" is queued; after it the server says yes. The new stamp is 00:00:10, while the
  // first run ends at 00:00:01 and the last one at 00:00:12.
  DayServer::notYetStamp = kMidnight + 10s;
  Town().StartCheckChangeDate();
  Run(180);
  EXPECT_EQ(Events(), (std::vector<std::string>{"pre", "CheckChangeDate"}));
  EXPECT_TRUE(Town().IsWaitingChangeDate());
  Run(60 * 9);
  EXPECT_EQ(Count("CheckChangeDate"), 1) << "the new stamp is ten seconds on";
  Run(60 * 2);
  EXPECT_EQ(Count("CheckChangeDate"), 2);
  // The refused round fired no post event, so the single one belongs to the round that succeeded.
  EXPECT_EQ(Count("post"), 1);
}

TEST_F(TownDateChangeTest, TheScreensWaitUntilTheTownIsThePlayersAgain) {
  UseFakeScreens();
  Town().UIStateOFF(TownStateFlag::MAIN_UI);  // a popup is up, the menu is closed
  Town().StartCheckChangeDate();
  // Four seconds are two past midnight: the request goes out whatever the menu does, and just the
  // screens are held back, with the change still marked as under way.
  Run(240);
  EXPECT_EQ(Events(), (std::vector<std::string>{"pre", "CheckChangeDate"}));
  EXPECT_TRUE(Town().IsChangingDate());
  Town().UIStateON(TownStateFlag::MAIN_UI);
  Run(60);
  EXPECT_EQ(Count("open AttendanceBasic"), 1);
  EXPECT_EQ(Count("post"), 1);
}

// Without screens of their own, the attendance is due by stage 9 and a
// check-in left today; the mail is pulled and the events fire at any stage.
TEST_F(TownDateChangeTest, BelowStageNineNoCheckInIsAskedButTheMailIsStillPulled) {
  struct Case {
    int stage;
    int checkIns;
  };
  for (const Case c : {Case{8, 0}, Case{9, 1}}) {
    SCOPED_TRACE(c.stage);
    Events().clear();
    CMyUserInfo& user = PomeloGame::MyUserInfo();
    user.MatchStage = c.stage;
    user.AttendanceBasic.m_checkable = true;
    user.AttendanceEvents = {{3, CUserAttendanceEventInfo{3, 5, 1, true}}};
    // The second case starts again while the wait from the first is still set up. The counts of
    // one below show that this does not run the day change twice.
    Town().StartCheckChangeDate();
    Run(240);
    EXPECT_EQ(Count("CheckAttendanceBasic"), c.checkIns);
    EXPECT_EQ(Count("CheckAttendanceEvent 3"), c.checkIns);
    EXPECT_EQ(Count("PullMail"), 1);
    EXPECT_EQ(Count("pre"), 1);
    EXPECT_EQ(Count("post"), 1);
    // Takes the clock to two seconds before the next stamp, so the second case crosses its
    // midnight after as many frames as the first.
    m_runtime.Clock().SetUtcNow(std::chrono::system_clock::time_point((user.ChangeDateStamp - 2s).time_since_epoch()));
  }
}

TEST_F(TownDateChangeTest, AFailedRequestOffersQuitAndRetryAndTheRetryAsksAgain) {
  UseFakeScreens();
  // A single failure is queued, so the retry finds the queue empty and gets a yes.
  DayServer::changeAnswers = {PomeloREQError::Unknown};
  Town().StartCheckChangeDate();
  Run(180);
  EXPECT_EQ(Events(), (std::vector<std::string>{"pre", "CheckChangeDate"}));
  EXPECT_FALSE(Town().IsWaitingChangeDate()) << "nothing goes on until a retry succeeds";
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("Unknown"), std::string::npos) << texts[0];
  ASSERT_TRUE(PressBox(texts[0], 1));  // retry
  Run(60);
  // The retry repeats the request itself, and the rest of the day change then runs through to one
  // post event.
  EXPECT_EQ(Count("CheckChangeDate"), 2);
  EXPECT_EQ(Count("post"), 1);
}

TEST_F(TownDateChangeTest, AFailedCheckInShowsTheErrorAndItsButtonLetsTheDayGoOn) {
  UseFakeScreens();
  DayServer::attendanceAnswer = PomeloREQError::Unknown;
  // The other screens are out of the way, so after the box the mail is the next thing to show that
  // the procedure went on.
  FakeDayScreens::notDue = {"ClubEventTip", "SeasonPassGuide", "ExchangeEvent"};
  Town().StartCheckChangeDate();
  Run(240);
  EXPECT_EQ(Count("CheckAttendanceBasic"), 1);
  // A failed check-in has nothing to present, so its screen stays closed and the error box takes
  // its place.
  EXPECT_EQ(Count("open AttendanceBasic"), 0);
  EXPECT_EQ(Count("PullMail"), 0) << "the procedure waits on the box";
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  // Pressing the box's button stands in for the screen's closing: it lets the procedure go on to
  // the mail and the post event without asking for the check-in again.
  ASSERT_TRUE(PressBox(texts[0], 0));
  Run(60);
  EXPECT_EQ(Count("PullMail"), 1);
  EXPECT_EQ(Count("post"), 1);
}

}  // namespace
