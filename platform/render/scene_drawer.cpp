/*
 * Draws one frame back to front: first the world through the cameras that render into textures,
 * then the world through the main camera, then the canvases, then the immediate-mode labels. World
 * objects are gathered from the object tree into a sorted list and projected to pixel quads here,
 * on the CPU; canvas elements are walked depth first, with rectangle, opacity, clip and turn
 * handed down from parent to child. Both paths ask DrawnAs what a component is and cast on its
 * answer. Size and camera must be set before DrawWorld, which derives the view state that Project
 * reads; m_scale must be set before text or images are drawn.
 */
#include "platform/ui/raw_image.h"
#include "platform/render/scene_drawer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/particle_system.h"
#include "platform/anim/sprite_renderer.h"
#include "platform/core/clock.h"
#include "platform/object/world.h"
#include "platform/text/utf16.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_lines.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_mesh.h"
#include "platform/world/camera.h"
#include "platform/world/tilemap.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;
// A disabled button's picture: grey and half clear, the look players know
// from the common engines' buttons.
constexpr glm::vec4 kDisabledTint(0.784f, 0.784f, 0.784f, 0.502f);
// A particle system draws this many billboards.
constexpr std::size_t kParticleQuads = 12;

// Recurses up to the root and multiplies on the way back, so a point is scaled, turned and moved
// by its own object first, then by each ancestor. A child at x = 1 under a parent at x = 10 with
// scale 2 lands at 10 + 2 * 1 = 12. Nothing is cached: the cost grows with the depth of the tree,
// so callers that loop over corners or tiles take the matrix once before the loop.
glm::mat4 WorldMatrix(const GameObject& o) {
  const Transform& t = o.GetTransform();
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition) * glm::mat4_cast(t.localRotation) *
                          glm::scale(glm::mat4(1.0f), t.localScale);
  return o.Parent() != nullptr ? WorldMatrix(*o.Parent()) * local : local;
}

SDL_Rect ToSdl(const PixelRect& r) {
  const int x0 = static_cast<int>(std::floor(r.x + 0.5f));
  const int y0 = static_cast<int>(std::floor(r.y + 0.5f));
  const int x1 = static_cast<int>(std::floor(r.x + r.w + 0.5f));
  const int y1 = static_cast<int>(std::floor(r.y + r.h + 0.5f));
  return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::max(a.x, b.x);
  const int y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w);
  const int y1 = std::min(a.y + a.h, b.y + b.h);
  return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Where a ray from `p` (inside or on the unit square) leaves the square.
glm::vec2 ExitPoint(glm::vec2 p, float angle) {
  // `d` has length one, so `t` is a distance. The ray can meet at most two of the sides it heads
  // for, and the nearer one is where it leaves: from the middle at 45 degrees both are 0.707 away
  // and the exit is the corner (1, 1). A direction almost parallel to a side skips that side,
  // which avoids dividing by nearly zero, and the final clamp takes off what rounding leaves
  // outside the square.
  const glm::vec2 d(std::cos(angle), std::sin(angle));
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1.0f - p.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -p.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1.0f - p.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -p.y / d.y);
  return glm::clamp(p + d * std::max(0.0f, t), glm::vec2(0.0f), glm::vec2(1.0f));
}

// The radial fill's polygon in unit-square coordinates (y up): the pivot,
// then the boundary from the start of the sweep to its end. Answers the
// number of points (at most 7).
int RadialFill(FillMethod method, int origin, bool clockwise, float amount, glm::vec2 out[7]) {
  // C++ keeps the sign of a remainder, so a plain % would index the tables below with a negative
  // number; this way -1 becomes 3.
  origin = ((origin % 4) + 4) % 4;
  glm::vec2 pivot(0.5f);
  float range = 2.0f * kPi;
  float start = 0.0f;
  const float dir = clockwise ? -1.0f : 1.0f;
  if (method == FillMethod::Radial360) {
    static constexpr float kStart[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};  // bottom, right, top, left
    start = kStart[origin];
  } else {
    // The direction from the pivot towards the middle of the square. The two partial fills are
    // centred on it.
    float inside = 0.0f;
    if (method == FillMethod::Radial90) {
      static constexpr glm::vec2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static constexpr float kInside[4] = {kPi / 4, -kPi / 4, -3 * kPi / 4, 3 * kPi / 4};
      pivot = kCorner[origin];
      inside = kInside[origin];
      range = kPi / 2;
    } else {
      static constexpr glm::vec2 kEdge[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static constexpr float kInside[4] = {kPi / 2, 0.0f, -kPi / 2, kPi};
      pivot = kEdge[origin];
      inside = kInside[origin];
      range = kPi;
    }
    // Half the range back from the middle, against the turn. A clockwise quarter from corner (0,
    // 0) has its middle at 45 degrees and dir = -1, so it starts at 90 degrees, up the left side,
    // and ends at 0, along the bottom.
    start = inside - dir * range / 2;
  }
  const float sweep = range * std::clamp(amount, 0.0f, 1.0f);
  int n = 0;
  // Half of a clockwise full circle from the bottom gives five points: the centre, (0.5, 0), the
  // corners (0, 0) and (0, 1), and (0.5, 1). Without the corners the outline would cut straight
  // across the square between its two ends.
  out[n++] = pivot;
  out[n++] = ExitPoint(pivot, start);
  // Corners passed by the sweep, in sweep order.
  float ts[4];
  int corners = 0;
  for (const glm::vec2 c : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
    // The pivot itself has no direction from the pivot, so atan2 would give a meaningless angle
    // for it.
    if (c == pivot) continue;
    // How far the sweep has turned when it reaches this corner, brought into 0 to 2 pi whichever
    // way it turns.
    float t = (std::atan2(c.y - pivot.y, c.x - pivot.x) - start) * dir;
    t = std::fmod(t, 2 * kPi);
    if (t < 0) t += 2 * kPi;
    // A corner at either end of the sweep is left to the end points, which would otherwise repeat
    // it. Rounding can turn a corner at the very start into nearly 2 pi; that lies past the sweep
    // and is dropped as well. A full circle passes four corners, which with the pivot and two ends
    // fills the seven places of `out`.
    if (t > 1e-5f && t < sweep - 1e-5f) ts[corners++] = t;
  }
  // At most four: an insertion sort.
  for (int i = 1; i < corners; ++i) {
    for (int j = i; j > 0 && ts[j - 1] > ts[j]; --j) std::swap(ts[j - 1], ts[j]);
  }
  for (int i = 0; i < corners; ++i) out[n++] = ExitPoint(pivot, start + dir * ts[i]);
  out[n++] = ExitPoint(pivot, start + dir * sweep);
  return n;
}


// The part of a convex polygon in clip space that lies in front of the near
// plane and inside a band around the view's four sides (Sutherland-Hodgman,
// one plane at a time). A face that reaches behind the eye has no picture of
// its own corners, so only this part can be drawn; the band keeps the cut
// sides off the frame, whose own clip trims the rest, and the corners within
// a few frames of it. A quad gains at most one corner a plane. Returns the
// corner count, 0 when nothing is left.
constexpr int kClippedCorners = 4 + 5;
int ClipToView(const glm::vec4 (&in)[4], float nearW, glm::vec4 (&out)[kClippedCorners]) {
  glm::vec4 a[kClippedCorners];
  glm::vec4 b[kClippedCorners];
  int n = 4;
  for (int i = 0; i < 4; ++i) a[i] = in[i];
  constexpr float kBand = 2.0f;
  // Positive or zero on the side to keep. Each distance is linear in the clip coordinates, which
  // the crossing point below relies on. With a band of 2, plane 1 keeps x >= -2w: half a view's
  // width beyond the left edge, which lies at x = -w.
  const auto distance = [nearW](int plane, const glm::vec4& v) {
    switch (plane) {
      case 0: return v.w - nearW;
      case 1: return kBand * v.w + v.x;
      case 2: return kBand * v.w - v.x;
      case 3: return kBand * v.w + v.y;
      default: return kBand * v.w - v.y;
    }
  };
  // The two buffers take turns: each plane reads `from` and writes `to`, and the swap after it
  // makes the result the next plane's input. After the loop `from` therefore holds the last
  // result, also when the loop ends early with nothing left.
  glm::vec4* from = a;
  glm::vec4* to = b;
  for (int plane = 0; plane < 5 && n > 0; ++plane) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const glm::vec4& p = from[i];
      const glm::vec4& q = from[(i + 1) % n];
      const float dp = distance(plane, p);
      const float dq = distance(plane, q);
      // A kept corner goes out before the crossing on the edge that follows it, so the polygon
      // keeps its order around and can still be drawn as a fan.
      if (dp >= 0.0f) to[m++] = p;
      // With dp = 3 and dq = -1 the cut lies 3 / 4 of the way from p to q. The two distances lie
      // on different sides here, so their difference cannot be zero.
      if ((dp >= 0.0f) != (dq >= 0.0f)) to[m++] = p + (q - p) * (dp / (dp - dq));
    }
    n = m;
    std::swap(from, to);
  }
  for (int i = 0; i < n; ++i) out[i] = from[i];
  // Fewer than three corners enclose no area.
  return n < 3 ? 0 : n;
}
}  // namespace

