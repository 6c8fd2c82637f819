#include "platform/content/content_cache.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <list>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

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

struct FileWatch;

struct Entry {
  Identity identity;
  // The watch generation of the file when its identity was last checked;
  // while the file's watch stays at it, nothing changed the file since.
  std::uint64_t watchedAt = 0;
  // That watch, kept so a read of a kept file looks its path up once (a
  // file's watch, once made, stays for the process).
  const FileWatch* watch = nullptr;
  std::size_t textSize = 0;
  std::size_t textHash = 0;
  // The identity alone may be trusted: the file had kept its time for
  // longer than a time step when its text was last compared.
  bool settled = false;
  std::shared_ptr<const void> value;
  std::list<std::string>::iterator use;
};

// Change watches (inotify) on the files read and on every folder above
// them, so an unchanged file is answered without asking the file system: a
// change made after a watch is set is queued by the kernel at once, and
// every read takes the queue in first. Where no watch can be set (no
// inotify, the watch limit reached, a path through a symbolic link, whose
// retargeting no watch reports), the file's identity is checked on every
// read.
struct FileWatch {
  int fileWd = -1;
  // Advances with every event on the file, its name or a folder above it;
  // an entry checked at another generation is checked again.
  std::uint64_t generation = 0;
  bool armed = false;
  bool linked = false;  // reached through a symbolic link: never trusted
};

struct Watches {
  int fd = -2;  // -2 until first used, -1 when inotify is not to be had
  std::unordered_map<std::string, FileWatch> files;  // by resolved path
  std::unordered_map<std::string, int> folders;      // folder path -> its watch
  // What each watch descriptor stands for (one file or folder may have
  // several names: hard links, bind mounts).
  std::unordered_map<int, std::vector<std::string>> fileOf;
  std::unordered_map<int, std::vector<std::string>> folderOf;
  std::uint64_t nextGeneration = 1;
  // Open passes, and whether the queue was taken in during them (at which
  // count of the process's own file replacements).
  int passes = 0;
  bool drainedInPass = false;
  std::uint64_t drainedAtWrites = 0;
  std::uint64_t drains = 0;
};

struct State {
  std::unordered_map<std::string, Entry> entries;
  Watches watches;
  std::list<std::string> uses;  // most recent first
  std::size_t bytes = 0;
  std::size_t budget = std::size_t{64} << 20;
  std::uint64_t builds = 0;
  std::uint64_t hits = 0;
  std::uint64_t checks = 0;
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
bool IsPlain(const std::filesystem::path& file) {
  // Every read asks this of its path: one walk over the separators.
  const std::string& text = file.native();
  if (text.empty() || text.front() != '/') return false;
  for (std::size_t at = 0; at != std::string::npos; at = text.find('/', at + 1)) {
    if (at + 1 < text.size() && (text[at + 1] == '.' || text[at + 1] == '/')) return false;
  }
  return true;
}

std::filesystem::path Resolved(const std::filesystem::path& file) {
  if (IsPlain(file)) return file;
  return (file.is_absolute() ? file : std::filesystem::absolute(file)).lexically_normal();
}

constexpr std::uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr std::uint32_t kFolderEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                        IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

void Touched(Watches& w, FileWatch& file) {
  file.generation = w.nextGeneration++;
  file.armed = false;
}

void TouchedPath(Watches& w, const std::string& path) {
  if (const auto it = w.files.find(path); it != w.files.end()) Touched(w, it->second);
}

// Every file at or under `path` (a folder moved, removed or replaced).
void TouchedUnder(Watches& w, const std::string& path) {
  for (auto& [name, file] : w.files) {
    const bool under = name.size() > path.size() && name.compare(0, path.size(), path) == 0 &&
                       (name[path.size()] == '/' || path == "/");
    if (under || name == path) Touched(w, file);
  }
}

// The file's name no longer stands for the watched file (it was replaced).
void UnnameFile(Watches& w, int wd, const std::string& path) {
  const auto it = w.fileOf.find(wd);
  if (it == w.fileOf.end()) return;
  std::erase(it->second, path);
  if (!it->second.empty()) return;
  w.fileOf.erase(it);
  ::inotify_rm_watch(w.fd, wd);
}

void ForgetFolder(Watches& w, int wd) {
  const auto it = w.folderOf.find(wd);
  if (it == w.folderOf.end()) return;
  for (const std::string& folder : it->second) {
    TouchedUnder(w, folder);
    w.folders.erase(folder);
  }
  w.folderOf.erase(it);
}

void ForgetFile(Watches& w, int wd) {
  const auto it = w.fileOf.find(wd);
  if (it == w.fileOf.end()) return;
  for (const std::string& path : it->second) {
    if (const auto file = w.files.find(path); file != w.files.end()) {
      Touched(w, file->second);
      if (file->second.fileWd == wd) file->second.fileWd = -1;
    }
  }
  w.fileOf.erase(it);
}

void TakeEvent(Watches& w, const inotify_event& event) {
  if ((event.mask & IN_Q_OVERFLOW) != 0) {
    // Events were lost: nothing watched is trusted until checked again.
    for (auto& [path, file] : w.files) Touched(w, file);
    return;
  }
  if (const auto file = w.fileOf.find(event.wd); file != w.fileOf.end()) {
    if ((event.mask & IN_IGNORED) != 0) return ForgetFile(w, event.wd);
    for (const std::string& path : file->second) TouchedPath(w, path);
    return;
  }
  const auto folder = w.folderOf.find(event.wd);
  if (folder == w.folderOf.end()) return;
  if ((event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) != 0) return ForgetFolder(w, event.wd);
  if (event.len == 0) return;
  for (const std::string& at : folder->second) {
    const std::string path = (at == "/" ? at : at + "/") + event.name;
    if ((event.mask & IN_ISDIR) != 0) {
      TouchedUnder(w, path);
    } else {
      TouchedPath(w, path);
    }
  }
}

// Takes in every queued change; after it, a file still armed at the same
// generation has not changed since its watches were set.
void Drain(Watches& w) {
  if (w.fd < 0) return;
  if (w.passes > 0) {
    const std::uint64_t writes = Storage::Replacements();
    if (w.drainedInPass && writes == w.drainedAtWrites) return;
    w.drainedInPass = true;
    w.drainedAtWrites = writes;
  }
  ++w.drains;
  alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
  for (;;) {
    const ssize_t got = ::read(w.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    // The kernel pads each event's name so the next event is aligned.
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      TakeEvent(w, *event);
    }
  }
}

bool WatchFolder(Watches& w, const std::string& folder) {
  if (w.folders.contains(folder)) return true;
  const int wd = ::inotify_add_watch(w.fd, folder.c_str(), kFolderEvents);
  if (wd < 0) return false;
  w.folders.emplace(folder, wd);
  w.folderOf[wd].push_back(folder);
  return true;
}

// Sets the watches of the file and of every folder above it before its
// identity is checked, so any change after the check shows as an event.
// Answers the generation the check stands for, or 0 when the file cannot
// be watched.
std::uint64_t Arm(Watches& w, const std::filesystem::path& resolved) {
  if (w.fd == -2) w.fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (w.fd < 0) return 0;
  const std::string& path = resolved.native();
  auto found = w.files.find(path);
  if (found == w.files.end()) {
    // A watch follows symbolic links once, when it is set.
    std::error_code failed;
    const std::filesystem::path real = std::filesystem::canonical(resolved, failed);
    if (failed) return 0;  // missing: looked at again when it is read again
    found = w.files.emplace(path, FileWatch{}).first;
    found->second.linked = real != resolved;
    found->second.generation = w.nextGeneration++;
  }
  FileWatch& file = found->second;
  if (file.linked) return 0;
  if (file.armed) return file.generation;
  for (std::filesystem::path folder = resolved.parent_path();; folder = folder.parent_path()) {
    if (!WatchFolder(w, folder.native())) return 0;
    if (folder == folder.root_path() || folder.empty()) break;
  }
  // The file's own watch also sees changes made through its other names
  // (hard links); the path may name another file now, so it is set again.
  const int wd = ::inotify_add_watch(w.fd, path.c_str(), kFileEvents);
  if (wd < 0) return 0;
  if (file.fileWd >= 0 && file.fileWd != wd) UnnameFile(w, file.fileWd, path);
  if (file.fileWd != wd) {
    file.fileWd = wd;
    w.fileOf[wd].push_back(path);
  }
  file.armed = true;
  return file.generation;
}

const FileWatch* FoundWatch(const Watches& w, const std::string& path) {
  const auto it = w.files.find(path);
  return it != w.files.end() ? &it->second : nullptr;
}

bool Unchanged(const Entry& entry) {
  if (entry.watchedAt == 0 || entry.watch == nullptr) return false;
  return entry.watch->armed && entry.watch->generation == entry.watchedAt;
}

}  // namespace

