// The patch screen's download of the remote content over a loopback server:
// the remote catalogue names what is labelled "Download", the size prompt
// comes back until the player agrees, the attempts, the marks of the status
// line and the progress bar, and the title that follows in every case.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/app/ui/modal/msg_box.h"
#include "game/boot/loading_mini_game.h"
#include "game/boot/patch_logic.h"
#include "game/boot/pomelo_patch_system.h"
#include "platform/content/sha256.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/storage/preferences.h"
#include "platform/ui/event_system.h"
#include "tests/app/boot_fixture.h"
#include "tests/platform/content/http_server.h"
#include "ui/common/loading_screens.h"

namespace {

constexpr const char* kVersion = "0.0.1";  // what the offline server answers
constexpr const char* kPack = "download/pack.bin";

class PatchDownload : public BootFlow {
 protected:
  // A copy of the shipped content whose catalogue has a remote base on the
  // loopback server, which serves a catalogue of one entry of `bytes`
  // labelled "Download"; `served` are the bytes handed out for it.
  void Serve(const std::string& bytes, const std::string& served) {
    nlohmann::json catalog = UseContentCopy();
    catalog["remoteBase"] = server.Base() + "/__VER__";
    WriteCatalog(catalog);

    const nlohmann::json remote = {{"entries",
                                    {{{"address", "Assets/Contents/Remote/Download/Pack"},
                                      {"type", "Table"},
                                      {"file", kPack},
                                      {"labels", {"Download"}},
                                      {"size", bytes.size()},
                                      {"hash", platform::Sha256Hex(bytes)}}}}};
    const std::string remoteText = remote.dump();
    const std::string at = std::string("/") + kVersion + "/";
    server.Serve(at + "catalog.json", remoteText);
    server.Serve(at + "catalog.hash", platform::Sha256Hex(remoteText));
    server.Serve(at + kPack, served);
  }
  // Steps with a millisecond between frames, so the server's thread answers.
  bool StepRealUntil(const std::function<bool()>& done, int maxFrames = 4000) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      runtime->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  MsgBox* OpenBox() { return Find<MsgBox>(); }
  static std::string BoxText(const MsgBox& box) {
    const platform::RectTransform* content = box.ContentRoot();
    const platform::GameObject* label = content != nullptr ? content->GetGameObject().Child(0) : nullptr;
    const platform::Text* text = label != nullptr ? label->GetComponent<platform::Text>() : nullptr;
    return text != nullptr ? text->GetText() : std::string();
  }
  // Presses button `index` of the box's two-button group and waits until
  // the box has gone.
  void Press(int index) {
    MsgBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    platform::Button* button = nullptr;
    for (const MsgBox::ButtonInfo& group : box->ButtonGroups()) {
      if (group.Root && group.Root->ActiveSelf() && group.Buttons.size() == 2) button = group.Buttons[index].Get();
    }
    ASSERT_NE(button, nullptr) << "the prompt has no two-button group";
    const platform::Ref<MsgBox> pressed(box);
    button->OnClick().Invoke();
    ASSERT_TRUE(StepRealUntil([&] { return !pressed; }, 300));
  }
  float Bar() {
    PatchLogic* patch = Find<PatchLogic>();
    const platform::Image* fill = patch != nullptr && patch->m_progress ? patch->m_progress->m_progessImg.Get() : nullptr;
    return fill != nullptr ? fill->FillAmount() : -1.0f;
  }
  std::string Status() {
    PatchLogic* patch = Find<PatchLogic>();
    return patch != nullptr && patch->m_statusText ? patch->m_statusText->GetText() : std::string();
  }
  bool TitleIn() { return Loaded("Title"); }

