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
#include <functional>
#include <memory>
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
  // `file` under the folder of the catalogue that read the entry, made once
  // when it was read.
  std::filesystem::path path;

  bool HasLabel(std::string_view label) const;
};

class ContentCatalog {
 public:
  ContentCatalog();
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

  // The entry's file in the content folder (one of this catalogue's
  // entries: the path was made when the catalogue was read).
  const std::filesystem::path& PathOf(const CatalogEntry& entry) const { return entry.path; }
  const std::vector<CatalogEntry>& Entries() const { return m_index->entries; }
  const std::filesystem::path& Root() const { return m_root; }
  const std::string& FirstScene() const { return m_index->firstScene; }
  const std::string& RemoteBase() const { return m_index->remoteBase; }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;
  // A catalogue as read, with its look-ups: never changed once made, so
  // every runtime reading the same unchanged file shares one. A remote
  // catalogue changes a copy of its own.
  struct Index {
    std::string firstScene;
    std::string remoteBase;
    std::vector<CatalogEntry> entries;
    NameIndex byAddress;
    NameIndex byGuid;
    // The folder the entries' paths were made in.
    std::filesystem::path root;
    void Reindex();
    void Place(const std::filesystem::path& folder);
  };
  void Replace(std::shared_ptr<const Index> index);
  static bool Parse(std::string_view text, const std::string& where, Index* out, std::string* error);

  std::filesystem::path m_root;
  std::shared_ptr<const Index> m_index;
  // Indexes this catalogue answered from before another replaced them (a
  // remote catalogue, a load again): entries found before stay valid for
  // the catalogue's life.
  std::vector<std::shared_ptr<const Index>> m_replaced;
};

}  // namespace platform
