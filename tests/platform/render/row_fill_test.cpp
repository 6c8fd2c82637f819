// Large slanted quads of one opaque colour filled row by row on the
// software renderer: the picture is the one the triangles give, but for
// pixels on the quad's edges, inside a clip or the target's edge as well.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/painter.h"

namespace {

constexpr int kW = 320;
constexpr int kH = 480;

struct Picture {
  std::vector<std::uint32_t> pixels;
  int drawCalls = 0;
};

Picture Draw(bool rowFill, const glm::vec2 corners[4], const SDL_Rect* clip) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  Picture out;
  {
    platform::Painter painter(renderer);
    painter.SetRowFill(rowFill);
    painter.Begin({0.0f, 0.0f, 0.0f, 1.0f});
    painter.SetClip(clip);
    const glm::vec2 uv[4] = {};
    painter.Quad(nullptr, corners, uv, {0.2f, 0.6f, 0.4f, 1.0f});
    painter.SetClip(nullptr);
    painter.Flush();
    out.drawCalls = painter.DrawCalls();
  }
  SDL_RenderPresent(renderer);
  const auto* p = static_cast<const std::uint32_t*>(surface->pixels);
  out.pixels.assign(p, p + kW * kH);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return out;
}

int Differing(const Picture& a, const Picture& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i] ? 1 : 0;
  return n;
}

int Filled(const Picture& a) {
  int n = 0;
  for (const std::uint32_t px : a.pixels) n += px != 0xFF000000u ? 1 : 0;
  return n;
}

}  // namespace

TEST(RowFill, ALargeSlantedQuadLooksAsItsTrianglesDoButForItsEdges) {
  const SDL_Rect band{10, 20, 280, 420};
  struct Case {
    const char* what;
    glm::vec2 corners[4];
    const SDL_Rect* clip;
  };
  const Case cases[] = {
      {"a floor seen in perspective", {{60, 30}, {260, 30}, {330, 470}, {-10, 470}}, nullptr},
      {"a turned square", {{160, 20}, {300, 160}, {160, 300}, {20, 160}}, nullptr},
      {"far past the target's edges", {{-900, -200}, {1200, -300}, {1400, 2000}, {-700, 1900}}, nullptr},
      {"inside a clip", {{60, 30}, {260, 30}, {330, 470}, {-10, 470}}, &band},
      {"wound the other way", {{-10, 470}, {330, 470}, {260, 30}, {60, 30}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture rows = Draw(true, c.corners, c.clip);
    const Picture triangles = Draw(false, c.corners, c.clip);
    ASSERT_GT(Filled(triangles), 20000);
    // Each of four edges may put one pixel per row on either side.
    EXPECT_LE(Differing(rows, triangles), 4 * kH) << "of " << Filled(triangles) << " filled";
    EXPECT_EQ(rows.drawCalls, 1);
  }
  const Picture clipped = Draw(true, cases[3].corners, &band);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const bool inBand = x >= band.x && x < band.x + band.w && y >= band.y && y < band.y + band.h;
      if (!inBand) {
        ASSERT_EQ(clipped.pixels[static_cast<std::size_t>(y) * kW + x], 0xFF000000u) << x << "," << y;
      }
    }
  }
}

TEST(RowFill, SmallSeeThroughAndSelfCrossingQuadsStayTriangles) {
  struct Case {
    const char* what;
    glm::vec2 corners[4];
  };
  const Case cases[] = {
      {"small", {{10, 10}, {60, 14}, {64, 70}, {12, 66}}},
      {"self-crossing", {{20, 20}, {300, 460}, {300, 20}, {20, 460}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Differing(Draw(true, c.corners, nullptr), Draw(false, c.corners, nullptr)), 0);
  }
}
