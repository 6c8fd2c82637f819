// One frame of drawing a stage screen at 720 x 1280 on the software renderer.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "allocation_counter.h"
#include "bench/runtime/redraw_variants.h"
#include "platform/anim/sprite_renderer.h"
#include "platform/core/log.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_mesh.h"
#include "platform/world/camera.h"
#include "platform/world/tilemap.h"

namespace {

// Owns an offscreen backend and a runtime holding one fixed stage scene, built and warmed up in
// the constructor so the benches time drawing alone. Creation can fail without an exception; test
// Ok() before calling Backend().
class StageScreen {
 public:
  StageScreen() {
    platform::Log::SetConsoleEnabled(false);
    std::string error;
    // On failure the constructor stops here with both pointers null and no scene, which is the
    // state Ok() reports. The last flag is the inverse of bench::WholeRedraws(), so that switch
    // decides how all the screen benches here redraw.
    m_backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false, true, !bench::WholeRedraws()}, &error);
    if (m_backend == nullptr) return;
    m_runtime = std::make_unique<platform::Runtime>();
    platform::World& w = m_runtime->GetWorld();
    std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/tests/platform/render/fixtures/bricks.png", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto& texture = w.CreateAsset<platform::Texture2D>();
    texture.Set(16, 16, bytes.str());
    platform::Sprite* bricks[4];
    for (int i = 0; i < 4; ++i) {
      bricks[i] = &w.CreateAsset<platform::Sprite>();
      // Cuts the 16 x 16 texture into four 8 x 8 quarters: i % 2 picks the column and i / 2 the
      // row, so brick 1 starts at (8, 0) and brick 2 at (0, 8).
      bricks[i]->Set(&texture, platform::Rect{static_cast<float>(i % 2) * 8.0f, static_cast<float>(i / 2) * 8.0f, 8, 8});
    }
    // The board: 9 x 9 cells of one unit in the middle of the screen.
    platform::GameObject& eye = w.CreateObject("Camera");
    // Cell positions run from 0 to 8 on both axes, so x = y = 4 puts the camera over the middle
    // cell.
    eye.GetTransform().localPosition = glm::vec3(4.0f, 4.0f, 10.0f);
    w.AddComponent<platform::Camera>(eye).SetOrthographicSize(8.0f);
    platform::GameObject& board = w.CreateObject("Board");
    for (int i = 0; i < 81; ++i) {
      platform::GameObject& cell = w.CreateObject("Cell", &board);
      // The remainder gives the column and the whole division the row: cell 40 lands at (4, 4).
      cell.GetTransform().localPosition = glm::vec3(static_cast<float>(i % 9), static_cast<float>(i / 9), 0.0f);
      auto& sprite = w.AddComponent<platform::SpriteRenderer>(cell);
      sprite.SetSprite(bricks[i % 4]);
      // At 8 pixels per unit an 8-pixel brick is exactly one unit wide, the same as the cell
      // spacing, so neighbours touch without gap or overlap.
      sprite.SetPixelsPerUnit(8.0f);
    }
    // The interface: a top bar, a bottom bar, boosters, a masked goal panel
    // and labels.
    platform::GameObject& root = w.CreateObject("Canvas");
    w.AddComponent<platform::RectTransform>(root);
    w.AddComponent<platform::Canvas>(root);
    auto& scaler = w.AddComponent<platform::CanvasScaler>(root);
    scaler.SetUiScaleMode(platform::ScaleMode::ScaleWithScreenSize);
    // The reference equals the backend's 720 x 1280, so the sizes and positions below can be read
    // as screen pixels.
    scaler.SetReferenceResolution({720, 1280});
    // Anchors and pivot all sit at the lower left corner, so a position is the distance from the
    // parent's lower left corner to the element's own.
    auto element = [&](platform::GameObject& parent, glm::vec2 at, glm::vec2 size) -> platform::GameObject& {
      platform::GameObject& o = w.CreateObject("Element", &parent);
      auto& rt = w.AddComponent<platform::RectTransform>(o);
      rt.SetAnchorMin({0, 0});
      rt.SetAnchorMax({0, 0});
      rt.SetPivot({0, 0});
      rt.SetAnchoredPosition(at);
      rt.SetSizeDelta(size);
      return o;
    };
    // Counts the images as they are made; the lambda below raises it, and the total goes into
    // m_elements.
    int images = 0;
    auto image = [&](platform::GameObject& parent, glm::vec2 at, glm::vec2 size, int brick) -> platform::GameObject& {
      platform::GameObject& o = element(parent, at, size);
      auto& img = w.AddComponent<platform::Image>(o);
      // A negative brick index leaves the image without a sprite, as the bars and panels use it.
      // Other values must be 0 to 3.
      if (brick >= 0) img.SetSprite(bricks[brick]);
      img.SetColor(glm::vec4(0.9f, 0.9f, 0.95f, 0.9f));
      ++images;
      return o;
    };
    // 1130 + 150 = 1280, so the bar ends flush with the top of the screen.
    platform::GameObject& top = image(root, {0, 1130}, {720, 150}, -1);
    platform::GameObject& bottom = image(root, {0, 0}, {720, 160}, -1);
    // Boosters are children of the bottom bar, at x = 20, 160, ... 580; the last ends at 700,
    // leaving the same margin of 20 on the right.
    for (int i = 0; i < 5; ++i) image(bottom, {20.0f + 140.0f * static_cast<float>(i), 20}, {120, 120}, i % 4);
    platform::GameObject& goals = image(top, {220, 20}, {280, 110}, -1);
    // The mask has work to do: the icons start at 10, 90, 170 and 250 and are 70 wide, so the last
    // reaches 320 and is cut at the panel's width of 280.
    w.AddComponent<platform::RectMask>(goals);
    for (int i = 0; i < 4; ++i) image(goals, {10.0f + 80.0f * static_cast<float>(i), 20}, {70, 70}, i);
    for (int i = 0; i < 9; ++i) image(root, {10.0f + 78.0f * static_cast<float>(i), 1080}, {70, 40}, -1);
    const char* texts[10] = {"Moves", "25", "Score", "123450", "Stage 42", "Goals", "x12", "x8", "Pause", "Tip: match four"};
    for (int i = 0; i < 10; ++i) {
      // Labels start 70 apart but are 200 wide, and their heights cycle through 900, 930 and 960,
      // so their boxes overlap, and those furthest right run past the screen's edge.
      platform::GameObject& o = element(root, {20.0f + 70.0f * static_cast<float>(i % 10), 900.0f + 30.0f * (i % 3)},
                                        {200, 40});
      // Even entries use Text and odd ones TextMeshLabel, five of each, so both label components
      // are part of the frame.
      if (i % 2 == 0) {
        auto& t = w.AddComponent<platform::Text>(o);
        t.SetText(texts[i]);
        t.SetFontSize(24);
      } else {
        auto& t = w.AddComponent<platform::TextMeshLabel>(o);
        t.SetText(texts[i]);
        t.SetFontAsset("DejaVuSans");
        t.SetFontSize(26.0f);
        t.SetAlignment(platform::TextAnchor::MiddleCenter);
      }
    }
    // 21 images and 10 labels make 31. The 81 board cells are not interface elements and are left
    // out.
    m_elements = images + 10;
    // The scene is stepped this once, before the first draw. The benches using this class only
    // draw, so the content stays the same from frame to frame.
    m_runtime->Step();
    // Warm-up: textures decoded, glyphs rasterised, lists grown.
    for (int i = 0; i < 3; ++i) m_backend->DrawFrame();
    // Forgets the lookups of the warm-up frames, whose first-time misses would otherwise lower the
    // reported hit rate.
    m_backend->Glyphs().ResetCounts();
  }
  // The runtime goes before the backend that drew it, and the static screen state is reset last,
  // so the next bench does not inherit it.
  ~StageScreen() {
    m_runtime.reset();
    m_backend.reset();
    platform::Screen::Reset();
  }

  bool Ok() const { return m_backend != nullptr; }
  // Dereferences without a check; valid only when Ok() is true.
  platform::SdlBackend& Backend() { return *m_backend; }
  int Elements() const { return m_elements; }

 private:
  std::unique_ptr<platform::SdlBackend> m_backend;
  std::unique_ptr<platform::Runtime> m_runtime;
  int m_elements = 0;
};

