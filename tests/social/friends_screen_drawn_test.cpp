// The shipped friends screen drawn offscreen over made-up players and
// clicked with the mouse: paging, sending every heart, the received
// requests and their answer, refusals by raw code, the recommendations'
// cool-down and the search, the profile with the friend's dressed avatar
// and deleting a friend.
#include <SDL.h>

#include "framework/app/ui/modal/msg_box.h"
#include "framework/app/ui/opal_screen_system.h"
#include "game/shell/pomelo_helper.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "social/friends/friend_profile.h"
#include "social/friends/friends_pages.h"
#include "social/friends/friends_screen.h"
#include "tests/social/avatar_content.h"
#include "tests/social/friend_fixture.h"
#include "tests/support/drawn_kit.h"

namespace {

using S = FriendServer;
using Screen = TownFriendsList_UICtrl;
// The offscreen picture's size. The height also goes into the click and drag helpers, so it must
// match the backend's.
constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// Runs the real screen against the fixture's server, with an offscreen backend and SDL events in
// place of a player. The screen and the reply store keep static state, which is why it is reset on
// both sides of each test.
class FriendsDrawn : public ClubTest {
 protected:
  void SetUp() override {
    ClubTest::SetUp();
    S::ResetFriends();
    CFriendReplyStore::__Reset();
    Screen::__ResetClassState();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    // SDL's event queue belongs to the whole process, so a click left in it by an earlier test
    // would land on this test's screen.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Pushed events wait in the queue until the runtime's input step polls them, so a click has no
    // effect until frames have run. The hook calls through the backend, so no frame may run after
    // the backend is reset.
    m_runtime.OnInput().Add([this] { backend->PollEvents(); });
  }
  void TearDown() override {
    backend.reset();
    CFriendReplyStore::__Reset();
    Screen::__ResetClassState();
    ClubTest::TearDown();
  }

  // Opening the screen already loads the friends list, so rows, friends or refusals meant for that
  // first load must be set before this call. It may return null after a failed expectation, and
  // callers assert on the result.
  Screen* Open() {
    Boot<FriendServer>();
    world().AddComponent<platform::EventSystem>(world().CreateObject("EventSystem"));
    TownFriendsListUI::OpenBasicUI(false, [this] { ++closed; });
    Frames(30);
    Screen* screen = Screen::Current();
    EXPECT_NE(screen, nullptr) << ::testing::PrintToString(log.Lines());
    return screen;
  }
  // 21 more friends: 23 in all, three pages.
  static void TwentyOneMore() {
    // Ids 4 to 23 make 20 new requests. With the one already waiting from player 3 that is 21, and
    // the reply with id -1 accepts them all at once. The fixture's two friends bring the total to
    // 23.
    for (int id = 4; id < 24; ++id) S::friends.Receive(id, DummyTime{});
    std::int32_t answered = 0;
    S::friends.Reply(-1, 1, DummyTime{}, answered);
  }