// Texture cameras go first for two reasons: the canvases may show their pictures in this same
// frame, and drawing them overwrites m_width, m_height and m_camera, which are set for the screen
// only afterwards. Without a main camera the background is black and DrawWorld draws nothing, but
// canvases and labels still appear.
void SceneDrawer::Draw(int width, int height) {
  KeepRoomForTheWorld();
  DrawTextureCameras();
  m_width = width;
  m_height = height;
  m_camera = Camera::Main();
  m_painter.Begin(m_camera != nullptr ? m_camera->BackgroundColor() : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  DrawWorld();
  DrawCanvases();
  // Immediate-mode labels lie over everything.
  const TextStyle base{m_glyphs.FontIndex(FontLibrary::DefaultFontName()), 14};
  for (const GuiLabel& label : Gui::Labels()) {
    TextStyle style = base;
    style.pixelSize = label.style.fontSize > 0 ? label.style.fontSize : 14;
    style.color = label.style.textColor;
    style.alignment = label.style.alignment;
    // Turns a y counted up from the bottom edge into the top edge of a pixel rectangle: in a frame
    // 600 high, y = 10 with a height of 20 gives 570.
    const PixelRect rect{label.rect.x, static_cast<float>(m_height) - label.rect.y - label.rect.height,
                         label.rect.width, label.rect.height};
    DrawText(label.text, rect, style);
  }
  m_painter.Flush();
}

// Counting quads walks the whole tree, so it is done only when there are more objects than at the
// last call. The comparison is with that last count, not with the highest one: 100, 80, then 90
// objects counts again at 90. Without a world the count is 0, which can never be more, so `world`
// is not null past the early return.
void SceneDrawer::KeepRoomForTheWorld() {
  World* world = World::Current();
  const std::size_t objects = world != nullptr ? world->ObjectCount() : 0;
  const bool more = objects > m_objects;
  m_objects = objects;
  if (!more) return;
  std::size_t quads = 0;
  world->ForEachRoot([&](const GameObject& root) { quads += QuadsOf(root); });
  // One list holds one target's draws: the world again for each camera
  // drawing into a texture, or the world and the canvases for the screen.
  m_painter.KeepRoomFor(quads);
}

// Inactive objects are counted too, though CollectWorld and WalkCanvas pass over them; switching
// one on later then needs no more room than was asked for.
std::size_t SceneDrawer::QuadsOf(const GameObject& object) {
  std::size_t quads = 0;
  for (const Component* c : object.Components()) {
    if (!c->IsDestroyed()) quads += QuadsOf(*c);
  }
  for (const GameObject* child : object.Children()) quads += QuadsOf(*child);
  return quads;
}

// Follows the quads that the drawing methods below give out for each kind of component, so a
// change to how one of them draws belongs here as well.
std::size_t SceneDrawer::QuadsOf(const Component& component) {
  const std::uint16_t drawn = DrawnAs(component);
  // A label draws a quad a character at most (its tags' bytes count too),
  // twice where bold (only a rich label's bold tag makes it so), and its
  // outline eight passes more.
  const auto text = [](const std::string& s, bool rich, bool outlined) {
    // A rich, bold, outlined label of 10 bytes comes to 10 * 2 * 9 = 180: the fill and eight
    // outline passes, each glyph drawn twice.
    const bool bold = rich && s.find("<b>") != std::string::npos;
    return s.size() * (bold ? 2 : 1) * (outlined ? 9 : 1);
  };
  if (drawn & kImage) {
    const auto& image = static_cast<const Image&>(component);
    if (image.Type() == ImageType::Sliced) return 9;
    // A radial fill is a fan of up to seven points.
    return image.Type() == ImageType::Filled ? 3 : 1;
  }
  if (drawn & (kRawImage | kSprite)) return 1;
  if (drawn & kText) {
    const auto& label = static_cast<const Text&>(component);
    // One more for the caret of a field being edited.
    return text(label.GetText(), label.RichText(), false) + 1;
  }
  if (drawn & kTextMesh) {
    const auto& label = static_cast<const TextMeshLabel&>(component);
    const Material* material = label.FontSharedMaterial();
    return text(label.GetText(), label.RichText(), material != nullptr && material->OutlineWidth() > 0.0f);
  }
  if (drawn & kShape) return 6;
  if (drawn & kParticles) return kParticleQuads;
  if (drawn & kTilemap) {
    // The renderer draws the tiles of the Tilemap on the same object; without one it draws
    // nothing.
    const auto* map = component.GetGameObject().GetComponent<Tilemap>();
    return map != nullptr ? map->TileCount() : 0;
  }
  return 0;
}

// Each picture is the world through its camera at the texture's size,
// cleared to the camera's background (a see-through one keeps the
// picture's alpha for the image that shows it).
void SceneDrawer::DrawTextureCameras() {
  // Render targets are optional: without them no texture camera draws, and DrawRawImage shows
  // nothing either.
  if (m_targets == nullptr) return;
  Camera::TakeTextureCameras(m_textureCameras);
  for (Camera* camera : m_textureCameras) {
    RenderTexture* texture = camera->TargetTexture();
    SDL_Texture* target = texture != nullptr ? m_targets->Target(*texture) : nullptr;
    if (target == nullptr) continue;
    m_painter.SetTarget(target);
    m_painter.Begin(camera->BackgroundColor(), false);
    // A texture of zero width or height still gives DrawWorld a size of at least one pixel to work
    // with.
    m_width = std::max(1, texture->Width());
    m_height = std::max(1, texture->Height());
    // DrawWorld takes its view from m_camera and the two sizes, so all three must be set before
    // the call. They stay at this camera's values afterwards; Draw sets them again for the screen.
    m_camera = camera;
    DrawWorld();
    // Turns the painter away from the texture before the next camera, or the screen, is drawn.
    m_painter.SetTarget(nullptr);
  }
}

// --- world ---------------------------------------------------------------------------

bool SceneDrawer::Project(glm::vec3 world, glm::vec2* pixel, float* depth) const {
  // Maps a world point to a pixel in the current viewport. A point at or behind the eye has no
  // picture: the answer is false and the outputs stay unwritten, so callers must test it before
  // using `pixel`. In a viewport of 800 by 600 at the origin, the normalised point (0.5, 0.5)
  // lands on (600, 150), since y is turned over to count downward.
  const glm::vec4 clip = m_viewProjection * glm::vec4(world, 1.0f);
  if (clip.w <= 1e-5f) return false;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  pixel->x = m_viewport.x + (ndc.x * 0.5f + 0.5f) * m_viewport.w;
  pixel->y = m_viewport.y + (0.5f - ndc.y * 0.5f) * m_viewport.h;
  // Distance along the camera's forward axis in world units, the same measure CollectWorld sorts
  // by, and not the depth of clip space.
  if (depth != nullptr) *depth = glm::dot(world - m_cameraPosition, m_cameraForward);
  return true;
}

// Draws a box face that Project cannot handle because part of the box lies behind the eye. The
// corners are cut while still in clip space, before the division by w, because that division is
// meaningless for a point behind the eye.
void SceneDrawer::DrawClippedFace(const glm::vec3 (&world)[8], const int (&corners)[4], glm::vec4 color) {
  const glm::vec4 clip[4] = {m_viewProjection * glm::vec4(world[corners[0]], 1.0f),
                             m_viewProjection * glm::vec4(world[corners[1]], 1.0f),
                             m_viewProjection * glm::vec4(world[corners[2]], 1.0f),
                             m_viewProjection * glm::vec4(world[corners[3]], 1.0f)};
  glm::vec4 kept[kClippedCorners];
  // For a perspective camera w grows with the distance from the eye, so keeping it at 1e-4 or more
  // makes the division below possible. An orthographic projection leaves w at 1, and a limit of 0
  // lets every corner pass.
  const float nearW = m_camera->Orthographic() ? 0.0f : std::max(1e-4f, m_camera->NearClipPlane());
  const int n = ClipToView(clip, nearW, kept);
  if (n == 0) return;
  glm::vec2 pixels[kClippedCorners];
  for (int i = 0; i < n; ++i) {
    const glm::vec3 ndc = glm::vec3(kept[i]) / kept[i].w;
    pixels[i] = {m_viewport.x + (ndc.x * 0.5f + 0.5f) * m_viewport.w, m_viewport.y + (0.5f - ndc.y * 0.5f) * m_viewport.h};
  }
  // A fan from the first corner, two triangles a quad; an odd one left
  // over is a quad whose last corner repeats.
  const glm::vec2 noUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Five corners give the quads 0, 1, 2, 3 and 0, 3, 4, 4; the second holds one real triangle and
  // one without area. Four corners give just the first.
  for (int i = 1; i + 1 < n; i += 2) {
    const glm::vec2 quad[4] = {pixels[0], pixels[i], pixels[i + 1], pixels[std::min(i + 2, n - 1)]};
    m_painter.Quad(nullptr, quad, noUv, color);
  }
}

// Derives the view from m_camera and the current size, then collects, sorts and draws. The view
// fields must be filled before CollectWorld, which needs the camera's position and direction for
// each item's depth. The two lists are emptied even without a camera, so no component pointers
// from an earlier draw stay in them.
void SceneDrawer::DrawWorld() {
  m_items.clear();
  m_worldLabels.clear();
  if (m_camera == nullptr) return;
  const ViewportRect vp = m_camera->Viewport();
  const float w = static_cast<float>(m_width);
  const float h = static_cast<float>(m_height);
  // The camera's viewport is in fractions counted from the bottom. In a target 600 high, y = 0.5
  // with height 0.5 gives a top edge of 600 - 600 = 0: the upper half.
  m_viewport = PixelRect{vp.x * w, h - (vp.y + vp.height) * h, vp.width * w, vp.height * h};
  m_viewProjection = m_camera->ViewProjection(w, h);
  const GameObject& eye = m_camera->GetGameObject();
  const glm::quat rotation = eye.WorldRotation();
  m_cameraPosition = eye.WorldPosition();
  // The camera looks along its own negative z axis.
  m_cameraForward = rotation * glm::vec3(0.0f, 0.0f, -1.0f);
  m_cameraRight = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  m_cameraUp = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  if (World* world = World::Current()) {
    world->ForEachRoot([this](const GameObject& root) { CollectWorld(root); });
  }
  // No depth buffer is used here, so this order alone decides what covers what: layer first, then
  // order within the layer, then the farther before the nearer. An item on layer 1 covers one on
  // layer 0 however far away it is. Creation order settles what is left; std::sort does not keep
  // equal items in place, and without a tie-break they could swap from frame to frame and flicker.
  std::sort(m_items.begin(), m_items.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.component->CreationOrder() < b.component->CreationOrder();
  });
  const SDL_Rect clip = ToSdl(m_viewport);
  m_painter.SetClip(&clip);
  for (const WorldItem& item : m_items) DrawWorldItem(*item.component);
  // The last item may have set its material's blend mode.
  m_painter.SetBlend(BlendMode::Alpha);
  DrawWorldLabels();
  m_painter.SetClip(nullptr);
}

