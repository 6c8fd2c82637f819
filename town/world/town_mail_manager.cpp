/*
 * Pulls the mailbox from the server, takes rewards out of it and drives the Mail red dot. A pulled
 * list arrives through SetMail, apart from the reply that PullMail waits for, so m_pulling and
 * m_pulledEmpty carry what was handed over to that reply. A filled list starts a routine that
 * waits for the latest end stamp; an emptied box stops it. Replies hold a Ref to the manager,
 * because the town may be gone when they come.
 */
#include "town/world/town_mail_manager.h"

#include <chrono>

#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "game/shell/red_dot.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/core/clock.h"
#include "platform/routine/scheduler.h"

namespace {

platform::UtcStamp NowStamp() { return std::chrono::floor<std::chrono::seconds>(platform::Time::UtcNow()); }

void ShowBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->showING();
}
void HideBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->hideING();
}

void SetMailDot(bool on) {
  CRedDotSimple& dots = CPomeloRedDot::__Simple();
  // Has is asked first, so Add and Remove run only when the dot really changes.
  if (on && !dots.Has(RedDotSimplePos::Mail)) dots.Add(RedDotSimplePos::Mail);
  if (!on && dots.Has(RedDotSimplePos::Mail)) dots.Remove(RedDotSimplePos::Mail);
}

}  // namespace

void TownMailManager::initialize() { ProtocolMailHolder::Inst().SetSink(*this); }

void TownMailManager::onDestroy() {
  ProtocolMailHolder::Inst().ClearSink(*this);
  stopWatch();
}

void TownMailManager::showError(PomeloREQError error, std::function<void()> onConfirm) {
  MsgBox::Builder builder;
  builder.SetMessage("#ID_MSG_SYSTEM_ERR", LocArgs{LocValue(ToString(error))})
      .SetActions({VoidDelegate<>([onConfirm = std::move(onConfirm)] {
        if (onConfirm) onConfirm();
      })});
  builder.Build();
}

// --- pulling ------------------------------------------------------------------------

void TownMailManager::PullMail(std::function<void(bool)> onEnd) {
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) {
    if (onEnd) onEnd(false);
    return;
  }
  ShowBusy();
  m_pulling = true;
  // Unset means no list was handed over, false a filled one and true an empty one; a result left
  // from an earlier pull would blur the three.
  m_pulledEmpty.reset();
  const platform::Ref<TownMailManager> self(this);
  CPomeloRPCHelper::Call(req->PullMail([self, onEnd = std::move(onEnd)](PomeloREQError error) {
    HideBusy();
    TownMailManager* box = self.Get();
    if (box != nullptr) box->m_pulling = false;
    if (error != PomeloREQError::NONE) {
      showError(error, [onEnd] {
        if (onEnd) onEnd(false);
      });
      return;
    }
    // A failed pull also hands an empty list; only a success that handed
    // one says the box is empty now.
    if (box != nullptr && box->m_pulledEmpty.value_or(false)) {
      box->m_mailInfos.clear();
      box->checkEmptyMail();
    }
    if (onEnd) onEnd(true);
  }));
}

void TownMailManager::SetMail(MailMap infos) {
  // Noted before the early return below, since the empty list is the very case the reply has to
  // learn of.
  if (m_pulling) m_pulledEmpty = infos.empty();
  if (infos.empty()) return;
  m_mailInfos = std::move(infos);
  SetMailDot(true);
  checkEndStamp();
}

// --- taking ---------------------------------------------------------------------------

void TownMailManager::TakeMailReward(std::function<void(std::optional<CRewardInfo>)> onEnd,
                                     std::vector<std::uint32_t> ids) {
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) {
    if (onEnd) onEnd(std::nullopt);
    return;
  }
  ShowBusy();
  const platform::Ref<TownMailManager> self(this);
  CPomeloRPCHelper::Call(req->TakeMailReward(ids, [self, ids, onEnd = std::move(onEnd)](PomeloREQError error) {
    HideBusy();
    if (error != PomeloREQError::NONE) {
      showError(error, [onEnd] {
        if (onEnd) onEnd(std::nullopt);
      });
      return;
    }
    TownMailManager* box = self.Get();
    if (box == nullptr) {
      // The server did grant the reward, so the answer is an empty bundle; nullopt would read as a
      // refusal.
      if (onEnd) onEnd(CRewardInfo{});
      return;
    }
    // Built before the mails go.
    CRewardInfo bundle = box->makeRewardInfo(ids);
    box->removeMail(ids);
    box->checkEmptyMail();
    if (onEnd) onEnd(std::move(bundle));
  }));
}

// Entries are appended, not merged: two mails with the same item leave two entries, while rubies
// of 5 and 10 add up to 15. An ID that is not in the box is skipped.
CRewardInfo TownMailManager::makeRewardInfo(const std::vector<std::uint32_t>& ids) const {
  CRewardInfo bundle;
  for (const std::uint32_t id : ids) {
    const auto it = m_mailInfos.find(id);
    if (it == m_mailInfos.end()) continue;
    const CMailInfo& mail = it->second;
    bundle.m_points.insert(bundle.m_points.end(), mail.m_points.begin(), mail.m_points.end());
    bundle.m_items.insert(bundle.m_items.end(), mail.m_items.begin(), mail.m_items.end());
    bundle.m_freeRuby += mail.m_freeRuby;
  }
  return bundle;
}

void TownMailManager::removeMail(const std::vector<std::uint32_t>& ids) {
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) m_mailInfos.erase(*it);
}

std::vector<std::uint32_t> TownMailManager::GetValidMailIDs() const {
  const platform::UtcStamp now = NowStamp();
  std::vector<std::uint32_t> ids;
  for (const auto& [id, mail] : m_mailInfos) {
    // A mail ending at second 30 counts at 29 but no longer at 30, the same second at which the
    // watch stops waiting.
    if (mail.m_endStamp > now) ids.push_back(mail.m_mailID);
  }
  return ids;
}

void TownMailManager::checkEmptyMail() {
  if (!GetValidMailIDs().empty()) return;
  stopWatch();
  SetMailDot(false);
}

// --- expiry ---------------------------------------------------------------------------

void TownMailManager::stopWatch() {
  if (!m_coLastEndStamp.IsDone()) platform::StopRoutine(m_coLastEndStamp);
  m_coLastEndStamp = platform::RoutineHandle();
}

void TownMailManager::checkEndStamp() {
  platform::UtcStamp last = platform::kMinStamp;
  // With mails ending at 10 and 30 the watch runs to 30, so the dot outlasts the first expiry.
  for (const auto& [id, mail] : m_mailInfos) last = std::max(last, mail.m_endStamp);
  stopWatch();
  m_coLastEndStamp = platform::StartRoutine(*this, co_checkLastEndStamp(last));
}

// Polls the clock once a second; a stamp already past skips the wait, and the dot goes out on the
// first run.
platform::Routine TownMailManager::co_checkLastEndStamp(platform::UtcStamp stamp) {
  while (NowStamp() < stamp) co_yield platform::WaitForSecondsRealtime{1.0};
  SetMailDot(false);
  m_coLastEndStamp = platform::RoutineHandle();
}
