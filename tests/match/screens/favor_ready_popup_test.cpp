// The favour mission's ready popup spawned from its template: the goal
// time, the ranking asked for once per delay and shared by the popups,
// a placeholder own row when no ranking ever came, no start without a
// favour point, the start that records the mission for the stage, and
// the close when the town's day changes; drawn, its ranking scrolled by the
// mouse wheel and its rank-reward panel opened and closed with clicks, its
// bands drawn from the shipped table with their points and rubies, its
// rows wearing their badges and name effects from the shipped content; the
// avatar the game's spawner makes drawn in its slot, or the slot left empty
// when it makes none.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/foundation/localization/localization_types.h"
#include "game/shell/town_events.h"
#include "game/shell/town_game.h"
#include "match/logic/match_game.h"
#include "match/screens/ready/favor_ready_popup.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/event_system.h"
#include "ui/common/profile_settings.h"
#include "platform/ui/rect_transform.h"
#include "tests/match/screens/result_kit.h"
#include "tests/support/drawn_kit.h"
#include "ui/lists/list_types.h"

namespace {

using result_kit::CResultStage;
using result_kit::ScriptedServer;

// Whole hours drop out: 3599 s gives 59 minutes and 59 seconds, while 3600 s is 60 minutes, which
// wraps to 00.
TEST(FavorGoalTime, MinutesWithinTheHourAndSeconds) {
  EXPECT_EQ(FavorGoalTimeText(90), "01:30");
  EXPECT_EQ(FavorGoalTimeText(3599), "59:59");
  EXPECT_EQ(FavorGoalTimeText(3600), "00:00");
  EXPECT_EQ(FavorGoalTimeText(0), "00:00");
}

// Opens the popup over an ordinary regular stage. The favour stage is only data handed to the
// popup, so a test can check what a start records without playing the mission.
class FavorReadyPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The ranking and its delay are shared by all popups and outlive them. Without this reset an
    // earlier test's answer would still count as fresh, and the request counts below would be
    // wrong.
    FavorMissionReadyPopup_UICtrl::__ResetRanking();
    TownGame::__Reset();
    RegisterLocalizationTypes();
    RegisterListTypes();
    ASSERT_TRUE(s.Open());
    // Added after Open: the popup manager holds the popups, and the event system turns pointer
    // input into clicks.
    s.World().AddComponent<PomeloPopupUIManager>(s.World().CreateObject("PopupStack"));
    s.World().AddComponent<platform::EventSystem>(s.World().CreateObject("EventSystem"));
    // Starts from a view type other than the favour mission's, so the start test can tell that the
    // popup changed it.
    MatchGame::m_curViewType = MatchViewType::BASIC;
  }
  void TearDown() override {
    FavorMissionReadyPopup_UICtrl::__ResetRanking();
    TownGame::__Reset();
    // The hook is static and may capture a test's locals by reference, so it must not survive the
    // test.
    CFavorReadyAvatar::__Spawn = nullptr;
  }

  // Spawns the popup and returns it ready for clicks, or null when the template did not spawn
  // within 60 frames. SetData comes before OpenUI, so the popup has its mission and stage when it
  // opens. The returned pointer is good only until the popup closes.
  FavorMissionReadyPopup_UICtrl* Open() {
    platform::Ref<FavorMissionReadyPopup_UICtrl> popup;
    OpalAutoAsync::SpawnAsyncT<FavorMissionReadyPopup_UICtrl>(
        FavorMissionReadyPopup_UICtrl::kPrefab,
        VoidDelegate<FavorMissionReadyPopup_UICtrl*>([&popup](FavorMissionReadyPopup_UICtrl* p) { popup = p; }));
    for (int i = 0; i < 60 && popup.Get() == nullptr; ++i) s.Step(1);
    if (popup.Get() == nullptr) return nullptr;
    CPersistentFavorMissionData mission;
    mission.m_title = "ID_FM_TITLE_TEST";
    // The close callback adds one entry per closed popup: true when a match was started, false
    // otherwise.
    popup->SetData(static_cast<NPCKind>(3), mission, stage, false, [this](bool started) { destroyed.push_back(started); });
    popup->OpenUI();
    // Waits at most 120 frames for a popup that is both active and interactable. The null test
    // stands first, because the Ref must be checked before it is read.
    for (int i = 0; i < 120 && (popup.Get() == nullptr || !popup->IsInteractable() || !popup->GetGameObject().ActiveSelf());
         ++i) {
      s.Step(1);
    }
    s.Step(20);
    return popup.Get();
  }

  // The ranking row the list shows at `index`, or none when it is not on
  // screen.
  static FavorMissionReadyRankingPieceCtrl* Row(FavorMissionReadyPopup_UICtrl& popup, int index) {
    // Walks the whole tree under the popup, since the list makes and recycles its rows itself and
    // a row's place in the tree says nothing about its index.
    FavorMissionReadyRankingPieceCtrl* found = nullptr;
    // A std::function rather than `auto`, because the lambda has to name itself to recurse.
    const std::function<void(platform::GameObject&)> walk = [&](platform::GameObject& o) {
      for (platform::GameObject* c : o.Children()) {
        auto* row = c->GetComponent<FavorMissionReadyRankingPieceCtrl>();
        // The player's own row uses the same component and is left out by pointer. Inactive rows
        // may be waiting in the pool with an old index, and a row without data has nothing to
        // compare, so both are skipped.
        if (row != nullptr && row != popup.m_myRankPiece.Get() && c->ActiveInHierarchy() && row->Data() &&
            row->ItemIndex() == index) {
          found = row;
        }
        walk(*c);
      }
    };
    walk(popup.GetGameObject());
    return found;
  }

  // The reward panel's row that shows band `index`, or none.
  static FavorMissionReadyRankRewardPieceCtrl* RewardRow(FavorMissionReadyPopup_UICtrl& popup, int index) {
    FavorMissionReadyRankRewardPieceCtrl* found = nullptr;
    const std::function<void(platform::GameObject&)> walk = [&](platform::GameObject& o) {
      for (platform::GameObject* c : o.Children()) {
        auto* row = c->GetComponent<FavorMissionReadyRankRewardPieceCtrl>();
        // As in Row, pooled or empty rows do not count; here no separate own row needs leaving
        // out.
        if (row != nullptr && c->ActiveInHierarchy() && row->Data() && row->ItemIndex() == index) found = row;
        walk(*c);
      }
    };
    walk(popup.GetGameObject());
    return found;
  }
  // The count texts of a band row's shown slots, in slot order.
  static std::vector<std::string> ShownCounts(const FavorMissionReadyRankRewardPieceCtrl& row) {
    std::vector<std::string> counts;
    for (const CRewardUI& slot : row.m_rewardUI) {
      // Unused slots are hidden and skipped, so a band that pays two things gives exactly two
      // texts.
      if (slot.m_panel->ActiveInHierarchy()) counts.push_back(slot.m_text->GetText());
    }
    return counts;
  }

  // The start test compares this pointer with what TownGame recorded, so the popup must pass on
  // this very object.
  CMatchStageDataPtr stage = modes_kit::TimeScoreStage(90, 1000);
  CResultStage s{modes_kit::RegularStage(20, {modes_kit::GoalOf(30, 1, {0})})};
  // One entry per closed popup, in order. Its length tells whether the popup has reported its
  // close, and its value whether a match was started.
  std::vector<bool> destroyed;
};

