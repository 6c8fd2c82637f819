// The generated options and roulette screens drawn offscreen over the
// booted framework, and the options clicked through with the mouse: SDL
// events pushed onto the offscreen driver's queue reach the buttons.
#include <SDL.h>

#include <algorithm>
#include <string>

#include "framework/app/spawn/opal_auto_core.h"
#include "platform/content/object_tree.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "tests/ui/common/screen_fixture.h"
#include "ui/common/options_screen.h"
#include "ui/common/roulette_popup.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

class ScreensDrawn : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    m_runtime.OnInput().Add([this] { backend->PollEvents(); });
  }
  void TearDown() override {
    backend.reset();
    ScreenTest::TearDown();
  }

  void BootWithEvents() {
    Boot();
    world().AddComponent<platform::EventSystem>(world().CreateObject("EventSystem"));
  }

  // A copy of a shipped template at the top of the scene.
  template <class T>
  T* SpawnShipped(const std::string& address) {
    const platform::CatalogEntry* entry = m_runtime.Catalog().Find(address);
    EXPECT_NE(entry, nullptr) << address;
    if (entry == nullptr) return nullptr;
    constexpr platform::SceneHandle kProbe = 1000;
    world().SetSceneActive(kProbe, false);
    const auto loaded = platform::LoadObjectTree(world(), m_runtime.Catalog().PathOf(*entry), kProbe);
    EXPECT_TRUE(loaded.ok) << loaded.error;
    if (!loaded.ok) return nullptr;
    loaded.roots.front()->SetActive(false);
    platform::GameObject* copy = OpalAuto::Spawn(loaded.roots.front());
    return copy != nullptr ? copy->GetComponent<T>() : nullptr;
  }

  PomeloOption_UICtrl* OpenOptions() {
    auto* popup = SpawnShipped<PomeloOption_UICtrl>("Assets/Contents/Remote/UI/Option/Addr/PF_OptionPanel");
    if (popup == nullptr) return nullptr;
    popup->KeptInScene = true;
    popup->OpenUI();
    Frames(10);
    EXPECT_TRUE(popup->GetGameObject().ActiveInHierarchy());
    return popup;
  }

  void Draw(const std::string& name) {
    backend->DrawScene();
    ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
    shot = ::testing::TempDir() + name + ".png";
    std::string error;
    ASSERT_TRUE(backend->SavePng(shot, &error)) << error;
  }
  const std::uint8_t* Pixel(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }

  // Screen pixels, origin lower left, of a widget.
  static platform::UiRect ScreenRect(const platform::Component& c) {
    const platform::RectTransform* rect = platform::FindRectTransform(c.GetGameObject());
    return rect != nullptr ? rect->WorldRect() : platform::UiRect{};
  }
  static bool OnScreen(const platform::UiRect& r) {
    return r.size.x > 0 && r.size.y > 0 && r.min.x >= 0 && r.min.y >= 0 && r.Max().x <= kWidth &&
           r.Max().y <= kHeight;
  }

  // A left click at a widget's centre, as the window reports it (y down).
  void Click(const platform::Component& c) {
    const platform::UiRect r = ScreenRect(c);
    const int x = static_cast<int>(r.min.x + r.size.x / 2);
    const int y = kHeight - static_cast<int>(r.min.y + r.size.y / 2);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      SDL_PushEvent(&e);
    }
    Frames(3);
  }

  nlohmann::json Save() {
    std::ifstream in(DataDir() / "save");
    return nlohmann::json::parse(in);
  }

  std::unique_ptr<platform::SdlBackend> backend;
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
  std::string shot;
};

