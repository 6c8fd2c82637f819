#pragma once
// The content catalogue: every authored file by address.
//
//   {"firstScene": "Assets/Contents/Local/Scenes/Boot",
//    "remoteBase": "http://host/__VER__",          (optional)
//    "entries": [{"address": "...", "type": "Prefab", "file": "templates/a.json",
//                 "labels": ["town"], "guid": "<32 hex>", "size": 120,
//                 "hash": "<sha-256 hex>", "remote": false}]}
//
// A remote entry's file is fetched from the remote base and must carry its
// size and hash; a local one is read from the content folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

struct CatalogEntry {
  std::string address;
  std::string type;   // "Scene", "Prefab", "Table", "Sprite", "SpriteAtlas", ...
  std::string file;   // relative to the content root (or the remote base)
  std::vector<std::string> labels;
  std::int64_t size = 0;
  std::string hash;
  std::string guid;   // what asset references name; may be empty
  bool remote = false;

  bool HasLabel(std::string_view label) const;
};

class ContentCatalog {
 public:
  // Reads `<root>/catalog.json`. On failure answers false with `error` set
  // and leaves the catalogue empty.
  bool Load(const std::filesystem::path& root, std::string* error);
  // Reads a catalogue document; `where` names it in error texts. Nothing
  // changes on failure.
  bool LoadText(std::string_view text, const std::string& where, std::string* error);

  // The entries of a remote catalogue (their text as served): each is
  // marked remote and replaces the entry of the same address or is added.
  // Nothing changes on failure.
  bool ApplyRemote(std::string_view text, const std::string& where, std::string* error);

  const CatalogEntry* Find(std::string_view address) const;
  const CatalogEntry* FindByGuid(std::string_view guid) const;
  // An address, else a guid.
  const CatalogEntry* FindKey(std::string_view key) const;
  // Entries carrying `label` whose type is `type`, in catalogue order.
  std::vector<const CatalogEntry*> WithLabel(std::string_view label, std::string_view type) const;

  std::filesystem::path PathOf(const CatalogEntry& entry) const { return m_root / entry.file; }
  const std::vector<CatalogEntry>& Entries() const { return m_entries; }
  const std::filesystem::path& Root() const { return m_root; }
  const std::string& FirstScene() const { return m_firstScene; }
  const std::string& RemoteBase() const { return m_remoteBase; }

 private:
  struct Parsed {
    std::string firstScene;
    std::string remoteBase;
    std::vector<CatalogEntry> entries;
  };
  static bool Parse(std::string_view text, const std::string& where, Parsed* out, std::string* error);
  void Adopt(Parsed parsed);
  void Reindex();

  std::filesystem::path m_root;
  std::string m_firstScene;
  std::string m_remoteBase;
  std::vector<CatalogEntry> m_entries;
  std::unordered_map<std::string, std::size_t> m_byAddress;
  std::unordered_map<std::string, std::size_t> m_byGuid;
};

}  // namespace platform
