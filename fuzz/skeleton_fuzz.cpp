// Skeleton data (skins, events, animations).
#include "fuzz/fuzz_support.h"
#include "platform/anim/skeleton_data.h"
#include "platform/core/json_read.h"

// Builds a skeleton from input that parses as JSON and looks up its default skin.
POMELO_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json doc;
  if (!platform::ParseJson(fuzz::Text(data, size), doc).empty()) return 0;
  // The skin is asked for only when Read gives a skeleton.
  if (const auto skeleton = platform::SkeletonData::Read(doc, "fuzz.json")) (void)skeleton->DefaultSkin();
  return 0;
}
