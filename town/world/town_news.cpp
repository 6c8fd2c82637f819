/*
 * Issues wait in one queue per type, each mirrored by a bit in m_hasflags, and a single coroutine
 * drains them, loading a type's card on first use and waiting for it to close before showing the
 * next. InitNews, AddIssue and a town state change can each start that coroutine when it is not
 * running, and it ends by itself once no bit is left. Until InitNews turns the news on, AddIssue
 * only queues. A pause stops just the coroutine, whereas CancelNews also empties the queues and
 * takes the cards away.
 */
#include "town/world/town_news.h"

#include "framework/app/resources/opal_res.h"
#include "framework/foundation/opal_log.h"
#include "platform/routine/scheduler.h"
#include "town/world/town_issue_cards.h"
#include "town/world/town_manager.h"

CTownIssueUI* TownNewsManager::CurrentCard() const { return m_curIssueUI.Get(); }
CTownIssueUI* TownNewsManager::LoadedCard(IssueType type) const { return m_issueUITBL[index(type)].Get(); }

void TownNewsManager::initialize() {
  m_resLoder = OpalRes::GMgr().MakeResourceLoader();
  const platform::Ref<TownNewsManager> self(this);
  // Kept as a member so that onDestroy can hand back the same delegate InitNews registered.
  m_onChangedState = VoidDelegate<TownStateWord>([self](TownStateWord flags) {
    if (TownNewsManager* news = self.Get()) news->onChangedTownState(flags);
  });
}

void TownNewsManager::onDestroy() {
  if (m_subscribed && TownManager::IsExist()) TownManager::Inst()->RemoveOnChangedState(m_onChangedState);
  if (m_resLoder) m_resLoder->UnloadResources();
}

bool TownNewsManager::isFreeForNews() const {
  return TownManager::IsExist() && TownManager::Inst()->IsTownNews();
}

void TownNewsManager::InitNews() {
  m_isOn = true;
  // CancelNews leaves the subscription in place, so the flag keeps a later InitNews from
  // registering twice. Without a TownManager it stays false and the next call tries again.
  if (!m_subscribed && TownManager::IsExist()) {
    TownManager::Inst()->AddOnChangedState(m_onChangedState);
    m_subscribed = true;
  }
  if (isFreeForNews() && !IsRunning()) startScheduler();
}

void TownNewsManager::startScheduler() { m_schCO = platform::StartRoutine(*this, co_scheduler()); }

void TownNewsManager::stopScheduler() {
  if (!m_schCO.IsDone()) platform::StopRoutine(m_schCO);
  m_schCO = platform::RoutineHandle();
}

void TownNewsManager::onChangedTownState(TownStateWord flags) {
  // A pause: the queues and the cards stay as they are.
  if ((flags & TownStateFlag::NOT_TOWN_NEWS_MASK) != 0 || !m_isOn) {
    stopScheduler();
    return;
  }
  if (!IsRunning()) startScheduler();
}

void TownNewsManager::delAt(std::size_t type, std::size_t at) {
  m_issueTBL[type].DelAt(static_cast<int>(at));
  // With witch and craft news queued the bits are 4 | 8 = 12; removing the last witch issue leaves
  // 8.
  if (m_issueTBL[type].empty()) m_hasflags &= ~(1 << type);
}

void TownNewsManager::AddIssue(std::shared_ptr<CTownIssue> newIssue) {
  if (!newIssue) return;
  const std::size_t type = index(newIssue->GetIssueType());
  auto& queue = m_issueTBL[type];
  // Only queued issues can cancel each other. The scheduler takes an issue off the queue as its
  // card is shown, so the same identity arriving during the show is queued as fresh news.
  for (std::size_t i = 0; i < queue.size(); ++i) {
    if (queue[i]->GetID() != newIssue->GetID()) continue;
    delAt(type, i);
    return;
  }
  queue.push_back(std::move(newIssue));
  m_hasflags |= 1 << type;
  if (m_isOn && isFreeForNews() && !IsRunning()) startScheduler();
}

bool TownNewsManager::IsQueued(IssueType type, std::uint32_t id) const {
  for (const auto& issue : m_issueTBL[index(type)]) {
    if (issue->GetID() == id) return true;
  }
  return false;
}

void TownNewsManager::CancelNews() {
  m_isOn = false;
  m_curIssueUI = platform::Ref<CTownIssueUI>();
  stopScheduler();
  for (auto& queue : m_issueTBL) queue.clear();
  m_hasflags = 0;
  for (platform::Ref<CTownIssueUI>& card : m_issueUITBL) {
    // The cards came through m_resLoder, so they vanish before its resources are unloaded; the
    // emptied slots make the next run load them again.
    if (CTownIssueUI* c = card.Get()) c->Vanish();
    card = platform::Ref<CTownIssueUI>();
  }
  if (m_resLoder) m_resLoder->UnloadResources();
}

// Locals with destructors stay out of the loops: the compiler's coroutine
// frames have mishandled them across a suspension inside a loop body.
platform::Routine TownNewsManager::co_loadCard(std::size_t type) {
  const platform::Ref<TownNewsManager> self(this);
  platform::Routine load = CTownIssueUIRes::__SPAWN()[type](*m_resLoder, [self, type](CTownIssueUI* card) {
    if (TownNewsManager* news = self.Get()) news->m_issueUITBL[type] = platform::Ref<CTownIssueUI>(card);
  });
  co_yield std::move(load);
}

bool TownNewsManager::isCurrentClosed() const {
  const CTownIssueUI* card = m_curIssueUI.Get();
  return card == nullptr || card->IsClosed();
}

platform::Routine TownNewsManager::co_scheduler() {
  co_yield platform::WaitNextFrame{};
  // A card left on screen by a pause finishes first.
  if (m_curIssueUI) {
    while (!isCurrentClosed()) co_yield platform::WaitNextFrame{};
    m_curIssueUI = platform::Ref<CTownIssueUI>();
  }
  for (;;) {
    for (std::size_t t = 0; t < m_issueTBL.size(); ++t) {
      std::size_t i = 0;
      while (i < m_issueTBL[t].size()) {
        // An issue whose condition fails is stepped over but keeps its type's bit, so it is asked
        // again on the next pass, m_cycleSec later.
        if (!m_issueTBL[t][i]->IsCondition()) {
          ++i;
          continue;
        }
        if (!m_issueUITBL[t]) co_yield co_loadCard(t);
        if (!m_issueUITBL[t]) {
          // No card can show this type: its issues are dropped, not retried
          // every second.
          OpalLog::Error("[Town] no news card for issue type " + std::to_string(t) + "; its news is dropped");
          m_issueTBL[t].clear();
          m_hasflags &= ~(1 << t);
          break;
        }
        m_curIssueUI = m_issueUITBL[t];
        m_curIssueUI.Get()->SetData(*m_issueTBL[t][i]);
        m_curIssueUI.Get()->Show();
        // The index stays put because the last issue moves into the gap. With A, B, C queued,
        // showing A leaves C, B and C is looked at next, so issues of one type need not appear in
        // order of arrival.
        delAt(t, i);
        while (!isCurrentClosed()) co_yield platform::WaitNextFrame{};
        m_curIssueUI = platform::Ref<CTownIssueUI>();
      }
    }
    if ((m_hasflags & IssueTypeFlagLayout::HAS_MASK) == 0) break;
    co_yield platform::WaitForSeconds{m_cycleSec};
  }
  // Dropping the handle makes IsRunning false, which lets the next AddIssue start a new run.
  m_schCO = platform::RoutineHandle();
}