TEST_F(FavorReadyPopupTest, RankingIsAskedOncePerDelayAndShownOnItsRows) {
  FavorMissionReadyPopup_UICtrl* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->m_goalTimeText->GetText(), "01:30");
  EXPECT_EQ(ScriptedServer::Count("RequestFavorMissionRank"), 1);
  EXPECT_EQ(popup->m_scrollCtrl->ShownCount(), 3u) << "three rows came";
  FavorMissionReadyRankingPieceCtrl* first = Row(*popup, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_nameText->GetText(), "ranker1");
  EXPECT_EQ(first->m_scoreText->GetText(), "9,000");
  // Mark 0 is the plain one, for no rank or a rank below the third; the top ranks use the mark of
  // their own number.
  EXPECT_TRUE(first->m_rankImgObjs[1]->ActiveSelf()) << "rank 1 shows the first mark";
  EXPECT_EQ(Row(*popup, 3), nullptr);
  EXPECT_EQ(popup->m_myRankPiece->m_rankNumText->GetText(), "-") << "a player without rank";
  EXPECT_TRUE(popup->m_myRankPiece->m_rankImgObjs[0]->ActiveSelf());

  // Asks again inside the delay. The count must stay at 1, which shows that the delay holds within
  // an open popup and not only between two.
  popup->onClickedRank();
  s.Step(5);
  EXPECT_EQ(ScriptedServer::Count("RequestFavorMissionRank"), 1) << "a refresh within the delay is ignored";
  popup->onClickedClose();
  s.Step(30);
  // The first popup must have reported its close before the second opens, so what the second shows
  // can only come from the shared ranking.
  ASSERT_EQ(destroyed, std::vector<bool>{false});
  FavorMissionReadyPopup_UICtrl* again = Open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ScriptedServer::Count("RequestFavorMissionRank"), 1) << "a second popup within the delay asks nothing";
  ASSERT_NE(Row(*again, 1), nullptr);
  EXPECT_EQ(Row(*again, 1)->m_nameText->GetText(), "ranker2") << "and shows the first answer";
}

