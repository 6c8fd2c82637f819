#pragma once
// The counter of the player's magic spheres with its buy button; it
// follows the player's points by itself.
#include <cstdint>
#include <vector>

#include "framework/app/spawn/opal_auto_component.h"
#include "game/shell/user_point_container.h"
#include "platform/object/reflection.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class MatchMagicSpheres_UICtrl : public OpalAutoComponent {
 public:
  std::vector<platform::Ref<platform::GameObject>> m_gauges;
  platform::Ref<platform::Text> m_countText;
  platform::Ref<platform::Button> m_buyBtn;
  FIELDS(m_gauges, m_countText, m_buyBtn)

 protected:
  void initialize() override;
  void setup() override;
  void onCleanup() override;

 private:
  void onChanged(std::uint32_t oldValue, std::uint32_t newValue);
  void onBuy();

  UserPointContainer::ChangedListener m_listener;
  bool m_subscribed = false;
};
