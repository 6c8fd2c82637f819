// The regular ready popup over a stage, spawned from its shipped layout:
// the start with the chosen boosters and the jump rule, a refused start,
// closing, the figure's cycle, the chapter progress and the magic spheres.
#include <gtest/gtest.h>

#include "framework/foundation/localization/localization_types.h"
#include "ui/common/common_ui_types.h"
#include "match/logic/match_game.h"
#include "match/screens/ready/basic_match_ready_popup.h"
#include "match/screens/ready/ready_inventory.h"
#include "match/screens/ready/result_ready_listeners.h"
#include "platform/object/world.h"
#include "tests/match/screens/result_kit.h"
#include "tests/match/screens/figure_trail.h"
#include "tests/support/log_recorder.h"

using result_kit::ScriptedServer;

namespace {

// Writes down the name of each event in the order it arrives. IsCustomClose is a question and not
// an event, so it leaves no entry and the tests can compare `calls` as a whole.
struct RecordingListener final : IBasicMatchReadyListener {
  explicit RecordingListener(bool custom) : custom(custom) {}
  bool IsCustomClose() const override { return custom; }
  void OnEnable() override { calls.emplace_back("OnEnable"); }
  void OnOpened() override { calls.emplace_back("OnOpened"); }
  void OpenInventory() override { calls.emplace_back("OpenInventory"); }
  void OnClickedClose() override { calls.emplace_back("OnClickedClose"); }
  void LoadMatch(const CMatchStageDataPtr& data, MatchAssistant a) override {
    // Keeps what the popup handed over, so a test can check that it is the very stage pointer
    // given to the game and the assistant of its row.
    calls.emplace_back("LoadMatch");
    loaded = data;
    assistant = a;
  }
  bool custom;
  std::vector<std::string> calls;
  CMatchStageDataPtr loaded;
  MatchAssistant assistant = MatchAssistant::KESTI;
};

// The inventory's state is static and would leak from one test to the next, so it is reset both
// before and after each one.
class ReadyPopup : public ::testing::Test {
 protected:
  ReadyPopup() : s(modes_kit::RegularStage(20, {modes_kit::GoalOf(3, 1, {0})})) {
    RegisterLocalizationTypes();
    RegisterCommonUiTypes();
    CReadyInventory::__Reset();
  }
  ~ReadyPopup() override { CReadyInventory::__Reset(); }

  // The player at stage `current` (cleared up to `completed`) of a table
  // of `rows`, with the stage's assistant; the popup opened and at rest.
  BasicMatchReadyPopup_UICtrl* Open(int current, int completed, int rows, int assistant = 0, bool custom = false) {
    // The stage is opened on the first call only; a test may call Open again for another popup in
    // the same world.
    if (!opened && !(opened = s.Open())) return nullptr;
    CMyUserInfo& me = PomeloGame::MyUserInfo();
    // Stage numbers are zero-based here. Open(5, 9, 300) means that stages 0 to 9 are cleared, the
    // player's progress is at 10 and stage 5, labelled "06", is about to be played.
    me.MatchStage = completed + 1;
    me.CurrentMatchStage = current;
    me.CompletedMatchStage = completed;
    CPersistentBasicMatchData row;
    row.m_assistant = static_cast<MatchAssistant>(assistant);
    stage = modes_kit::RegularStage(20, {modes_kit::GoalOf(3, 1, {0})});
    PomeloGame::__SetUserBasicMatchInfo(CUserBasicMatchInfo(row, stage), rows);
    // Each opening gets a listener of its own, so its calls start empty and a second popup's
    // events do not mix with the first one's.
    listener = std::make_shared<RecordingListener>(custom);
    result_ready::OpenReadyPopup([this](PomeloPopupUIOpalComponent&) { return listener; }, false);
    for (int i = 0; i < 300 && !AtRest(); ++i) s.Step(1);
    return AtRest() ? popup.Get() : nullptr;
  }
  // Looks the popup up by scanning the roots, but only while the reference is empty. A test that
  // opens a second popup therefore clears `popup` first. At rest means found, active in the
  // hierarchy and no transition running in the popup manager.
  bool AtRest() {
    if (popup.Get() == nullptr) {
      s.World().ForEachRoot([&](platform::GameObject& root) {
        for (auto* p : root.GetComponentsInChildren<BasicMatchReadyPopup_UICtrl>(false)) popup = p;
      });
    }
    return popup.Get() != nullptr && popup->GetGameObject().ActiveInHierarchy() &&
           !PomeloPopupUIManager::Inst()->IsTransiting();
  }
  TownMatchBoosterPiece_UICtrl& Slot(int i) { return *popup->BoosterPanel->Pieces[static_cast<std::size_t>(i)].Get(); }