TEST_F(FavorReadyPopupTest, AFailedFirstRankingShowsAPlaceholderOwnRow) {
  // The only answer is a failure, so there is no earlier ranking to fall back on, and the own row
  // has to show dashes even for the name.
  ScriptedServer::rankAnswers = {false};
  FavorMissionReadyPopup_UICtrl* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(ScriptedServer::Count("RequestFavorMissionRank"), 1);
  EXPECT_EQ(popup->m_scrollCtrl->ShownCount(), 0u);
  EXPECT_EQ(popup->m_myRankPiece->m_nameText->GetText(), "-");
  EXPECT_EQ(popup->m_myRankPiece->m_rankNumText->GetText(), "-");
}

// Forty rows: the list keeps live rows for what it shows, each numbered by
// its place, and scrolled to its end shows the last.
TEST_F(FavorReadyPopupTest, ALongRankingScrollsWithRowsOnlyForWhatIsShown) {
  // Set before Open, because the popup asks for its ranking while it opens.
  ScriptedServer::rankRows = 40;
  FavorMissionReadyPopup_UICtrl* popup = Open();
  ASSERT_NE(popup, nullptr);
  FavorMissionReadyRankingScrollCtrl& list = *popup->m_scrollCtrl;
  // More than the three rows of a short ranking, yet far fewer than the forty that came: this is
  // what tells a recycling list from one that makes a row per entry.
  EXPECT_GT(list.ShownCount(), 3u);
  EXPECT_LT(list.ShownCount(), 10u) << "rows only for the visible part";
  ASSERT_NE(Row(*popup, 3), nullptr);
  EXPECT_EQ(Row(*popup, 3)->m_rankNumText->GetText(), "4");
  EXPECT_TRUE(Row(*popup, 3)->m_rankImgObjs[0]->ActiveSelf()) << "below the third, the plain mark";
  // Indexes start at 0 and ranks at 1, so index 39 is the last row and shows "40".
  list.ResetContent(39);
  s.Step(2);
  ASSERT_NE(Row(*popup, 39), nullptr);
  EXPECT_EQ(Row(*popup, 39)->m_rankNumText->GetText(), "40");
  EXPECT_EQ(Row(*popup, 39)->m_nameText->GetText(), "ranker40");
  EXPECT_EQ(Row(*popup, 0), nullptr) << "the head's rows went back to the pool";
  EXPECT_EQ(popup->m_myRankPiece->m_nameText->GetText(), "me") << "the own row stands outside the list";
}

TEST_F(FavorReadyPopupTest, PlayNeedsAFavourPointAndRecordsTheStartedMission) {
  FavorMissionReadyPopup_UICtrl* popup = Open();
  ASSERT_NE(popup, nullptr);
  // With no point the popup refuses the start but stays open, so the same popup can be tried again
  // with one point below.
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::FAVOR_MISSION, 0);
  popup->onClickedPlay();
  s.Step(5);
  EXPECT_EQ(ScriptedServer::Count("StartMatch_FM"), 0) << "no favour point, nothing is sent";
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::FAVOR_MISSION, 1);
  popup->onClickedPlay();
  // Waits for the popup's report rather than for the request, because the recorded mission is
  // checked only after the start has gone through.
  for (int i = 0; i < 60 && destroyed.empty(); ++i) s.Step(1);
  ASSERT_EQ(ScriptedServer::Count("StartMatch_FM"), 1);
  EXPECT_EQ(ScriptedServer::calls.back().args[0], "3");
  EXPECT_EQ(destroyed, std::vector<bool>{true}) << "the opener learns a match was started";
  EXPECT_EQ(TownGame::FavorMissionKind, static_cast<NPCKind>(3));
  EXPECT_EQ(TownGame::FavorMissionStageData, stage);
  EXPECT_EQ(MatchGame::ViewType(), MatchViewType::FAVOR_MISSION);
}

