// The shipped club screen drawn offscreen over the scripted server and
// clicked through with the mouse as a player would: founding a club, its
// member list, the chat and the hearts. The pictures land in the test's
// temporary folder.
#include <SDL.h>

#include <set>

#include "framework/app/ui/modal/msg_box.h"
#include "game/shell/pomelo_helper.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "social/club/club_character_view.h"
#include "social/club/club_create_panel.h"
#include "social/club/club_info_panel.h"
#include "social/club/club_list_panels.h"
#include "social/club/club_screen.h"
#include "social/club_chat/club_chat_panel.h"
#include "social/club_chat/club_heart_panel.h"
#include "social/club_event/club_event_panel.h"
#include "social/club_event/club_event_popups.h"
#include "tests/social/avatar_content.h"
#include "tests/social/club_fixture.h"
#include "tests/support/drawn_kit.h"

namespace {

using S = ScriptedClubServer;
// The backend is created at this size, and the click and drag helpers are given the same height,
// so both must come from these constants.
constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// The stamp is read from the game clock at each call. Fields not set here keep their defaults.
CClubMember Member(std::string auth, std::string nick) {
  CClubMember m;
  m.AuthID = std::move(auth);
  m.NickName = std::move(nick);
  m.Stamp = CPomeloHelper::UtcNow();
  return m;
}

// The club the tests play in. The id 10000 marks the player's own line in the event rankings, "me"
// as leader gives the edit and kick buttons, and the three members give "3/30" on the info panel,
// so changing a value here changes what several tests expect.
CClubInfo Lilac() {
  CClubInfo club;
  club.ClubID = 10000;
  club.Name = "Lilac";
  club.IconUID = 3;
  club.LeaderAuthID = "me";
  club.Member = {Member("me", "Mina"), Member("m1", "Oren"), Member("m2", "Pia")};
  return club;
}


// Runs the club fixture with an offscreen SDL backend. Clicks and typing are pushed as SDL events,
// picked up by the input hook while frames run, and so take the same way through the screen as a
// player's. Server replies are scripted ahead of the action that asks for them, and requests are
// counted afterwards by their text.
class ClubScreenDrawn : public ClubTest {
 protected:
  void SetUp() override {
    ClubTest::SetUp();
    std::string error;
    // If no backend can be made, the fatal assertion in SetUp also keeps the test body from
    // running.
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    // SDL's event queue is shared by the whole process, so events left by an earlier test would
    // otherwise be handled as input of this one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The hook reads the backend member each time input is polled, so frames may run only while
    // the backend is set.
    m_runtime.OnInput().Add([this] { backend->PollEvents(); });
  }
  void TearDown() override {
    // Takes SetUp apart in reverse: the backend was made after the base set up its world, so it
    // goes first.
    backend.reset();
    ClubTest::TearDown();
  }

  // Opens the screen for a player without a club. A screen that does not appear is reported here
  // but null is still returned, so the caller has to assert on the result before using it.
  TownClub_UICtrl* Open() {
    Boot();
    world().AddComponent<platform::EventSystem>(world().CreateObject("EventSystem"));
    // More than the 1,000 gold that the create panel asks, so the price does not stand in the way
    // of founding.
    PomeloGame::MyPoints().Set(PointKind::GOLD, 5000);
    TownClub_UICtrl* screen = nullptr;
    // The screen arrives through the callback while the frames below run. The callback writes to a
    // local, so the opening has to be over before this method returns.
    TownClub_UICtrl::OpenFromTown(ClubTabType::Count, false, [&screen](TownClub_UICtrl* s) { screen = s; });
    Frames(30);
    EXPECT_NE(screen, nullptr) << ::testing::PrintToString(log.Lines());
    return screen;
  }

