// The shipped multi-reward popup drawn offscreen with the shipped point
// icons: each reward's piece shows its icon and count.
#include <gtest/gtest.h>

#include <string>

#include "app/startup_component.h"
#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "platform/content/object_tree.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/event_system.h"
#include "tests/support/log_recorder.h"
#include "ui/common/multi_reward.h"

namespace {

// Spawns the multi-reward popup from its prefab, gives it three rewards, and checks both the texts
// of its pieces and the pixels they produce. The runtime is not booted here; SetUp registers the
// types and runs the app's initializers itself. Draw fills `pixels`, `width` and `height`, which
// Drawn and the coin check read, so Draw must come first.
class MultiRewardDrawn : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    RegisterGameTypes();
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
  }
  void TearDown() override {
    // The backend is declared before the runtime and would be destroyed after it; the reset
    // releases it while the runtime is still alive.
    backend.reset();
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
  }

  PomeloMultiReward_UICtrl* Spawn() {
    const platform::CatalogEntry* entry = runtime.Catalog().Find("Assets/Contents/Remote/UI/Common/PF_MultiRewardUI");
    if (entry == nullptr) return nullptr;
    constexpr platform::SceneHandle kProbe = 1000;
    // The probe scene is switched off before the prefab is loaded into it, so the loaded original
    // stays inactive and only the copy spawned from it takes part.
    runtime.GetWorld().SetSceneActive(kProbe, false);
    const auto result = platform::LoadObjectTree(runtime.GetWorld(), runtime.Catalog().PathOf(*entry), kProbe);
    // ASSERT macros need a void function, so a failed load is recorded here and null returned for
    // the caller to assert on.
    EXPECT_TRUE(result.ok) << result.error;
    if (!result.ok) return nullptr;
    platform::GameObject* copy = OpalAuto::Spawn(result.roots.front());
    return copy != nullptr ? copy->GetComponent<PomeloMultiReward_UICtrl>() : nullptr;
  }

  void Draw() {
    backend->DrawScene();
    ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
  }
  // Whether the rectangle holds pixels other than the dimmed backing.
  bool Drawn(int x0, int y0, int x1, int y1) const {
    // The rectangle's first pixel is the reference, so it should lie on the backing. The channel
    // differences are summed: 20 + 20 + 20 = 60 does not count, 25 + 20 + 20 = 65 does. `x1` and
    // `y1` are exclusive, so the full width and height are valid bounds.
    const std::uint8_t* first = &pixels[(static_cast<std::size_t>(y0) * width + x0) * 4];
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        if (std::abs(p[0] - first[0]) + std::abs(p[1] - first[1]) + std::abs(p[2] - first[2]) > 60) return true;
      }
    }
    return false;
  }

  LogRecorder log;
  std::unique_ptr<platform::SdlBackend> backend;
  platform::Runtime runtime{platform::RuntimeOptions{.contentDir = std::string(POMELO_SOURCE_DIR) + "/content"}};
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
};

TEST_F(MultiRewardDrawn, EachPieceShowsItsIconAndCount) {
  PomeloMultiReward_UICtrl* popup = Spawn();
  ASSERT_NE(popup, nullptr);
  popup->AddReward(PointInfo(PointKind::GOLD, 1234));
  popup->AddReward(PointInfo(PointKind::HEART, 3));
  popup->AddReward(500u);
  popup->OpenUI();
  runtime.Step(90);
  ASSERT_EQ(popup->Datas().size(), 3u);
  std::vector<std::string> counts;
  for (const auto& piece : popup->m_pieces) {
    // The popup can hold more pieces than rewards; the inactive ones are skipped.
    if (!piece->GetGameObject().ActiveSelf()) continue;
    counts.push_back(piece->m_countText->GetText());
    EXPECT_NE(piece->m_iconImg->GetSprite(), nullptr);
  }
  // The display order is not the order of adding: the plain 500 was added last and comes first.
  // Counts are grouped by thousands, so 1234 reads "x 1,234".
  EXPECT_EQ(counts, (std::vector<std::string>{"x 500", "x 1,234", "x 3"}));
  Draw();
  std::string error;
  const std::string shot = ::testing::TempDir() + "multi_reward.png";
  ASSERT_TRUE(backend->SavePng(shot, &error)) << error;
  EXPECT_TRUE(Drawn(0, 0, width, height)) << shot;
  // The second piece (gold) of the generated row: its coin is drawn from the
  // shipped point atlas, golden on its face.
  const std::uint8_t* coin = &pixels[(static_cast<std::size_t>(170) * width + 262) * 4];
  EXPECT_GT(coin[0], 180) << shot;
  EXPECT_GT(coin[1], 140) << shot;
  EXPECT_LT(coin[2], 120) << shot;
  EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
