// A painter that redraws only what changed since its last frame leaves the
// same pixels as one that redraws every frame whole: both draw the same
// seeded scenes, changed a little each frame (sprites moved, recoloured,
// appearing and vanishing, restacked, reclipped, text rewritten, a picture
// drawn anew, a texture replaced), and every frame's pictures are compared
// pixel for pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/render/painter.h"
#include "tests/platform/render/sdl_handles.h"

namespace {

// Large enough for a floor that the painter fills row by row.
constexpr int kW = 300;
constexpr int kH = 300;

// Textures are freed through the platform's own call, not SDL_DestroyTexture. The second test
// below counts on a destroyed texture forcing a whole redraw.
struct TextureFree {
  void operator()(SDL_Texture* t) const { platform::DestroyTexture(t); }
};
using render_test::Renderer;
using render_test::Surface;
using Texture = std::unique_ptr<SDL_Texture, TextureFree>;

// Texels of every kind of alpha: opaque, clear and in between.
Surface MakeTexels(int w, int h, std::uint32_t seed, bool opaque) {
  // The texels follow from the seed alone, and both targets are uploaded from one such surface, so
  // a difference between their pictures cannot come from the images.
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y) {
    // The pitch is in bytes and may exceed w * 4, so the row offset is added to a byte pointer
    // before the cast to 32-bit texels.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      // Every fifth diagonal is fully clear: (2, 3) sums to 5 and gets alpha 0. Of the others
      // about half are opaque, and the rest take an alpha from 0 to 255.
      const std::uint32_t a = opaque ? 255u : (x + y) % 5 == 0 ? 0u : (rng() % 2 == 0 ? 255u : rng() % 256);
      row[x] = (a << 24) | (rng() & 0xFFFFFFu);
    }
  }
  return s;
}

// Scenes::Random casts a number from 0 to 6 to this type, so adding or removing a kind means
// changing its modulus too.
enum class Kind { Image, Flat, Turned, Fan, Floor, Text, Picture };

// The fields mean different things to different kinds. For a Fan, x and y are the centre and w and
// h the radii; for the others x and y are the top left corner before any turning. Text and Picture
// ignore w and h, and only Turned, Floor and Fan use the angle.
struct Sprite {
  Kind kind = Kind::Image;
  int texture = 0;
  float x = 0, y = 0, w = 0, h = 0;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  glm::vec4 color{1.0f};
  platform::BlendMode blend = platform::BlendMode::Alpha;
  // An index into kClips, or -1 for no clip.
  int clip = -1;
  float angle = 0;
  bool shown = true;
  std::string text;
};

// The second rectangle overlaps both others, and the third spans the full width. Scenes picks
// indices 0 to 2, so a change in their number must be made there as well.
const SDL_Rect kClips[] = {{20, 30, 150, 100}, {100, 90, 180, 170}, {0, 200, 300, 40}};

// One painter on its own software surface, as the window's.
struct Target {
  Target() {
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    painter = std::make_unique<platform::Painter>(renderer.get());
    painter->SetWindowSurface(surface.get());
    painter->SetRowFill(true);
    picture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 40, 30));
  }
  // Slots are filled by index: one past the end grows the list, leaving empty slots between.
  // Uploading to a slot in use destroys the texture it held.
  void Upload(int index, const Surface& texels) {
    if (textures.size() <= static_cast<std::size_t>(index)) textures.resize(static_cast<std::size_t>(index) + 1);
    textures[static_cast<std::size_t>(index)].reset(SDL_CreateTextureFromSurface(renderer.get(), texels.get()));
  }

  // Members are destroyed in reverse order, so the textures and the painter go before the
  // renderer, and the renderer before the surface it draws on. Keep this order when adding
  // members.
  Surface surface;
  Renderer renderer;
  std::unique_ptr<platform::Painter> painter;
  std::vector<Texture> textures;
  Texture picture;
};

// It is also the number of image textures before it: Random picks a sprite's texture modulo this
// value, so no sprite's own texture is the glyphs.
constexpr int kGlyphs = 3;  // the texture glyph runs cut their letters from