  // Renders the scene as it stands, without running a frame. The assertion is inside a helper, so
  // a failed save marks the test as failed but the test body goes on after the call.
  void Draw(const std::string& name) {
    backend->DrawScene();
    shot = ::testing::TempDir() + name + ".png";
    std::string error;
    ASSERT_TRUE(backend->SavePng(shot, &error)) << error;
  }
  // Gives an empty rectangle when the object has no rect transform, so a count of pixels inside it
  // finds nothing instead of crashing.
  static platform::UiRect ScreenRect(const platform::Component& c) {
    const platform::RectTransform* rect = platform::FindRectTransform(c.GetGameObject());
    return rect != nullptr ? rect->WorldRect() : platform::UiRect{};
  }
  // Aims at the centre of the component and runs three frames for the event to be polled and
  // handled. It does not check that the component is shown, and a reply that takes longer needs
  // more frames from the caller.
  void Click(const platform::Component& c) {
    drawn_kit::PushLeftClick(drawn_kit::Centre(c, kHeight));
    Frames(3);
  }
  // Types into the focused field and ends the edit with the return key.
  void Type(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // An SDL text event holds a small fixed buffer, so a longer text would be cut to fit and still
    // end with a zero.
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", text.c_str());
    SDL_PushEvent(&e);
    Frames(2);
    // The two frames above let the text reach the field before the return key ends the edit.
    // Sending the key ends the edit, which is what starts the name check on the create panel.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&key);
    Frames(3);
  }
  // Tests compare the whole list, so an unexpected second box fails them as much as a missing one.
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const game_framework::ShownBox& b : game_framework::OpenBoxList()) out.push_back(b.text);
    return out;
  }
  // Clicks the first button of the box showing `text`.
  bool ConfirmBox(const std::string& text) {
    // Returns false when no open box has exactly this text, or when that box has no usable button.
    for (const game_framework::ShownBox& b : game_framework::OpenBoxList()) {
      if (b.text != text) continue;
      for (const MsgBox::ButtonInfo& group : b.box->ButtonGroups()) {
        // A box holds several button groups, and the one on view is the one to click. Groups that
        // are hidden, empty or without a root are passed over.
        if (!group.Root || !group.Root->ActiveInHierarchy() || group.Buttons.empty()) continue;
        Click(*group.Buttons[0]);
        // The frames give the box time to close, which is why the method returns straight after
        // them instead of walking on through the list.
        Frames(20);
        return true;
      }
    }
    return false;
  }
  static std::vector<ClubTabType> ShownTabs(const TownClub_UICtrl& screen) {
    std::vector<ClubTabType> out;
    // Walks the tab values below TargetInfo, so the result is in enum order and not in the order
    // on screen. Expected lists must be written in that order.
    for (int t = 0; t < static_cast<int>(ClubTabType::TargetInfo); ++t) {
      const TownClubTabPiece_UICtrl* piece = screen.LeftTab->Piece(static_cast<ClubTabType>(t));
      if (piece != nullptr && piece->GetGameObject().ActiveInHierarchy()) out.push_back(static_cast<ClubTabType>(t));
    }
    return out;
  }
  // The first component of type T in the scene.
  template <class T>
  T* FindRoot() {
    // Stays null when no live copy exists, which the popup tests use as the proof that a popup has
    // closed.
    T* found = nullptr;
    world().ForEachRoot([&found](platform::GameObject& root) {
      // The walk goes through every root, so once something is found the remaining roots are
      // passed over to keep the first match.
      if (found != nullptr) return;
      // Templates wait inactive; a popup is a live copy.
      for (T* c : root.GetComponentsInChildren<T>()) {
        if (found == nullptr && c->GetGameObject().ActiveInHierarchy()) found = c;
      }
    });
    return found;
  }
  // An object counts as shown only if its parents are active too. Null counts as not shown, so a
  // check that something is hidden also passes when it is missing; assert that it exists first
  // where that matters.
  static bool Shown(const platform::Component* c) { return c != nullptr && c->GetGameObject().ActiveInHierarchy(); }
  static bool Shown(const platform::GameObject* o) { return o != nullptr && o->ActiveInHierarchy(); }

  // A club member with the screen on its info panel.
  TownClub_UICtrl* OpenAsMember() {
    // The info panel is the first to open for a member and asks for the club's details, so the
    // reply must be waiting before the screen opens.
    S::details = {{Lilac(), E::NONE}};
    Boot();
    // The player's own record decides which panel comes first: with a club in it the screen opens
    // on the info panel instead of the create panel.
    PomeloGame::MyClubInfo() = Lilac();
    world().AddComponent<platform::EventSystem>(world().CreateObject("EventSystem"));
    TownClub_UICtrl* screen = nullptr;
    TownClub_UICtrl::OpenFromTown(ClubTabType::Count, false, [&screen](TownClub_UICtrl* s) { screen = s; });
    Frames(30);
    // Null if the screen did not open. Nothing is checked here, so each test asserts on it.
    return screen;
  }

  // Null outside the span between SetUp and TearDown.
  std::unique_ptr<platform::SdlBackend> backend;
  std::string shot;
};

}  // namespace

// Walks the whole founding in one go: name check, icon, create, message box, member list. Each
// step depends on the state the one before it left, so the order cannot be changed.
TEST_F(ClubScreenDrawn, APlayerWithoutAClubFoundsOneAndLandsOnItsMemberList) {
  TownClub_UICtrl* screen = Open();
  ASSERT_NE(screen, nullptr);
  // The cast doubles as the check of which panel is on view: it gives null if the screen shows
  // another one.
  auto* create = dynamic_cast<TownClubCreate_UICtrl*>(screen->CurShowUI());
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(ShownTabs(*screen), (std::vector<ClubTabType>{ClubTabType::Create, ClubTabType::Join, ClubTabType::Rank}));
  EXPECT_EQ(create->CreateGoldText->GetText(), "1,000");
  Draw("club_create");

  S::plain = {E::NONE};  // the name check
  Click(*create->ClubNameField);
  // Ending the edit sends the check, and the scripted NONE turns the name valid without the create
  // button being touched.
  Type("Lilac");
  EXPECT_EQ(S::Count("CheckClubName Lilac"), 1);
  EXPECT_EQ(create->NameState(), TownClubCreate_UICtrl::InputValidType::VALID);
  EXPECT_TRUE(Shown(create->ClubNameValidText.Get()));

  Click(*create->ChangeIconBtn);
  ASSERT_TRUE(Shown(create->IconPanel.Get()));
  EXPECT_EQ(create->IconPanel->SelectedIndex(), 0);  // none chosen: the first is offered
  Draw("club_icon_picker");
  // Icon ids start at one while the pieces are indexed from zero, so piece 2 gives icon 3 below.
  // The choice counts once the apply button is pressed.
  Click(*create->IconPanel->m_pieces[2]->SelectBtn);
  Click(*create->IconPanel->ApplyBtn);
  EXPECT_EQ(create->IconID(), 3u);
  EXPECT_FALSE(Shown(create->IconPanel.Get()));

  // The replies for the rest of the flow are set before the click: the code of the founding, the
  // club joined and the details behind the member list.
  S::plain = {E::NONE};
  S::joined = Lilac();
  S::details = {{Lilac(), E::NONE}};
  Click(*create->CreateBtn);
  Frames(5);
  // The request text is the operation, the icon id and the name, so this also proves that the
  // picked icon was sent.
  EXPECT_EQ(S::Count("CreateClub 3 Lilac"), 1);
  ASSERT_EQ(Boxes(), (std::vector<std::string>{"The club Lilac is founded!"}));
  Draw("club_created_box");
  // The message box stands between the founding and the member list, so it has to be confirmed
  // before the current panel is looked at.
  ASSERT_TRUE(ConfirmBox("The club Lilac is founded!"));
  Frames(20);

  auto* info = dynamic_cast<TownClubInfo_UICtrl*>(screen->CurShowUI());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(ShownTabs(*screen), (std::vector<ClubTabType>{ClubTabType::MineInfo, ClubTabType::Rank, ClubTabType::Heart,
                                                          ClubTabType::Event, ClubTabType::Chat}));
  ASSERT_EQ(info->Pieces().size(), 3u);
  // The first row is the player, who cannot kick herself. As leader she has the button on the
  // other two rows.
  std::vector<bool> kicks;
  for (const auto& row : info->Pieces()) kicks.push_back(Shown(row->KickBtn.Get()));
  EXPECT_EQ(kicks, (std::vector<bool>{false, true, true}));
  EXPECT_TRUE(Shown(info->EditBtn.Get()));
  EXPECT_EQ(info->MemberText->GetText(), "3/30");
  // Lilac() sets no rank, and the panel shows a dash in its place.
  EXPECT_EQ(info->RankText->GetText(), "-");
  // Players' texts are shown as typed: their tags are not read.
  EXPECT_EQ(info->Pieces()[1]->NameText->GetText(), "Oren");
  EXPECT_FALSE(info->Pieces()[1]->NameText->RichText());
  EXPECT_FALSE(info->NameText->RichText());
  Draw("club_info");
}

