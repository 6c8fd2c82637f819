#pragma once
// Aids for the game's developers that nothing else calls: the frame-rate
// overlay, the base of authoring tools that rebuild themselves on a fresh
// object, and editor conveniences that do nothing in the game build.
#include <cstdint>
#include <string>

#include "platform/core/listeners.h"
#include "platform/input/screen.h"
#include "platform/object/object.h"
#include "platform/routine/routine.h"
#include "platform/ui/immediate_gui.h"

class FPSChecker : public platform::Component {
 public:
  void Awake() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  float DeltaTime() const { return _DEV_deltaTime; }
  float WorstFps() const { return _DEV_worstFps; }
  const std::string& Text() const { return _DEV_text; }
  const platform::ScreenRect& Rect() const { return _DEV_rect; }
  const platform::GuiStyle& Style() const { return _DEV_style; }

 private:
  void _DEV_initializeFPS();
  platform::Routine _DEV_worstReset();
  void OnGUI();

  float _DEV_deltaTime = 0.0f;
  platform::GuiStyle _DEV_style;
  platform::ScreenRect _DEV_rect;
  float _DEV_msec = 0.0f;
  float _DEV_fps = 0.0f;
  float _DEV_worstFps = 100.0f;
  std::string _DEV_text;
  std::uint32_t m_drawListener = 0;
};

namespace OpalByEditor {

class OpalEditTool : public platform::Component {
 public:
  bool IsRespawning() const { return m_isRespawning; }
  void SetIsRespawning(bool respawning) { m_isRespawning = respawning; }

  // A fresh object under the engine's default name that is never saved and
  // is spared by the sweep of unused assets.
  static platform::GameObject& __MakeEditTool();

 protected:
  virtual void onRespawned() = 0;
  // Builds the tool anew on `target`; answers the new tool.
  virtual OpalEditTool* assembleTool(platform::GameObject& target) = 0;
  void respawn();

 private:
  bool m_isRespawning = false;
};

}  // namespace OpalByEditor

class OpalEditorApp {
 public:
  static void _PAUSE() {}
  static void _DIRTY(const platform::Object* /*target*/) {}
};
