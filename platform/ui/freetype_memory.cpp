#include "platform/ui/freetype_memory.h"

namespace platform {

FreeTypeMemory::FreeTypeMemory() {
  // FreeType zeroes what it needs zeroed itself.
  m_record.user = &m_pool;
  m_record.alloc = [](FT_Memory m, long size) -> void* {
    return static_cast<BlockPool*>(m->user)->Allocate(static_cast<std::size_t>(size));
  };
  m_record.free = [](FT_Memory m, void* block) { static_cast<BlockPool*>(m->user)->Free(block); };
  m_record.realloc = [](FT_Memory m, long, long size, void* block) -> void* {
    return static_cast<BlockPool*>(m->user)->Reallocate(block, static_cast<std::size_t>(size));
  };
  TopUp();
}

FT_Library FreeTypeMemory::NewLibrary() {
  FT_Library library = nullptr;
  if (FT_New_Library(&m_record, &library) != 0) return nullptr;
  FT_Add_Default_Modules(library);
  FT_Set_Default_Properties(library);
  return library;
}

void FreeTypeMemory::TopUp() {
  // A glyph's bitmap at the sizes screens use fits 16 KiB, and loading a
  // glyph with more points than any before grows the loader's arrays side
  // by side: free blocks of each class up to there are kept.
  m_pool.Reserve(4 * 1024, 6);
  m_pool.Reserve(16 * 1024, 2);
}

}  // namespace platform
