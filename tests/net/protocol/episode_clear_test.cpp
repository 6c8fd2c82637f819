// A chapter recorded as seen through the episode manager: the server's
// answer reaches its caller, an error shows its message box first, and the
// protocol facade installs the server operation.
#include <gtest/gtest.h>

#include "game/shell/episode_manager.h"
#include "net/protocol/pomelo_rpc.h"
#include "tests/net/protocol/fixture.h"

namespace {

using game_framework::BoxKind;

class EpisodeClear : public ProtocolTest {
 protected:
  void SetUp() override {
    ResetAll(&content);
    const auto withEpisodes = [](platform::World& w, platform::GameObject& o) {
      w.AddComponent<EpisodeManager>(o);
      w.AddComponent<PomeloRPC>(o);
    };
    ASSERT_TRUE(game_framework::Boot(runtime, withEpisodes));
  }
  void TearDown() override {
    EpisodeManager::__SetClearChapterOperation(nullptr);
    ProtocolTest::TearDown();
  }

  // Asks for the clear and steps until it answered; none when it did not.
  std::optional<bool> Request(int frames = 10) {
    auto answer = std::make_shared<std::optional<bool>>();
    EpisodeManager::FW()->RequestClearChapter([answer](bool ok) { *answer = ok; });
    runtime.Step(frames);
    return *answer;
  }
};

platform::Routine Answering(ClearChapterAnswer answer, VoidDelegate<ClearChapterAnswer> cb) {
  co_yield platform::WaitNextFrame{};
  if (cb) cb(answer);
}

}  // namespace

TEST_F(EpisodeClear, TheAnswerReachesTheCallerAndAnErrorShowsItsBoxFirst) {
  const struct {
    ClearChapterAnswer answer;
    const char* box;
  } cases[] = {
      {ClearChapterAnswer::INVALID_CHAPTER, "#ID_EPISODE_DB_SAVE_FAILD_INVALID_CHAPTER"},
      {ClearChapterAnswer::FAILED, "#ID_EPISODE_DB_SAVE_FAILD"},
  };
  for (const auto& c : cases) {
    EpisodeManager::__SetClearChapterOperation(
        [answer = c.answer](VoidDelegate<ClearChapterAnswer> cb) { return Answering(answer, std::move(cb)); });
    auto answer = std::make_shared<std::optional<bool>>();
    EpisodeManager::FW()->RequestClearChapter([answer](bool ok) { *answer = ok; });
    runtime.Step(10);
    EXPECT_FALSE(answer->has_value()) << c.box << ": the box is still up";
    ASSERT_EQ(game_framework::OpenBoxes(BoxKind::Message, c.box), 1) << c.box;
    ASSERT_TRUE(game_framework::Press(runtime, BoxKind::Message));
    EXPECT_EQ(*answer, std::optional<bool>(false)) << c.box;
    EXPECT_EQ(game_framework::OpenCount(), 0u);
  }

  EpisodeManager::__SetClearChapterOperation(
      [](VoidDelegate<ClearChapterAnswer> cb) { return Answering(ClearChapterAnswer::OK, std::move(cb)); });
  EXPECT_EQ(Request(), std::optional<bool>(true));
  EXPECT_EQ(game_framework::OpenCount(), 0u);
}

TEST_F(EpisodeClear, TheFacadeSendsTheChapterClearToItsProtocol) {
  // The facade's protocol here serves no chapter clear: its failure is the
  // generic message, and the answer false comes with the button.
  ASSERT_FALSE(Request().has_value());
  ASSERT_EQ(game_framework::OpenBoxes(BoxKind::Message, "#ID_EPISODE_DB_SAVE_FAILD"), 1);
  ASSERT_TRUE(game_framework::Press(runtime, BoxKind::Message));

  EpisodeManager::__SetClearChapterOperation(nullptr);
  EXPECT_EQ(Request(1), std::optional<bool>(false));
  EXPECT_TRUE(log.Contains("RequestClearChapter(): no server operation is installed"));
}