// Labels outside any canvas lie over the world, facing the screen and
// centred on their object; a point of font size is a tenth of a world unit
// (times the object's scale).
void SceneDrawer::DrawWorldLabels() {
  // There is no canvas scale in the world, and the text code reads m_scale for tags and wrapping,
  // so a value left over from a canvas must not reach it.
  m_scale = 1.0f;
  for (const TextMeshLabel* label : m_worldLabels) {
    const GameObject& object = label->GetGameObject();
    const glm::vec3 at = object.WorldPosition();
    glm::vec2 centre;
    glm::vec2 side;
    // Projects the object's position and a point one world unit to its right on the screen. The
    // pixels between them are the size of a unit at that distance, so labels shrink as they move
    // away. A label with either point behind the eye is left out.
    if (!Project(at, &centre, nullptr) || !Project(at + m_cameraRight, &side, nullptr)) continue;
    // A direction, with w = 0, picks up the scale of the object and its parents but not their
    // position. The length of the x axis stands for the whole scale.
    const glm::vec3 scale(WorldMatrix(object) * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
    const float pixelsPerUnit = glm::length(side - centre) * glm::length(scale);
    const FontAsset* asset = label->Font();
    TextStyle style;
    style.font = m_glyphs.FontIndex(asset != nullptr ? std::string_view(asset->FontName())
                                                     : std::string_view(FontLibrary::DefaultFontName()));
    // With 100 pixels to the unit and a scale of 1, font size 36 becomes 36 * 0.1 * 100 = 360
    // pixels.
    style.pixelSize = static_cast<int>(std::lround(label->FontSize() * 0.1f * pixelsPerUnit));
    style.color = label->Color();
    style.alignment = TextAnchor::MiddleCenter;
    style.rich = label->RichText();
    if (const Material* material = label->FontSharedMaterial()) {
      style.color *= material->Color();
      style.outlineColor = material->OutlineColor();
      style.outlineWidth = material->OutlineWidth();
    }
    style.maxVisible = label->MaxVisibleCharacters();
    // The rectangle has no size: middle-centre alignment then puts half the text on each side of
    // the point.
    DrawText(label->GetText(), PixelRect{centre.x, centre.y, 0.0f, 0.0f}, style);
  }
}

// Tells what a component can be drawn as, one bit for each kind. The dynamic_casts run once for
// each concrete type; the answer is then kept under the address of its type_info. A class derived
// from Image gets the Image bit as well, so one type can carry several bits and the order in which
// callers test them matters. A set bit is what permits the static_casts in the callers.
std::uint16_t SceneDrawer::DrawnAs(const Component& component) {
  const auto type = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&typeid(component)));
  if (const std::uint16_t* known = m_drawnAs.Find(type)) return *known;
  const Component* c = &component;
  std::uint16_t drawn = 0;
  if (dynamic_cast<const RectTransform*>(c) != nullptr) drawn |= kRectTransform;
  if (dynamic_cast<const CanvasGroup*>(c) != nullptr) drawn |= kCanvasGroup;
  if (dynamic_cast<const RectMask*>(c) != nullptr) drawn |= kRectMask;
  if (dynamic_cast<const Image*>(c) != nullptr) drawn |= kImage;
  if (dynamic_cast<const RawImage*>(c) != nullptr) drawn |= kRawImage;
  if (dynamic_cast<const Text*>(c) != nullptr) drawn |= kText;
  if (dynamic_cast<const TextMeshLabel*>(c) != nullptr) drawn |= kTextMesh;
  if (dynamic_cast<const SpriteRenderer*>(c) != nullptr) drawn |= kSprite;
  if (dynamic_cast<const PlaceholderShape*>(c) != nullptr) drawn |= kShape;
  if (dynamic_cast<const ParticleSystem*>(c) != nullptr) drawn |= kParticles;
  if (dynamic_cast<const TilemapRenderer*>(c) != nullptr) drawn |= kTilemap;
  if (dynamic_cast<const Selectable*>(c) != nullptr) drawn |= kSelectable;
  m_drawnAs.Insert(type, drawn);
  return drawn;
}

