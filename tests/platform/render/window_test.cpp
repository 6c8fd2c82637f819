// The real game in a real window: pomelo under Xvfb for a few seconds, its
// window captured with xwd while it runs, then closed through its own quit
// path (the quit hooks run). Skipped when Xvfb or xwd is not installed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL_image.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  dirs += ":/usr/bin";
  std::size_t at = 0;
  while (at <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', at), dirs.size());
    const std::filesystem::path candidate = std::filesystem::path(dirs.substr(at, end - at)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    at = end + 1;
  }
  return {};
}

// Output goes to `log` (none: nowhere).
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const std::string& log = "/dev/null") {
  std::vector<std::string> envText(extraEnv);
  for (char** e = environ; *e != nullptr; ++e) envText.emplace_back(*e);
  std::vector<char*> env;
  for (auto& e : envText) env.push_back(e.data());
  env.push_back(nullptr);
  std::vector<std::string> argText(args);
  std::vector<char*> argv;
  for (auto& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit status once the process ended within `seconds`; -1 if it did not.
int WaitFor(pid_t pid, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

std::uint32_t Be32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

struct Capture {
  int width = 0;
  int height = 0;
  std::set<std::uint32_t> colours;  // distinct pixel values
  std::uint32_t centre = 0;
};

// An XWD dump (header fields most significant byte first) of a 32-bit
// visual: its size and colours.
bool ReadXwd(const std::string& file, Capture* out) {
  std::ifstream in(file, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 100) return false;
  const std::uint32_t headerSize = Be32(b, 0);
  out->width = static_cast<int>(Be32(b, 16));
  out->height = static_cast<int>(Be32(b, 20));
  const std::uint32_t byteOrder = Be32(b, 28);
  const std::uint32_t bitsPerPixel = Be32(b, 44);
  const std::uint32_t bytesPerLine = Be32(b, 48);
  const std::uint32_t colourCount = Be32(b, 76);
  const std::size_t data = headerSize + static_cast<std::size_t>(colourCount) * 12;
  if (bitsPerPixel != 32 || data + static_cast<std::size_t>(bytesPerLine) * out->height > b.size()) return false;
  auto pixel = [&](int x, int y) {
    const std::size_t at = data + static_cast<std::size_t>(y) * bytesPerLine + static_cast<std::size_t>(x) * 4;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = static_cast<unsigned char>(b[at + (byteOrder == 0 ? 3 - i : i)]);
      v = (v << 8) | byte;
    }
    return v & 0x00ffffffu;
  };
  for (int y = 0; y < out->height; y += 4) {
    for (int x = 0; x < out->width; x += 4) out->colours.insert(pixel(x, y));
  }
  out->centre = pixel(out->width / 2, out->height / 10);
  return true;
}

TEST(Window, TheGameOpensAWindowThatShowsSomethingAndQuitsCleanly) {
  const std::string xvfb = FindProgram("Xvfb");
  const std::string xwd = FindProgram("xwd");
  if (xvfb.empty() || xwd.empty()) {
    GTEST_SKIP() << "Xvfb or xwd is not installed (scripts/install-deps.sh installs xvfb and x11-apps)";
  }
  int display = 90 + static_cast<int>(::getpid() % 300);
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(display)) ||
         std::filesystem::exists("/tmp/.X" + std::to_string(display) + "-lock")) {
    ++display;
  }
  const std::string name = ":" + std::to_string(display);
  const pid_t server = Spawn({xvfb, name, "-screen", "0", "800x1400x24", "-nolisten", "tcp"}, {});
  ASSERT_GT(server, 0);
  const auto socket = "/tmp/.X11-unix/X" + std::to_string(display);
  for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The socket comes before the screen is ready; a game that connected
  // then could size its window for a half-made screen. A root capture
  // succeeds only once the screen is up.
  for (int i = 0; i < 200; ++i) {
    const pid_t probe = Spawn({xwd, "-display", name, "-root", "-silent", "-out", "/dev/null"}, {});
    if (probe > 0 && WaitFor(probe, 10.0) == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pomelo-window-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string dump = (dir / "window.xwd").string();
  // The sanitizers' leak check stays out of the X and GL libraries.
  const pid_t game = Spawn({POMELO_BINARY, "--frames", "800", "--data-dir", (dir / "data").string()},
                           {"DISPLAY=" + name, "ASAN_OPTIONS=detect_leaks=0"}, (dir / "game.log").string());
  ASSERT_GT(game, 0);
  // The window is captured by its title until it shows its first drawn
  // frame (boot takes a moment) or the game has ended.
  bool captured = false;
  int exitCode = -1;
  Capture capture;
  // A loaded machine (the whole suite runs at once) can take many seconds
  // to boot a sanitized build, so the capture goes on while the game runs.
  for (int attempt = 0; attempt < 240 && capture.colours.size() < 3; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    int status = 0;
    if (::waitpid(game, &status, WNOHANG) == game) {
      exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      break;
    }
    const pid_t shot = Spawn({xwd, "-display", name, "-name", "Pomelo", "-silent", "-out", dump}, {});
    if (shot <= 0 || WaitFor(shot, 10.0) != 0) continue;
    captured = true;
    capture = Capture{};
    if (!ReadXwd(dump, &capture)) break;
  }
  if (exitCode < 0) exitCode = WaitFor(game, 90.0);
  if (exitCode < 0) ::kill(game, SIGKILL), WaitFor(game, 5.0);
  ::kill(server, SIGTERM);
  WaitFor(server, 5.0);

  const auto gameLog = [&] {
    std::ifstream in(dir / "game.log");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
  };
  ASSERT_TRUE(captured) << "no window named Pomelo appeared on " << name << "; the game said:\n" << gameLog();
  ASSERT_GT(capture.width, 0) << dump << " is no 32-bit XWD dump";
  EXPECT_EQ(capture.width, 720);
  EXPECT_EQ(capture.height, 1280);
  EXPECT_GE(capture.colours.size(), 3u) << "the window is blank";
  EXPECT_NE(capture.centre, 0u) << "the window's background is black";
  EXPECT_EQ(exitCode, 0) << "the game did not end by itself after its frames";
  // Its frames done, the game left through the quit path: quit hooks ran.
  EXPECT_NE(gameLog().find("OnApplicationQuit()"), std::string::npos) << gameLog();
  std::filesystem::remove_all(dir);
}

// No display needed: the screenshot is drawn offscreen and the game quits.
TEST(Screenshot, TheGameWritesTheFrameAskedForAsPng) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pomelo-shot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "shot.png").string();
  const pid_t game = Spawn({POMELO_BINARY, "--screenshot", file, "--frames", "5", "--data-dir", (dir / "data").string()},
                           {"DISPLAY=", "WAYLAND_DISPLAY="}, (dir / "game.log").string());
  ASSERT_GT(game, 0);
  EXPECT_EQ(WaitFor(game, 60.0), 0);
  SDL_Surface* shot = IMG_Load(file.c_str());
  ASSERT_NE(shot, nullptr) << file << ": " << IMG_GetError();
  EXPECT_EQ(shot->w, 720);
  EXPECT_EQ(shot->h, 1280);
  SDL_FreeSurface(shot);
  std::filesystem::remove_all(dir);
}

}  // namespace
