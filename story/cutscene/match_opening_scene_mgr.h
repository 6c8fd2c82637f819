#pragma once
// The opening scene an assistant plays before a stage starts. It is loaded
// with the stage, hands itself to the stage's start view when it sets up,
// plays its timeline when the start view asks, and when the timeline ends
// (or its skip is pressed) tells the start view and unloads its own scene.
#include "platform/core/hook_slot.h"
#include <functional>
#include <string>

#include "framework/app/spawn/opal_auto_component.h"
#include "framework/foundation/delegates.h"
#include "platform/anim/playable_director.h"
#include "platform/object/ref.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/world/camera.h"

// What the stage's start view asks of an opening scene.
class IMatchOpeningScene {
 public:
  virtual ~IMatchOpeningScene() = default;
  virtual void Play(VoidDelegate<> onClosed) = 0;
};

class MatchOpeningSceneMgr final : public OpalAutoComponent, public IMatchOpeningScene {
 public:
  platform::Ref<platform::Button> SkipBtn;
  platform::Ref<platform::GameObject> m_light;
  platform::Ref<platform::Camera> m_camera;
  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  std::string BGMName;
  platform::Ref<platform::PlayableDirector> m_playPD;
  FIELDS(SkipBtn, m_light, m_camera, m_canvasGroup, BGMName, m_playPD)

  // Hands the manager to the start view of the running stage's view type;
  // false for a view type without an opening. The stage screens sit above
  // this library and install it.
  static inline platform::HookSlot<std::function<bool(MatchOpeningSceneMgr&)>> __RegisterWithStartView{"MatchOpeningSceneMgr::__RegisterWithStartView"};

  void Play(VoidDelegate<> onClosed) override;
  // Ends the opening at once: the start view goes on and the scene unloads.
  void Close();
  bool IsClosed() const { return m_closed; }

 protected:
  void setup() override;
  void onCleanup() override;

 private:
  void show(bool on);
  void stopListening();
  VoidDelegate<> m_onClosed;
  platform::ListenerList<platform::PlayableDirector&>::Id m_stopId = 0;
  platform::UiEvent<>::Id m_skipId = 0;
  bool m_listening = false;
  bool m_closed = false;
};

void RegisterMatchOpeningTypes();
