#pragma once
// What the shell reads of the common game UI: the off-screen cover, the
// game's modal configuration and the red-dot registries (`red_dot.h`). The common
// UI stands above the shell and builds on these.
#include <cstdint>

#include "framework/app/ui/modal/modal_system.h"
#include "framework/foundation/delegates.h"
#include "game/shell/red_dot.h"
#include "platform/object/object.h"

// The full-screen cover of scene changes; the game root spawns it and parks
// it inactive.
class PomeloOffScreen_UICtrl : public platform::Component {
 public:
  // Fully opaque.
  virtual void Show();
  // Fades the cover out, then calls back.
  virtual void FadeOUT(const VoidDelegate<>& onEnd);
};

// The game's modal configuration: the templates of the off-screen cover and
// of the multi-reward popup (the field's name is the one layouts carry).
class PomeloModalConfig : public GameModalConfig {
 public:
  platform::Ref<PomeloOffScreen_UICtrl> m_offScreenUI;
  platform::Ref<platform::GameObject> MutliRewardUI;

  FIELDS(m_offScreenUI, MutliRewardUI)
};
