/*
 * Listens for MAGIC_SPHERE changes between setup and onCleanup, and redraws the gauges, the count
 * and the buy button from each new value. The buy button leads to the in-match item shop.
 */
#include "match/screens/hud/match_magic_spheres.h"

#include "game/shell/pomelo_game.h"
#include "match/logic/match_game.h"
#include "match/screens/hud/match_shop_entry.h"
#include "platform/text/format.h"

void MatchMagicSpheres_UICtrl::initialize() {
  if (platform::Button* buy = m_buyBtn.Get()) buy->OnClick().AddListener([this] { onBuy(); });
}

void MatchMagicSpheres_UICtrl::setup() {
  if (!PomeloGame::__IsExist()) return;
  const platform::Ref<MatchMagicSpheres_UICtrl> self(this);
  m_listener = UserPointContainer::ChangedListener([self](std::uint32_t oldValue, std::uint32_t newValue) {
    if (MatchMagicSpheres_UICtrl* counter = self.Get()) counter->onChanged(oldValue, newValue);
  });
  m_subscribed = true;
  PomeloGame::MyPoints().AddOnChanged(PointKind::MAGIC_SPHERE, m_listener);
}

void MatchMagicSpheres_UICtrl::onCleanup() {
  // setup leaves the flag false when PomeloGame does not exist, so cleanup then has no listener to
  // remove.
  if (!m_subscribed) return;
  m_subscribed = false;
  if (PomeloGame::__IsExist()) PomeloGame::MyPoints().RemoveOnChanged(PointKind::MAGIC_SPHERE, m_listener);
}

void MatchMagicSpheres_UICtrl::onChanged(std::uint32_t /*oldValue*/, std::uint32_t newValue) {
  // A value of 3 lights gauges 0, 1 and 2. A value above the number of gauges lights them all, and
  // the text still gives the real count.
  for (std::size_t i = 0; i < m_gauges.size(); ++i) {
    if (platform::GameObject* gauge = m_gauges[i].Get()) gauge->SetActive(i < newValue);
  }
  if (platform::Text* text = m_countText.Get()) text->SetText("x" + std::to_string(newValue));
  const PomeloSharedData* shared = PomeloGame::__IsExist() ? PomeloGame::SharedData() : nullptr;
  // Without shared data the limit is 0, and no unsigned count is below 0, so buying stays
  // disabled.
  const std::uint32_t max = shared != nullptr ? static_cast<std::uint32_t>(shared->MaxGameItemCount) : 0;
  if (platform::Button* buy = m_buyBtn.Get()) buy->SetInteractable(newValue < max);
}

void MatchMagicSpheres_UICtrl::onBuy() {
  // The shop is told how many spheres this match has consumed, or 0 when there is no play data.
  const int spent = MatchGame::PlayData ? static_cast<int>(MatchGame::PlayData->m_consumedMagicSpheres) : 0;
  CMatchShopEntry::OpenMatchGameItemShop(spent);
}