TEST_F(FavorReadyPopupTest, TheDayChangeClosesThePopupAndAClosedOneNoLongerListens) {
  FavorMissionReadyPopup_UICtrl* popup = Open();
  ASSERT_NE(popup, nullptr);
  // Exactly one listener now and none after the close: a listener left behind would be called for
  // a popup that is gone.
  ASSERT_EQ(CTownEvents::OnPreChangeDate().Count(), 1u) << "the open popup listens";
  CTownEvents::OnPreChangeDate().Raise();
  s.Step(30);
  EXPECT_EQ(destroyed, std::vector<bool>{false}) << "closed, no match started";
  EXPECT_EQ(ScriptedServer::Count("StartMatch_FM"), 0);
  EXPECT_EQ(CTownEvents::OnPreChangeDate().Count(), 0u) << "a closed popup no longer listens";
  // A second day change must not report the close again, so `destroyed` stays at one entry.
  CTownEvents::OnPreChangeDate().Raise();
  s.Step(5);
  EXPECT_EQ(destroyed.size(), 1u);
}

// The same popup in a 720 by 1280 offscreen window, driven by SDL mouse events that go through the
// stage's own input step instead of direct calls to its handlers.
class FavorReadyPopupDrawn : public FavorReadyPopupTest {
 protected:
  static constexpr int kWidth = 720;
  static constexpr int kHeight = 1280;
  void SetUp() override {
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    // SDL's event queue belongs to the process, so events left by an earlier test would otherwise
    // be delivered to this popup.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Polls the backend in each stage frame. It is added before the base setup, so input is
    // already connected when the stage opens.
    s.play.stage.runtime.OnInput().Add([this] { backend->PollEvents(); });
    FavorReadyPopupTest::SetUp();
  }
  void TearDown() override {
    // The base goes first and the backend last. No frame may be stepped after that, as the input
    // handler would go through a null pointer.
    FavorReadyPopupTest::TearDown();
    backend.reset();
  }
  void Click(const platform::Component& c) {
    drawn_kit::PushLeftClick(drawn_kit::Centre(c, kHeight));
    s.Step(3);
  }
  // The pointer moved over `over` with no button held, then the wheel.
  void Wheel(const platform::Component& over, int turns) {
    // The place is read once, before the list moves, so the pointer stays put while rows pass
    // under it.
    const drawn_kit::WindowPoint at = drawn_kit::Centre(over, kHeight);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = at.x;
    move.motion.y = at.y;
    SDL_PushEvent(&move);
    // The wheel events below carry no position, so this frame lets the pointer reach the list
    // before the first of them arrives.
    s.Step(1);
    for (int i = 0; i < turns; ++i) {
      SDL_Event e{};
      e.type = SDL_MOUSEWHEEL;
      // A negative y is a turn towards the user, which moves the list down to later rows.
      e.wheel.y = -1;
      e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
      SDL_PushEvent(&e);
      s.Step(1);
    }
    // Lets the scrolling come to rest before a test asks which rows are shown.
    s.Step(60);
  }
  void Draw(const std::string& name) {
    backend->DrawScene();
    std::string error;
    // A failed ASSERT leaves only Draw, not the calling test, which goes on with its checks.
    ASSERT_TRUE(backend->SavePng(::testing::TempDir() + name + ".png", &error)) << error;
  }
  int FirstShown(FavorMissionReadyPopup_UICtrl& popup) {
    // Searches as many indexes as the scrolling test has rows; -1 means none is on screen and
    // fails both checks made with it.
    for (int i = 0; i < 40; ++i) {
      if (Row(popup, i) != nullptr) return i;
    }
    return -1;
  }

  std::unique_ptr<platform::SdlBackend> backend;
};

