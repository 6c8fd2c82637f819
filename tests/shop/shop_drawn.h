#pragma once
// The shop's screens on SDL's offscreen driver: a booted shop with an event
// system, drawing to a picture judged as a player sees it, and left clicks
// pushed as the window reports them.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/sdl_backend.h"
#include "platform/ui/event_system.h"
#include "tests/shop/shop_fixture.h"
#include "tests/support/drawn_kit.h"
#include "tests/ui/common/screen_audit.h"

namespace shop_test {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class ShopDrawn : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    m_runtime.OnInput().Add([this] { backend->PollEvents(); });
  }
  void TearDown() override {
    backend.reset();
    ShopTest::TearDown();
  }
  void BootDrawn() {
    BootShop();
    world().AddComponent<platform::EventSystem>(world().CreateObject("EventSystem"));
    Frames(1);
  }
  void Draw(const std::string& name) {
    backend->DrawScene();
    ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
    shot = ::testing::TempDir() + name + ".png";
    std::string error;
    ASSERT_TRUE(backend->SavePng(shot, &error)) << error;
  }
  void Audit(const platform::GameObject& root, const std::string& name) {
    Draw(name);
    screen_audit::ExpectFitForAPlayer(root, glm::vec2(kWidth, kHeight), shot);
  }
  // A left click at a widget's centre, as the window reports it (y down).
  void ClickAt(const platform::Component& c, int frames = 20) {
    drawn_kit::PushLeftClick(drawn_kit::Centre(c, kHeight));
    Frames(frames);
  }

  std::unique_ptr<platform::SdlBackend> backend;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
  std::string shot;
};

}  // namespace shop_test