  // The picture is written for a person to look at; it is not compared with a stored one. A failed
  // write does fail the test.
  void Draw(const std::string& name) {
    backend->DrawScene();
    std::string error;
    ASSERT_TRUE(backend->SavePng(::testing::TempDir() + name + ".png", &error)) << error;
  }
  // The drawn colour near a button's left edge, half way up (clear of its
  // label), 0..255 a channel.
  glm::ivec3 DrawnAt(const platform::Component& button) {
    backend->DrawScene();
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(backend->ReadPixels(&pixels, &width, &height));
    const platform::UiRect r = platform::FindRectTransform(button.GetGameObject())->WorldRect();
    const int x = static_cast<int>(r.min.x + r.size.x * 0.08f);
    // UI rectangles count y from the bottom and the pixel rows from the top, hence the flip: at a
    // height of 1280 a button centred at y 100 is read from row 1179. Each pixel takes four bytes.
    const int y = height - 1 - static_cast<int>(r.min.y + r.size.y / 2);
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  // The frames after the push let the event be polled and handled before the caller looks at the
  // result.
  void Click(const platform::Component& c) {
    drawn_kit::PushLeftClick(drawn_kit::Centre(c, kHeight));
    Frames(3);
  }
  // The text goes to whichever field has the focus, so click the field first. SDL's text event
  // holds a small fixed buffer and snprintf cuts longer text to fit, so keep it short. The Return
  // key follows in a later step, once the text has been handled.
  void Type(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", text.c_str());
    SDL_PushEvent(&e);
    Frames(2);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&key);
    Frames(3);
  }
  // Tests compare this whole list, so an unexpected second box fails them just as a wrong text
  // does.
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const game_framework::ShownBox& b : game_framework::OpenBoxList()) out.push_back(b.text);
    return out;
  }
  // Clicks button `index` of the box showing `text`.
  bool PressBox(const std::string& text, std::size_t index = 0) {
    // Groups that are hidden or have too few buttons are passed over. The click can change the
    // open boxes, so the function returns straight after it instead of carrying on with the loop.
    // False means no box with a usable button matched.
    for (const game_framework::ShownBox& b : game_framework::OpenBoxList()) {
      if (b.text != text) continue;
      for (const MsgBox::ButtonInfo& group : b.box->ButtonGroups()) {
        if (!group.Root || !group.Root->ActiveInHierarchy() || group.Buttons.size() <= index) continue;
        Click(*group.Buttons[index]);
        Frames(20);
        return true;
      }
    }
    return false;
  }
  // A hidden parent makes a control count as not shown even if its own switch is on. Null counts
  // as not shown too, so a reference to a destroyed object can be passed in.
  static bool Shown(const platform::Component* c) { return c != nullptr && c->GetGameObject().ActiveInHierarchy(); }
  static bool Shown(const platform::GameObject* o) { return o != nullptr && o->ActiveInHierarchy(); }
  static int ShownRows(const TownFriendsListMainPageController& page) {
    int n = 0;
    for (const auto& row : page.pieceControllers) n += Shown(row.Get()) ? 1 : 0;
    return n;
  }
  // No slash is added here, so the one in "1/5 2/5" is part of the maximum labels' own text.
  static std::string Numbers(const TownFriendsListMainPageController& page) {
    return page.pageCurLeft->GetText() + page.pageMaxLeft->GetText() + " " + page.pageCurRight->GetText() +
           page.pageMaxRight->GetText();
  }

  std::unique_ptr<platform::SdlBackend> backend;
  // Counts runs of the callback handed over in Open, which shows that closing reports once and not
  // twice.
  int closed = 0;
};

}  // namespace

TEST_F(FriendsDrawn, TheFriendsPagePagesTwentyThreeFriendsAndSendsEveryHeartThenReloadsAtPageOne) {
  // Must come before Open, whose first load would otherwise find the fixture's two friends alone.
  TwentyOneMore();
  Screen* screen = Open();
  ASSERT_NE(screen, nullptr);
  TownFriendsListMainPageController& page = *screen->mainPageController;
  EXPECT_EQ(S::Count("GetMainFriendsList"), 1);
  EXPECT_EQ(S::Count("GetFriendRequestInfo"), 0);  // loaded when its tab is first pressed
  EXPECT_EQ(page.TotalFriendsCount->GetText(), "23/100");
  EXPECT_EQ(ShownRows(page), 10);
  // 23 friends fill five sides of five, and page 1 shows sides 1 and 2.
  EXPECT_EQ(Numbers(page), "1/5 2/5");
  EXPECT_FALSE(page.previousButton->IsInteractable());
  ASSERT_TRUE(page.nextButton->IsInteractable());
  Draw("friends_page_1");

  Click(*page.nextButton);
  EXPECT_EQ(Numbers(page), "3/5 4/5");
  Click(*page.nextButton);
  // Page 3 holds friends 21 to 23. Three rows fit on the left side, so the right side is hidden
  // and there is nothing further to go to.
  EXPECT_EQ(ShownRows(page), 3);
  EXPECT_TRUE(Shown(page.pageLeft.Get()));
  EXPECT_FALSE(Shown(page.pageRight.Get()));
  EXPECT_FALSE(page.nextButton->IsInteractable());
  EXPECT_TRUE(page.previousButton->IsInteractable());
  Draw("friends_page_3");

  // Friend 1 has a heart waiting: its row offers Take; nobody else's does.
  Click(*page.previousButton);
  // Two steps back reach page 1 again, where friend 1 sits in the first row.
  Click(*page.previousButton);
  TownFriendListMainPieceController& first = *page.pieceControllers[0];
  EXPECT_TRUE(Shown(first.takeHeartButton.Get()));
  EXPECT_FALSE(Shown(page.pieceControllers[1]->takeHeartButton.Get()));
  ASSERT_TRUE(first.sendHeartButton->IsInteractable());
  // Sampled before the send, as the colour to compare with once the button is off.
  const glm::ivec3 offered = DrawnAt(*first.sendHeartButton);

  Click(*page.allSendButton);
  Frames(5);
  EXPECT_EQ(S::Count("SendFriendHeart -1"), 1);
  // The blocker is up from the send until the reload, so the list can't be paged while its data is
  // about to be replaced.
  EXPECT_TRUE(Shown(screen->tabControl->blockBG.Get())) << ::testing::PrintToString(S::calls);
  Click(*page.nextButton);  // behind the blocker: nothing moves
  EXPECT_EQ(Screen::mainPageFriendListCurrPage, 1);
  // Longer than the wait before the reload. The second list request, the lifted blocker and page 1
  // are all checked after it.
  Seconds(1.1);
  EXPECT_EQ(S::Count("GetMainFriendsList"), 2);
  EXPECT_FALSE(Shown(screen->tabControl->blockBG.Get()));
  EXPECT_EQ(Numbers(page), "1/5 2/5");
  // Sent today: every send button is shown but off.
  EXPECT_TRUE(Shown(first.sendHeartButton.Get()));
  EXPECT_FALSE(first.sendHeartButton->IsInteractable());
  // ... and drawn greyed, so the player sees the send was taken.
  const glm::ivec3 sent = DrawnAt(*first.sendHeartButton);
  EXPECT_NE(sent, offered) << "the sent button looks as it did before";
  // The sum of channel differences measures how colourful a pixel is: (200, 100, 50) gives 150 and
  // pure grey gives 0. A button that merely got darker could pass the inequality above, but
  // greying must bring this sum down.
  EXPECT_LT(std::abs(sent.r - sent.g) + std::abs(sent.g - sent.b), std::abs(offered.r - offered.g) + std::abs(offered.g - offered.b))
      << "the sent button is greyer than the offered one";
  Draw("friends_hearts_sent");

  Click(*screen->m_closeBtn);
  Frames(30);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Screen::Current(), nullptr);
}

