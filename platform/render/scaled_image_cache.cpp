#include "platform/render/scaled_image_cache.h"

#include "platform/core/log.h"
#include "platform/render/painter.h"
#include "platform/render/texel_copy.h"

namespace platform {
namespace {

std::uint32_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

}  // namespace

ScaledImageCache::ScaledImageCache(SDL_Renderer* renderer, bool enabled)
    : m_renderer(renderer), m_enabled(enabled && renderer != nullptr && SDL_RenderTargetSupported(renderer)) {}

ScaledImageCache::~ScaledImageCache() {
  for (Slot& slot : m_slots) Release(slot);
  DropSpares();
  for (int i = 0; i < m_pageCount; ++i) DestroyTexture(m_pages[static_cast<std::size_t>(i)].texture);
}

void ScaledImageCache::Release(Slot& slot) {
  if (slot.page >= 0) {
    // The page stays, its room free for the next copy.
    m_pages[static_cast<std::size_t>(slot.page)].taken[static_cast<std::size_t>(slot.cell)] &=
        static_cast<std::uint16_t>(~slot.squares);
  } else if (slot.copy != nullptr) {
    DestroyTexture(slot.copy);
    m_pixels -= static_cast<std::int64_t>(slot.texW) * slot.texH;
  }
  slot = Slot{};
}

void ScaledImageCache::KeepAsSpare(Slot& slot) {
  if (slot.page < 0 && slot.copy != nullptr && m_spareCount < kSpares) {
    m_spares[static_cast<std::size_t>(m_spareCount++)] =
        Spare{slot.copy, slot.texW, slot.texH, slot.opaque, FindTexels(slot.copy) != nullptr};
    const std::int64_t pixels = static_cast<std::int64_t>(slot.texW) * slot.texH;
    m_pixels -= pixels;
    m_sparePixels += pixels;
    slot.copy = nullptr;
  }
  Release(slot);
}

void ScaledImageCache::DropSpares() {
  for (int i = 0; i < m_spareCount; ++i) DestroyTexture(m_spares[static_cast<std::size_t>(i)].texture);
  m_spareCount = 0;
  m_sparePixels = 0;
}

bool ScaledImageCache::CopiedByHand(const SDL_Texture* source) {
  const Texels* texels = FindTexels(source);
  return texels != nullptr && !texels->windowLayout;
}

bool ScaledImageCache::TakeSpare(int w, int h, bool opaque, bool texels, Spare* taken) {
  const std::int64_t need = static_cast<std::int64_t>(w) * h;
  int best = -1;
  std::int64_t bestArea = 0;
  for (int i = 0; i < m_spareCount; ++i) {
    const Spare& spare = m_spares[static_cast<std::size_t>(i)];
    if (spare.opaque != opaque || spare.texels != texels || spare.w < w || spare.h < h) continue;
    const std::int64_t area = static_cast<std::int64_t>(spare.w) * spare.h;
    if (area > 2 * need || (best >= 0 && area >= bestArea)) continue;
    best = i;
    bestArea = area;
  }
  if (best < 0) return false;
  *taken = m_spares[static_cast<std::size_t>(best)];
  m_spares[static_cast<std::size_t>(best)] = m_spares[static_cast<std::size_t>(--m_spareCount)];
  m_sparePixels -= bestArea;
  return true;
}

int ScaledImageCache::CopyCount() const {
  int n = 0;
  for (const Slot& slot : m_slots) n += slot.copy != nullptr ? 1 : 0;
  return n;
}

void ScaledImageCache::DropSource(const SDL_Texture* source) {
  for (Slot& slot : m_slots) {
    if (slot.source == source) Release(slot);
  }
}

ScaledImageCache::Placed ScaledImageCache::Find(SDL_Texture* source, const SDL_Rect& src, int dstW, int dstH,
                                                bool opaque) {
  if (!m_enabled || source == nullptr || dstW <= 0 || dstH <= 0 || src.w <= 0 || src.h <= 0) return Placed{};
  const auto placed = [this, dstW, dstH](const Slot& slot) {
    return Placed{slot.copy, SDL_Rect{slot.x, slot.y, dstW, dstH}, slot.texW, slot.texH,
                  slot.copy != nullptr && slot.reusedFrame == m_frame};
  };
  std::uint64_t h = reinterpret_cast<std::uintptr_t>(source);
  h = Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(src.x)) << 32) | static_cast<std::uint32_t>(src.y));
  h = Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(src.w)) << 32) | static_cast<std::uint32_t>(src.h));
  h = Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(dstW)) << 32) | static_cast<std::uint32_t>(dstH));
  h = Mix(h, opaque ? 1u : 0u);
  Slot* set = &m_slots[static_cast<std::size_t>(h % kSets) * kWays];
  Slot* victim = nullptr;
  for (int i = 0; i < kWays; ++i) {
    Slot& slot = set[i];
    if (slot.source == source && slot.dstW == dstW && slot.dstH == dstH && slot.opaque == opaque && slot.src.x == src.x &&
        slot.src.y == src.y && slot.src.w == src.w && slot.src.h == src.h) {
      if (slot.lastFrame != m_frame) {
        slot.streak = slot.lastFrame + 1 == m_frame ? slot.streak + 1 : 1;
        slot.lastFrame = m_frame;
      }
      CopyWhenDue(slot, source);
      return placed(slot);
    }
    // The slot to replace: a free one, else the least recently used one
    // that this frame has not asked for.
    if (slot.source == nullptr) {
      if (victim == nullptr || victim->source != nullptr) victim = &slot;
    } else if (slot.lastFrame != m_frame && (victim == nullptr || (victim->source != nullptr &&
                                                                   slot.lastFrame < victim->lastFrame))) {
      victim = &slot;
    }
  }
  if (victim == nullptr) return Placed{};
  Release(*victim);
  victim->source = source;
  victim->src = src;
  victim->dstW = dstW;
  victim->dstH = dstH;
  victim->opaque = opaque;
  victim->lastFrame = m_frame;
  victim->streak = 1;
  victim->refused = m_copyable != nullptr && !m_copyable(m_copyableContext, source);
  CopyWhenDue(*victim, source);
  return placed(*victim);
}