TEST_F(FavorReadyPopupDrawn, TheRankingScrollsUnderTheWheelAndTheRewardPanelOpensAndClosesWithClicks) {
  ScriptedServer::rankRows = 40;
  FavorMissionReadyPopup_UICtrl* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(FirstShown(*popup), 0);
  Draw("favor_ready_popup");

  ASSERT_NE(Row(*popup, 0), nullptr);
  // Twelve turns have to push at least the first three rows out, since the first shown index must
  // then be above 2.
  Wheel(*Row(*popup, 0), 12);
  EXPECT_GT(FirstShown(*popup), 2) << "the wheel moved the list down its ranking";
  EXPECT_EQ(popup->m_myRankPiece->m_nameText->GetText(), "me") << "the own row stays";
  Draw("favor_ready_popup_scrolled");

  // Through a real click, so the button must also be reachable under the pointer; the frames after
  // it let the panel finish opening.
  Click(*popup->m_rankgRewardBtn);
  s.Step(30);
  EXPECT_TRUE(popup->m_rewardPanel->ActiveInHierarchy());
  Draw("favor_ready_popup_rewards");
  Click(*popup->m_rewardCloseBtn);
  s.Step(30);
  EXPECT_FALSE(popup->m_rewardPanel->ActiveInHierarchy());

  Click(*popup->m_closeBtn);
  s.Step(30);
  EXPECT_EQ(destroyed, std::vector<bool>{false});
}

TEST_F(FavorReadyPopupDrawn, RowsWearTheirBadgesAndNameEffectsWhileThePopupHoldsThem) {
  // One pair per rank, badge first and name effect second, with 0 for none: the first row wears
  // both, the second only an effect, the third only a badge.
  ScriptedServer::rankDecorations = {{1601, 1701}, {0, 1702}, {1602, 0}};
  ScriptedServer::myDecorations = {0, 1701};
  FavorMissionReadyPopup_UICtrl* popup = Open();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(FavorMissionReadyPopup_UICtrl::BadgeAtlas(), nullptr) << "the badge atlas is loaded before the popup shows";
  ASSERT_NE(FavorMissionReadyPopup_UICtrl::NameEffectAssets(), nullptr);
  // Effects 1701, 1702 and none on the list, plus 1701 again on the own row, come to two distinct
  // templates.
  EXPECT_EQ(FavorMissionReadyPopup_UICtrl::NameEffectAssets()->HeldCount(), 2u) << "each item's template once";
  Draw("favor_ready_popup_decorated");

  struct Case {
    FavorMissionReadyRankingPieceCtrl* row;
    const char* name;
    const char* badge;  // none: hidden
    std::uint32_t effect;
  };
  const Case cases[] = {{Row(*popup, 0), "ranker1", "T_GUI_Icon_1601", 1701},
                        {Row(*popup, 1), "ranker2", nullptr, 1702},
                        {Row(*popup, 2), "ranker3", "T_GUI_Icon_1602", 0},
                        {popup->m_myRankPiece.Get(), "me", nullptr, 1701}};
  for (const Case& c : cases) {
    ASSERT_NE(c.row, nullptr) << c.name;
    EXPECT_EQ(c.row->m_badgeImg->GetGameObject().ActiveSelf(), c.badge != nullptr) << c.name;
    if (c.badge != nullptr) {
      ASSERT_NE(c.row->m_badgeImg->GetSprite(), nullptr) << c.name;
      EXPECT_EQ(c.row->m_badgeImg->GetSprite()->Name(), c.badge) << c.name;
    }
    EXPECT_EQ(c.row->NameEffectUID(), c.effect) << c.name;
    // The effect carries the name itself, so exactly one of the plain text and the effect root may
    // show; both at once would draw the name twice.
    EXPECT_EQ(c.row->m_nameText->GetGameObject().ActiveSelf(), c.effect == 0) << c.name;
    EXPECT_EQ(c.row->m_nameEffectRoot->ActiveSelf(), c.effect != 0) << c.name;
    const auto effects = c.row->m_nameEffectRoot->GetComponentsInChildren<NameEffect_UICtrl>();
    // Counts the copies as well, so an effect left over from earlier data would be caught and not
    // merely hidden.
    ASSERT_EQ(effects.size(), c.effect != 0 ? 1u : 0u) << c.name;
    if (c.effect != 0) {
      EXPECT_EQ(effects[0]->m_text->GetGameObject().GetComponent<platform::Text>()->GetText(), c.name);
    }
  }

  // The same item again renames its copy; none puts the plain name back.
  FavorMissionReadyRankingPieceCtrl& mine = *popup->m_myRankPiece;
  // Kept to compare by address: setting the same effect again must reuse this copy and change only
  // its text.
  const NameEffect_UICtrl* copy = mine.m_nameEffectRoot->GetComponentsInChildren<NameEffect_UICtrl>()[0];
  mine.setNameEffect(1701, "me again");
  ASSERT_EQ(mine.m_nameEffectRoot->GetComponentsInChildren<NameEffect_UICtrl>().size(), 1u);
  EXPECT_EQ(mine.m_nameEffectRoot->GetComponentsInChildren<NameEffect_UICtrl>()[0], copy);
  EXPECT_EQ(copy->m_text->GetGameObject().GetComponent<platform::Text>()->GetText(), "me again");
  // Effect 0 has to bring back the plain text with the new name and hide the effect root.
  mine.setNameEffect(0, "plain me");
  EXPECT_TRUE(mine.m_nameText->GetGameObject().ActiveSelf());
  EXPECT_EQ(mine.m_nameText->GetText(), "plain me");
  EXPECT_FALSE(mine.m_nameEffectRoot->ActiveSelf());

  Click(*popup->m_closeBtn);
  s.Step(30);
  // Both getters are static, so this shows that the shared assets do not outlive the popup that
  // loaded them.
  EXPECT_EQ(FavorMissionReadyPopup_UICtrl::BadgeAtlas(), nullptr) << "released with the popup";
  EXPECT_EQ(FavorMissionReadyPopup_UICtrl::NameEffectAssets(), nullptr);
}