TEST_F(ClubScreenDrawn, ACheckRefusedByTheThrottleLeavesTheNameUncheckedAndCreateChecksItAgain) {
  TownClub_UICtrl* screen = Open();
  ASSERT_NE(screen, nullptr);
  auto* create = dynamic_cast<TownClubCreate_UICtrl*>(screen->CurShowUI());
  ASSERT_NE(create, nullptr);
  // One code for one check. The second name must not need a reply, since its request is held back.
  S::plain = {E::NONE};
  Click(*create->ClubNameField);
  Type("Lilac");
  ASSERT_EQ(create->NameState(), TownClubCreate_UICtrl::InputValidType::VALID);
  // A changed name within a second of the answer is refused by the
  // throttle and stays unchecked; the create button checks it again.
  Click(*create->ClubNameField);
  // Focusing the field again keeps its text and typing adds at the end, so "Lilac" becomes
  // "Lilacs".
  Type("s");
  EXPECT_EQ(create->NameState(), TownClubCreate_UICtrl::InputValidType::UNCHECKED);
  EXPECT_EQ(S::Count("CheckClubName Lilacs"), 0);
  // Enough frames to get past the throttle's second, so that the next check is let through.
  Frames(70);
  // Sets the icon without going through the picker. With an icon chosen and gold at hand, the
  // unchecked name is what keeps the club from being founded.
  create->onApplyIcon(2);
  S::plain = {E::NONE};
  Click(*create->CreateBtn);
  EXPECT_EQ(S::Count("CheckClubName Lilacs"), 1);
  // The press on create was spent on the check. The name is valid afterwards, but founding takes
  // another press.
  EXPECT_EQ(S::Count("CreateClub 2 Lilacs"), 0);
  EXPECT_EQ(create->NameState(), TownClubCreate_UICtrl::InputValidType::VALID);

  // A separator never reaches the name: the field's letter check drops it
  // as it is typed, so no request ever names it.
  Click(*create->ClubNameField);
  // The underscore is dropped and the x is kept, so "Lilacs" turns into "Lilacsx". The text has
  // changed, so the earlier valid result no longer holds.
  Type("_x");
  EXPECT_EQ(create->ClubNameField->GetText(), "Lilacsx");
  EXPECT_NE(create->NameState(), TownClubCreate_UICtrl::InputValidType::VALID);
  EXPECT_EQ(S::Count("CheckClubName Lilacs_x"), 0);
}

TEST_F(ClubScreenDrawn, TheChatOpensAtTheNewestSendsLocksAndInsertsOlderPagesInFront) {
  // Twenty rows with the ids 11 to 30, joined by '@' with none in front of the first. Ids 1 to 10
  // are left free for the older page later on.
  std::string page;
  for (int id = 11; id <= 30; ++id) {
    if (id > 11) page += '@';
    page += ChatRow(id, 1, "message " + std::to_string(id));
  }
  S::chats = {{page, E::NONE}};
  TownClub_UICtrl* screen = OpenAsMember();
  ASSERT_NE(screen, nullptr);
  Click(*screen->LeftTab->ChatBtn->TouchBtn);
  Frames(20);
  auto* chat = dynamic_cast<TownClubChat_UICtrl*>(screen->CurShowUI());
  ASSERT_NE(chat, nullptr);
  TownClubChatScrollControl& list = *chat->m_scrollCtrl;
  ASSERT_EQ(list.ItemCount(), 20);
  // Indexes count from zero, so 19 is the last of twenty rows.
  EXPECT_EQ(list.GetViewportBottomIndex(), 19);  // opened at the newest message
  Draw("club_chat");

  // The reply to a sent message is a page of new rows. Id 31 follows the newest one held, and the
  // row bears the player's own name.
  S::chats = {{ChatRow(31, 1, "hi", "Mina"), E::NONE}};
  Click(*chat->m_input);
  Type("hi");
  Click(*chat->m_sendBtn);
  Frames(5);
  // The request carries 30, the newest id the list holds, then the message type 1 and the text.
  EXPECT_EQ(S::Count("PushClubChat 30 1 hi"), 1);
  ASSERT_EQ(list.ItemCount(), 21);
  EXPECT_EQ(list.Data().back().Msg, "hi");
  EXPECT_EQ(list.Data().back().MsgType, ClubChatMsgType::SelfMsg);
  EXPECT_TRUE(chat->IsInputLocked());
  EXPECT_FALSE(chat->m_sendBtn->Interactable());
  // The lock outlasts the answer: it still holds five frames after sending and has run out by the
  // end of these frames.
  Frames(130);
  EXPECT_FALSE(chat->IsInputLocked());
  EXPECT_TRUE(chat->m_sendBtn->Interactable());

  // At the head an older page goes in front; the bottom message stays.
  Frames(60);
  // The older page uses the same '@' format and ends at id 10, just before the oldest row held.
  std::string older;
  for (int id = 1; id <= 10; ++id) {
    if (id > 1) older += '@';
    older += ChatRow(id, 1, "old " + std::to_string(id));
  }
  S::histories = {{older, E::NONE}};
  // Moving to the head is what makes the list ask for older messages during the frames below.
  list.ScrollView()->MoveTo(0.0);
  // Read after the move and before any frame runs, while the list still holds its old rows. The id
  // is kept and not the index, because ten rows in front shift every index by ten.
  const int bottomId = list.Data()[static_cast<std::size_t>(list.GetViewportBottomIndex())].ID;
  Frames(20);
  // 11 is the oldest id held, so the request asks for what came before it.
  ASSERT_EQ(S::Count("GetClubChatHistoryList 11"), 1);
  // The 20 rows at opening, the one sent and the ten older ones.
  ASSERT_EQ(list.ItemCount(), 31);
  EXPECT_EQ(list.Data().front().ID, 1);
  EXPECT_EQ(list.Data()[static_cast<std::size_t>(list.GetViewportBottomIndex())].ID, bottomId);
  Draw("club_chat_history");
}

