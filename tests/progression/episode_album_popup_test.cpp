// The episode album popup over a story of eight episodes of two chapters
// each, a page of five tabs: the cleared chapters' episodes as tabs, pages,
// the selected episode's rows (reused between episodes) and the replay of a
// chapter; drawn on SDL's offscreen driver and paged with the mouse.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/event_system.h"
#include "platform/world/camera.h"
#include "progression/album/episode_album_popup.h"
#include "tests/progression/witch_world_fixture.h"
#include "tests/support/drawn_kit.h"

namespace {

// The window's size. The height also goes into the mouse positions that Click works out, so both
// must use the same value.
constexpr int kWidth = 360;
constexpr int kHeight = 640;

// Gives the tests a story held by the episode manager and an album put together in code, with
// readers that turn its tabs and rows into short texts to compare.
class EpisodeAlbumPopup : public witch_test::WitchWorldScreen {
 protected:
  void SetUp() override {
    WitchWorldScreen::SetUp();
    // The manager sits on the framework's own object and gets two frames to come up before its
    // instance is asked for.
    world().AddComponent<EpisodeManager>(PomeloGame::FW()->GetGameObject());
    Frames(2);
    ASSERT_TRUE(EpisodeManager::__IsExist());
    PersistentEpisodeData story;
    for (std::uint32_t e = 1; e <= 8; ++e) {
      story.Episodes.push_back({e, "ID_EP_" + std::to_string(e), "Ep" + std::to_string(e)});
      for (std::uint32_t c = 0; c < 2; ++c) {
        // Two chapters per episode with UIDs running on: episode 7 has 13 and 14, episode 8 has 15
        // and 16. The tests' ChapterID values are picked from this.
        const std::uint32_t uid = (e - 1) * 2 + c + 1;
        story.Chapters.push_back({uid, e, uid * 10, "ID_CHAPTER_" + std::to_string(uid), "Ep-" + std::to_string(uid)});
      }
    }
    EpisodeManager::FW()->Build(story);
  }

