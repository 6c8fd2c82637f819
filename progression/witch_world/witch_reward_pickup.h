#pragma once
// The HUD's pickup of a caught wandering witch's reward: placed where the
// witch stands on the screen, it shows the reward's point icon and amount,
// plays its pickup and then reports the end, after which the town sends the
// reward request. The widget is reused: each `Show` places it again.
#include <functional>
#include <memory>

#include <glm/vec2.hpp>

#include "framework/app/core/opal_component.h"
#include "framework/app/resources/opal_resource.h"
#include "game/shell/reward_records.h"
#include "platform/anim/playable_director.h"
#include "platform/content/assets.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"

class TownTakeWitchReward_UICtrl final : public OpalComponent {
 public:
  platform::Ref<platform::Image> m_pointImg;
  platform::Ref<platform::Text> m_pointText;
  platform::Ref<platform::PlayableDirector> m_takePD;
  FIELDS(m_pointImg, m_pointText, m_takePD)

  // `screenPos` is the witch's point on the screen (pixels, origin lower
  // left), as the town's flying icons take theirs.
  void Show(const PointInfo& info, glm::vec2 screenPos, std::function<void()> onEnd);

 private:
  platform::Routine co_take(PointInfo info, std::function<void()> onEnd);
};

void RegisterWitchRewardPickupTypes();