// The shipped emoji table holds twelve emoji; the third is the heart face.
TEST_F(ClubScreenDrawn, TheEmojiPickerSendsTheChosenCodeAndTheEmojiShowsAtTheTail) {
  // One row with id 30 is enough: the emoji request below has to name it as the newest one held.
  S::chats = {{ChatRow(30, 1, "hello"), E::NONE}};
  TownClub_UICtrl* screen = OpenAsMember();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(TownClub_UICtrl::EmojiTable().size(), 12u) << ::testing::PrintToString(log.Lines());
  ASSERT_NE(TownClub_UICtrl::EmojiAtlas(), nullptr);
  Click(*screen->LeftTab->ChatBtn->TouchBtn);
  Frames(20);
  auto* chat = dynamic_cast<TownClubChat_UICtrl*>(screen->CurShowUI());
  ASSERT_NE(chat, nullptr);
  EXPECT_FALSE(Shown(chat->m_emojiPanel.Get()));
  Click(*chat->m_showEmojiBtn);
  ASSERT_TRUE(Shown(chat->m_emojiPanel.Get()));
  ASSERT_EQ(chat->EmojiPieces().size(), 12u);
  std::vector<int> codes;
  for (const auto& piece : chat->EmojiPieces()) {
    // Codes run from one, so the piece at index 2 stands for code 3.
    codes.push_back(piece->Index());
    EXPECT_NE(piece->m_emoji->GetSprite(), nullptr) << piece->Index();
  }
  EXPECT_EQ(codes, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  Draw("club_chat_emoji_picker");

  // Type 2 marks an emoji row, and its message is the emoji's code written as text.
  S::chats = {{ChatRow(31, 2, "3", "Mina"), E::NONE}};
  Click(*chat->EmojiPieces()[2]->m_button);
  Frames(5);
  EXPECT_EQ(S::Count("PushClubChat 30 2 3"), 1);
  EXPECT_FALSE(Shown(chat->m_emojiPanel.Get())) << "the answer closes the picker";
  TownClubChatScrollControl& list = *chat->m_scrollCtrl;
  ASSERT_EQ(list.ItemCount(), 2);
  EXPECT_EQ(list.Data().back().MsgType, ClubChatMsgType::SelfEmoji);
  // Row 1 is the one just added after "hello".
  TownClubChatPiece_UICtrl* row = list.PieceAt(1);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(Shown(row->m_emojiImg.Get()));
  ASSERT_NE(row->m_emojiImg->GetSprite(), nullptr);
  // Compares the sprite object itself with the one from the shared atlas, so a picture that merely
  // looks right would not pass.
  EXPECT_EQ(row->m_emojiImg->GetSprite(), TownClub_UICtrl::EmojiAtlas()->GetSprite("T_Img_Emoji_Heart"));
  // The send lock holds the emoji button too.
  EXPECT_FALSE(chat->m_showEmojiBtn->Interactable());
  Frames(20);
  Draw("club_chat_emoji_sent");
  // Together with the 25 frames since the click this goes past the end of the send lock.
  Frames(120);
  EXPECT_TRUE(chat->m_showEmojiBtn->Interactable());
}

TEST_F(ClubScreenDrawn, AskingForHeartsCountsDownAndGivenHeartsLightTheHeader) {
  TownClub_UICtrl* screen = OpenAsMember();
  ASSERT_NE(screen, nullptr);
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  CClubHeart other;
  other.AuthID = "m1";
  other.NickName = "Oren";
  // Another member's request, recent enough to be still open, so it gets a row with a send button.
  other.Stamp = now - std::chrono::minutes(5);
  S::heartLists = {{{other}, E::NONE}};
  Click(*screen->LeftTab->HeartBtn->TouchBtn);
  Frames(20);
  auto* hearts = dynamic_cast<TownClubHeart_UICtrl*>(screen->CurShowUI());
  ASSERT_NE(hearts, nullptr);
  EXPECT_TRUE(Shown(hearts->RequestBtn.Get()));
  ASSERT_EQ(hearts->OtherRows().size(), 1u);
  Draw("club_hearts");

  CClubHeart mine;
  mine.AuthID = "me";
  // The countdown starts from this stamp, so a request made now has the full four hours to go.
  mine.Stamp = CPomeloHelper::UtcNow();
  S::heartRequests = {{mine, E::NONE}};
  Click(*hearts->RequestBtn);
  Frames(3);
  EXPECT_FALSE(Shown(hearts->RequestBtn.Get()));
  EXPECT_TRUE(Shown(hearts->DisableBtn.Get()));
  // A second may tick over between the stamp and the reading, so both texts are right.
  EXPECT_TRUE(hearts->HeartTimeText->GetText() == "04:00:00" || hearts->HeartTimeText->GetText() == "03:59:59")
      << hearts->HeartTimeText->GetText();

  // Giving a heart marks the row at once.
  S::plain = {E::NONE};
  // One given heart is enough to take the row's count from 0 to 1 and swap its send button for the
  // disabled one.
  Click(*hearts->OtherRows()[0]->SendBtn);
  EXPECT_EQ(S::Count("SendClubHeart m1"), 1);
  EXPECT_EQ(hearts->OtherRows()[0]->CurRecv(), 1u);
  EXPECT_TRUE(Shown(hearts->OtherRows()[0]->DisableBtn.Get()));
}

// The numbers: three given less one taken leaves two hearts lit, and four hours less the one gone
// by leaves three. Hearts waiting to be taken put the receive button where the request button
// would be.
TEST_F(ClubScreenDrawn, ARequestAnHourOldWithThreeGiversAndOneTakenShowsTakeAndThreeHoursLeft) {
  TownClub_UICtrl* screen = OpenAsMember();
  ASSERT_NE(screen, nullptr);
  CClubHeart mine;
  mine.AuthID = "me";
  mine.Stamp = CPomeloHelper::UtcNow() - std::chrono::hours(1);
  mine.GiveUser = 3;
  mine.RecvHeart = 1;
  S::heartLists = {{{mine}, E::NONE}};
  Click(*screen->LeftTab->HeartBtn->TouchBtn);
  Frames(20);
  auto* hearts = dynamic_cast<TownClubHeart_UICtrl*>(screen->CurShowUI());
  ASSERT_NE(hearts, nullptr);
  EXPECT_EQ(hearts->LitHeaderHearts(), 2);
  EXPECT_TRUE(Shown(hearts->ReceiveBtn.Get()));
  EXPECT_FALSE(Shown(hearts->RequestBtn.Get()));
  const std::string left = hearts->HeartTimeText->GetText();
  // As the time runs on while the panel opens, one second less is accepted too.
  EXPECT_TRUE(left == "03:00:00" || left == "02:59:59") << left;
  Draw("club_hearts_take");
}

TEST_F(ClubScreenDrawn, ALostClubFromAnyPanelSwitchesToCreateWithItsMessage) {
  TownClub_UICtrl* screen = OpenAsMember();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(dynamic_cast<TownClubInfo_UICtrl*>(screen->CurShowUI()), nullptr);
  // The heart tab is the panel used to learn of the loss. The list is empty, and the code is what
  // moves the screen.
  S::heartLists = {{{}, E::NOT_EXIST_MY_CLUB}};
  // The protocol empties the club record before the panel hears of it.
  Click(*screen->LeftTab->HeartBtn->TouchBtn);
  Frames(20);
  // Nobody clicked the create tab: the screen changed panels by itself, and its tabs are back to
  // those of a player without a club.
  EXPECT_NE(dynamic_cast<TownClubCreate_UICtrl*>(screen->CurShowUI()), nullptr);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"You are no longer in this club."}));
  EXPECT_EQ(ShownTabs(*screen), (std::vector<ClubTabType>{ClubTabType::Create, ClubTabType::Join, ClubTabType::Rank}));
}

