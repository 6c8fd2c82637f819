#include "platform/storage/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"

namespace platform {
namespace {

std::optional<std::filesystem::path>& Override() {
  static std::optional<std::filesystem::path> dir;
  return dir;
}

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
  const auto fail = [&file](const char* step, int error) {
    Log::Error("[Platform] Storage.WriteAtomic(" + file.string() + "): " + step + ": " + std::strerror(error));
    return false;
  };
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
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
  const bool toDevice = flush == Flush::Device;
  if (toDevice && ::fsync(fd) != 0) return discard("flush", errno);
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
  if (!toDevice) return true;
  // The rename itself lives in the folder: flush it too, or a power cut may
  // bring the old file back.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return fail("open folder", errno);
  const bool synced = ::fsync(dir) == 0;
  const int error = errno;
  ::close(dir);
  if (!synced) return fail("flush folder", error);
  return true;
}

std::optional<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& dir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path path = dir / kFileName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot open " + path.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // flock belongs to this open file: it is released when the descriptor
  // closes, which the kernel does for a process that dies, so a lock file
  // left behind by a crash never blocks the next start.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int cause = errno;
    ::close(fd);
    *error = cause == EWOULDBLOCK ? "the data folder " + dir.string() + " is in use by another instance of the game"
                                  : "cannot lock " + path.string() + ": " + std::strerror(cause);
    return std::nullopt;
  }
  return DataDirLock(fd);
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
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool GuardedFile::Load(std::filesystem::path file, std::string_view owner, const Reader& read) {
  m_file = std::move(file);
  m_owner = std::string(owner);
  m_setAside = false;
  std::error_code ec;
  if (!std::filesystem::exists(m_file, ec)) return false;
  const std::optional<std::string> text = Storage::ReadAll(m_file);
  std::string error = "cannot be read";
  if (text && read(*text, &error)) return true;
  Log::Error("[Platform] " + m_owner + ": " + m_file.string() + ": " + error + "; starting empty, the file is kept as " +
             m_file.filename().string() + ".bad");
  m_setAside = true;
  return false;
}

bool GuardedFile::Write(std::string_view bytes) {
  if (m_setAside) {
    std::error_code ec;
    std::filesystem::rename(m_file, m_file.string() + ".bad", ec);
    if (ec) {
      Log::Error("[Platform] " + m_owner + ": cannot set " + m_file.string() + " aside: " + ec.message());
      return false;
    }
    m_setAside = false;
  }
  return Storage::WriteAtomic(m_file, bytes);
}

}  // namespace platform
