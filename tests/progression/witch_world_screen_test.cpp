// The witch world's main screen and ready popup in a town whose server
// calendar the test sets: closed by default; open, the ladder shows the
// stage after the cleared ones as current, and Play starts that stage
// through the server (hearts permitting) and hands it to the stage loader.
#include <gtest/gtest.h>

#include "game/shell/pomelo_helper.h"
#include "platform/ui/rect_transform.h"
#include "progression/witch_world/witch_world_screens.h"
#include "tests/town/world/town_fixture.h"
#include "town/npc/witch_world_timer.h"

namespace {

using namespace std::chrono_literals;

// The server's calendar and the stage start.
class WitchCalendarServer final : public town_test::TownServer {
 public:
  static inline bool open = false;
  static inline bool startOk = true;
  platform::Routine RequestWitchWorldTime(VoidDelegate<bool> cb) override {
    calls.push_back({"RequestWitchWorldTime", ""});
    co_yield platform::WaitNextFrame{};
    CUserWitchInfo& witch = PomeloGame::MyWitchInfo();
    if (open) {
      witch.SetOpen(CPomeloHelper::UtcNow() + 2h);
    } else {
      witch.State = WitchState::CLOSE;
      witch.m_remainStamp = CPomeloHelper::UtcNow() + 5h;
    }
    if (cb) cb(true);
  }
  platform::Routine StartMatch_Witch(std::uint32_t uid, std::vector<PointKind>, VoidDelegate<bool, std::uint32_t> cb) override {
    calls.push_back({"StartMatch_Witch", std::to_string(uid)});
    co_yield platform::WaitNextFrame{};
    if (cb) cb(startOk, startOk ? 5u : 0u);
  }
};

class WitchWorldScreen : public town_test::TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    WitchCalendarServer::open = false;
    WitchCalendarServer::startOk = true;
    WitchWorldHooks::__Reset();
    TownWitchWorldMain_UICtrl::WitchData().clear();
    BootFramework<WitchCalendarServer>();
    platform::GameObject& stack = world().CreateObject("PopupStack");
    world().AddComponent<PomeloPopupUIManager>(stack);
    PomeloGame::MyWitchInfo() = CUserWitchInfo{};
    for (std::uint32_t i = 0; i < 4; ++i) {
      PersistentWitchWorldData row;
      row.m_witchID = 700 + i;
      row.m_title = "ID_WITCH_STAGE_" + std::to_string(i);
      row.m_rewardCount = 1000 * static_cast<int>(i + 1);
      TownWitchWorldMain_UICtrl::WitchData().push_back(row);
    }
    Frames(1);
  }
  void TearDown() override {
    WitchWorldHooks::__Reset();
    TownWitchWorldMain_UICtrl::WitchData().clear();
    MatchGame::SetWitchData(std::nullopt);
    MatchGame::SetViewType(MatchViewType::BASIC);
    TownTest::TearDown();
  }

  // The countdown asks the calendar when it starts.
  void MakeTimer() {
    platform::GameObject& o = world().CreateObject("TownWitchWorldMgr");
    world().AddComponent<TownWitchWorldMgr>(o);
    Frames(4);
  }
  void SetStages(std::vector<bool> cleared) {
    std::vector<CUserWitchStageInfo> stages;
    for (std::size_t i = 0; i < cleared.size(); ++i) stages.emplace_back(700 + static_cast<std::uint32_t>(i), cleared[i]);
    PomeloGame::MyWitchInfo().Stages = stages;
  }

  platform::GameObject& Obj(platform::GameObject& parent, const std::string& name) { return world().CreateObject(name, &parent); }
  TownWitchWorldStagePiece_UICtrl& Piece(TownWitchWorldStagePiece_UICtrl& piece) {
    platform::GameObject& o = piece.GetGameObject();
    piece.m_button = &world().AddComponent<platform::Button>(o);
    piece.m_pointText = &world().AddComponent<platform::Text>(Obj(o, "Points"));
    piece.m_pointPanel = &Obj(o, "PointPanel");
    piece.m_disablePanel = &Obj(o, "Locked");
    piece.m_enablePanel = &Obj(o, "Current");
    piece.m_clearPanel = &Obj(o, "Cleared");
    return piece;
  }
  TownWitchWorldMain_UICtrl& MakeMain() {
    platform::GameObject& root = world().CreateInactiveObject("WitchWorldMain");
    auto& main = world().AddComponent<TownWitchWorldMain_UICtrl>(root);
    main.m_remainTimeText = &world().AddComponent<platform::Text>(Obj(root, "Remain"));
    main.m_witchPointText = &world().AddComponent<platform::Text>(Obj(root, "WitchPoints"));
    main.m_heartTMP = &world().AddComponent<platform::Text>(Obj(root, "Hearts"));
    for (int i = 0; i < 3; ++i) {
      main.m_pieces.emplace_back(&Piece(world().AddComponent<TownWitchWorldStagePiece_UICtrl>(Obj(root, "Piece" + std::to_string(i)))));
    }
    main.m_bigPiece = &static_cast<TownWitchWorldStageBigPiece_UICtrl&>(
        Piece(world().AddComponent<TownWitchWorldStageBigPiece_UICtrl>(Obj(root, "BigPiece"))));
    platform::GameObject& ready = Obj(root, "Ready");
    auto& popup = world().AddComponent<TownWitchWorldReadyPopup_UICtrl>(ready);
    popup.KeptInScene = true;
    popup.m_playBtn = &world().AddComponent<platform::Button>(Obj(ready, "Play"));
    popup.m_closeBtn = &world().AddComponent<platform::Button>(Obj(ready, "Close"));
    popup.m_title = &world().AddComponent<platform::Text>(Obj(ready, "Title"));
    world().SetActive(ready, false);
    main.m_readyUI = &popup;
    world().SetActive(root, true);
    Frames(1);
    return main;
  }
  enum class S { Cleared, Locked, Current, Hidden };
  std::vector<S> Ladder(const TownWitchWorldMain_UICtrl& main) {
    std::vector<S> out;
    std::vector<const TownWitchWorldStagePiece_UICtrl*> all;
    for (const auto& p : main.m_pieces) all.push_back(p.Get());
    all.push_back(main.m_bigPiece.Get());
    for (const auto* p : all) {
      out.push_back(!p->GetGameObject().ActiveSelf() ? S::Hidden
                    : p->m_clearPanel->ActiveSelf()  ? S::Cleared
                    : p->m_enablePanel->ActiveSelf() ? S::Current
                                                     : S::Locked);
    }
    return out;
  }
};