TEST_F(ClubScreenDrawn, TheEventShowsItsEmptyViewOutsideAnEventElseTheRankingWithTheOwnClub) {
  TownClub_UICtrl* screen = OpenAsMember();
  ASSERT_NE(screen, nullptr);
  // For this panel the code is a normal state and not a failure, so it leads to the empty view
  // without a message box.
  S::plain = {E::NOT_ENTER_CLUB_EVT};
  Click(*screen->LeftTab->EventBtn->TouchBtn);
  Frames(20);
  auto* event = dynamic_cast<TownClubEvent_UICtrl*>(screen->CurShowUI());
  ASSERT_NE(event, nullptr);
  // Both views must exist before the checks below, as a missing view would also count as hidden.
  ASSERT_NE(event->EmptyView(), nullptr);
  ASSERT_NE(event->RankView(), nullptr);
  EXPECT_TRUE(Shown(event->EmptyView()));
  EXPECT_FALSE(Shown(event->RankView()));
  EXPECT_TRUE(Boxes().empty());
  Draw("club_event_empty");

  // Going back to the info tab asks for the details again, so a new reply is needed.
  S::details = {{Lilac(), E::NONE}};
  Click(*screen->LeftTab->InfoBtn->TouchBtn);
  Frames(20);
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  // The end is 27 hours and 5 minutes away. The text counts whole days and drops the rest, which
  // gives "1 day left".
  PomeloGame::MyClubEventScheduleInfo() = {.m_uid = 3, .m_cond = ClubEventRankCondition::Airplane_Use,
                                           .m_startStamp = now - std::chrono::hours(1),
                                           .m_endStamp = now + std::chrono::hours(27) + std::chrono::minutes(5)};
  PomeloGame::MyClubEventInfo().m_rankInfos = {
      CClubEventRankInfo{.m_rank = 1, .m_clubID = 5, .m_iconUID = 4, .m_score = 900, .m_clubName = "Rose"},
      CClubEventRankInfo{.m_rank = 2, .m_clubID = 10000, .m_iconUID = 3, .m_score = 700, .m_clubName = "Lilac"}};
  S::plain = {E::NONE};
  Click(*screen->LeftTab->EventBtn->TouchBtn);
  Frames(20);
  // The panel is kept when another tab is shown: coming back gives the same object with its other
  // view on.
  ASSERT_EQ(screen->CurShowUI(), event);
  TownClubEventSubRank_UICtrl& view = *event->RankView();
  EXPECT_TRUE(Shown(&view));
  EXPECT_FALSE(Shown(event->EmptyView()));
  // Both clubs have a row in the list, and the player's club has its separate row below as well,
  // found by the id 10000.
  EXPECT_EQ(view.m_scrollCtrl->ShownCount(), 2u);
  EXPECT_EQ(view.ClubIconAssets().size(), 2u) << "the badges were loaded before the view showed";
  ASSERT_TRUE(Shown(view.m_minePiece.Get()));
  EXPECT_EQ(view.m_minePiece->m_rankNumText->GetText(), "2");
  EXPECT_EQ(view.m_minePiece->m_scroeText->GetText(), "700");
  EXPECT_TRUE(Shown(view.m_minePiece->m_mineBGPanel.Get()));
  EXPECT_NE(view.m_minePiece->m_clubIconImg->GetSprite(), nullptr);
  EXPECT_EQ(view.m_timeText->GetText(), "1 day left");
  Draw("club_event_rank");

  // Leaving the tab lets the badges go.
  S::details = {{Lilac(), E::NONE}};
  Click(*screen->LeftTab->InfoBtn->TouchBtn);
  Frames(20);
  EXPECT_TRUE(view.ClubIconAssets().empty());
  EXPECT_FALSE(Shown(&view));
}

