#pragma once
// A folder of its own per test: a copy of the shipped content with what the
// protocol's tests read on top (the texts of its dialogs, an item the change
// application marks new, the game's modal configuration with the off-screen
// cover), optionally the server destination asset, and an empty data
// folder. Both go when the test ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The texts behind the keys the protocol's dialogs show.
inline const nlohmann::json& ProtocolTexts() {
  static const nlohmann::json texts = {
      {{"key", "ID_ERROR_NETWORK"}, {"localize", "The network did not answer."}},
      {{"key", "ID_ERROR_INVALID_PATCH_DATA"}, {"localize", "The game data does not match. The game will close."}},
      {{"key", "ID_ERROR_SYNC"}, {"localize", "Your data was brought up to date."}},
      {{"key", "ID_ERROR_BAN"}, {"localize", "This account can no longer play."}},
      {{"key", "ID_MESSAGE_UPDATE_CLIENT_VERSION"}, {"localize", "A new version is out. Please update."}},
      {{"key", "ID_ERROR_RECONNECT"}, {"localize", "Please start the game again."}},
      {{"key", "ID_MSG_SYSTEM_ERR"}, {"localize", "Something went wrong ({0})."}},
  };
  return texts;
}

// Sets a text of a table: the shipped entry of the same key takes the
// test's wording (a table never holds a key twice), else it is added.
inline void PutText(nlohmann::json& table, const nlohmann::json& text) {
  for (auto& entry : table["list"]) {
    if (entry["key"] == text["key"]) {
      entry = text;
      return;
    }
  }
  table["list"].push_back(text);
}

class ProtocolContent {
 public:
  static constexpr std::uint32_t kFrameItemUID = 501;  // in the item table as a frame

  // `server`: the destination asset's "server" value as JSON text; none
  // leaves the asset out.
  explicit ProtocolContent(const std::optional<std::string>& server = std::nullopt) {
    static int s_count = 0;
    m_root = std::filesystem::temp_directory_path() /
             ("pomelo_protocol_" + std::to_string(::getpid()) + "_" + std::to_string(++s_count));
    std::filesystem::remove_all(m_root);
    std::filesystem::create_directories(Data());
    std::filesystem::copy(std::filesystem::path(POMELO_SOURCE_DIR) / "content", Content(),
                          std::filesystem::copy_options::recursive);
    addTexts();
    addFrameItem();
    useGameModalConfig();
    if (server) addServerDestination(*server);
  }
  ~ProtocolContent() {
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  ProtocolContent(const ProtocolContent&) = delete;
  ProtocolContent& operator=(const ProtocolContent&) = delete;

  std::filesystem::path Content() const { return m_root / "content"; }
  std::filesystem::path Data() const { return m_root / "data"; }

 private:
  nlohmann::json read(const char* file) const {
    std::ifstream in(Content() / file);
    return nlohmann::json::parse(in);
  }
  void write(const char* file, const nlohmann::json& j) const { std::ofstream(Content() / file) << j.dump(1); }

  // Each text goes to the table that ships its key: the boxes any request
  // can show live in the system table, loaded before the first request.
  void addTexts() const {
    nlohmann::json system = read("localization/sys_english.json");
    nlohmann::json game = read("localization/game_english.json");
    for (const auto& text : ProtocolTexts()) PutText(HasKey(system, text["key"]) ? system : game, text);
    write("localization/sys_english.json", system);
    write("localization/game_english.json", game);
  }
  static bool HasKey(const nlohmann::json& table, const nlohmann::json& key) {
    for (const auto& entry : table["list"]) {
      if (entry["key"] == key) return true;
    }
    return false;
  }
  void addFrameItem() const {
    nlohmann::json table = read("tables/preload/item_table.json");
    table["Items"].push_back({{"ItemUID", kFrameItemUID}, {"Kind", 5}});
    write("tables/preload/item_table.json", table);
  }
  // The game's configuration is the game root's own kind, with the cover
  // the root spawns.
  void useGameModalConfig() const {
    write("ui/game_modal_config.json", nlohmann::json::parse(R"({"objects": [{
      "name": "GameModalConfig",
      "components": [{"type": "PomeloModalConfig",
                      "fields": {"m_offScreenUI": {"ref": "GameModalConfig/OffScreen",
                                                   "component": "PomeloOffScreen_UICtrl"}}}],
      "children": [{"name": "OffScreen", "components": [{"type": "PomeloOffScreen_UICtrl"}]}]
    }]})"));
  }
  void addServerDestination(const std::string& server) const {
    nlohmann::json catalog = read("catalog.json");
    catalog["entries"].push_back({{"address", "ScriptObjects/ServerDestinationObject"},
                                  {"type", "ScriptObject"},
                                  {"file", "server_destination.json"}});
    write("catalog.json", catalog);
    std::ofstream(Content() / "server_destination.json") << "{\"server\":" << server << "}";
  }

  std::filesystem::path m_root;
};
