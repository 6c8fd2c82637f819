#pragma once
// PENDING stand-ins for framework services the game root calls that have not
// landed yet. Each is the least the root needs and names the real service it
// waits for; swap the calls when that service exists and delete this file.
#include <vector>

#include "game/shell/story_tables.h"

// For `EpisodeManager::FW()->GetChapterTable()` (the episode manager).
class PendingEpisodeChapters {
 public:
  static const std::vector<PersistentChapter>& GetChapterTable() { return m__chapters; }
  static void SetChapterTable(std::vector<PersistentChapter> chapters) { m__chapters = std::move(chapters); }
  static void __Reset() { m__chapters.clear(); }

 private:
  static inline std::vector<PersistentChapter> m__chapters;
};