TEST_F(FriendsDrawn, TwentyThreeServerRowsWithThreeGoneShowTwentyFriendsOnTwoPages) {
  std::vector<FriendsListData> rows;
  for (int i = 0; i < 23; ++i) {
    FriendsListData row;
    row.id_user = i + 1;
    // Ids 1 to 3 are gone, so Pal4 becomes the first row shown and Pal5 the second.
    row.status = i < 3 ? 2 : 1;
    row.user_data_s = "Pal" + std::to_string(i + 1) + "_0_0_0_0";
    rows.push_back(row);
  }
  // Pal4's heart went out today though the server's flag says none.
  rows[3].me_dt_send_heart = platform::ToEnUsStamp(CPomeloHelper::UtcNow());
  // An old stamp must leave the button on: having sent a heart once is not enough, it has to be
  // within the current game day.
  rows[4].me_dt_send_heart = "1/1/2020 9:00:00 AM";
  S::mainRows = rows;
  Screen* screen = Open();
  ASSERT_NE(screen, nullptr);
  TownFriendsListMainPageController& page = *screen->mainPageController;
  EXPECT_EQ(page.TotalFriendsCount->GetText(), "20/100");
  // This counts pages, not friends: the list is kept already split into tens.
  EXPECT_EQ(Screen::mainPageFriendList.size(), 2u);
  EXPECT_FALSE(page.pieceControllers[0]->sendHeartButton->IsInteractable());
  EXPECT_TRUE(Shown(page.pieceControllers[0]->sendHeartButton.Get()));
  EXPECT_TRUE(page.pieceControllers[1]->sendHeartButton->IsInteractable());
  Click(*page.nextButton);
  // 20 friends make four sides, so page 2 shows sides 3 and 4. It starts at the eleventh friend
  // left, and 3 dropped ids plus 11 give Pal14.
  EXPECT_EQ(Numbers(page), "3/4 4/4");
  EXPECT_EQ(page.pieceControllers[0]->nameText->GetText(), "Pal14");
}

