#include "platform/render/painter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/scaled_image_cache.h"
#include "platform/render/solid_blend.h"
#include "platform/render/texel_copy.h"
#include "platform/render/texture_cache.h"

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

bool Upright(const SDL_FPoint p[4]) {
  return p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x && p[1].x > p[0].x &&
         p[3].y > p[0].y;
}

bool OnPixel(float v) { return v == std::floor(v); }

// The rectangles' common part, empty (all zero) when they do not meet.
SDL_Rect Overlap(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect common{0, 0, 0, 0};
  if (SDL_IntersectRect(&a, &b, &common) == SDL_FALSE) common = SDL_Rect{0, 0, 0, 0};
  return common;
}

// The box round `count` points (anything with x and y).
struct Box {
  float x0, y0, x1, y1;
};
template <class Point>
Box BoxOf(const Point* p, int count) {
  Box b{p[0].x, p[0].y, p[0].x, p[0].y};
  for (int i = 1; i < count; ++i) {
    b.x0 = std::min(b.x0, p[i].x);
    b.x1 = std::max(b.x1, p[i].x);
    b.y0 = std::min(b.y0, p[i].y);
    b.y1 = std::max(b.y1, p[i].y);
  }
  return b;
}

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
  return outer.w > 0 && inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

std::int64_t Area(const SDL_Rect& r) { return static_cast<std::int64_t>(r.w) * r.h; }

// `b` less the part `c` hides, when what is left is one rectangle (`c`
// spans `b` one way and takes one end of it the other way); false when
// nothing is cut.
bool Trim(SDL_Rect& b, const SDL_Rect& c) {
  const int bx1 = b.x + b.w;
  const int by1 = b.y + b.h;
  const int cx1 = c.x + c.w;
  const int cy1 = c.y + c.h;
  if (c.x <= b.x && cx1 >= bx1) {
    if (c.y <= b.y && cy1 > b.y && cy1 < by1) {
      b.h = by1 - cy1;
      b.y = cy1;
      return true;
    }
    if (cy1 >= by1 && c.y > b.y && c.y < by1) {
      b.h = c.y - b.y;
      return true;
    }
  }
  if (c.y <= b.y && cy1 >= by1) {
    if (c.x <= b.x && cx1 > b.x && cx1 < bx1) {
      b.w = bx1 - cx1;
      b.x = cx1;
      return true;
    }
    if (cx1 >= bx1 && c.x > b.x && c.x < bx1) {
      b.w = c.x - b.x;
      return true;
    }
  }
  return false;
}

bool Meets(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::min(a.x, b.x);
  const int y0 = std::min(a.y, b.y);
  return SDL_Rect{x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
         a.tex_coord.y == b.tex_coord.y && a.color.r == b.color.r && a.color.g == b.color.g &&
         a.color.b == b.color.b && a.color.a == b.color.a;
}

std::uint64_t g_texturesDestroyed = 0;

}  // namespace

void DestroyTexture(SDL_Texture* texture) {
  if (texture == nullptr) return;
  ++g_texturesDestroyed;
  ForgetTexels(texture);
  SDL_DestroyTexture(texture);
}

std::uint64_t TexturesDestroyed() { return g_texturesDestroyed; }

float TexelCoord(int n, int size) {
  // SDL reads a texel rectangle's sides back as (int)(u * size): u must
  // not fall short of n / size once rounded to a float, even by its last
  // bit, or the side moves a texel in. The product of a float and a size
  // is exact in a double.
  float u = static_cast<float>(n) / static_cast<float>(size);
  while (static_cast<double>(u) * size < n) u = std::nextafter(u, 2.0f);
  return u;
}