void ScaledImageCache::CopyWhenDue(Slot& slot, SDL_Texture* source) {
  if (slot.copy != nullptr || slot.refused || (slot.streak < 2 && m_eagerFrame != m_frame)) return;
  // A copy goes into a page or a spare of the kind it is drawn in: SDL
  // draws into a render target only, and a hand-drawn copy in a render
  // target loses the painter's texel path.
  const bool texels = CopiedByHand(source);
  // An opaque copy that SDL draws keeps a texture of its own: SDL copies
  // the rows of a page (16-byte aligned, 2 KB apart) with its own 16-byte
  // loop rather than the C library's copy, which made the whole frames
  // that draw such copies slower.
  if (slot.dstW <= kCellSide && slot.dstH <= kCellSide && (texels || !slot.opaque)) {
    CopyIntoPage(slot, source, texels);
    return;
  }
  Spare spare;
  if (TakeSpare(slot.dstW, slot.dstH, slot.opaque, texels, &spare)) {
    slot.copy = MakeCopy(spare.texture, 0, 0, source, slot.src, slot.dstW, slot.dstH, slot.opaque);
    if (slot.copy == nullptr) {
      DestroyTexture(spare.texture);
      slot.refused = true;
      return;
    }
    slot.texW = spare.w;
    slot.texH = spare.h;
    slot.reusedFrame = m_frame;
    m_pixels += static_cast<std::int64_t>(spare.w) * spare.h;
    return;
  }
  const std::int64_t pixels = static_cast<std::int64_t>(slot.dstW) * slot.dstH;
  if (pixels > kPixelBudget || !MakeRoom(pixels)) return;
  slot.copy = MakeCopy(nullptr, 0, 0, source, slot.src, slot.dstW, slot.dstH, slot.opaque);
  if (slot.copy != nullptr) {
    slot.texW = slot.dstW;
    slot.texH = slot.dstH;
    m_pixels += pixels;
  } else {
    slot.refused = true;
  }
}