TEST_F(FriendsDrawn, AnAcceptedRequestLeavesTheRequestsPageAndJoinsTheFriends) {
  Screen* screen = Open();
  ASSERT_NE(screen, nullptr);
  TownFriendsList_TabControl& tabs = *screen->tabControl;
  Click(*tabs.tabButtons[1]);
  Frames(10);
  // Pressing the tab again must not ask the server a second time; the count below stays at 1.
  Click(*tabs.tabButtons[1]);
  Frames(10);
  EXPECT_EQ(S::Count("GetFriendRequestInfo"), 1);
  TownFriendsListRequestPageController& requests = *screen->requestPageController;
  ASSERT_TRUE(Shown(requests.pieceControllers[0].Get()));
  EXPECT_EQ(requests.pieceControllers[0]->nameText->GetText(), "Pomfriend3");
  Draw("friends_requests");

  Click(*requests.pieceControllers[0]->agreeButton);
  Frames(10);
  ASSERT_EQ(Boxes(), (std::vector<std::string>{"You are friends now."})) << ::testing::PrintToString(S::calls);
  ASSERT_TRUE(PressBox("You are friends now."));
  // The page reloads a moment after the box is answered, so the empty page is checked once that
  // wait is over.
  Seconds(1.1);
  EXPECT_EQ(S::Count("GetFriendRequestInfo"), 2);
  EXPECT_FALSE(Shown(requests.pieceControllers[0].Get()));
  EXPECT_FALSE(requests.allAgreeButton->IsInteractable());

  Click(*tabs.tabButtons[0]);
  Frames(10);
  // Once when the screen opened and once since the accept; without the second load the new friend
  // would not be in the total, two friends plus player 3.
  EXPECT_EQ(S::Count("GetMainFriendsList"), 2);
  EXPECT_EQ(screen->mainPageController->TotalFriendsCount->GetText(), "3/100");
  Draw("friends_after_accept");
}

TEST_F(FriendsDrawn, EachRefusalShowsTheMessageOfItsOwnRawCode) {
  Screen* screen = Open();
  ASSERT_NE(screen, nullptr);
  TownFriendListMainPieceController& first = *screen->mainPageController->pieceControllers[0];
  struct Case {
    int code;
    const char* text;
  };
  // The first three codes have messages of their own for taking a heart, and 7 stands for any code
  // without one.
  const Case cases[] = {
      {13, "Your hearts are full."},
      {63, "Your hearts are full."},
      {3005, "There is no heart to take."},
      {7, "Something went wrong (Unknown)."},
  };
  for (const Case& c : cases) {
    // Assigning the whole map drops the code of the round before. The box must also be closed at
    // the end of each round, because the next one compares the full list of open boxes.
    S::refusals = {{"TakeFriendHeart", c.code}};
    Click(*first.takeHeartButton);
    Frames(5);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{c.text})) << c.code;
    EXPECT_TRUE(Shown(first.takeHeartButton.Get())) << c.code;  // no completion on a refusal
    PressBox(c.text);
  }
  // A refused reply left 3008 behind; the request refused next reads its own code.
  S::refusals = {{"ReplyFriendRequest", 3008}};
  Click(*screen->tabControl->tabButtons[1]);
  Frames(10);
  Click(*screen->requestPageController->pieceControllers[0]->agreeButton);
  Frames(10);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Your friend list is full."}));
  PressBox("Your friend list is full.");
  // Code 1 has no message of its own here. If the request read the code kept from the refused
  // reply, the box would say the friend list is full.
  S::refusals = {{"CreateFriendRequest", 1}};
  Click(*screen->tabControl->tabButtons[2]);
  Frames(10);
  TownFriendsListRecommendPageController& recommend = *screen->recommendPageController;
  ASSERT_TRUE(Shown(recommend.pieceControllers[0].Get()));
  Click(*recommend.pieceControllers[0]->requestButton);
  Frames(10);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Something went wrong (Unknown)."}));
}

TEST_F(FriendsDrawn, RecommendationsRefreshOncePerTenSecondsAndTheSearchMarksAFriend) {
  Screen* screen = Open();
  ASSERT_NE(screen, nullptr);
  TownFriendsList_TabControl& tabs = *screen->tabControl;
  Click(*tabs.tabButtons[2]);
  Frames(10);
  TownFriendsListRecommendPageController& page = *screen->recommendPageController;
  EXPECT_EQ(S::Count("GetRecommendFriendsList"), 1);
  EXPECT_EQ(page.pieceControllers[0]->nameText->GetText(), "Pomfriend4");
  Click(*page.refreshButton);
  Frames(5);
  // This press falls inside the cool-down. The count of 2 below is the load made by opening the
  // tab plus the first press.
  Click(*page.refreshButton);
  Frames(5);
  EXPECT_EQ(S::Count("GetRecommendFriendsList"), 2);
  Seconds(3);
  Click(*tabs.tabButtons[0]);
  // Long enough for a cool-down that ran on while the tab was hidden to finish. One that merely
  // paused would have about 7 seconds left on return, so being off after 9 rules out both.
  Seconds(20);
  Click(*tabs.tabButtons[2]);  // the cool-down starts again in full
  Seconds(9);
  EXPECT_FALSE(page.refreshButton->IsInteractable());
  // Brings the time since the return to just over 10 seconds, when the button must be back on.
  Seconds(1.2);
  EXPECT_TRUE(page.refreshButton->IsInteractable());

  // A request to a recommended player marks its row.
  Click(*page.pieceControllers[0]->requestButton);
  Frames(10);
  EXPECT_TRUE(Shown(page.pieceControllers[0]->requestedImage.Get()));

  // With nothing typed the search stops at a message box.
  Click(*page.searchButton);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Type a nickname to search for."}));
  PressBox("Type a nickname to search for.");
  // Gives the field the focus, without which the typed text would have nowhere to go.
  Click(*page.nickNameInput);
  Type("Pomfriend1");
  Click(*page.searchButton);
  Frames(5);
  EXPECT_EQ(S::Count("SearchUser Pomfriend1"), 1);
  ASSERT_TRUE(Shown(page.searchPiece.Get()));
  // Pomfriend1 is already a friend, so the result carries the mark and offers no request button.
  EXPECT_TRUE(Shown(page.searchPiece->requestedImage.Get()));
  EXPECT_FALSE(Shown(page.searchPiece->requestButton.Get()));
  Draw("friends_search");
}