namespace {

// SDL keeps the commands a draw queued, and the bytes they carried, for the
// next draw, and makes more only when one draw queues more than any draw
// before it: on the software renderer a batch of quads becomes one or two
// commands a quad. A batch that first reached a new length in a warm frame
// made that frame's allocations, so one long batch is queued here, once,
// where it lands on no pixel (left of and above the target).
constexpr int kQueueRoomQuads = 1024;

void MakeQueueRoom(SDL_Renderer* renderer) {
  std::vector<SDL_Vertex> vertices(4 * kQueueRoomQuads);
  std::vector<int> indices(6 * kQueueRoomQuads);
  for (int q = 0; q < kQueueRoomQuads; ++q) {
    // Every other quad in another colour, so each one also queues its
    // colour as the painter's mixed batches do.
    const Uint8 shade = (q & 1) != 0 ? 255 : 0;
    const SDL_Color color{shade, shade, shade, 255};
    const float corners[4][2] = {{-16.0f, -16.0f}, {-8.0f, -16.0f}, {-8.0f, -8.0f}, {-16.0f, -8.0f}};
    for (int k = 0; k < 4; ++k) {
      vertices[static_cast<std::size_t>(4 * q + k)] = SDL_Vertex{{corners[k][0], corners[k][1]}, color, {0.0f, 0.0f}};
    }
    const int first[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k) indices[static_cast<std::size_t>(6 * q + k)] = 4 * q + first[k];
  }
  SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
  SDL_RenderFlush(renderer);
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer) : m_renderer(renderer) {
  SDL_RendererInfo info;
  m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  MakeQueueRoom(renderer);
}

void Painter::SetWindowSurface(SDL_Surface* surface) {
  m_windowSurface = m_software ? surface : nullptr;
  if (m_windowSurface != nullptr && m_windowSurface->format != nullptr && m_scaled != nullptr) {
    m_scaled->SetWindowFormat(m_windowSurface->format->format);
  }
}

void Painter::SetTarget(SDL_Texture* target) {
  Flush();
  SDL_SetRenderTarget(m_renderer, target);
  m_target = target;
  if (target != nullptr) NoteDrawnInto(target);
}

void Painter::NoteDrawnInto(const SDL_Texture* texture) {
  for (int i = 0; i < m_drawnTargetCount; ++i) {
    if (m_drawnTargets[static_cast<std::size_t>(i)] == texture) return;
  }
  if (m_drawnTargetCount == kDrawnTargets) {
    m_drawnTargetsOverflow = true;
    return;
  }
  m_drawnTargets[static_cast<std::size_t>(m_drawnTargetCount++)] = texture;
}

void Painter::Begin(glm::vec4 clearColor, bool newFrame) {
  m_ops.clear();
  m_vertices.clear();
  m_indices.clear();
  m_rows.clear();
  m_blend = BlendMode::Alpha;
  m_clipped = false;
  m_drawCalls = 0;
  m_rowFills = 0;
  m_hidden = 0;
  const int sized = m_target != nullptr ? SDL_QueryTexture(m_target, nullptr, nullptr, &m_targetW, &m_targetH)
                                        : SDL_GetRendererOutputSize(m_renderer, &m_targetW, &m_targetH);
  if (sized != 0) {
    m_targetW = 0;
    m_targetH = 0;
  }
  if (m_scaled != nullptr && newFrame) {
    m_scaled->BeginFrame();
    const bool resized = m_windowW > 0 && (m_targetW != m_windowW || m_targetH != m_windowH);
    if (m_target == nullptr && resized) m_scaled->TargetResized();
  }
  if (m_target == nullptr) {
    m_windowW = m_targetW;
    m_windowH = m_targetH;
    m_windowSent = false;
  }
  // A row fill makes at most a rectangle per row of the target; a turning
  // floor reaches its most rows only now and then, and growing the list
  // then was a warm frame's allocation. The floors' rows are part of the
  // room the list is known to have: kept apart from it, a frame whose rows
  // passed what the drawer's count alone had made room for grew the list
  // though it had room enough.
  m_floorRows = std::max(m_floorRows, 2 * static_cast<std::size_t>(std::max(m_targetH, 0)));
  MakeRoom(0, 0, 0, m_floorRows);
  Op clear;
  clear.kind = Op::kClear;
  clear.color = ToColor(clearColor);
  clear.bounds = Whole();
  m_ops.push_back(clear);
}

bool Painter::Keep(Op op, const SDL_FPoint* points, int count) {
  const Box box = BoxOf(points, count);
  // A pixel of margin round the points: SDL's rounding never reaches past it.
  const int bx = static_cast<int>(std::floor(box.x0)) - 1;
  const int by = static_cast<int>(std::floor(box.y0)) - 1;
  SDL_Rect bounds{bx, by, static_cast<int>(std::ceil(box.x1)) + 1 - bx, static_cast<int>(std::ceil(box.y1)) + 1 - by};
  bounds = Overlap(bounds, Whole());
  if (m_clipped) bounds = Overlap(bounds, m_clip);
  if (bounds.w <= 0 || bounds.h <= 0) return false;
  op.bounds = bounds;
  op.clipped = m_clipped;
  op.clip = m_clip;
  m_ops.push_back(op);
  return true;
}

void Painter::KeepRoom() {
  // A list that outgrew the room last made for it gets room for four
  // times what it holds now (the room the drawer asks for covers what its
  // scene can draw; this is for what it did not foresee, such as a label
  // grown longer).
  const auto grown = [](std::size_t size, std::size_t room) { return size > room ? kRoomFactor * size : 0; };
  MakeRoom(grown(m_ops.size(), m_room.ops), grown(m_vertices.size(), m_room.vertices),
           grown(m_indices.size(), m_room.indices), grown(m_rows.size(), m_room.rows));
}

// Each quad may be a flat rectangle kept as one row; the turning floors'
// rows come on top (`Begin`).
void Painter::KeepRoomFor(std::size_t quads) { MakeRoom(quads + 1, 4 * quads, 6 * quads, quads + m_floorRows); }

void Painter::MakeRoom(std::size_t ops, std::size_t vertices, std::size_t indices, std::size_t rows) {
  // Both lists of each retained pair, which swap every frame.
  const auto keep = [](auto& list, auto& twin, std::size_t& room, std::size_t wanted) {
    if (wanted <= room) return;
    room = wanted;
    list.reserve(room);
    twin.reserve(room);
  };
  keep(m_ops, m_prevOps, m_room.ops, ops);
  keep(m_vertices, m_prevVertices, m_room.vertices, vertices);
  keep(m_indices, m_prevIndices, m_room.indices, indices);
  keep(m_rows, m_prevRows, m_room.rows, rows);
  // At most one entry a draw, and one sent index a kept one.
  if (m_visible.capacity() < m_room.ops) m_visible.reserve(m_room.ops);
  if (m_prevVisible.capacity() < m_room.ops) m_prevVisible.reserve(m_room.ops);
  if (m_sent.capacity() < m_room.indices) m_sent.reserve(m_room.indices);
}

Painter::ListRoom Painter::Room() const {
  ListRoom room;
  room.ops = std::min(m_ops.capacity(), m_prevOps.capacity());
  room.vertices = std::min(m_vertices.capacity(), m_prevVertices.capacity());
  room.indices = std::min(m_indices.capacity(), m_prevIndices.capacity());
  room.rows = std::min(m_rows.capacity(), m_prevRows.capacity());
  room.visible = std::min(m_visible.capacity(), m_prevVisible.capacity());
  room.sent = m_sent.capacity();
  return room;
}

void Painter::Flush() {
  if (m_ops.empty()) return;
  KeepRoom();
  HideCovered();
  const bool window = m_target == nullptr;
  if (window && m_retain && m_windowSurface != nullptr && !m_windowSent) {
    FlushRetained();
  } else {
    // A second part of the window's frame is drawn over the first as it
    // is; the next frame then cannot match against this one.
    if (window && m_windowSent) m_prevValid = false;
    if (window) m_redrawnPixels = static_cast<std::int64_t>(m_targetW) * m_targetH;
    SendAll(nullptr);
  }
  if (window) m_windowSent = true;
  m_ops.clear();
  m_vertices.clear();
  m_indices.clear();
  m_rows.clear();
}

void Painter::SendAll(const SDL_Rect* pass) {
  // Consecutive visible draws of one texture, blend mode and clip go out
  // together.
  const auto skipped = [pass](const Op& op) { return op.hidden || (pass != nullptr && !Meets(op.bounds, *pass)); };
  std::size_t at = 0;
  while (at < m_ops.size()) {
    const Op& op = m_ops[at];
    if (skipped(op)) {
      ++at;
      continue;
    }
    std::size_t end = at + 1;
    // A draw SDL may draw differently under another clip lies wholly in
    // the pass (the damage was grown for it): it goes alone, as it is.
    if (pass != nullptr && !ClipSafe(op)) {
      Send(static_cast<int>(at), static_cast<int>(end), nullptr);
      at = end;
      continue;
    }
    if (op.kind == Op::kGeometry) {
      while (end < m_ops.size()) {
        const Op& next = m_ops[end];
        if (skipped(next)) {
          ++end;
          continue;
        }
        if (pass != nullptr && !ClipSafe(next)) break;
        if (next.kind != Op::kGeometry || next.texture != op.texture || next.mode != op.mode ||
            next.clipped != op.clipped ||
            (op.clipped && (next.clip.x != op.clip.x || next.clip.y != op.clip.y || next.clip.w != op.clip.w ||
                            next.clip.h != op.clip.h))) {
          break;
        }
        ++end;
      }
    }
    Send(static_cast<int>(at), static_cast<int>(end), pass);
    at = end;
  }
}

bool Painter::SameDraw(const Op& a, const Op& b) const {
  if (a.kind != b.kind || a.mode != b.mode || a.texture != b.texture || a.clipped != b.clipped ||
      !SameRect(a.bounds, b.bounds) || a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) {
    return false;
  }
  if (a.clipped && !SameRect(a.clip, b.clip)) return false;
  if (a.kind != Op::kGeometry) {
    if (a.color.r != b.color.r || a.color.g != b.color.g || a.color.b != b.color.b || a.color.a != b.color.a) {
      return false;
    }
  }
  if (a.kind == Op::kRows) {
    for (int k = 0; k < a.indexCount; ++k) {
      if (!SameRect(m_prevRows[static_cast<std::size_t>(a.firstIndex + k)],
                    m_rows[static_cast<std::size_t>(b.firstIndex + k)])) {
        return false;
      }
    }
    return true;
  }
  if (a.kind != Op::kGeometry) return true;
  // A picture drawn into this frame may differ from the one shown last.
  for (int i = 0; i < m_drawnTargetCount; ++i) {
    if (m_drawnTargets[static_cast<std::size_t>(i)] == b.texture) return false;
  }
  for (int k = 0; k < a.vertexCount; ++k) {
    if (!SameVertex(m_prevVertices[static_cast<std::size_t>(a.firstVertex + k)],
                    m_vertices[static_cast<std::size_t>(b.firstVertex + k)])) {
      return false;
    }
  }
  for (int k = 0; k < a.indexCount; ++k) {
    if (m_prevIndices[static_cast<std::size_t>(a.firstIndex + k)] - a.firstVertex !=
        m_indices[static_cast<std::size_t>(b.firstIndex + k)] - b.firstVertex) {
      return false;
    }
  }
  return true;
}

void Painter::AddDamage(SDL_Rect rect) {
  if (rect.w <= 0 || rect.h <= 0) return;
  for (;;) {
    bool merged = false;
    for (int i = 0; i < m_damageCount; ++i) {
      if (!Meets(rect, m_damage[static_cast<std::size_t>(i)])) continue;
      rect = Union(rect, m_damage[static_cast<std::size_t>(i)]);
      m_damage[static_cast<std::size_t>(i)] = m_damage[static_cast<std::size_t>(--m_damageCount)];
      merged = true;
      break;
    }
    if (merged) continue;
    if (m_damageCount < kDamageRects) break;
    // Full: the rectangle goes into the one it grows least, and the
    // union may now meet others.
    int best = 0;
    std::int64_t growth = 0;
    for (int i = 0; i < m_damageCount; ++i) {
      const SDL_Rect& d = m_damage[static_cast<std::size_t>(i)];
      const std::int64_t g = Area(Union(rect, d)) - Area(d);
      if (i == 0 || g < growth) {
        best = i;
        growth = g;
      }
    }
    rect = Union(rect, m_damage[static_cast<std::size_t>(best)]);
    m_damage[static_cast<std::size_t>(best)] = m_damage[static_cast<std::size_t>(--m_damageCount)];
  }
  m_damage[static_cast<std::size_t>(m_damageCount++)] = rect;
}

void Painter::DiffDraws() {
  // How far ahead a lost match is looked for: a draw that appeared or
  // vanished shifts the rest of the list.
  constexpr int kLookAhead = 32;
  const auto& was = m_prevVisible;
  const auto& now = m_visible;
  const auto old = [this, &was](std::size_t i) -> const Op& { return m_prevOps[static_cast<std::size_t>(was[i])]; };
  const auto cur = [this, &now](std::size_t j) -> const Op& { return m_ops[static_cast<std::size_t>(now[j])]; };
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < was.size() && j < now.size()) {
    if (SameDraw(old(i), cur(j))) {
      ++i;
      ++j;
      continue;
    }
    std::size_t added = 0;
    std::size_t gone = 0;
    for (std::size_t k = 1; k <= kLookAhead && j + k < now.size(); ++k) {
      if (SameDraw(old(i), cur(j + k))) {
        added = k;
        break;
      }
    }
    for (std::size_t k = 1; k <= kLookAhead && i + k < was.size(); ++k) {
      if (SameDraw(old(i + k), cur(j))) {
        gone = k;
        break;
      }
    }
    if (added > 0 && (gone == 0 || added <= gone)) {
      for (std::size_t k = 0; k < added; ++k) AddDamage(cur(j + k).bounds);
      j += added;
    } else if (gone > 0) {
      for (std::size_t k = 0; k < gone; ++k) AddDamage(old(i + k).bounds);
      i += gone;
    } else {
      AddDamage(old(i).bounds);
      AddDamage(cur(j).bounds);
      ++i;
      ++j;
    }
  }
  for (; i < was.size(); ++i) AddDamage(old(i).bounds);
  for (; j < now.size(); ++j) AddDamage(cur(j).bounds);
}

