// The assistant's opening before a stage: it joins the start view when it
// sets up, plays when asked and hands back once, when its timeline ends or
// at once on its skip; a stage whose view has no opening closes it at once.
#include <gtest/gtest.h>

#include "story/cutscene/match_opening_scene_mgr.h"
#include "tests/game/shell/shell_fixture.h"
#include "tests/support/log_recorder.h"

namespace {

class MatchOpening : public ShellTest {
 protected:
  void TearDown() override { MatchOpeningSceneMgr::__RegisterWithStartView = nullptr; }

  // The opening scene: a two-second timeline, its own camera and light,
  // a skip button and a canvas group.
  MatchOpeningSceneMgr& Build(bool viewHasOpening) {
    MatchOpeningSceneMgr::__RegisterWithStartView = [this, viewHasOpening](MatchOpeningSceneMgr&) {
      ++registrations;
      return viewHasOpening;
    };
    platform::GameObject& root = world().CreateInactiveObject("Opening");
    auto& mgr = world().AddComponent<MatchOpeningSceneMgr>(root);
    platform::GameObject& cameraObject = world().CreateObject("Camera", &root);
    mgr.m_camera = &world().AddComponent<platform::Camera>(cameraObject);
    mgr.m_light = &world().CreateObject("Light", &root);
    mgr.SkipBtn = &world().AddComponent<platform::Button>(world().CreateObject("Skip", &root));
    mgr.m_canvasGroup = &world().AddComponent<platform::CanvasGroup>(root);
    platform::GameObject& timeline = world().CreateObject("Timeline", &root);
    mgr.m_playPD = &world().AddComponent<platform::PlayableDirector>(timeline);
    mgr.m_playPD->m_duration = 2.0;
    root.SetActive(true);
    // As the scene's automatic agent sets up its components.
    mgr.DoInitialize();
    mgr.DoSetup();
    m_runtime.Step(2);
    return mgr;
  }
  bool Shown(const MatchOpeningSceneMgr& mgr) const {
    return mgr.m_camera->GetGameObject().ActiveSelf() && mgr.m_light->ActiveSelf();
  }

  LogRecorder log;
  int registrations = 0;
  int closed = 0;
};

TEST_F(MatchOpening, ItJoinsTheStartViewPlaysWhenAskedAndHandsBackOnceAtItsEnd) {
  MatchOpeningSceneMgr& mgr = Build(true);
  EXPECT_EQ(registrations, 1);
  EXPECT_FALSE(Shown(mgr)) << "hidden until the start view plays it";
  mgr.Play([this] { ++closed; });
  EXPECT_TRUE(Shown(mgr));
  m_runtime.Step(60);
  EXPECT_EQ(closed, 0) << "the intro waits for the whole timeline";
  m_runtime.Step(75);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Shown(mgr));
  EXPECT_FALSE(mgr.m_canvasGroup->Interactable());
}

TEST_F(MatchOpening, TheSkipHandsBackAtOnceAndTheTimelinesStopDoesNotAgain) {
  MatchOpeningSceneMgr& mgr = Build(true);
  mgr.Play([this] { ++closed; });
  m_runtime.Step(10);
  mgr.SkipBtn->OnClick().Invoke();
  EXPECT_EQ(closed, 1) << "the mission introduction goes on at once";
  mgr.m_playPD->Stop();
  m_runtime.Step(150);
  EXPECT_EQ(closed, 1);
}

TEST_F(MatchOpening, AStageWhoseViewHasNoOpeningClosesItAtOnceWithALogLine) {
  MatchOpeningSceneMgr& mgr = Build(false);
  EXPECT_TRUE(mgr.IsClosed());
  EXPECT_TRUE(log.Contains("this stage's view has no opening"));
  EXPECT_FALSE(Shown(mgr));
}

}  // namespace
