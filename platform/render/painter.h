#pragma once
// Batches triangles for SDL's renderer: consecutive geometry with the same
// texture, blend mode and clip rectangle goes out as one SDL_RenderGeometry
// call. A target's draws are kept until it is flushed (another target, or
// the frame's end): then every draw wholly under an opaque rectangle drawn
// after it, or clipped away, is left out, since a software renderer pays
// for every pixel it blends. The lists are kept between frames, so a warm
// frame allocates nothing. Positions are in pixels of the render target,
// origin at the top left.
//
// Drawing to a software window surface, the painter can keep the last
// frame's picture and its draw list and redraw only what changed: each
// frame's visible draws are matched in order against the last frame's, and
// only the pixels of draws that appeared, vanished, moved or changed are
// drawn again, every draw clipped to them. A pixel outside that damage is
// touched by the same draws, with the same data, in the same order as on
// the last frame, so it already holds the same value.
#include <array>
#include <cstdint>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/content/material.h"

namespace platform {

class ScaledImageCache;
class TextureCache;

struct PixelRect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
};

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer);

  // Which texels are opaque (the texture cache's textures): a quad drawn
  // from opaque texels, or of untextured colour, at full alpha is copied
  // without blending, which gives the same pixels faster, and hides what
  // it covers.
  void SetOpacity(const TextureCache* textures) { m_opacity = textures; }
  // Upright quads drawn at another size than their texels are drawn from
  // the cache's copy at that size once it has one.
  void SetScaledImages(ScaledImageCache* scaled) { m_scaled = scaled; }
  // Large slanted quads of one opaque colour are filled row by row instead
  // of as two triangles: the software rasteriser tests every pixel of a
  // triangle's bounding box, so a floor that fills the view cost it two
  // full-screen scans. Pays off only where the CPU rasterises.
  void SetRowFill(bool on) { m_rowFill = on; }
  // The surface a software renderer draws the window into (none: not
  // known, or not a software renderer). While drawing to the window,
  // upright rectangles of flat translucent colour are blended straight
  // into its pixels, which gives SDL's pixels several times faster.
  void SetWindowSurface(SDL_Surface* surface);
  // Redraws only the damaged part of the window surface (see above). The
  // first frame, a new or resized surface, a texture destroyed since the
  // last frame and damage over most of the window redraw it whole.
  void SetRetained(bool on) {
    m_retain = on;
    m_prevValid = false;
  }

  // Clears the target; drawing state back to no clip and alpha blending.
  // A frame's first target starts a new frame (for the scaled copies'
  // frame count); the pictures drawn before it (`newFrame` false) do not.
  void Begin(glm::vec4 clearColor, bool newFrame = true);
  // What is batched goes to the current target, then drawing goes to
  // `target` (none: the window).
  void SetTarget(SDL_Texture* target);
  // Sends what is kept, less what cannot be seen.
  void Flush();

  // None: the whole target.
  void SetClip(const SDL_Rect* clip);
  void SetBlend(BlendMode blend);

  // A quad, corners in order top-left, top-right, bottom-right,
  // bottom-left, with texture coordinates in the same order.
  void Quad(SDL_Texture* texture, const glm::vec2 corners[4], const glm::vec2 uvs[4], glm::vec4 color);
  // An axis-aligned quad with a texture rectangle (u0, v0) to (u1, v1).
  void Rect(SDL_Texture* texture, const PixelRect& rect, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color);
  // A fan round the first point: points[0], points[i], points[i + 1].
  void Fan(SDL_Texture* texture, const glm::vec2* points, const glm::vec2* uvs, int count, glm::vec4 color);

  // Room for a target's frame of up to `quads` quads, made now and kept:
  // the drawer counts what the scene can draw (pooled objects included)
  // before drawing it, so a frame that first shows more than any before it
  // grows no list. A fan needs the room of (points - 1) / 2 quads.
  void KeepRoomFor(std::size_t quads);

  bool Software() const { return m_software; }
  int DrawCalls() const { return m_drawCalls; }
  // Of those, the plain fills of rows of pixels.
  int RowFills() const { return m_rowFills; }
  // Draws of the current target's frame left out as unseen.
  int HiddenDraws() const { return m_hidden; }
  // The room the kept lists have (the smaller of each retained pair's).
  struct ListRoom {
    std::size_t ops = 0;
    std::size_t vertices = 0;
    std::size_t indices = 0;
    std::size_t rows = 0;
    std::size_t visible = 0;
    std::size_t sent = 0;
    bool operator==(const ListRoom&) const = default;
  };
  ListRoom Room() const;
  // The window pixels the last frame drew again (all of them when whole),
  // in how many rectangles.
  std::int64_t RedrawnPixels() const { return m_redrawnPixels; }
  int DamageRects() const { return m_damageCount; }

 private:
  // One kept draw. `bounds` holds every pixel it may touch; `cover` the
  // pixels it surely overwrites with opaque ones (empty when none).
  struct Op {
    enum Kind : std::uint8_t { kClear, kGeometry, kRows, kSolid };
    Kind kind = kGeometry;
    bool hidden = false;
    bool clipped = false;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_Texture* texture = nullptr;
    SDL_Color color{};
    SDL_Rect clip{};
    SDL_Rect bounds{};
    SDL_Rect cover{};
    // Geometry: its vertices and indices; rows: its rectangles.
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;
    int indexCount = 0;
  };

  // Gives every list room to spare before a target's draws go out.
  void KeepRoom();
  // Room for at least these counts in both lists of each retained pair.
  void MakeRoom(std::size_t ops, std::size_t vertices, std::size_t indices, std::size_t rows);
  bool IsOpaque(const SDL_Texture* texture) const;
  // Whether the texels an upright quad's uvs pick are all opaque.
  bool TexelsOpaque(SDL_Texture* texture, const glm::vec2 uvs[4]) const;
  // The pre-scaled copy for an upright textured quad, with its corners
  // moved onto whole pixels and its uvs onto the copy; none to draw the
  // quad as it is.
  // `opaque`: the quad is drawn as an opaque copy.
  SDL_Texture* ScaledCopy(SDL_Texture* texture, SDL_FPoint corners[4], glm::vec2 uvs[4], bool opaque);
  // Keeps an untextured quad to be blended into the window surface when
  // it is an upright rectangle and drawing goes there; false to draw it as
  // geometry instead.
  bool BlendedStraight(const SDL_FPoint corners[4], SDL_Color color);
  static SDL_Color ToColor(glm::vec4 color);
  // Keeps a convex quad of one opaque colour as rows of whole pixels (a
  // pixel is in when its centre is); false to draw it as triangles.
  bool FillRows(const SDL_FPoint p[4], SDL_Color c);
  // Keeps an upright quad of one opaque colour as a plain fill of the
  // rectangle SDL would give it: SDL's software renderer otherwise blends
  // it pixel by pixel, at many times a fill's cost; false to draw it as
  // triangles.
  bool FillRect(const SDL_FPoint p[4], SDL_Color c);
  // Keeps the triangles of a fan round p[0] (a quad is the fan of its
  // corners) of one opaque colour as the rows of pixels SDL's software
  // renderer would fill for them, filled plainly; false to draw them as
  // triangles.
  bool FillTriangles(const SDL_FPoint* p, int count, SDL_Color c);
  // Adds the row of `w` pixels from (x, y) to the rows kept from
  // `firstRect` on, lengthening the last one when it has the same span.
  void AddRow(int firstRect, int x, int y, int w);
  // Keeps the rows from `firstRect` on as one fill of colour `c` within
  // `span`; they are dropped again when the clip leaves nothing of them.
  void KeepRows(int firstRect, SDL_Color c, const SDL_FPoint span[2]);
  // SDL's fill of many rectangles copies them to the heap from eight on.
  static constexpr int kRectsAtOnce = 7;
  // A new draw with the current clip, its bounds from `count` points; false
  // when the clip leaves nothing of it (nothing kept then).
  bool Keep(Op op, const SDL_FPoint* points, int count);
  void KeepGeometry(SDL_Texture* texture, bool opaque, const SDL_FPoint* p, const glm::vec2* uv, int count,
                    SDL_Color c, bool quad);
  SDL_Rect Whole() const { return SDL_Rect{0, 0, m_targetW, m_targetH}; }
  // Marks the draws no pixel of which shows, last to first.
  void HideCovered();
  // Sends the visible draws, those meeting `pass` clipped to it (none:
  // every draw as it is).
  void SendAll(const SDL_Rect* pass);
  void Send(int from, int to, const SDL_Rect* pass);
  // Copies the visible quads of draws `from` to `to` (one texture, blend
  // mode and clip) straight into the window surface when every one of
  // them is an upright copy of known texels; false, with nothing drawn,
  // to send them to SDL.
  bool CopiedStraight(int from, int to, const SDL_Rect* pass, const SDL_Rect* clip);
  // The draw's indices are the quad's two triangles, 0 1 2 and 0 2 3.
  bool QuadIndices(const Op& op) const;
  // Draws showing `texture` this frame are damage: its texels were drawn
  // into since the last frame.
  void NoteDrawnInto(const SDL_Texture* texture);
  // The window's frame, drawn where it differs from the last one.
  void FlushRetained();
  // Whether the last frame's `a` draws exactly what this frame's `b` does.
  bool SameDraw(const Op& a, const Op& b) const;
  // Matches this frame's visible draws against the last frame's, in
  // order; the bounds of every draw left unmatched become damage.
  void DiffDraws();
  // Whether SDL draws `op` the same way when only part of it is clipped
  // away: whole-pixel fills and 1:1 copies do; scaled copies may pick
  // their texels one off, and triangles are left whole to be safe.
  bool ClipSafe(const Op& op) const;
  // Adds `rect` to the damage, keeping its rectangles apart (a pixel in
  // two would be drawn twice) and at most `kDamageRects` of them.
  void AddDamage(SDL_Rect rect);

  SDL_Renderer* m_renderer;
  const TextureCache* m_opacity = nullptr;
  ScaledImageCache* m_scaled = nullptr;
  bool m_software = false;
  SDL_Surface* m_windowSurface = nullptr;
  SDL_Texture* m_target = nullptr;
  int m_targetW = 0;
  int m_targetH = 0;
  // The window's size at the last frame (a change is a resize).
  int m_windowW = 0;
  int m_windowH = 0;
  std::vector<Op> m_ops;
  std::vector<SDL_Vertex> m_vertices;
  std::vector<int> m_indices;
  std::vector<int> m_sent;
  std::vector<SDL_Rect> m_rows;
  // The room last made for the lists (`KeepRoom`), as many times what
  // they held then.
  static constexpr std::size_t kRoomFactor = 4;
  ListRoom m_room;
  // Rows for two turning floors of the tallest target so far.
  std::size_t m_floorRows = 0;
  bool m_rowFill = false;
  BlendMode m_blend = BlendMode::Alpha;
  SDL_Rect m_clip{};
  bool m_clipped = false;
  int m_drawCalls = 0;
  int m_rowFills = 0;
  int m_hidden = 0;
  // The largest opaque rectangles seen by the reverse walk.
  static constexpr int kCovers = 8;
  std::array<SDL_Rect, kCovers> m_covers{};

  // The retained window: the last frame's draws with their data, and the
  // surface they went to.
  bool m_retain = false;
  bool m_prevValid = false;
  // The window's draws of this frame went out already.
  bool m_windowSent = false;
  const SDL_Surface* m_prevSurface = nullptr;
  int m_prevW = 0;
  int m_prevH = 0;
  std::uint64_t m_prevDestroyed = 0;
  std::vector<Op> m_prevOps;
  std::vector<SDL_Vertex> m_prevVertices;
  std::vector<int> m_prevIndices;
  std::vector<SDL_Rect> m_prevRows;
  std::vector<int> m_visible;
  std::vector<int> m_prevVisible;
  // Render targets and pages of scaled copies drawn into this frame: their
  // pictures may differ from the last frame's, so draws showing them are
  // always damage.
  static constexpr int kDrawnTargets = 8;
  std::array<const SDL_Texture*, kDrawnTargets> m_drawnTargets{};
  int m_drawnTargetCount = 0;
  bool m_drawnTargetsOverflow = false;
  static constexpr int kDamageRects = 8;
  std::array<SDL_Rect, kDamageRects> m_damage{};
  int m_damageCount = 0;
  std::int64_t m_redrawnPixels = 0;
};

// Every texture the drawing code destroys goes through here: a texture made
// later may take a destroyed one's address, and a retained picture must not
// take it for the old one.
void DestroyTexture(SDL_Texture* texture);
// The texture coordinate of the edge before texel `n` of `size`: SDL's
// software renderer, reading it back as (int)(u * size), gets `n`.
float TexelCoord(int n, int size);
// How many textures `DestroyTexture` has destroyed so far.
std::uint64_t TexturesDestroyed();

}  // namespace platform