TEST_F(ScreensDrawn, EveryButtonOfTheOptionsStandsOnScreenAndIsDrawn) {
  BootWithEvents();
  PomeloOption_UICtrl* popup = OpenOptions();
  ASSERT_NE(popup, nullptr);
  Draw("options");
  int buttons = 0;
  for (const platform::Button* button : popup->GetGameObject().GetComponentsInChildren<platform::Button>()) {
    if (!button->GetGameObject().ActiveInHierarchy()) continue;
    ++buttons;
    const platform::UiRect r = ScreenRect(*button);
    EXPECT_TRUE(OnScreen(r)) << button->GetGameObject().Name() << " at " << r.min.x << "," << r.min.y << " "
                             << r.size.x << "x" << r.size.y << " " << shot;
    // The button's face, light grey over the dimmed backing.
    const std::uint8_t* face = Pixel(static_cast<int>(r.min.x + 4), kHeight - 1 - static_cast<int>(r.min.y + 4));
    EXPECT_GT(face[0], 150) << button->GetGameObject().Name() << " " << shot;
  }
  // Close, coupon, copy, login, credits, profile, complete, close page, the
  // three toggles and the four languages, at least.
  EXPECT_GE(buttons, 15) << shot;
  // The fixture's texts repeat shipped keys; nothing the screen asks for
  // is missing.
  EXPECT_EQ(log.Matching("no such address").size(), 0u) << ::testing::PrintToString(log.Matching("no such"));
}

TEST_F(ScreensDrawn, TheOptionsAreClickedThroughToAnotherLanguageAndClosed) {
  BootWithEvents();
  PomeloOption_UICtrl* popup = OpenOptions();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->LanguageBtns.size(), 4u);
  Click(*popup->LanguageBtns[1]->SelectBtn);
  Frames(20);
  EXPECT_EQ(Save()["Language"], 22);
  std::vector<bool> on;
  for (const auto& b : popup->LanguageBtns) on.push_back(b->GetToogle());
  EXPECT_EQ(on, (std::vector<bool>{false, true, false, false}));

  Click(*popup->CloseBtn);
  Frames(10);
  EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
  EXPECT_EQ(PomeloPopupUIManager::Inst()->Count(), 0u);
  EXPECT_FALSE(ModalSystem::FW()->IsINGShown());
}

TEST_F(ScreensDrawn, TheRouletteShowsEveryPrizeOnItsSlices) {
  BootWithEvents();
  PomeloRouletteUI_Ctrl::__OpenUI();
  Frames(20);
  PomeloRouletteUI_Ctrl* popup = nullptr;
  for (platform::GameObject* root : world().RootObjects(world().ActiveScene())) {
    if (auto* p = root->GetComponent<PomeloRouletteUI_Ctrl>(); p != nullptr && root->ActiveSelf()) popup = p;
  }
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->m_roulettePieces.size(), 8u);
  std::vector<std::string> counts;
  for (const auto& slice : popup->m_roulettePieces) {
    counts.push_back(slice->m_text->GetText());
    EXPECT_NE(slice->m_iconImg->GetSprite(), nullptr);
  }
  EXPECT_EQ(counts, (std::vector<std::string>{"x 100", "x 200", "x 300", "x 400", "x 50", "x 600", "x 700", "x 800"}));
  Draw("roulette");
  for (const platform::Button* button : popup->GetGameObject().GetComponentsInChildren<platform::Button>()) {
    if (!button->GetGameObject().ActiveInHierarchy()) continue;
    EXPECT_TRUE(OnScreen(ScreenRect(*button))) << button->GetGameObject().Name() << " " << shot;
  }
  // Slice 0's gold coin, drawn from the shipped point atlas: golden.
  const platform::UiRect icon = ScreenRect(*popup->m_roulettePieces[0]->m_iconImg);
  ASSERT_TRUE(OnScreen(icon)) << shot;
  // A quarter in from its left edge: the face, clear of the letter.
  const std::uint8_t* coin =
      Pixel(static_cast<int>(icon.min.x + icon.size.x / 4), kHeight - 1 - static_cast<int>(icon.min.y + icon.size.y / 2));
  EXPECT_GT(coin[0], 180) << shot;
  EXPECT_GT(coin[1], 140) << shot;
  EXPECT_LT(coin[2], 120) << shot;
  EXPECT_EQ(log.Matching("no such address").size(), 0u) << ::testing::PrintToString(log.Matching("no such"));
}

}  // namespace
