#pragma once
// The per-scene auto control: one top-level object "_OpalAutoAgent" of a
// scene carries it, with the scene's automatic components baked into its
// list. When the engine reports the scene loaded it drives them in
// batches, from the last entry to the first: every initialise step, then
// every set-up step, and the prepare steps on the first frame of a runner.
// Copies spawned into the scene while it comes up join the batch or run at
// once in the batch order, depending on how far it has come.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/app/spawn/opal_auto_component.h"
#include "platform/object/ref.h"
#include "platform/scene/scene_manager.h"

using OpalAutoList = std::vector<platform::Ref<OpalAutoComponent>>;

class OpalAutoControlCore : public OpalComponent {
 public:
  enum class State : std::int32_t { NONE = 0, INITIALIZE = 1, SETUP = 2, PREPARE = 3, DONE = 4 };

  // Runners added to the control's own object; each does its work on its
  // first frame and destroys itself.
  class PrepareInScene final : public platform::Component {
   public:
    void SetOwnerCtrl(OpalAutoControlCore& ownerCtrl) { m_ownerCtrl = &ownerCtrl; }
    void Start() override;

   private:
    platform::Ref<OpalAutoControlCore> m_ownerCtrl;
  };
  class PrepareOfAutos final : public platform::Component {
   public:
    void SetAutos(OpalAutoList autos) { m_autos = std::move(autos); }
    void Start() override;

   private:
    OpalAutoList m_autos;
  };
  class PrepareOfAuto final : public platform::Component {
   public:
    void SetAuto(OpalAutoComponent& autoComp) { m_auto = &autoComp; }
    void Start() override;

   private:
    platform::Ref<OpalAutoComponent> m_auto;
  };

  // The baked list (with copies queued while the scene comes up); none once
  // the batch is over with nothing left to prepare.
  const OpalAutoList* Autos() const { return m_hasAutos ? &m_autos : nullptr; }
  void Tool_SetAutos(OpalAutoList list);
  State GetState() const { return m_state; }

  // A new copy and its automatic components (from the spawn core).
  void _DoAutos(platform::GameObject& object, const OpalAutoList& list, bool activated);
  // A component just added to an existing object (from the spawn core).
  void _DoAuto(OpalAutoComponent& component);

 protected:
  void initialize() override;
  void disable() override;

 private:
  void onNativeSceneLoaded(const platform::SceneInfo& scene, platform::LoadSceneMode mode);
  void _procPrepare();
  void runBatch(const std::string& sceneName);
  void unsubscribe();
  void initializeAll(const OpalAutoList& list, OpalAutoList& prepares);
  static void setupAll(const OpalAutoList& list);
  template <class TRunner>
  TRunner& addRunner();

  OpalAutoList m_autos;
  bool m_hasAutos = true;
  State m_state = State::NONE;
  OpalAutoList m_prepareAutos;
  bool m_hasPrepareAutos = true;
  std::int32_t m_sceneHashCode = 0;
  std::string m_sceneName;
  std::uint32_t m_loadedListener = 0;

 public:
  FIELDS(m_autos)
};

class OpalAutoControl : public OpalAutoControlCore {};
