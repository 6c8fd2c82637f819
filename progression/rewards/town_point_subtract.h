#pragma once
// The floating "- 1,234" under the HUD's gold counter, shown each time the
// gold amount drops and hidden again when its timeline stops. It listens
// to the gold amount itself from its creation to its destruction (hidden
// too), so the HUD, a layer below, needs no call into it.
#include <cstdint>

#include "framework/app/core/opal_component.h"
#include "game/shell/user_point_container.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/ui/graphic.h"

class TownPointSubtract_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Text> m_text;
  platform::Ref<platform::PlayableDirector> m_director;
  FIELDS(m_text, m_director)

  void Show(std::uint32_t value);

 protected:
  void initialize() override;
  void onDestroy() override;

 private:
  UserPointContainer::ChangedListener m_goldListener;
  bool m_subscribed = false;
  std::uint32_t m_stopListener = 0;
};