// Adds the drawable components of an object and its descendants to m_items or m_worldLabels. An
// inactive object hides its whole subtree. Items keep layer 0 and order 0 unless their component
// has its own, which particle systems do not get here.
void SceneDrawer::CollectWorld(const GameObject& object) {
  if (!object.ActiveInHierarchy()) return;
  for (Component* c : object.Components()) {
    if (!c->IsLive()) continue;
    WorldItem item{0, 0, 0.0f, c};
    const std::uint16_t drawn = DrawnAs(*c);
    if (drawn & kSprite) {
      const auto* sprite = static_cast<const SpriteRenderer*>(c);
      // DrawWorldItem uses the sprite without a test, so a renderer lacking one must be dropped
      // here.
      if (sprite->GetSprite() == nullptr) continue;
      item.layer = sprite->SortingLayer();
      item.order = sprite->SortingOrder();
    } else if (drawn & kShape) {
      const auto* shape = static_cast<const PlaceholderShape*>(c);
      item.layer = shape->SortingLayer();
      item.order = shape->SortingOrder();
    } else if (drawn & kParticles) {
      if (!static_cast<const ParticleSystem*>(c)->HasParticles()) continue;
    } else if (drawn & kTextMesh) {
      const auto* label = static_cast<const TextMeshLabel*>(c);
      // A label with a RectTransform is left to WalkCanvas; taking it here too would draw it
      // twice.
      if (!label->GetText().empty() && FindRectTransform(object) == nullptr) m_worldLabels.push_back(label);
      continue;
    } else if (drawn & kTilemap) {
      const auto* tiles = static_cast<const TilemapRenderer*>(c);
      const auto* map = object.GetComponent<Tilemap>();
      if (map == nullptr || map->TileCount() == 0 || tiles->Atlas() == nullptr) continue;
      item.layer = tiles->SortingLayer();
      item.order = tiles->SortingOrder();
    } else {
      continue;
    }
    // Measured at the object's origin, so a large object is sorted by where its origin is, not by
    // its nearest corner.
    item.depth = glm::dot(object.WorldPosition() - m_cameraPosition, m_cameraForward);
    m_items.push_back(item);
  }
  for (const GameObject* child : object.Children()) CollectWorld(*child);
}

// Draws one collected item. It relies on the checks made by CollectWorld and on the view state set
// by DrawWorld.
void SceneDrawer::DrawWorldItem(Component& component) {
  const GameObject& object = component.GetGameObject();
  const std::uint16_t drawn = DrawnAs(component);
  if (drawn & kSprite) {
    const auto* renderer = static_cast<const SpriteRenderer*>(&component);
    const Sprite& sprite = *renderer->GetSprite();
    const Rect& r = sprite.GetRect();
    // Turns the sprite's pixels into world units: 64 pixels at 100 to the unit are 0.64 wide, so
    // hw is 0.32. A value of zero or less falls back to 100, which also avoids dividing by zero.
    const float ppu = renderer->PixelsPerUnit() > 0.0f ? renderer->PixelsPerUnit() : 100.0f;
    const float hw = r.width / ppu * 0.5f;
    const float hh = r.height / ppu * 0.5f;
    const glm::mat4 m = WorldMatrix(object);
    // Top left, top right, bottom right, bottom left, the same order as `uvs` below; changing one
    // without the other would turn or mirror the picture.
    const glm::vec3 local[4] = {{-hw, hh, 0}, {hw, hh, 0}, {hw, -hh, 0}, {-hw, -hh, 0}};
    glm::vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
      // One corner behind the eye drops the whole sprite; only boxes are cut.
      if (!Project(glm::vec3(m * glm::vec4(local[i], 1.0f)), &corners[i], nullptr)) return;
    }
    SDL_Texture* texture = sprite.GetTexture() != nullptr ? m_textures.Get(*sprite.GetTexture()) : nullptr;
    glm::vec2 uv0(0.0f);
    glm::vec2 uv1(1.0f);
    if (texture != nullptr) {
      const float tw = static_cast<float>(sprite.GetTexture()->Width());
      const float th = static_cast<float>(sprite.GetTexture()->Height());
      // The sprite's part of its texture, as fractions: x = 32 and width 32 in a texture 128 wide
      // give u from 0.25 to 0.5. The rectangle's smaller y goes with the upper corners.
      uv0 = glm::vec2(r.x / tw, r.y / th);
      uv1 = glm::vec2((r.x + r.width) / tw, (r.y + r.height) / th);
    }
    const glm::vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    m_painter.SetBlend(BlendMode::Alpha);
    m_painter.Quad(texture, corners, uvs, renderer->Color());
    return;
  }
  if (drawn & kTilemap) {
    DrawTilemap(*static_cast<const TilemapRenderer*>(&component));
    return;
  }
  const glm::vec2 noUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Spans the quad with the camera's own right and up axes, so it faces the screen however the
  // object is turned. The blend mode must be set by the caller.
  auto billboard = [&](glm::vec3 centre, float halfW, float halfH, glm::vec4 color) {
    const glm::vec3 r = m_cameraRight * halfW;
    const glm::vec3 u = m_cameraUp * halfH;
    const glm::vec3 world[4] = {centre - r + u, centre + r + u, centre + r - u, centre - r - u};
    glm::vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
      if (!Project(world[i], &corners[i], nullptr)) return;
    }
    m_painter.Quad(nullptr, corners, noUv, color);
  };
  if (drawn & kShape) {
    const auto* shape = static_cast<const PlaceholderShape*>(&component);
    const Material* material = shape->SharedMaterial();
    m_painter.SetBlend(material != nullptr ? material->Blend() : BlendMode::Alpha);
    const glm::vec4 color = material != nullptr ? shape->Color() * material->Color() : shape->Color();
    const glm::vec3 size = shape->Size();
    if (shape->Kind() == PlaceholderKind::Billboard) {
      billboard(object.WorldPosition(), size.x * 0.5f, size.y * 0.5f, color);
      return;
    }
    // Scaling by the size lets the corners below be those of a unit cube around the object's
    // origin.
    const glm::mat4 m = WorldMatrix(object) * glm::scale(glm::mat4(1.0f), size);
    glm::vec3 world[8];
    glm::vec2 pixels[8];
    // A box reaching behind the eye (the town's ground, seen from a camera
    // over its far end) is cut at the near plane rather than left out.
    bool behind = false;
    // The bits of the index choose the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 is
    // binary 101, so (+, -, +). The table of faces uses the same numbering.
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
      world[i] = glm::vec3(m * glm::vec4(local, 1.0f));
      // Once one corner fails, the rest are no longer projected and their pixels stay unset. That
      // does no harm, since a box marked `behind` is drawn from `world`, which is filled for all
      // eight.
      behind = behind || !Project(world[i], &pixels[i], nullptr);
    }
    struct Face {
      int corners[4];
      glm::vec3 normal;
    };
    static constexpr Face kFaces[6] = {
        {{1, 3, 7, 5}, {1, 0, 0}},  {{4, 6, 2, 0}, {-1, 0, 0}}, {{2, 6, 7, 3}, {0, 1, 0}},
        {{0, 1, 5, 4}, {0, -1, 0}}, {{4, 5, 7, 6}, {0, 0, 1}},  {{0, 2, 3, 1}, {0, 0, -1}},
    };
    const glm::vec3 light = glm::normalize(glm::vec3(0.4f, 0.8f, 0.45f));
    const glm::mat3 turn(m);
    for (const Face& face : kFaces) {
      const glm::vec3 n = glm::normalize(turn * face.normal);
      // Corners 0 and 2 of a face lie diagonally opposite, so their midpoint is the middle of the
      // face.
      const glm::vec3 centre = (world[face.corners[0]] + world[face.corners[2]]) * 0.5f;
      // Perspective rays spread from the eye, so the direction to each face counts; orthographic
      // rays all run along the camera's forward axis.
      const glm::vec3 view = m_camera->Orthographic() ? m_cameraForward : centre - m_cameraPosition;
      // Leaves out faces turned away from the viewer. A box is convex, so the remaining faces
      // never overlap one another and need no sorting.
      if (glm::dot(n, view) >= 0.0f) continue;
      // Faces turned away from the light keep 0.45 of the colour and one facing it squarely gets
      // all of it. The top of an upright box meets the light at about 0.8, which gives roughly
      // 0.89. Opacity is not shaded.
      const float shade = 0.45f + 0.55f * std::max(0.0f, glm::dot(n, light));
      const glm::vec4 c = color;
      const glm::vec4 shaded(glm::vec3(c) * shade, c.a);
      if (behind) {
        DrawClippedFace(world, face.corners, shaded);
        continue;
      }
      const glm::vec2 corners[4] = {pixels[face.corners[0]], pixels[face.corners[1]], pixels[face.corners[2]],
                                    pixels[face.corners[3]]};
      m_painter.Quad(nullptr, corners, noUv, shaded);
    }
    return;
  }
  // The picture is a ring computed from the system's time alone, with no state for single
  // particles. Over each duration the ring grows from radius 0.1 to 1 and fades to 0.3 of its
  // opacity. With a duration of 2 and a time of 3, f is 0.5, the radius 0.55 and the opacity
  // factor 0.65.
  if (drawn & kParticles) {
    const auto* particles = static_cast<const ParticleSystem*>(&component);
    const auto* renderer = object.GetComponent<ParticleSystemRenderer>();
    const Material* material = renderer != nullptr ? renderer->SharedMaterial() : nullptr;
    const glm::vec4 tint = material != nullptr ? material->Color() : glm::vec4(1.0f, 0.9f, 0.5f, 1.0f);
    m_painter.SetBlend(material != nullptr ? material->Blend() : BlendMode::Alpha);
    // A duration of zero or less counts as one second, so the remainder and the division below
    // stay defined.
    const float duration = particles->Duration() > 0.0f ? particles->Duration() : 1.0f;
    const float f = std::fmod(std::max(0.0f, particles->Time()), duration) / duration;
    const glm::vec3 centre = object.WorldPosition();
    constexpr int kParticles = static_cast<int>(kParticleQuads);
    for (int i = 0; i < kParticles; ++i) {
      const float angle = 2.0f * kPi * static_cast<float>(i) / kParticles;
      const float radius = 0.1f + 0.9f * f;
      const glm::vec3 at = centre + (m_cameraRight * std::cos(angle) + m_cameraUp * std::sin(angle)) * radius;
      billboard(at, 0.08f, 0.08f, glm::vec4(glm::vec3(tint), tint.a * (1.0f - 0.7f * f)));
    }
  }
}

