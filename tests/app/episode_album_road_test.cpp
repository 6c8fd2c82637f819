// The episode album in the shipped game: the town's album opener (what the
// HUD's album button runs) spawns the shipped album over the town, with the
// first episode chosen and its cleared chapters listed; a tab shows the
// next episode's, and the close button gives the HUD back.
#include "tests/app/drawn_town_fixture.h"
#include "tests/app/episode_album_kit.h"

namespace {

class EpisodeAlbumRoad : public drawn_town::DrawnTown {};

std::vector<std::string> RowNames(const TownEpisodeAlbum_UICtrl& album) {
  std::vector<std::string> out;
  for (const TownEpisodeAlbumPiece_UICtrl* row : album.Rows()) out.push_back(row->NameText->GetText());
  return out;
}

}  // namespace

TEST_F(EpisodeAlbumRoad, TheOpenerShowsTheShippedAlbumWhoseTabsAndCloseAreClickedWithTheMouse) {
  PomeloGame::MyUserInfo().ChapterID = 3;  // three chapters cleared: two of episode 1, one of episode 2
  TownEpisodeAlbum_UICtrl* album = episode_album_kit::OpenAlbum(road);
  ASSERT_NE(album, nullptr) << "the album never opened";
  ASSERT_EQ(album->Tabs.size(), 5u);
  EXPECT_EQ(album->Tabs[0]->NumText->GetText(), "Ep.1");
  EXPECT_EQ(album->Tabs[1]->NumText->GetText(), "2");
  EXPECT_TRUE(album->Tabs[1]->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(album->EpNumText->GetText(), "Episode 1");
  EXPECT_FALSE(album->EpNameText->GetText().empty());
  EXPECT_EQ(album->EpNameText->GetText().rfind("#", 0), std::string::npos) << "the name is looked up";
  ASSERT_EQ(album->Rows().size(), 2u);
  for (const std::string& name : RowNames(*album)) EXPECT_EQ(name.rfind("#", 0), std::string::npos) << name;
  Draw("episode_album_shipped");
  const glm::vec3 row = ColourAt(*album->Rows()[0]->NameText);
  EXPECT_GT(row.r + row.g + row.b, 1.5f) << "the chapter's row is drawn on its light plate";

  Click(*album->Tabs[1]->SelectBtn);
  EXPECT_EQ(album->SelectedTab(), 1);
  EXPECT_EQ(album->Tabs[1]->NumText->GetText(), "Ep.2");
  EXPECT_EQ(album->EpNumText->GetText(), "Episode 2");
  EXPECT_EQ(album->Rows().size(), 1u);
  Draw("episode_album_shipped_second");

  Click(*album->CloseBtn);
  ASSERT_TRUE(road.StepUntil([&] {
    const TownEpisodeAlbum_UICtrl* a = road.Find<TownEpisodeAlbum_UICtrl>();
    return (a == nullptr || !a->GetGameObject().ActiveInHierarchy()) && HudReady();
  }, 600)) << "the HUD never came back";
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}
