// The way from the logo to the town over the shipped content, headless: a
// fresh data folder goes logo, patch, title, account creation, town; a
// second start of the same folder logs in straight to the town.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/startup_component.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/ui/opal_screen_system.h"
#include "game/boot/create_user_logic.h"
#include "game/boot/title_logic.h"
#include "game/boot/town_logic.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/runtime/runtime.h"
#include "platform/services/attribution.h"
#include "platform/services/game_service.h"
#include "platform/services/game_service_launch.h"
#include "platform/storage/storage.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "tests/support/log_recorder.h"

namespace {

class BootFlow : public ::testing::Test {
 protected:
  BootFlow() {
    m_dir = std::filesystem::temp_directory_path() /
            ("pomelo_boot_flow_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(m_dir);
    platform::Storage::SetDataDir(m_dir);
    platform::Attribution::Reset();
    platform::GameServiceManager::Reset();
    platform::GameServiceLaunch::Reset();
  }
  ~BootFlow() override {
    Stop();
    platform::GameServiceLaunch::Reset();
    platform::Storage::ClearDataDirOverride();
    std::filesystem::remove_all(m_dir);
  }

  void Start() {
    Stop();
    runtime.emplace(platform::RuntimeOptions{.contentDir = std::string(POMELO_SOURCE_DIR) + "/content"});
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
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !done(); ++i) runtime->Step();
    return done();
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
  std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const char* name : {"CI", "Patch", "Title", "CreateUser", "Town", "Town_UI", "SorvelFrontYard"}) {
      if (Loaded(name)) names.emplace_back(name);
    }
    return names;
  }
  bool TownFinished() {
    TownLogic* town = Find<TownLogic>();
    return town != nullptr && town->Finished() && !OpalSceneSYS::IsLoading();
  }

  LogRecorder log;
  std::filesystem::path m_dir;
  std::optional<platform::Runtime> runtime;
};

TEST_F(BootFlow, AFreshFolderCreatesTheAccountAndTheSecondStartGoesStraightToTheTown) {
  Start();
  ASSERT_TRUE(StepUntil([&] { return Loaded("CI"); }));
  TouchTitle();
  EXPECT_EQ(platform::GameServiceManager::PushRegistrations(), 1);
  EXPECT_FALSE(platform::GameServiceManager::LastRegistered().pushEnabled);

  ASSERT_TRUE(StepUntil([&] { return Loaded("CreateUser") && Find<CreateUserLogic>() != nullptr; }));
  CreateUserLogic* create = Find<CreateUserLogic>();
  create->m_input->ActivateInputField();
  create->m_input->Type("a");
  create->m_createBtn->OnClick().Invoke();
  EXPECT_EQ(create->Message(), "#ID_CREATE_USER_INVALID_WORD");
  create->m_input->SetText("Mina");
  EXPECT_EQ(create->Message(), "") << "typing takes the message line away";
  create->m_createBtn->OnClick().Invoke();

  // The opening cut scene plays over the creation scene; skipping it ends
  // it, and its end loads the town.
  ASSERT_TRUE(StepUntil([&] {
    return CutSceneMgr::IsExist() && CutSceneMgr::Inst()->Director() != nullptr &&
           CutSceneMgr::Inst()->Director()->IsPlaying();
  }));
  EXPECT_FALSE(Loaded("Town")) << "the town waits for the opening to end";
  CutSceneMgr::Inst()->m_skipBtn->OnClick().Invoke();

  ASSERT_TRUE(StepUntil([&] { return TownFinished(); }));
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Town", "Town_UI", "SorvelFrontYard"}));
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);
  const glm::vec3 at = Find<TownLogic>()->m_player->GetTransform().localPosition;
  EXPECT_EQ(at, glm::vec3(-16.0f, 1.0f, 4.0f));
  ASSERT_EQ(platform::Attribution::Sent().size(), 1u);
  EXPECT_EQ(platform::Attribution::Sent()[0].name, "af_complete_registration");

  platform::Attribution::Reset();
  Start();
  bool sawCreation = false;
  TouchTitle();
  ASSERT_TRUE(StepUntil([&] {
    sawCreation = sawCreation || Loaded("CreateUser");
    return TownFinished();
  }));
  EXPECT_FALSE(sawCreation) << "the account from the first start is found";
  ASSERT_EQ(platform::Attribution::Sent().size(), 1u);
  EXPECT_EQ(platform::Attribution::Sent()[0].name, "af_login");
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);
  // Only the game root's preload groups complain (no preloaded art shipped).
  EXPECT_EQ(log.ErrorCount(), log.Count("(Preload): not found resource location."));
}

TEST_F(BootFlow, ALaunchStatusThatDoesNotGoOnStopsOnThePatchScreen) {
  for (const int status : {201, 300}) {
    platform::GameServiceLaunch::SetLocalStatus(status);
    Start();
    ASSERT_TRUE(StepUntil([&] { return Loaded("Patch"); })) << status;
    runtime->Step(120);
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Patch"}) << status;
  }
}

}  // namespace