TEST_F(ClubScreenDrawn, TheEventRefreshSendsOneRequestPerFiveSecondsAndTheRewardButtonOpensTheTable) {
  TownClub_UICtrl* screen = OpenAsMember();
  ASSERT_NE(screen, nullptr);
  // The player's club is left out at first, so that a score of 450 in its row can come only from
  // the refresh.
  PomeloGame::MyClubEventInfo().m_rankInfos = {
      CClubEventRankInfo{.m_rank = 1, .m_clubID = 5, .m_score = 900, .m_clubName = "Rose"}};
  S::plain = {E::NONE};
  Click(*screen->LeftTab->EventBtn->TouchBtn);
  Frames(20);
  auto* event = dynamic_cast<TownClubEvent_UICtrl*>(screen->CurShowUI());
  ASSERT_NE(event, nullptr);
  TownClubEventSubRank_UICtrl& view = *event->RankView();
  ASSERT_TRUE(view.m_resetBtn->IsInteractable());
  const std::string before_mine = view.m_minePiece->m_scroeText->GetText();

  // The answer brings a ranking in which the own club now stands.
  PomeloGame::MyClubEventInfo().m_rankInfos.push_back(
      CClubEventRankInfo{.m_rank = 2, .m_clubID = 10000, .m_score = 450, .m_clubName = "Lilac"});
  // Two codes are queued although one request is expected, so it is the count below that has to
  // show that a second one was not sent.
  S::plain = {E::NONE, E::NONE};
  const int before = S::Count("GetClubEventRankList");
  Click(*view.m_resetBtn);
  Frames(5);
  EXPECT_EQ(S::Count("GetClubEventRankList"), before + 1);
  EXPECT_FALSE(view.m_resetBtn->IsInteractable());
  EXPECT_NE(before_mine, "450");
  EXPECT_EQ(view.m_minePiece->m_scroeText->GetText(), "450");
  EXPECT_EQ(view.m_scrollCtrl->ShownCount(), 2u);
  view.onClickedReset();  // still locked: pressed through the code, as the button ignores clicks
  // Two seconds into the lock the direct call has still sent nothing. The 3.2 seconds after it
  // bring the total past five.
  Seconds(2);
  EXPECT_EQ(S::Count("GetClubEventRankList"), before + 1);
  Seconds(3.2);
  EXPECT_TRUE(view.m_resetBtn->IsInteractable());

  // A failed refresh keeps the rows as they were.
  S::plain = {E::Unknown};
  // The stored ranking shrinks to one row while the request fails. Two rows still on view show
  // that the panel did not rebuild itself from the store.
  PomeloGame::MyClubEventInfo().m_rankInfos.pop_back();
  Click(*view.m_resetBtn);
  Frames(5);
  EXPECT_EQ(S::Count("GetClubEventRankList"), before + 2);
  EXPECT_EQ(view.m_scrollCtrl->ShownCount(), 2u);
  EXPECT_TRUE(Boxes().empty());

  Click(*view.m_rewardBtn);
  Frames(30);
  auto* table = FindRoot<PomeloClubEventRankReward_UICtrl>();
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->IsOpen());
  Draw("club_event_reward_table");
}

