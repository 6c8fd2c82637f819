#pragma once
// A start of the game over a content folder, headless, on a data folder of
// the test's own: stepping, finding components and the boot scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/startup_component.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "game/boot/title_logic.h"
#include "game/boot/town_logic.h"
#include "ui/common/account_panels.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/runtime/runtime.h"
#include "platform/services/attribution.h"
#include "platform/services/game_service.h"
#include "platform/services/game_service_launch.h"
#include "platform/storage/preferences.h"
#include "platform/storage/storage.h"
#include "game/shell/episode_manager.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "story/tutorial/tutorial_mgr.h"
#include "tests/support/log_recorder.h"
#include "tests/support/answer_wait.h"

class BootFlow : public ::testing::Test {
 protected:
  BootFlow() {
    m_dir = std::filesystem::temp_directory_path() /
            ("pomelo_boot_flow_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(m_dir);
    platform::Storage::SetDataDir(m_dir);
    platform::Preferences::Reload();
    platform::Attribution::Reset();
    platform::GameServiceManager::Reset();
    platform::GameServiceLaunch::Reset();
  }
  ~BootFlow() override {
    Stop();
    platform::GameServiceLaunch::Reset();
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(m_dir);
    if (m_contentDir.filename() != "content") std::filesystem::remove_all(m_contentDir);
  }

  // Starts from a copy of the shipped content of the test's own from now
  // on; answers its catalogue, which `WriteCatalog` puts back changed.
  nlohmann::json UseContentCopy() {
    m_contentDir = m_dir.parent_path() / (m_dir.filename().string() + "_content");
    std::filesystem::remove_all(m_contentDir);
    std::filesystem::copy(std::filesystem::path(POMELO_SOURCE_DIR) / "content", m_contentDir,
                          std::filesystem::copy_options::recursive);
    std::ifstream in(m_contentDir / "catalog.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
  }
  void WriteCatalog(const nlohmann::json& catalog) const {
    std::ofstream(m_contentDir / "catalog.json", std::ios::trunc) << catalog.dump();
  }

  void Start() {
    Stop();
    runtime.emplace(platform::RuntimeOptions{.contentDir = m_contentDir.string()});
    RegisterGameTypes();
    RegisterGameServices();
    RegisterFrameworkStartupHooks();
    ASSERT_TRUE(runtime->Boot());
  }
  void Stop() {
    runtime.reset();
    CPomeloProtocolWithDummy::SetDummyDB(nullptr);
  }

  template <class T>
  T* Find() {
    T* found = nullptr;
    runtime->GetWorld().ForEachRoot([&](platform::GameObject& root) {
      for (T* c : root.GetComponentsInChildren<T>(false)) found = c;
    });
    return found;
  }
  bool StepUntil(const std::function<bool()>& done, int maxFrames = test_support::kAnswerFrames) {
    return test_support::StepUntilAnswered(*runtime, done, maxFrames);
  }
  bool Loaded(const char* name) {
    const platform::SceneInfo* scene = runtime->Scenes().FindByName(name);
    return scene != nullptr && scene->isLoaded && !OpalSceneSYS::IsLoading();
  }
  // Waits for the title to take touches, then touches it.
  void TouchTitle() {
    ASSERT_TRUE(StepUntil([&] {
      TitleLogic* title = Find<TitleLogic>();
      return Loaded("Title") && title != nullptr && title->m_touchBtn->IsInteractable();
    }));
    Find<TitleLogic>()->m_touchBtn->OnClick().Invoke();
  }
  // The sign-in panel the touch opens, once it shows.
  PomeloAuth_UICtrl* AuthPanel() {
    PomeloAuth_UICtrl* panel = Find<PomeloAuth_UICtrl>();
    return panel != nullptr && panel->GetGameObject().ActiveInHierarchy() ? panel : nullptr;
  }
  // Touches the title and plays as a guest in the panel that opens.
  void TouchTitleAsGuest() {
    TouchTitle();
    ASSERT_TRUE(StepUntil([&] { return AuthPanel() != nullptr; })) << "the sign-in panel did not open";
    AuthPanel()->m_guestBtn->GetComponent<platform::Button>()->OnClick().Invoke();
  }
  // A new account's opening cut scene plays over the creation scene; the
  // skip button ends it, and its end loads the town.
  void SkipOpening() {
    ASSERT_TRUE(StepUntil([&] {
      return CutSceneMgr::IsExist() && CutSceneMgr::Inst()->Director() != nullptr &&
             CutSceneMgr::Inst()->Director()->IsPlaying();
    })) << "the opening did not play";
    CutSceneMgr::Inst()->m_skipBtn->OnClick().Invoke();
  }
  std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const char* name : {"CI", "Patch", "Title", "CreateUser", "Town", "Town_UI", "SorvelFrontYard"}) {
      if (Loaded(name)) names.emplace_back(name);
    }
    return names;
  }
  // The entry's last step plays the district's tutorial step (a new player
  // has one at every login until the first stage is cleared); these tests
  // skip its cut scene as soon as it plays.
  // A new player's first entry also plays the story's first chapter, which
  // they skip the same way.
  bool TownFinished() {
    const bool playing = !OpalSceneSYS::IsLoading() && CutSceneMgr::IsExist() &&
                         CutSceneMgr::Inst()->Director() != nullptr && CutSceneMgr::Inst()->Director()->IsPlaying();
    if (playing && TutorialMgr::__IsExist() && TutorialMgr::FW()->CurrentID() != TutorialID::INVALID) {
      ++tutorialSteps;
      CutSceneMgr::Inst()->Skip();
    } else if (playing && EpisodeManager::__IsExist() && EpisodeManager::FW()->CurrentChapter() != nullptr) {
      CutSceneMgr::Inst()->Skip();
    }
    TownLogic* town = Find<TownLogic>();
    return town != nullptr && town->Finished() && !OpalSceneSYS::IsLoading();
  }
  int tutorialSteps = 0;

  LogRecorder log;
  std::filesystem::path m_contentDir = std::filesystem::path(POMELO_SOURCE_DIR) / "content";
  std::filesystem::path m_dir;
  std::optional<platform::Runtime> runtime;
};

