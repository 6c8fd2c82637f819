#pragma once
// The HUD's "something new to do" marker: shown while the town's briefing
// state says so. It follows the state while enabled and keeps what it
// shows until the first report after it is enabled again.
#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "platform/object/ref.h"

class TownBriefIcon_UICtrl final : public OpalComponent {
 public:
  platform::Ref<platform::GameObject> m_canDoIcon;
  FIELDS(m_canDoIcon)

 protected:
  void enable() override;
  void disable() override;

 private:
  void onChangeState(bool isNew);
  VoidDelegate<bool> m_listener;
  bool m_listening = false;
};