void ScaledImageCache::CopyIntoPage(Slot& slot, SDL_Texture* source, bool texels) {
  // With no room (every page full and no budget or SDL texture for
  // another) the image is drawn scaled until its key goes: asked again on
  // every frame, the pages would be searched on every frame.
  const int page = TakeRoom(slot.dstW, slot.dstH, slot.opaque, texels, slot);
  if (page < 0) {
    slot.refused = true;
    return;
  }
  SDL_Texture* texture = m_pages[static_cast<std::size_t>(page)].texture;
  if (MakeCopy(texture, slot.x, slot.y, source, slot.src, slot.dstW, slot.dstH, slot.opaque) == nullptr) {
    // The key stays, refused; its room goes back to the page.
    m_pages[static_cast<std::size_t>(page)].taken[static_cast<std::size_t>(slot.cell)] &=
        static_cast<std::uint16_t>(~slot.squares);
    slot.page = -1;
    slot.x = 0;
    slot.y = 0;
    slot.refused = true;
    return;
  }
  slot.copy = texture;
  slot.texW = kPageSide;
  slot.texH = kPageSide;
  slot.reusedFrame = m_frame;
}

int ScaledImageCache::TakeRoom(int w, int h, bool opaque, bool texels, Slot& slot) {
  constexpr int kAcross = kPageSide / kCellSide;
  const int across = (w + kSquareSide - 1) / kSquareSide;
  const int down = (h + kSquareSide - 1) / kSquareSide;
  unsigned shape = 0;
  for (int row = 0; row < down; ++row) shape |= ((1u << across) - 1u) << (4 * row);
  const auto fit = [&](int index) {
    Page& page = m_pages[static_cast<std::size_t>(index)];
    for (int cell = 0; cell < kCells; ++cell) {
      std::uint16_t& taken = page.taken[static_cast<std::size_t>(cell)];
      if (taken == 0xFFFFu) continue;
      for (int row = 0; row + down <= 4; ++row) {
        for (int col = 0; col + across <= 4; ++col) {
          const auto squares = static_cast<std::uint16_t>(shape << (4 * row + col));
          if ((taken & squares) != 0) continue;
          taken = static_cast<std::uint16_t>(taken | squares);
          slot.page = index;
          slot.cell = cell;
          slot.squares = squares;
          slot.x = cell % kAcross * kCellSide + col * kSquareSide;
          slot.y = cell / kAcross * kCellSide + row * kSquareSide;
          return true;
        }
      }
    }
    return false;
  };
  for (int i = 0; i < m_pageCount; ++i) {
    const Page& page = m_pages[static_cast<std::size_t>(i)];
    if (page.opaque == opaque && page.texels == texels && fit(i)) return i;
  }
  const int made = MakePage(opaque, texels);
  return made >= 0 && fit(made) ? made : -1;
}

int ScaledImageCache::MakePage(bool opaque, bool texels) {
  constexpr std::int64_t kPixels = static_cast<std::int64_t>(kPageSide) * kPageSide;
  if (m_pageCount == kPages || !MakeRoom(kPixels)) return -1;
  SDL_Texture* texture = nullptr;
  if (texels) {
    // Opaque copies in the window's layout, copied as rows of bytes.
    const bool windowLayout = opaque && m_opaqueFormat == SDL_PIXELFORMAT_RGB888;
    texture = SDL_CreateTexture(m_renderer, windowLayout ? m_opaqueFormat : static_cast<Uint32>(SDL_PIXELFORMAT_ABGR8888),
                                SDL_TEXTUREACCESS_STREAMING, kPageSide, kPageSide);
    if (texture != nullptr) KeepTexels(m_renderer, texture);
  } else {
    texture = SDL_CreateTexture(m_renderer, opaque ? m_opaqueFormat : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888),
                                SDL_TEXTUREACCESS_TARGET, kPageSide, kPageSide);
  }
  if (texture == nullptr) {
    Log::Warning(std::string("[Render] no page for scaled copies: ") + SDL_GetError());
    return -1;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++m_created;
  m_pixels += kPixels;
  m_pages[static_cast<std::size_t>(m_pageCount)] = Page{texture, opaque, texels, {}};
  return m_pageCount++;
}

void ScaledImageCache::TargetResized() {
  // The frame after a resize draws every picture anew (the retained
  // painter redraws a window of another size whole), so a spare drawn
  // into then shows nothing stale.
  for (Slot& slot : m_slots) KeepAsSpare(slot);
  m_eagerFrame = m_frame;
}

