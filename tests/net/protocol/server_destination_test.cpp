// The server destination asset is content: a bad one is logged with its file
// and JSON path, and the game plays offline.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "net/protocol/api_config.h"
#include "platform/content/catalog.h"
#include "tests/support/log_recorder.h"

namespace {

// The catalog is loaded once and the asset file is rewritten for each case, so a case tests its
// own text only because Load reads destination.json again.
TEST(ServerDestinationAsset, EachBadAssetIsOneLineAndPlaysOffline) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("pomelo_destination_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  std::ofstream(root / "catalog.json") << R"({"entries": [{"address": "ScriptObjects/ServerDestinationObject",
                                             "type": "ScriptObject", "file": "destination.json"}]})";
  // Pairs of asset text and the full log line. 4294967296 is 2^32, one that a plain cut to 32 bits
  // would turn into 0. The unfinished text is 11 bytes long, so its error is placed at byte 12,
  // just past the end.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"server": 4294967296})",
       "[Pomelo] ServerDestination.Load(): destination.json: /server: 4294967296 is outside -2147483648..2147483647, "
       "offline."},
      {R"({"server": true})",
       "[Pomelo] ServerDestination.Load(): destination.json: /server: expected a number or a name, found boolean, "
       "offline."},
      {R"({"other": 1})",
       "[Pomelo] ServerDestination.Load(): Invalid asset ScriptObjects/ServerDestinationObject (destination.json: "
       "/server: missing), offline."},
      {R"({"server": )",
       "[Pomelo] ServerDestination.Load(): Invalid asset ScriptObjects/ServerDestinationObject (destination.json: "
       "malformed JSON at byte 12), offline."},
      {R"({"server": "Nowhere"})", "[Pomelo] ServerDestination.Load(): Unknown server 'Nowhere', offline."},
  };
  platform::ContentCatalog catalog;
  std::string error;
  ASSERT_TRUE(catalog.Load(root, &error)) << error;
  for (const auto& [text, line] : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens the file.
    std::ofstream(root / "destination.json", std::ios::trunc) << text;
    LogRecorder log;
    EXPECT_EQ(ServerDestination::Load(&catalog).server, ServerID::Dummy) << text;
    // Comparing the whole list also fails the case when a second line is logged.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{line}) << text;
  }
  std::ofstream(root / "destination.json", std::ios::trunc) << R"({"server": 3})";
  EXPECT_EQ(ServerDestination::Load(&catalog).server, ServerID::QA);
  std::filesystem::remove_all(root);
}

}  // namespace
