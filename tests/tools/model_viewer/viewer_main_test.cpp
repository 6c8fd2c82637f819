// The viewer's binary as a run: a screenshot of the opening view over the
// shipped content, and the command lines it refuses.
#include <gtest/gtest.h>

#include <filesystem>

#include "tools/model_viewer/viewer_main.h"

namespace {

const std::string kContent = std::string(POMELO_SOURCE_DIR) + "/content";

TEST(ViewerMain, AScreenshotRunWritesThePictureAndEndsWell) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "pomelo_viewer_main_test.png";
  std::filesystem::remove(file);
  EXPECT_EQ(RunModelViewer({"--screenshot", file.string(), "--frames", "3", "--content", kContent}), 0);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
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
