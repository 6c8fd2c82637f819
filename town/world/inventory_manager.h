#pragma once
// The inventory scene's hub, while that scene is loaded over the town or a
// stage screen: it switches the scene's own camera, light and interface on
// and off, runs an assistant's appearance scene over it and unloads that
// scene afterwards, and tells whoever opened the inventory that a skin was
// applied, that the inventory closed, and that the appearance scene went.
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "game/shell/match_stage_contract.h"
#include "game/shell/user_state_records.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/selectable.h"
#include "town/world/town_contracts.h"

class InventoryManager final : public OpalSingleton<InventoryManager> {
 public:
  static constexpr const char* kSceneAddress = "Assets/Contents/Local/Scenes/Town_InventoryUI";
  static constexpr const char* kSceneName = "Town_InventoryUI";

  platform::Ref<platform::GameObject> CameraObj;
  platform::Ref<platform::GameObject> LightObj;
  platform::Ref<platform::GameObject> UIObj;
  // The scene's way back: tells the opener the inventory closed.
  platform::Ref<platform::Button> CloseBtn;
  FIELDS(CameraObj, LightObj, UIObj, CloseBtn)

  // The appearance scene's job: `onSetup` once it is up, `onPreUnload` when
  // it asks to go. The shell's scene loader installs it.
  using AppearsSceneLoader = std::function<void(const CAssistantAppearsInfo& info, std::function<void()> onSetup,
                                                std::function<void()> onPreUnload)>;
  static void SetAppearsSceneLoader(AppearsSceneLoader loader) { s_appearsLoader = std::move(loader); }

  void SetFocus(bool focus);
  void LoadAppearsScene(const CAssistantAppearsInfo& info);
  void PushApplied(const VoidDelegate<MatchAssistant, std::uint32_t>& listener) { m_onApply += listener; }
  void NotifyApplied(MatchAssistant assistant, std::uint32_t skinItemID);
  void PushClosed(const VoidDelegate<>& listener) { m_onClosed += listener; }
  void NotifyClosed();
  void PushUnloadAppearScene(const VoidDelegate<>& listener) { m_onUnloadAppearScene += listener; }
  const VoidDelegate<>& OnUnloadAppearScene() const { return m_onUnloadAppearScene; }

  // The unload of "Appears_<assistant>"; public so the scene's own end can
  // run it too.
  platform::Routine co_unloadAppearsScene(MatchAssistant assistant);

 protected:
  void initialize() override;

 private:
  VoidDelegate<MatchAssistant, std::uint32_t> m_onApply;
  VoidDelegate<> m_onClosed;
  VoidDelegate<> m_onUnloadAppearScene;
  static inline AppearsSceneLoader s_appearsLoader;
};

// Loads the inventory scene over the town and hands the town back when
// it has gone: the news waits meanwhile, and the town's own camera and
// light give way to the scene's.
std::unique_ptr<ITownInventory> MakeTownInventory();