// Each cell's sprite over its cell, centred on the map's tile anchor; the
// sprite's top edge towards the cells' +y.
void SceneDrawer::DrawTilemap(const TilemapRenderer& renderer) {
  const GameObject& object = renderer.GetGameObject();
  const auto* map = object.GetComponent<Tilemap>();
  if (map == nullptr) return;
  const glm::mat4 m = WorldMatrix(object);
  const glm::vec3 size = map->CellSize();
  // Offsets from a cell's centre to its corners. They are the same for all cells, so they are
  // worked out once and added to each centre. The order is that of `uvs` again.
  const glm::vec3 local[4] = {map->PlaneToLocal(-0.5f * size.x, 0.5f * size.y),
                              map->PlaneToLocal(0.5f * size.x, 0.5f * size.y),
                              map->PlaneToLocal(0.5f * size.x, -0.5f * size.y),
                              map->PlaneToLocal(-0.5f * size.x, -0.5f * size.y)};
  m_painter.SetBlend(BlendMode::Alpha);
  for (const auto& [cell, tile] : map->Tiles()) {
    const Sprite* sprite = renderer.SpriteOf(*map, cell, tile);
    if (sprite == nullptr || sprite->GetTexture() == nullptr) continue;
    SDL_Texture* texture = m_textures.Get(*sprite->GetTexture());
    // A tile whose texture cannot be had is skipped, while a single sprite in the same state is
    // still drawn as an untextured quad.
    if (texture == nullptr) continue;
    const glm::vec3 centre = map->CellCenterToLocal(cell);
    glm::vec2 corners[4];
    bool seen = true;
    for (int i = 0; i < 4 && seen; ++i) {
      seen = Project(glm::vec3(m * glm::vec4(centre + local[i], 1.0f)), &corners[i], nullptr);
    }
    // Drops just this tile, so a map that reaches behind the camera still shows the tiles in
    // front.
    if (!seen) continue;
    const Rect& r = sprite->GetRect();
    const float tw = static_cast<float>(sprite->GetTexture()->Width());
    const float th = static_cast<float>(sprite->GetTexture()->Height());
    const glm::vec2 uv0(r.x / tw, r.y / th);
    const glm::vec2 uv1((r.x + r.width) / tw, (r.y + r.height) / th);
    const glm::vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    m_painter.Quad(texture, corners, uvs, renderer.Color());
  }
}

// --- canvases ------------------------------------------------------------------------

PixelRect SceneDrawer::ToPixels(const UiRect& r) const {
  // Scales canvas units to pixels and turns y over, since a canvas counts from the bottom. In a
  // frame 600 high at scale 2, a rectangle with min.y = 10 and height 50 has its top at 600 - 60 *
  // 2 = 480 and is 100 pixels high.
  return PixelRect{r.min.x * m_scale, static_cast<float>(m_height) - (r.min.y + r.size.y) * m_scale,
                   r.size.x * m_scale, r.size.y * m_scale};
}

void SceneDrawer::DrawCanvases() {
  // The field being edited shows a caret after its text: half a second on,
  // half off from the last key or the focus, while it blinks.
  m_caretLabel = nullptr;
  // The selected object may lie inside the field, so the search climbs its parents until it meets
  // a field that has the focus and accepts input.
  const InputField* editing = nullptr;
  for (GameObject* o = UiEvents::SelectedObject(); o != nullptr && editing == nullptr; o = o->Parent()) {
    const InputField* field = o->GetComponent<InputField>();
    if (field != nullptr && field->IsFocused() && field->IsInteractable()) editing = field;
  }
  const double now = Time::UnscaledTime();
  const std::size_t typed = editing != nullptr ? editing->GetText().size() + editing->CompositionText().size() : 0;
  // A different field or a changed length of text restarts the blink, so the caret is visible for
  // the first half second after typing. Text still being composed counts as well.
  if (editing != m_caretField || typed != m_caretTyped) m_caretSince = now;
  m_caretField = editing;
  m_caretTyped = typed;
  // 1.3 seconds after the restart the remainder is 0.3 and the caret shows; at 0.7 it is hidden.
  // With blinking off it always shows. WalkCanvas compares its labels with m_caretLabel, and a
  // null matches none.
  if (editing != nullptr && (!m_caretBlinks || std::fmod(now - m_caretSince, 1.0) < 0.5)) {
    m_caretLabel = editing->TextComponent();
  }
  Canvas::RootCanvasesInDrawOrder(m_canvases);
  for (const Canvas* canvas : m_canvases) {
    // Each canvas has its own scale, and the methods below read it from m_scale, so it has to be
    // set before the walk.
    m_scale = canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    m_clips.clear();
    m_painter.SetClip(nullptr);
    WalkCanvas(canvas->GetGameObject(), UiRect{{0.0f, 0.0f}, canvas->Size()}, 1.0f, true);
  }
  m_painter.SetClip(nullptr);
}

