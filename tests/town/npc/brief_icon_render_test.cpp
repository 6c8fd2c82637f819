// The HUD's briefing marker drawn on SDL's offscreen driver over its HUD
// button: shown while the briefing state says there is something new,
// hidden when it says not, left alone while disabled; and a click on the
// marker still reaches the button under it.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "tests/support/drawn_kit.h"
#include "tests/town/npc/npc_fixture.h"
#include "town/npc/town_brief_icon.h"
#include "town/npc/town_briefing_manager.h"

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

struct BriefIconRender : npc_test::DistrictTest {
  std::unique_ptr<platform::SdlBackend> backend;
  TownBriefingManager* briefing = nullptr;
  TownBriefIcon_UICtrl* icon = nullptr;
  platform::GameObject* mark = nullptr;
  int clicks = 0;

  void SetUp() override {
    DistrictTest::SetUp();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    platform::Screen::SetSize(kWidth, kHeight);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    m_runtime.OnInput().Add([this] { backend->PollEvents(); });
    world().AddComponent<platform::EventSystem>(world().CreateObject("EventSystem"));
    briefing = &world().AddComponent<TownBriefingManager>(manager->GetGameObject());

    platform::GameObject& hud = world().CreateObject("HUD");
    world().AddComponent<platform::RectTransform>(hud);
    world().AddComponent<platform::Canvas>(hud);
    world().AddComponent<platform::GraphicRaycaster>(hud);
    // A 100 x 100 blue button in the middle, the red marker on its top
    // right quarter.
    platform::GameObject& button = world().CreateObject("MissionButton", &hud);
    auto& rect = element(button, {0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({100.0f, 100.0f});
    world().AddComponent<platform::Image>(button).SetColor({0.1f, 0.2f, 0.9f, 1.0f});
    world().AddComponent<platform::Button>(button).OnClick().AddListener([this] { ++clicks; });
    mark = &world().CreateObject("CanDo", &button);
    element(*mark, {0.5f, 0.5f}, {1.0f, 1.0f});
    auto& markImage = world().AddComponent<platform::Image>(*mark);
    markImage.SetColor({0.95f, 0.1f, 0.1f, 1.0f});
    markImage.SetRaycastTarget(false);
    world().SetActive(*mark, false);
    icon = &world().AddComponent<TownBriefIcon_UICtrl>(button);
    icon->m_canDoIcon = platform::Ref<platform::GameObject>(mark);
    Frames(2);
  }
  void TearDown() override {
    backend.reset();
    DistrictTest::TearDown();
  }
  platform::RectTransform& element(platform::GameObject& o, glm::vec2 min, glm::vec2 max) {
    auto& rt = world().AddComponent<platform::RectTransform>(o);
    rt.SetAnchorMin(min);
    rt.SetAnchorMax(max);
    rt.SetSizeDelta({0.0f, 0.0f});
    return rt;
  }
  // The colour at the marker's centre (25 px right of and above the
  // button's centre), as drawn.
  glm::ivec3 MarkColour() {
    backend->DrawScene();
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(backend->ReadPixels(&pixels, &w, &h));
    const std::size_t i = (static_cast<std::size_t>(kHeight / 2 - 25) * w + kWidth / 2 + 25) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  static bool Red(glm::ivec3 c) { return c.r > 200 && c.g < 60 && c.b < 60; }
  static bool Blue(glm::ivec3 c) { return c.b > 200 && c.r < 60; }
  void ClickMark() {
    drawn_kit::PushLeftClick({kWidth / 2 + 25, kHeight / 2 - 25});
    Frames(3);
  }
};

}  // namespace

TEST_F(BriefIconRender, TheMarkerFollowsTheBriefingStateAndLetsTheButtonTakeTheClick) {
  EXPECT_TRUE(Blue(MarkColour())) << "nothing new yet: the button shows";
  manager->OnSpawnedWitch()(1);
  Frames(1);
  EXPECT_TRUE(briefing->IsNewState());
  EXPECT_TRUE(Red(MarkColour())) << "a witch walks in: something new";
  ClickMark();
  EXPECT_EQ(clicks, 1) << "the marker does not take the click";

  briefing->PauseState();
  Frames(1);
  EXPECT_TRUE(Blue(MarkColour())) << "paused: hidden";

  // Disabled, it keeps what it shows; enabled again, it waits for the
  // next report.
  briefing->ResetState();
  icon->SetEnabled(false);
  manager->OnSpawnedWitch()(2);
  Frames(1);
  EXPECT_TRUE(Blue(MarkColour()));
  icon->SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(Blue(MarkColour()));
  briefing->ResetState();
  manager->OnSpawnedWitch()(3);
  Frames(1);
  EXPECT_TRUE(Red(MarkColour()));
}
