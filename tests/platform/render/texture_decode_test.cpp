// A texture's PNG whose chunks do not lie whole inside its bytes is refused
// with one line before the decoder sees it: the decoder's reader does not
// stop at the end of the bytes and would read such a chunk for ever.
#include <string>

#include "tests/platform/render/render_fixture.h"

namespace {

class TextureDecode : public RenderTest {
 protected:
  TextureDecode() : RenderTest(32, 32) {}

  // Draws `png` as a full-canvas image; the frame's own colour at its middle.
  Rgba DrawAndRead(const std::string& name, std::string png) {
    auto& texture = world.CreateAsset<platform::Texture2D>();
    texture.SetName(name);
    texture.Set(4, 4, std::move(png));
    auto& sprite = world.CreateAsset<platform::Sprite>();
    sprite.Set(&texture, platform::Rect{0, 0, 4, 4});
    platform::Canvas& canvas = MakeCanvas(("Canvas" + name).c_str(), 0);
    MakeImage("Image", canvas.GetGameObject(), {0, 0}, {32, 32}, glm::vec4(1.0f)).SetSprite(&sprite);
    Frame();
    return At(16, 16);
  }
};

// The 4 x 4 red picture's bytes with a chunk put after the header.
std::string WithChunkAfterHeader(const std::string& png, const std::string& chunk) {
  constexpr std::size_t kAfterHeader = 8 + 12 + 13;
  return png.substr(0, kAfterHeader) + chunk + png.substr(kAfterHeader);
}

TEST_F(TextureDecode, ChunksThatRunPastTheEndAreRefusedInOneLineAndDrawNothing) {
  const std::string red = PngOf(4, 4, [](int, int, std::uint8_t* t) { t[0] = 255, t[1] = 0, t[2] = 0, t[3] = 255; });
  ASSERT_EQ(DrawAndRead("whole", red), (Rgba{255, 0, 0, 255})) << "a whole picture draws";
  EXPECT_EQ(log.ErrorCount(), 0);

  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  };
  // A tRNS chunk claiming 2,048 bytes where a few are left.
  const std::string longChunk = std::string("\0\0\x08\0tRNS", 8) + "\xff\0\xe5\xb7";
  const Case cases[] = {
      {"long_chunk", WithChunkAfterHeader(red, longChunk), "its tRNS chunk runs past the end of the file"},
      {"no_end", red.substr(0, red.size() - 12), "the file ends before its IEND chunk"},
  };
  for (const Case& c : cases) {
    log.Clear();
    EXPECT_NE(DrawAndRead(c.name, c.bytes), (Rgba{255, 0, 0, 255})) << c.name;
    EXPECT_EQ(log.Count(std::string("[Render] texture ") + c.name + " does not decode: " + c.why), 1) << c.name;
    EXPECT_EQ(log.ErrorCount(), 1) << c.name;
  }
}

}  // namespace