bool Painter::ClipSafe(const Op& op) const {
  if (op.kind != Op::kGeometry) return true;
  if (op.vertexCount != 4 || op.indexCount != 6) return false;
  const SDL_Vertex* v = m_vertices.data() + op.firstVertex;
  const SDL_FPoint p[4] = {v[0].position, v[1].position, v[2].position, v[3].position};
  if (!Upright(p)) return false;
  if (op.texture == nullptr) return true;
  // The copy SDL makes of it: texels (u * width, v * height, truncated)
  // onto pixels (x, y, w, h, truncated), one to one or scaled.
  int tw = 0;
  int th = 0;
  if (SDL_QueryTexture(op.texture, nullptr, nullptr, &tw, &th) != 0) return false;
  const float ftw = static_cast<float>(tw);
  const float fth = static_cast<float>(th);
  const int sx = static_cast<int>(v[0].tex_coord.x * ftw);
  const int sy = static_cast<int>(v[0].tex_coord.y * fth);
  const int sw = static_cast<int>(v[1].tex_coord.x * ftw - static_cast<float>(sx));
  const int sh = static_cast<int>(v[3].tex_coord.y * fth - static_cast<float>(sy));
  const int dw = static_cast<int>(p[1].x - p[0].x);
  const int dh = static_cast<int>(p[3].y - p[0].y);
  return v[0].tex_coord.x == v[3].tex_coord.x && v[1].tex_coord.x == v[2].tex_coord.x &&
         v[0].tex_coord.y == v[1].tex_coord.y && v[2].tex_coord.y == v[3].tex_coord.y && sw == dw && sh == dh;
}

