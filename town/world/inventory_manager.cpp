/*
 * Runs the inventory scene from both sides: the manager that lives inside it, and the opener that
 * loads it over the town or a match. The opener adds a closed listener once the scene is up; the
 * close button fires it, and the listener unloads the scene and then calls the caller's callback.
 * An appearance scene can run on top meanwhile, with the inventory's own objects switched off
 * until it asks to go. Callbacks that outlive a call hold weak references or copies, since the
 * scene may be gone when they run.
 */
#include "town/world/inventory_manager.h"

#include "framework/app/media/opal_sound_manager.h"
#include "framework/app/resources/opal_res.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/town_game.h"
#include "game/shell/ui_contract.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/text/enum_traits.h"
#include "platform/world/camera.h"
#include "town/world/town_contracts.h"
#include "town/world/town_manager.h"

namespace {

// Drives the operation itself, one MoveNext a frame, until it reports done. A null operation ends
// the routine at once, so the caller simply carries on.
platform::Routine Await(IOpalAsyncPtr async) {
  while (async && !async->IsDone()) {
    async->MoveNext();
    co_yield platform::WaitNextFrame{};
  }
}

void SetActive(const platform::Ref<platform::GameObject>& ref, bool on) {
  if (platform::GameObject* o = ref.Get()) platform::World::Current()->SetActive(*o, on);
}

}  // namespace

void InventoryManager::initialize() {
  if (platform::Button* close = CloseBtn.Get()) {
    // The listener looks the manager up at each click, so a click after the manager has gone does
    // nothing.
    const platform::Ref<InventoryManager> self(this);
    close->OnClick().AddListener([self] {
      if (InventoryManager* inv = self.Get()) inv->NotifyClosed();
    });
  }
}

void InventoryManager::SetFocus(bool focus) {
  if (IsDestroyed()) return;
  SetActive(CameraObj, focus);
  SetActive(LightObj, focus);
  SetActive(UIObj, focus);
}

void InventoryManager::NotifyApplied(MatchAssistant assistant, std::uint32_t skinItemID) {
  if (m_onApply) m_onApply(assistant, skinItemID);
}

void InventoryManager::NotifyClosed() {
  if (m_onClosed) m_onClosed();
}

// Without an installed loader this logs and leaves the inventory in focus. Otherwise focus is
// dropped only when the loader reports the scene set up, so the inventory stays visible while it
// loads.
void InventoryManager::LoadAppearsScene(const CAssistantAppearsInfo& info) {
  if (!s_appearsLoader) {
    OpalLog::Warning("[Town] no appearance scene loader; the assistant's appearance is not shown");
    return;
  }
  const platform::Ref<InventoryManager> self(this);
  const auto assistant = static_cast<MatchAssistant>(info.m_assistantType);
  s_appearsLoader(
      info,
      [self] {
        if (InventoryManager* inv = self.Get()) inv->SetFocus(false);
      },
      [self, assistant] {
        InventoryManager* inv = self.Get();
        if (inv == nullptr) return;
        // The inventory's camera, light and interface return before the unload begins. The routine
        // is started on the manager, which is why a manager that has gone ends the callback above.
        inv->SetFocus(true);
        platform::StartRoutine(*inv, inv->co_unloadAppearsScene(assistant));
      });
}

// The order matters: cover the screen, unload the scene, release its resources under the same
// name, wait a frame, then uncover. Listeners are told last, when the scene is gone and its sound
// has stopped.
platform::Routine InventoryManager::co_unloadAppearsScene(MatchAssistant assistant) {
  PomeloOffScreen_UICtrl* cover = PomeloGame::__IsExist() ? PomeloGame::OffScreen() : nullptr;
  if (cover != nullptr) cover->Show();
  const std::string scene = "Appears_" + platform::EnumToString(assistant);
  co_yield Await(OpalSceneSYS::UnloadSceneAsync(scene));
  OpalRes::GMgr().UnloadAdditive(scene);
  co_yield platform::WaitNextFrame{};
  // The cover is fetched afresh because frames have passed since it was shown, and the game or its
  // cover may no longer exist.
  if (PomeloGame::__IsExist() && (cover = PomeloGame::OffScreen()) != nullptr) cover->FadeOUT();
  if (OpalSoundManagerCore* sound = OpalSoundManagerCore::DInst()) {
    sound->StopAudio(OpalAudioType::UI);
    sound->StopAudio(OpalAudioType::Music);
  }
  if (m_onUnloadAppearScene) m_onUnloadAppearScene();
}

