#include "platform/storage/storage.h"

#include <fcntl.h>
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

bool Storage::WriteAtomic(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::string tmp = file.string() + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("[Platform] Storage.WriteAtomic(" + file.string() + "): " + std::strerror(errno));
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Log::Error("[Platform] Storage.WriteAtomic(" + file.string() + "): " + std::strerror(errno));
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    Log::Error("[Platform] Storage.WriteAtomic(" + file.string() + "): " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    Log::Error("[Platform] Storage.WriteAtomic(" + file.string() + "): " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

std::optional<std::string> Storage::ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace platform