// Draws an object, then its children in order, so children lie over their parent and later
// siblings over earlier ones. The components are gone through twice: opacity, rectangle, mask and
// the disabled state must all be known before anything is drawn, whatever order the components
// stand in. `alpha` is a copy, so a group fades its own object and descendants but not its
// siblings.
void SceneDrawer::WalkCanvas(const GameObject& object, const UiRect& parentRect, float alpha, bool isRoot) {
  if (!object.ActiveInHierarchy()) return;
  const RectTransform* rt = nullptr;
  bool masks = false;
  bool disabled = false;
  for (const Component* c : object.Components()) {
    if (c->IsDestroyed()) continue;
    const std::uint16_t drawn = DrawnAs(*c);
    if (rt == nullptr && (drawn & kRectTransform)) rt = static_cast<const RectTransform*>(c);
    // A button switched off draws its own picture greyed and half clear,
    // so that a press it now refuses is seen to be refused. A canvas
    // group's hold (a screen on its way in) greys nothing.
    if ((drawn & kSelectable) && c->IsLive() && !static_cast<const Selectable*>(c)->Interactable()) disabled = true;
    if (drawn & kCanvasGroup) {
      if (const auto* group = static_cast<const CanvasGroup*>(c); group->IsEnabled()) {
        // Groups multiply down the tree: a half-clear group within another leaves a quarter.
        alpha *= std::clamp(group->Alpha(), 0.0f, 1.0f);
      }
    }
    if (!masks && c->IsLive() && (drawn & kRectMask)) masks = true;
  }
  // Nothing below can become visible again, as factors never exceed one, so the whole subtree is
  // skipped.
  if (alpha <= 0.0f) return;
  // The root fills the canvas whatever its own transform says. An object without a RectTransform
  // passes its parent's rectangle on to its children.
  const UiRect rect = rt != nullptr && !isRoot ? rt->RectIn(parentRect) : parentRect;
  const PixelRect pixels = ToPixels(rect);
  // A turned element turns about its pivot, its children with it.
  const glm::mat3 outerTurn = m_turn;
  // Each way out from here on puts both back, so a sibling is not turned with this object. The
  // returns above come before any change.
  const bool outerTurned = m_turned;
  const glm::quat& q = object.GetTransform().localRotation;
  // w is the cosine of half the angle, so a size of nearly 1 means no turn; the sign does not
  // matter, as q and -q are the same rotation.
  if (rt != nullptr && !isRoot && std::abs(q.w) < 1.0f - 1e-7f) {
    // Only the turn within the canvas plane counts, read from where the x axis ends up. A rotation
    // about x alone leaves that axis in place and gives an angle of 0.
    const glm::vec3 x = q * glm::vec3(1.0f, 0.0f, 0.0f);
    const float angle = std::atan2(x.y, x.x);
    if (std::abs(angle) > 1e-6f) {
      // Canvas y grows upward and pixel y downward: a counter-clockwise
      // turn on the canvas is a negative angle in pixels.
      const glm::vec2 pivot(pixels.x + rt->Pivot().x * pixels.w, pixels.y + (1.0f - rt->Pivot().y) * pixels.h);
      // For a quarter turn c = 0 and sn = 1, so a point one pixel right of the pivot moves to one
      // pixel above it: counter-clockwise, as seen on the screen.
      const float c = std::cos(angle);
      const float sn = std::sin(angle);
      // Column-major: p' = R(-angle) (p - pivot) + pivot.
      const glm::mat3 turn(c, -sn, 0.0f, sn, c, 0.0f, pivot.x - c * pivot.x - sn * pivot.y,
                           pivot.y + sn * pivot.x - c * pivot.y, 1.0f);
      // The object's own turn applies first and its ancestors' after it. Rectangles and pivots are
      // all worked out unturned; the combined turn is applied only when corners are drawn.
      m_turn = outerTurn * turn;
      m_turned = true;
    }
  }
  for (const Component* c : object.Components()) {
    if (!c->IsLive()) continue;
    const std::uint16_t drawn = DrawnAs(*c);
    if (drawn & kImage) {
      // The grey falls on images of the disabled object itself; its text and its children keep
      // their colours.
      DrawImage(*static_cast<const Image*>(c), pixels, alpha, disabled ? kDisabledTint : glm::vec4(1.0f));
    } else if (drawn & kRawImage) {
      DrawRawImage(*static_cast<const RawImage*>(c), pixels, alpha);
    } else if (drawn & kText) {
      const auto* text = static_cast<const Text*>(c);
      TextStyle style;
      style.font = m_glyphs.FontIndex(text->FontName());
      style.pixelSize = static_cast<int>(std::lround(static_cast<float>(text->FontSize()) * m_scale));
      style.color = text->Color();
      style.color.a *= alpha;
      style.alignment = text->Alignment();
      style.rich = text->RichText();
      style.wrap = text->WordWrap();
      DrawText(text->GetText(), pixels, style);
      if (c == m_caretLabel) DrawCaret(text->GetText(), pixels, style);
    } else if (drawn & kTextMesh) {
      const auto* mesh = static_cast<const TextMeshLabel*>(c);
      const FontAsset* asset = mesh->Font();
      TextStyle style;
      style.font = m_glyphs.FontIndex(asset != nullptr ? std::string_view(asset->FontName())
                                                       : std::string_view(FontLibrary::DefaultFontName()));
      style.pixelSize = static_cast<int>(std::lround(mesh->FontSize() * m_scale));
      style.color = mesh->Color();
      style.alignment = mesh->Alignment();
      style.rich = mesh->RichText();
      style.wrap = mesh->WordWrap();
      if (const Material* material = mesh->FontSharedMaterial()) {
        style.color *= material->Color();
        style.outlineColor = material->OutlineColor();
        // An outline pass uses this colour as it stands, without the label's own opacity, so the
        // fade has to be applied here too.
        style.outlineColor.a *= alpha;
        style.outlineWidth = material->OutlineWidth() * m_scale;
      }
      style.color.a *= alpha;
      style.maxVisible = mesh->MaxVisibleCharacters();
      DrawText(mesh->GetText(), pixels, style);
    }
  }
  // Only children are clipped by a mask, never the object's own picture, so without children there
  // is nothing left to do but restore the turn.
  if (object.ChildCount() == 0) {
    m_turn = outerTurn;
    m_turned = outerTurned;
    return;
  }
  if (masks) {
    // A turned mask clips to the box round its turned rectangle.
    const SDL_Rect own = ToSdl(m_turned ? TurnedBounds(pixels) : pixels);
    // Each entry is already cut to the one below it, so the top of the stack is the complete clip
    // and popping it brings back the outer one.
    m_clips.push_back(m_clips.empty() ? own : Intersect(m_clips.back(), own));
    m_painter.SetClip(&m_clips.back());
  }
  for (const GameObject* child : object.Children()) WalkCanvas(*child, rect, alpha, false);
  if (masks) {
    m_clips.pop_back();
    m_painter.SetClip(m_clips.empty() ? nullptr : &m_clips.back());
  }
  m_turn = outerTurn;
  m_turned = outerTurned;
}

glm::vec2 SceneDrawer::Turned(glm::vec2 p) const { return glm::vec2(m_turn * glm::vec3(p, 1.0f)); }

