#pragma once
// Copies of texture rectangles already scaled to the size they are drawn
// at. SDL's software renderer copies an upright quad whose source and
// destination sizes agree with its plain blitter, but one drawn at another
// size goes through the generic scaling blitter at several times the cost;
// a stage frame drew most of its images that way. A rectangle drawn at the
// same size on two frames in a row gets a render-target copy of that size,
// drawn 1:1 from then on.
//
// The table has a fixed number of slots (set-associative: a key's hash
// picks a set, the set's least recently used slot is replaced), so a warm
// frame allocates nothing, and a pixel budget bounds the copies' memory.
// A size that changes every frame (a tween) never settles and is never
// copied. Copies of a texture go when the texture cache drops it.
//
// Small copies (neither side over `kCellSide`; not the opaque copies SDL
// draws, which it copies slower from a page) share pages: textures of
// 8 x 8 cells made once, each cell holding copies in squares of 16
// texels. A copy first needed in a warm frame (an image that first shows
// seconds into a screen) then takes room a page already has instead of
// creating a texture, and a copy that goes frees its room without
// destroying one (a destroyed texture makes the retained window redraw
// whole). A page's room taken again this frame is reported (`Placed::
// drawnNow`), so the retained window redraws what shows it.
//
// A resize makes every copy of a size no longer drawn, and the next frame
// copies each image again. So that frame neither creates nor zeroes a
// texture for each copy, the old copies' textures are kept as spares and
// a new copy is drawn into a spare of its format it fits in (its top-left
// corner, the rest of the texture unused).
#include <array>
#include <cstdint>

#include <SDL.h>

namespace platform {

struct Texels;

class ScaledImageCache {
 public:
  static constexpr int kSets = 128;
  static constexpr int kWays = 8;
  // About 32 MB of copies.
  static constexpr std::int64_t kPixelBudget = 8 * 1024 * 1024;
  // The largest side of a copy kept in a page, the side of a page's
  // square of texels, and the most pages (half the budget: 1,024 cells,
  // one a slot).
  static constexpr int kCellSide = 64;
  static constexpr int kPageSide = 8 * kCellSide;
  static constexpr int kPages = 16;

  // Copies are made only when `enabled` (the software renderer, with
  // render targets): a GPU scales for free.
  ScaledImageCache(SDL_Renderer* renderer, bool enabled);
  ~ScaledImageCache();
  ScaledImageCache(const ScaledImageCache&) = delete;
  ScaledImageCache& operator=(const ScaledImageCache&) = delete;

  // Whether `texture` may be copied at all (a texture the texture cache
  // owns); asked once per new key.
  using CopyableFn = bool (*)(const void* context, const SDL_Texture* texture);
  void SetCopyable(CopyableFn fn, const void* context) {
    m_copyable = fn;
    m_copyableContext = context;
  }

  // The window's pixel format. A copy drawn only as an opaque copy (no
  // blending, no tint) is made in it when it is a 32-bit format without
  // alpha: SDL then copies the copy's rows as they are instead of
  // converting every pixel.
  void SetWindowFormat(Uint32 format) {
    m_opaqueFormat = SDL_BITSPERPIXEL(format) == 24 && SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_ALPHA(format)
                         ? format
                         : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  }

  void BeginFrame() { ++m_frame; }
  // The window has a new size: every copy is of a size no longer drawn,
  // so all go, and this frame copies each size at first sight. Waiting for
  // sizes to settle would send the whole first frame after a resize
  // through the scaling blitter, at several frames' cost.
  void TargetResized();

  // Where a copy lies: the texture holding it, its rectangle of texels
  // there, and the texture's size.
  struct Placed {
    SDL_Texture* texture = nullptr;
    SDL_Rect rect{};
    int texW = 0;
    int texH = 0;
    // The copy was drawn this frame into a texture drawn from before (a
    // page's room taken again): draws of that texture may show other
    // texels than on the last frame.
    bool drawnNow = false;
  };
  // The copy of `source`'s texel rectangle `src` scaled to `dstW` x
  // `dstH` (a `dstW` x `dstH` rectangle of its texture), or no texture
  // while that size has not settled (or cannot be copied).
  // `opaque`: the copy is drawn as an opaque copy only (opaque texels at
  // full alpha, no tint, alpha blending), which has a copy of its own.
  Placed Find(SDL_Texture* source, const SDL_Rect& src, int dstW, int dstH, bool opaque);

  // Every copy made from `source` goes (it is about to be destroyed).
  void DropSource(const SDL_Texture* source);

  bool Enabled() const { return m_enabled; }
  int CopyCount() const;
  std::int64_t CopiedPixels() const { return m_pixels; }
  std::uint64_t CopiesMade() const { return m_made; }
  // Textures created for copies (a copy drawn into a spare creates none).
  std::uint64_t TexturesCreated() const { return m_created; }
  int SpareCount() const { return m_spareCount; }
  int PageCount() const { return m_pageCount; }

