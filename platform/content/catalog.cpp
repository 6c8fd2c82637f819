/*
 * Parses catalogue JSON into an index of entries and answers lookups by address, guid or label
 * from it. Each change builds a whole new index and swaps it in through `Replace`; an index in use
 * is not edited, because other catalogues may share it. `Load` also sets the root folder that
 * `LoadText` and `ApplyRemote` place their entries under, so it comes first.
 */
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
  // An absent member is no error and leaves `out` at its default. A bad one is reported with its
  // place, such as ".../entries/3/size: " and the reason.
  const nlohmann::json* value = JsonMember(e, key);
  if (value == nullptr) return {};
  std::string bad = read(*value, out);
  return bad.empty() ? bad : at + "/" + key + ": " + bad;
}

std::string ReadEntry(const nlohmann::json& e, const std::string& at, CatalogEntry* entry) {
  // Only the presence of the two members is checked here; that they are strings is checked by the
  // reads below.
  if (!e.is_object() || JsonMember(e, "address") == nullptr || JsonMember(e, "file") == nullptr) {
    return at + ": expected an object with string \"address\" and \"file\"";
  }
  const auto text = [](const nlohmann::json& v, std::string& out) { return JsonString(v, out); };
  const auto flag = [](const nlohmann::json& v, bool& out) { return JsonBool(v, out); };
  const auto size = [](const nlohmann::json& v, std::int64_t& out) {
    return JsonInt(v, 0, std::numeric_limits<std::int64_t>::max(), out);
  };
  // The list is built before the loop starts, so all seven reads run and the first failure in list
  // order is reported. A failed entry can be partly filled, and the caller must drop it.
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
  // Stricter than the check by path parts: two dots anywhere refuse the file, so "a..b.png" fails
  // here although none of its parts is "..".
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

// Starts with an empty index rather than a null one, so lookups before any load find nothing
// instead of dereferencing null.
ContentCatalog::ContentCatalog() : m_index(std::make_shared<const Index>()) {}

// Fills a local index and moves it to `out` only when the whole text is good, so a failure leaves
// `out` untouched. The lookup maps and the entries' paths are not set here: callers run `Reindex`
// and `Place` before using the result.
bool ContentCatalog::Parse(std::string_view text, const std::string& where, Index* out, std::string* error) {
  nlohmann::json doc;
  if (std::string bad = ParseJson(text, doc); !bad.empty()) {
    *error = where + ": " + bad;
    return false;
  }
  if (!doc.is_object()) {
    *error = where + ": /: " + JsonExpected("an object", doc);
    return false;
  }
  Index parsed;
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

// The maps hold positions in `entries`, so they must be rebuilt after entries are added or
// replaced. Entries without a guid are reachable by address only, and of two with the same guid
// the later one is found.
void ContentCatalog::Index::Reindex() {
  byAddress.clear();
  byGuid.clear();
  byAddress.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    byAddress[entries[i].address] = i;
    if (!entries[i].guid.empty()) byGuid[entries[i].guid] = i;
  }
}

void ContentCatalog::Index::Place(const std::filesystem::path& folder) {
  root = folder;
  for (CatalogEntry& entry : entries) entry.path = folder / entry.file;
}

// Entries found before stay valid for the catalogue's life (loads name
// them rather than copy them), so an index it answered from is kept when
// another replaces it.
void ContentCatalog::Replace(std::shared_ptr<const Index> index) {
  // An empty index has handed out no entry pointers, so it need not be kept. The others stay in
  // memory until the catalogue goes, one for each replacement.
  if (m_index && !m_index->entries.empty()) m_replaced.push_back(std::move(m_index));
  m_index = std::move(index);
}

bool ContentCatalog::Load(const std::filesystem::path& root, std::string* error) {
  m_root = root;
  // The old entries go before the file is read, so after a failed load the catalogue answers
  // nothing rather than stale entries.
  Replace(std::make_shared<const Index>());
  const std::filesystem::path file = root / "catalog.json";
  // Read and indexed once for the process while the file is unchanged;
  // every runtime's catalogue answers from that one index until a remote
  // catalogue changes a copy of its own.
  const std::string where = file.string();
  std::string why;
  std::shared_ptr<const Index> index = ContentCache::Get<Index>(
      file,
      [&where, &root](std::string_view text, Index& out) {
        std::string bad;
        if (!Parse(text, where, &out, &bad)) return bad;
        out.Reindex();
        out.Place(root);
        return std::string();
      },
      &why);
  // Parse errors already begin with the file name; only the unreadable case needs it added.
  if (!index) {
    *error = why == ContentCache::kUnreadable ? where + ": " + why : why;
    return false;
  }
  if (index->root != root) {
    // The same file named through another folder path: the entries' paths
    // are this runtime's own.
    auto placed = std::make_shared<Index>(*index);
    placed->Place(root);
    index = std::move(placed);
  }
  Replace(std::move(index));
  return true;
}

// Replaces the whole index instead of merging into it. When the text is bad, the current index
// stays in use.
bool ContentCatalog::LoadText(std::string_view text, const std::string& where, std::string* error) {
  auto parsed = std::make_shared<Index>();
  if (!Parse(text, where, parsed.get(), error)) return false;
  parsed->Reindex();
  parsed->Place(m_root);
  Replace(std::move(parsed));
  return true;
}

bool ContentCatalog::ApplyRemote(std::string_view text, const std::string& where, std::string* error) {
  Index parsed;
  if (!Parse(text, where, &parsed, error)) return false;
  // Every entry here counts as remote, whether or not it carries the "remote" flag that makes
  // `ReadEntry` ask for size and hash. The check runs over all of them before anything changes, so
  // one bad entry rejects the whole text.
  for (CatalogEntry& entry : parsed.entries) {
    if (entry.hash.empty() || entry.size <= 0) {
      *error = where + ": " + entry.address + ": a remote entry needs its size and hash";
      return false;
    }
  }
  // The shared index stays as it is for every other runtime.
  auto changed = std::make_shared<Index>(*m_index);
  for (CatalogEntry& entry : parsed.entries) {
    entry.remote = true;
    entry.path = m_root / entry.file;
    // A known address has its entry replaced whole, so labels or a guid the remote one omits are
    // gone; a new address goes to the end. With 10 entries here and 3 remote ones, 2 of them
    // known, the result has 11. `Parse` refuses repeated addresses, so the map need not follow the
    // appends during the loop. The remote text's "firstScene" and "remoteBase" are not taken over.
    const auto it = changed->byAddress.find(entry.address);
    if (it != changed->byAddress.end()) {
      changed->entries[it->second] = std::move(entry);
    } else {
      changed->entries.push_back(std::move(entry));
    }
  }
  changed->Reindex();
  Replace(std::move(changed));
  return true;
}

const CatalogEntry* ContentCatalog::Find(std::string_view address) const {
  const auto it = m_index->byAddress.find(address);
  return it == m_index->byAddress.end() ? nullptr : &m_index->entries[it->second];
}

const CatalogEntry* ContentCatalog::FindByGuid(std::string_view guid) const {
  const auto it = m_index->byGuid.find(guid);
  return it == m_index->byGuid.end() ? nullptr : &m_index->entries[it->second];
}

// An address wins over a guid when the same key would match both.
const CatalogEntry* ContentCatalog::FindKey(std::string_view key) const {
  const CatalogEntry* entry = Find(key);
  return entry != nullptr ? entry : FindByGuid(key);
}

// Answers in entry order. The type must match exactly, so an empty `type` finds only entries that
// name none.
std::vector<const CatalogEntry*> ContentCatalog::WithLabel(std::string_view label, std::string_view type) const {
  std::vector<const CatalogEntry*> out;
  for (const CatalogEntry& e : m_index->entries) {
    if (e.type == type && e.HasLabel(label)) out.push_back(&e);
  }
  return out;
}

}  // namespace platform