bool ScaledImageCache::MakeRoom(std::int64_t pixels) {
  // Spares go first: they hold no copy in use.
  while (m_pixels + m_sparePixels + pixels > kPixelBudget && m_spareCount > 0) {
    Spare& last = m_spares[static_cast<std::size_t>(--m_spareCount)];
    m_sparePixels -= static_cast<std::int64_t>(last.w) * last.h;
    DestroyTexture(last.texture);
    last = Spare{};
  }
  while (m_pixels + pixels > kPixelBudget) {
    Slot* oldest = nullptr;
    for (Slot& slot : m_slots) {
      // A copy in a page holds no pixels of its own.
      if (slot.copy == nullptr || slot.page >= 0 || slot.lastFrame == m_frame) continue;
      if (oldest == nullptr || slot.lastFrame < oldest->lastFrame) oldest = &slot;
    }
    if (oldest == nullptr) return false;
    Release(*oldest);
  }
  return true;
}

SDL_Texture* ScaledImageCache::MakeTexelCopy(SDL_Texture* into, int x, int y, const Texels& texels, const SDL_Rect& src,
                                             int dstW, int dstH, bool opaque) {
  // An opaque copy in the window's layout is drawn as rows of bytes, not
  // swizzled texel by texel around the window's unused byte.
  const bool windowLayout = opaque && m_opaqueFormat == SDL_PIXELFORMAT_RGB888 && !texels.windowLayout;
  SDL_Texture* copy = into;
  if (copy == nullptr) {
    copy = SDL_CreateTexture(m_renderer, windowLayout ? m_opaqueFormat : static_cast<Uint32>(SDL_PIXELFORMAT_ABGR8888),
                             SDL_TEXTUREACCESS_STREAMING, dstW, dstH);
    if (copy == nullptr) {
      Log::Warning(std::string("[Render] no scaled copy: ") + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    KeepTexels(m_renderer, copy);
    ++m_created;
  }
  const SDL_Rect area{x, y, dstW, dstH};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(copy, &area, &pixels, &pitch) != 0) {
    Log::Warning(std::string("[Render] no scaled copy: ") + SDL_GetError());
    if (into == nullptr) DestroyTexture(copy);
    return nullptr;
  }
  const Texels* kept = FindTexels(copy);
  StretchTexels(texels, src, dstW, dstH, static_cast<std::uint32_t*>(pixels), pitch,
                kept != nullptr && kept->windowLayout);
  SDL_UnlockTexture(copy);
  ++m_made;
  return copy;
}

SDL_Texture* ScaledImageCache::MakeCopy(SDL_Texture* into, int x, int y, SDL_Texture* source, const SDL_Rect& src,
                                        int dstW, int dstH, bool opaque) {
  // Texels the painter can read are copied by hand into a texture whose
  // texels it can read in turn: the same texels SDL's scaled copy picks,
  // drawn into the window without SDL.
  if (CopiedByHand(source) && (into == nullptr || FindTexels(into) != nullptr)) {
    return MakeTexelCopy(into, x, y, *FindTexels(source), src, dstW, dstH, opaque);
  }
  SDL_Texture* copy = into;
  if (copy == nullptr) {
    const Uint32 format = opaque ? m_opaqueFormat : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    copy = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_TARGET, dstW, dstH);
    if (copy == nullptr) {
      Log::Warning(std::string("[Render] no scaled copy: ") + SDL_GetError());
      return nullptr;
    }
    ++m_created;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  Uint8 r = 255;
  Uint8 g = 255;
  Uint8 b = 255;
  Uint8 a = 255;
  SDL_GetTextureBlendMode(source, &blend);
  SDL_GetTextureColorMod(source, &r, &g, &b);
  SDL_GetTextureAlphaMod(source, &a);
  bool ok = SDL_SetRenderTarget(m_renderer, copy) == 0;
  if (ok) {
    // The same scaled copy the frame would have made, made once: no
    // blending, no tint (those are applied when the copy is drawn). It
    // overwrites every pixel of the copy, so the copy is not cleared
    // first: on the first frame after a resize, which makes a copy of
    // every image, that fill was a tenth of the frame.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    const SDL_Rect dst{x, y, dstW, dstH};
    ok = SDL_RenderCopy(m_renderer, source, &src, &dst) == 0;
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
  }
  SDL_SetRenderTarget(m_renderer, previous);
  if (!ok) {
    Log::Warning(std::string("[Render] no scaled copy: ") + SDL_GetError());
    if (into == nullptr) DestroyTexture(copy);
    return nullptr;
  }
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
  ++m_made;
  return copy;
}

}  // namespace platform