TEST_F(FriendsDrawn, TheProfileShowsItsFriendAndDeletingReloadsTheList) {
  Screen* screen = Open();
  ASSERT_NE(screen, nullptr);
  TownFriendsListMainPageController& page = *screen->mainPageController;
  Click(*page.pieceControllers[0]->detailButton);
  Frames(10);
  TownFriendListMainDetailController& profile = *page.townFriendListMainDetailController;
  ASSERT_TRUE(Shown(profile.centerPanel.Get()));
  EXPECT_EQ(profile.nameText->GetText(), "Pomfriend1") << ::testing::PrintToString(S::calls);
  EXPECT_EQ(profile.clubText->GetText(), "No club");
  EXPECT_TRUE(Shown(profile.equipItem1.Get()));
  EXPECT_TRUE(Shown(profile.equipItem2.Get()));
  // Friend 1 wears two items, so the third icon stays hidden.
  EXPECT_FALSE(Shown(profile.equipItem3.Get()));
  Draw("friends_profile");

  Click(*profile.deleteFriendBtn);
  // Button 1 declines and button 0 confirms. Trying the refusal first proves that the delete waits
  // for the answer.
  ASSERT_TRUE(PressBox("Remove this friend?", 1));  // declined: nothing sent
  EXPECT_EQ(S::Count("DeleteFriend 1"), 0);
  Click(*profile.deleteFriendBtn);
  ASSERT_TRUE(PressBox("Remove this friend?", 0));
  EXPECT_EQ(S::Count("DeleteFriend 1"), 1);
  ASSERT_TRUE(PressBox("The friend was removed."));
  // The popup closes and the list reloads after a short wait, leaving one of the two friends.
  Seconds(1.2);
  EXPECT_FALSE(Shown(profile.centerPanel.Get()));
  EXPECT_EQ(S::Count("GetMainFriendsList"), 2);
  EXPECT_EQ(page.TotalFriendsCount->GetText(), "1/100");

  // A profile of someone no longer a friend says so, and its button reloads.
  Click(*page.pieceControllers[0]->detailButton);
  Frames(10);
  ASSERT_TRUE(Shown(profile.centerPanel.Get()));
  // Deleted on the server alone: the screen still lists friend 2 in its first row, which is how a
  // player meets a friend who has gone in the meantime.
  S::friends.Delete(2);
  PressBox("Remove this friend?", 1);
  Click(*profile.closeBtn);
  Frames(20);
  // Opening the profile asks the server afresh, so the stale row leads to the message and not to
  // old details.
  Click(*page.pieceControllers[0]->detailButton);
  Frames(10);
  ASSERT_EQ(Boxes(), (std::vector<std::string>{"This player is no longer your friend."}));
  PressBox("This player is no longer your friend.");
  Seconds(1.2);
  // The opening, the reload after the delete and this one make three.
  EXPECT_EQ(S::Count("GetMainFriendsList"), 3);
  EXPECT_EQ(page.TotalFriendsCount->GetText(), "0/100");
}

