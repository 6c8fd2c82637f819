// The title screen drawn offscreen over the shipped content: its backdrop
// and logo are on screen, and a mouse press anywhere on it signs the player
// in: the sign-in panel is drawn over it, and a touch on its guest button
// leaves for account creation on a fresh data folder. The title of the
// player's language plays (English where there is none), and the back key
// offers to quit only once the title scene is in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/startup_component.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "game/boot/title_logic.h"
#include "ui/common/account_panels.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/input/system_language.h"
#include "platform/render/sdl_backend.h"
#include "platform/runtime/runtime.h"
#include "platform/services/game_service_launch.h"
#include "platform/storage/storage.h"
#include "platform/ui/event_system.h"
#include "tests/app/drawn_boot_fixture.h"
#include "ui/common/msg_box_extensions.h"

namespace {

class TitleDrawn : public DrawnBoot {
 protected:
  TitleDrawn() : DrawnBoot("pomelo_title_render") {}
  void SetUp() override {
    platform::Device::SetSystemLanguage(Language());
    DrawnBoot::SetUp();
  }
  void TearDown() override {
    DrawnBoot::TearDown();
    platform::Device::ResetSystemLanguage();
  }
  virtual platform::SystemLanguage Language() const { return platform::SystemLanguage::English; }
  TitleLogic* Title() const {
    TitleLogic* found = nullptr;
    runtime->GetWorld().ForEachRoot([&](platform::GameObject& root) {
      for (TitleLogic* t : root.GetComponentsInChildren<TitleLogic>(false)) found = t;
    });
    return found;
  }
  platform::GameObject* TitleObject(const char* name) const {
    platform::GameObject* found = nullptr;
    runtime->GetWorld().ForEachRoot([&](platform::GameObject& root) {
      if (root.Name() != "TitleCanvas") return;
      for (platform::GameObject* child : root.Children()) {
        if (child->Name() == name) found = child;
      }
    });
    return found;
  }
  bool Touchable() const { return Loaded("Title") && Title() != nullptr && Title()->m_touchBtn->IsInteractable(); }
  void PressBackKey() {
    platform::Input::PressBackKey();
    runtime->Step(2);
  }
};

TEST_F(TitleDrawn, TheLogoStandsOnTheBackdropAndAPressLeavesForAccountCreation) {
  for (int i = 0; i < 2000 && !(Loaded("Title") && Title() != nullptr && Title()->m_touchBtn->IsInteractable()); ++i) {
    runtime->Step();
  }
  ASSERT_NE(Title(), nullptr);
  ASSERT_TRUE(Title()->m_touchBtn->IsInteractable());
  backend->DrawScene();
  ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
  std::string error;
  const std::string shot = ::testing::TempDir() + "title.png";
  ASSERT_TRUE(backend->SavePng(shot, &error)) << error;
  ASSERT_EQ(width, 720);
  // The backdrop is the warm yellow of the title camera, the logo panel
  // above the middle is orange.
  const std::uint8_t* backdrop = Pixel(40, 1200);
  EXPECT_NEAR(backdrop[0], 250, 3) << shot;
  EXPECT_NEAR(backdrop[1], 204, 3) << shot;
  EXPECT_NEAR(backdrop[2], 107, 3) << shot;
  const std::uint8_t* logo = Pixel(100, 380);
  EXPECT_NEAR(logo[0], 237, 3) << shot;
  EXPECT_NEAR(logo[1], 115, 3) << shot;
  EXPECT_NEAR(logo[2], 51, 3) << shot;

  const glm::vec2 at{360.0f, 1000.0f};
  platform::Input::SetTouches({{0, platform::TouchPhase::Began, at}});
  runtime->Step();
  platform::Input::SetTouches({{0, platform::TouchPhase::Ended, at}});
  runtime->Step();
  platform::Input::SetTouches({});

  // No provider is remembered: the sign-in panel opens over the title, and
  // a touch on its guest button goes on.
  PomeloAuth_UICtrl* panel = nullptr;
  for (int i = 0; i < 600 && panel == nullptr; ++i) {
    runtime->Step();
    runtime->GetWorld().ForEachRoot([&](platform::GameObject& root) {
      for (PomeloAuth_UICtrl* p : root.GetComponentsInChildren<PomeloAuth_UICtrl>(false)) panel = p;
    });
  }
  ASSERT_NE(panel, nullptr);
  runtime->Step(30);
  backend->DrawScene();
  ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
  const std::string panelShot = ::testing::TempDir() + "title_auth_panel.png";
  ASSERT_TRUE(backend->SavePng(panelShot, &error)) << error;
  const platform::GameObject* guest = panel->m_guestBtn.Get();
  ASSERT_NE(guest, nullptr);
  std::optional<glm::vec2> onGuest;
  for (int y = 0; y < 1280 && !onGuest; y += 8) {
    for (int x = 0; x < 720 && !onGuest; x += 8) {
      const platform::Graphic* hit = platform::UiEvents::Raycast({x, y});
      if (hit != nullptr && (&hit->GetGameObject() == guest || hit->GetGameObject().Parent() == guest)) {
        onGuest = glm::vec2(x, y);
      }
    }
  }
  ASSERT_TRUE(onGuest.has_value()) << "the guest button is nowhere on screen: " << panelShot;
  EXPECT_FALSE(panel->m_closeBtn->GetGameObject().ActiveSelf()) << "the title's panel has no close button";
  // The guest button is drawn in its warm orange (pointer positions count
  // from the bottom of the screen, pixel rows from the top).
  const std::uint8_t* face = Pixel(static_cast<int>(onGuest->x) + 24, height - 1 - (static_cast<int>(onGuest->y) + 24));
  EXPECT_NEAR(face[0], 250, 3) << panelShot;
  EXPECT_NEAR(face[1], 184, 3) << panelShot;
  EXPECT_NEAR(face[2], 77, 3) << panelShot;
  platform::Input::SetTouches({{0, platform::TouchPhase::Began, *onGuest}});
  runtime->Step();
  platform::Input::SetTouches({{0, platform::TouchPhase::Ended, *onGuest}});
  runtime->Step();
  platform::Input::SetTouches({});
  bool created = false;
  for (int i = 0; i < 2000 && !created; ++i) {
    runtime->Step();
    created = Loaded("CreateUser");
  }
  EXPECT_TRUE(created);
  // The shipped content labels no preloaded art yet, which the game root's
  // two preload groups log; any other error fails.
  EXPECT_EQ(log.ErrorCount(), 0) << [this] {
    std::string lines;
    for (const std::string& line : log.Lines()) lines += line + "\n";
    return lines;
  }();
}

// Booted in the player's language, the title of that language plays and the
// other stays hidden; with no title of that language the English one plays.
class TitleOfLanguage : public TitleDrawn, public ::testing::WithParamInterface<platform::SystemLanguage> {
 protected:
  platform::SystemLanguage Language() const override { return GetParam(); }
};

TEST_P(TitleOfLanguage, ItsTitlePlaysAndTheBackKeyOffersToQuitOnceTheSceneIsIn) {
  const bool japanese = GetParam() == platform::SystemLanguage::Japanese;
  bool pressedEarly = false;
  for (int i = 0; i < 2000 && !Touchable(); ++i) {
    runtime->Step();
    TitleLogic* title = Title();
    if (!pressedEarly && title != nullptr && !title->IsExit()) {
      // The title's scene is not in yet: the back key offers nothing.
      pressedEarly = true;
      PressBackKey();
      EXPECT_EQ(PomeloMsgBoxExtensions::QuitBox(), nullptr);
    }
  }
  ASSERT_TRUE(Touchable());
  EXPECT_TRUE(pressedEarly) << "the title was never seen before its scene was in";
  const TitleLogic::TitleDirectorData* chosen = Title()->CurrentDirectorData();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->language, GetParam());
  ASSERT_NE(TitleObject("LogoEN"), nullptr);
  ASSERT_NE(TitleObject("LogoJA"), nullptr);
  EXPECT_EQ(TitleObject("LogoEN")->ActiveSelf(), !japanese);
  EXPECT_EQ(TitleObject("LogoJA")->ActiveSelf(), japanese);
  EXPECT_EQ(chosen->titleObj.Get(), TitleObject(japanese ? "LogoJA" : "LogoEN"));
  EXPECT_FALSE(chosen->director->IsPlaying()) << "the touch waits for the title to end";
  backend->DrawScene();
  std::string error;
  const std::string shot = ::testing::TempDir() + "title_" + (japanese ? "ja" : "en") + ".png";
  ASSERT_TRUE(backend->SavePng(shot, &error)) << error;