void Painter::FlushRetained() {
  m_visible.clear();
  for (std::size_t i = 0; i < m_ops.size(); ++i) {
    if (!m_ops[i].hidden) m_visible.push_back(static_cast<int>(i));
  }
  m_damageCount = 0;
  const std::int64_t whole = static_cast<std::int64_t>(m_targetW) * m_targetH;
  bool full = !m_prevValid || m_prevSurface != m_windowSurface || m_prevW != m_targetW || m_prevH != m_targetH ||
              m_prevDestroyed != TexturesDestroyed() || m_drawnTargetsOverflow;
  if (!full) {
    DiffDraws();
    // A draw that SDL would draw differently in part is drawn whole, or
    // not at all; growing the damage for one may take in others.
    for (bool grown = m_damageCount > 0; grown;) {
      grown = false;
      for (const int index : m_visible) {
        const Op& op = m_ops[static_cast<std::size_t>(index)];
        bool meets = false;
        bool inside = false;
        for (int d = 0; d < m_damageCount && !inside; ++d) {
          const SDL_Rect& rect = m_damage[static_cast<std::size_t>(d)];
          meets = meets || Meets(op.bounds, rect);
          inside = Inside(op.bounds, rect);
        }
        if (!meets || inside || ClipSafe(op)) continue;
        AddDamage(op.bounds);
        grown = true;
      }
    }
    std::int64_t damaged = 0;
    for (int d = 0; d < m_damageCount; ++d) damaged += Area(m_damage[static_cast<std::size_t>(d)]);
    // Past about half the window, clipping every draw to the damage saves
    // too little to pay for itself.
    full = 2 * damaged > whole;
    if (!full) m_redrawnPixels = damaged;
  }
  if (full) {
    m_damageCount = 0;
    m_redrawnPixels = whole;
    SendAll(nullptr);
  } else {
    for (int d = 0; d < m_damageCount; ++d) SendAll(&m_damage[static_cast<std::size_t>(d)]);
  }
  // This frame becomes the last one; the old lists keep their capacity
  // for the next.
  m_ops.swap(m_prevOps);
  m_vertices.swap(m_prevVertices);
  m_indices.swap(m_prevIndices);
  m_rows.swap(m_prevRows);
  m_visible.swap(m_prevVisible);
  m_prevValid = true;
  m_prevSurface = m_windowSurface;
  m_prevW = m_targetW;
  m_prevH = m_targetH;
  m_prevDestroyed = TexturesDestroyed();
  m_drawnTargetCount = 0;
  m_drawnTargetsOverflow = false;
}

void Painter::HideCovered() {
  int covers = 0;
  for (std::size_t i = m_ops.size(); i-- > 0;) {
    Op& op = m_ops[i];
    for (int c = 0; c < covers; ++c) {
      if (Inside(op.bounds, m_covers[c])) {
        op.hidden = true;
        ++m_hidden;
        break;
      }
    }
    // Flat colour that a cover hides in part is clipped to what is left of
    // it when that is one rectangle: the town's shapes at a popup's sides
    // cost their visible strips only. Textured quads keep their whole
    // clip, since a clipped scaled copy may pick its texels one off.
    const bool flat =
        op.kind == Op::kSolid || op.kind == Op::kRows || (op.kind == Op::kGeometry && op.texture == nullptr);
    if (!op.hidden && flat) {
      bool trimmed = false;
      for (int c = 0; c < covers; ++c) trimmed = Trim(op.bounds, m_covers[c]) || trimmed;
      if (trimmed) {
        op.clip = op.clipped ? Overlap(op.clip, op.bounds) : op.bounds;
        op.clipped = true;
      }
    }
    if (op.hidden || op.cover.w <= 0 || op.cover.h <= 0) continue;
    // The largest covers are kept: they hide the most.
    if (covers < kCovers) {
      m_covers[covers++] = op.cover;
      continue;
    }
    int smallest = 0;
    for (int c = 1; c < covers; ++c) {
      if (Area(m_covers[c]) < Area(m_covers[smallest])) smallest = c;
    }
    if (Area(op.cover) > Area(m_covers[smallest])) m_covers[smallest] = op.cover;
  }
}

