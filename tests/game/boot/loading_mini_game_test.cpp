// The catch game of the patch screen, played on the shipped template: what
// scores, what is missed, at most one bad block at a time, the character
// held inside the playing width, and the score kept for the next run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/boot/loading_mini_game.h"
#include "platform/content/object_tree.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/preferences.h"
#include "platform/storage/storage.h"
#include "platform/ui/ui_types.h"

namespace fs = std::filesystem;

namespace {

// Every step has this fixed length, so a frame count is a time: 31 frames are about 0.52 s.
constexpr double kFrame = 1.0 / 60.0;

// GoogleTest builds a new fixture, and with it a new runtime and world, for each test. Storage,
// preferences, random numbers, screen and input are reached through static calls and would carry
// over, so SetUp puts them into a known state.
class MiniGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("pomelo_minigame_" + std::to_string(::getpid()));
    // The folder name holds only the process id, so the tests of one run share it and each must
    // start by emptying it.
    fs::remove_all(m_dir);
    platform::Storage::SetDataDir(m_dir);
    // This must follow SetDataDir, so that the preferences come from the emptied folder and no
    // earlier score is found.
    platform::Preferences::Reload();
    platform::Random::Seed(11);
    // The drag distances worked out in the finger test count on this width of 1080.
    platform::Screen::SetSize(1080, 1920);
    platform::Input::Reset();
    platform::RegisterUiTypes();
    RegisterMiniGameTypes();
  }
  void TearDown() override {
    platform::Input::Reset();
    platform::Preferences::Reload();
    platform::Storage::ClearDataDirOverride();
    fs::remove_all(m_dir);
  }

  // The mini game's canvas out of the shipped patch scene.
  MiniGame& Load() {
    std::ifstream in(fs::path(POMELO_SOURCE_DIR) / "content/scenes/patch.json");
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json scene = nlohmann::json::parse(text.str());
    nlohmann::json doc = {{"objects", nlohmann::json::array()}};
    for (const auto& object : scene["objects"]) {
      // Only top-level objects are compared by name; a canvas moved under another object would not
      // be found.
      if (object["name"] == "MiniGameCanvas") doc["objects"].push_back(object);
    }
    // The atlas binders that give the looks their sprites need the
    // framework's resource facade; the game's rules do not (the patch road
    // test checks the looks).
    std::function<void(nlohmann::json&)> unbind = [&](nlohmann::json& o) {
      if (o.contains("components")) {
        auto& components = o["components"];
        // erase answers the iterator after the removed element, so the loop steps forward itself
        // only when it keeps a component.
        for (auto it = components.begin(); it != components.end();) {
          it = (*it)["type"] == "AtlasedSpriteBinder" ? components.erase(it) : it + 1;
        }
      }
      if (o.contains("children")) {
        for (auto& child : o["children"]) unbind(child);
      }
    };
    for (auto& object : doc["objects"]) unbind(object);
    platform::World& world = m_rt.GetWorld();
    const platform::ObjectTreeResult made = platform::LoadObjectTree(world, doc, "patch.json", world.ActiveScene());
    // An ASSERT cannot be used in a function that returns a value, so a failed load is reported
    // here and the at(0) below throws if no root was made.
    EXPECT_TRUE(made.ok) << made.error;
    std::vector<MiniGame*> games = made.roots.at(0)->GetComponentsInChildren<MiniGame>();
    EXPECT_EQ(games.size(), 1u);
    // One frame runs before the game is handed out, so the tests look at the state after the
    // components' first frame. A second Load in one test adds another canvas to the same world.
    m_rt.StepWithDelta(kFrame);
    return *games.front();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_rt.StepWithDelta(kFrame);
  }
  static platform::RectTransform& RectOf(platform::Component& c) {
    return *c.GetGameObject().GetComponent<platform::RectTransform>();
  }
  static platform::Text& HighScore(MiniGame& game) {
    // The path follows the object names in the scene file and no step is checked for null, so a
    // rename there has to be repeated here.
    return *game.GetGameObject().FindChild("ScoreUI")->FindChild("ScoreBG")->FindChild("HighScore")->GetComponent<platform::Text>();
  }
  static platform::Text& ScoreText(MiniGame& game) {
    return *game.GetGameObject().FindChild("ScoreUI")->FindChild("ScoreBG")->FindChild("Score")->GetComponent<platform::Text>();
  }
  // Puts a falling block of `kind` on the character's catch area (or far
  // from it) for the next frame.
  static void Place(MiniGame& game, int kind, bool onThePlayer) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_FALSE(game.ActiveBlocks().empty());
    // Takes the last block in the list, so a test that means a particular block should call this
    // while just one is active.
    MiniGameBlock& block = *game.ActiveBlocks().back().Get();
    block.SetBlockIndex(kind);
    const glm::vec2 catcher = RectOf(*game.Player()).AnchoredPosition();
    RectOf(block).SetAnchoredPosition(onThePlayer ? catcher + glm::vec2(0.0f, 60.0f) : glm::vec2(-500.0f, 300.0f));
  }

  platform::Runtime m_rt;
  fs::path m_dir;
};