// Twelve clubs ranked, the own club tenth; clubs 1 and 2 share badge 5.
TEST_F(ClubScreenDrawn, TheEventPopupsShowTheTipTheRankingAndTheRewardTableOverIt) {
  TownClub_UICtrl* screen = OpenAsMember();
  ASSERT_NE(screen, nullptr);
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  PomeloGame::MyClubEventScheduleInfo() = {.m_uid = 3, .m_cond = ClubEventRankCondition::MatchStage_Clear,
                                           .m_startStamp = now - std::chrono::hours(1),
                                           .m_endStamp = now + std::chrono::hours(5) + std::chrono::minutes(30)};
  // Scores fall by 100 a place, from 1200 to 100. Place 10 gets the player's club id. From place 3
  // on the badge is the place plus one, wrapping at twelve: place 4 also has badge 5, place 10 has
  // 11 and place 12 has 1.
  std::vector<CClubEventRankInfo> ranking;
  for (int i = 1; i <= 12; ++i) {
    ranking.push_back({.m_rank = i, .m_clubID = i == 10 ? 10000u : static_cast<std::uint32_t>(i),
                       .m_iconUID = i <= 2 ? 5u : static_cast<std::uint32_t>(i % 12 + 1),
                       .m_score = static_cast<std::uint32_t>(1300 - i * 100), .m_clubName = "Club " + std::to_string(i)});
  }
  PomeloGame::MyClubEventInfo().m_rankInfos = ranking;

  bool tipClosed = false;
  PomeloClubEventUI::OpenClubEventTipUI([&tipClosed] { tipClosed = true; });
  Frames(30);
  auto* tip = FindRoot<PomeloClubEventTip_UICtrl>();
  ASSERT_NE(tip, nullptr) << ::testing::PrintToString(log.Lines());
  ASSERT_TRUE(tip->IsOpen());
  EXPECT_EQ(tip->m_eventDesc->GetText(), "Score by clearing stages.");
  ASSERT_NE(tip->m_eventImg->GetSprite(), nullptr);
  // The picture is chosen by the event's condition, whose name ends the sprite's name.
  EXPECT_EQ(tip->m_eventImg->GetSprite()->Name(), "T_Img_ClubEvent_Tip_MatchStage_Clear");
  Draw("club_event_tip_popup");
  Click(*tip->m_closeBtn);
  Frames(20);
  EXPECT_TRUE(tipClosed);
  EXPECT_EQ(FindRoot<PomeloClubEventTip_UICtrl>(), nullptr);

  int opened = 0;
  bool rankClosed = false;
  // The first callback tells of the closing and the second of the opening. They are watched
  // separately because the reward table will open and close over this popup.
  PomeloClubEventUI::OpenClubEventRankUI([&rankClosed] { rankClosed = true; }, [&opened] { ++opened; });
  Frames(30);
  auto* rank = FindRoot<PomeloClubEventRank_UICtrl>();
  ASSERT_NE(rank, nullptr);
  ASSERT_TRUE(rank->IsOpen());
  EXPECT_EQ(opened, 1);
  PomeloClubEventRankScrollControl& list = *rank->m_scrollCtrl;
  // Places 1 to 4 are looked at below, so at least four rows must be in view.
  EXPECT_GT(list.ShownCount(), 3u);
  EXPECT_LT(list.ShownCount(), 12u) << "rows only for what is in view";
  // Places 1 to 3 each on their own background, 4 and below on the fourth.
  for (int place : {1, 2, 3, 4}) {
    SCOPED_TRACE(place);
    // A line scrolled out of view has no piece, and the assertion below then stops the test.
    auto* row = dynamic_cast<CClubEventRankPieceCtrl*>(list.PieceOf(ranking[static_cast<std::size_t>(place - 1)]));
    ASSERT_NE(row, nullptr);
    std::vector<bool> backgrounds;
    for (const auto& bg : row->m_rankNumBGPanel) backgrounds.push_back(Shown(bg.Get()));
    std::vector<bool> want(4, false);
    // The place is capped at four before it becomes an index: place 1 gives 0, while place 4 and a
    // place such as 10 give 3.
    want[static_cast<std::size_t>(std::min(place, 4) - 1)] = true;
    EXPECT_EQ(backgrounds, want);
    EXPECT_TRUE(Shown(row->m_otherBGPanel.Get()));
    EXPECT_NE(row->m_clubIconImg->GetSprite(), nullptr);
  }
  // One handle per badge id of the rows in view and the own club's row.
  std::set<std::uint32_t> badges{ranking[9].m_iconUID};
  // The expected badges are gathered from the rows in view, so the check does not depend on how
  // many rows fit. The set counts a shared badge once.
  for (const CClubEventRankInfo& line : ranking) {
    if (list.PieceOf(line) != nullptr) badges.insert(line.m_iconUID);
  }
  EXPECT_EQ(rank->ClubIconAssets().count(5), 1u);
  EXPECT_EQ(rank->ClubIconAssets().size(), badges.size());
  PomeloClubEventRankScrollPieceCtrl& mine = *rank->m_minePiece;
  EXPECT_EQ(mine.m_rankNumText->GetText(), "10");
  EXPECT_EQ(mine.m_clubNameText->GetText(), "Club 10");
  EXPECT_TRUE(Shown(mine.m_mineBGPanel.Get()));
  EXPECT_FALSE(Shown(mine.m_otherBGPanel.Get()));
  // Place 10 falls under the fourth background, at index 3.
  EXPECT_TRUE(Shown(mine.m_rankNumBGPanel[3].Get()));
  // Five and a half hours remain. Under a day the text counts whole hours and drops the half.
  EXPECT_EQ(rank->m_timeText->GetText(), "5 hours left");
  Draw("club_event_rank_popup");

  // The reward table over the ranking: the shipped table's seven brackets.
  Click(*rank->m_showRewardBtn);
  Frames(30);
  auto* table = FindRoot<PomeloClubEventRankReward_UICtrl>();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->IsOpen());
  ASSERT_EQ(table->m_pieceUI.size(), 8u);
  std::vector<bool> rows;
  for (const auto& row : table->m_pieceUI) rows.push_back(Shown(row.Get()));
  // The popup has eight row pieces for seven brackets, so the last piece stays off.
  EXPECT_EQ(rows, (std::vector<bool>{true, true, true, true, true, true, true, false}));
  PomeloClubEventRankRewardPiece_UICtrl& first = *table->m_pieceUI[0];
  EXPECT_EQ(first.m_rankText->GetText(), "1st");
  EXPECT_EQ(first.ShownIcons(), 3) << "gold, the item and the rubies";
  EXPECT_EQ(first.m_rewardIcons[0].m_text->GetText(), "x 10,000");
  EXPECT_EQ(first.m_rewardIcons[2].m_text->GetText(), "x 100");
  EXPECT_NE(first.m_rewardIcons[0].m_img->GetSprite(), nullptr);
  // Three rewards leave the fourth icon place hidden.
  EXPECT_FALSE(Shown(first.m_rewardIcons[3].m_panel.Get()));
  EXPECT_EQ(table->m_pieceUI[1]->ShownIcons(), 2);
  Draw("club_event_reward_popup");
  Click(*table->m_closeBtn);
  Frames(20);
  EXPECT_EQ(FindRoot<PomeloClubEventRankReward_UICtrl>(), nullptr);
  EXPECT_EQ(PomeloClubEventRankReward_UICtrl::PointAtlas(), nullptr) << "the shared atlases go with the table";
  // Compares with the earlier pointer, so a ranking closed and opened anew under the table would
  // fail here.
  ASSERT_EQ(FindRoot<PomeloClubEventRank_UICtrl>(), rank) << "the ranking stays";
  EXPECT_TRUE(rank->IsOpen());
  EXPECT_FALSE(rankClosed);
  Click(*rank->m_closeBtn);
  Frames(20);
  EXPECT_TRUE(rankClosed);
  EXPECT_EQ(FindRoot<PomeloClubEventRank_UICtrl>(), nullptr);
  // Coming back from the reward table does not count as another opening.
  EXPECT_EQ(opened, 1);
}

