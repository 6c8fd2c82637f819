// One start of the game to the town on a data folder with an account.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/startup_component.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "game/boot/create_user_logic.h"
#include "game/boot/title_logic.h"
#include "game/boot/town_logic.h"
#include "ui/common/account_panels.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/storage.h"

namespace {

template <class T>
T* Find(platform::Runtime& runtime) {
  T* found = nullptr;
  runtime.GetWorld().ForEachRoot([&](platform::GameObject& root) {
    for (T* c : root.GetComponentsInChildren<T>(false)) found = c;
  });
  return found;
}

bool StepUntil(platform::Runtime& runtime, const std::function<bool()>& done) {
  for (int i = 0; i < 5000 && !done(); ++i) runtime.Step();
  return done();
}

// Boots, touches the title, creates the account when asked; true once the
// town has been handed over.
bool RunToTown(bool mayCreate) {
  auto runtime = std::make_unique<platform::Runtime>(
      platform::RuntimeOptions{.contentDir = std::string(POMELO_SOURCE_DIR) + "/content"});
  RegisterGameTypes();
  RegisterGameServices();
  RegisterFrameworkStartupHooks();
  if (!runtime->Boot()) return false;
  if (!StepUntil(*runtime, [&] {
        const platform::SceneInfo* scene = runtime->Scenes().FindByName("Title");
        TitleLogic* title = Find<TitleLogic>(*runtime);
        return scene != nullptr && scene->isLoaded && !OpalSceneSYS::IsLoading() && title != nullptr &&
               title->m_touchBtn->IsInteractable();
      })) {
    return false;
  }
  Find<TitleLogic>(*runtime)->m_touchBtn->OnClick().Invoke();
  bool created = false;
  bool guest = false;
  const bool ok = StepUntil(*runtime, [&] {
    if (!guest) {
      // No provider is remembered locally: the panel asks, the player is a guest.
      PomeloAuth_UICtrl* panel = Find<PomeloAuth_UICtrl>(*runtime);
      if (panel != nullptr && panel->GetGameObject().ActiveInHierarchy()) {
        panel->m_guestBtn->GetComponent<platform::Button>()->OnClick().Invoke();
        guest = true;
      }
    }
    if (mayCreate && !created) {
      // Typing waits for the screen's start, which binds the create button.
      CreateUserLogic* create = Find<CreateUserLogic>(*runtime);
      if (create != nullptr && !OpalSceneSYS::IsLoading() && create->m_input->CharacterLimit() == CreateUserLogic::NicknameLen) {
        create->m_input->SetText("Mina");
        create->m_createBtn->OnClick().Invoke();
        created = true;
      }
    }
    // The district's first tutorial step plays at the end of the entry
    // until the first stage is cleared: skipped at once.
    if (!OpalSceneSYS::IsLoading() && CutSceneMgr::IsExist() && CutSceneMgr::Inst()->Director() != nullptr &&
        CutSceneMgr::Inst()->Director()->IsPlaying()) {
      CutSceneMgr::Inst()->Skip();
    }
    TownLogic* town = Find<TownLogic>(*runtime);
    return town != nullptr && town->Finished() && !OpalSceneSYS::IsLoading();
  });
  runtime.reset();
  CPomeloProtocolWithDummy::SetDummyDB(nullptr);
  return ok;
}

void BM_BootToTownWithAnAccount(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("pomelo_bench_boot_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  platform::Storage::SetDataDir(dir);
  const bool first = RunToTown(true);
  platform::Log::SetConsoleEnabled(false);
  if (!first) state.SkipWithError("the first start did not reach the town");
  for (auto _ : state) {
    if (!RunToTown(false)) {
      state.SkipWithError("a start did not reach the town");
      break;
    }
  }
  platform::Storage::ClearDataDirOverride();
  std::filesystem::remove_all(dir);
  platform::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_BootToTownWithAnAccount)->Unit(benchmark::kMillisecond);

}  // namespace
