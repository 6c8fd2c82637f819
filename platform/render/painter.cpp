#include "platform/render/painter.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

SDL_BlendMode SdlBlend(BlendMode blend) {
  switch (blend) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    case BlendMode::Alpha: break;
  }
  return SDL_BLENDMODE_BLEND;
}

// Positions on a 1/256 pixel grid: float noise from projections (9.9999
// for 10) would otherwise open one-pixel seams between neighbours, since
// the software renderer draws axis-aligned quads as copies of whole pixels.
SDL_FPoint Snap(glm::vec2 p) { return SDL_FPoint{std::round(p.x * 256.0f) / 256.0f, std::round(p.y * 256.0f) / 256.0f}; }

}  // namespace

void Painter::Begin(glm::vec4 clearColor) {
  m_vertices.clear();
  m_indices.clear();
  m_texture = nullptr;
  m_blend = BlendMode::Alpha;
  m_clipped = false;
  m_drawCalls = 0;
  SDL_RenderSetClipRect(m_renderer, nullptr);
  const SDL_Color c = ToColor(clearColor);
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(m_renderer);
}

void Painter::Flush() {
  if (m_indices.empty()) return;
  const bool opaqueTexture =
      m_texture == nullptr ||
      (m_opaque != nullptr && std::find(m_opaque->begin(), m_opaque->end(), m_texture) != m_opaque->end());
  const SDL_BlendMode mode =
      m_blend == BlendMode::Alpha && m_batchOpaque && opaqueTexture ? SDL_BLENDMODE_NONE : SdlBlend(m_blend);
  if (m_texture != nullptr) {
    SDL_SetTextureBlendMode(m_texture, mode);
  } else {
    SDL_SetRenderDrawBlendMode(m_renderer, mode);
  }
  SDL_RenderSetClipRect(m_renderer, m_clipped ? &m_clip : nullptr);
  SDL_RenderGeometry(m_renderer, m_texture, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                     static_cast<int>(m_indices.size()));
  ++m_drawCalls;
  m_vertices.clear();
  m_indices.clear();
  m_batchOpaque = true;
}

void Painter::SetClip(const SDL_Rect* clip) {
  const bool same = clip == nullptr ? !m_clipped
                                    : m_clipped && clip->x == m_clip.x && clip->y == m_clip.y && clip->w == m_clip.w &&
                                          clip->h == m_clip.h;
  if (same) return;
  Flush();
  m_clipped = clip != nullptr;
  if (clip != nullptr) m_clip = *clip;
}

void Painter::SetBlend(BlendMode blend) {
  if (blend == m_blend) return;
  Flush();
  m_blend = blend;
}

void Painter::Use(SDL_Texture* texture) {
  if (texture == m_texture) return;
  Flush();
  m_texture = texture;
}

SDL_Color Painter::ToColor(glm::vec4 color) {
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return SDL_Color{byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

void Painter::Quad(SDL_Texture* texture, const glm::vec2 corners[4], const glm::vec2 uvs[4], glm::vec4 color) {
  if (color.a <= 0.0f) return;
  Use(texture);
  const SDL_Color c = ToColor(color);
  m_batchOpaque = m_batchOpaque && c.a == 255;
  const int base = static_cast<int>(m_vertices.size());
  for (int i = 0; i < 4; ++i) {
    m_vertices.push_back(SDL_Vertex{Snap(corners[i]), c, {uvs[i].x, uvs[i].y}});
  }
  for (const int i : {0, 1, 2, 0, 2, 3}) m_indices.push_back(base + i);
}

void Painter::Rect(SDL_Texture* texture, const PixelRect& r, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color) {
  if (r.w <= 0.0f || r.h <= 0.0f) return;
  const glm::vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  const glm::vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
  Quad(texture, corners, uvs, color);
}

void Painter::Fan(SDL_Texture* texture, const glm::vec2* points, const glm::vec2* uvs, int count, glm::vec4 color) {
  if (count < 3 || color.a <= 0.0f) return;
  Use(texture);
  const SDL_Color c = ToColor(color);
  m_batchOpaque = m_batchOpaque && c.a == 255;
  const int base = static_cast<int>(m_vertices.size());
  for (int i = 0; i < count; ++i) m_vertices.push_back(SDL_Vertex{Snap(points[i]), c, {uvs[i].x, uvs[i].y}});
  for (int i = 1; i + 1 < count; ++i) {
    m_indices.push_back(base);
    m_indices.push_back(base + i);
    m_indices.push_back(base + i + 1);
  }
}

}  // namespace platform