// The smallest upright rectangle around the turned corners: a square of 10 pixels turned by 45
// degrees gives a box about 14.1 wide.
PixelRect SceneDrawer::TurnedBounds(const PixelRect& r) const {
  const glm::vec2 corners[4] = {Turned({r.x, r.y}), Turned({r.x + r.w, r.y}), Turned({r.x + r.w, r.y + r.h}),
                                Turned({r.x, r.y + r.h})};
  glm::vec2 lo = corners[0];
  glm::vec2 hi = corners[0];
  for (const glm::vec2 c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return PixelRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void SceneDrawer::TurnedQuad(SDL_Texture* texture, const glm::vec2 corners[4], const glm::vec2 uvs[4], glm::vec4 color) {
  if (!m_turned) {
    m_painter.Quad(texture, corners, uvs, color);
    return;
  }
  const glm::vec2 turned[4] = {Turned(corners[0]), Turned(corners[1]), Turned(corners[2]), Turned(corners[3])};
  m_painter.Quad(texture, turned, uvs, color);
}

// Without a turn the rectangle goes to the painter as it is. With one, uv0 belongs to the top left
// corner and uv1 to the bottom right, and the corners go round clockwise from the top left.
void SceneDrawer::TurnedRect(SDL_Texture* texture, const PixelRect& r, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color) {
  if (!m_turned) {
    m_painter.Rect(texture, r, uv0, uv1, color);
    return;
  }
  const glm::vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  const glm::vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
  TurnedQuad(texture, corners, uvs, color);
}

void SceneDrawer::TurnedFan(SDL_Texture* texture, const glm::vec2* points, const glm::vec2* uvs, int count, glm::vec4 color) {
  if (!m_turned) {
    m_painter.Fan(texture, points, uvs, count, color);
    return;
  }
  glm::vec2 turned[8];
  // The buffer holds eight points; DrawImage, which calls this, passes at most the seven of
  // RadialFill.
  const int n = std::min(count, 8);
  for (int i = 0; i < n; ++i) turned[i] = Turned(points[i]);
  m_painter.Fan(texture, turned, uvs, n, color);
}

// Chooses between nine slices, one stretched quad, a straight fill and a radial fill. Without a
// texture, the picture is the plain colour in the same shape, except that slicing needs a texture
// and falls back to one quad.
void SceneDrawer::DrawImage(const Image& image, const PixelRect& r, float alpha, const glm::vec4& tint) {
  glm::vec4 color = image.Color() * tint;
  color.a *= alpha;
  if (color.a <= 0.0f) return;
  const Sprite* sprite = image.GetSprite();
  SDL_Texture* texture = nullptr;
  glm::vec2 uv0(0.0f);
  glm::vec2 uv1(1.0f);
  float tw = 1.0f;
  float th = 1.0f;
  if (sprite != nullptr && sprite->GetTexture() != nullptr) {
    texture = m_textures.Get(*sprite->GetTexture());
    if (texture != nullptr) {
      tw = static_cast<float>(sprite->GetTexture()->Width());
      th = static_cast<float>(sprite->GetTexture()->Height());
      const Rect& s = sprite->GetRect();
      uv0 = glm::vec2(s.x / tw, s.y / th);
      uv1 = glm::vec2((s.x + s.width) / tw, (s.y + s.height) / th);
    }
  }
  m_painter.SetBlend(BlendMode::Alpha);
  if (image.Type() == ImageType::Sliced && texture != nullptr && !sprite->Border().IsZero()) {
    const SpriteBorder& b = sprite->Border();
    float left = b.left * m_scale;
    float right = b.right * m_scale;
    float top = b.top * m_scale;
    float bottom = b.bottom * m_scale;
    // A rectangle smaller than its borders shrinks them alike.
    if (left + right > r.w && left + right > 0.0f) {
      // Borders of 20 and 20 in a width of 30 give k = 0.75 and 15 pixels each, which leaves the
      // middle column empty instead of letting the two sides overlap.
      const float k = r.w / (left + right);
      left *= k;
      right *= k;
    }
    if (top + bottom > r.h && top + bottom > 0.0f) {
      const float k = r.h / (top + bottom);
      top *= k;
      bottom *= k;
    }
    // Whole-pixel edges: the software rasteriser leaves a one-pixel gap
    // between neighbouring slices that meet at a fraction of a pixel.
    const float xs[4] = {std::round(r.x), std::round(r.x + left), std::round(r.x + r.w - right), std::round(r.x + r.w)};
    const float ys[4] = {std::round(r.y), std::round(r.y + top), std::round(r.y + r.h - bottom), std::round(r.y + r.h)};
    // The texture side uses the borders at full size and without the canvas scale, so shrunken
    // borders squeeze the corner art rather than cut it. A border of 8 in a texture 64 wide ends
    // 0.125 after uv0.x.
    const float us[4] = {uv0.x, uv0.x + b.left / tw, uv1.x - b.right / tw, uv1.x};
    const float vs[4] = {uv0.y, uv0.y + b.top / th, uv1.y - b.bottom / th, uv1.y};
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        TurnedRect(texture, PixelRect{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
                       glm::vec2(us[col], vs[row]), glm::vec2(us[col + 1], vs[row + 1]), color);
      }
    }
    return;
  }
  if (image.Type() != ImageType::Filled) {
    TurnedRect(texture, r, uv0, uv1, color);
    return;
  }
  const float f = image.FillAmount();
  if (f <= 0.0f) return;
  switch (image.GetFillMethod()) {
    case FillMethod::Horizontal: {
      // The picture is uncovered, not squeezed: the texture is cut in the same proportion as the
      // rectangle. A quarter fill from the right of a full texture on 200 pixels starts 150 pixels
      // in and shows u from 0.75 to 1.
      const bool fromRight = image.FillOrigin() == 1;
      const float w = r.w * f;
      const float du = (uv1.x - uv0.x) * f;
      if (fromRight) {
        TurnedRect(texture, PixelRect{r.x + r.w - w, r.y, w, r.h}, glm::vec2(uv1.x - du, uv0.y), uv1, color);
      } else {
        TurnedRect(texture, PixelRect{r.x, r.y, w, r.h}, uv0, glm::vec2(uv0.x + du, uv1.y), color);
      }
      return;
    }
    case FillMethod::Vertical: {
      // Pixel y grows downward, so a fill from the bottom moves the top edge: 0.3 of a height of
      // 100 starts at r.y + 70.
      const bool fromTop = image.FillOrigin() == 1;
      const float h = r.h * f;
      const float dv = (uv1.y - uv0.y) * f;
      if (fromTop) {
        TurnedRect(texture, PixelRect{r.x, r.y, r.w, h}, uv0, glm::vec2(uv1.x, uv0.y + dv), color);
      } else {
        TurnedRect(texture, PixelRect{r.x, r.y + r.h - h, r.w, h}, glm::vec2(uv0.x, uv1.y - dv), uv1, color);
      }
      return;
    }
    default: break;
  }
  glm::vec2 unit[7];
  const int n = RadialFill(image.GetFillMethod(), image.FillOrigin(), image.FillClockwise(), f, unit);
  glm::vec2 points[7];
  glm::vec2 uvs[7];
  for (int i = 0; i < n; ++i) {
    // The fan's points have y up, so both the pixel and the texture position turn it over: unit y
    // = 0 is the rectangle's bottom edge and uv1.y.
    points[i] = glm::vec2(r.x + unit[i].x * r.w, r.y + (1.0f - unit[i].y) * r.h);
    uvs[i] = glm::vec2(uv0.x + unit[i].x * (uv1.x - uv0.x), uv1.y + unit[i].y * (uv0.y - uv1.y));
  }
  TurnedFan(texture, points, uvs, n, color);
}

void SceneDrawer::DrawRawImage(const RawImage& image, const PixelRect& r, float alpha) {
  const RenderTexture* texture = image.Texture();
  SDL_Texture* picture = texture != nullptr && m_targets != nullptr ? m_targets->Find(*texture) : nullptr;
  // An image without a picture shows nothing, where DrawImage would show a plain colour.
  if (picture == nullptr) return;
  glm::vec4 color = image.Color();
  color.a *= alpha;
  if (color.a <= 0.0f) return;
  m_painter.SetBlend(BlendMode::Alpha);
  TurnedRect(picture, r, glm::vec2(0.0f), glm::vec2(1.0f), color);
}

// --- text ----------------------------------------------------------------------------

void SceneDrawer::DrawText(std::string_view text, const PixelRect& rect, const TextStyle& given) {
  // The passes below rely on these checks: they use the font and size without testing them and
  // read the first line of the text at once.
  if (text.empty() || given.font < 0 || given.pixelSize <= 0 || given.color.a <= 0.0f) return;
  // A wrapped label shrinks until its widest word fits its width.
  TextStyle style = given;
  if (style.wrap) {
    // Measures with the size that rich tags set at that character, so a word enlarged by a tag is
    // fitted at its real width.
    style.pixelSize = FitWordsPixelSize(text, style.rich, m_scale, rect.w, style.pixelSize,
                                        [&](char32_t cp, const RichState& st, int size) {
                                          return m_glyphs.Advance(style.font, st.Size(size), cp);
                                        });
  }
  m_painter.SetBlend(BlendMode::Alpha);
  if (style.outlineWidth > 0.0f && style.outlineColor.a > 0.0f) {
    const float w = style.outlineWidth;
    // 0.7071 is one over the square root of two, so the diagonal copies lie as far out as the
    // straight ones: for w = 2 they move 1.414 each way, a distance of 2.
    const float d = w * 0.7071f;
    const glm::vec2 offsets[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    // The outline is the text itself drawn eight times around its place; the fill must come after
    // it to lie on top.
    for (const glm::vec2 o : offsets) DrawTextPass(text, rect, style, o, &style.outlineColor);
  }
  DrawTextPass(text, rect, style, glm::vec2(0.0f), nullptr);
}

// Lays the text out again rather than relying on DrawText, which returns before any layout when
// the text is empty, a case where the caret must still show.
void SceneDrawer::DrawCaret(std::string_view text, const PixelRect& rect, const TextStyle& style) {
  if (style.font < 0 || style.pixelSize <= 0 || style.color.a <= 0.0f) return;
  const LineMetrics metrics = m_glyphs.Metrics(style.font, style.pixelSize);
  // Placed as the text's lines are: the caret ends the last one (an empty
  // text is one empty line).
  const float top = LayOutLines(text, rect, style, metrics.lineHeight, 1);
  const std::size_t lines = std::max<std::size_t>(1, m_lines.size());
  const float width = m_lines.empty() ? 0.0f : m_lines.back().width;
  const float x = LineStart(rect, static_cast<int>(style.alignment) % 3, width) + width;
  const float thick = std::max(2.0f, std::round(2.0f * m_scale));
  // Lines are counted from `top`: with three lines of 20 pixels the caret starts 40 below it.
  // Position and thickness are whole pixels, and the thickness is at least 2 on a small scale.
  const PixelRect caret{std::round(x), std::round(top + metrics.lineHeight * static_cast<float>(lines - 1)), thick,
                        std::max(1.0f, metrics.lineHeight)};
  m_painter.SetBlend(BlendMode::Alpha);
  TurnedRect(nullptr, caret, glm::vec2(0.0f), glm::vec2(1.0f), style.color);
}

// Fills m_lines and returns the top of the first line; callers read m_lines until the next call
// replaces it. A width of 0 stands for no wrapping. `leastLines` lets an empty text take up the
// height of one line, so its caret is aligned like real text.
float SceneDrawer::LayOutLines(std::string_view text, const PixelRect& rect, const TextStyle& style, float lineHeight,
                               std::size_t leastLines) {
  BreakLines(
      text, style.rich, m_scale, style.wrap ? rect.w : 0.0f,
      [&](char32_t cp, const RichState& st) {
        const Glyph* g = m_glyphs.Get(style.font, st.Size(style.pixelSize), cp);
        return g != nullptr ? g->advance : 0.0f;
      },
      m_lines);
  // Alignments are numbered row by row, three to a row: 5 is 5 / 3 = 1 and 5 % 3 = 2, the middle
  // row at the right.
  const int row = static_cast<int>(style.alignment) / 3;
  const float total = lineHeight * static_cast<float>(std::max(leastLines, m_lines.size()));
  // Text taller than its rectangle gets a negative offset and sticks out equally above and below:
  // 30 in 20 starts 5 pixels higher.
  if (row == 1) return rect.y + (rect.h - total) * 0.5f;
  if (row == 2) return rect.y + rect.h - total;
  return rect.y;
}

float SceneDrawer::LineStart(const PixelRect& rect, int column, float width) {
  if (column == 1) return rect.x + (rect.w - width) * 0.5f;
  if (column == 2) return rect.x + rect.w - width;
  return rect.x;
}

// One pass over the text: its lines first (for alignment and wrap), then
// glyphs. `solid` draws every glyph in one colour (an outline pass).
void SceneDrawer::DrawTextPass(std::string_view text, const PixelRect& rect, const TextStyle& style, glm::vec2 offset,
                               const glm::vec4* solid) {
  const LineMetrics metrics = m_glyphs.Metrics(style.font, style.pixelSize);
  const float scale = m_scale;
  const float top = LayOutLines(text, rect, style, metrics.lineHeight, 0);
  const int column = static_cast<int>(style.alignment) % 3;
  auto lineStart = [&](std::size_t line) { return LineStart(rect, column, m_lines[line].width); };
  RichState st;
  std::size_t line = 0;
  float pen = lineStart(0);
  float baseline = std::round(top + metrics.ascender);
  int shown = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (style.rich && text[at] == '<') {
      // A result of 0 means that the '<' opens no tag, and it is then drawn like any other
      // character. Tags change the state in `st` and do not count as visible characters.
      if (const std::size_t used = ReadRichTag(text.substr(at), st, scale)) {
        at += used;
        continue;
      }
    }
    // The lines were laid out from the whole text, so a label revealed letter by letter keeps its
    // line breaks and alignment while it grows.
    if (shown >= style.maxVisible) break;
    ++shown;
    // Decoding moves `at` past the character, while the line limits are compared with the byte
    // where it began.
    const std::size_t start = at;
    const char32_t cp = DecodeUtf8(text, at);
    // A loop rather than a single test, so that it can pass several lines at once.
    while (line + 1 < m_lines.size() && start >= m_lines[line].next) {
      ++line;
      pen = lineStart(line);
      baseline = std::round(top + metrics.ascender + metrics.lineHeight * static_cast<float>(line));
    }
    // A break's blanks and line feed are not drawn.
    if (start >= m_lines[line].end) continue;
    const Glyph* g = m_glyphs.Get(style.font, st.Size(style.pixelSize), cp);
    // A character without a glyph leaves the pen where it is; one with a glyph but no page draws
    // nothing and still moves the pen on.
    if (g == nullptr) continue;
    if (g->page != nullptr) {
      // Only the drawn position is rounded. The pen keeps its fraction, so errors do not add up:
      // with an advance of 7.4 the glyphs stand at 0, 7 and 15.
      const float x = std::round(pen) + static_cast<float>(g->left) + offset.x;
      const float y = baseline - static_cast<float>(g->top) + offset.y;
      const float w = static_cast<float>(g->width);
      const float h = static_cast<float>(g->height);
      // Italic leans the upper corners to the right by a fifth of the glyph's height, 4 pixels for
      // 20.
      const float skew = st.italic > 0 ? h * 0.2f : 0.0f;
      glm::vec4 color = style.color;
      if (solid != nullptr) {
        color = *solid;
      } else if (st.colorDepth > 0) {
        // The innermost open colour tag wins. The label's own opacity still applies, so coloured
        // words fade with the rest.
        color = st.colors[st.colorDepth - 1];
        color.a *= style.color.a;
      }
      const glm::vec2 uvs[4] = {{g->uv0.x, g->uv0.y}, {g->uv1.x, g->uv0.y}, {g->uv1.x, g->uv1.y}, {g->uv0.x, g->uv1.y}};
      // Bold draws the glyph again one pixel to the right; the advance stays the same, so bold
      // text takes no more room in the layout.
      for (int pass = 0; pass < (st.bold > 0 ? 2 : 1); ++pass) {
        const float bx = static_cast<float>(pass);
        const glm::vec2 corners[4] = {{x + bx + skew, y}, {x + bx + w + skew, y}, {x + bx + w, y + h}, {x + bx, y + h}};
        TurnedQuad(g->page, corners, uvs, color);
      }
    }
    pen += g->advance;
  }
}

}  // namespace platform