namespace {

// Friend 1 wears hair 1001 (and 2001, no avatar item); the avatar comes
// from the test's player template.
class FriendAvatarDrawn : public FriendsDrawn {
 protected:
  // The template must be in place before a test calls Open and the profile starts to load it.
  void SetUp() override {
    FriendsDrawn::SetUp();
    avatar_content::Write(m_content.Content(), m_runtime);
  }
  TownFriendListMainDetailController& Profile(Screen& screen) {
    return *screen.mainPageController->townFriendListMainDetailController;
  }
  // Dressing holds one input lock while it runs. Comparing this count before and after shows a
  // lock that was not given back, which would leave the player's input blocked.
  static int Locks() { return OpalScreenSystemCore::FW()->InputLockCount(); }
  // Log lines about the avatar, its template or its view (the screen's
  // icon atlases are not in the test's catalogue).
  std::vector<std::string> AvatarTrouble() const {
    std::vector<std::string> out;
    for (const std::string& line : log.Lines()) {
      // The match is by part of the line and by case. The break keeps a line with two of these
      // words from being listed twice.
      for (const char* word : {"Avatar", "Player", "Character", "Equip", "Hair", "Body"}) {
        if (line.find(word) != std::string::npos) {
          out.push_back(line);
          break;
        }
      }
    }
    return out;
  }
  // A server reply made by hand, so a test can hand a profile to the popup at an exact moment.
  // Items are written as slot_item, joined by @, such as 0_1001@1_1101.
  static DoFriendDetailInfo Reply(int id, const std::string& items) {
    DoFriendDetailInfo reply;
    reply.id_user = id;
    reply.nickname = "Pomfriend" + std::to_string(id);
    reply.cur_match_stage = 3;
    reply.arr_player_items_s = items;
    return reply;
  }
  void UntilDressed(const TownFriendListMainDetailView& view) {
    // Gives up after 120 frames so a dressing that hangs fails the test instead of stopping the
    // run. The assertion leaves this helper alone, so callers go on and check Avatar() themselves
    // before using it.
    for (int i = 0; i < 120 && view.IsDressing(); ++i) Frames(1);
    ASSERT_FALSE(view.IsDressing());
  }
  int Count(const platform::UiRect& r, glm::vec4 color) { return avatar_content::CountNear(*backend, r, color); }
  void Drag(glm::vec2 from, float dx) {
    avatar_content::Drag(from, dx, kHeight, [this] { Frames(1); });
  }
};

}  // namespace

TEST_F(FriendAvatarDrawn, TheProfileShowsTheFriendDressedInItsItemsTurnedByADragAndLetsItGoOnClose) {
  Screen* screen = Open();
  ASSERT_NE(screen, nullptr);
  TownFriendListMainDetailController& profile = Profile(*screen);
  Click(*screen->mainPageController->pieceControllers[0]->detailButton);
  Frames(2);
  ASSERT_TRUE(Shown(profile.centerPanel.Get()));
  ASSERT_NE(profile.view.Get(), nullptr);
  TownFriendListMainDetailView& view = *profile.view;
  UntilDressed(view);
  ASSERT_NE(view.Avatar(), nullptr) << ::testing::PrintToString(log.Lines());
  EXPECT_EQ(view.Avatar()->GetGameObject().Parent(), view.m_modelView->TargetParent());
  EXPECT_EQ(view.Avatar()->GetGameObject().Name(), "Player");
  // The reply lists both items; 2001 has to be left out without upsetting the dressing of 1001.
  EXPECT_EQ(avatar_content::Worn(*view.Avatar()), std::vector<std::string>{"Hair_1001Mesh"}) << "2001 is no avatar item";
  EXPECT_EQ(Locks(), 0);
  EXPECT_TRUE(view.m_modelView->GetGameObject().ActiveSelf()) << "the view is on once dressed";

  const platform::UiRect picture = view.m_modelPicture->GetGameObject().GetComponent<platform::RectTransform>()->WorldRect();
  // UI rectangles grow upward, so starting at 75 percent of the height selects the top quarter,
  // where the head is expected.
  const platform::UiRect top{picture.min + glm::vec2(0.0f, picture.size.y * 0.75f), picture.size * glm::vec2(1.0f, 0.25f)};
  EXPECT_GT(Count(top, avatar_content::kHair), 100) << "the hair over the head, in the top of the profile's picture";
  EXPECT_GT(Count(picture, avatar_content::kSkin), 100);
  // The body colour belongs to item 1101. None of it may appear, while the skin colour above shows
  // that the figure itself was drawn.
  EXPECT_EQ(Count(picture, avatar_content::kBody), 0) << "not wearing 1101";
  Draw("friends_profile_avatar");
  Drag(picture.min + picture.size * 0.5f, 80.0f);
  const float yaw = glm::degrees(glm::eulerAngles(view.Avatar()->GetGameObject().GetTransform().localRotation).y);
  EXPECT_LT(yaw, -5.0f) << "a drag to the right turned the avatar to the left";

  // A Ref reads as null once its object is destroyed, so it can be asked after the close, when a
  // plain pointer would dangle.
  const platform::Ref<PlayerAvatar> avatar(view.Avatar());
  Click(*profile.closeBtn);
  Frames(20);
  EXPECT_FALSE(Shown(profile.centerPanel.Get()));
  EXPECT_EQ(avatar.Get(), nullptr) << "the avatar goes with the popup";
  EXPECT_FALSE(view.HoldsTemplate());
  EXPECT_EQ(Locks(), 0);

  // The picture is made per screen and goes with it.
  const platform::Ref<platform::RenderTexture> texture(view.m_modelPicture->Texture());
  // The texture must outlive the popup and go with the screen. Checking that it is alive here
  // gives the null check after the screen closes its meaning.
  ASSERT_NE(texture.Get(), nullptr);
  Click(*screen->m_closeBtn);
  Frames(30);
  EXPECT_EQ(Screen::Current(), nullptr);
  EXPECT_EQ(texture.Get(), nullptr);
  EXPECT_EQ(AvatarTrouble(), std::vector<std::string>{});
}

