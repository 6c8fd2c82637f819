// Sound and image headers: a WAVE clip's chunks and a PNG's size. Any bytes
// give a clip or one error text, a size within what the renderer holds or
// none.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/audio/audio.h"
#include "platform/content/assets.h"
#include "platform/object/world.h"

POMELO_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Text(data, size);
  if (const auto png = platform::ReadPngSize(bytes)) {
    if (png->width < 1 || png->height < 1 || png->width > platform::kMaxTextureSide ||
        png->height > platform::kMaxTextureSide) {
      std::abort();
    }
  }
  platform::World world;
  std::string error;
  const platform::AudioClip* clip = platform::ReadWavClip(world, bytes, "fuzz", &error);
  if (clip == nullptr && error.empty()) std::abort();
  if (clip != nullptr && clip->Data().size() != static_cast<std::size_t>(clip->Samples()) *
                                                    static_cast<std::size_t>(clip->Channels()) * 2) {
    std::abort();
  }
  return 0;
}
