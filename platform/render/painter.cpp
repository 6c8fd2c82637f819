#include "platform/render/painter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/scaled_image_cache.h"
#include "platform/render/solid_blend.h"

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

Painter::Painter(SDL_Renderer* renderer) : m_renderer(renderer) {
  SDL_RendererInfo info;
  m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void Painter::SetTarget(SDL_Texture* target) {
  Flush();
  SDL_SetRenderTarget(m_renderer, target);
}

void Painter::Begin(glm::vec4 clearColor, bool newFrame) {
  m_vertices.clear();
  m_indices.clear();
  m_texture = nullptr;
  m_textureOpaque = true;
  m_blend = BlendMode::Alpha;
  m_clipped = false;
  m_drawCalls = 0;
  if (m_scaled != nullptr && newFrame) m_scaled->BeginFrame();
  SDL_RenderSetClipRect(m_renderer, nullptr);
  const SDL_Color c = ToColor(clearColor);
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(m_renderer);
}

void Painter::Flush() {
  if (m_indices.empty()) return;
  const SDL_BlendMode mode =
      m_blend == BlendMode::Alpha && m_batchOpaque && m_textureOpaque ? SDL_BLENDMODE_NONE : SdlBlend(m_blend);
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

bool Painter::IsOpaque(const SDL_Texture* texture) const {
  return texture == nullptr ||
         (m_opaque != nullptr && std::find(m_opaque->begin(), m_opaque->end(), texture) != m_opaque->end());
}

void Painter::Use(SDL_Texture* texture, bool opaque) {
  if (texture == m_texture) return;
  Flush();
  m_texture = texture;
  m_textureOpaque = opaque;
}

// SDL's software renderer turns an upright, evenly coloured quad into a
// copy of the texel rectangle (u * width, v * height, truncated) onto the
// pixel rectangle (x, y, w, h, truncated); when the two sizes differ it
// scales. The copy at that pixel size, drawn from whole pixels, gives the
// same picture through the unscaled copy.
SDL_Texture* Painter::ScaledCopy(SDL_Texture* texture, SDL_FPoint p[4], glm::vec2 uv[4]) {
  if (p[0].y != p[1].y || p[2].y != p[3].y || p[0].x != p[3].x || p[1].x != p[2].x || p[1].x <= p[0].x ||
      p[3].y <= p[0].y) {
    return nullptr;
  }
  if (uv[0].x != uv[3].x || uv[1].x != uv[2].x || uv[0].y != uv[1].y || uv[2].y != uv[3].y || uv[1].x <= uv[0].x ||
      uv[3].y <= uv[0].y || uv[0].x < 0.0f || uv[1].x > 1.0f || uv[0].y < 0.0f || uv[3].y > 1.0f) {
    return nullptr;
  }
  int tw = 0;
  int th = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return nullptr;
  const float ftw = static_cast<float>(tw);
  const float fth = static_cast<float>(th);
  SDL_Rect src;
  src.x = static_cast<int>(uv[0].x * ftw);
  src.y = static_cast<int>(uv[0].y * fth);
  src.w = static_cast<int>(uv[1].x * ftw - static_cast<float>(src.x));
  src.h = static_cast<int>(uv[3].y * fth - static_cast<float>(src.y));
  const int dx = static_cast<int>(p[0].x);
  const int dy = static_cast<int>(p[0].y);
  const int dw = static_cast<int>(p[1].x - p[0].x);
  const int dh = static_cast<int>(p[3].y - p[0].y);
  if (src.w == dw && src.h == dh) return nullptr;
  SDL_Texture* copy = m_scaled->Find(texture, src, dw, dh);
  if (copy == nullptr) return nullptr;
  const float x0 = static_cast<float>(dx);
  const float y0 = static_cast<float>(dy);
  const float x1 = static_cast<float>(dx + dw);
  const float y1 = static_cast<float>(dy + dh);
  p[0] = {x0, y0};
  p[1] = {x1, y0};
  p[2] = {x1, y1};
  p[3] = {x0, y1};
  uv[0] = {0.0f, 0.0f};
  uv[1] = {1.0f, 0.0f};
  uv[2] = {1.0f, 1.0f};
  uv[3] = {0.0f, 1.0f};
  return copy;
}

// SDL's software renderer fills an upright, evenly coloured untextured quad
// as the rectangle (x, y, w, h) truncated, at least one pixel wide and
// high, within the clip; what it has queued is drawn first so the blend
// lands over it.
bool Painter::BlendedStraight(const SDL_FPoint p[4], SDL_Color color) {
  if (m_windowSurface == nullptr || m_blend != BlendMode::Alpha || color.a == 255) return false;
  if (p[0].y != p[1].y || p[2].y != p[3].y || p[0].x != p[3].x || p[1].x != p[2].x || p[1].x <= p[0].x ||
      p[3].y <= p[0].y) {
    return false;
  }
  if (SDL_GetRenderTarget(m_renderer) != nullptr) return false;
  SDL_Rect rect{static_cast<int>(p[0].x), static_cast<int>(p[0].y), std::max(static_cast<int>(p[1].x - p[0].x), 1),
                std::max(static_cast<int>(p[3].y - p[0].y), 1)};
  if (m_clipped && SDL_IntersectRect(&rect, &m_clip, &rect) == SDL_FALSE) return true;
  Flush();
  SDL_RenderFlush(m_renderer);
  if (!BlendSolidRect(m_windowSurface, rect, color)) return false;
  ++m_drawCalls;
  return true;
}

SDL_Color Painter::ToColor(glm::vec4 color) {
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return SDL_Color{byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

void Painter::Quad(SDL_Texture* texture, const glm::vec2 corners[4], const glm::vec2 uvs[4], glm::vec4 color) {
  if (color.a <= 0.0f) return;
  SDL_FPoint p[4] = {Snap(corners[0]), Snap(corners[1]), Snap(corners[2]), Snap(corners[3])};
  glm::vec2 uv[4] = {uvs[0], uvs[1], uvs[2], uvs[3]};
  SDL_Texture* drawn = texture;
  if (m_scaled != nullptr && texture != nullptr) {
    if (SDL_Texture* copy = ScaledCopy(texture, p, uv)) drawn = copy;
  }
  const SDL_Color c = ToColor(color);
  if (texture == nullptr && m_rowFill && FillRows(p, c)) return;
  if (texture == nullptr && BlendedStraight(p, c)) return;
  // A copy is as opaque as the texture it was made from.
  if (drawn != m_texture) Use(drawn, IsOpaque(texture));
  m_batchOpaque = m_batchOpaque && c.a == 255;
  const int base = static_cast<int>(m_vertices.size());
  for (int i = 0; i < 4; ++i) m_vertices.push_back(SDL_Vertex{p[i], c, {uv[i].x, uv[i].y}});
  for (const int i : {0, 1, 2, 0, 2, 3}) m_indices.push_back(base + i);
}

bool Painter::FillRows(const SDL_FPoint p[4], SDL_Color c) {
  // Only what blending would not change, and only where the scan is worth
  // it: an upright rectangle is already a plain fill, small quads are cheap.
  if (c.a != 255 || m_blend != BlendMode::Alpha) return false;
  const bool upright = (p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x) ||
                       (p[0].x == p[1].x && p[2].x == p[3].x && p[0].y == p[3].y && p[1].y == p[2].y);
  if (upright) return false;
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, p[i].x);
    x1 = std::max(x1, p[i].x);
    y0 = std::min(y0, p[i].y);
    y1 = std::max(y1, p[i].y);
  }
  SDL_Rect bounds;
  if (m_clipped) {
    bounds = m_clip;
  } else {
    SDL_RenderGetViewport(m_renderer, &bounds);
    bounds.x = 0;
    bounds.y = 0;
  }
  const float bx0 = std::max(x0, static_cast<float>(bounds.x));
  const float bx1 = std::min(x1, static_cast<float>(bounds.x + bounds.w));
  const float by0 = std::max(y0, static_cast<float>(bounds.y));
  const float by1 = std::min(y1, static_cast<float>(bounds.y + bounds.h));
  constexpr float kWorthIt = 256.0f * 256.0f;
  if (bx1 <= bx0 || by1 <= by0 || (bx1 - bx0) * (by1 - by0) < kWorthIt) return false;
  // Convex, the corners turning one way (either way round).
  int turns = 0;
  for (int i = 0; i < 4; ++i) {
    const SDL_FPoint& a = p[i];
    const SDL_FPoint& b = p[(i + 1) % 4];
    const SDL_FPoint& d = p[(i + 2) % 4];
    const float cross = (b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x);
    if (cross > 0.0f) turns |= 1;
    if (cross < 0.0f) turns |= 2;
  }
  if (turns == 3) return false;
  m_rows.clear();
  const int firstRow = static_cast<int>(std::ceil(by0 - 0.5f));
  const int endRow = static_cast<int>(std::ceil(by1 - 0.5f));
  const int left = bounds.x;
  const int right = bounds.x + bounds.w;
  for (int y = firstRow; y < endRow; ++y) {
    const float cy = static_cast<float>(y) + 0.5f;
    float lo = 0.0f;
    float hi = 0.0f;
    bool any = false;
    for (int i = 0; i < 4; ++i) {
      const SDL_FPoint& a = p[i];
      const SDL_FPoint& b = p[(i + 1) % 4];
      if ((a.y <= cy) == (b.y <= cy)) continue;
      const float x = a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y);
      lo = any ? std::min(lo, x) : x;
      hi = any ? std::max(hi, x) : x;
      any = true;
    }
    if (!any) continue;
    const int from = std::max(left, static_cast<int>(std::ceil(lo - 0.5f)));
    const int to = std::min(right, static_cast<int>(std::ceil(hi - 0.5f)));
    if (to <= from) continue;
    // Rows with the same span (upright sides) go as one rectangle.
    if (!m_rows.empty()) {
      SDL_Rect& last = m_rows.back();
      if (last.x == from && last.w == to - from && last.y + last.h == y) {
        ++last.h;
        continue;
      }
    }
    m_rows.push_back(SDL_Rect{from, y, to - from, 1});
  }
  Flush();
  if (!m_rows.empty()) {
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderSetClipRect(m_renderer, m_clipped ? &m_clip : nullptr);
    SDL_RenderFillRects(m_renderer, m_rows.data(), static_cast<int>(m_rows.size()));
    ++m_drawCalls;
  }
  return true;
}

void Painter::Rect(SDL_Texture* texture, const PixelRect& r, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color) {
  if (r.w <= 0.0f || r.h <= 0.0f) return;
  const glm::vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  const glm::vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
  Quad(texture, corners, uvs, color);
}

void Painter::Fan(SDL_Texture* texture, const glm::vec2* points, const glm::vec2* uvs, int count, glm::vec4 color) {
  if (count < 3 || color.a <= 0.0f) return;
  if (texture != m_texture) Use(texture, IsOpaque(texture));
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