TEST_F(WitchWorldScreen, TheWorldIsClosedUntilTheCalendarOpensIt) {
  MakeTimer();
  EXPECT_GE(RecordingServer::Count("RequestWitchWorldTime"), 1);
  EXPECT_FALSE(TownWitchWorldMgr::IsOpen());
  SetStages({true, true, false, false});
  TownWitchWorldMain_UICtrl& main = MakeMain();
  main.CheckOpen();
  EXPECT_TRUE(main.IsShutdown());
  EXPECT_EQ(main.m_remainTimeText->GetText(), "00:00:00");
  EXPECT_EQ(Ladder(main), std::vector<S>(4, S::Hidden));

  // The next town entry finds the calendar open.
  WitchCalendarServer::open = true;
  world().Destroy(TownWitchWorldMgr::Inst()->GetGameObject());
  Frames(1);
  PomeloGame::MyWitchInfo().m_remainStamp = platform::kMinStamp;
  MakeTimer();
  EXPECT_TRUE(TownWitchWorldMgr::IsOpen());
  main.CheckOpen();
  EXPECT_FALSE(main.IsShutdown());
}

TEST_F(WitchWorldScreen, TheStageAfterTheClearedOnesIsCurrentAndTheOthersLocked) {
  WitchCalendarServer::open = true;
  MakeTimer();
  ASSERT_TRUE(TownWitchWorldMgr::IsOpen());
  TownWitchWorldMain_UICtrl& main = MakeMain();
  struct Case {
    std::vector<bool> cleared;
    std::vector<S> ladder;
    std::optional<std::size_t> current;
  };
  for (const Case& c : std::vector<Case>{
           {{false, false, false, false}, {S::Current, S::Locked, S::Locked, S::Locked}, 0},
           {{true, true, false, false}, {S::Cleared, S::Cleared, S::Current, S::Locked}, 2},
           {{true, true, true, false}, {S::Cleared, S::Cleared, S::Cleared, S::Current}, 3},
           {{true, true, true, true}, {S::Cleared, S::Cleared, S::Cleared, S::Cleared}, std::nullopt}}) {
    SetStages(c.cleared);
    main.CheckOpen();
    EXPECT_EQ(Ladder(main), c.ladder);
    EXPECT_EQ(main.CurrentStage(), c.current);
  }
  SetStages({true, true, false, false});
  main.CheckOpen();
  EXPECT_EQ(main.m_pieces[2]->m_pointText->GetText(), "3,000");
  EXPECT_TRUE(main.m_pieces[2]->m_button->IsInteractable());
  EXPECT_FALSE(main.m_pieces[1]->m_button->IsInteractable());
  EXPECT_FALSE(main.m_pieces[1]->m_pointPanel->ActiveSelf());
  EXPECT_TRUE(main.m_pieces[2]->m_pointPanel->ActiveSelf());
}