void Painter::Send(int from, int to, const SDL_Rect* pass) {
  const Op& op = m_ops[static_cast<std::size_t>(from)];
  // The draw's clip, narrowed to the pass.
  bool clipped = op.clipped;
  SDL_Rect clip = op.clip;
  if (pass != nullptr) {
    clip = clipped ? Overlap(clip, *pass) : *pass;
    clipped = true;
  }
  switch (op.kind) {
    case Op::kClear:
      if (m_windowSurface != nullptr && m_target == nullptr) {
        // What SDL has queued lands first (nothing, as a rule: the clear
        // is a frame's first draw).
        SDL_RenderFlush(m_renderer);
        if (FillSolidRect(m_windowSurface, pass != nullptr ? *pass : Whole(), op.color)) return;
      }
      SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(m_renderer, op.color.r, op.color.g, op.color.b, op.color.a);
      SDL_RenderSetClipRect(m_renderer, nullptr);
      if (pass != nullptr) {
        SDL_RenderFillRect(m_renderer, pass);
      } else {
        SDL_RenderClear(m_renderer);
      }
      return;
    case Op::kRows:
      if (m_windowSurface != nullptr && m_target == nullptr && CanFillSolid(m_windowSurface)) {
        SDL_RenderFlush(m_renderer);
        const SDL_Rect limit = clipped ? clip : Whole();
        for (int at = 0; at < op.indexCount; ++at) {
          FillSolidRect(m_windowSurface, Overlap(m_rows[static_cast<std::size_t>(op.firstIndex + at)], limit), op.color);
        }
        ++m_drawCalls;
        ++m_rowFills;
        return;
      }
      SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(m_renderer, op.color.r, op.color.g, op.color.b, op.color.a);
      SDL_RenderSetClipRect(m_renderer, clipped ? &clip : nullptr);
      // SDL copies the rectangles into a list of its own, made on the heap
      // from eight of them on: a few at a time it stays on the stack.
      for (int at = 0; at < op.indexCount; at += kRectsAtOnce) {
        SDL_RenderFillRects(m_renderer, m_rows.data() + op.firstIndex + at, std::min(kRectsAtOnce, op.indexCount - at));
      }
      ++m_drawCalls;
      ++m_rowFills;
      return;
    case Op::kSolid: {
      // What SDL has queued lands first, so the blend goes over it.
      SDL_RenderFlush(m_renderer);
      const SDL_Rect area = pass != nullptr ? Overlap(op.bounds, *pass) : op.bounds;
      if (m_windowSurface == nullptr || !BlendSolidRect(m_windowSurface, area, op.color)) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, op.color.r, op.color.g, op.color.b, op.color.a);
        SDL_RenderFillRect(m_renderer, &area);
      }
      ++m_drawCalls;
      return;
    }
    case Op::kGeometry: break;
  }
  const int firstVertex = op.firstVertex;
  // The vertices end with the last draw sent: SDL reads every vertex it
  // is given, and those of a draw left out (another texture's, or none)
  // changed what it drew.
  int vertexCount = 0;
  m_sent.clear();
  for (int i = from; i < to; ++i) {
    const Op& o = m_ops[static_cast<std::size_t>(i)];
    if (o.hidden || (pass != nullptr && !Meets(o.bounds, *pass))) continue;
    for (int k = 0; k < o.indexCount; ++k) m_sent.push_back(m_indices[static_cast<std::size_t>(o.firstIndex + k)] - firstVertex);
    vertexCount = o.firstVertex + o.vertexCount - firstVertex;
  }
  if (CopiedStraight(from, to, pass, clipped ? &clip : nullptr)) {
    ++m_drawCalls;
    return;
  }
  if (op.texture != nullptr) {
    SDL_SetTextureBlendMode(op.texture, op.mode);
  } else {
    SDL_SetRenderDrawBlendMode(m_renderer, op.mode);
  }
  SDL_RenderSetClipRect(m_renderer, clipped ? &clip : nullptr);
  SDL_RenderGeometry(m_renderer, op.texture, m_vertices.data() + firstVertex, vertexCount, m_sent.data(),
                     static_cast<int>(m_sent.size()));
  ++m_drawCalls;
}

bool Painter::CopiedStraight(int from, int to, const SDL_Rect* pass, const SDL_Rect* clip) {
  const Op& first = m_ops[static_cast<std::size_t>(from)];
  if (m_windowSurface == nullptr || m_target != nullptr || first.texture == nullptr ||
      !CanCopyTexels(m_windowSurface, first.mode)) {
    return false;
  }
  const Texels* texels = FindTexels(first.texture);
  if (texels == nullptr) return false;
  // All of the batch, or none of it: SDL draws what it is given in order.
  const auto each = [&](auto&& draw) {
    for (int i = from; i < to; ++i) {
      const Op& o = m_ops[static_cast<std::size_t>(i)];
      if (o.hidden || (pass != nullptr && !Meets(o.bounds, *pass))) continue;
      QuadCopy copy;
      if (o.vertexCount != 4 || o.indexCount != 6 || !QuadIndices(o) ||
          !QuadAsCopy(m_vertices.data() + o.firstVertex, texels->w, texels->h, &copy) ||
          !CopiesTexels(*texels, copy, first.mode)) {
        return false;
      }
      draw(copy);
    }
    return true;
  };
  if (!each([](const QuadCopy&) {})) return false;
  // What SDL has queued lands first, so the copies go over it.
  SDL_RenderFlush(m_renderer);
  each([&](const QuadCopy& copy) { CopyTexels(m_windowSurface, *texels, copy, clip, first.mode); });
  return true;
}

bool Painter::QuadIndices(const Op& op) const {
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  for (int k = 0; k < 6; ++k) {
    if (m_indices[static_cast<std::size_t>(op.firstIndex + k)] - op.firstVertex != kQuad[k]) return false;
  }
  return true;
}

void Painter::SetClip(const SDL_Rect* clip) {
  m_clipped = clip != nullptr;
  if (clip != nullptr) m_clip = *clip;
}

void Painter::SetBlend(BlendMode blend) { m_blend = blend; }

bool Painter::IsOpaque(const SDL_Texture* texture) const {
  return texture == nullptr || (m_opacity != nullptr && m_opacity->IsOpaque(texture));
}

bool Painter::TexelsOpaque(SDL_Texture* texture, const glm::vec2 uv[4]) const {
  if (texture == nullptr) return true;
  if (m_opacity == nullptr) return false;
  int tw = 0;
  int th = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
  const Box box = BoxOf(uv, 4);
  // Every texel the quad may sample, a texel of margin for rounding.
  const int x0 = static_cast<int>(std::floor(box.x0 * static_cast<float>(tw)));
  const int y0 = static_cast<int>(std::floor(box.y0 * static_cast<float>(th)));
  const int x1 = static_cast<int>(std::ceil(box.x1 * static_cast<float>(tw)));
  const int y1 = static_cast<int>(std::ceil(box.y1 * static_cast<float>(th)));
  if (x0 < 0 || y0 < 0 || x1 > tw || y1 > th || x1 <= x0 || y1 <= y0) return false;
  return m_opacity->IsOpaque(texture, SDL_Rect{x0, y0, x1 - x0, y1 - y0});
}