  result_kit::CResultStage s;
  std::shared_ptr<RecordingListener> listener;
  CMatchStageDataPtr stage;
  // Reads as null once the popup is destroyed, which is how the tests wait for it to go away.
  platform::Ref<BasicMatchReadyPopup_UICtrl> popup;
  bool opened = false;
};

// A stage up to and including the last cleared one is a jump: 4 and 9 after 9 are, 10 after 9 is
// not. The last row is the exception: 299 of 300 is not a jump although it is cleared. With
// nothing cleared (-1) stage 0 is no jump either.
TEST(ReadyJumpFlag, AClearedStageIsAJumpExceptTheLastOnePlayedAgain) {
  struct Case {
    int current, completed, rows;
    bool jump;
  };
  for (const Case& c : {Case{4, 9, 300, true}, Case{10, 9, 300, false}, Case{299, 299, 300, false},
                        Case{9, 9, 300, true}, Case{0, -1, 300, false}}) {
    EXPECT_EQ(BasicMatchReadyPopup_UICtrl::IsJump(c.current, c.completed, c.rows), c.jump)
        << c.current << " after " << c.completed << " of " << c.rows;
  }
}

TEST_F(ReadyPopup, PlaySendsTheChosenBoostersAndHandsTheStageOverWithTheGrantedBits) {
  PomeloGame::MyPoints().Set(PointKind::BOOSTER_AIRPLANE, 2);
  PomeloGame::MyPoints().Set(PointKind::BOOSTER_MIRROR_BALL, 1);
  // Stage 6, replayed after stage 10: no booster's unlock step plays there.
  ASSERT_NE(Open(5, 9, 300), nullptr);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"OnEnable", "OnOpened"}));
  EXPECT_EQ(popup->m_stageUI->m_stageText->GetText(), "06");
  ASSERT_FALSE(popup->BoosterPanel->IsTutorial());
  Slot(0).SelectBtn->OnClick().Invoke();  // airplane
  Slot(2).SelectBtn->OnClick().Invoke();  // mirror ball
  // Each booster kind sets the bit of its own number: kinds 3 and 4 give 8 + 16 = 24, which is
  // 0x18. The server sees the same two as "3,4".
  EXPECT_EQ(popup->BoosterPanel->GetBoosterBit(), 0x18u);
  ScriptedServer::startAnswers = {{true, 0x18u}};
  // Set to another view beforehand so that the check below proves the start itself puts the basic
  // view back.
  MatchGame::SetViewType(MatchViewType::WITCH);
  popup->PlayBtn->OnClick().Invoke();
  for (int i = 0; i < 60 && popup.Get() != nullptr; ++i) s.Step(1);
  ASSERT_EQ(ScriptedServer::Count("StartMatch"), 1);
  // The stage is sent zero-based, and since 5 is not above 9 and is not the last row, the start
  // goes out as a jump.
  EXPECT_EQ(ScriptedServer::calls.back().args, (std::vector<std::string>{"3,4", "5", "jump"}));
  EXPECT_EQ(listener->calls.back(), "LoadMatch");
  EXPECT_EQ(listener->loaded, stage);
  EXPECT_EQ(MatchGame::ViewType(), MatchViewType::BASIC);
  EXPECT_EQ(MatchGame::m_boosterPassiveBits, 0x18u);
  EXPECT_EQ(popup.Get(), nullptr) << "the popup is gone after the hand-over";
}

