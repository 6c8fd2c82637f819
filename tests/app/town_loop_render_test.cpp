// The whole loop drawn offscreen from a fresh data folder, every step taken
// with an injected touch where the player would touch: the title, the
// sign-in panel's guest button, the account creation, the first tutorial
// steps (the town's play button pressed through its cut-out, stage 1's
// scripted swap), the ready popup's start, stage 1 won by swipes on the
// board, the result screen's way back and the town again. Each step's
// picture is written as a PNG and must not be blank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "match/logic/match_input.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/event_system.h"
#include "story/tutorial/board_steps.h"
#include "story/tutorial/tutorial_mgr.h"
#include "tests/app/road_fixture.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"

namespace {

// Screen points from the bottom left: a tutorial step's speech box at the
// top of the screen, and the town's play button in the bottom bar.
const glm::vec2 kStepSpeechBox{360.0f, 940.0f};
const glm::vec2 kTownPlayButton{360.0f, 170.0f};

class TownLoopDrawn : public stage_road::CRoadTest {
 protected:
  TownLoopDrawn() : CRoadTest("pomelo_town_loop_drawn") {}
  void SetUp() override {
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
    m_shots = std::filesystem::path(::testing::TempDir()) / "town_loop";
    std::filesystem::create_directories(m_shots);
    std::string error;
    m_backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
    ASSERT_NE(m_backend, nullptr) << error;
    ASSERT_TRUE(road.Start());
  }
  void TearDown() override {
    road.Stop();
    m_backend.reset();
    platform::UiEvents::Reset();
  }

  // Draws the frame, writes it as `name`.png and checks that it shows more
  // than a cleared screen: at least a few colours, none covering it all.
  void Shot(const std::string& name) {
    m_backend->DrawScene();
    std::vector<std::uint8_t> rgba;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(m_backend->ReadPixels(&rgba, &w, &h));
    const std::string file = (m_shots / (name + ".png")).string();
    std::string error;
    ASSERT_TRUE(m_backend->SavePng(file, &error)) << error;
    std::set<std::uint32_t> colours;
    std::size_t sameAsFirst = 0;
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    for (std::size_t i = 0; i < pixels; ++i) {
      const std::uint8_t* p = &rgba[i * 4];
      // Quantised, so anti-aliased edges alone do not count as content.
      colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
      sameAsFirst += p[0] == rgba[0] && p[1] == rgba[1] && p[2] == rgba[2];
    }
    EXPECT_GE(colours.size(), 3u) << file << " is blank";
    EXPECT_LT(sameAsFirst, pixels * 98 / 100) << file << " is one colour";
    shots.push_back(file);
  }

