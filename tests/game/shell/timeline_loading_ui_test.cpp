// The timeline loading screen: one random tip per load, ready after its
// sprites, shown and hidden only when each timeline has played to its end,
// and a template that lacks a part says so instead of waiting for ever.
#include "game/shell/timeline_loading_ui.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/game/shell/shell_fixture.h"

namespace {

class Listener : public IOpalLoadingUIListener {
 public:
  void OnShownLoadingUI() override { ++shown; }
  void OnHiddenLoadingUI() override { ++hidden; }
  int shown = 0;
  int hidden = 0;
};

class TimelineScreen : public ShellTest {
 protected:
  // A screen with `tips` panels and timelines of the given lengths (none
  // below zero), set up as the spawn core sets it up.
  PomeloTimelineLoadingUICtrl& Make(int tips, double open = 0.5, double close = 0.25) {
    platform::GameObject& o = world().CreateInactiveObject("Loading");
    auto& screen = world().AddComponent<PomeloTimelineLoadingUICtrl>(o);
    for (int i = 0; i < tips; ++i) {
      platform::GameObject& tip = world().CreateObject("Tip_" + std::to_string(i), &o);
      tip.SetActive(false);
      screen.TipPanel.emplace_back(&tip);
    }
    auto director = [&](const char* name, double seconds) {
      auto& pd = world().AddComponent<platform::PlayableDirector>(world().CreateObject(name, &o));
      pd.m_duration = seconds;
      return platform::Ref<platform::PlayableDirector>(&pd);
    };
    if (open >= 0) screen.OpenDirector = director("Open", open);
    if (close >= 0) screen.CloseDirector = director("Close", close);
    screen.SetListener(listener);
    screen.DoInitialize();
    screen.DoSetup();
    return screen;
  }
  static int ActiveTips(const PomeloTimelineLoadingUICtrl& screen) {
    int n = 0;
    for (const auto& tip : screen.TipPanel) n += tip->ActiveSelf() ? 1 : 0;
    return n;
  }

  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(TimelineScreen, ItReportsShownAndHiddenOnlyAfterEachWholeTimeline) {
  auto& screen = Make(3, 0.5, 0.25);
  m_runtime.Step(1);
  EXPECT_TRUE(screen.IsReady());  // no atlased sprites to wait for
  EXPECT_EQ(ActiveTips(screen), 1);
  screen.Show();
  m_runtime.Step(25);
  EXPECT_EQ(listener->shown, 0);
  m_runtime.Step(10);
  EXPECT_EQ(listener->shown, 1);
  screen.Hide();
  m_runtime.Step(10);
  EXPECT_EQ(listener->hidden, 0);
  EXPECT_TRUE(screen.GetGameObject().ActiveSelf());
  m_runtime.Step(10);
  EXPECT_EQ(listener->hidden, 1);
  EXPECT_FALSE(screen.GetGameObject().ActiveSelf());
}

TEST_F(TimelineScreen, EveryTipIsShownOverManyLoads) {
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    auto& screen = Make(3);
    EXPECT_EQ(ActiveTips(screen), 1);
    seen.insert(screen.ShownTip());
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(TimelineScreen, ATemplateWithoutTipsOrTimelinesIsBrokenAndNeverReady) {
  struct Case {
    int tips;
    double open, close;
  };
  for (const Case& c : {Case{0, 0.5, 0.5}, Case{2, -1, 0.5}, Case{2, 0.5, -1}}) {
    auto& screen = Make(c.tips, c.open, c.close);
    m_runtime.Step(2);
    EXPECT_TRUE(screen.IsBroken()) << c.tips << " " << c.open << " " << c.close;
    EXPECT_FALSE(screen.IsReady());
    EXPECT_EQ(ActiveTips(screen), 0);
  }
}

}  // namespace
