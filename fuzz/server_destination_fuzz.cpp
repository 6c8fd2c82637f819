// The build's server destination asset ("ScriptObjects/ServerDestinationObject",
// {"server": <name or number>}): any bytes give a destination or one error
// line and the offline entry, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "net/protocol/api_config.h"
#include "platform/content/catalog.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pomelo_fuzz_destination_" + std::to_string(::getpid()));
  return folder;
}

platform::ContentCatalog& Catalog() {
  static platform::ContentCatalog catalog;
  return catalog;
}

int errors = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  platform::Log::AddListener([](platform::LogLevel level, std::string_view) {
    if (level == platform::LogLevel::Error) ++errors;
  });
  std::filesystem::create_directories(Folder());
  std::ofstream(Folder() / "catalog.json")
      << R"({"entries": [{"address": "ScriptObjects/ServerDestinationObject", "type": "ScriptObject",
                          "file": "destination.json", "labels": []}]})";
  std::string error;
  if (!Catalog().Load(Folder(), &error)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(Folder() / "destination.json", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  errors = 0;
  const ServerDestination destination = ServerDestination::Load(&Catalog());
  // A refused asset is one error line and the offline entry.
  if (errors > 1) std::abort();
  if (errors == 1 && destination.server != ServerID::Dummy) std::abort();
  return 0;
}
