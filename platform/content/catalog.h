#pragma once
// The content catalogue: every authored file by address.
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
  std::string type;   // "Scene", "Prefab", "Table", "Sprite", ...
  std::string file;   // relative to the content root
  std::vector<std::string> labels;
  std::int64_t size = 0;
  std::string hash;
};

class ContentCatalog {
 public:
  // Reads `<root>/catalog.json`. On failure answers false with `error` set
  // and leaves the catalogue empty.
  bool Load(const std::filesystem::path& root, std::string* error);

  const CatalogEntry* Find(std::string_view address) const;
  std::filesystem::path PathOf(const CatalogEntry& entry) const { return m_root / entry.file; }
  const std::vector<CatalogEntry>& Entries() const { return m_entries; }
  const std::filesystem::path& Root() const { return m_root; }
  const std::string& FirstScene() const { return m_firstScene; }

 private:
  std::filesystem::path m_root;
  std::string m_firstScene;
  std::vector<CatalogEntry> m_entries;
  std::unordered_map<std::string, std::size_t> m_byAddress;
};

}  // namespace platform
