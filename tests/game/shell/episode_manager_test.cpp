// Episodes: chapter numbers within their episode, the chapter scene's
// address, and a chapter whose texts are missing loading no scene.
#include "game/shell/episode_manager.h"

#include <gtest/gtest.h>

#include "tests/game/shell/shell_fixture.h"

namespace {

// Drives the episode manager through numbering, scene addresses, playing and closing, and records
// the listener's calls as short words. Comparing that list checks both which steps happened and
// their order. The fixture boots a framework object with the game root and the manager, and tests
// hand the manager tables of their own through Build.
class Steps : public IEpisodeListener {
 public:
  void OnPreLoadLocalization() override { calls.push_back("pre"); }
  void OnLoadedLocalization(bool result) override { calls.push_back(result ? "texts" : "no texts"); }
  void OnSceneJobDone() override { calls.push_back("scene"); }
  void OnPreUnloadScene() override { calls.push_back("pre-unload"); }
  void OnUnloadedScene() override { calls.push_back("unloaded"); }
  std::vector<std::string> calls;
};

// The components are added while the object is inactive and start together on activation; the two
// steps let the boot settle before a test uses the manager.
class Episodes : public ShellTest {
 protected:
  void SetUp() override {
    platform::GameObject& o = world().CreateInactiveObject("Framework");
    world().AddComponent<OpalFramework>(o);
    world().AddComponent<PomeloGame>(o);
    episodes = &world().AddComponent<EpisodeManager>(o);
    o.SetActive(true);
    m_runtime.Step(2);
  }
  // A table of one chapter whose texts nothing ships.
  void UseUnshippedChapter() {
    PersistentEpisodeData unshipped;
    // 99 is the chapter's ID and 9 its episode. The table has this one row, so 0 is the only
    // position Play can find.
    unshipped.Chapters = {{99, 9, 0, "", "Episode9_Chapter1"}};
    episodes->Build(unshipped);
  }
  EpisodeManager* episodes = nullptr;
};

TEST_F(Episodes, ChaptersAreNumberedWithinTheirEpisodeInTableOrder) {
  PersistentEpisodeData table;
  // In each row the first number is the chapter's ID and the second its episode.
  table.Chapters = {{10, 3, 0, "", "a"}, {11, 3, 0, "", "b"}, {12, 4, 0, "", "c"}, {13, 3, 0, "", "d"}};
  episodes->Build(table);
  EXPECT_EQ(episodes->ToChapterIndex(10), 1u);
  EXPECT_EQ(episodes->ToChapterIndex(11), 2u);
  EXPECT_EQ(episodes->ToChapterIndex(12), 1u);
  // Chapter 13 belongs to episode 3 again, but episode 4 came between, so counting restarts at 1
  // instead of going on to 3. Rows of an episode must stand together to be numbered through.
  EXPECT_EQ(episodes->ToChapterIndex(13), 1u);
  EXPECT_EQ(episodes->ToChapterIndex(99), std::nullopt);
}

TEST_F(Episodes, AChapterSceneLiesInTheFolderBeforeItsLastHyphen) {
  const std::string base = "Assets/Contents/Remote/Town/CutScene/Episode/";
  // Cutting at the last hyphen turns E1-A-C2 into the folder E1-A, not E1. A name without a hyphen
  // is its own folder.
  EXPECT_EQ(CEpisodeSceneLoader::ScenePath("E1-C2"), base + "E1/Scenes/E1-C2");
  EXPECT_EQ(CEpisodeSceneLoader::ScenePath("E1-A-C2"), base + "E1-A/Scenes/E1-A-C2");
  EXPECT_EQ(CEpisodeSceneLoader::ScenePath("Plain"), base + "Plain/Scenes/Plain");
}

TEST_F(Episodes, TheShippedTableLoadsAndAChapterWithoutTextsLoadsNoScene) {
  ASSERT_TRUE(Configure());
  ASSERT_FALSE(episodes->GetChapterTable().empty());
  EXPECT_EQ(episodes->ToChapterIndex(2), 2u);
  // Every shipped chapter has its texts; a chapter of another table, whose
  // texts nothing ships, loads none and no scene.
  UseUnshippedChapter();
  Steps steps;
  episodes->Play(0, &steps);
  m_runtime.Step(5);
  EXPECT_EQ(steps.calls, (std::vector<std::string>{"pre", "no texts"}));
  EXPECT_FALSE(OpalSceneSYS::IsLoading());
  Steps none;
  // Play takes a position, not an ID. Position 99 is past the single row, so nothing starts and
  // the listener hears nothing, although a chapter with ID 99 exists.
  episodes->Play(99, &none);
  m_runtime.Step(2);
  EXPECT_TRUE(none.calls.empty());
  episodes->Clear();
}

TEST_F(Episodes, ClosingTellsTheListenerBeforeAndAfterTheChapterGoes) {
  ASSERT_TRUE(Configure());
  // Comes after Configure, because the configuration pass builds the manager from the shipped
  // table and would replace this row.
  UseUnshippedChapter();
  Steps steps;
  episodes->Play(0, &steps);
  m_runtime.Step(5);
  episodes->Close();
  // The first call arrives before Close returns, the second only after some frames. Both are sent
  // even though no scene was loaded.
  EXPECT_EQ(steps.calls.back(), "pre-unload");
  m_runtime.Step(5);
  EXPECT_EQ(steps.calls, (std::vector<std::string>{"pre", "no texts", "pre-unload", "unloaded"}));
  episodes->Clear();
}

}  // namespace