// SDL's software renderer turns an upright, evenly coloured quad into a
// copy of the texel rectangle (u * width, v * height, truncated) onto the
// pixel rectangle (x, y, w, h, truncated); when the two sizes differ it
// scales. The copy at that pixel size, drawn from whole pixels, gives the
// same picture through the unscaled copy.
SDL_Texture* Painter::ScaledCopy(SDL_Texture* texture, SDL_FPoint p[4], glm::vec2 uv[4], bool opaque) {
  if (!Upright(p)) return nullptr;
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
  const ScaledImageCache::Placed copy = m_scaled->Find(texture, src, dw, dh, opaque);
  if (copy.texture == nullptr) return nullptr;
  // Texels of that texture changed this frame (another copy in room an
  // old one had): the last frame's draws of it are no match.
  if (copy.drawnNow) NoteDrawnInto(copy.texture);
  const float x0 = static_cast<float>(dx);
  const float y0 = static_cast<float>(dy);
  const float x1 = static_cast<float>(dx + dw);
  const float y1 = static_cast<float>(dy + dh);
  p[0] = {x0, y0};
  p[1] = {x1, y0};
  p[2] = {x1, y1};
  p[3] = {x0, y1};
  const float u0 = TexelCoord(copy.rect.x, copy.texW);
  const float v0 = TexelCoord(copy.rect.y, copy.texH);
  const float u1 = TexelCoord(copy.rect.x + copy.rect.w, copy.texW);
  const float v1 = TexelCoord(copy.rect.y + copy.rect.h, copy.texH);
  uv[0] = {u0, v0};
  uv[1] = {u1, v0};
  uv[2] = {u1, v1};
  uv[3] = {u0, v1};
  return copy.texture;
}

// SDL's software renderer fills an upright, evenly coloured untextured quad
// as the rectangle (x, y, w, h) truncated, at least one pixel wide and
// high, within the clip.
bool Painter::BlendedStraight(const SDL_FPoint p[4], SDL_Color color) {
  if (m_windowSurface == nullptr || m_blend != BlendMode::Alpha || color.a == 255) return false;
  if (!Upright(p) || m_target != nullptr) return false;
  SDL_Rect rect{static_cast<int>(p[0].x), static_cast<int>(p[0].y), std::max(static_cast<int>(p[1].x - p[0].x), 1),
                std::max(static_cast<int>(p[3].y - p[0].y), 1)};
  if (m_clipped && SDL_IntersectRect(&rect, &m_clip, &rect) == SDL_FALSE) return true;
  Op op;
  op.kind = Op::kSolid;
  op.color = color;
  op.bounds = rect;
  m_ops.push_back(op);
  return true;
}

