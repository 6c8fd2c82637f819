#pragma once
// The patch scene's behaviour: the launch check, the protocol's start, the
// content version, the remote content's download through the patch
// component, the configuration pass, then the title over this scene.
// A launch status that does not go on, a launch check that never answers,
// or a protocol that cannot start, ends the flow with a box that offers to
// try again or to quit.
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "game/boot/loading_mini_game.h"
#include "ui/common/loading_screens.h"

class PatchLogic : public OpalComponent {
 public:
  platform::Ref<platform::GameObject> m_checkPanel;
  platform::Ref<platform::Text> m_statusText;
  platform::Ref<platform::GameObject> m_eventSystemObj;
  std::vector<platform::Ref<platform::GameObject>> m_offObjects;
  platform::Ref<ProgressUI_Ctrl> m_progress;
  // Played while the remote content downloads; may be absent.
  platform::Ref<MiniGame> m_miniGame;
  FIELDS(m_checkPanel, m_statusText, m_eventSystemObj, m_offObjects, m_progress, m_miniGame)

  // Where the flow stopped ("" while it runs or after it handed over).
  const std::string& Stopped() const { return m_stopped; }

 protected:
  void enable() override;

 private:
  platform::Routine co_patch();
  void setStatus(const std::string& text);
  void setProgress(float amount);
  void stop(std::string why);
  // A step that cannot go on offers to run the flow again or to quit.
  void offerRetry();
  bool m_started = false;
  std::string m_stopped;
};
