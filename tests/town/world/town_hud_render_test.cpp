// The HUD over the town drawn on SDL's offscreen driver: the shipped
// interface scene above a placeholder town, then the ready popup the play
// button opens over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/graphic.h"
#include "platform/world/camera.h"
#include "tests/support/drawn_kit.h"
#include "tests/town/world/town_fixture.h"

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

class TownHudRender : public town_test::TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    platform::Screen::Reset();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    platform::Screen::SetSize(kWidth, kHeight);
    BootFramework();
    PomeloGame::MyPoints().Set(PointKind::HEART, 5);
    PomeloGame::MyPoints().Set(PointKind::GOLD, 12500);
    MakeTown();
    // The town under the HUD: a camera over a patch of ground.
    platform::GameObject& eye = world().CreateObject("MainCamera");
    eye.SetTag("MainCamera");
    eye.GetTransform().localPosition = glm::vec3(0.0f, 0.0f, 10.0f);
    auto& cam = world().AddComponent<platform::Camera>(eye);
    cam.SetOrthographic(true);
    cam.SetOrthographicSize(6.4f);
    cam.SetBackgroundColor(glm::vec4(0.45f, 0.7f, 0.4f, 1.0f));
    LoadHud();
    Town().EnterTown();
    Frames(3);
  }
  void TearDown() override {
    backend.reset();
    platform::Screen::Reset();
    TownTest::TearDown();
  }
  glm::vec4 PixelAt(const platform::Button& button) {
    const platform::UiRect r = button.GetGameObject().GetComponent<platform::RectTransform>()->WorldRect();
    // Beside the caption, inside the button's own colour.
    const glm::vec2 at = r.min + r.size * glm::vec2(0.1f, 0.5f);
    // Rows run from the top in the read-back, screen points from the bottom.
    const int x = static_cast<int>(at.x);
    const int y = height - 1 - static_cast<int>(at.y);
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return glm::vec4(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]) / 255.0f;
  }
  void Draw(const char* name) { drawn_kit::DrawAndKeep(*backend, name, pixels, width, height); }
  static bool Near(glm::vec4 got, glm::vec3 want) { return glm::length(glm::vec3(got) - want) < 0.08f; }

  std::unique_ptr<platform::SdlBackend> backend;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
};

TEST_F(TownHudRender, ThePlayButtonOpensTheReadyPopupOverTheTown) {
  Draw("town_hud");
  ASSERT_EQ(width, kWidth);
  TownMenu_UICtrl& menu = Menu();
  EXPECT_TRUE(Near(PixelAt(*menu.MatchReadyBtn), {0.9f, 0.45f, 0.2f})) << "the play button is drawn";
  EXPECT_EQ(menu.GoldText->GetText(), "12,500");

  menu.MatchReadyBtn->OnClick().Invoke();
  for (int i = 0; i < 120 && (menu.ReadyPopup() == nullptr || !menu.ReadyPopup()->GetGameObject().ActiveInHierarchy() ||
                              PomeloPopupUIManager::Inst()->IsTransiting());
       ++i) {
    Frames(1);
  }
  BasicMatchReadyPopup_UICtrl* popup = menu.ReadyPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->GetGameObject().ActiveInHierarchy());
  Draw("town_hud_ready");
  const glm::vec4 play = PixelAt(*popup->PlayBtn);
  const glm::vec4 close = PixelAt(*popup->CloseBtn);
  EXPECT_GT(play.g, play.r) << "the popup's play button is drawn green";
  EXPECT_GT(close.r, close.g) << "its close button red";
  // The menu's own play button has gone under the popup's dimmed cover.
  EXPECT_FALSE(Near(PixelAt(*menu.MatchReadyBtn), {0.9f, 0.45f, 0.2f}));
}

// Each counter along the top shows the picture of what it counts beside its
// number, each its own, as players of mobile games read them.
TEST_F(TownHudRender, EachCounterShowsItsOwnIconBesideItsNumber) {
  TownMenu_UICtrl& menu = Menu();
  const struct {
    const char* name;
    const platform::GameObject* value;
  } kCounters[] = {{"Heart", menu.HeartTMP.Get() != nullptr ? &menu.HeartTMP->GetGameObject() : nullptr},
                   {"Gold", menu.GoldText.Get() != nullptr ? &menu.GoldText->GetGameObject() : nullptr},
                   {"Ruby", menu.RubyText.Get() != nullptr ? &menu.RubyText->GetGameObject() : nullptr}};
  std::set<const platform::Sprite*> shown;
  for (const auto& c : kCounters) {
    ASSERT_NE(c.value, nullptr) << c.name;
    const platform::GameObject* counter = c.value->Parent();
    ASSERT_NE(counter, nullptr) << c.name;
    const platform::GameObject* icon = counter->FindChild("Icon");
    ASSERT_NE(icon, nullptr) << c.name << " has an icon";
    EXPECT_TRUE(icon->ActiveInHierarchy()) << c.name;
    const auto* image = icon->GetComponent<platform::Image>();
    ASSERT_NE(image, nullptr) << c.name;
    ASSERT_NE(image->GetSprite(), nullptr) << c.name << "'s icon draws a picture of the atlas";
    shown.insert(image->GetSprite());
  }
  EXPECT_EQ(shown.size(), 3u) << "each counter its own picture";
}

}  // namespace
