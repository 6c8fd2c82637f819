#pragma once
// Draws the scene once a frame: the world through the scene's camera, then
// every root canvas by sorting order, then the immediate-mode labels.
//
// World: live sprite renderers, particle systems with particles (coloured
// quads that spread over the system's duration, tinted and blended by the
// renderer's material) and placeholder shapes (shaded boxes, billboards),
// and tilemaps (each cell's sprite from the renderer's atlas), sorted by
// sorting layer, order in the layer, then farthest first; then text-mesh
// labels that stand in no canvas, over the rest of the world.
// Canvases: a depth-first walk in child order; images (simple, nine-slice,
// filled), text and text-mesh labels in component order on each object;
// canvas groups multiply alpha down the tree; a rect mask clips its
// children to its rectangle (nested masks to their overlap). An element
// whose object is turned about the screen axis is drawn turned about its
// pivot, and its children with it. Labels wrap at their rectangle's width
// (see platform/ui/text_lines.h).
//
// Every list the walk needs is a member kept between frames.
#include <cstdint>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/content/material.h"
#include "platform/core/flat_key_map.h"
#include "platform/render/glyph_cache.h"
#include "platform/render/painter.h"
#include "platform/render/render_targets.h"
#include "platform/render/texture_cache.h"
#include "platform/ui/text_anchor.h"
#include "platform/ui/text_lines.h"

namespace platform {

class Component;
class GameObject;
class Image;
class RawImage;
class TextMeshLabel;
class Camera;
class TilemapRenderer;
struct UiRect;

class SceneDrawer {
 public:
  SceneDrawer(Painter& painter, TextureCache& textures, GlyphCache& glyphs)
      : m_painter(painter), m_textures(textures), m_glyphs(glyphs) {}

  // Cameras with a target texture draw into these (none: they are not
  // drawn, and raw images show nothing).
  void SetRenderTargets(RenderTargets* targets) { m_targets = targets; }

  // The whole frame into a target of this size in pixels: first the
  // pictures of the cameras that draw into textures, then the screen.
  void Draw(int width, int height);

  // Whether the caret of the field being edited blinks on the frame clock
  // (a window) or stays shown (offscreen pictures, which must not depend
  // on the frame they are taken at).
  void SetCaretBlinks(bool blinks) { m_caretBlinks = blinks; }

  // Counts of the last frame, for tests and benchmarks.
  int WorldItems() const { return static_cast<int>(m_items.size()); }

  // How a label is drawn; public for the text drawing helpers.
  struct TextStyle {
    int font = -1;
    int pixelSize = 0;
    glm::vec4 color{1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool rich = true;
    bool wrap = false;  // at the rectangle's width
    glm::vec4 outlineColor{0.0f};
    float outlineWidth = 0.0f;
    // Characters drawn, tags aside (a text being typed shows its head
    // while its lines keep the layout of the whole text).
    int maxVisible = 2147483647;
  };

 private:
  struct WorldItem {
    std::int32_t layer = 0;
    std::int32_t order = 0;
    float depth = 0.0f;
    Component* component = nullptr;
  };

  // What the drawer makes of a component, by its dynamic type.
  enum Drawn : std::uint16_t {
    kRectTransform = 1 << 0,
    kCanvasGroup = 1 << 1,
    kRectMask = 1 << 2,
    kImage = 1 << 3,
    kRawImage = 1 << 4,
    kText = 1 << 5,
    kTextMesh = 1 << 6,
    kSprite = 1 << 7,
    kShape = 1 << 8,
    kParticles = 1 << 9,
    kTilemap = 1 << 10,
    kSelectable = 1 << 11,
  };
  // Worked out by dynamic_cast once per type and then looked up: each cast
  // compares type names as strings up the class tree, which made the casts
  // of a canvas walk a tenth of a drawn frame.
  std::uint16_t DrawnAs(const Component& component);

  // Room in the painter for every quad the world's objects can draw,
  // inactive and pooled ones included, counted again whenever the world
  // holds more objects than at the last frame (a scene loaded, a pool
  // grown): a frame that first shows a pooled effect, or a busier board
  // than the first frames', then grows no list.
  void KeepRoomForTheWorld();
  std::size_t QuadsOf(const GameObject& object);
  // Of one component: at most what its drawing below makes of it.
  std::size_t QuadsOf(const Component& component);

