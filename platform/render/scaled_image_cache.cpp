#include "platform/render/scaled_image_cache.h"

#include "platform/core/log.h"
#include "platform/render/painter.h"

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
}

void ScaledImageCache::Release(Slot& slot) {
  if (slot.copy != nullptr) {
    DestroyTexture(slot.copy);
    m_pixels -= static_cast<std::int64_t>(slot.dstW) * slot.dstH;
  }
  slot = Slot{};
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

SDL_Texture* ScaledImageCache::Find(SDL_Texture* source, const SDL_Rect& src, int dstW, int dstH, bool opaque) {
  if (!m_enabled || source == nullptr || dstW <= 0 || dstH <= 0 || src.w <= 0 || src.h <= 0) return nullptr;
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
      return slot.copy;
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
  if (victim == nullptr) return nullptr;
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
  return victim->copy;
}

void ScaledImageCache::CopyWhenDue(Slot& slot, SDL_Texture* source) {
  if (slot.copy != nullptr || slot.refused || (slot.streak < 2 && m_eagerFrame != m_frame)) return;
  const std::int64_t pixels = static_cast<std::int64_t>(slot.dstW) * slot.dstH;
  if (pixels > kPixelBudget || !MakeRoom(pixels)) return;
  slot.copy = MakeCopy(source, slot.src, slot.dstW, slot.dstH, slot.opaque);
  if (slot.copy != nullptr) {
    m_pixels += pixels;
  } else {
    slot.refused = true;
  }
}

void ScaledImageCache::TargetResized() {
  for (Slot& slot : m_slots) Release(slot);
  m_eagerFrame = m_frame;
}

bool ScaledImageCache::MakeRoom(std::int64_t pixels) {
  while (m_pixels + pixels > kPixelBudget) {
    Slot* oldest = nullptr;
    for (Slot& slot : m_slots) {
      if (slot.copy == nullptr || slot.lastFrame == m_frame) continue;
      if (oldest == nullptr || slot.lastFrame < oldest->lastFrame) oldest = &slot;
    }
    if (oldest == nullptr) return false;
    Release(*oldest);
  }
  return true;
}

SDL_Texture* ScaledImageCache::MakeCopy(SDL_Texture* source, const SDL_Rect& src, int dstW, int dstH, bool opaque) {
  const Uint32 format = opaque ? m_opaqueFormat : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* copy = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_TARGET, dstW, dstH);
  if (copy == nullptr) {
    Log::Warning(std::string("[Render] no scaled copy: ") + SDL_GetError());
    return nullptr;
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
    const SDL_Rect dst{0, 0, dstW, dstH};
    ok = SDL_RenderCopy(m_renderer, source, &src, &dst) == 0;
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
  }
  SDL_SetRenderTarget(m_renderer, previous);
  if (!ok) {
    Log::Warning(std::string("[Render] no scaled copy: ") + SDL_GetError());
    DestroyTexture(copy);
    return nullptr;
  }
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
  ++m_made;
  return copy;
}

}  // namespace platform
