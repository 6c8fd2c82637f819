/*
 * Files cleared chapters under their episodes and derives from the highest episode reached which
 * tabs, page buttons and details may be shown. Until Fill has taken in a chapter, every tab is
 * inactive.
 */
#include "progression/album/album_rules.h"

bool EpisodeAlbumBook::Fill(const std::vector<PersistentChapter>& chapters, std::uint32_t lastClearedChapterUID) {
  std::uint32_t lastEpisode = 0;
  bool added = false;
  for (const PersistentChapter& c : chapters) {
    // Stopping here relies on the table being in ascending UID order.
    if (c.UID > lastClearedChapterUID) break;
    lastEpisode = c.EpisodeUID;
    // Filed by an earlier call; adding it again would list it twice.
    if (c.UID <= m_lastChapterUID) continue;
    m_chaptersByEpisode[c.EpisodeUID].push_back(c);
    m_lastChapterUID = c.UID;
    added = true;
  }
  // A refill that adds nothing keeps the episodes already shown.
  if (lastEpisode > m_lastEpUID) m_lastEpUID = lastEpisode;
  // Rounds up: 7 episodes at 3 tabs a page give (7 - 1) / 3 + 1 = 3 pages.
  m_pageMax = (static_cast<int>(m_lastEpUID) - 1) / m_pageViewCount + 1;
  return added;
}

EpisodeAlbumBook::Page EpisodeAlbumBook::PageAt(int p) const {
  Page page;
  const int first = p * m_pageViewCount;
  for (int i = 0; i < m_pageViewCount; ++i) {
    // Indices start at 0 and episode UIDs are taken to start at 1: with last episode 4 and 3 tabs,
    // page 1 holds indices 3 to 5 and only 3 is active.
    page.tabs.push_back(Tab{first + i, first + i < static_cast<int>(m_lastEpUID), i == 0});
  }
  page.prevEnabled = p > 0;
  page.nextEnabled = p < m_pageMax - 1;
  return page;
}

bool EpisodeAlbumBook::Shows(int episodeIndex, std::size_t episodeCount) const {
  return episodeIndex >= 0 && static_cast<std::size_t>(episodeIndex) < episodeCount &&
         episodeIndex < static_cast<int>(m_lastEpUID);
}

const std::vector<PersistentChapter>& EpisodeAlbumBook::Chapters(std::uint32_t episodeUID) const {
  static const std::vector<PersistentChapter> kNone;
  const auto it = m_chaptersByEpisode.find(episodeUID);
  return it != m_chaptersByEpisode.end() ? it->second : kNone;
}

namespace album {

std::optional<int> ChapterIndexByUID(const std::vector<PersistentChapter>& chapters, std::uint32_t uid) {
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    if (chapters[i].UID == uid) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace album