void BM_StageScreenFrame(benchmark::State& state) {
  StageScreen screen;
  if (!screen.Ok()) {
    state.SkipWithError("no offscreen SDL renderer");
    return;
  }
  // Taken after the screen is built and warmed up, so the difference below leaves out the
  // allocations of the setup.
  const std::uint64_t before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    screen.Backend().DrawFrame();
    ++frames;
  }
  const auto& glyphs = screen.Backend().Glyphs();
  const double lookups = static_cast<double>(glyphs.Hits() + glyphs.Misses());
  // The divisor is at least 1, so a run without frames divides by one instead of zero. With 500
  // allocations over 250 frames the counter shows 2.
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(std::max<std::int64_t>(frames, 1));
  // Without glyph lookups the rate is reported as 0 rather than the result of 0 / 0.
  state.counters["glyph_hit_rate"] = lookups > 0 ? static_cast<double>(glyphs.Hits()) / lookups : 0.0;
  state.counters["draw_calls"] = screen.Backend().GetPainter().DrawCalls();
  state.counters["ui_elements"] = screen.Elements();
}
POMELO_SCREEN_BENCHMARK(BM_StageScreenFrame, ->Unit(benchmark::kMillisecond));

}  // namespace

namespace {

// The same frame without presenting it: the drawing alone.
void BM_StageScreenDrawOnly(benchmark::State& state) {
  StageScreen screen;
  if (!screen.Ok()) {
    state.SkipWithError("no offscreen SDL renderer");
    return;
  }
  for (auto _ : state) {
    screen.Backend().DrawScene();
    // SDL queues draw commands and normally runs them when presenting. Nothing is presented here,
    // so without the flush the rasterising could fall outside the iteration that asked for it.
    SDL_RenderFlush(screen.Backend().Renderer());
  }
}
POMELO_SCREEN_BENCHMARK(BM_StageScreenDrawOnly, ->Unit(benchmark::kMillisecond));

}  // namespace

