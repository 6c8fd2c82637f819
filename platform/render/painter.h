#pragma once
// Batches triangles for SDL's renderer: consecutive geometry with the same
// texture, blend mode and clip rectangle goes out as one SDL_RenderGeometry
// call. The vertex and index lists are kept between frames, so a warm frame
// allocates nothing. Positions are in pixels of the render target, origin
// at the top left.
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/content/material.h"

namespace platform {

class ScaledImageCache;

struct PixelRect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
};

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer);

  // Textures with no see-through pixel (kept by the texture cache): a batch
  // of them, or of untextured colour, that is opaque throughout is copied
  // without blending, which gives the same pixels faster.
  void SetOpaqueTextures(const std::vector<SDL_Texture*>* opaque) { m_opaque = opaque; }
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
  void SetWindowSurface(SDL_Surface* surface) { m_windowSurface = m_software ? surface : nullptr; }

  // Clears the target; drawing state back to no clip and alpha blending.
  // A frame's first target starts a new frame (for the scaled copies'
  // frame count); the pictures drawn before it (`newFrame` false) do not.
  void Begin(glm::vec4 clearColor, bool newFrame = true);
  // What is batched goes to the current target, then drawing goes to
  // `target` (none: the window).
  void SetTarget(SDL_Texture* target);
  // Sends what is batched.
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

  bool Software() const { return m_software; }
  int DrawCalls() const { return m_drawCalls; }
  std::size_t VertexCapacity() const { return m_vertices.capacity(); }

 private:
  void Use(SDL_Texture* texture, bool opaque);
  bool IsOpaque(const SDL_Texture* texture) const;
  // The pre-scaled copy for an upright textured quad, with its corners
  // moved onto whole pixels and its uvs onto the copy; none to draw the
  // quad as it is.
  SDL_Texture* ScaledCopy(SDL_Texture* texture, SDL_FPoint corners[4], glm::vec2 uvs[4]);
  // Blends an untextured quad into the window surface when it is an
  // upright rectangle and drawing goes there; false to batch it instead.
  bool BlendedStraight(const SDL_FPoint corners[4], SDL_Color color);
  static SDL_Color ToColor(glm::vec4 color);
  // Fills a convex quad of one opaque colour as rows of whole pixels (a
  // pixel is in when its centre is); false to draw it as triangles.
  bool FillRows(const SDL_FPoint p[4], SDL_Color c);

  SDL_Renderer* m_renderer;
  const std::vector<SDL_Texture*>* m_opaque = nullptr;
  ScaledImageCache* m_scaled = nullptr;
  bool m_software = false;
  SDL_Surface* m_windowSurface = nullptr;
  bool m_textureOpaque = true;
  bool m_batchOpaque = true;
  std::vector<SDL_Vertex> m_vertices;
  std::vector<int> m_indices;
  std::vector<SDL_Rect> m_rows;
  bool m_rowFill = false;
  SDL_Texture* m_texture = nullptr;
  BlendMode m_blend = BlendMode::Alpha;
  SDL_Rect m_clip{};
  bool m_clipped = false;
  int m_drawCalls = 0;
};

}  // namespace platform
