#pragma once
// The screen system and the back-key system, the two framework components
// that own the system canvas, the counted full-screen input lock, the
// orientation watch and the back key; and the listener that turns the back
// key into a button click.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/app/core/opal_component.h"
#include "framework/app/core/opal_framework.h"
#include "framework/foundation/delegates.h"
#include "framework/foundation/node_linker.h"
#include "framework/foundation/ref_bool.h"
#include "platform/input/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

class IOpalEventESC {
 public:
  virtual ~IOpalEventESC() = default;
  virtual void OnEscape() = 0;
};

class IOpalESCSystem {
 public:
  virtual ~IOpalESCSystem() = default;
  virtual bool RegisterListener(CNodeLinker<IOpalEventESC>* listener) = 0;
};

// Hands each back-key press to exactly one listener: the one registered
// (enabled) last. The list is a stack behind a head that carries none.
class OpalESCSystemCore : public OpalIStaticFWComponent<OpalESCSystemCore, IOpalESCSystem>, public IOpalESCSystem {
 public:
  bool RegisterListener(CNodeLinker<IOpalEventESC>* listener) override;
  // Not counted; the input lock shares the flag and frees it too.
  void LockESC() { m_locked = true; }
  void FreeESC() { m_locked = false; }
  bool IsLocked() const { return m_locked; }

  void Update() override;

 protected:
  FWComponentType FWType() const override { return FWComponentType::ESCAPE_SYSTEM; }
  void cleanup() override;

 private:
  CNodeLinker<IOpalEventESC> m_rootLinker;
  bool m_locked = false;
};

class OpalESCSystem : public OpalESCSystemCore {};

class OpalScreenSystemCore : public OpalStaticFWComponent<OpalScreenSystemCore> {
 public:
  bool ConformX() const { return m_conformX; }
  bool ConformY() const { return m_conformY; }
  std::int32_t SortingOrder() const { return m_sortingOrder; }
  // The transform of "SYS_Canvas"; none before initialisation and after
  // clean-up.
  platform::RectTransform* RootCanvas() const;
  bool IsInputLocked() const { return m_lockRef.IsON(); }
  std::int32_t InputLockCount() const { return m_lockRef.RefCount(); }
  platform::ScreenOrientation CurrentOrientation() const { return m_currentOrientation; }

  // A new overlay canvas scaled from the game's reference resolution. The
  // caller adds input handling and keeps it across scene loads if it must.
  platform::Canvas* MakeFullScreenCanvas(const std::string& name) const;

  // Counted: the lock holds while any holder still holds it; surplus
  // unlocks are ignored.
  void LockInputArea();
  void UnlockInputArea();

  void AddOnChangedOrientation(const VoidDelegate<platform::ScreenOrientation>& listener) {
    OnChangedOrientation += listener;
  }
  void RemoveOnChangedOrientation(const VoidDelegate<platform::ScreenOrientation>& listener) {
    OnChangedOrientation -= listener;
  }

  void LateUpdate() override;

 protected:
  FWComponentType FWType() const override { return FWComponentType::SCREEN_SYSTEM; }
  void initialize() override;
  bool setup() override;
  void cleanup() override;

 private:
  bool m_portrait = false;
  bool m_conformX = true;
  bool m_conformY = false;
  std::int32_t m_sortingOrder = 10;
  platform::ScreenOrientation m_currentOrientation = platform::ScreenOrientation::AutoRotation;
  platform::Ref<platform::Canvas> m_rootCanvas;
  platform::Ref<platform::GameObject> m_lockedArea;
  CRefBool m_lockRef;
  platform::Ref<OpalESCSystemCore> m_escSys;
  VoidDelegate<platform::ScreenOrientation> OnChangedOrientation;

 public:
  FIELDS(m_portrait, m_conformX, m_conformY, m_sortingOrder)
};

class OpalScreenSystem : public OpalScreenSystemCore {};

// Turns the back key into a click of `ESCBtn` (even when it is not
// interactable) and then its own event, while it is the newest listener.
class OpalEventESC : public OpalComponent, public IOpalEventESC {
 public:
  OpalEventESC() = default;

  void OnEscape() override;
  void AddEventListener(const VoidDelegate<>& action) { OnEvent += action; }
  void RemoveEventListener(const VoidDelegate<>& action) { OnEvent -= action; }
  platform::Button* GetESCBtn() const { return ESCBtn.Get(); }
  void SetESCBtn(platform::Button* button) { ESCBtn = button; }
  bool IsListening() const { return m_linker != nullptr && m_linker->IsLinked(); }

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;
  void onDestroy() override;

 private:
  platform::Ref<platform::Button> ESCBtn;
  VoidDelegate<> OnEvent;
  std::unique_ptr<CNodeLinker<IOpalEventESC>> m_linker;

 public:
  FIELDS(ESCBtn)
};