  TestHttpServer server;
};

TEST_F(PatchDownload, ThePromptShowsTheSizeAndComesBackUntilThePlayerAgrees) {
  struct Case {
    std::size_t bytes;
    const char* shown;
  };
  for (const Case& c : {Case{1572864, "1.50MB"}, Case{5, "0.01MB"}}) {
    SCOPED_TRACE(c.shown);
    Stop();
    std::filesystem::remove_all(m_dir);
    const std::string bytes(c.bytes, 'p');
    Serve(bytes, bytes);
    const int before = server.Hits(std::string("/") + kVersion + "/" + kPack);
    Start();
    ASSERT_TRUE(StepRealUntil([&] { return OpenBox() != nullptr; }));
    EXPECT_NE(BoxText(*OpenBox()).find(c.shown), std::string::npos) << BoxText(*OpenBox());
    EXPECT_EQ(server.Hits(std::string("/") + kVersion + "/" + kPack), before) << "nothing is fetched before the answer";

    Press(1);
    ASSERT_TRUE(StepRealUntil([&] { return OpenBox() != nullptr; }, 10)) << "the second button brings the prompt back";
    EXPECT_NE(BoxText(*OpenBox()).find(c.shown), std::string::npos);
    Press(0);

    ASSERT_TRUE(StepRealUntil([&] { return TitleIn(); }));
    EXPECT_EQ(server.Hits(std::string("/") + kVersion + "/" + kPack), before + 1) << "__VER__ became the server's version";
    const PomeloPatchSystem* patch = Find<PomeloPatchSystem>();
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->LastResult(), PomeloPatchResult::SUCCEEDED);
    EXPECT_EQ(patch->LastAttempts(), 1);
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
    EXPECT_EQ(Status().substr(Status().size() - 3), "...") << Status();
    EXPECT_EQ(OpenBox(), nullptr);
  }
}

// Three failed attempts (a file whose hash does not match) do not open the
// title on content that never arrived: the player gets a box in words, and
// its button starts the attempts again.
TEST_F(PatchDownload, ThreeFailedAttemptsAskInWordsAndTheButtonTriesAgain) {
  const std::string bytes(2048, 'p');
  Serve(bytes, std::string(2048, 'x'));  // the hash check refuses every attempt
  Start();
  ASSERT_TRUE(StepRealUntil([&] { return OpenBox() != nullptr; }));
  Press(0);
  ASSERT_TRUE(StepRealUntil([&] { return OpenBox() != nullptr; }, 6000));
  EXPECT_EQ(server.Hits(std::string("/") + kVersion + "/" + kPack), 3);
  EXPECT_EQ(BoxText(*OpenBox()), "The game data could not be downloaded. Press the button to try again.");
  EXPECT_EQ(log.Count("[Pomelo] PomeloPatchSystem: download attempt "), 3);
  EXPECT_LT(Bar(), 1.0f) << "a failed download never fills the bar";
  EXPECT_EQ(Status().substr(Status().size() - 12), ".. ... ... .") << Status();
  StepRealUntil([] { return false; }, 200);
  EXPECT_FALSE(TitleIn()) << "the box waits for the player";

  server.Serve(std::string("/") + kVersion + "/" + kPack, bytes);  // the server is mended
  MsgBox* box = OpenBox();
  platform::Button* button = nullptr;
  for (const MsgBox::ButtonInfo& group : box->ButtonGroups()) {
    if (group.Root && group.Root->ActiveSelf() && group.Buttons.size() == 1) button = group.Buttons[0].Get();
  }
  ASSERT_NE(button, nullptr) << "the box has one button";
  button->OnClick().Invoke();
  ASSERT_TRUE(StepRealUntil([&] { return TitleIn(); }, 6000));
  EXPECT_EQ(server.Hits(std::string("/") + kVersion + "/" + kPack), 4);
  const PomeloPatchSystem* patch = Find<PomeloPatchSystem>();
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(patch->LastResult(), PomeloPatchResult::SUCCEEDED);
  EXPECT_EQ(patch->LastAttempts(), 1);
}

TEST_F(PatchDownload, TheMiniGamePlaysFromTheDownloadUntilTheTitleAndKeepsItsScore) {
  const std::string bytes(4096, 'p');
  Serve(bytes, bytes);
  Start();
  ASSERT_TRUE(StepRealUntil([&] { return OpenBox() != nullptr; }));
  const platform::Ref<MiniGame> game(Find<MiniGame>());
  ASSERT_NE(game.Get(), nullptr) << "the shipped patch scene carries the mini game";
  EXPECT_TRUE(game->IsPlaying()) << "it starts with the download, before the size prompt is answered";
  EXPECT_FALSE(platform::Preferences::HasKey(MiniGame::LOADING_MINIGAME_SCORE));
  // Its blocks and its player draw the layout's sprites, a piece or the
  // bomb to avoid by kind, not bare squares.
  ASSERT_TRUE(StepRealUntil([&] { return game->ActiveBlocks().size() >= 3; }));
  for (const auto& block : game->ActiveBlocks()) {
    ASSERT_NE(block.Get(), nullptr);
    const platform::Sprite* sprite = block->image->GetSprite();
    ASSERT_NE(sprite, nullptr) << "kind " << block->BlockIndex;
    EXPECT_EQ(sprite->Name(), block->BlockIndex == 0 ? "match/skill_4" : "match/brick_" + std::to_string(block->BlockIndex));
  }
  const MiniGamePlayer* player = Find<MiniGamePlayer>();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->image->GetSprite(), nullptr);
  EXPECT_EQ(player->HappyFace(), player->image->GetSprite());
  EXPECT_NE(player->SadFace(), nullptr);
  Press(0);
  ASSERT_TRUE(StepRealUntil([&] { return TitleIn(); }));
  if (game.Get() != nullptr) {
    EXPECT_FALSE(game->IsPlaying());
  }
  EXPECT_TRUE(platform::Preferences::HasKey(MiniGame::LOADING_MINIGAME_SCORE)) << "the title ends the game";
}