  // A screen point where the pointer routing reaches `target` (or a child
  // of it); none when it is covered or off screen.
  static std::optional<glm::vec2> OnScreen(const platform::GameObject& target) {
    for (int y = 4; y < 1280; y += 8) {
      for (int x = 4; x < 720; x += 8) {
        const platform::Graphic* hit = platform::UiEvents::Raycast({x, y});
        for (const platform::GameObject* o = hit != nullptr ? &hit->GetGameObject() : nullptr; o != nullptr;
             o = o->Parent()) {
          if (o == &target) return glm::vec2(x, y);
        }
      }
    }
    return std::nullopt;
  }
  static bool Held() {
    return CutSceneMgr::IsExist() && CutSceneMgr::Inst()->Pauser() != nullptr && CutSceneMgr::Inst()->Pauser()->IsPaused();
  }
  ::testing::AssertionResult Tap(const platform::GameObject* target, const char* what) {
    if (target == nullptr) return ::testing::AssertionFailure() << what << " does not exist";
    const std::optional<glm::vec2> at = OnScreen(*target);
    if (!at) return ::testing::AssertionFailure() << what << " is nowhere on screen";
    Touch(*at);
    return ::testing::AssertionSuccess();
  }
  // A swipe from one block towards its neighbour, half a cell past it: a
  // swipe shorter than the detection length (more than a cell here) is none.
  void Swipe(const MatchBlock& from, const MatchBlock& to) {
    // The board's screen mapping follows its camera once a touch is down;
    // the first swipe needs it before.
    CMatchScreenSpace::FollowMainCamera();
    const glm::vec2 a = CMatchScreenSpace::WorldToScreen(from.GetGameObject().WorldPosition());
    const glm::vec2 b = CMatchScreenSpace::WorldToScreen(to.GetGameObject().WorldPosition());
    platform::Input::SetTouches({platform::Touch{0, platform::TouchPhase::Began, a}});
    road.runtime->Step();
    const glm::vec2 end = a + (b - a) * 1.5f;
    for (int i = 1; i <= 4; ++i) {
      platform::Input::SetTouches({platform::Touch{0, platform::TouchPhase::Moved, a + (end - a) * (i / 4.0f)}});
      road.runtime->Step();
    }
    platform::Input::SetTouches({platform::Touch{0, platform::TouchPhase::Ended, end}});
    road.runtime->Step();
    platform::Input::SetTouches({});
  }
  // Plays the loaded stage by swiping the hint's move each turn.
  bool PlayBySwipes(std::string* why) {
    if (!road.StepUntil([&] {
          return PomeloLogic::Inst() != nullptr && !OpalSceneSYS::IsLoading() && __LOGIC_::IsPlaying() &&
                 __MODE_::IsStarted();
        })) {
      *why = "the stage never played";
      return false;
    }
    Shot("06_stage");
    const auto decided = [&] { return stage_road::CStageRoad::Won() || stage_road::CStageRoad::Lost(); };
    int unanswered = 0;
    for (int action = 0; action < 600 && !decided(); ++action) {
      // Stage 1's tutorial step lets only its scripted swap through, once
      // its line has been shown: the player makes that one first.
      TutorialRayFilter_MatchSwapH* scripted = road.Find<TutorialRayFilter_MatchSwapH>();
      if (scripted != nullptr && scripted->IsArmed() &&
          (!scripted->m_pauser || !scripted->m_pauser->IsPaused())) {
        road.runtime->Step(5);
        continue;
      }
      const bool scriptedNow = scripted != nullptr && scripted->IsArmed();
      const CHintInfoPtr hint = scriptedNow || __MODE_::IsPendingResultDecision() || __LOGIC_::LockUserInput.IsON()
                                    ? nullptr
                                    : PomeloDB::Ext()->GetHint();
      MatchBlock* first = nullptr;
      MatchBlock* second = nullptr;
      if (scriptedNow) {
        CGrid* a = PomeloLogic::Inst()->Board()->Item(scripted->m_points[0]);
        CGrid* b = PomeloLogic::Inst()->Board()->Item(scripted->m_points[1]);
        first = a != nullptr ? a->Block<MatchBlock>() : nullptr;
        second = b != nullptr ? b->Block<MatchBlock>() : nullptr;
        if (first != nullptr && second != nullptr && swipesTaken == 0) Shot("06_stage_tutorial");
        ++scriptedSwipes;
      } else if (hint) {
        CGrid* a = PomeloLogic::Inst()->Board()->Item(hint->m_point);
        CGrid* b = PomeloLogic::Inst()->Board()->Item(MatchPointHelper::Navigate(hint->m_point, hint->m_direction));
        first = a != nullptr ? a->Block<MatchBlock>() : nullptr;
        second = b != nullptr ? b->Block<MatchBlock>() : nullptr;
      }
      if (first == nullptr || second == nullptr) {
        road.runtime->Step(10);
        continue;
      }
      const CPoint firstAt = first->Point();
      const platform::Ref<MatchBlock> moved(first);
      const glm::vec3 was = first->GetGameObject().WorldPosition();
      Swipe(*first, *second);
      road.runtime->Step(20);
      if (moved.Get() != nullptr && moved->Point().m_row == firstAt.m_row && moved->Point().m_col == firstAt.m_col && moved->GetGameObject().WorldPosition() == was &&
          !decided()) {
        if (++unanswered > 20) {
          *why = "the board did not answer the swipes";
          return false;
        }
      } else {
        ++swipesTaken;
      }
      auto settled = std::make_shared<bool>(false);
      __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [settled] { *settled = true; });
      if (!road.StepUntil([&] { return *settled; })) {
        *why = "the board did not settle";
        return false;
      }
    }
    if (!road.StepUntil(decided, 4000)) {
      *why = "no decision";
      return false;
    }
    return stage_road::CStageRoad::Won();
  }
  bool MenuReady() {
    return TownMainUI::IsExist() && TownMainUI::Ext()->TownMenuUI() != nullptr &&
           TownMainUI::Ext()->TownMenuUI()->IsStable() && TownManager::IsExist() &&
           TownManager::Inst()->IsMainAction() && !OpalSceneSYS::IsLoading();
  }

  std::vector<std::string> shots;
  int swipesTaken = 0;
  int scriptedSwipes = 0;

 private:
  std::filesystem::path m_shots;
  std::unique_ptr<platform::SdlBackend> m_backend;
};