  void DrawWorld();
  void CollectWorld(const GameObject& object);
  void DrawWorldItem(Component& component);
  void DrawTilemap(const TilemapRenderer& renderer);
  void DrawWorldLabels();
  void DrawCanvases();
  void WalkCanvas(const GameObject& object, const UiRect& parentRect, float alpha, bool isRoot);
  // `tint` multiplies the image's colour (a disabled button's grey).
  void DrawImage(const Image& image, const PixelRect& rect, float alpha, const glm::vec4& tint = glm::vec4(1.0f));
  void DrawRawImage(const RawImage& image, const PixelRect& rect, float alpha);
  void DrawTextureCameras();
  void DrawText(std::string_view text, const PixelRect& rect, const TextStyle& style);
  void DrawTextPass(std::string_view text, const PixelRect& rect, const TextStyle& style, glm::vec2 offset,
                    const glm::vec4* solid);
  // The caret after the last character of a field's label, a line high.
  void DrawCaret(std::string_view text, const PixelRect& rect, const TextStyle& style);
  // Breaks the text into `m_lines` as it is drawn and answers the top of
  // its first line in `rect` (a text counts at least `leastLines` lines).
  float LayOutLines(std::string_view text, const PixelRect& rect, const TextStyle& style, float lineHeight,
                    std::size_t leastLines);
  // Where a line of `width` starts in `rect` under the alignment's column.
  static float LineStart(const PixelRect& rect, int column, float width);
  PixelRect ToPixels(const UiRect& rect) const;
  // Canvas drawing through the turn of the element being walked.
  glm::vec2 Turned(glm::vec2 p) const;
  PixelRect TurnedBounds(const PixelRect& r) const;
  void TurnedQuad(SDL_Texture* texture, const glm::vec2 corners[4], const glm::vec2 uvs[4], glm::vec4 color);
  void TurnedRect(SDL_Texture* texture, const PixelRect& rect, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color);
  void TurnedFan(SDL_Texture* texture, const glm::vec2* points, const glm::vec2* uvs, int count, glm::vec4 color);
  bool Project(glm::vec3 world, glm::vec2* pixel, float* depth) const;
  // One face of a box some of whose corners lie behind the eye: `corners`
  // index `world`, the box's eight corners.
  void DrawClippedFace(const glm::vec3 (&world)[8], const int (&corners)[4], glm::vec4 color);

  Painter& m_painter;
  TextureCache& m_textures;
  GlyphCache& m_glyphs;
  int m_width = 0;
  int m_height = 0;
  float m_scale = 1.0f;  // the canvas being walked
  // The label of the field being edited this frame, when its caret shows.
  const Component* m_caretLabel = nullptr;
  bool m_caretBlinks = false;
  // The field the caret was last in and its text's length then: a new
  // field or a key puts the caret back on from that moment.
  const Component* m_caretField = nullptr;
  std::size_t m_caretTyped = 0;
  double m_caretSince = 0.0;
  // The camera of this frame.
  Camera* m_camera = nullptr;
  glm::mat4 m_viewProjection{1.0f};
  glm::vec3 m_cameraPosition{0.0f};
  glm::vec3 m_cameraForward{0.0f, 0.0f, -1.0f};
  glm::vec3 m_cameraRight{1.0f, 0.0f, 0.0f};
  glm::vec3 m_cameraUp{0.0f, 1.0f, 0.0f};
  PixelRect m_viewport;
  // Drawing kinds by the type's address. Only a type not seen before adds
  // an entry, and there is room for every component type there is: one
  // first met during play is stored without an allocation.
  FlatKeyMap<std::uint16_t> m_drawnAs{512};
  // The world's object count at the last frame.
  std::size_t m_objects = 0;
  std::vector<WorldItem> m_items;
  std::vector<const TextMeshLabel*> m_worldLabels;
  std::vector<class Canvas*> m_canvases;
  std::vector<Camera*> m_textureCameras;
  RenderTargets* m_targets = nullptr;
  std::vector<SDL_Rect> m_clips;
  std::vector<TextLine> m_lines;
  // The turn of the element being walked, in pixels (identity when none).
  glm::mat3 m_turn{1.0f};
  bool m_turned = false;
};

}  // namespace platform
