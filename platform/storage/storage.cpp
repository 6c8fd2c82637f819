#include "platform/storage/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/core/log.h"

namespace platform {
namespace {

std::atomic<std::uint64_t> g_replacements{0};

// The storage fault: the flag is read by the writer thread too, the line
// only on the main thread (and under its own lock for the writer's sake).
std::atomic<bool> g_faulted{false};
std::mutex g_faultMutex;
std::string g_faultLine;

std::optional<std::filesystem::path>& Override() {
  static std::optional<std::filesystem::path> dir;
  return dir;
}

constexpr const char* kBadSuffix = ".bad";

const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : nullptr;
}

}  // namespace

std::filesystem::path Storage::DataDir() {
  if (Override()) return *Override();
  if (const char* dir = Env("POMELO_DATA_DIR")) return dir;
  if (const char* xdg = Env("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "pomelo";
  if (const char* home = Env("HOME")) return std::filesystem::path(home) / ".local" / "share" / "pomelo";
  return std::filesystem::temp_directory_path() / "pomelo";
}

void Storage::SetDataDir(std::filesystem::path dir) { Override() = std::move(dir); }
void Storage::ClearDataDirOverride() { Override().reset(); }

bool Storage::WriteAtomic(const std::filesystem::path& file, std::string_view bytes, Flush flush) {
  std::string error;
  if (WriteAtomic(file, bytes, flush, &error)) return true;
  // Refused after a fault: its one line is already written.
  if (!StorageFault::Raised()) Log::Error(error);
  return false;
}

void StorageFault::Raise(const std::string& line) {
  {
    const std::lock_guard<std::mutex> lock(g_faultMutex);
    if (g_faulted.load(std::memory_order_relaxed)) return;
    g_faultLine = line;
    g_faulted.store(true, std::memory_order_release);
  }
  Log::Error(line);
}

bool StorageFault::Raised() { return g_faulted.load(std::memory_order_acquire); }

std::string StorageFault::Line() {
  const std::lock_guard<std::mutex> lock(g_faultMutex);
  return g_faultLine;
}

void StorageFault::Clear() {
  const std::lock_guard<std::mutex> lock(g_faultMutex);
  g_faultLine.clear();
  g_faulted.store(false, std::memory_order_release);
}

bool Storage::CreateFolders(const std::filesystem::path& dir, std::string* error) {
  std::error_code ec;
  if (dir.empty() || std::filesystem::is_directory(dir, ec)) return true;
  const std::filesystem::path parent = dir.parent_path();
  if (!parent.empty() && parent != dir && !CreateFolders(parent, error)) return false;
  // The player's data is no one else's to read: folders as the files, 0700.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = "cannot create the folder " + dir.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool Storage::CanWriteIn(const std::filesystem::path& dir, std::string* error) {
  std::string probe = (dir / ".write-check.tmp.XXXXXX").string();
  const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

bool Storage::WriteAtomic(const std::filesystem::path& file, std::string_view bytes, Flush flush, std::string* line) {
  const auto fail = [&file, line](const char* step, int error) {
    *line = "[Platform] Storage.WriteAtomic(" + file.string() + "): " + step + ": " + std::strerror(error);
    return false;
  };
  if (StorageFault::Raised()) {
    *line = "[Platform] Storage.WriteAtomic(" + file.string() + "): not written: " + StorageFault::Line();
    return false;
  }
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::string folderError;
  if (!CreateFolders(folder, &folderError)) {
    *line = "[Platform] Storage.WriteAtomic(" + file.string() + "): " + folderError;
    return false;
  }
  // A name of its own per write: two writers of one file (two processes on
  // one data folder) must never truncate or interleave into each other's
  // temporary file.
  std::string tmp = file.string() + ".tmp.XXXXXX";
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return fail("create", errno);
  const auto discard = [&](const char* step, int error) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail(step, error);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return discard("write", n < 0 ? errno : EIO);
    done += static_cast<std::size_t>(n);
  }
  // The data and what reading it back needs (its size, its blocks); the
  // file's times need not reach the device.
  const bool toDevice = flush != Flush::Kernel;
  if (toDevice && ::fdatasync(fd) != 0) return discard("flush", errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(tmp.c_str());
    return fail("close", error);
  }
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    const int error = errno;
    ::unlink(tmp.c_str());
    return fail("rename", error);
  }
  g_replacements.fetch_add(1, std::memory_order_release);
  // The rename itself lives in the folder: flush it too, or a power cut may
  // bring the old file back.
  return flush != Flush::Device || SyncFolder(folder, line);
}

std::uint64_t Storage::Replacements() { return g_replacements.load(std::memory_order_acquire); }

bool Storage::SyncFolder(const std::filesystem::path& folder, std::string* line) {
  const auto fail = [&folder, line](const char* step, int error) {
    *line = "[Platform] Storage.SyncFolder(" + folder.string() + "): " + step + ": " + std::strerror(error);
    return false;
  };
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return fail("open", errno);
  const bool synced = ::fsync(dir) == 0;
  const int error = errno;
  ::close(dir);
  if (!synced) return fail("flush", error);
  return true;
}

std::optional<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& dir, std::string* error) {
  if (!Storage::CreateFolders(dir, error)) return std::nullopt;
  // The folder itself is locked, not a file in it: a lock file can be
  // deleted while held, and the next instance would lock a new one.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot open the data folder " + dir.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // flock belongs to this open folder: it is released when the descriptor
  // closes, which the kernel does for a process that dies, so a crash never
  // blocks the next start.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int cause = errno;
    ::close(fd);
    *error = cause == EWOULDBLOCK ? "the data folder " + dir.string() + " is in use by another instance of the game"
                                  : "cannot lock the data folder " + dir.string() + ": " + std::strerror(cause);
    return std::nullopt;
  }
  // Held: a temporary file now belongs to no live writer.
  if (const int removed = Storage::RemoveTemporaries(dir); removed > 0) {
    Log::Info("[Platform] DataDirLock: removed " + std::to_string(removed) +
              " temporary file(s) left by an interrupted write in " + dir.string());
  }
  return DataDirLock(fd);
}