// --- the town's way in ------------------------------------------------------------

namespace {

// Each load returns false without touching anything while another scene load is running, and the
// callback is then not called. True means the load was started, not that the scene is up.
class CTownInventoryScene final : public ITownInventory {
 public:
  bool LoadForPlayer(std::function<void()> onUnloaded) override {
    return load(InventoryKind::PLAYER, std::move(onUnloaded));
  }
  bool LoadForAssistant(std::function<void()> onUnloaded) override {
    return load(InventoryKind::ASSISTANT, std::move(onUnloaded));
  }
  bool LoadForAssistantInMatch(std::function<void()> onUnloaded) override {
    if (OpalSceneSYS::IsLoading()) return false;
    // Set before the load starts, so code that runs as the scene comes up already reads the right
    // kind.
    TownGame::InventoryKind = InventoryKind::ASSISTANT;
    OpalSceneSYS::LoadAdditive(InventoryManager::kSceneAddress, VoidDelegate<SysJobStatus>([onUnloaded](SysJobStatus) {
      // The job's status is not looked at; whether a manager exists decides if the scene came up.
      // When there is none the callback runs at once, so the caller is not left waiting for a
      // close that cannot happen.
      InventoryManager* inv = InventoryManager::IsExist() ? InventoryManager::Inst() : nullptr;
      if (inv == nullptr) {
        OpalLog::Error(std::string("[Match] \"") + InventoryManager::kSceneAddress + "\" has no inventory manager");
        if (onUnloaded) onUnloaded();
        return;
      }
      inv->PushClosed(VoidDelegate<>([onUnloaded] {
        OpalSceneSYS::UnloadSceneAsync(InventoryManager::kSceneName, VoidDelegate<>([onUnloaded] {
          if (onUnloaded) onUnloaded();
        }));
      }));
    }));
    return true;
  }

 private:
  static bool load(InventoryKind kind, std::function<void()> onUnloaded) {
    if (OpalSceneSYS::IsLoading()) return false;
    TownGame::InventoryKind = kind;
    // The news is held from before the load until restore, which both the failure path and the
    // normal close go through.
    if (TownManager::IsExist()) TownManager::Inst()->TownNewsLock();
    // The town's camera gives way to the scene's own (the main camera too,
    // when the town has registered none).
    platform::Ref<platform::GameObject> townCamera;
    // Captured now, while the main camera is still the one in use before the scene brings its own.
    // With no main camera the reference stays empty and SetActive skips it.
    if (platform::Camera* main = platform::Camera::Main()) {
      townCamera = platform::Ref<platform::GameObject>(&main->GetGameObject());
    }
    OpalSceneSYS::LoadAdditive(InventoryManager::kSceneAddress, VoidDelegate<SysJobStatus>([townCamera, onUnloaded](SysJobStatus) {
      // The scene brings its own camera and light.
      TownManager::CameraOFF();
      TownManager::LightOFF();
      SetActive(townCamera, false);
      InventoryManager* inv = InventoryManager::IsExist() ? InventoryManager::Inst() : nullptr;
      if (inv == nullptr) {
        OpalLog::Error(std::string("[Town] \"") + InventoryManager::kSceneAddress + "\" has no inventory manager");
        restore(townCamera, onUnloaded);
        return;
      }
      // Closing only starts the unload; the town's camera and lights come back once the scene has
      // gone.
      inv->PushClosed(VoidDelegate<>([townCamera, onUnloaded] {
        OpalSceneSYS::UnloadSceneAsync(InventoryManager::kSceneName,
                                       VoidDelegate<>([townCamera, onUnloaded] { restore(townCamera, onUnloaded); }));
      }));
    }));
    return true;
  }
  // Undoes the switches made for the load, and calls the caller last so that it finds the town
  // already back.
  static void restore(const platform::Ref<platform::GameObject>& townCamera, const std::function<void()>& onUnloaded) {
    SetActive(townCamera, true);
    TownManager::CameraON();
    TownManager::LightON();
    if (TownManager::IsExist()) TownManager::Inst()->TownNewsUnlock();
    if (onUnloaded) onUnloaded();
  }
};

}  // namespace

std::unique_ptr<ITownInventory> MakeTownInventory() { return std::make_unique<CTownInventoryScene>(); }
