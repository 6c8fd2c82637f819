// The shipped town drawn two ways at once, frame after frame: by the game's
// backend, which redraws only what changed since its last frame, and by a
// second one that redraws every frame whole. The people walk, the HUD's
// timers run, a screen opens over the town with its tweens and closes
// again; both pictures stay the same to the pixel, and most frames redraw
// only part of the window.
#include <cstdint>
#include <string>
#include <vector>

#include "shop/shop_popup.h"
#include "tests/app/drawn_town_fixture.h"

namespace {

using drawn_town::kHeight;
using drawn_town::kWidth;

class RetainedTownPicture : public drawn_town::DrawnTown {
 protected:
  void SetUp() override {
    drawn_town::DrawnTown::SetUp();
    if (HasFatalFailure()) return;
    platform::BackendOptions options{platform::BackendKind::Offscreen, kWidth, kHeight, false};
    options.retain = false;
    std::string error;
    m_whole = platform::SdlBackend::Create(options, &error);
    ASSERT_NE(m_whole, nullptr) << error;
  }
  void TearDown() override {
    m_whole.reset();
    drawn_town::DrawnTown::TearDown();
  }

  // `frames` frames stepped and drawn by both backends, compared each time.
  void StepAndCompare(int frames, const char* what) {
    for (int frame = 0; frame < frames; ++frame) {
      road.runtime->Step(1);
      m_backend->DrawScene();
      m_whole->DrawScene();
      ++m_frames;
      if (m_backend->GetPainter().RedrawnPixels() < static_cast<std::int64_t>(kWidth) * kHeight) ++m_partial;
      std::vector<std::uint8_t> retained;
      std::vector<std::uint8_t> whole;
      int w = 0;
      int h = 0;
      ASSERT_TRUE(m_backend->ReadPixels(&retained, &w, &h));
      ASSERT_TRUE(m_whole->ReadPixels(&whole, &w, &h));
      for (std::size_t i = 0; i < retained.size(); i += 4) {
        if (retained[i] == whole[i] && retained[i + 1] == whole[i + 1] && retained[i + 2] == whole[i + 2]) continue;
        const std::string base = ::testing::TempDir() + "retained_town_" + std::to_string(m_frames);
        std::string ignored;
        m_backend->SavePng(base + "_retained.png", &ignored);
        m_whole->SavePng(base + "_whole.png", &ignored);
        const std::size_t pixel = i / 4;
        FAIL() << what << ", frame " << frame << ": pixel (" << pixel % static_cast<std::size_t>(w) << ", "
               << pixel / static_cast<std::size_t>(w) << ") differs; pictures at " << base << "_*.png";
      }
    }
  }

  std::unique_ptr<platform::SdlBackend> m_whole;
  int m_frames = 0;
  int m_partial = 0;
};

TEST_F(RetainedTownPicture, MatchesWholeRedrawsAsTheTownLivesAndAScreenOpensAndCloses) {
  ASSERT_NO_FATAL_FAILURE(StepAndCompare(60, "the town"));
  Click(*Menu().GoToShopBtn);
  ASSERT_NO_FATAL_FAILURE(StepAndCompare(90, "the shop opening"));
  PomeloShop_UICtrl* shop = road.Find<PomeloShop_UICtrl>();
  ASSERT_NE(shop, nullptr) << "the shop never opened";
  ASSERT_NE(shop->CloseBtn.Get(), nullptr);
  Click(*shop->CloseBtn);
  ASSERT_NO_FATAL_FAILURE(StepAndCompare(60, "the shop closing"));
  EXPECT_GT(m_partial, m_frames / 2) << "most frames should have redrawn only part of the window";
}

}  // namespace
