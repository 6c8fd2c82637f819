// The episode album's chapter groups and pages over a chapter table of the
// test's own: three chapters per episode, episodes 1 to 9.
#include <gtest/gtest.h>

#include "progression/album/album_rules.h"

namespace {

// UIDs run on across the episodes instead of starting again in each, so episode e holds 3e - 2 to
// 3e: 19 to 21 belong to episode 7 and 22 opens episode 8. The tests' cleared chapters rest on
// this.
std::vector<PersistentChapter> Chapters() {
  std::vector<PersistentChapter> out;
  std::uint32_t uid = 1;
  for (std::uint32_t ep = 1; ep <= 9; ++ep) {
    for (int i = 0; i < 3; ++i, ++uid) out.push_back({uid, ep, uid * 10, "ID_CH_" + std::to_string(uid), "Scene"});
  }
  return out;
}

std::vector<bool> Active(const EpisodeAlbumBook::Page& page) {
  std::vector<bool> out;
  for (const auto& t : page.tabs) out.push_back(t.active);
  return out;
}

TEST(EpisodeAlbum, NoChapterClearedHidesEveryTabAndDisablesBothButtons) {
  EpisodeAlbumBook book(5);
  // False means no chapter was taken in. The book still counts one page, so PageAt(0) can be asked
  // for before anything is cleared.
  EXPECT_FALSE(book.Fill(Chapters(), 0));
  EXPECT_EQ(book.PageMax(), 1);
  const auto page = book.PageAt(0);
  EXPECT_EQ(Active(page), std::vector<bool>(5, false));
  EXPECT_FALSE(page.prevEnabled);
  EXPECT_FALSE(page.nextEnabled);
  EXPECT_FALSE(book.Shows(0, 9));
}

TEST(EpisodeAlbum, ChaptersUpToEpisodeSevenMakeTwoPagesOfFiveTabs) {
  EpisodeAlbumBook book(5);
  ASSERT_TRUE(book.Fill(Chapters(), 19));  // chapter 19 opens episode 7
  EXPECT_EQ(book.LastEpisodeUID(), 7u);
  // Seven episodes over five tabs: page 0 holds episodes 1 to 5, page 1 holds 6 and 7 and leaves
  // three tabs inactive.
  EXPECT_EQ(book.PageMax(), 2);
  const auto first = book.PageAt(0);
  EXPECT_EQ(Active(first), std::vector<bool>(5, true));
  EXPECT_FALSE(first.prevEnabled);
  EXPECT_TRUE(first.nextEnabled);
  const auto second = book.PageAt(1);
  EXPECT_EQ(Active(second), (std::vector<bool>{true, true, false, false, false}));
  // A tab's index counts from 0 through all pages, so the first tab of page 1 has 5 and stands for
  // episode 6.
  EXPECT_EQ(second.tabs[0].index, 5);
  EXPECT_TRUE(second.tabs[0].selected);
  EXPECT_FALSE(second.tabs[1].selected);
  EXPECT_TRUE(second.prevEnabled);
  EXPECT_FALSE(second.nextEnabled);
  // Episode 7 holds only its first cleared chapter.
  ASSERT_EQ(book.Chapters(7).size(), 1u);
  EXPECT_EQ(book.Chapters(7)[0].UID, 19u);
  EXPECT_EQ(book.Chapters(6).size(), 3u);
  EXPECT_TRUE(book.Chapters(8).empty());
}

TEST(EpisodeAlbum, AReopeningTakesInOnlyTheNewChapters) {
  EpisodeAlbumBook book(5);
  book.Fill(Chapters(), 19);
  // Chapter 19 is already in, so asking again for 19 has nothing to add; 22 brings in 20, 21 and
  // 22.
  EXPECT_FALSE(book.NeedsFill(19));
  ASSERT_TRUE(book.NeedsFill(22));
  ASSERT_TRUE(book.Fill(Chapters(), 22));  // the rest of 7 and the first of 8
  EXPECT_EQ(book.LastEpisodeUID(), 8u);
  EXPECT_EQ(book.Chapters(7).size(), 3u);
  EXPECT_EQ(book.Chapters(8).size(), 1u);
  EXPECT_EQ(book.Chapters(1).size(), 3u);  // nothing taken in twice
}

TEST(EpisodeAlbum, AChapterIsFoundByItsUidNotByItsPlace) {
  std::vector<PersistentChapter> table = Chapters();
  table.erase(table.begin() + 4);  // a gap: UID 5 is missing
  // With UID 5 gone, UID 6 sits at index 4, where counting from the UID would give 5. A missing
  // UID gives no index at all, not that of a neighbour.
  EXPECT_EQ(album::ChapterIndexByUID(table, 6), 4);
  EXPECT_EQ(album::ChapterIndexByUID(table, 5), std::nullopt);
  EXPECT_EQ(album::ChapterIndexByUID(table, 1), 0);
}

}  // namespace