// Draws the scene; the picture texture is drawn first, in `pictureColor`.
void DrawScene(Target& t, const std::vector<Sprite>& scene, glm::vec4 pictureColor) {
  platform::Painter& p = *t.painter;
  // Picture sprites sample this texture later in the same frame, so it has to be drawn before the
  // window's scene.
  p.SetTarget(t.picture.get());
  p.Begin(pictureColor, false);
  p.Rect(nullptr, platform::PixelRect{5, 5, 10, 10}, glm::vec2(0), glm::vec2(1), glm::vec4(1, 1, 1, 1));
  p.SetTarget(nullptr);
  p.Begin(glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
  for (const Sprite& s : scene) {
    if (!s.shown) continue;
    p.SetClip(s.clip >= 0 ? &kClips[s.clip] : nullptr);
    p.SetBlend(s.blend);
    // The slot is read for every shown sprite, even for kinds that draw without a texture, so each
    // index a scene uses must have been uploaded.
    SDL_Texture* texture = t.textures[static_cast<std::size_t>(s.texture)].get();
    switch (s.kind) {
      case Kind::Image:
        p.Rect(texture, platform::PixelRect{s.x, s.y, s.w, s.h}, {s.u0, s.v0}, {s.u1, s.v1}, s.color);
        break;
      case Kind::Flat:
        p.Rect(nullptr, platform::PixelRect{s.x, s.y, s.w, s.h}, glm::vec2(0), glm::vec2(1), s.color);
        break;
      case Kind::Picture:
        p.Rect(t.picture.get(), platform::PixelRect{s.x, s.y, 40, 30}, glm::vec2(0), glm::vec2(1), s.color);
        break;
      case Kind::Turned:
      // The corners are the box's offsets from its centre, turned by the angle. The scene's floor
      // has centre (150, 155) and angle 0.3, so its first offset (-140, -135) lands near (56,
      // -15), above the window's top edge.
      case Kind::Floor: {
        const float c = std::cos(s.angle);
        const float n = std::sin(s.angle);
        const glm::vec2 centre(s.x + s.w / 2, s.y + s.h / 2);
        glm::vec2 corners[4];
        const glm::vec2 offsets[4] = {{-s.w / 2, -s.h / 2}, {s.w / 2, -s.h / 2}, {s.w / 2, s.h / 2}, {-s.w / 2, s.h / 2}};
        for (int i = 0; i < 4; ++i) {
          corners[i] = centre + glm::vec2(c * offsets[i].x - n * offsets[i].y, n * offsets[i].x + c * offsets[i].y);
        }
        const glm::vec2 uvs[4] = {{s.u0, s.v0}, {s.u1, s.v0}, {s.u1, s.v1}, {s.u0, s.v1}};
        p.Quad(s.kind == Kind::Floor ? nullptr : texture, corners, uvs, s.color);
        break;
      }
      case Kind::Fan: {
        glm::vec2 points[6];
        glm::vec2 uvs[6];
        for (int i = 0; i < 6; ++i) {
          // The six points are one radian apart, covering 5 of about 6.28 radians, so the closing
          // side is longer than the others. The texture coordinates follow the same angles on a
          // circle about the texture's middle and ignore u0 to v1.
          const float a = s.angle + static_cast<float>(i) * 1.0f;
          points[i] = glm::vec2(s.x + s.w * std::cos(a), s.y + s.h * std::sin(a));
          uvs[i] = glm::vec2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        }
        p.Fan(texture, points, uvs, 6, s.color);
        break;
      }
      case Kind::Text: {
        // Letters cut from one glyph texture, as a label's glyphs are.
        float pen = s.x;
        // The texture is cut into eight equal cells for the letters a to h. 'c' gives cell 2 and u
        // = 0.25; in the 48-texel glyph texture that is texels 12 to 17, drawn 6 pixels wide at
        // their own size. The pen's step of 7 leaves a one-pixel gap.
        for (const char ch : s.text) {
          const int g = (ch - 'a') % 8;
          const float u = static_cast<float>(g) / 8.0f;
          p.Rect(t.textures[kGlyphs].get(), platform::PixelRect{pen, s.y, 6, 9}, {u, 0}, {u + 0.125f, 1}, s.color);
          pen += 7;
        }
        break;
      }
    }
  }
  // Clip and blend are put back so that the last sprite's state does not reach the next frame's
  // draws.
  p.SetClip(nullptr);
  p.SetBlend(platform::BlendMode::Alpha);
  p.Flush();
  // SDL queues render commands; without this flush the surface could be compared before the
  // frame's pixels are in it.
  SDL_RenderFlush(t.renderer.get());
}

// The first differing pixel, or empty.
std::string Differs(const SDL_Surface* a, const SDL_Surface* b) {
  // Both surfaces must be the same size, since the bounds come from the first. The message calls
  // the first one whole and the second retained, so the order of arguments matters.
  for (int y = 0; y < a->h; ++y) {
    const auto* ra = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch);
    const auto* rb = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch);
    for (int x = 0; x < a->w; ++x) {
      if (ra[x] != rb[x]) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d): whole %08x, retained %08x", x, y, ra[x], rb[x]);
        return text;
      }
    }
  }
  return {};
}