TEST_F(ReadyPopup, DuringABoosterUnlockTheStartSendsNoBoostersAndKeepsThePanelsBits) {
  PomeloGame::MyPoints().Set(PointKind::BOOSTER_BOMB_MISSILE, 1);
  // Stage 5 unlocks the bomb with missile.
  ASSERT_NE(Open(4, 9, 300), nullptr);
  ASSERT_TRUE(popup->BoosterPanel->IsTutorial()) << "an unlock step is pending";
  Slot(1).SelectBtn->OnClick().Invoke();
  // The server grants no bits at all, so the 0x100 found in the game afterwards can only have come
  // from the panel's own selection.
  ScriptedServer::startAnswers = {{true, 0u}};
  popup->PlayBtn->OnClick().Invoke();
  for (int i = 0; i < 60 && popup.Get() != nullptr; ++i) s.Step(1);
  ASSERT_EQ(ScriptedServer::Count("StartMatch"), 1);
  EXPECT_EQ(ScriptedServer::calls.back().args[0], "");
  EXPECT_EQ(MatchGame::m_boosterPassiveBits, 0x100u) << "the stage starts with the chosen booster all the same";
}

TEST_F(ReadyPopup, ARefusedStartLeavesThePopupOpenToTryAgain) {
  ASSERT_NE(Open(10, 9, 300), nullptr);
  // The answers are taken in order, one for each click on play: the first is refused, the second
  // accepted.
  ScriptedServer::startAnswers = {{false, 0u}, {true, 0u}};
  popup->PlayBtn->OnClick().Invoke();
  // The scripted answer arrives a frame after the request, so five frames are enough for the
  // refusal to reach the popup.
  s.Step(5);
  ASSERT_NE(popup.Get(), nullptr);
  EXPECT_TRUE(popup->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(ScriptedServer::calls.back().args, (std::vector<std::string>{"", "10", "pre"}));
  EXPECT_EQ(std::count(listener->calls.begin(), listener->calls.end(), "LoadMatch"), 0);
  popup->PlayBtn->OnClick().Invoke();
  for (int i = 0; i < 60 && popup.Get() != nullptr; ++i) s.Step(1);
  EXPECT_EQ(ScriptedServer::Count("StartMatch"), 2);
  EXPECT_EQ(listener->calls.back(), "LoadMatch");
}

// With a custom close the listener is told and the popup's entry stays on the stack, so the count
// is unchanged. With a stack close the count drops by one and the listener hears nothing.
TEST_F(ReadyPopup, ACustomCloseHandsOverAfterItsOwnAnimationAndAStackCloseDoesNot) {
  for (const bool custom : {true, false}) {
    SCOPED_TRACE(custom);
    // Forgets the popup of the case before, so that AtRest searches for the new one.
    popup = nullptr;
    ASSERT_NE(Open(1, 0, 3, 0, custom), nullptr);
    // Counted while the popup is open, so the number includes the popup itself.
    const std::size_t onStack = PomeloPopupUIManager::Inst()->Count();
    popup->CloseBtn->OnClick().Invoke();
    for (int i = 0; i < 60 && popup.Get() != nullptr; ++i) s.Step(1);
    EXPECT_EQ(popup.Get(), nullptr);
    const bool told = std::count(listener->calls.begin(), listener->calls.end(), "OnClickedClose") == 1;
    EXPECT_EQ(told, custom);
    EXPECT_EQ(PomeloPopupUIManager::Inst()->Count(), custom ? onStack : onStack - 1);
    if (custom) PomeloPopupUIManager::Inst()->Closer();  // leave the stack empty for the next case
    s.Step(20);
  }
}

TEST_F(ReadyPopup, TheFigureGreetsActsAndThinksAfterAMinuteWithoutATouch) {
  ASSERT_NE(Open(1, 0, 3, 0), nullptr);
  AssistantModelCtrl* figure = popup->Figure();
  ASSERT_NE(figure, nullptr) << "the stage's assistant is shown";
  ASSERT_FALSE(figure->m_animators.empty());
  platform::Animator& animator = *figure->m_animators.front().Get();
  EXPECT_TRUE(popup->m_assistPanel->ActiveSelf());
  test_support::StateTrail trail(animator);
  const auto frame = [this] { s.Step(1); };
  // The first 1200 frames cover the greeting and the acts; the 3600 that follow let the minute
  // without a touch run out.
  trail.Follow(60 * 20, frame);
  figure_trail::ExpectOpening(trail);
  trail.Follow(60 * 60, frame);
  EXPECT_EQ(trail.Last(), "Think") << "a minute without a touch: the think pose loops";
  EXPECT_TRUE(animator.GetBool("IsThink"));
  // Stands in for the player's touch: it restarts the idle clock, which has to lead the figure out
  // of the looping think pose.
  popup->resetIdleTime();
  trail.Follow(60, frame);
  figure_trail::ExpectThinkEnded(trail, animator);
  EXPECT_EQ(trail.Last(), "Idle") << "and the figure idles again";
}

// Closed for the inventory, the popup stays while its figure is hidden: the
// figure's acting stops with it (no clip is started on a hidden figure) and
// starts again with a greeting when the popup shows again.
TEST_F(ReadyPopup, AHiddenFigureActsNoMoreAndGreetsAgainWhenThePopupShows) {
  ASSERT_NE(Open(1, 0, 3, 0), nullptr);
  AssistantModelCtrl* figure = popup->Figure();
  ASSERT_NE(figure, nullptr);
  s.Step(60 * 5);  // greeted, idling
  LogRecorder log;
  // The click has to come before CloseUI: it is what makes the close one for the inventory, which
  // hides the popup instead of destroying it.
  popup->m_inventoryBtn->OnClick().Invoke();
  popup->CloseUI();
  for (int i = 0; i < 30 && PomeloPopupUIManager::Inst()->IsTransiting(); ++i) s.Step(1);
  ASSERT_NE(popup.Get(), nullptr) << "closing for the inventory keeps the popup";
  EXPECT_FALSE(figure->GetGameObject().ActiveInHierarchy());
  s.Step(60 * 30);  // long enough for several acts
  EXPECT_EQ(log.Count("is not active; the routine was not started"), 0);
  popup->OpenUI();
  for (int i = 0; i < 120 && !AtRest(); ++i) s.Step(1);
  ASSERT_TRUE(AtRest());
  // The figure is the same object as before the visit, so the greeting counted below comes from
  // restarted acting and not from a newly spawned figure.
  ASSERT_EQ(popup->Figure(), figure);
  test_support::StateTrail trail(*figure->m_animators.front().Get());
  trail.Follow(60 * 20, [this] { s.Step(1); });
  EXPECT_EQ(trail.Count("Hello"), 1) << ::testing::PrintToString(trail.States());
  // rfind with position 0 compares the start of the name only, so any act whose state begins with
  // "Act_0" is accepted, as is the idle pose between acts.
  EXPECT_EQ(trail.Last().rfind("Act_0", 0) == 0 || trail.Last() == "Idle", true) << trail.Last();
  CReadyInventory::__Close();
  EXPECT_EQ(log.Count("is not active; the routine was not started"), 0);
}

TEST_F(ReadyPopup, AStageWithoutAnAssistantShowsNoFigureAndStartsWithNone) {
  // Assistant 5 is a value without a figure to show. It is still handed to LoadMatch unchanged and
  // not replaced by a default.
  ASSERT_NE(Open(1, 0, 3, 5), nullptr);
  EXPECT_EQ(popup->Figure(), nullptr);
  EXPECT_FALSE(popup->m_assistPanel->ActiveSelf());
  popup->PlayBtn->OnClick().Invoke();
  for (int i = 0; i < 60 && popup.Get() != nullptr; ++i) s.Step(1);
  EXPECT_EQ(listener->assistant, static_cast<MatchAssistant>(5));
}

TEST_F(ReadyPopup, AnInventoryVisitRespawnsTheFigureOnlyForTheShownAssistantsNewSkin) {
  ASSERT_NE(Open(1, 0, 3, 0), nullptr);
  ASSERT_EQ(popup->FigureSpawns(), 1);
  struct Case {
    MatchAssistant kind;
    std::uint32_t skin;
    int spawns;
  };
  // The cases run on one popup and the spawn count adds up. A skin for an assistant that is not
  // shown leaves it at 1, so does skin 0 for the shown one, and only skin 201 for the shown one
  // brings it to 2.
  for (const Case& c : {Case{MatchAssistant::TIRSA, 301, 1}, Case{MatchAssistant::POMELO, 0, 1},
                        Case{MatchAssistant::POMELO, 201, 2}}) {
    popup->m_inventoryBtn->OnClick().Invoke();
    // The choice is applied while the inventory visit is under way; the popup takes it into
    // account when it opens again.
    CReadyInventory::__Apply(c.kind, c.skin);
    popup->CloseUI();
    for (int i = 0; i < 30 && PomeloPopupUIManager::Inst()->IsTransiting(); ++i) s.Step(1);
    ASSERT_NE(popup.Get(), nullptr) << "closing for the inventory keeps the popup";
    popup->OpenUI();
    for (int i = 0; i < 120 && !AtRest(); ++i) s.Step(1);
    ASSERT_TRUE(AtRest());
    EXPECT_EQ(popup->FigureSpawns(), c.spawns) << static_cast<int>(c.kind) << " skin " << c.skin;
    CReadyInventory::__Close();
  }
}

TEST_F(ReadyPopup, TheChapterBarMeasuresFromThePreviousChapterAndFillsWithoutANextOne) {
  CUserChapterInfo& next = PomeloGame::UserNextChapterInfo();
  PersistentChapter chapter;
  chapter.MatchStage = 20;
  chapter.EpisodeUID = 1;
  chapter.Name = "ID_CHAPTER_TEST";
  next.ChapterIndex = 0;
  next.PersistentData = chapter;
  // Stages are measured from the previous chapter's end, and the first chapter has none, so the
  // bar shows 5 of 20, which is 0.25. The chapter is filled in before opening so that the popup
  // finds it there.
  ASSERT_NE(Open(4, 4, 300), nullptr);  // the player's progress is stage 5
  EXPECT_EQ(popup->m_episodeStageText->GetText(), "20");
  EXPECT_EQ(popup->m_episodeNumText->GetText(), "Episode 1");
  EXPECT_FLOAT_EQ(popup->m_episodeSlider->FillAmount(), 0.25f);
}

TEST_F(ReadyPopup, WithoutANextChapterTheBarIsFullAndReadsMax) {
  // A default chapter info means that there is no next chapter. The text then reads MAX and the
  // bar is full.
  PomeloGame::UserNextChapterInfo() = CUserChapterInfo{};
  ASSERT_NE(Open(1, 0, 3), nullptr);
  EXPECT_FLOAT_EQ(popup->m_episodeSlider->FillAmount(), 1.0f);
  EXPECT_EQ(popup->m_episodeStageText->GetText(), "MAX");
  EXPECT_TRUE(popup->IsLoaded()) << "the preparation still completes";
}

TEST_F(ReadyPopup, TheSpheresLightOnePipEachAndTheCountFollows) {
  PomeloGame::MyPoints().Set(PointKind::MAGIC_SPHERE, 3);
  ASSERT_NE(Open(1, 0, 3), nullptr);
  ASSERT_EQ(popup->m_magicSphereGauges.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(popup->m_magicSphereGauges[i]->ActiveSelf(), i < 3) << i;
  EXPECT_EQ(popup->m_magicSphereCountText->GetText(), "x3");
  // No frame is stepped between this change and the checks, so the gauges and the count must
  // follow the points within the call itself.
  PomeloGame::MyPoints().Set(PointKind::MAGIC_SPHERE, 1);
  EXPECT_FALSE(popup->m_magicSphereGauges[1]->ActiveSelf());
  EXPECT_EQ(popup->m_magicSphereCountText->GetText(), "x1");
}

}  // namespace
