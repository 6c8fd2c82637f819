/*
 * Runs the reward pickup as one routine: wait for the point atlas, fill and show the widget, play
 * the clip, report the end, then hide. `Show` only places the widget and starts the routine, which
 * takes the info and callback by value because it outlives the call. The end is reported even when
 * the widget has gone, so the caller's next step does not depend on it.
 */
#include "progression/witch_world/witch_reward_pickup.h"

#include "framework/app/core/opal_app.h"
#include "framework/app/resources/opal_res.h"
#include "platform/object/component_registry.h"
#include "platform/text/format.h"
#include "platform/ui/rect_transform.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using pomelo_screen::Live;

void TownTakeWitchReward_UICtrl::Show(const PointInfo& info, glm::vec2 screenPos, std::function<void()> onEnd) {
  if (platform::RectTransform* rect = platform::FindRectTransform(GetGameObject())) rect->SetWorldPosition(screenPos);
  // On the application agent: the widget stays hidden until the icon is
  // there, and a hidden host would stop its own routine.
  OpalApp::RunCo(co_take(info, std::move(onEnd)));
}

platform::Routine TownTakeWitchReward_UICtrl::co_take(PointInfo info, std::function<void()> onEnd) {
  const platform::Ref<TownTakeWitchReward_UICtrl> self(this);
  const auto atlas = OpalRes::GetAssetT<platform::SpriteAtlas>(CPomeloUIHelper::_POINT_SPRITE_ATLAS);
  if (atlas) co_yield atlas;
  TownTakeWitchReward_UICtrl* widget = Live(self);
  if (widget != nullptr) {
    if (platform::Image* img = Live(widget->m_pointImg)) {
      const platform::SpriteAtlas* sprites = atlas ? atlas->AssetT() : nullptr;
      img->SetSprite(sprites != nullptr ? CPomeloUIHelper::GetPointIconSprite(*sprites, info.Kind) : nullptr);
    }
    // A count of 1234 reads "x 1,234".
    if (platform::Text* t = Live(widget->m_pointText)) t->SetText(platform::Format("x {0:#,##0}", info.Count));
    widget->GetGameObject().SetActive(true);
    const platform::Ref<platform::PlayableDirector> take = widget->m_takePD;
    co_yield pomelo_screen::ReplayAndWait(take);
  }
  if (onEnd) onEnd();
  if (TownTakeWitchReward_UICtrl* w = Live(self)) w->GetGameObject().SetActive(false);
  // Disposed only after the widget is hidden, since the icon on show comes from this atlas.
  if (atlas) atlas->Dispose();
}

void RegisterWitchRewardPickupTypes() {
  platform::ComponentRegistry::Register<TownTakeWitchReward_UICtrl>("TownTakeWitchReward_UICtrl");
}
