#include "platform/content/catalog.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace platform {

bool ContentCatalog::Load(const std::filesystem::path& root, std::string* error) {
  m_root = root;
  m_entries.clear();
  m_byAddress.clear();
  m_firstScene.clear();
  const std::filesystem::path file = root / "catalog.json";
  std::ifstream in(file);
  if (!in) {
    *error = file.string() + ": cannot be read";
    return false;
  }
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    *error = file.string() + ": not a JSON object";
    return false;
  }
  if (doc.contains("firstScene") && doc["firstScene"].is_string()) m_firstScene = doc["firstScene"];
  if (!doc.contains("entries") || !doc["entries"].is_array()) {
    *error = file.string() + ": /entries: expected an array";
    return false;
  }
  std::vector<CatalogEntry> entries;
  std::unordered_map<std::string, std::size_t> byAddress;
  for (std::size_t i = 0; i < doc["entries"].size(); ++i) {
    const nlohmann::json& e = doc["entries"][i];
    const std::string at = file.string() + ": /entries/" + std::to_string(i);
    if (!e.is_object() || !e.contains("address") || !e["address"].is_string() || !e.contains("file") ||
        !e["file"].is_string()) {
      *error = at + ": expected an object with string \"address\" and \"file\"";
      return false;
    }
    CatalogEntry entry;
    entry.address = e["address"];
    entry.file = e["file"];
    entry.type = e.value("type", std::string{});
    entry.size = e.value("size", std::int64_t{0});
    entry.hash = e.value("hash", std::string{});
    if (e.contains("labels") && e["labels"].is_array()) {
      for (const auto& l : e["labels"]) {
        if (l.is_string()) entry.labels.push_back(l);
      }
    }
    const std::filesystem::path rel(entry.file);
    if (rel.is_absolute() || entry.file.find("..") != std::string::npos) {
      *error = at + ": file \"" + entry.file + "\" must stay inside the content folder";
      return false;
    }
    if (byAddress.count(entry.address) != 0) {
      *error = at + ": address \"" + entry.address + "\" is listed twice";
      return false;
    }
    byAddress.emplace(entry.address, entries.size());
    entries.push_back(std::move(entry));
  }
  m_entries = std::move(entries);
  m_byAddress = std::move(byAddress);
  return true;
}

const CatalogEntry* ContentCatalog::Find(std::string_view address) const {
  const auto it = m_byAddress.find(std::string(address));
  return it == m_byAddress.end() ? nullptr : &m_entries[it->second];
}

}  // namespace platform
