#pragma once
// The application's data folder: `--data-dir`, else $POMELO_DATA_DIR, else
// $XDG_DATA_HOME/pomelo, else ~/.local/share/pomelo.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Storage {
 public:
  static std::filesystem::path DataDir();
  // Overrides the environment (the `--data-dir` option, tests).
  static void SetDataDir(std::filesystem::path dir);
  static void ClearDataDirOverride();

  // Writes through a temporary file in the same folder, flushed to disk,
  // then renamed over the target: readers see the old or the new file,
  // never a cut one. Creates missing folders. Answers false (and logs) on
  // failure.
  static bool WriteAtomic(const std::filesystem::path& file, std::string_view bytes);
  static std::optional<std::string> ReadAll(const std::filesystem::path& file);
};

}  // namespace platform
