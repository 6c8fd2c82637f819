// The viewer's binary as a run: a screenshot of the opening view over the
// shipped content, compared with its reference picture (written instead
// with POMELO_UPDATE_REFERENCES=1), and the command lines it refuses.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/reference_picture.h"
#include "tools/model_viewer/viewer_main.h"

namespace {

// Both tests call RunModelViewer with a list of arguments, as a command line would pass them, and
// judge it by its exit code: 0 for a good run or the help, 1 for missing content, 2 for bad
// arguments.
const std::string kContent = std::string(POMELO_SOURCE_DIR) + "/content";

TEST(ViewerMain, AScreenshotRunWritesThePictureAndEndsWell) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "pomelo_viewer_main_test.png";
  // A picture left by an earlier run would satisfy the existence check below, so it goes first.
  std::filesystem::remove(file);
  EXPECT_EQ(RunModelViewer({"--screenshot", file.string(), "--frames", "3", "--content", kContent}), 0);
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::filesystem::path reference =
      std::filesystem::path(POMELO_SOURCE_DIR) / "tests/tools/model_viewer/reference/viewer_main_opening.png";
  // In update mode the new picture becomes the reference before the comparison, which then
  // compares it with its own copy.
  if (reference_picture::UpdateRequested()) {
    std::filesystem::create_directories(reference.parent_path());
    std::filesystem::copy_file(file, reference, std::filesystem::copy_options::overwrite_existing);
  }
  const reference_picture::Diff diff = reference_picture::ComparePng(file, reference);
  EXPECT_TRUE(diff.Same()) << file << " against " << reference << ": " << reference_picture::Describe(diff);
  // When the pictures differ, the new one stays on disk to be looked at.
  if (diff.Same()) std::filesystem::remove(file);
}

TEST(ViewerMain, BadCommandLinesAndMissingContentAreRefused) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "0"}, {"--frames", "x"}, {"--screenshot", ""}, {"--colour"}};
  for (const auto& args : bad) EXPECT_EQ(RunModelViewer(args), 2) << args[0];
  EXPECT_EQ(RunModelViewer({"--help"}), 0);
  // The folder exists but holds nothing, so this fails on the content and not on the argument.
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / "pomelo_viewer_no_content";
  std::filesystem::create_directories(empty);
  EXPECT_EQ(RunModelViewer({"--headless", "--frames", "1", "--content", empty.string()}), 1);
  std::filesystem::remove_all(empty);
}

}  // namespace
