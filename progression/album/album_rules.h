#pragma once
// The episode album's book-keeping, apart from its popup: the cleared
// chapters grouped by episode (grown, never shrunk, as the player clears
// more), the pages of episode tabs, and which tabs a page shows.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "game/shell/story_tables.h"

class EpisodeAlbumBook {
 public:
  // One tab of a page: the episode's table index it stands for.
  struct Tab {
    int index = 0;
    bool active = false;
    bool selected = false;
  };
  struct Page {
    std::vector<Tab> tabs;
    bool prevEnabled = false;
    bool nextEnabled = false;
  };

  explicit EpisodeAlbumBook(int pageViewCount) : m_pageViewCount(pageViewCount < 1 ? 1 : pageViewCount) {}

  // Takes in the chapters up to `lastClearedChapterUID` not taken in yet,
  // in table order; true when any was.
  bool Fill(const std::vector<PersistentChapter>& chapters, std::uint32_t lastClearedChapterUID);
  bool NeedsFill(std::uint32_t lastClearedChapterUID) const { return m_lastChapterUID < lastClearedChapterUID; }

  // Tabs of page p (the first selected) and its page buttons.
  Page PageAt(int p) const;
  int PageMax() const { return m_pageMax; }
  int PageViewCount() const { return m_pageViewCount; }
  std::uint32_t LastEpisodeUID() const { return m_lastEpUID; }
  // An episode by table index is shown while below the last episode taken
  // in (and in the table).
  bool Shows(int episodeIndex, std::size_t episodeCount) const;

  // The cleared chapters of an episode, in table order; empty when none.
  const std::vector<PersistentChapter>& Chapters(std::uint32_t episodeUID) const;

 private:
  int m_pageViewCount;
  int m_pageMax = 1;
  std::uint32_t m_lastChapterUID = 0;
  std::uint32_t m_lastEpUID = 0;
  std::map<std::uint32_t, std::vector<PersistentChapter>> m_chaptersByEpisode;
};

namespace album {

// The table index of the chapter with this UID, looked up by UID (the
// tables are expected in UID order, but a gap must not replay another
// chapter); none when the table has no such chapter.
std::optional<int> ChapterIndexByUID(const std::vector<PersistentChapter>& chapters, std::uint32_t uid);

}  // namespace album