bool Storage::IsTemporaryName(std::string_view name) {
  // "<file>.tmp.XXXXXX", the six characters mkostemp's: letters and digits.
  constexpr std::string_view kMark = ".tmp.";
  constexpr std::size_t kUnique = 6;
  if (name.size() <= kMark.size() + kUnique) return false;
  if (name.substr(name.size() - kUnique - kMark.size(), kMark.size()) != kMark) return false;
  for (const char c : name.substr(name.size() - kUnique)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

int Storage::RemoveTemporaries(const std::filesystem::path& dir) {
  int removed = 0;
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(dir, std::filesystem::directory_options::skip_permission_denied, ec);
  for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code kind;
    if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
    if (!IsTemporaryName(it->path().filename().string())) continue;
    std::error_code gone;
    if (std::filesystem::remove(it->path(), gone)) ++removed;
  }
  return removed;
}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = other.m_fd;
    other.m_fd = -1;
  }
  return *this;
}

DataDirLock::~DataDirLock() {
  if (m_fd >= 0) ::close(m_fd);
}

std::optional<std::string> Storage::ReadAll(const std::filesystem::path& file) {
  std::string error;
  bool missing = false;
  return Read(file, &error, &missing);
}

std::optional<std::string> Storage::Read(const std::filesystem::path& file, std::string* error, bool* missing) {
  *missing = false;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *missing = errno == ENOENT;
    *error = std::strerror(errno);
    return std::nullopt;
  }
  // A regular file is read in one go into a string of its size: copied
  // through a string stream, whose buffer grows step by step, reading the
  // scenes was a tenth of a stage's load. Anything else (or a file that
  // grew meanwhile) is read on to its end.
  std::string text;
  struct stat info {};
  std::size_t size = 0;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) size = static_cast<std::size_t>(info.st_size);
  // One byte more than its size, so the end is seen without a second
  // buffer; a file that grew is read on in steps.
  text.resize(size + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == text.size()) text.resize(text.size() * 2);
    const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  text.resize(done);
  ::close(fd);
  return text;
}

bool GuardedFile::Load(std::filesystem::path file, std::string_view owner, const Reader& read) {
  m_file = std::move(file);
  m_owner = std::string(owner);
  m_setAside = false;
  std::string error;
  bool missing = false;
  const std::optional<std::string> text = Storage::Read(m_file, &error, &missing);
  if (missing) return false;
  if (!text) {
    // Starting empty would write over what the file holds.
    StorageFault::Raise("[Platform] " + m_owner + ": " + m_file.string() + ": cannot be read: " + error +
                        "; the file is left as it is and the game stops");
    return false;
  }
  if (read(*text, &error)) return true;
  Log::Error("[Platform] " + m_owner + ": " + m_file.string() + ": " + error + "; starting empty, the file is kept as " +
             m_file.filename().string() + kBadSuffix);
  m_setAside = true;
  return false;
}

bool GuardedFile::Write(std::string_view bytes) {
  if (m_setAside) {
    if (KeepNumberedCopy(m_file, kBadSuffix).empty()) return false;
    m_setAside = false;
  }
  return Storage::WriteAtomic(m_file, bytes);
}

std::filesystem::path NextFreeNumbered(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return path;
  for (int n = 1;; ++n) {
    std::filesystem::path numbered = path;
    numbered += "." + std::to_string(n);
    if (!std::filesystem::exists(std::filesystem::symlink_status(numbered, ec))) return numbered;
  }
}

std::filesystem::path KeepNumberedCopy(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path named = file;
  named += std::string(suffix);
  const std::filesystem::path copy = NextFreeNumbered(named);
  std::error_code ec;
  if (StorageFault::Raised()) {
    ec = std::make_error_code(std::errc::operation_not_permitted);
  } else if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec))) {
    // The link is what the data folder held; its target is not the game's.
    std::filesystem::copy_symlink(file, copy, ec);
  } else if (!ec) {
    // Never over an existing file, should one appear meanwhile.
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::none, ec);
  }
  if (ec) {
    Log::Warning("[Platform] KeepNumberedCopy(): Could not keep \"" + file.filename().string() + "\" as \"" +
                 copy.filename().string() + "\", " + ec.message());
    return {};
  }
  return copy;
}

}  // namespace platform
