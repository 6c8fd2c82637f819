// Walkable geometry for navigation meshes, read and then built.
#include "fuzz/fuzz_support.h"
#include "platform/world/nav_geometry.h"
#include "platform/world/nav_mesh.h"

POMELO_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::NavGeometry geometry;
  // A non-empty return is the reader's error text, so Build only sees geometry that was read
  // successfully. Build may still refuse it, which is an accepted outcome.
  if (!platform::ReadNavGeometry(fuzz::Text(data, size), "fuzz.json", geometry).empty()) return 0;
  std::string error;
  if (const auto mesh = platform::NavMeshData::Build(geometry, error)) (void)mesh->PolygonCount();
  return 0;
}