  // Makes an object with a flat coloured image, so that each part of the album can be told apart
  // in the drawn pages.
  platform::GameObject& Face(platform::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                             glm::vec4 colour) {
    platform::GameObject& o = Obj(parent, name, pos, size);
    world().AddComponent<platform::Image>(o).SetColor(colour);
    return o;
  }
  // The two panels lie in the same place and the album shows one of them. The button is on the
  // parent object, not on a panel, so it can still be clicked while the disabled panel shows.
  TownEpisodeAlbumPageBtn_UICtrl& PageButton(platform::GameObject& root, const std::string& name, float x) {
    platform::GameObject& o = Face(root, name, {x, -250.0f}, {60.0f, 40.0f}, {0.4f, 0.4f, 0.45f, 1.0f});
    auto& b = world().AddComponent<TownEpisodeAlbumPageBtn_UICtrl>(o);
    b.SelectBtn = &world().AddComponent<platform::Button>(o);
    b.EnablePanel = &Face(o, "On", {0.0f, 0.0f}, {52.0f, 32.0f}, {0.3f, 0.7f, 0.4f, 1.0f});
    b.DisablePanel = &Face(o, "Off", {0.0f, 0.0f}, {52.0f, 32.0f}, {0.6f, 0.6f, 0.6f, 1.0f});
    return b;
  }
  // The album: five tabs across the top, the episode's header, a list of
  // rows under it and the page buttons at the bottom.
  TownEpisodeAlbum_UICtrl& MakeAlbum() {
    // Created inactive, so that the album does not start running before all its references below
    // are set.
    platform::GameObject& root = world().CreateInactiveObject("EpisodeAlbum");
    auto& rt = world().AddComponent<platform::RectTransform>(root);
    rt.SetAnchorMin({0.0f, 0.0f});
    rt.SetAnchorMax({1.0f, 1.0f});
    world().AddComponent<platform::Canvas>(root);
    world().AddComponent<platform::GraphicRaycaster>(root);
    world().AddComponent<platform::Image>(root).SetColor({0.98f, 0.93f, 0.86f, 1.0f});
    auto& album = world().AddComponent<TownEpisodeAlbum_UICtrl>(root);
    for (int i = 0; i < 5; ++i) {
      // Tabs stand 65 apart from -130 to 130, and a width of 58 leaves a gap of 7 between them.
      // They are added from left to right, so Tabs[i] is the i-th tab on the page.
      platform::GameObject& o = Face(root, "Tab" + std::to_string(i), {-130.0f + 65.0f * i, 270.0f}, {58.0f, 40.0f},
                                     {0.55f, 0.3f, 0.4f, 1.0f});
      auto& tab = world().AddComponent<TownEpisodeAlbumTab_UICtrl>(o);
      tab.SelectBtn = &world().AddComponent<platform::Button>(o);
      tab.NumText = &Label(o, "Num", {0.0f, 0.0f}, {58.0f, 30.0f});
      album.Tabs.emplace_back(&tab);
    }
    album.EpImage = &world().AddComponent<platform::Image>(Obj(root, "Picture", {-110.0f, 180.0f}, {100.0f, 80.0f}));
    album.EpNumText = &Label(root, "EpNum", {50.0f, 200.0f}, {200.0f, 30.0f});
    album.EpNameText = &Label(root, "EpName", {50.0f, 165.0f}, {200.0f, 30.0f});
    platform::GameObject& close = Face(root, "Close", {150.0f, 300.0f}, {36.0f, 36.0f}, {0.8f, 0.2f, 0.2f, 1.0f});
    album.CloseBtn = &world().AddComponent<platform::Button>(close);
    platform::GameObject& content = Obj(root, "Content", {0.0f, 0.0f}, {300.0f, 260.0f});
    album.ChapterContent = platform::FindRectTransform(content);
    platform::GameObject& row = Face(content, "Row", {0.0f, 90.0f}, {280.0f, 44.0f}, {0.95f, 0.8f, 0.55f, 1.0f});
    auto& piece = world().AddComponent<TownEpisodeAlbumPiece_UICtrl>(row);
    piece.NumText = &Label(row, "Num", {-110.0f, 0.0f}, {40.0f, 30.0f});
    piece.NameText = &Label(row, "Name", {10.0f, 0.0f}, {180.0f, 30.0f});
    piece.PlayButton = &world().AddComponent<platform::Button>(
        Face(row, "Play", {115.0f, 0.0f}, {40.0f, 34.0f}, {0.2f, 0.6f, 0.9f, 1.0f}));
    // The pattern for the rows is a live object inside the content, not a separate asset. It is
    // not listed in Rows(), which stays empty when no chapter is cleared.
    album.PiecePrefab = &piece;
    album.PrevPageBtn = &PageButton(root, "Prev", -120.0f);
    album.NextPageBtn = &PageButton(root, "Next", 120.0f);
    // One active frame lets the finished album start up; it is then hidden again, so that OpenUI()
    // is what brings it up in the tests.
    world().SetActive(root, true);
    Frames(1);
    world().SetActive(root, false);
    return album;
  }
  // A hidden tab reads as "-", so a text left over from an earlier page cannot pass for a shown
  // one.
  std::vector<std::string> TabTexts(const TownEpisodeAlbum_UICtrl& album) {
    std::vector<std::string> out;
    for (const auto& t : album.Tabs) out.push_back(t->GetGameObject().ActiveSelf() ? t->NumText->GetText() : "-");
    return out;
  }
  // Joins the number a row shows and its chapter's UID. The number is the place within the
  // episode, so "1:13" is the first row of episode 7 holding chapter 13.
  std::vector<std::string> RowTexts(const TownEpisodeAlbum_UICtrl& album) {
    std::vector<std::string> out;
    for (const TownEpisodeAlbumPiece_UICtrl* r : album.Rows()) out.push_back(r->NumText->GetText() + ":" + std::to_string(r->Chapter().UID));
    return out;
  }
};

TEST_F(EpisodeAlbumPopup, ChaptersClearedIntoEpisodeSevenMakeTwoPagesOfTabs) {
  PomeloGame::MyUserInfo().ChapterID = 13;  // the first chapter of episode 7
  TownEpisodeAlbum_UICtrl& album = MakeAlbum();
  album.OpenUI();
  Frames(5);
  ASSERT_TRUE(album.GetGameObject().ActiveSelf());
  EXPECT_EQ(album.PageMax(), 2);
  // Only the selected tab carries the "Ep." prefix, so these texts check the selection as well as
  // the episodes.
  EXPECT_EQ(TabTexts(album), (std::vector<std::string>{"Ep.1", "2", "3", "4", "5"}));
  EXPECT_FALSE(album.PrevPageBtn->EnablePanel->ActiveSelf());
  EXPECT_TRUE(album.NextPageBtn->EnablePanel->ActiveSelf());
  EXPECT_EQ(album.EpNumText->GetText(), "Episode 1");
  EXPECT_EQ(RowTexts(album), (std::vector<std::string>{"1:1", "2:2"}));

  album.NextPageBtn->SelectBtn->OnClick().Invoke();
  // Turning the page selects its first tab, here episode 6. The texts are read without a frame in
  // between, so the click must update them at once.
  EXPECT_EQ(TabTexts(album), (std::vector<std::string>{"Ep.6", "7", "-", "-", "-"}));
  EXPECT_TRUE(album.PrevPageBtn->EnablePanel->ActiveSelf());
  EXPECT_FALSE(album.NextPageBtn->EnablePanel->ActiveSelf());
  album.NextPageBtn->SelectBtn->OnClick().Invoke();  // only looks disabled
  // With two pages, 1 is the last index. The album itself has to refuse the step beyond it, as the
  // button does not.
  EXPECT_EQ(album.PageIndex(), 1);

  // Episode 7 has one cleared chapter so far, numbered by its place.
  album.Tabs[1]->SelectBtn->OnClick().Invoke();
  EXPECT_EQ(TabTexts(album), (std::vector<std::string>{"6", "Ep.7", "-", "-", "-"}));
  EXPECT_EQ(album.EpNumText->GetText(), "Episode 7");
  EXPECT_EQ(RowTexts(album), (std::vector<std::string>{"1:13"}));
  // Episodes 1 and 6 need two rows each and episode 7 one, so two rows made in all is enough.
  EXPECT_EQ(album.RowsMade(), 2u) << "the rows of episode 6 were reused";

  // Two more chapters cleared: reopening takes in only those, and episode 8.
  album.CloseUI();
  Frames(5);
  // Takes in 14, the second chapter of episode 7, and 15, the first of episode 8, which adds a
  // third tab to page 2.
  PomeloGame::MyUserInfo().ChapterID = 15;
  album.OpenUI();
  Frames(5);
  album.NextPageBtn->SelectBtn->OnClick().Invoke();
  EXPECT_EQ(TabTexts(album), (std::vector<std::string>{"Ep.6", "7", "8", "-", "-"}));
  album.Tabs[2]->SelectBtn->OnClick().Invoke();
  EXPECT_EQ(RowTexts(album), (std::vector<std::string>{"1:15"}));
}

TEST_F(EpisodeAlbumPopup, NoClearedChapterHidesEveryTabAndFillsNoDetail) {
  PomeloGame::MyUserInfo().ChapterID = 0;
  TownEpisodeAlbum_UICtrl& album = MakeAlbum();
  album.OpenUI();
  Frames(5);
  EXPECT_EQ(TabTexts(album), std::vector<std::string>(5, "-"));
  EXPECT_FALSE(album.PrevPageBtn->EnablePanel->ActiveSelf());
  EXPECT_FALSE(album.NextPageBtn->EnablePanel->ActiveSelf());
  EXPECT_TRUE(album.Rows().empty());
  // With no tab to select, the episode's header must stay empty too.
  EXPECT_EQ(album.EpNumText->GetText(), "");
}

TEST_F(EpisodeAlbumPopup, AReplayHoldsTheTownInCutSceneStateUntilItsSceneHasGone) {
  MakeTown();
  PomeloGame::MyUserInfo().ChapterID = 4;
  TownEpisodeAlbum_UICtrl& album = MakeAlbum();
  album.OpenUI();
  Frames(5);
  // The listener is called by hand in the order a replay would go through, so no play button is
  // pressed and no scene is loaded.
  TownEpisodeAlbumPiece_UICtrl::CEpisodeListener& replay = TownEpisodeAlbumPiece_UICtrl::EpisodeListener();
  // Looks at the one flag, since the town may have others set, and reads it afresh on each call.
  const auto cutScene = [this] { return (Town().StateFlags() & TownStateFlag::CUTSCENE) != 0; };
  replay.OnPreLoadLocalization();
  EXPECT_TRUE(cutScene());
  // A failed load must lift the state that the step before had set; no later call would come to do
  // it, and the town would stay in the cutscene.
  replay.OnLoadedLocalization(false);  // the chapter's texts did not come: no replay
  EXPECT_FALSE(cutScene());
  replay.OnPreLoadLocalization();
  replay.OnLoadedLocalization(true);
  replay.OnSceneJobDone();
  // The scene's job being done does not end the replay: the state has to last until the scene is
  // unloaded.
  EXPECT_TRUE(cutScene());
  replay.OnPreUnloadScene();
  replay.OnUnloadedScene();
  EXPECT_FALSE(cutScene());
  EXPECT_TRUE(album.GetGameObject().ActiveSelf()) << "the album stays for the replay";
}

// Runs the same album in a drawn window with a camera and an event system, so that clicks go by
// screen position to whatever lies there, instead of calling a button's handler directly.
class EpisodeAlbumRender : public drawn_kit::TDrawnScreen<EpisodeAlbumPopup> {
 protected:
  void SetUp() override {
    // The screen's state is shared between tests, so it is reset before the setup and again after
    // the backend has gone.
    platform::Screen::Reset();
    EpisodeAlbumPopup::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWindow(kWidth, kHeight));
    platform::GameObject& eye = world().CreateObject("MainCamera");
    eye.SetTag("MainCamera");
    world().AddComponent<platform::Camera>(eye).SetOrthographic(true);
    AddEventSystem();
    Frames(1);
  }
  void TearDown() override {
    backend.reset();
    platform::Screen::Reset();
    EpisodeAlbumPopup::TearDown();
  }
  void Click(const platform::Component& c) {
    // Aims at the widget's centre, so a page button's controller serves as well as its Button:
    // both are on one object. The frames that follow let the album answer before the caller checks
    // it.
    drawn_kit::PushLeftClick(drawn_kit::Centre(c, kHeight));
    Frames(5);
  }
};

TEST_F(EpisodeAlbumRender, TheAlbumIsDrawnAndPagedAndItsTabsPickedWithTheMouse) {
  PomeloGame::MyUserInfo().ChapterID = 13;
  TownEpisodeAlbum_UICtrl& album = MakeAlbum();
  album.OpenUI();
  Frames(5);
  Draw("episode_album_page1");
  Click(*album.Tabs[2]);
  EXPECT_EQ(album.EpNumText->GetText(), "Episode 3");
  EXPECT_EQ(album.SelectedTab(), 2);
  Click(*album.NextPageBtn);
  EXPECT_EQ(album.PageIndex(), 1);
  // Tabs are picked by their place on the page: on page index 1 the second tab is 5 + 2, episode
  // 7.
  Click(*album.Tabs[1]);
  EXPECT_EQ(album.EpNumText->GetText(), "Episode 7");
  Draw("episode_album_page2");
  Click(*album.CloseBtn);
  EXPECT_FALSE(album.GetGameObject().ActiveSelf());
}

}  // namespace