TEST_F(FavorReadyPopupDrawn, TheRewardPanelShowsEveryBandWithItsPaymentsAndKeepsThemForTheNextOpening) {
  FavorMissionReadyPopup_UICtrl* popup = Open();
  ASSERT_NE(popup, nullptr);
  // Still null with the popup open: the reward icons are loaded only when the panel is first
  // wanted.
  EXPECT_EQ(FavorMissionReadyPopup_UICtrl::RewardAtlases(), nullptr);
  Click(*popup->m_rankgRewardBtn);
  s.Step(30);
  ASSERT_TRUE(popup->m_rewardPanel->ActiveInHierarchy());
  Draw("favor_ready_popup_reward_bands");

  struct Band {
    int index;
    std::vector<std::string> counts;
  };
  // The counts come from the shipped table, so a change there must be carried over here. Bands 0
  // and 3 fill three slots; band 4 pays two things, so its third slot must be hidden.
  for (const Band& band : {Band{0, {"x30000", "x5", "x300"}}, Band{3, {"x10000", "x2", "x50"}},
                           Band{4, {"x7000", "x2"}}}) {
    FavorMissionReadyRankRewardPieceCtrl* row = RewardRow(*popup, band.index);
    ASSERT_NE(row, nullptr) << "band " << band.index;
    EXPECT_EQ(ShownCounts(*row), band.counts) << "band " << band.index;
    EXPECT_NE(row->m_rewardUI[0].m_img->GetSprite(), nullptr) << "band " << band.index << " has its gold icon";
    for (std::size_t k = 0; k < row->m_rankImgObjs.size(); ++k) {
      // Exactly the mark with the band's own index may be lit, so band 3 lights mark 3 and leaves
      // the others dark; a recycled row that kept an old mark fails here.
      EXPECT_EQ(row->m_rankImgObjs[k]->ActiveSelf(), k == static_cast<std::size_t>(band.index))
          << "band " << band.index << " mark " << k;
    }
  }
  // Kept to compare with the second opening, where the same object shows that nothing was loaded
  // again.
  const auto atlases = FavorMissionReadyPopup_UICtrl::RewardAtlases();
  ASSERT_NE(atlases, nullptr);

  Wheel(*RewardRow(*popup, 0), 12);
  ASSERT_NE(RewardRow(*popup, 8), nullptr) << "the last band scrolls into view";
  EXPECT_EQ(ShownCounts(*RewardRow(*popup, 8)), std::vector<std::string>{"x1000"});
  Draw("favor_ready_popup_reward_bands_scrolled");

  Click(*popup->m_rewardCloseBtn);
  s.Step(30);
  // The getter answers null while the panel is closed, although the popup still holds the atlases
  // for the next opening, as the check below proves.
  EXPECT_EQ(FavorMissionReadyPopup_UICtrl::RewardAtlases(), nullptr) << "no rows read a closed panel's atlases";
  Click(*popup->m_rankgRewardBtn);
  s.Step(30);
  EXPECT_EQ(FavorMissionReadyPopup_UICtrl::RewardAtlases(), atlases) << "the second opening loads nothing again";
  // The panel was closed while scrolled to its last band, so finding band 0 means that opening
  // resets the scroll place.
  ASSERT_NE(RewardRow(*popup, 0), nullptr) << "the list is back at its head";
}

