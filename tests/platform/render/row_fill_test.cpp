// Large slanted quads of one opaque colour filled row by row on the
// software renderer: the picture is the one the triangles give, but for
// pixels on the quad's edges, inside a clip or the target's edge as well.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/render/painter.h"

namespace {

constexpr int kW = 320;
constexpr int kH = 480;

struct Picture {
  std::vector<std::uint32_t> pixels;
  int drawCalls = 0;
  int rowFills = 0;
};

// Draws one opaque quad (four points) or fan (more) in the target.
Picture DrawShape(bool rowFill, const glm::vec2* points, int count, const SDL_Rect* clip) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  Picture out;
  {
    platform::Painter painter(renderer);
    painter.SetRowFill(rowFill);
    painter.Begin({0.0f, 0.0f, 0.0f, 1.0f});
    painter.SetClip(clip);
    const glm::vec2 uv[8] = {};
    if (count == 4) {
      painter.Quad(nullptr, points, uv, {0.2f, 0.6f, 0.4f, 1.0f});
    } else {
      painter.Fan(nullptr, points, uv, count, {0.2f, 0.6f, 0.4f, 1.0f});
    }
    painter.SetClip(nullptr);
    painter.Flush();
    out.drawCalls = painter.DrawCalls();
    out.rowFills = painter.RowFills();
  }
  SDL_RenderPresent(renderer);
  const auto* p = static_cast<const std::uint32_t*>(surface->pixels);
  out.pixels.assign(p, p + kW * kH);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return out;
}

Picture Draw(bool rowFill, const glm::vec2 corners[4], const SDL_Rect* clip) {
  return DrawShape(rowFill, corners, 4, clip);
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

// Smaller slanted shapes of one opaque colour are filled as the rows of
// pixels SDL's own triangle test picks: pixel for pixel the same picture.
TEST(RowFill, SmallSlantedShapesFillExactlyTheTrianglesPixels) {
  const SDL_Rect band{30, 40, 100, 90};
  struct Case {
    const char* what;
    std::vector<glm::vec2> points;
    const SDL_Rect* clip;
  };
  const std::vector<Case> cases = {
      {"a small slanted quad", {{10, 10}, {60, 14}, {64, 70}, {12, 66}}, nullptr},
      {"on half pixels", {{10.5f, 10.25f}, {60.75f, 14.5f}, {64.5f, 70.5f}, {12.25f, 66.75f}}, nullptr},
      {"a turned square", {{100, 20}, {180, 100}, {100, 180}, {20, 100}}, nullptr},
      {"wound the other way", {{20, 100}, {100, 180}, {180, 100}, {100, 20}}, nullptr},
      {"a thin sliver", {{5, 5}, {200, 9}, {200, 10}, {5, 6}}, nullptr},
      {"a box face in perspective", {{40, 200}, {120, 190}, {125, 260}, {38, 275}}, nullptr},
      {"over the target's corner", {{-40, -30}, {50, -10}, {60, 70}, {-20, 50}}, nullptr},
      {"past the right and bottom edges", {{280, 430}, {400, 440}, {390, 560}, {270, 520}}, nullptr},
      {"inside a clip", {{10, 10}, {160, 30}, {150, 170}, {20, 150}}, &band},
      {"self-crossing", {{20, 20}, {200, 200}, {200, 20}, {20, 200}}, nullptr},
      {"a hexagon fan", {{100, 300}, {140, 320}, {140, 360}, {100, 380}, {60, 360}, {60, 320}}, nullptr},
      {"a fan in a clip", {{90, 50}, {150, 60}, {160, 120}, {110, 170}, {50, 140}}, &band},
      {"an upright quad wound upwards", {{-40.7f, 300.2f}, {400.1f, 300.2f}, {400.1f, -20.6f}, {-40.7f, -20.6f}}, nullptr},
      {"an upright quad wound from its right", {{200.5f, 40}, {30.25f, 40}, {30.25f, 90.75f}, {200.5f, 90.75f}}, &band},
      {"upright once on whole pixels", {{20.2f, 30.1f}, {90.7f, 30.9f}, {90.1f, 80.3f}, {20.9f, 80.6f}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = static_cast<int>(c.points.size());
    const Picture rows = DrawShape(true, c.points.data(), n, c.clip);
    const Picture triangles = DrawShape(false, c.points.data(), n, c.clip);
    ASSERT_GT(Filled(triangles), 0);
    EXPECT_EQ(Differing(rows, triangles), 0) << "of " << Filled(triangles) << " filled";
    EXPECT_EQ(rows.rowFills, 1);
    EXPECT_EQ(triangles.rowFills, 0);
  }
  // A quad of no area fills nothing, as its triangles do.
  const glm::vec2 flat[4] = {{10, 10}, {50, 10}, {10, 10}, {50, 10}};
  EXPECT_EQ(Filled(DrawShape(true, flat, 4, nullptr)), 0);
  // Seeded shapes of every kind and size under the large quads' threshold.
  std::mt19937 random(80);
  std::uniform_real_distribution<float> coordinate(-60.0f, 380.0f);
  std::uniform_real_distribution<float> reach(4.0f, 120.0f);
  for (int shape = 0; shape < 150; ++shape) {
    SCOPED_TRACE("seeded shape " + std::to_string(shape));
    const int n = 3 + shape % 6;
    const glm::vec2 centre{coordinate(random), coordinate(random) * 1.3f};
    std::vector<glm::vec2> points;
    for (int i = 0; i < n; ++i) points.push_back(centre + glm::vec2{reach(random) - 60.0f, reach(random) - 60.0f});
    if (n == 3) points.push_back(points[2]);
    const int count = static_cast<int>(points.size());
    ASSERT_EQ(Differing(DrawShape(true, points.data(), count, shape % 3 == 0 ? &band : nullptr),
                        DrawShape(false, points.data(), count, shape % 3 == 0 ? &band : nullptr)),
              0);
  }
}

// An upright quad wound the other way round (a ground plane seen from
// above) hides what it covers, as an upright one does: the window is
// filled once, not once for each plane over it.
TEST(RowFill, AnUprightQuadWoundUpwardsHidesWhatItCovers) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    platform::Painter painter(renderer);
    painter.SetRowFill(true);
    painter.Begin({0.0f, 0.0f, 0.0f, 1.0f});
    const glm::vec2 uv[4] = {};
    const glm::vec2 far[4] = {{-900.5f, 700.2f}, {1100.1f, 700.2f}, {1100.1f, -200.7f}, {-900.5f, -200.7f}};
    const glm::vec2 near[4] = {{-800.5f, 900.2f}, {1000.1f, 900.2f}, {1000.1f, -100.7f}, {-800.5f, -100.7f}};
    painter.Quad(nullptr, far, uv, {0.4f, 0.4f, 0.4f, 1.0f});
    painter.Quad(nullptr, near, uv, {0.4f, 0.3f, 0.1f, 1.0f});
    painter.Flush();
    // The clear and the far plane.
    EXPECT_EQ(painter.HiddenDraws(), 2);
    EXPECT_EQ(painter.RowFills(), 1);
  }
  SDL_RenderPresent(renderer);
  const auto* p = static_cast<const std::uint32_t*>(surface->pixels);
  EXPECT_EQ(p[0], p[kW * kH - 1]);
  EXPECT_NE(p[0], 0xFF000000u);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