SDL_Color Painter::ToColor(glm::vec4 color) {
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return SDL_Color{byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

void Painter::KeepGeometry(SDL_Texture* texture, bool opaque, const SDL_FPoint* p, const glm::vec2* uv, int count,
                           SDL_Color c, bool quad) {
  Op op;
  op.kind = Op::kGeometry;
  op.texture = texture;
  const bool solid = opaque && c.a == 255 && m_blend == BlendMode::Alpha;
  op.mode = solid ? SDL_BLENDMODE_NONE : SdlBlend(m_blend);
  op.firstVertex = static_cast<int>(m_vertices.size());
  op.vertexCount = count;
  op.firstIndex = static_cast<int>(m_indices.size());
  op.indexCount = quad ? 6 : 3 * (count - 2);
  // An opaque upright quad on whole pixels overwrites exactly its
  // rectangle (within the clip): what lies wholly under it never shows.
  if (solid && quad && Upright(p) && OnPixel(p[0].x) && OnPixel(p[0].y) && OnPixel(p[2].x) && OnPixel(p[2].y)) {
    op.cover = Overlap(SDL_Rect{static_cast<int>(p[0].x), static_cast<int>(p[0].y), static_cast<int>(p[2].x - p[0].x),
                                static_cast<int>(p[2].y - p[0].y)},
                       Whole());
    if (m_clipped) op.cover = Overlap(op.cover, m_clip);
  }
  if (!Keep(op, p, count)) return;
  for (int i = 0; i < count; ++i) m_vertices.push_back(SDL_Vertex{p[i], c, {uv[i].x, uv[i].y}});
  const int base = op.firstVertex;
  if (quad) {
    for (const int i : {0, 1, 2, 0, 2, 3}) m_indices.push_back(base + i);
    return;
  }
  for (int i = 1; i + 1 < count; ++i) {
    m_indices.push_back(base);
    m_indices.push_back(base + i);
    m_indices.push_back(base + i + 1);
  }
}

void Painter::Quad(SDL_Texture* texture, const glm::vec2 corners[4], const glm::vec2 uvs[4], glm::vec4 color) {
  if (color.a <= 0.0f) return;
  SDL_FPoint p[4] = {Snap(corners[0]), Snap(corners[1]), Snap(corners[2]), Snap(corners[3])};
  glm::vec2 uv[4] = {uvs[0], uvs[1], uvs[2], uvs[3]};
  const SDL_Color c = ToColor(color);
  if (c.a == 0) return;
  // A copy is as opaque as the texels it was made from.
  const bool opaque = c.a == 255 && TexelsOpaque(texture, uv);
  SDL_Texture* drawn = texture;
  if (m_scaled != nullptr && texture != nullptr) {
    // Drawn without blending (KeepGeometry) or tint, the copy may be one in
    // the window's own format, copied as rows of bytes.
    const bool plain = opaque && m_blend == BlendMode::Alpha && c.r == 255 && c.g == 255 && c.b == 255;
    if (SDL_Texture* copy = ScaledCopy(texture, p, uv, plain)) drawn = copy;
  }
  if (texture == nullptr && m_rowFill && (FillRows(p, c) || FillRect(p, c) || FillTriangles(p, 4, c))) return;
  if (texture == nullptr && BlendedStraight(p, c)) return;
  KeepGeometry(drawn, opaque, p, uv, 4, c, true);
}

void Painter::AddRow(int firstRect, int x, int y, int w) {
  // Rows with the same span (upright sides) go as one rectangle.
  if (static_cast<int>(m_rows.size()) > firstRect) {
    SDL_Rect& last = m_rows.back();
    if (last.x == x && last.w == w && last.y + last.h == y) {
      ++last.h;
      return;
    }
  }
  m_rows.push_back(SDL_Rect{x, y, w, 1});
}

void Painter::KeepRows(int firstRect, SDL_Color c, const SDL_FPoint span[2]) {
  const int rects = static_cast<int>(m_rows.size()) - firstRect;
  if (rects == 0) return;
  Op op;
  op.kind = Op::kRows;
  op.color = c;
  op.firstIndex = firstRect;
  op.indexCount = rects;
  if (!Keep(op, span, 2)) m_rows.resize(static_cast<std::size_t>(firstRect));
}

bool Painter::FillRows(const SDL_FPoint p[4], SDL_Color c) {
  // Only what blending would not change, and only where the scan is worth
  // it: an upright rectangle is already a plain fill, small quads are cheap.
  if (c.a != 255 || m_blend != BlendMode::Alpha) return false;
  const bool upright = (p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x) ||
                       (p[0].x == p[1].x && p[2].x == p[3].x && p[0].y == p[3].y && p[1].y == p[2].y);
  if (upright) return false;
  const Box box = BoxOf(p, 4);
  const SDL_Rect bounds = m_clipped ? m_clip : Whole();
  const float bx0 = std::max(box.x0, static_cast<float>(bounds.x));
  const float bx1 = std::min(box.x1, static_cast<float>(bounds.x + bounds.w));
  const float by0 = std::max(box.y0, static_cast<float>(bounds.y));
  const float by1 = std::min(box.y1, static_cast<float>(bounds.y + bounds.h));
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
  const int firstRect = static_cast<int>(m_rows.size());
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
    AddRow(firstRect, from, y, to - from);
  }
  const SDL_FPoint span[2] = {{bx0, by0}, {bx1, by1}};
  KeepRows(firstRect, c, span);
  return true;
}

bool Painter::FillRect(const SDL_FPoint p[4], SDL_Color c) {
  if (c.a != 255 || m_blend != BlendMode::Alpha || !Upright(p)) return false;
  // The rectangle SDL's software renderer would fill for the quad (see
  // BlendedStraight), filled as it is: it overwrites exactly those pixels.
  const SDL_Rect rect{static_cast<int>(p[0].x), static_cast<int>(p[0].y),
                      std::max(static_cast<int>(p[1].x - p[0].x), 1), std::max(static_cast<int>(p[3].y - p[0].y), 1)};
  Op op;
  op.kind = Op::kRows;
  op.color = c;
  op.firstIndex = static_cast<int>(m_rows.size());
  op.indexCount = 1;
  // Like an opaque quad's, its cover is known only on whole pixels.
  if (OnPixel(p[0].x) && OnPixel(p[0].y) && OnPixel(p[2].x) && OnPixel(p[2].y)) {
    op.cover = Overlap(rect, Whole());
    if (m_clipped) op.cover = Overlap(op.cover, m_clip);
  }
  const SDL_FPoint span[2] = {{static_cast<float>(rect.x), static_cast<float>(rect.y)},
                              {static_cast<float>(rect.x + rect.w), static_cast<float>(rect.y + rect.h)}};
  if (Keep(op, span, 2)) m_rows.push_back(rect);
  return true;
}

namespace {

// Floor and ceiling of n / d for d > 0.
std::int64_t FloorDiv(std::int64_t n, std::int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
std::int64_t CeilDiv(std::int64_t n, std::int64_t d) { return -FloorDiv(-n, d); }

struct HalfPoint {
  std::int64_t x, y;
};

std::int64_t Cross(const HalfPoint& a, const HalfPoint& b, std::int64_t cx, std::int64_t cy) {
  return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

bool TopLeft(const HalfPoint& a, const HalfPoint& b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// SDL's software renderer's test of two triangles of one colour sharing
// two corners (`prev`, then `k`: indices into `p`) for an upright
// rectangle, which it then fills or copies as one: its corner it takes
// for the top left, the one for the bottom right, and the right angles
// their third corners must make with them.
bool SdlTakesForRectangle(const SDL_FPoint* p, const int prev[3], const int k[3]) {
  int shared = 0;
  for (int j = 0; j < 3; ++j) shared += (prev[j] == k[0] || prev[j] == k[1] || prev[j] == k[2]) ? 1 : 0;
  if (shared != 2) return false;
  const SDL_FPoint& q0 = p[k[0]];
  const SDL_FPoint& q1 = p[k[1]];
  const SDL_FPoint& q2 = p[k[2]];
  int a = 0;
  if (q0.x <= q1.x && q0.y <= q1.y) {
    a = (q0.x <= q2.x && q0.y <= q2.y) ? k[0] : k[2];
  } else {
    a = (q1.x <= q2.x && q1.y <= q2.y) ? k[1] : k[2];
  }
  int b = 0;
  if (q0.x >= q1.x && q0.y >= q1.y) {
    b = (q0.x >= q2.x && q0.y >= q2.y) ? k[0] : k[2];
  } else {
    b = (q1.x >= q2.x && q1.y >= q2.y) ? k[1] : k[2];
  }
  const auto third = [a, b](const int* t) { return (t[0] != a && t[0] != b) ? t[0] : (t[1] != a && t[1] != b) ? t[1] : t[2]; };
  const SDL_FPoint& pa = p[a];
  const SDL_FPoint& pb = p[b];
  const auto square = [&pa, &pb](const SDL_FPoint& c) { return (pa.x == c.x && pb.y == c.y) || (pa.y == c.y && pb.x == c.x); };
  return square(p[third(k)]) && square(p[third(prev)]);
}

}  // namespace

// SDL's software renderer fills a triangle of one colour by testing each
// pixel centre of its bounding box against the three edges, on vertices
// truncated to whole pixels and doubled (half-pixel units), a pixel on an
// edge being in only on a top or left edge. The same test solved for each
// row gives the row's span, so the triangle becomes the rectangles a plain
// fill writes: the same pixels, without the scan of every pixel of the box.
bool Painter::FillTriangles(const SDL_FPoint* p, int count, SDL_Color c) {
  if (c.a != 255 || m_blend != BlendMode::Alpha || count < 3) return false;
  // SDL sums its edge tests in 32-bit integers, which overflow for
  // corners far enough outside the target; such shapes stay SDL's.
  constexpr float kReach = 4096.0f;
  HalfPoint h[8];
  for (int i = 0; i < count; ++i) {
    if (!(std::fabs(p[i].x) < kReach && std::fabs(p[i].y) < kReach)) return false;
    h[i] = HalfPoint{2 * static_cast<std::int64_t>(static_cast<int>(p[i].x)),
                     2 * static_cast<std::int64_t>(static_cast<int>(p[i].y))};
  }
  // The fan's triangles go to SDL as they are (a quad's are those of the
  // fan of its corners), and SDL fills two in a row as one rectangle when
  // its own test takes them for one; such a shape is left to SDL.
  int prev[3] = {0, 1, 2};
  for (int i = 2; i + 1 < count; ++i) {
    const int current[3] = {0, i, i + 1};
    if (SdlTakesForRectangle(p, prev, current)) return false;
    prev[1] = i;
    prev[2] = i + 1;
  }
  const SDL_Rect bounds = m_clipped ? Overlap(m_clip, Whole()) : Whole();
  // Corners that make an upright rectangle once on whole pixels (an
  // upright quad wound another way round than SDL looks for): no pixel
  // centre lies on its sides, so the two triangles fill exactly the
  // rectangle, which then hides what lies under it.
  if (count == 4) {
    const std::int64_t x0 = std::min({h[0].x, h[1].x, h[2].x, h[3].x});
    const std::int64_t x1 = std::max({h[0].x, h[1].x, h[2].x, h[3].x});
    const std::int64_t y0 = std::min({h[0].y, h[1].y, h[2].y, h[3].y});
    const std::int64_t y1 = std::max({h[0].y, h[1].y, h[2].y, h[3].y});
    bool corners = h[0].x != h[2].x && h[0].y != h[2].y && h[1].x != h[3].x && h[1].y != h[3].y;
    for (int i = 0; i < 4 && corners; ++i) {
      const HalfPoint& a = h[i];
      const HalfPoint& b = h[(i + 1) % 4];
      corners = (a.x == x0 || a.x == x1) && (a.y == y0 || a.y == y1) && ((a.x == b.x) != (a.y == b.y));
    }
    if (corners) {
      const SDL_Rect rect = Overlap(SDL_Rect{static_cast<int>(x0 / 2), static_cast<int>(y0 / 2),
                                             static_cast<int>((x1 - x0) / 2), static_cast<int>((y1 - y0) / 2)},
                                    bounds);
      if (rect.w <= 0 || rect.h <= 0) return true;
      Op op;
      op.kind = Op::kRows;
      op.color = c;
      op.firstIndex = static_cast<int>(m_rows.size());
      op.indexCount = 1;
      op.cover = rect;
      const SDL_FPoint span[2] = {{static_cast<float>(rect.x), static_cast<float>(rect.y)},
                                  {static_cast<float>(rect.x + rect.w), static_cast<float>(rect.y + rect.h)}};
      if (Keep(op, span, 2)) m_rows.push_back(rect);
      return true;
    }
  }
  const int firstRect = static_cast<int>(m_rows.size());
  int minX = bounds.x + bounds.w;
  int minY = bounds.y + bounds.h;
  int maxX = bounds.x;
  int maxY = bounds.y;
  const auto triangle = [&](const HalfPoint& d0, const HalfPoint& d1, const HalfPoint& d2) {
    std::int64_t area = Cross(d0, d1, d2.x, d2.y);
    if (area == 0) return;
    const std::int64_t x0 = std::min({d0.x, d1.x, d2.x});
    const std::int64_t y0 = std::min({d0.y, d1.y, d2.y});
    const std::int64_t x1 = std::max({d0.x, d1.x, d2.x});
    const std::int64_t y1 = std::max({d0.y, d1.y, d2.y});
    // The box in whole pixels, then within the target and the clip.
    const int bx = static_cast<int>(x0 / 2);
    const int by = static_cast<int>(y0 / 2);
    const int fromX = std::max(bx, bounds.x);
    const int toX = std::min(bx + static_cast<int>((x1 - x0) / 2), bounds.x + bounds.w);
    const int fromY = std::max(by, bounds.y);
    const int toY = std::min(by + static_cast<int>((y1 - y0) / 2), bounds.y + bounds.h);
    if (toX <= fromX || toY <= fromY) return;
    const bool clockwise = area > 0;
    const std::int64_t sign = clockwise ? 1 : -1;
    const HalfPoint* const from[3] = {&d1, &d2, &d0};
    const HalfPoint* const to[3] = {&d2, &d0, &d1};
    std::int64_t row[3];
    std::int64_t stepX[3];
    std::int64_t stepY[3];
    std::int64_t bias[3];
    const std::int64_t px = 2 * static_cast<std::int64_t>(fromX) + 1;
    const std::int64_t py = 2 * static_cast<std::int64_t>(fromY) + 1;
    for (int e = 0; e < 3; ++e) {
      const HalfPoint& a = *from[e];
      const HalfPoint& b = *to[e];
      row[e] = sign * Cross(a, b, px, py);
      stepX[e] = sign * 2 * (a.y - b.y);
      stepY[e] = sign * 2 * (b.x - a.x);
      bias[e] = TopLeft(a, b, clockwise) ? 0 : -1;
    }
    const int width = toX - fromX;
    for (int y = fromY; y < toY; ++y) {
      std::int64_t lo = 0;
      std::int64_t hi = width;
      for (int e = 0; e < 3 && lo < hi; ++e) {
        // In when row + x * step + bias >= 0.
        const std::int64_t v = row[e] + bias[e];
        const std::int64_t s = stepX[e];
        if (s > 0) {
          lo = std::max(lo, CeilDiv(-v, s));
        } else if (s < 0) {
          hi = std::min(hi, FloorDiv(v, -s) + 1);
        } else if (v < 0) {
          hi = lo;
        }
      }
      for (int e = 0; e < 3; ++e) row[e] += stepY[e];
      if (lo >= hi) continue;
      const int spanX = fromX + static_cast<int>(lo);
      const int spanW = static_cast<int>(hi - lo);
      minX = std::min(minX, spanX);
      maxX = std::max(maxX, spanX + spanW);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y + 1);
      AddRow(firstRect, spanX, y, spanW);
    }
  };
  for (int i = 1; i + 1 < count; ++i) triangle(h[0], h[i], h[i + 1]);
  const SDL_FPoint span[2] = {{static_cast<float>(minX), static_cast<float>(minY)},
                              {static_cast<float>(maxX), static_cast<float>(maxY)}};
  KeepRows(firstRect, c, span);
  return true;
}

void Painter::Rect(SDL_Texture* texture, const PixelRect& r, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color) {
  if (r.w <= 0.0f || r.h <= 0.0f) return;
  const glm::vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  const glm::vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
  Quad(texture, corners, uvs, color);
}

void Painter::Fan(SDL_Texture* texture, const glm::vec2* points, const glm::vec2* uvs, int count, glm::vec4 color) {
  if (count < 3 || count > 8 || color.a <= 0.0f) return;
  const SDL_Color c = ToColor(color);
  if (c.a == 0) return;
  SDL_FPoint p[8];
  for (int i = 0; i < count; ++i) p[i] = Snap(points[i]);
  if (texture == nullptr && m_rowFill && FillTriangles(p, count, c)) return;
  KeepGeometry(texture, IsOpaque(texture), p, uvs, count, c, false);
}

}  // namespace platform
