// The viewer's binary as a run: a screenshot of the opening view over the
// shipped content, compared with its reference picture (written instead
// with POMELO_UPDATE_REFERENCES=1), and the command lines it refuses.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "tools/model_viewer/viewer_main.h"

namespace {

const std::string kContent = std::string(POMELO_SOURCE_DIR) + "/content";

// Every channel of every pixel of the two PNG files within `tolerance`;
// the failure otherwise, naming how far they differ.
::testing::AssertionResult SamePicture(const std::filesystem::path& got, const std::filesystem::path& want,
                                       int tolerance = 12) {
  const auto load = [](const std::filesystem::path& file) -> SDL_Surface* {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    return rgba;
  };
  SDL_Surface* a = load(got);
  SDL_Surface* b = load(want);
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  if (a == nullptr || b == nullptr) {
    result = ::testing::AssertionFailure() << (a == nullptr ? got : want) << " does not load: " << IMG_GetError();
  } else if (a->w != b->w || a->h != b->h) {
    result = ::testing::AssertionFailure() << got << " is " << a->w << "x" << a->h << ", " << want << " is " << b->w
                                           << "x" << b->h;
  } else {
    int off = 0;
    int worst = 0;
    for (int y = 0; y < a->h; ++y) {
      const auto* ra = static_cast<const std::uint8_t*>(a->pixels) + static_cast<std::size_t>(y) * a->pitch;
      const auto* rb = static_cast<const std::uint8_t*>(b->pixels) + static_cast<std::size_t>(y) * b->pitch;
      for (int x = 0; x < a->w * 4; ++x) {
        const int d = std::abs(ra[x] - rb[x]);
        worst = std::max(worst, d);
        off += d > tolerance ? 1 : 0;
      }
    }
    if (off != 0) {
      result = ::testing::AssertionFailure() << got << " differs from " << want << ": " << off
                                             << " channels off, worst by " << worst;
    }
  }
  if (a != nullptr) SDL_FreeSurface(a);
  if (b != nullptr) SDL_FreeSurface(b);
  return result;
}

TEST(ViewerMain, AScreenshotRunWritesTheOpeningViewAndEndsWell) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "pomelo_viewer_main_test.png";
  const std::filesystem::path reference =
      std::filesystem::path(POMELO_SOURCE_DIR) / "tests/tools/model_viewer/reference/viewer_main_opening.png";
  std::filesystem::remove(file);
  EXPECT_EQ(RunModelViewer({"--screenshot", file.string(), "--frames", "3", "--content", kContent}), 0);
  ASSERT_TRUE(std::filesystem::exists(file));
  if (const char* update = std::getenv("POMELO_UPDATE_REFERENCES"); update != nullptr && *update == '1') {
    std::filesystem::create_directories(reference.parent_path());
    std::filesystem::copy_file(file, reference, std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_TRUE(SamePicture(file, reference));
  std::filesystem::remove(file);
}

TEST(ViewerMain, BadCommandLinesAndMissingContentAreRefused) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "0"}, {"--frames", "x"}, {"--screenshot", ""}, {"--colour"}};
  for (const auto& args : bad) EXPECT_EQ(RunModelViewer(args), 2) << args[0];
  EXPECT_EQ(RunModelViewer({"--help"}), 0);
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / "pomelo_viewer_no_content";
  std::filesystem::create_directories(empty);
  EXPECT_EQ(RunModelViewer({"--headless", "--frames", "1", "--content", empty.string()}), 1);
  std::filesystem::remove_all(empty);
}

}  // namespace