// A stand-in of the town's spawner: a figure filling the slot, in a body
// colour, with a hat on top; or nothing, as a spawn that failed answers.
TEST_F(FavorReadyPopupDrawn, TheAvatarTheGameSpawnsStandsInItsSlotAndNoneLeavesThePopupPlayable) {
  // Both outcomes run in one fixture, so the server's call log and the close reports are cleared
  // to let each pass count from zero.
  for (const bool makes : {true, false}) {
    SCOPED_TRACE(makes ? "made" : "failed");
    ScriptedServer::calls.clear();
    destroyed.clear();
    int spawns = 0;
    // Holds `spawns` by reference, which lives for one pass only; the next pass installs a new
    // hook before it opens a popup, and TearDown removes the last one.
    CFavorReadyAvatar::__Spawn = [&spawns, makes](platform::GameObject& slot, CFavorReadyAvatar::Done done) {
      ++spawns;
      // Even a failed spawn calls `done`, with null, so the popup hears an answer and can finish
      // opening.
      if (!makes) return done(nullptr);
      platform::World& world = *platform::World::Current();
      const auto part = [&world](std::string name, platform::GameObject& parent, glm::vec2 min, glm::vec2 max,
                                 glm::vec4 colour) -> platform::GameObject& {
        platform::GameObject& o = world.CreateObject(std::move(name), &parent);
        auto& rect = world.AddComponent<platform::RectTransform>(o);
        rect.SetAnchorMin(min);
        rect.SetAnchorMax(max);
        // With no extra size the anchors alone set the rectangle: the body spans 0.3 to 0.7 of the
        // slot's width, and the hat reaches 1.05 of the body's height, which is 0.84 of the
        // slot's.
        rect.SetSizeDelta({0, 0});
        world.AddComponent<platform::Image>(o).SetColor(colour);
        return o;
      };
      platform::GameObject& body = part("Avatar", slot, {0.3f, 0.0f}, {0.7f, 0.8f}, {0.2f, 0.5f, 0.9f, 1});
      part("Hat", body, {0.0f, 0.8f}, {1.0f, 1.05f}, {0.9f, 0.2f, 0.2f, 1});
      // Answers before the spawn call returns, so the popup has to accept the figure while still
      // inside that call.
      done(&body);
    };
    FavorMissionReadyPopup_UICtrl* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(spawns, 1);
    EXPECT_TRUE(popup->IsInteractable());
    if (makes) {
      ASSERT_NE(popup->Avatar(), nullptr);
      EXPECT_EQ(popup->Avatar()->Parent(), popup->m_modelView.Get());
      EXPECT_TRUE(popup->Avatar()->ActiveInHierarchy());
      Draw("favor_ready_popup_avatar");
    } else {
      EXPECT_EQ(popup->Avatar(), nullptr);
      // A failed spawn must leave nothing behind in the slot, not even an empty holder object.
      EXPECT_TRUE(popup->m_modelView->Children().empty());
    }
    PomeloGame::MyPoints().SetWithoutDirty(PointKind::FAVOR_MISSION, 1);
    // Played through a real click in both passes: an avatar standing in the popup must not cover
    // the button, and a missing one must not block the start.
    Click(*popup->m_playBtn);
    for (int i = 0; i < 60 && destroyed.empty(); ++i) s.Step(1);
    EXPECT_EQ(ScriptedServer::Count("StartMatch_FM"), 1);
    EXPECT_EQ(destroyed, std::vector<bool>{true});
  }
}

}  // namespace
