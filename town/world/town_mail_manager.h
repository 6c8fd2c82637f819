#pragma once
// The player's mailbox while the town is loaded: the mails of the last pull
// keyed by mail ID, each with its end stamp and reward. It asks the server
// for the list and for rewards through the protocol facade, keeps the
// HUD's Mail red dot in step with the box, and clears the dot when the last
// mail has expired. The mailbox screen reads the box and takes rewards
// through it; drawing the box is that screen's.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "game/shell/reward_records.h"
#include "game/shell/user_state_records.h"
#include "net/protocol/protocol_sinks.h"
#include "net/protocol/pomelo_req_error.h"
#include "platform/routine/routine.h"

class TownMailManager final : public OpalSingletonBehaviour<TownMailManager>, public IProtocolMailBox {
 public:
  using MailMap = std::map<std::uint32_t, CMailInfo>;

  // The same map until the next accepted `SetMail`.
  const MailMap& GetMailInfos() const { return m_mailInfos; }
  // `onEnd(true)` once the list has come; a failure shows the system error
  // box, whose button answers false. A missing `onEnd` is not called.
  void PullMail(std::function<void(bool)> onEnd);
  // The reward of the mails taken, or none when the server refused (after
  // the system error box).
  void TakeMailReward(std::function<void(std::optional<CRewardInfo>)> onEnd, std::vector<std::uint32_t> ids);
  // The mails that can still be taken now, in the map's order.
  std::vector<std::uint32_t> GetValidMailIDs() const;
  // From the protocol: an empty list changes nothing; any other replaces the
  // box, lights the Mail red dot and restarts the expiry watch.
  void SetMail(MailMap infos) override;

  bool IsWatchingExpiry() const { return !m_coLastEndStamp.IsDone(); }
  bool IsPulling() const { return m_pulling; }

 protected:
  void initialize() override;
  void onDestroy() override;

 private:
  platform::Routine co_pullMail(std::function<void(bool)> onEnd);
  platform::Routine co_takeMailReward(std::function<void(std::optional<CRewardInfo>)> onEnd,
                                      std::vector<std::uint32_t> ids);
  platform::Routine co_checkLastEndStamp(platform::UtcStamp stamp);
  CRewardInfo makeRewardInfo(const std::vector<std::uint32_t>& ids) const;
  void removeMail(const std::vector<std::uint32_t>& ids);
  void checkEmptyMail();
  void checkEndStamp();
  void stopWatch();
  static void showError(PomeloREQError error, std::function<void()> onConfirm);

  MailMap m_mailInfos;
  platform::RoutineHandle m_coLastEndStamp;
  // A pull in flight notes whether the protocol handed it an empty list, so
  // an empty success is told apart from a failure (both hand nothing).
  bool m_pulling = false;
  std::optional<bool> m_pulledEmpty;
};