 private:
  struct Slot {
    const SDL_Texture* source = nullptr;
    SDL_Rect src{};
    int dstW = 0;
    int dstH = 0;
    bool opaque = false;
    std::uint64_t lastFrame = 0;
    // Consecutive frames this key was asked for, up to the last one.
    std::uint32_t streak = 0;
    bool refused = false;  // not copyable, or the copy failed
    SDL_Texture* copy = nullptr;
    // The size of `copy`, at least dstW x dstH, and where in it the copy
    // lies.
    int texW = 0;
    int texH = 0;
    int x = 0;
    int y = 0;
    // In a page: its index and cell, and the squares taken there.
    int page = -1;
    int cell = 0;
    std::uint16_t squares = 0;
    // The frame the copy was drawn, into a texture drawn from before.
    std::uint64_t reusedFrame = 0;
  };
  // A texture of cells for small copies of one kind. A cell is 4 x 4
  // squares of 16 texels; `taken` holds a cell's squares in use, bit
  // 4 * row + column.
  static constexpr int kCells = (kPageSide / kCellSide) * (kPageSide / kCellSide);
  static constexpr int kSquareSide = kCellSide / 4;
  struct Page {
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    bool texels = false;
    std::array<std::uint16_t, static_cast<std::size_t>(kCells)> taken{};
  };
  // A texture of a copy dropped by a resize, kept to draw another into.
  struct Spare {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
    bool opaque = false;  // made in the opaque copies' format
    // A streaming texture whose texels are known (drawn into by hand), not
    // a render target: a copy goes only into a spare of the kind it draws.
    bool texels = false;
  };
  // At most this many spares; past it a dropped copy's texture goes.
  static constexpr int kSpares = 256;

  // Draws the copy into `into` (a spare or a page) with its top-left
  // corner at (x, y), or into a new texture when `into` is null; returns
  // the texture, null when the copy failed.
  SDL_Texture* MakeCopy(SDL_Texture* into, int x, int y, SDL_Texture* source, const SDL_Rect& src, int dstW, int dstH,
                        bool opaque);
  // The same for a source whose texels are known, into a streaming
  // texture whose texels are known too.
  SDL_Texture* MakeTexelCopy(SDL_Texture* into, int x, int y, const Texels& texels, const SDL_Rect& src, int dstW,
                             int dstH, bool opaque);
  // The slot's copy drawn into room of a page of its kind, or the slot
  // refused.
  void CopyIntoPage(Slot& slot, SDL_Texture* source, bool texels);
  // Room of `w` x `h` texels in a page of the kind (a new page when none
  // has it), taken for `slot`: the page's index, or -1.
  int TakeRoom(int w, int h, bool opaque, bool texels, Slot& slot);
  // A new page's index; -1 at the most pages, without budget, or when SDL
  // makes no texture.
  int MakePage(bool opaque, bool texels);
  // The smallest spare of the copy's format and kind that `w` x `h` fits
  // in and does not waste more than half of; taken out of the spares.
  bool TakeSpare(int w, int h, bool opaque, bool texels, Spare* taken);
  // Whether a copy of `source` is drawn by hand into a texel texture.
  static bool CopiedByHand(const SDL_Texture* source);
  // The slot's copy kept as a spare (or destroyed when there is no room).
  void KeepAsSpare(Slot& slot);
  void DropSpares();
  // Makes the slot's copy once its size has settled (or on a frame after a
  // resize) and the budget has room.
  void CopyWhenDue(Slot& slot, SDL_Texture* source);
  void Release(Slot& slot);
  // Room for `pixels` more by dropping copies not used this frame, least
  // recently used first.
  bool MakeRoom(std::int64_t pixels);

  SDL_Renderer* m_renderer;
  bool m_enabled;
  CopyableFn m_copyable = nullptr;
  const void* m_copyableContext = nullptr;
  Uint32 m_opaqueFormat = static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  std::array<Slot, static_cast<std::size_t>(kSets * kWays)> m_slots{};
  std::uint64_t m_frame = 1;
  std::uint64_t m_eagerFrame = 0;
  // Pixels of the copies' textures, and of the spares'; both within the
  // budget.
  std::int64_t m_pixels = 0;
  std::int64_t m_sparePixels = 0;
  std::array<Spare, kSpares> m_spares{};
  int m_spareCount = 0;
  std::array<Page, static_cast<std::size_t>(kPages)> m_pages{};
  int m_pageCount = 0;
  std::uint64_t m_made = 0;
  std::uint64_t m_created = 0;
};

}  // namespace platform
