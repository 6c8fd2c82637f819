// Points every test binary's temporary folder at a folder of its own beside the
// binary ("<binary>_tmp/"), before any test runs. Tests name their scratch files
// and screenshots after themselves, so two checkouts, or two CI runs, testing at
// once on one machine would otherwise overwrite each other's files in /tmp.
// Both the standard library (TMPDIR) and GoogleTest (TEST_TMPDIR) read it.
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

struct ScratchDir {
  ScratchDir() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return;  // keep the system's folder rather than fail every test
    const std::filesystem::path dir = self.parent_path() / (self.filename().string() + "_tmp");
    std::filesystem::create_directories(dir, error);
    if (error) return;
    const std::string value = dir.string() + "/";
    ::setenv("TMPDIR", value.c_str(), 1);
    ::setenv("TEST_TMPDIR", value.c_str(), 1);
  }
};

const ScratchDir scratchDir;

}  // namespace
