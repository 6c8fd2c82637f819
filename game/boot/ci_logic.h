#pragma once
// The logo scene's behaviour: the opening plays once, then the patch scene
// replaces the logo scene.
#include "framework/app/core/opal_component.h"
#include "platform/anim/playable_director.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"

class CILogic : public OpalComponent {
 public:
  platform::Ref<platform::PlayableDirector> m_openPD;
  FIELDS(m_openPD)

  // Loads the patch scene at once (a skip control may bind it).
  void play();

 protected:
  void initialize() override;
  void enable() override;

 private:
  platform::Routine co_logo();
  bool m_started = false;
};
