#include "platform/content/catalog.h"

#include <algorithm>
#include <memory>

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/content/content_cache.h"
#include "platform/core/json_read.h"

namespace platform {
namespace {

bool IsHex(std::string_view s, std::size_t length) {
  return s.size() == length && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// A file name must stay below its root: a catalogue (local or served) can
// never make a load read or write elsewhere.
bool IsContainedPath(const std::string& file) {
  if (file.empty()) return false;
  const std::filesystem::path rel(file);
  if (rel.is_absolute() || file.front() == '/' || file.find('\\') != std::string::npos) return false;
  for (const auto& part : rel) {
    if (part == "..") return false;
  }
  return true;
}

// Reads an optional member with `read`; answers "<at>/<key>: <what>" on failure.
template <class T, class F>
std::string ReadOptional(const nlohmann::json& e, const char* key, const std::string& at, T& out, F read) {
  const nlohmann::json* value = JsonMember(e, key);
  if (value == nullptr) return {};
  std::string bad = read(*value, out);
  return bad.empty() ? bad : at + "/" + key + ": " + bad;
}

std::string ReadEntry(const nlohmann::json& e, const std::string& at, CatalogEntry* entry) {
  if (!e.is_object() || JsonMember(e, "address") == nullptr || JsonMember(e, "file") == nullptr) {
    return at + ": expected an object with string \"address\" and \"file\"";
  }
  const auto text = [](const nlohmann::json& v, std::string& out) { return JsonString(v, out); };
  const auto flag = [](const nlohmann::json& v, bool& out) { return JsonBool(v, out); };
  const auto size = [](const nlohmann::json& v, std::int64_t& out) {
    return JsonInt(v, 0, std::numeric_limits<std::int64_t>::max(), out);
  };
  for (std::string bad : {ReadOptional(e, "address", at, entry->address, text),
                          ReadOptional(e, "file", at, entry->file, text),
                          ReadOptional(e, "type", at, entry->type, text),
                          ReadOptional(e, "size", at, entry->size, size),
                          ReadOptional(e, "hash", at, entry->hash, text),
                          ReadOptional(e, "guid", at, entry->guid, text),
                          ReadOptional(e, "remote", at, entry->remote, flag)}) {
    if (!bad.empty()) return bad;
  }
  if (const nlohmann::json* labels = JsonMember(e, "labels")) {
    if (!labels->is_array()) return at + "/labels: " + JsonExpected("an array of strings", *labels);
    for (std::size_t i = 0; i < labels->size(); ++i) {
      std::string label;
      if (std::string bad = JsonString((*labels)[i], label); !bad.empty()) {
        return at + "/labels/" + std::to_string(i) + ": " + bad;
      }
      entry->labels.push_back(std::move(label));
    }
  }
  if (!IsContainedPath(entry->file) || entry->file.find("..") != std::string::npos) {
    return at + ": file \"" + entry->file + "\" must stay inside the content folder";
  }
  if (!entry->hash.empty() && !IsHex(entry->hash, 64)) return at + ": hash must be 64 lowercase hex digits";
  if (!entry->guid.empty() && !IsHex(entry->guid, 32)) return at + ": guid must be 32 lowercase hex digits";
  if (entry->remote && (entry->hash.empty() || entry->size <= 0)) {
    return at + ": a remote entry needs its size and hash";
  }
  return {};
}

}  // namespace

bool CatalogEntry::HasLabel(std::string_view label) const {
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

bool ContentCatalog::Parse(std::string_view text, const std::string& where, Parsed* out, std::string* error) {
  nlohmann::json doc;
  if (std::string bad = ParseJson(text, doc); !bad.empty()) {
    *error = where + ": " + bad;
    return false;
  }
  if (!doc.is_object()) {
    *error = where + ": /: " + JsonExpected("an object", doc);
    return false;
  }
  Parsed parsed;
  for (const auto& [key, field] :
       {std::pair{"firstScene", &parsed.firstScene}, std::pair{"remoteBase", &parsed.remoteBase}}) {
    const nlohmann::json* value = JsonMember(doc, key);
    if (value == nullptr) continue;
    if (std::string bad = JsonString(*value, *field); !bad.empty()) {
      *error = where + ": /" + key + ": " + bad;
      return false;
    }
  }
  if (!doc.contains("entries") || !doc["entries"].is_array()) {
    *error = where + ": /entries: expected an array";
    return false;
  }
  std::unordered_map<std::string, bool> seen;
  for (std::size_t i = 0; i < doc["entries"].size(); ++i) {
    CatalogEntry entry;
    const std::string at = where + ": /entries/" + std::to_string(i);
    if (std::string bad = ReadEntry(doc["entries"][i], at, &entry); !bad.empty()) {
      *error = std::move(bad);
      return false;
    }
    if (!seen.emplace(entry.address, true).second) {
      *error = at + ": address \"" + entry.address + "\" is listed twice";
      return false;
    }
    parsed.entries.push_back(std::move(entry));
  }
  *out = std::move(parsed);
  return true;
}

void ContentCatalog::Adopt(Parsed parsed) {
  m_firstScene = std::move(parsed.firstScene);
  m_remoteBase = std::move(parsed.remoteBase);
  m_entries = std::move(parsed.entries);
  Reindex();
}

void ContentCatalog::Reindex() {
  m_byAddress.clear();
  m_byGuid.clear();
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    m_byAddress[m_entries[i].address] = i;
    if (!m_entries[i].guid.empty()) m_byGuid[m_entries[i].guid] = i;
  }
}

bool ContentCatalog::Load(const std::filesystem::path& root, std::string* error) {
  m_root = root;
  Adopt({});
  const std::filesystem::path file = root / "catalog.json";
  // Parsed once for the process while the file is unchanged; each runtime
  // takes a copy of its own, which a remote catalogue may change.
  const std::string where = file.string();
  std::string why;
  const std::shared_ptr<const Parsed> parsed = ContentCache::Get<Parsed>(
      file,
      [&where](std::string_view text, Parsed& out) {
        std::string bad;
        return Parse(text, where, &out, &bad) ? std::string() : bad;
      },
      &why);
  if (!parsed) {
    *error = why == ContentCache::kUnreadable ? where + ": " + why : why;
    return false;
  }
  Adopt(*parsed);
  return true;
}

bool ContentCatalog::LoadText(std::string_view text, const std::string& where, std::string* error) {
  Parsed parsed;
  if (!Parse(text, where, &parsed, error)) return false;
  Adopt(std::move(parsed));
  return true;
}

bool ContentCatalog::ApplyRemote(std::string_view text, const std::string& where, std::string* error) {
  Parsed parsed;
  if (!Parse(text, where, &parsed, error)) return false;
  for (CatalogEntry& entry : parsed.entries) {
    if (entry.hash.empty() || entry.size <= 0) {
      *error = where + ": " + entry.address + ": a remote entry needs its size and hash";
      return false;
    }
  }
  for (CatalogEntry& entry : parsed.entries) {
    entry.remote = true;
    const auto it = m_byAddress.find(entry.address);
    if (it != m_byAddress.end()) {
      m_entries[it->second] = std::move(entry);
    } else {
      m_entries.push_back(std::move(entry));
    }
  }
  Reindex();
  return true;
}

const CatalogEntry* ContentCatalog::Find(std::string_view address) const {
  const auto it = m_byAddress.find(std::string(address));
  return it == m_byAddress.end() ? nullptr : &m_entries[it->second];
}

const CatalogEntry* ContentCatalog::FindByGuid(std::string_view guid) const {
  const auto it = m_byGuid.find(std::string(guid));
  return it == m_byGuid.end() ? nullptr : &m_entries[it->second];
}

const CatalogEntry* ContentCatalog::FindKey(std::string_view key) const {
  const CatalogEntry* entry = Find(key);
  return entry != nullptr ? entry : FindByGuid(key);
}

std::vector<const CatalogEntry*> ContentCatalog::WithLabel(std::string_view label, std::string_view type) const {
  std::vector<const CatalogEntry*> out;
  for (const CatalogEntry& e : m_entries) {
    if (e.type == type && e.HasLabel(label)) out.push_back(&e);
  }
  return out;
}

}  // namespace platform
