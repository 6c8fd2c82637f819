/*
 * Provides a frame-rate overlay and the respawn step of an editing tool. The overlay smooths the
 * frame time in `Update` and turns it into text in a draw listener that exists only while the
 * component is enabled, with a routine resetting the worst value periodically.
 */
#include "framework/app/core/opal_dev_aids.h"

#include "platform/core/clock.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/runtime/runtime.h"
#include "platform/text/format.h"

void FPSChecker::Awake() { _DEV_initializeFPS(); }

void FPSChecker::_DEV_initializeFPS() {
  // Four percent of the screen height in whole pixels, 43 for a height of 1080. Multiplying first
  // matters, as 4 / 100 alone is 0 in integers.
  const int h = platform::Screen::Height() * 4 / 100;
  _DEV_rect = platform::ScreenRect{0.0f, 0.0f, static_cast<float>(platform::Screen::Width()), static_cast<float>(h)};
  _DEV_style = platform::GuiStyle{};
  _DEV_style.alignment = platform::TextAnchor::UpperLeft;
  _DEV_style.fontSize = h;
  _DEV_style.textColor = {0.0f, 1.0f, 0.0f, 1.0f};
  platform::StartRoutine(*this, _DEV_worstReset());
}

platform::Routine FPSChecker::_DEV_worstReset() {
  for (;;) {
    co_yield platform::WaitForSeconds{15.0};
    // The worst value restarts at 100, so rates above that do not change it.
    _DEV_worstFps = 100.0f;
  }
}

void FPSChecker::Update() {
  // Moves a tenth of the way to the newest frame time: from 0.020 s, a 0.030 s frame gives 0.021
  // s.
  _DEV_deltaTime += (static_cast<float>(platform::Time::DeltaTime()) - _DEV_deltaTime) * 0.1f;
}

// The overlay is drawn in the draw phase, as long as the checker is live.
void FPSChecker::OnEnable() {
  platform::Runtime* runtime = platform::Runtime::Current();
  // A nonzero id means the listener is already added; a second one would draw the label twice.
  if (runtime == nullptr || m_drawListener != 0) return;
  const platform::Ref<FPSChecker> self(this);
  m_drawListener = runtime->OnDraw().Add([self] {
    if (FPSChecker* checker = self.Get()) checker->OnGUI();
  });
}

void FPSChecker::OnDisable() {
  platform::Runtime* runtime = platform::Runtime::Current();
  if (runtime != nullptr && m_drawListener != 0) runtime->OnDraw().Remove(m_drawListener);
  // Cleared even without a runtime, so the next `OnEnable` can add the listener again.
  m_drawListener = 0;
}

void FPSChecker::OnGUI() {
  _DEV_msec = _DEV_deltaTime * 1000.0f;
  // Uses the smoothed time: 0.020 s reads as 20 ms and 50 fps.
  _DEV_fps = 1.0f / _DEV_deltaTime;
  if (_DEV_fps < _DEV_worstFps) _DEV_worstFps = _DEV_fps;
  _DEV_text = platform::Format("ms : {0:F1}\nfps : {1:F1} // worst : {2:F1}", _DEV_msec, _DEV_fps, _DEV_worstFps);
  platform::Gui::Label(_DEV_rect, _DEV_text, _DEV_style);
}

namespace OpalByEditor {

platform::GameObject& OpalEditTool::__MakeEditTool() {
  constexpr std::uint32_t kEditToolHideFlags = 52;
  platform::GameObject& object = platform::World::Current()->CreateObject("New Game Object");
  object.SetHideFlags(kEditToolHideFlags);
  return object;
}

void OpalEditTool::respawn() {
  m_isRespawning = true;
  platform::GameObject& fresh = __MakeEditTool();
  // `assembleTool` may answer null, and then the fresh object gets no `onRespawned` call.
  if (OpalEditTool* tool = assembleTool(fresh)) tool->onRespawned();
}

}  // namespace OpalByEditor