TEST_F(PatchDownload, NothingToDownloadAsksNothingAndFillsTheBar) {
  Start();
  ASSERT_TRUE(StepRealUntil([&] { return TitleIn(); }));
  const PomeloPatchSystem* patch = Find<PomeloPatchSystem>();
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(patch->LastResult(), PomeloPatchResult::SUCCEEDED);
  EXPECT_EQ(patch->LastAttempts(), 0);
  EXPECT_FLOAT_EQ(Bar(), 1.0f);
  EXPECT_EQ(server.TotalHits(), 0);
}

TEST_F(PatchDownload, ThePromptIsDrawnItsFirstButtonTakesAClickAndTheBarFills) {
  platform::Screen::Reset();
  platform::Input::Reset();
  platform::UiEvents::Reset();
  std::string error;
  std::unique_ptr<platform::SdlBackend> backend =
      platform::SdlBackend::Create({platform::BackendKind::Offscreen, 720, 1280, false}, &error);
  ASSERT_NE(backend, nullptr) << error;
  const std::string bytes(1572864, 'p');
  Serve(bytes, bytes);
  Start();
  ASSERT_TRUE(StepRealUntil([&] { return OpenBox() != nullptr; }));
  runtime->Step(30);  // the box's opening animation
  MsgBox* box = OpenBox();
  ASSERT_NE(box, nullptr);
  platform::Button* first = nullptr;
  for (const MsgBox::ButtonInfo& group : box->ButtonGroups()) {
    if (group.Root && group.Root->ActiveSelf() && group.Buttons.size() == 2) first = group.Buttons[0].Get();
  }
  ASSERT_NE(first, nullptr);
  // Where on screen a ray meets the first button.
  std::optional<glm::vec2> at;
  for (int y = 0; y < 1280 && !at; y += 8) {
    for (int x = 0; x < 720 && !at; x += 8) {
      const platform::Graphic* hit = platform::UiEvents::Raycast({x, y});
      for (const platform::GameObject* o = hit != nullptr ? &hit->GetGameObject() : nullptr; o != nullptr;
           o = o->Parent()) {
        if (o == &first->GetGameObject()) at = glm::vec2(x, y);
      }
    }
  }
  ASSERT_TRUE(at.has_value()) << "the prompt's first button is nowhere on screen";
  runtime->Step(90);  // blocks of the mini game fall behind the prompt
  backend->DrawScene();
  const std::string shot = ::testing::TempDir() + "patch_prompt.png";
  ASSERT_TRUE(backend->SavePng(shot, &error)) << error;

  platform::UiEvents::Click(*at);
  ASSERT_TRUE(StepRealUntil([&] {
    const PomeloPatchSystem* patch = Find<PomeloPatchSystem>();
    return patch != nullptr && patch->LastAttempts() == 1;
  }));
  EXPECT_EQ(OpenBox(), nullptr);
  backend->DrawScene();
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
  ASSERT_TRUE(backend->SavePng(::testing::TempDir() + "patch_done.png", &error)) << error;
  // The bar's fill runs along the bottom of the status panel, warm orange.
  for (const int x : {80, 360, 640}) {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(1144) * width + x) * 4];
    EXPECT_NEAR(p[0], 250, 3) << x << " " << shot;
    EXPECT_NEAR(p[1], 184, 3) << x;
    EXPECT_NEAR(p[2], 77, 3) << x;
  }
  runtime.reset();
  backend.reset();
  platform::Screen::Reset();
  platform::Input::Reset();
  platform::UiEvents::Reset();
}

}  // namespace
