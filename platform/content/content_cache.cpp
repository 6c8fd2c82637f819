#include "platform/content/content_cache.h"

#include <sys/stat.h>

#include <ctime>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/json_read.h"
#include "platform/storage/storage.h"

namespace platform {
namespace {

// Longer than the coarsest step of the file times of the file systems the
// game reads content from: a file unchanged for this long since its time
// was set cannot be rewritten with that same time.
constexpr std::int64_t kTimeStepNs = 2'000'000'000;

struct Identity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const Identity&) const = default;
};

struct Entry {
  Identity identity;
  std::size_t textSize = 0;
  std::size_t textHash = 0;
  // The identity alone may be trusted: the file had kept its time for
  // longer than a time step when its text was last compared.
  bool settled = false;
  std::shared_ptr<const void> value;
  std::list<std::string>::iterator use;
};

struct State {
  std::unordered_map<std::string, Entry> entries;
  std::list<std::string> uses;  // most recent first
  std::size_t bytes = 0;
  std::size_t budget = std::size_t{64} << 20;
  std::uint64_t builds = 0;
  std::uint64_t hits = 0;
};

State& Cache() {
  static State state;
  return state;
}

std::int64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool Settled(const Identity& identity, std::int64_t nowNs) { return nowNs - identity.modifiedNs > kTimeStepNs; }

void Erase(State& state, std::unordered_map<std::string, Entry>::iterator it) {
  state.bytes -= it->second.textSize;
  state.uses.erase(it->second.use);
  state.entries.erase(it);
}

void Drop(State& state, const std::string& key) {
  if (const auto it = state.entries.find(key); it != state.entries.end()) Erase(state, it);
}

void Touch(State& state, Entry& entry) { state.uses.splice(state.uses.begin(), state.uses, entry.use); }

void Trim(State& state) {
  // The value just kept stays even when it alone is over the budget.
  while (state.bytes > state.budget && state.uses.size() > 1) Erase(state, state.entries.find(state.uses.back()));
}

// One file, one key: absolute and without "." or ".." steps (a content
// root joined with a catalogue's file name is already so, and is kept as
// it is).
std::filesystem::path Resolved(const std::filesystem::path& file) {
  const std::string& text = file.native();
  const bool plain = file.is_absolute() && text.find("/.") == std::string::npos && text.find("//") == std::string::npos;
  if (plain) return file;
  return (file.is_absolute() ? file : std::filesystem::absolute(file)).lexically_normal();
}

}  // namespace

std::shared_ptr<const void> ContentCache::GetErased(const std::filesystem::path& file, std::type_index kind,
                                                    const ErasedBuild& build, std::string* error) {
  State& state = Cache();
  const std::filesystem::path resolved = Resolved(file);
  std::string key = resolved.string();
  key.push_back('\0');
  key += kind.name();

  const auto unreadable = [&] {
    Drop(state, key);
    *error = std::string(kUnreadable);
    return nullptr;
  };
  struct stat st{};
  if (::stat(resolved.c_str(), &st) != 0) return unreadable();
  if (!S_ISREG(st.st_mode)) {
    // Not a file whose identity says anything: read and built every time.
    Drop(state, key);
    const std::optional<std::string> text = Storage::ReadAll(resolved);
    if (!text) return unreadable();
    std::string why;
    std::shared_ptr<const void> value = build(*text, &why);
    if (!value) *error = std::move(why);
    return value;
  }
  const Identity identity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                          static_cast<std::int64_t>(st.st_size),
                          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
  const std::int64_t now = NowNs();
  auto it = state.entries.find(key);
  if (it != state.entries.end() && it->second.identity == identity && it->second.settled) {
    Touch(state, it->second);
    ++state.hits;
    return it->second.value;
  }
  const std::optional<std::string> text = Storage::ReadAll(resolved);
  if (!text) return unreadable();
  const std::size_t hash = std::hash<std::string_view>{}(*text);
  if (it != state.entries.end() && it->second.identity == identity && it->second.textSize == text->size() &&
      it->second.textHash == hash) {
    it->second.settled = Settled(identity, now);
    Touch(state, it->second);
    ++state.hits;
    return it->second.value;
  }
  std::string why;
  std::shared_ptr<const void> value = build(*text, &why);
  ++state.builds;
  // A builder may read other files through the cache.
  it = state.entries.find(key);
  if (!value) {
    Drop(state, key);
    *error = std::move(why);
    return nullptr;
  }
  if (it == state.entries.end()) {
    state.uses.push_front(key);
    it = state.entries.emplace(std::move(key), Entry{}).first;
    it->second.use = state.uses.begin();
  } else {
    state.bytes -= it->second.textSize;
    Touch(state, it->second);
  }
  Entry& entry = it->second;
  entry.identity = identity;
  entry.textSize = text->size();
  entry.textHash = hash;
  entry.settled = Settled(identity, now);
  entry.value = value;
  state.bytes += entry.textSize;
  Trim(state);
  return value;
}

std::shared_ptr<const nlohmann::json> ContentCache::Json(const std::filesystem::path& file, std::string* error) {
  return Get<nlohmann::json>(
      file, [](std::string_view text, nlohmann::json& out) { return ParseJson(text, out); }, error);
}

std::shared_ptr<const std::string> ContentCache::Bytes(const std::filesystem::path& file, std::string* error) {
  return Get<std::string>(
      file,
      [](std::string_view text, std::string& out) {
        out = std::string(text);
        return std::string();
      },
      error);
}

void ContentCache::Clear() {
  State& state = Cache();
  state.entries.clear();
  state.uses.clear();
  state.bytes = 0;
}

void ContentCache::SetBudget(std::size_t bytes) {
  State& state = Cache();
  state.budget = bytes;
  Trim(state);
}

std::size_t ContentCache::Budget() { return Cache().budget; }

ContentCache::Stats ContentCache::GetStats() {
  const State& state = Cache();
  return Stats{state.entries.size(), state.bytes, state.builds, state.hits};
}

}  // namespace platform
