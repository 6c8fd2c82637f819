// The town HUD's clothes-pass button in the shipped game, drawn offscreen:
// hidden while the player owns no pass, shown once a pass runs and the
// player has reached stage 9, and a mouse click on it opens the clothes
// pass over the town; closing the pass with the mouse brings the HUD back.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/sdl_backend.h"
#include "platform/services/attribution.h"
#include "platform/services/game_service.h"
#include "platform/services/game_service_launch.h"
#include "platform/storage/storage.h"
#include "platform/ui/rect_transform.h"
#include "shop/clothes_pass.h"
#include "tests/app/stage_road_kit.h"
#include "tests/support/log_recorder.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"
#include "town/world/town_menu_badges.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

class ClothesPassHud : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() / ("pomelo_clothes_pass_hud_" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_dir);
    platform::Storage::SetDataDir(m_dir);
    platform::Attribution::Reset();
    platform::GameServiceManager::Reset();
    platform::GameServiceLaunch::Reset();
    std::string error;
    m_backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(m_backend, nullptr) << error;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_TRUE(road.Start());
    road.runtime->OnInput().Add([this] { m_backend->PollEvents(); });
    ASSERT_EQ(road.ToTown("Mina"), "");
    ASSERT_TRUE(road.StepUntil([this] { return Settled(); })) << "the town never became the player's";
  }
  void TearDown() override {
    road.Stop();
    m_backend.reset();
    platform::GameServiceLaunch::Reset();
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(m_dir);
  }

  static bool Settled() {
    return TownManager::IsExist() && TownManager::Inst()->IsMainAction() && TownMainUI::IsExist() &&
           TownMainUI::Ext()->TownMenuUI()->IsStable() && TownMainUI::Ext()->TownMenuUI()->GetGameObject().ActiveSelf() &&
           !OpalSceneSYS::IsLoading();
  }
  static TownMenu_UICtrl& Menu() { return *TownMainUI::Ext()->TownMenuUI(); }
  static TownMenuBadges_UICtrl& Badges() { return *Menu().GetGameObject().GetComponent<TownMenuBadges_UICtrl>(); }

  // A left click at a widget's centre, as the window reports it (y down).
  void ClickAt(const platform::Component& c) {
    const platform::UiRect r = platform::FindRectTransform(c.GetGameObject())->WorldRect();
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(r.min.x + r.size.x / 2);
      e.button.y = kHeight - static_cast<int>(r.min.y + r.size.y / 2);
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      SDL_PushEvent(&e);
    }
    road.runtime->Step(2);
  }
  // Pixels of the rectangle (origin lower left) within 12 per channel of `colour`.
  int CountNear(const platform::UiRect& r, glm::vec3 colour) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    m_backend->DrawScene();
    EXPECT_TRUE(m_backend->ReadPixels(&px, &w, &h));
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(h, static_cast<int>(r.min.y + r.size.y)); ++y) {
      for (int x = std::max(0, static_cast<int>(r.min.x)); x < std::min(w, static_cast<int>(r.min.x + r.size.x)); ++x) {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
        bool near = true;
        for (int c = 0; c < 3; ++c) near = near && std::abs(p[c] - static_cast<int>(colour[c] * 255.0f + 0.5f)) <= 12;
        n += near ? 1 : 0;
      }
    }
    return n;
  }
  void Shot(const std::string& name) {
    m_backend->DrawScene();
    std::string error;
    ASSERT_TRUE(m_backend->SavePng(::testing::TempDir() + name + ".png", &error)) << error;
  }
  static PomeloClothesPass_UICtrl* Pass() {
    PomeloClothesPass_UICtrl* found = nullptr;
    platform::World::Current()->ForEachRoot([&](platform::GameObject& root) {
      for (PomeloClothesPass_UICtrl* p : root.GetComponentsInChildren<PomeloClothesPass_UICtrl>(false)) {
        if (!p->IsDestroyed()) found = p;
      }
    });
    return found;
  }

  LogRecorder log;
  stage_road::CStageRoad road;
  std::unique_ptr<platform::SdlBackend> m_backend;

 private:
  std::filesystem::path m_dir;
};

TEST_F(ClothesPassHud, TheButtonShowsWhileAPassRunsAndItsClickOpensThePassOverTheTown) {
  platform::Button& button = *Badges().ClothesPassBtn;
  EXPECT_FALSE(button.GetGameObject().ActiveSelf()) << "a new player owns no pass";

  // The player reaches stage 9 and buys the group's first pass; the HUD
  // reads both the next time it opens.
  PomeloGame::MyUserInfo().MatchStage = 9;
  CClothesPassInfo info;
  info.m_groupID = 1;
  info.m_uid = 11;
  info.m_endStamp = CPomeloHelper::UtcNow() + std::chrono::hours(30);
  info.m_score = 10;
  info.m_basicScore = 5;
  PomeloGame::FW()->SetClothesPassInfo(info);
  Menu().CloseUI({});
  ASSERT_TRUE(road.StepUntil([] { return !Menu().GetGameObject().ActiveSelf(); }, 120));
  Menu().OpenUI();
  ASSERT_TRUE(road.StepUntil([] { return Settled(); }, 120));
  ASSERT_TRUE(button.GetGameObject().ActiveInHierarchy()) << "the pass runs and the player is far enough";
  const platform::UiRect face = platform::FindRectTransform(button.GetGameObject())->WorldRect();
  EXPECT_GT(CountNear(face, {0.55f, 0.3f, 0.6f}), 500) << "the button is drawn";
  // The dot is lit once, when the HUD is made; as if it had been then.
  ASSERT_NE(Badges().m_clothesPassRedDot.Get(), nullptr);
  Badges().m_clothesPassRedDot->SetActive(true);
  Shot("town_clothes_pass_button");

  ClickAt(button);
  EXPECT_FALSE(Badges().m_clothesPassRedDot->ActiveSelf()) << "the press hides the dot";
  ASSERT_TRUE(road.StepUntil([] { return Pass() != nullptr && Pass()->Table() != nullptr; }, 300))
      << "the click opened the clothes pass";
  road.runtime->Step(60);
  PomeloClothesPass_UICtrl& pass = *Pass();
  EXPECT_FALSE(Menu().GetGameObject().ActiveSelf()) << "the HUD made way";
  EXPECT_EQ(pass.CharIdx(), 0) << "it opens on the owned pass's tab";
  const platform::UiRect remain = platform::FindRectTransform(pass.m_remainDayText->GetGameObject())->WorldRect();
  EXPECT_EQ(pass.m_remainDayText->GetText(), "1 days left");
  EXPECT_GT(CountNear(remain, {0.22f, 0.16f, 0.12f}), 50) << "the time left is drawn over the town";
  Shot("town_clothes_pass_open");

  ClickAt(*pass.m_closeBtn);
  ASSERT_TRUE(road.StepUntil([] { return Pass() == nullptr && Settled(); }, 300)) << "closing brings the HUD back";
  EXPECT_TRUE(button.GetGameObject().ActiveInHierarchy());
}

}  // namespace