// One generator feeds the scene, its changes and the test's own choices through Next and Real. An
// extra draw anywhere shifts everything that follows it, so a failing seed and frame only
// reproduce with the same sequence of calls.
class Scenes {
 public:
  explicit Scenes(std::uint32_t seed) : m_rng(seed) {}

  std::vector<Sprite> Make() {
    std::vector<Sprite> scene;
    Sprite floor;
    floor.kind = Kind::Floor;
    floor.x = 10, floor.y = 20, floor.w = 280, floor.h = 270, floor.angle = 0.3f;
    floor.color = glm::vec4(0.3f, 0.5f, 0.2f, 1.0f);
    // The floor stays at index 0, under everything else: Change picks only from index 1 on.
    scene.push_back(floor);
    for (int i = 0; i < 40; ++i) scene.push_back(Random());
    return scene;
  }

  // One to a few changes, now and then none.
  void Change(std::vector<Sprite>& scene) {
    const int changes = static_cast<int>(m_rng() % 4);
    for (int c = 0; c < changes; ++c) {
      // The range is 1 to size - 1, which needs at least two sprites; with one, the modulus would
      // be zero.
      Sprite& s = scene[1 + m_rng() % (scene.size() - 1)];
      switch (m_rng() % 9) {
        case 0: s.x += Real(-6, 6), s.y += Real(-6, 6); break;
        case 1: s.x = std::round(s.x + Real(-20, 20)), s.y = std::round(s.y + Real(-20, 20)); break;
        case 2: s.color = Color(); break;
        case 3: s.shown = !s.shown; break;
        // Trading places in the list changes which sprite is drawn over which. Both picks may be
        // the same sprite, and then nothing changes.
        case 4: std::swap(s, scene[1 + m_rng() % (scene.size() - 1)]); break;
        case 5: s.clip = static_cast<int>(m_rng() % 4) - 1; break;
        case 6: s.text = Word(); break;
        // A new angle or text shows only on kinds that use it, so a change to the scene can still
        // leave the frame's draws as they were.
        case 7: s.angle += Real(-0.2f, 0.2f); break;
        // The new sprite goes before an existing one, never at the end, and the scene only grows.
        // Inserting may move the vector's storage, so s must not be used after this.
        default: scene.insert(scene.begin() + 1 + m_rng() % (scene.size() - 1), Random()); break;
      }
    }
  }