namespace {

// A 9 x 9 tilemap in the ground plane, every cell a rule tile that chooses
// one of four sprites from its neighbours (edges and the inside differ), as
// a fully tiled board's floor.
void BM_TiledBoardFrame(benchmark::State& state) {
  platform::Log::SetConsoleEnabled(false);
  std::string error;
  auto backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false, true, !bench::WholeRedraws()}, &error);
  if (backend == nullptr) {
    state.SkipWithError(("no offscreen SDL renderer: " + error).c_str());
    return;
  }
  {
    // The runtime lives in this inner block so that it is destroyed before the backend is reset
    // below, the same order as in StageScreen's destructor.
    platform::Runtime runtime;
    platform::World& w = runtime.GetWorld();
    std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/tests/platform/render/fixtures/bricks.png", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto& texture = w.CreateAsset<platform::Texture2D>();
    texture.Set(16, 16, bytes.str());
    auto& atlas = w.CreateAsset<platform::SpriteAtlas>();
    const char* names[4] = {"inside", "left", "right", "top"};
    for (int i = 0; i < 4; ++i) {
      auto& sprite = w.CreateAsset<platform::Sprite>();
      sprite.Set(&texture, platform::Rect{static_cast<float>(i % 2) * 8.0f, static_cast<float>(i / 2) * 8.0f, 8, 8});
      // The names are the link between rules and pictures: the tile's default and its rules refer
      // to sprites by these strings, so a name changed here must change there too.
      atlas.AddSprite(names[i], &sprite);
    }
    platform::GameObject& eye = w.CreateObject("Camera");
    // The floor covers 0 to 9 in x and z, so 4.5 is its centre. The camera waits at y = -10, and
    // the quarter turn about x swings its view from -z to +y, straight at the floor, with +z as up
    // on the screen.
    eye.GetTransform().localPosition = glm::vec3(4.5f, -10.0f, 4.5f);
    eye.GetTransform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    w.AddComponent<platform::Camera>(eye).SetOrthographicSize(8.0f);
    platform::GameObject& tileObject = w.CreateObject("Tile");
    auto& tile = w.AddComponent<platform::RuleTile>(tileObject);
    tile.m_DefaultSprite = "inside";
    constexpr int T = platform::RuleTile::This;
    constexpr int N = platform::RuleTile::NotThis;
    // Each rule pairs a NotThis on one side with a This on the opposite side: slots 3 and 4 for
    // left and right, 1 and 6 for top. A cell with the same tile all round fails every NotThis and
    // keeps the default sprite.
    tile.m_TilingRules.push_back({{0, 0, 0, N, T, 0, 0, 0}, "left"});
    tile.m_TilingRules.push_back({{0, 0, 0, T, N, 0, 0, 0}, "right"});
    tile.m_TilingRules.push_back({{0, N, 0, 0, 0, 0, T, 0}, "top"});
    platform::GameObject& mapObject = w.CreateObject("Floor");
    auto& map = w.AddComponent<platform::Tilemap>(mapObject);
    // Lays the cells' second coordinate along z instead of y, which is the plane the turned camera
    // faces.
    map.SetOrientation(platform::TilemapOrientation::XZ);
    w.AddComponent<platform::TilemapRenderer>(mapObject).SetAtlas(&atlas);
    for (int y = 0; y < 9; ++y) {
      // All 81 cells share the one tile object; what differs is the sprite chosen from each cell's
      // neighbours.
      for (int x = 0; x < 9; ++x) map.SetTile({x, y, 0}, &tile);
    }
    runtime.Step();
    // Three untimed draws before the allocation count is read, so first-frame work does not enter
    // allocs_per_frame.
    for (int i = 0; i < 3; ++i) backend->DrawFrame();
    const std::uint64_t before = bench::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
      backend->DrawFrame();
      ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                         static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["tiles"] = static_cast<double>(map.TileCount());
  }
  backend.reset();
  platform::Screen::Reset();
}
POMELO_SCREEN_BENCHMARK(BM_TiledBoardFrame, ->Unit(benchmark::kMillisecond));

}  // namespace