// The player's own avatar: hair 1001 and body 1101 of the loadout; 999 is
// in no table and the emblem position is never dressed.
TEST_F(ClubScreenDrawn, TheCharacterViewDressesThePlayersOwnAvatarAndRedressesTheSameOneOnEveryOpening) {
  // The avatar's tables and models must be in place before Open boots the game.
  avatar_content::Write(m_content.Content(), m_runtime);
  TownClub_UICtrl* screen = Open();
  ASSERT_NE(screen, nullptr);
  // Cleared first, so that just the four positions set below hold anything.
  PomeloGame::MyUserInfo().Loadout.Player = {};
  PomeloGame::MyUserInfo().Loadout.Player[0] = 1001;
  PomeloGame::MyUserInfo().Loadout.Player[1] = 1101;
  PomeloGame::MyUserInfo().Loadout.Player[2] = 999;
  PomeloGame::MyUserInfo().Loadout.Player[4] = 1202;
  ASSERT_NE(screen->CharacterView.Get(), nullptr);
  auto& view = *screen->CharacterView->GetComponent<TownClubCharacterView_UICtrl>();
  const auto open = [&] {
    Click(*screen->CharacterBtn);
    // Waits for the loading to finish, at most 120 frames. The assertions leave the lambda and not
    // the test, so the test checks the avatar again itself.
    for (int i = 0; i < 120 && view.IsLoading(); ++i) Frames(1);
    ASSERT_FALSE(view.IsLoading());
    Frames(3);  // the items' loads
  };
  open();
  ASSERT_TRUE(Shown(view.ViewPicture.Get()));
  PlayerAvatar* avatar = view.Avatar();
  ASSERT_NE(avatar, nullptr) << ::testing::PrintToString(log.Lines());
  // The exact list shows that 999 and the emblem 1202 added nothing.
  EXPECT_EQ(avatar_content::Worn(*avatar), (std::vector<std::string>{"Hair_1001Mesh", "Body_1101Mesh"}));
  EXPECT_TRUE(view.ViewCtrl->GetGameObject().ActiveSelf());
  const platform::UiRect picture = ScreenRect(*view.ViewPicture);
  // Counts pixels close to the hair and body colours inside the picture, which proves that the
  // avatar is drawn on the screen and not just present in the scene.
  EXPECT_GT(avatar_content::CountNear(*backend, picture, avatar_content::kHair), 100);
  EXPECT_GT(avatar_content::CountNear(*backend, picture, avatar_content::kBody), 100);
  Draw("club_character_view");
  // Starts in the middle of the picture and moves by 80. The turn left over from this drag is what
  // the first case below has to undo.
  avatar_content::Drag(picture.min + picture.size * 0.5f, 80.0f, kHeight, [this] { Frames(1); });
  EXPECT_LT(avatar_content::Yaw(*avatar), -5.0f) << "a drag to the right turned the avatar to the left";

  Click(*view.CloseBtn);
  EXPECT_FALSE(Shown(view.ViewPicture.Get()));
  // Closing switches off the view's own object too, not only the picture on the panel.
  EXPECT_FALSE(view.ViewCtrl->GetGameObject().ActiveSelf());

  struct Case {
    const char* what;
    std::uint32_t hair;
    std::uint32_t body;
    std::vector<std::string> worn;
    bool avatarShown;
  };
  // The cases run in this order on one avatar, and each starts from what the last one left. With
  // an empty loadout the avatar is hidden and not undressed, so the third case still lists the
  // second one's clothes.
  const Case cases[] = {
      {"the hair taken off", 0, 1101, {"Body_1101Mesh"}, true},
      {"the hair put back", 1001, 1101, {"Hair_1001Mesh", "Body_1101Mesh"}, true},
      {"nothing to wear: no avatar shown", 0, 0, {"Hair_1001Mesh", "Body_1101Mesh"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PomeloGame::MyUserInfo().Loadout.Player[0] = c.hair;
    PomeloGame::MyUserInfo().Loadout.Player[1] = c.body;
    open();
    EXPECT_EQ(view.Avatar(), avatar) << "one avatar, kept";
    // One child under the view's parent means that reopening did not add a second avatar.
    EXPECT_EQ(avatar_content::LiveChildren(*view.ViewCtrl->TargetParent()), 1);
    EXPECT_EQ(avatar->GetGameObject().ActiveSelf(), c.avatarShown);
    EXPECT_EQ(avatar_content::Worn(*avatar), c.worn);
    // Turning back to the front is part of showing the avatar, so it is checked just where one is
    // shown.
    if (c.avatarShown) {
      EXPECT_NEAR(avatar_content::Yaw(*avatar), 0.0f, 1e-3f) << "turned back to the front";
    }
    EXPECT_TRUE(view.ViewCtrl->GetGameObject().ActiveSelf());
    Click(*view.CloseBtn);
  }
}