  float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_rng); }
  std::uint32_t Next() { return m_rng(); }

 private:
  glm::vec4 Color() {
    const float alpha = m_rng() % 2 == 0 ? 1.0f : Real(0.1f, 1.0f);
    return glm::vec4(Real(0, 1), Real(0, 1), Real(0, 1), alpha);
  }
  std::string Word() {
    std::string w;
    const int n = 1 + static_cast<int>(m_rng() % 7);
    for (int i = 0; i < n; ++i) w += static_cast<char>('a' + m_rng() % 8);
    return w;
  }
  Sprite Random() {
    Sprite s;
    s.kind = static_cast<Kind>(m_rng() % 7);
    // Only the floor that Make places is of this kind; turning the others into Flat makes flat
    // rectangles twice as likely as any other kind.
    if (s.kind == Kind::Floor) s.kind = Kind::Flat;
    s.texture = static_cast<int>(m_rng() % kGlyphs);
    // About a third keep fractional positions and the rest sit on whole pixels. The range lets
    // sprites hang over the window's edges.
    s.x = m_rng() % 3 == 0 ? Real(-20, 280) : std::round(Real(-20, 280));
    s.y = m_rng() % 3 == 0 ? Real(-20, 280) : std::round(Real(-20, 280));
    // Half at the texels' own size (copied one to one), half scaled.
    const bool own = m_rng() % 2 == 0;
    s.w = own ? 16.0f : std::round(Real(4, 90));
    s.h = own ? 16.0f : std::round(Real(4, 90));
    // The middle half of a 16-texel side is 8 texels, so a size of 8 keeps texture 0 at one to
    // one. The wider textures are still scaled across.
    if (m_rng() % 3 == 0) s.u0 = 0.25f, s.v0 = 0.25f, s.u1 = 0.75f, s.v1 = 0.75f, s.w = own ? 8.0f : s.w,
                          s.h = own ? 8.0f : s.h;
    s.color = Color();
    const std::uint32_t b = m_rng() % 8;
    s.blend = b == 0 ? platform::BlendMode::Additive : b == 1 ? platform::BlendMode::Multiply : platform::BlendMode::Alpha;
    s.clip = m_rng() % 4 == 0 ? static_cast<int>(m_rng() % 3) : -1;
    s.angle = Real(0, 6.28f);
    s.text = Word();
    return s;
  }

  std::mt19937 m_rng;
};

// Both targets get the same textures, scene and picture colour, and differ only in SetRetained.
// The first mismatch ends the test, as a retained frame builds on the pixels of the one before.
TEST(RetainedPicture, MatchesWholeRedrawsOverSeededChanges) {
  constexpr int kFrames = 90;
  int partial = 0;
  int frames = 0;
  for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Target whole;
    Target retained;
    ASSERT_TRUE(whole.painter->Software() && retained.painter->Software()) << SDL_GetError();
    retained.painter->SetRetained(true);
    const std::uint32_t texelSeeds[] = {seed * 10 + 1, seed * 10 + 2, seed * 10 + 3};
    for (int i = 0; i < 3; ++i) {
      // The widths are 16, 24 and 32, and only the middle texture is opaque.
      const Surface texels = MakeTexels(16 + 8 * i, 16, texelSeeds[i], i == 1);
      whole.Upload(i, texels);
      retained.Upload(i, texels);
    }
    const Surface glyphs = MakeTexels(48, 9, seed, false);
    whole.Upload(kGlyphs, glyphs);
    retained.Upload(kGlyphs, glyphs);
    Scenes scenes(seed);
    std::vector<Sprite> scene = scenes.Make();
    glm::vec4 pictureColor(0.8f, 0.1f, 0.1f, 1.0f);
    for (int frame = 0; frame < kFrames; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      if (frame > 0) scenes.Change(scene);
      // Now and then the picture is drawn anew, or a texture is replaced
      // by another (which may take the old one's address).
      if (scenes.Next() % 10 == 0) pictureColor = glm::vec4(scenes.Real(0, 1), scenes.Real(0, 1), 0.5f, 1.0f);
      if (scenes.Next() % 25 == 0) {
        const Surface texels = MakeTexels(16, 16, scenes.Next(), false);
        whole.Upload(0, texels);
        retained.Upload(0, texels);
      }
      DrawScene(whole, scene, pictureColor);
      DrawScene(retained, scene, pictureColor);
      const std::string at = Differs(whole.surface.get(), retained.surface.get());
      ASSERT_TRUE(at.empty()) << at << " (" << retained.painter->DamageRects() << " damaged rectangles, "
                              << retained.painter->RedrawnPixels() << " pixels redrawn)";
      ++frames;
      // A frame that redraws nothing counts as partial too. Six seeds of 90 frames make 540, so
      // more than 270 must fall below the window's 90000 pixels.
      if (retained.painter->RedrawnPixels() < kW * kH) ++partial;
    }
  }
  // Most frames change little: the comparison must have seen partial
  // redraws, not only whole ones.
  EXPECT_GT(partial, frames / 2);
}