TEST_F(FriendAvatarDrawn, ANewProfileOrSwitchingOffStopsTheDressingUnderWayAndGivesItsLockBack) {
  Screen* screen = Open();
  ASSERT_NE(screen, nullptr);
  TownFriendListMainDetailController& profile = Profile(*screen);
  TownFriendListMainDetailView& view = *profile.view;
  // Switches the popup on directly, with no server request, so the replies below are the sole
  // cause of any dressing.
  profile.GetGameObject().SetActive(true);
  Frames(1);
  // The locks are compared with this starting count, not with zero.
  const int before = Locks();

  profile.DisplayFriendDetailInfo(Reply(1, "0_1001"));
  EXPECT_TRUE(view.IsDressing());
  EXPECT_EQ(view.Avatar(), nullptr) << "the avatar waits for the player template";
  EXPECT_EQ(Locks(), before + 1);
  // Arrives while the first dressing still waits for the template. The lock count must stay one
  // above the start: two above would mean the dropped dressing kept its own.
  profile.DisplayFriendDetailInfo(Reply(2, "1_1101"));
  EXPECT_EQ(Locks(), before + 1) << "the first dressing gave its lock back";
  UntilDressed(view);
  ASSERT_NE(view.Avatar(), nullptr);
  // Had the first dressing run on after being replaced, a second avatar or hair 1001 would turn up
  // here.
  EXPECT_EQ(avatar_content::LiveChildren(*view.m_modelView->TargetParent()), 1) << "one avatar";
  EXPECT_EQ(avatar_content::Worn(*view.Avatar()), std::vector<std::string>{"Body_1101Mesh"}) << "only the second profile's items";
  EXPECT_EQ(Locks(), before);

  // With the avatar there, the next dressing waits on the item's load.
  profile.DisplayFriendDetailInfo(Reply(1, "0_1001"));
  ASSERT_TRUE(view.IsDressing());
  EXPECT_EQ(Locks(), before + 1);
  const platform::Ref<PlayerAvatar> avatar(view.Avatar());
  // No frame runs before the next check, so the lock has to be given back within the switch-off
  // itself and not at some later update.
  profile.GetGameObject().SetActive(false);
  EXPECT_EQ(Locks(), before) << "switching off gave the dressing's lock back";
  // Lets destruction and any leftover step of the stopped dressing happen before the avatar, the
  // template and the lock count are looked at again.
  Frames(5);
  EXPECT_EQ(avatar.Get(), nullptr);
  EXPECT_FALSE(view.HoldsTemplate());
  EXPECT_FALSE(view.m_modelView->GetGameObject().ActiveSelf());
  EXPECT_EQ(Locks(), before);
  EXPECT_EQ(AvatarTrouble(), std::vector<std::string>{});
}

