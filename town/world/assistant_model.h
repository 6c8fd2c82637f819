#pragma once
// The view whose camera shows a character model spawned under its target
// parent (the assistant's figure is match/screens/ready/assistant_model_ctrl.h).
#include "match/screens/ready/assistant_model_ctrl.h"
#include "platform/object/object.h"
#include "platform/object/reflection.h"
#include "platform/object/ref.h"

// A camera object that shows a character model: screens spawn the model
// under `TargetParent` and switch the view on and off. Its camera draws
// into its target texture, which an interface raw image shows: every frame
// while the view is on; `UpdateRender` asks for one more picture of a view
// that is kept switched off (counted as well).
class CharacterViewCtrl final : public platform::Component {
 public:
  platform::Ref<platform::GameObject> m_targetParent;
  FIELDS(m_targetParent)

  platform::GameObject* TargetParent() const { return m_targetParent.Get(); }
  void On();
  void Off();
  void UpdateRender();
  int RenderRequests() const { return m_renderRequests; }

 private:
  int m_renderRequests = 0;
};
