// Content assets read from the content folder: sprite atlases, materials,
// shaders, textures and sprites. The first byte picks the asset the rest
// replaces (the others stay good), the catalogue is written to match, and
// every asset is loaded: each load ends loaded or failed with one error
// text, and releasing them all leaves nothing behind.
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.h"
#include "platform/content/assets.h"
#include "platform/content/content_service.h"
#include "platform/content/material.h"
#include "platform/content/sha256.h"
#include "platform/runtime/runtime.h"

POMELO_FUZZ_QUIET_LOG

namespace {

// Builds just the start of a PNG, the signature and the header chunk with the given size; no pixel
// data follows.
std::string Png(int width, int height) {
  std::string s = "\x89PNG\r\n\x1a\n";
  // The explicit lengths here and below keep the NUL bytes, at which a plain literal would end.
  s += std::string("\0\0\0\x0dIHDR", 8);
  for (const int v : {width, height}) {
    // PNG stores sizes as four bytes, highest first: 64 becomes 00 00 00 40.
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xff));
  }
  s += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
  return s;
}

// One catalogue entry with its valid content, and the type its load asks for.
struct Asset {
  const char* address;
  const char* type;
  const char* file;
  std::string good;
  const std::type_info* loadAs;
};

// The atlas names Textures/Ui and both materials name Shaders/Add, so replacing a texture or
// shader also tests the assets that refer to it. The position in this list is what the input's
// first byte selects.
const std::array<Asset, 6>& Assets() {
  static const std::array<Asset, 6> assets = {{
      {"Textures/Ui", "Texture", "ui.png", Png(64, 32), &typeid(platform::Texture2D)},
      {"Sprites/Icon", "Sprite", "icon.png", Png(8, 8), &typeid(platform::Sprite)},
      {"Atlases/Ui", "SpriteAtlas", "atlas.json",
       R"({"texture": "Textures/Ui", "sprites": {"panel": [0, 0, 32, 32], "icon": [32, 0, 16, 16]},
           "borders": {"panel": [4, 6, 8, 10]}})",
       &typeid(platform::SpriteAtlas)},
      {"Shaders/Add", "Shader", "add.json", R"({"blend": "additive"})", &typeid(platform::Shader)},
      {"Materials/Glow", "Material", "glow.json",
       R"({"shader": "Shaders/Add", "color": [1, 0.5, 0, 0.25], "outlineColor": [0, 1, 0, 1], "outlineWidth": 1.5})",
       &typeid(platform::Material)},
      {"Materials/Bare", "Material", "bare.json", R"({"shader": "Shaders/Add"})",
       &typeid(platform::Material)},
  }};
  return assets;
}

// The process id keeps fuzzers running side by side out of each other's files.
std::filesystem::path Folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pomelo-fuzz-content-assets-" + std::to_string(::getpid()));
  return folder;
}

// The temporary stream closes at the end of the statement, so the file is complete before anything
// reads it; truncating drops the tail of a longer earlier input.
void Write(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::array<Asset, 6>& assets = Assets();
  // With six assets, a first byte of 7 picks index 1, the icon sprite.
  const std::size_t replaced = data[0] % assets.size();
  const std::string_view bytes = fuzz::Text(data + 1, size - 1);
  std::filesystem::create_directories(Folder());
  nlohmann::json entries = nlohmann::json::array();
  for (std::size_t i = 0; i < assets.size(); ++i) {
    const std::string_view file = i == replaced ? bytes : std::string_view(assets[i].good);
    Write(Folder() / assets[i].file, file);
    // Size and hash come from the bytes just written, so the catalogue agrees with the replaced
    // file too and a mismatch cannot hide the asset's own reader.
    entries.push_back({{"address", assets[i].address}, {"type", assets[i].type}, {"file", assets[i].file},
                       {"labels", nlohmann::json::array()}, {"size", file.size()}, {"hash", platform::Sha256Hex(file)}});
  }
  Write(Folder() / "catalog.json", nlohmann::json{{"entries", entries}}.dump());

  // Made anew for each input, and only after the files and catalogue are on disk.
  platform::Runtime runtime(platform::RuntimeOptions{.contentDir = Folder()});
  platform::ContentService& content = runtime.Content();
  std::array<platform::LoadHandle, 6> handles;
  for (std::size_t i = 0; i < assets.size(); ++i) handles[i] = content.Load(assets[i].address, *assets[i].loadAs);
  // Every load, references included, has to end within this step; the loop below aborts on one
  // still pending.
  runtime.Step(4);
  for (std::size_t i = 0; i < assets.size(); ++i) {
    if (!content.IsDone(handles[i])) std::abort();
    const bool loaded = content.Status(handles[i]) == platform::LoadStatus::Succeeded;
    // A result must exist exactly when the status is Succeeded: neither a success without an
    // object nor a failure with one passes.
    if (loaded != (content.Result(handles[i]) != nullptr)) std::abort();
    if (!loaded && content.Error(handles[i]).empty()) std::abort();
  }
  for (const platform::LoadHandle h : handles) content.Release(h);
  // Failed loads are released as well, so the two counts must meet whatever the input was.
  if (content.LoadCount() != content.ReleaseCount()) std::abort();
  return 0;
}