namespace {

// The profile over the shipped content as it is: the game's own player
// template and the placeholder models of the item table.
class FriendAvatarShipped : public FriendAvatarDrawn {
 protected:
  // Calls the grandparent's set-up on purpose, skipping the step that writes the test's player
  // template, so the shipped one is loaded.
  void SetUp() override { FriendsDrawn::SetUp(); }
  // Pixels of the rectangle of `color`'s hue: a lit box face is darker,
  // never another hue.
  int CountHue(const platform::UiRect& r, glm::vec3 color) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    backend->DrawScene();
    EXPECT_TRUE(backend->ReadPixels(&px, &w, &h));
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(h, static_cast<int>(r.min.y + r.size.y)); ++y) {
      for (int x = std::max(0, static_cast<int>(r.min.x)); x < std::min(w, static_cast<int>(r.min.x + r.size.x)); ++x) {
        const std::size_t i = (static_cast<std::size_t>(h - 1 - y) * w + x) * 4;
        const glm::vec3 got = glm::vec3(px[i], px[i + 1], px[i + 2]) / 255.0f;
        // Comparing directions ignores brightness: (0.1, 0.225, 0.4) is half of (0.2, 0.45, 0.8)
        // and matches fully. The limit of 0.998 allows about 3.6 degrees between the two. Pixels
        // of length 0.2 or less are left out first, since near black the hue means little and pure
        // black can't be normalised.
        n += glm::length(got) > 0.2f && glm::dot(glm::normalize(got), glm::normalize(color)) > 0.998f ? 1 : 0;
      }
    }
    return n;
  }
};

}  // namespace

TEST_F(FriendAvatarShipped, TheShippedPlayerTemplateIsCopiedAndDressedInEveryWornSlot) {
  Screen* screen = Open();
  ASSERT_NE(screen, nullptr);
  TownFriendListMainDetailController& profile = Profile(*screen);
  TownFriendListMainDetailView& view = *profile.view;
  profile.GetGameObject().SetActive(true);
  Frames(1);
  // One item for each of the slots 0 to 4. Slot 4 holds the emblem, which is why four parts are
  // expected from five items.
  profile.DisplayFriendDetailInfo(Reply(1, "0_1001@1_1101@2_1201@3_1202@4_1301"));
  UntilDressed(view);
  ASSERT_NE(view.Avatar(), nullptr) << ::testing::PrintToString(log.Lines());
  const PlayerAvatar& avatar = *view.Avatar();
  EXPECT_EQ(avatar.GetGameObject().Parent(), view.m_modelView->TargetParent());
  ASSERT_EQ(avatar.PartSlotCount(), 4u) << "hair, body and the two accessories";
  std::vector<std::string> worn = avatar_content::Worn(avatar);
  // Sorted so the check depends on which parts are worn and not on the order they are reported in.
  std::sort(worn.begin(), worn.end());
  EXPECT_EQ(worn, (std::vector<std::string>{"Back_1201Mesh", "Body_1101Mesh", "Face_1202Mesh", "Hair_1001Mesh"}))
      << "1301 is an emblem: never worn";
  // Each part is bound to the copy's own bone of its name, not the template's.
  const std::vector<std::pair<std::uint32_t, std::string>> bones = {{0, "Head"}, {1, "Spine"}, {2, "Back"}, {3, "Head"}};
  // Slots 0 and 3 share the head bone, so hair and face accessory must both end up on the same
  // bone of the copy.
  for (const auto& [slot, bone] : bones) {
    const EquipmentData* part = avatar.PartData(slot);
    ASSERT_NE(part, nullptr) << "slot " << slot;
    const std::vector<platform::SkinnedMeshRenderer*> smrs = part->GetSMRs();
    ASSERT_EQ(smrs.size(), 1u) << "slot " << slot;
    ASSERT_FALSE(smrs[0]->Bones().empty());
    // Without this a bone that could not be found would give null, and two nulls would pass the
    // comparison that follows.
    ASSERT_NE(avatar.BaseBone(bone), nullptr) << bone;
    EXPECT_EQ(smrs[0]->Bones()[0].Get(), avatar.BaseBone(bone)) << "slot " << slot;
  }

  Frames(2);
  const platform::UiRect picture = view.m_modelPicture->GetGameObject().GetComponent<platform::RectTransform>()->WorldRect();
  // The top 30 percent of the picture, again measured upward from its lower edge.
  const platform::UiRect top{picture.min + glm::vec2(0.0f, picture.size.y * 0.7f), picture.size * glm::vec2(1.0f, 0.3f)};
  EXPECT_GT(CountHue(top, {0.35f, 0.2f, 0.1f}), 100) << "the shipped hair over the head";
  EXPECT_GT(CountHue(picture, {0.2f, 0.45f, 0.8f}), 100) << "the shipped body over the figure's";
  Draw("friends_profile_shipped_avatar");
  EXPECT_EQ(AvatarTrouble(), std::vector<std::string>{});
}