namespace {

// A guide-like screen: eight long labels wrapped at their width (four in
// English, four in Japanese through the fallback font), a wheel of eight
// slices turning a little every frame, and a grid of 30 pieces placed by
// its layout group every frame; each frame steps the runtime and draws.
void BM_WrappedTurnedLaidOutFrame(benchmark::State& state) {
  platform::Log::SetConsoleEnabled(false);
  std::string error;
  auto backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false, true, !bench::WholeRedraws()}, &error);
  if (backend == nullptr) {
    state.SkipWithError(("no offscreen SDL renderer: " + error).c_str());
    return;
  }
  {
    platform::Runtime runtime;
    platform::World& w = runtime.GetWorld();
    platform::GameObject& root = w.CreateObject("Canvas");
    w.AddComponent<platform::RectTransform>(root);
    w.AddComponent<platform::Canvas>(root);
    // Unlike the helper in StageScreen, this one leaves the pivot at its default. The positions
    // are chosen as centres: a label 340 wide at x = 180 is meant to cover 10 to 350.
    auto element = [&](platform::GameObject& parent, glm::vec2 at, glm::vec2 size) -> platform::GameObject& {
      platform::GameObject& o = w.CreateObject("Element", &parent);
      auto& rt = w.AddComponent<platform::RectTransform>(o);
      rt.SetAnchorMin({0, 0});
      rt.SetAnchorMax({0, 0});
      rt.SetAnchoredPosition(at);
      rt.SetSizeDelta(size);
      return o;
    };
    const char* english = "Pick who helps you on stages. Each assistant has a skill that clears blocks for you.";
    const char* japanese = "ステージで手伝ってくれるアシスタントを選びましょう。それぞれ得意なスキルがあります。";
    for (int i = 0; i < 8; ++i) {
      // Two columns and four rows, 130 apart for boxes 120 high, so labels do not overlap. The
      // first four, the upper two rows, are English.
      auto& t = w.AddComponent<platform::Text>(
          element(root, {180.0f + 360.0f * static_cast<float>(i % 2), 1180.0f - 130.0f * static_cast<float>(i / 2)},
                  {340, 120}));
      t.SetText(i < 4 ? english : japanese);
      t.SetFontSize(24);
    }
    platform::GameObject& wheel = element(root, {360, 380}, {300, 300});
    w.AddComponent<platform::Image>(wheel);
    for (int i = 0; i < 8; ++i) {
      // All eight slices share one position inside the wheel and differ only in colour and in
      // their own turn of 45 degrees times i. Being children, they also follow the wheel's
      // rotation.
      auto& slice = w.AddComponent<platform::Image>(element(wheel, {150, 250}, {40, 80}));
      slice.SetColor(glm::vec4(0.2f + 0.1f * static_cast<float>(i), 0.4f, 0.8f, 1.0f));
      slice.GetGameObject().GetTransform().localRotation =
          glm::angleAxis(glm::radians(45.0f * static_cast<float>(i)), glm::vec3(0, 0, 1));
    }
    platform::GameObject& list = element(root, {360, 150}, {700, 280});
    auto& grid = w.AddComponent<platform::GridLayoutGroup>(list);
    // Ten cells of 60 with nine gaps of 8 take 672 of the list's 700 width, so thirty pieces fit
    // in three rows, which need 196 of its 280 height.
    grid.SetCellSize({60, 60});
    grid.SetSpacing({8, 8});
    // The position and size given here are placeholders; the layout group places the pieces in its
    // own cells.
    for (int i = 0; i < 30; ++i) w.AddComponent<platform::Image>(element(list, {0, 0}, {10, 10}));
    float angle = 0.0f;
    // One whole frame, used by both the warm-up and the timed loop. The step comes after the turn
    // and before the draw, so the picture shows the angle just set.
    auto frame = [&] {
      angle += 1.0f;
      // The rotation is set from the running total, not added to the previous one, so rounding
      // errors do not build up in the quaternion.
      wheel.GetTransform().localRotation = glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1));
      runtime.Step();
      backend->DrawFrame();
    };
    // These frames advance the angle as well, so the timed loop begins with the turn to 4 degrees.
    for (int i = 0; i < 3; ++i) frame();
    const std::uint64_t before = bench::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
      bench::AllocationTrace trace;
      frame();
      ++frames;
    }
    // Covers the runtime's step as well as the drawing, unlike the counter of the same name in the
    // benches above, which only draw.
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                         static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["draw_calls"] = backend->GetPainter().DrawCalls();
  }
  // The runtime has ended with the block above; only then are the backend and the static screen
  // state cleared for the next bench.
  backend.reset();
  platform::Screen::Reset();
}
POMELO_SCREEN_BENCHMARK(BM_WrappedTurnedLaidOutFrame, ->Unit(benchmark::kMillisecond));

}  // namespace