TEST_F(MiniGameTest, CatchesScoreAndTheLastScoreIsTheNextHighScore) {
  MiniGame& game = Load();
  EXPECT_FALSE(HighScore(game).GetGameObject().ActiveSelf()) << "no score kept yet: 0 hides the high score";
  EXPECT_EQ(ScoreText(game).GetText(), "0");
  ASSERT_NE(game.PoolTrans(), nullptr);
  EXPECT_EQ(game.PoolTrans()->Name(), "Pool");
  EXPECT_EQ(game.PoolTrans()->SiblingIndex(), 0);
  EXPECT_FALSE(game.PoolTrans()->ActiveSelf());

  game.PlayGame();
  // 30 frames would end right at 0.5 s, where rounding could decide; the 31st goes clearly past
  // it.
  Frames(31);  // the first block comes 0.5 s after the start
  ASSERT_EQ(game.ActiveBlocks().size(), 1u);
  Place(game, 2, true);
  Frames(1);
  EXPECT_EQ(game.Score(), 20);
  EXPECT_EQ(ScoreText(game).GetText(), "20");
  EXPECT_TRUE(game.ActiveBlocks().empty());
  EXPECT_TRUE(game.Player()->happyAnimCurve.isPlaying);

  Frames(40);
  ASSERT_FALSE(game.ActiveBlocks().empty());
  Place(game, 0, true);
  Frames(1);
  // The 20 points from the first catch less 100 give -80.
  EXPECT_EQ(game.Score(), -80) << "the bad kind costs 100, and a score may go below 0";
  ASSERT_EQ(game.Smokes().size(), 1u);
  EXPECT_TRUE(game.Player()->sadAnimCurve.isPlaying);
  // 25 frames are about 0.42 s, longer than the smoke lasts.
  Frames(25);
  EXPECT_TRUE(game.Smokes().empty()) << "a smoke lives 0.3 s, then goes back to its pool";

  game.EndGame();
  EXPECT_FALSE(game.IsPlaying());
  EXPECT_EQ(platform::Preferences::GetInt(MiniGame::LOADING_MINIGAME_SCORE), -80);
  // Ending twice, or a game never played, stores nothing more.
  platform::Preferences::SetInt(MiniGame::LOADING_MINIGAME_SCORE, 5);
  // The game's own score is still -80, so a second store would overwrite the 5 set above.
  game.EndGame();
  EXPECT_EQ(platform::Preferences::GetInt(MiniGame::LOADING_MINIGAME_SCORE), 5);

  platform::Preferences::SetInt(MiniGame::LOADING_MINIGAME_SCORE, -80);
  platform::Preferences::Reload();
  MiniGame& next = Load();
  // Only a stored 0 hides the label; a negative score is shown like any other.
  EXPECT_TRUE(HighScore(next).GetGameObject().ActiveSelf());
  EXPECT_EQ(HighScore(next).GetText(), "-80");
}

