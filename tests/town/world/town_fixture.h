#pragma once
// The town as its tests meet it: the framework with the game root, the
// protocol facade over a scripted server and a popup stack (the common
// screens' fixture), a town manager with its touch input and marker, a
// player, and the HUD menu built from the shipped interface scene. The
// tutorial answers from a table the test sets; the navigation mesh is a
// flat floor at height 0 within a test-set reach.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "game/shell/town_game.h"
#include "platform/input/input.h"
#include "tests/ui/common/screen_fixture.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"
#include "progression/progression_types.h"
#include "town/world/town_world_types.h"
#include "town/npc/town_npc_types.h"

namespace town_test {

class FakeTutorial final : public ITownTutorial {
 public:
  static inline std::map<TownTutorialID, TownTutorialState> states;
  static inline int plays = 0;
  static inline std::vector<TownTutorialKind> kinds;
  static inline bool playing = false;
  bool IsPlaying() const override { return playing; }
  TownTutorialState GetState(TownTutorialID id) const override {
    const auto it = states.find(id);
    return it == states.end() ? TownTutorialState::NONE : it->second;
  }
  void Play(TownTutorialKind kind) override {
    ++plays;
    kinds.push_back(kind);
  }
  void AddListener(ITownTutorialListener*) override {}
  void RemoveListener(ITownTutorialListener*) override {}
};

// A camera that records what the manager hands it.
class RecordingCamera final : public platform::Component, public ITownCamera {
 public:
  std::vector<glm::vec3> areas;
  int drags = 0;
  int zooms = 0;
  int zoomEnds = 0;
  void ChangeArea(const glm::vec3& ground) override { areas.push_back(ground); }
  void OnBeginDrag(const glm::vec2&) override { ++drags; }
  void OnDragged(const glm::vec2&) override { ++drags; }
  void OnEndDrag(const glm::vec2&) override { ++drags; }
  void OnBeginZoom(const glm::vec2&) override { ++zooms; }
  void OnZoom(const glm::vec2&, float) override { ++zooms; }
  void OnEndZoom() override { ++zoomEnds; }
  glm::vec3 CameraPosition() const override { return {0.0f, 20.0f, -20.0f}; }
};

// Answers the town's two operations: the stage's start and the weekly
// challenge (as scripted, after `answerFrames`; with `weeklySilent` the
// request ends without an answer, as a server that keeps no week does).
class TownServer : public RecordingServer {
 public:
  static inline std::optional<CMyWeeklyChallengeInfo> weekly;
  static inline bool weeklySilent = false;
  platform::Routine GetWeeklyChallengeInfo(VoidDelegate<PomeloREQError, const CMyWeeklyChallengeInfo*> cb) override {
    calls.push_back({"GetWeeklyChallengeInfo", ""});
    for (int i = 0; i < answerFrames; ++i) co_yield platform::WaitNextFrame{};
    if (weeklySilent) co_return;
    if (cb) cb(weekly ? PomeloREQError::NONE : PomeloREQError::Unknown, weekly ? &*weekly : nullptr);
  }
  platform::Routine StartMatch(std::vector<PointKind>, int stage, bool, VoidDelegate<bool, std::uint32_t> cb) override {
    calls.push_back({"StartMatch", std::to_string(stage)});
    co_yield platform::WaitNextFrame{};
    if (cb) cb(true, 0);
  }
};

class TownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_framework::ResetProcessState(&m_content);
    RecordingServer::Reset();
    TownServer::weekly.reset();
    TownServer::weeklySilent = false;
    FakeTutorial::states.clear();
    FakeTutorial::plays = 0;
    FakeTutorial::kinds.clear();
    FakeTutorial::playing = false;
    TownGame::__Reset();
    TownContracts::__Reset();
    TownContracts::SetTutorial(std::make_unique<FakeTutorial>());
    TownManager::__ResetHooks();
    TownNavMesh::SetSampler([this](const glm::vec3& p, float radius) -> std::optional<glm::vec3> {
      radii.push_back(radius);
      if (std::abs(p.y) > radius || std::abs(p.x) > reach || std::abs(p.z) > reach) return std::nullopt;
      return glm::vec3(p.x, 0.0f, p.z);
    });
    RegisterCommonUiTypes();
    RegisterTownWorldTypes();
    RegisterProgressionTypes();
    // The shipped HUD carries the briefing mark and the witch tip.
    RegisterTownNpcTypes();
  }
  void TearDown() override {
    PomeloRPC::SetOfflineProtocolFactory(nullptr);
    TownNavMesh::__Reset();
    TownManager::__ResetHooks();
    TownContracts::__Reset();
    TownGame::__Reset();
    game_framework::ResetProcessState(nullptr);
  }

  // The framework, signed in, with a popup stack, over `TServer`.
  template <class TServer = TownServer>
  void BootFramework() {
    PomeloRPC::SetOfflineProtocolFactory([] { return std::make_unique<TServer>(); });
    ASSERT_TRUE(game_framework::Boot(m_runtime, [](platform::World& w, platform::GameObject& o) {
      w.AddComponent<PomeloRPC>(o);
    }));
    bool signedIn = false;
    platform::StartRoutine(*PomeloRPC::FW(), PomeloRPC::FW()->Co_Startup([&signedIn](bool ok) { signedIn = ok; }));
    Frames(3);
    ASSERT_TRUE(signedIn);
  }

  // The town manager with its input, marker, player and camera.
  void MakeTown() {
    platform::World& w = world();
    platform::GameObject& o = w.CreateInactiveObject("TownManager");
    TownTouchInput& input = w.AddComponent<TownTouchInput>(o);
    TownManager& town = w.AddComponent<TownManager>(o);
    platform::GameObject& marker = w.CreateObject("Pointer");
    w.SetActive(marker, false);
    town.Pointer = platform::Ref<platform::GameObject>(&marker);
    town.m_touchInput = platform::Ref<TownTouchInput>(&input);
    platform::GameObject& player = w.CreateObject("Player");
    w.AddComponent<TownPlayer>(player);
    w.SetActive(o, true);
    platform::GameObject& cam = w.CreateObject("TownCamera");
    camera = &w.AddComponent<RecordingCamera>(cam);
    TownManager::RegisterCamera(*camera);
    Frames(1);
  }

  // The shipped interface scene over the town, loaded additively.
  void LoadHud() {
    ASSERT_TRUE(m_runtime.Scenes().LoadNow("Assets/Contents/Local/Scenes/Town_UI", platform::LoadSceneMode::Additive));
    ASSERT_TRUE(TownMainUI::IsExist());
    Frames(3);
  }

  TownManager& Town() { return *TownManager::Inst(); }
  TownMenu_UICtrl& Menu() { return *TownMainUI::Ext()->TownMenuUI(); }
  void Frames(int n) { m_runtime.Step(n); }
  platform::World& world() { return m_runtime.GetWorld(); }

  // Stands a finger at `pos` for `frames` frames (down, then still).
  void Press(glm::vec2 pos, int frames) {
    platform::Input::SetTouches({platform::Touch{0, platform::TouchPhase::Began, pos}});
    Frames(1);
    platform::Input::SetTouches({platform::Touch{0, platform::TouchPhase::Stationary, pos}});
    Frames(frames);
  }
  void Release(glm::vec2 pos) {
    platform::Input::SetTouches({platform::Touch{0, platform::TouchPhase::Ended, pos}});
    Frames(1);
    platform::Input::SetTouches({});
    Frames(1);
  }

  std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (const game_framework::ShownBox& b : game_framework::OpenBoxList()) out.push_back(b.text);
    return out;
  }
  bool PressBox(const std::string& text, std::size_t index) {
    for (const game_framework::ShownBox& b : game_framework::OpenBoxList()) {
      if (b.text != text) continue;
      for (const MsgBox::ButtonInfo& group : b.box->ButtonGroups()) {
        if (!group.Root || !group.Root->ActiveSelf() || group.Buttons.size() <= index) continue;
        group.Buttons[index]->OnClick().Invoke();
        Frames(30);
        return true;
      }
    }
    return false;
  }

  float reach = 100.0f;
  std::vector<float> radii;
  RecordingCamera* camera = nullptr;
  LogRecorder log;
  ScreenContent m_content;
  platform::Runtime m_runtime{platform::RuntimeOptions{.contentDir = m_content.Content()}};
};

}  // namespace town_test