std::shared_ptr<const void> ContentCache::GetErased(const std::filesystem::path& file, std::type_index kind,
                                                    const ErasedBuild& build, std::string* error) {
  State& state = Cache();
  Drain(state.watches);
  {
    // A kept, unchanged file is answered without making its key anew: the
    // look-up key is written into room kept between reads (a build may read
    // other files, so a read that goes on past here has its own copies).
    static std::string lookup;
    std::filesystem::path resolved;
    const std::filesystem::path* named = &file;
    if (!IsPlain(file)) {
      resolved = Resolved(file);
      named = &resolved;
    }
    lookup.assign(named->native());
    lookup.push_back('\0');
    lookup += kind.name();
    const auto kept = state.entries.find(lookup);
    if (kept != state.entries.end() && Unchanged(kept->second)) {
      Touch(state, kept->second);
      ++state.hits;
      return kept->second.value;
    }
  }
  const std::filesystem::path resolved = Resolved(file);
  std::string key = resolved.string();
  key.push_back('\0');
  key += kind.name();
  auto it = state.entries.find(key);
  const std::uint64_t watchedAt = Arm(state.watches, resolved);
  const FileWatch* const watch = watchedAt != 0 ? FoundWatch(state.watches, resolved.native()) : nullptr;

  const auto unreadable = [&] {
    Drop(state, key);
    *error = std::string(kUnreadable);
    return nullptr;
  };
  ++state.checks;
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
  // A watched file checked again had an event: its text may have changed
  // under the same identity, so only an unwatched one trusts that alone.
  const bool eventSeen = it != state.entries.end() && it->second.watchedAt != 0;
  if (it != state.entries.end() && it->second.identity == identity && it->second.settled && !eventSeen) {
    it->second.watchedAt = watchedAt;
    it->second.watch = watch;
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
    it->second.watchedAt = watchedAt;
    it->second.watch = watch;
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
  entry.watchedAt = watchedAt;
  entry.watch = watch;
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

ContentCache::Pass::Pass() { ++Cache().watches.passes; }

ContentCache::Pass::~Pass() {
  Watches& w = Cache().watches;
  if (--w.passes == 0) w.drainedInPass = false;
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
  return Stats{state.entries.size(), state.bytes, state.builds, state.hits, state.checks, state.watches.drains};
}

}  // namespace platform
