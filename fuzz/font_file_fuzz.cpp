// Font files as the labels meet them: a file under $POMELO_FONT_DIR is
// opened by name through FreeType, and text is measured with it (its own
// glyphs, then the fallback's). Any bytes give a font whose measures are
// finite, or no font and one error line.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/ui/font.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pomelo_fuzz_fonts_" + std::to_string(::getpid()));
  return folder;
}

bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y) && v.x >= 0.0f && v.y >= 0.0f; }

int errors = 0;
// A font is loaded once per name: every input is a file of its own, let go
// once it is measured.
std::uint64_t inputs = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  platform::Log::AddListener([](platform::LogLevel level, std::string_view) {
    if (level == platform::LogLevel::Error) ++errors;
  });
  std::filesystem::remove_all(Folder());
  std::filesystem::create_directories(Folder());
  ::setenv("POMELO_FONT_DIR", Folder().c_str(), 1);
  // The fallback fonts are looked for once, before any input.
  (void)platform::FontLibrary::Find(platform::FontLibrary::FallbackFontName());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name = "fuzzed_" + std::to_string(inputs++);
  const std::filesystem::path file = Folder() / (name + ".ttf");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  errors = 0;
  platform::Font* font = platform::FontLibrary::Find(name);
  std::error_code ec;
  std::filesystem::remove(file, ec);
  if (font == nullptr) {
    if (errors != 1) std::abort();
    return 0;
  }
  if (!Finite(font->Measure("Pomelo 123 \xE3\x81\x82\xE6\xBC\xA2", 24))) std::abort();
  if (!Finite(font->MeasureLines("<size=40>big</size> and a line\nbroken at a width", 18, true, 60.0f))) std::abort();
  if (!std::isfinite(font->LineHeight(1)) || !std::isfinite(font->LineHeight(300))) std::abort();
  platform::FontLibrary::Forget(name);  // every input is a font of its own: keep none
  return 0;
}