  PressBackKey();
  EXPECT_NE(PomeloMsgBoxExtensions::QuitBox(), nullptr) << "the back key offers to quit on the title";
  EXPECT_EQ(log.ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, TitleOfLanguage,
                         ::testing::Values(platform::SystemLanguage::English, platform::SystemLanguage::Japanese),
                         [](const auto& info) { return std::string(platform::LanguageName(info.param)); });

// A player whose language has no title of its own sees the English one.
class TitleWithoutJapanese : public TitleDrawn {
 protected:
  platform::SystemLanguage Language() const override { return platform::SystemLanguage::Japanese; }
};

TEST_F(TitleWithoutJapanese, TheEnglishTitlePlays) {
  bool dropped = false;
  for (int i = 0; i < 2000 && !Touchable(); ++i) {
    runtime->Step();
    TitleLogic* title = Title();
    if (!dropped && title != nullptr && !title->IsExit()) {
      dropped = true;
      std::erase_if(title->m_directorDatas, [](const TitleLogic::TitleDirectorData& data) {
        return data.language == platform::SystemLanguage::Japanese;
      });
    }
  }
  ASSERT_TRUE(dropped);
  ASSERT_TRUE(Touchable());
  const TitleLogic::TitleDirectorData* chosen = Title()->CurrentDirectorData();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->language, platform::SystemLanguage::English);
  EXPECT_TRUE(TitleObject("LogoEN")->ActiveSelf());
}

}  // namespace