TEST_F(TownLoopDrawn, AFreshFolderReachesTheTownWinsStageOneBySwipesAndComesBack) {
  ASSERT_TRUE(road.StepUntil([&] {
    TitleLogic* title = road.Find<TitleLogic>();
    return road.Loaded("Title") && title != nullptr && title->m_touchBtn->IsInteractable();
  }));
  road.runtime->Step(30);
  Shot("01_title");
  ASSERT_TRUE(Tap(&road.Find<TitleLogic>()->m_touchBtn->GetGameObject(), "the title's touch"));

  ASSERT_TRUE(road.StepUntil([&] {
    PomeloAuth_UICtrl* panel = road.Find<PomeloAuth_UICtrl>();
    return panel != nullptr && panel->GetGameObject().ActiveInHierarchy();
  })) << "the sign-in panel never showed";
  road.runtime->Step(30);
  Shot("02_sign_in");
  ASSERT_TRUE(Tap(road.Find<PomeloAuth_UICtrl>()->m_guestBtn.Get(), "the guest button"));

  ASSERT_TRUE(road.StepUntil([&] { return road.Loaded("CreateUser") && road.Find<CreateUserLogic>() != nullptr; }));
  road.runtime->Step(30);
  CreateUserLogic* create = road.Find<CreateUserLogic>();
  create->m_input->SetText("Mina");
  Shot("03_create_user");
  ASSERT_TRUE(Tap(&create->m_createBtn->GetGameObject(), "the create button"));

  // The town's first tutorial step: its line read with a tap on its speech
  // box, then the play button pressed through its cut-out.
  ASSERT_TRUE(road.StepUntil([&] {
    // The opening after the account's creation and the story's first
    // chapter are skipped.
    if (CutSceneMgr::IsExist() && (dynamic_cast<CutSceneLogic_CreateUser*>(CutSceneMgr::Inst()->Logic()) != nullptr ||
                                   dynamic_cast<CutSceneLogic_Episode*>(CutSceneMgr::Inst()->Logic()) != nullptr)) {
      stage_road::CStageRoad::SkipCutScene();
    }
    return road.Loaded("Tutorial_1-1") && Held();
  }, 6000)) << "the town's first tutorial step never held";
  road.runtime->Step(10);
  Shot("04_town_tutorial");
  Touch(kStepSpeechBox);
  ASSERT_TRUE(road.StepUntil(Held));
  Touch(kTownPlayButton);
  ASSERT_TRUE(road.StepUntil([&] {
    TownLogic* town = road.Find<TownLogic>();
    return town != nullptr && town->Finished() && !OpalSceneSYS::IsLoading() && !road.Loaded("Tutorial_1-1");
  }, 6000)) << "the town never finished";

  bool won = false;
  for (int attempt = 0; attempt < 4 && !won; ++attempt) {
    SCOPED_TRACE(attempt);
    TownMenu_UICtrl* menu = TownMainUI::Ext()->TownMenuUI();
    if (attempt > 0) {
      ASSERT_TRUE(road.StepUntil([&] { return MenuReady(); }, 600));
      ASSERT_TRUE(Tap(&menu->MatchReadyBtn->GetGameObject(), "the play button"));
    }
    ASSERT_TRUE(road.StepUntil([&] {
      const BasicMatchReadyPopup_UICtrl* popup = menu->ReadyPopup();
      return popup != nullptr && popup->GetGameObject().ActiveInHierarchy() &&
             !PomeloPopupUIManager::Inst()->IsTransiting() && !OpalSceneSYS::IsLoading();
    }, 300)) << "the ready popup never opened";
    road.runtime->Step(5);
    road.runtime->Step(5);
    if (attempt == 0) {
      // Stage 1's ready step: once its line is shown the play button is
      // pressed through its cut-out, where the overlay passes the touch on.
      ASSERT_TRUE(road.StepUntil([&] { return road.StepHeld("Tutorial_1-2"); }, 600)) << "the ready step never held";
      road.runtime->Step(5);
      Shot("05_ready_popup");
      const platform::UiRect play = menu->ReadyPopup()->PlayBtn->GetGameObject().GetComponent<platform::RectTransform>()->WorldRect();
      Touch(play.min + play.size * 0.5f);
    } else {
      ASSERT_TRUE(Tap(&menu->ReadyPopup()->PlayBtn->GetGameObject(), "the start button"));
    }

    std::string why;
    won = PlayBySwipes(&why);
    ASSERT_TRUE(why.empty()) << why;
    if (won) {
      road.runtime->Step(60);
      Shot("07_stage_won");
    }
    ASSERT_TRUE(road.Report(0, won));
  }
  ASSERT_TRUE(won);
  EXPECT_GT(swipesTaken, 0);
  EXPECT_GE(scriptedSwipes, 1) << "stage 1's tutorial step showed its scripted swap";
  EXPECT_FALSE((*PomeloGame::FW()->SaveData()->AvilableTutorial)[static_cast<std::size_t>(TutorialID::PLAY_MATCH)])
      << "the ready step closed as its cut-out's click began the stage";
  EXPECT_EQ(PomeloGame::MyUserInfo().MatchStage, 1);
  ASSERT_TRUE(road.StepUntil([&] { return MenuReady(); }, 600)) << "the town's menu did not come back";
  road.runtime->Step(10);
  Shot("08_town_again");
  EXPECT_EQ(TownMainUI::Ext()->TownMenuUI()->StageText->GetText(), "Stage 2");
  for (const std::string& s : shots) std::cout << "[ shot ] " << s << "\n";
}

}  // namespace
