#pragma once
// Components that never start on their own: initialise, set-up and prepare
// are driven from outside, by the spawn core when the object is spawned or
// the component added, or by the scene's auto control when it is baked into
// a scene. The first enable waits until every step has run (and for
// `pendingEnableOFF` when held back); the destroy processing runs once, also
// for a component whose object never became active (through its destructor).
#include <cstdint>
#include <string>

#include "framework/app/core/opal_component.h"
#include "platform/object/ref.h"

class OpalAutoDestructor;

class OpalAutoComponent : public OpalComponentBase {
 public:
  // The prepare step is still due.
  bool HasPrepare() const { return (m_jobFlags & PREPARE) != 0; }

  void DoInitialize();
  // Set-up, then the first enable unless a prepare step is due.
  void DoSetup();
  // Prepare, then the first enable.
  void DoPrepare();
  // The destroy processing now, when the object is not active in the
  // hierarchy (it would never get its own destroy hook otherwise).
  void AutoCleanup();
  bool IsCleanedUp() const { return m_isCleanup; }

  // The hooks are the framework's; derived classes use the steps.
  void Awake() final;
  void Start() final;
  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

 protected:
  OpalAutoComponent();
  explicit OpalAutoComponent(bool usePrepare, bool callOnDestory = false);

  virtual void prepare() {}

  void pendingEnableON() { m_pendingEnable = true; }
  void pendingEnableOFF();

 private:
  friend class OpalAutoDestructor;
  void _procPrepare();
  void tryFirstEnable();
  void runCleanup();

  bool m_pendingEnable = false;
  bool m_isCleanup = false;
  bool m_calllOnDestory = false;
};

// Rides under an automatic component's object that is not active, so its
// destroy processing still runs when that object goes without ever waking.
class OpalAutoDestructor final : public platform::Component {
 public:
  static void __BindTo(OpalAutoComponent& targetComp);
  void _init(OpalAutoComponent& target);
  OpalAutoComponent* Target() const { return m_targetComp.Get(); }

  void OnDestroy() override;

 private:
  platform::Ref<OpalAutoComponent> m_targetComp;
};