TEST_F(MiniGameTest, AMissedBlockCostsNothingAndBlocksComeFromThePool) {
  MiniGame& game = Load();
  game.PlayGame();
  Frames(31);
  ASSERT_EQ(game.ActiveBlocks().size(), 1u);
  // The pointer is kept to recognise the same block later, first in the pool and then falling
  // again.
  MiniGameBlock* first = game.ActiveBlocks().front().Get();
  Place(game, 3, false);
  // Overrides the height Place has just set: one unit below minY counts as missed on the next
  // frame.
  RectOf(*first).SetAnchoredPosition({-500.0f, MiniGameBlock::minY - 1.0f});
  Frames(1);
  EXPECT_EQ(game.Score(), 0);
  // Looks for this block alone rather than for an empty list, since a newer one may already be
  // falling.
  EXPECT_EQ(std::count_if(game.ActiveBlocks().begin(), game.ActiveBlocks().end(),
                          [first](const auto& ref) { return ref.Get() == first; }),
            0);
  EXPECT_EQ(first->GetGameObject().Parent(), game.PoolTrans());
  EXPECT_FALSE(first->GetGameObject().ActiveSelf());
  Frames(40);  // the next block is the recycled copy
  ASSERT_FALSE(game.ActiveBlocks().empty());
  EXPECT_EQ(game.ActiveBlocks().front().Get(), first);
  EXPECT_TRUE(first->GetGameObject().ActiveInHierarchy());
}

TEST_F(MiniGameTest, NeverTwoBadBlocksFallAtOnce) {
  MiniGame& game = Load();
  // Without a catch area each block stays active until it drops out at the bottom, which gives bad
  // blocks the best chance to overlap.
  game.Player()->collTrans = nullptr;  // nothing is caught
  game.PlayGame();
  int most = 0;
  int blocks = 0;
  // 1800 frames, or 30 seconds of play.
  for (int frame = 0; frame < 60 * 30; ++frame) {
    Frames(1);
    int bad = 0;
    for (const auto& ref : game.ActiveBlocks()) bad += ref.Get()->BlockIndex == 0 ? 1 : 0;
    most = std::max(most, bad);
    blocks = std::max(blocks, static_cast<int>(game.ActiveBlocks().size()));
  }
  // Exactly 1, not at most 1: a run in which no bad block appeared would prove nothing.
  EXPECT_EQ(most, 1);
  EXPECT_GT(blocks, 2) << "several blocks fall at a time";
  EXPECT_EQ(game.Score(), 0);
}

TEST_F(MiniGameTest, TheCharacterFollowsTheFingerInsideThePlayingWidth) {
  MiniGame& game = Load();
  game.PlayGame();
  Frames(30);  // the show animation ends first
  MiniGamePlayer& player = *game.Player();
  // Kept to show at the end that dragging moves the character sideways only.
  const float y = RectOf(player).AnchoredPosition().y;
  // The first touch only sets the point that the next move is measured from.
  platform::Input::SetTouches({platform::Touch{0, platform::TouchPhase::Began, {540.0f, 300.0f}}});
  Frames(1);
  platform::Input::SetTouches({platform::Touch{0, platform::TouchPhase::Moved, {550.0f, 300.0f}}});
  Frames(1);
  // 10 px of a 1080 px screen: 10/1080*1920 units of drag, times 800 per second.
  EXPECT_NEAR(RectOf(player).AnchoredPosition().x, 10.0f / 1080.0f * 1920.0f * 800.0f * kFrame, 0.5f);
  for (float x : {1080.0f, 0.0f}) {
    for (int i = 0; i < 20; ++i) {
      // The finger jumps between one edge and the middle. By the same sum a jump of 540 px asks
      // for 12800 units in one frame, so the character is driven against both limits in turn.
      platform::Input::SetTouches({platform::Touch{0, platform::TouchPhase::Moved, {i % 2 == 0 ? x : 540.0f, 300.0f}}});
      Frames(1);
      const float at = RectOf(player).AnchoredPosition().x;
      EXPECT_GE(at, MiniGameConst::MIN_X);
      EXPECT_LE(at, MiniGameConst::MAX_X);
    }
  }
  EXPECT_FLOAT_EQ(RectOf(player).AnchoredPosition().y, y);
  platform::Input::SetTouches({platform::Touch{0, platform::TouchPhase::Ended, {540.0f, 300.0f}}});
  Frames(1);
  // Lifting the finger must end the drag, or the flag would stay set with no touch on the screen.
  EXPECT_FALSE(player.isMouseDown);
}

}  // namespace