TEST_F(WitchWorldScreen, PlayWithHeartsStartsTheCurrentStageAndHandsItToTheLoader) {
  WitchCalendarServer::open = true;
  MakeTimer();
  SetStages({true, true, false, false});
  std::optional<std::uint32_t> loaded;
  WitchWorldHooks::__LoadStage = [&loaded](const PersistentWitchWorldData& row) { loaded = row.m_witchID; };
  PomeloGame::MyPoints().Set(PointKind::HEART, 3);
  TownWitchWorldMain_UICtrl& main = MakeMain();
  main.CheckOpen();
  main.CheckOpen();  // a second check lays out again without a second subscription
  main.m_pieces[2]->m_button->OnClick().Invoke();
  Frames(5);
  TownWitchWorldReadyPopup_UICtrl& ready = *main.m_readyUI.Get();
  ASSERT_TRUE(ready.GetGameObject().ActiveSelf());
  ready.m_playBtn->OnClick().Invoke();
  ready.m_playBtn->OnClick().Invoke();
  Frames(5);
  EXPECT_EQ(RecordingServer::Count("StartMatch_Witch"), 1);
  EXPECT_EQ(RecordingServer::calls.back().arg, "702");
  EXPECT_EQ(loaded, 702u);
  EXPECT_EQ(MatchGame::ViewType(), MatchViewType::WITCH);
  ASSERT_NE(MatchGame::WitchData(), nullptr);
  EXPECT_EQ(MatchGame::WitchData()->m_witchID, 702u);
}

TEST_F(WitchWorldScreen, PlayWithoutHeartsAsksForTheHeartShopAndARefusedStartLoadsNothing) {
  WitchCalendarServer::open = true;
  MakeTimer();
  SetStages({false, false, false, false});
  bool loaded = false;
  WitchWorldHooks::__LoadStage = [&loaded](const PersistentWitchWorldData&) { loaded = true; };
  PomeloGame::MyPoints().Set(PointKind::HEART, 0);
  TownWitchWorldMain_UICtrl& main = MakeMain();
  main.CheckOpen();
  main.m_pieces[0]->m_button->OnClick().Invoke();
  Frames(5);
  TownWitchWorldReadyPopup_UICtrl& ready = *main.m_readyUI.Get();
  ready.m_playBtn->OnClick().Invoke();
  Frames(3);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{game_framework::Shown("#ID_HEART_LACK")}));
  EXPECT_EQ(RecordingServer::Count("StartMatch_Witch"), 0);
  ASSERT_TRUE(PressBox(game_framework::Shown("#ID_HEART_LACK"), 1));
  EXPECT_FALSE(ready.IsStarting());

  PomeloGame::MyPoints().Set(PointKind::HEART, 1);
  WitchCalendarServer::startOk = false;
  ready.m_playBtn->OnClick().Invoke();
  Frames(5);
  EXPECT_EQ(RecordingServer::Count("StartMatch_Witch"), 1);
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(ready.IsStarting());
  EXPECT_NE(MatchGame::ViewType(), MatchViewType::WITCH);
}

}  // namespace
