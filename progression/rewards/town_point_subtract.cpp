/*
 * Subscribes to gold changes and to the timeline's stop: a drop shows the text and restarts the
 * timeline, and the stop hides the object again.
 */
#include "progression/rewards/town_point_subtract.h"

#include "game/shell/pomelo_game.h"
#include "progression/rewards/reward_texts.h"

void TownPointSubtract_UICtrl::initialize() {
  if (PomeloGame::__IsExist()) {
    const platform::Ref<TownPointSubtract_UICtrl> self(this);
    m_goldListener = [self](std::uint32_t oldValue, std::uint32_t newValue) {
      // Gains are ignored, and the check keeps the unsigned subtraction from wrapping: 500 to 380
      // shows 120.
      if (TownPointSubtract_UICtrl* text = self.Get(); text != nullptr && newValue < oldValue) {
        text->Show(oldValue - newValue);
      }
    };
    PomeloGame::MyPoints().AddOnChanged(PointKind::GOLD, m_goldListener);
    m_subscribed = true;
  }
  platform::PlayableDirector* director = m_director.Get();
  if (director == nullptr) director = GetGameObject().GetComponent<platform::PlayableDirector>();
  if (director == nullptr) return;
  // Stored back so that `Show` and `onDestroy` use the director found on the object itself.
  m_director = director;
  const platform::Ref<TownPointSubtract_UICtrl> self(this);
  m_stopListener = director->Stopped().Add([self](platform::PlayableDirector&) {
    if (TownPointSubtract_UICtrl* text = self.Get()) text->GetGameObject().SetActive(false);
  });
}

void TownPointSubtract_UICtrl::onDestroy() {
  // Removal needs the same listener that was added, hence the member. The game may already be gone
  // at this point.
  if (m_subscribed && PomeloGame::__IsExist()) PomeloGame::MyPoints().RemoveOnChanged(PointKind::GOLD, m_goldListener);
  m_subscribed = false;
  if (platform::PlayableDirector* director = m_director.Get(); director != nullptr && m_stopListener != 0) {
    director->Stopped().Remove(m_stopListener);
  }
}

void TownPointSubtract_UICtrl::Show(std::uint32_t value) {
  GetGameObject().SetActive(true);
  if (platform::Text* text = m_text.Get()) text->SetText(RewardTexts::GoldDrop(value));
  if (platform::PlayableDirector* director = m_director.Get()) {
    // Rewinds first, so a second drop during playback starts the animation over.
    director->SetTime(0.0);
    director->Play();
  }
}
