#pragma once
// A FreeType library whose memory comes from a BlockPool: a glyph loaded
// or rendered at a size first met during play (its bitmap, the outline
// loader's arrays, the hinting context a new size makes) takes kept
// blocks, not the heap. Both users of FreeType (the font library's
// measuring faces and the glyph cache's drawing faces) make theirs here.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_SYSTEM_H

#include "platform/ui/block_pool.h"

namespace platform {

class FreeTypeMemory {
 public:
  FreeTypeMemory();
  FreeTypeMemory(const FreeTypeMemory&) = delete;
  FreeTypeMemory& operator=(const FreeTypeMemory&) = delete;

  // What FT_Init_FreeType does, with this memory; null when it fails. The
  // library must be done (FT_Done_Library) before this memory goes.
  FT_Library NewLibrary();
  // Free blocks kept ahead again: a face just opened keeps some for good.
  void TopUp();

 private:
  BlockPool m_pool;
  FT_MemoryRec_ m_record{};
};

}  // namespace platform