// Each step builds on the frame before it, so the order matters: the counts read after a DrawScene
// are compared with what the previous one left.
TEST(RetainedPicture, RedrawsWhatChangedAndWholeWhenItMust) {
  Target t;
  t.painter->SetRetained(true);
  const Surface texels = MakeTexels(16, 16, 7, true);
  for (int i = 0; i <= kGlyphs; ++i) t.Upload(i, texels);
  Sprite a;
  a.x = 10, a.y = 10, a.w = 16, a.h = 16;
  Sprite b = a;
  b.x = 200, b.y = 200;
  std::vector<Sprite> scene = {a, b};
  const glm::vec4 picture(0, 0, 0, 1);
  const std::int64_t whole = static_cast<std::int64_t>(kW) * kH;
  DrawScene(t, scene, picture);
  EXPECT_EQ(t.painter->RedrawnPixels(), whole) << "the first frame";
  DrawScene(t, scene, picture);
  EXPECT_EQ(t.painter->RedrawnPixels(), 0) << "nothing changed";
  EXPECT_EQ(t.painter->DamageRects(), 0);
  // From x = 200 to 203 a 16-pixel sprite covers 19 by 16 pixels, 304 in all; the limit of 900
  // below leaves room for a margin.
  scene[1].x += 3;
  DrawScene(t, scene, picture);
  EXPECT_EQ(t.painter->DamageRects(), 1) << "one sprite moved: where it was and where it is, overlapping";
  EXPECT_LT(t.painter->RedrawnPixels(), 30 * 30);
  scene[0].x += 3;
  // This sprite changes colour without moving, which has to count as damage as well.
  scene[1].color.a = 0.5f;
  DrawScene(t, scene, picture);
  EXPECT_EQ(t.painter->DamageRects(), 2) << "two sprites far apart changed";
  // Cut to the window, the two sprites now cover 66130 of 90000 pixels, about 73 percent, and the
  // painter is expected to give up on partial redraws.
  scene[0].w = scene[1].w = 290;
  scene[0].h = scene[1].h = 200;
  DrawScene(t, scene, picture);
  EXPECT_EQ(t.painter->RedrawnPixels(), whole) << "most of the window changed";
  DrawScene(t, scene, picture);
  EXPECT_EQ(t.painter->RedrawnPixels(), 0);
  // Neither sprite uses texture 2 and the new texels equal the old, yet a whole redraw is
  // expected: any destroyed texture is enough.
  t.Upload(2, texels);
  DrawScene(t, scene, picture);
  EXPECT_EQ(t.painter->RedrawnPixels(), whole) << "a texture was destroyed";
  // A frame whose window draws went out in two parts: the second part
  // lies over the first, and the next frame cannot be matched to either.
  platform::Painter& p = *t.painter;
  p.Begin(glm::vec4(0, 0, 0, 1));
  p.Rect(nullptr, platform::PixelRect{0, 0, 10, 10}, glm::vec2(0), glm::vec2(1), glm::vec4(1, 0, 0, 1));
  p.Flush();
  p.Rect(nullptr, platform::PixelRect{5, 5, 10, 10}, glm::vec2(0), glm::vec2(1), glm::vec4(0, 1, 0, 1));
  p.Flush();
  // The scene is the one last drawn by DrawScene, so only the two-part frame in between can cause
  // the whole redraw.
  DrawScene(t, scene, picture);
  EXPECT_EQ(t.painter->RedrawnPixels(), whole) << "after a frame drawn in two parts";
}

}  // namespace
