// Mission claims, the mailbox and its claim, and the town ad's reward of
// the game server.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/protocol/packed_text.h"
#include "net/protocol/social_op_support.h"

using namespace social_ops;

namespace {

using E = PomeloREQError;

// The common tail of the claims: waits for the reply handler to mark the state complete, then
// reports the error, NONE on success. Finish leaves `complete` false for FORCE_QUIT_GAME, so after
// such a state this wait does not end and the callback is not called.
template <class T>
platform::Routine AwaitError(std::shared_ptr<ReqState<T>> state, VoidDelegate<PomeloREQError> cb) {
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

// The daily, weekly and event claims share one reply type, so they share this handler, which
// applies the reply's resource changes.
ReplyHandler<DoTakeMsnRwdOutput> ClaimHandler(std::shared_ptr<ReqState<DoTakeMsnRwdOutput>> state) {
  return Applying(state, [](DoTakeMsnRwdOutput& reply) { CPomeloProtocolWithServer::__UpdateChangeRes(reply.change_res); });
}

// One mail of the box; none (logged) when its dates do not read.
std::optional<CMailInfo> ToMail(const ServerMail& mail) {
  // Both dates are read before anything is built, since a mail without them is not shown at all.
  const auto written = packed::ParseDate(mail.dt_create);
  const auto expires = packed::ParseDate(mail.dt_delete);
  if (!written || !expires) {
    OpalLog::Warning("[Pomelo] PullMail(): Skip mail " + std::to_string(mail.id_mail) + ", a date does not read.");
    return std::nullopt;
  }
  CMailInfo info;
  info.m_mailID = mail.id_mail;
  info.m_contents = mail.contents;
  info.m_authStamp = *written;
  info.m_endStamp = *expires;
  for (const packed::MailRewardEntry& r : packed::DecodeMailRewards(mail.rwd_data)) {
    // Kind 1 is an item and kind 2 a point amount. Any other kind is added to the free ruby and
    // its id ignored, so two such rewards of 50 raise the sum by 100.
    if (r.kind == 1) {
      info.m_items.emplace_back(r.id, r.count);
    } else if (r.kind == 2) {
      info.m_points.emplace_back(static_cast<PointKind>(r.id), r.count);
    } else {
      info.m_freeRuby += r.count;
    }
  }
  return info;
}

}  // namespace

platform::Routine CPomeloProtocolWithServer::TakeDailyReward(std::vector<std::uint32_t> uids,
                                                             VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoTakeMsnRwdOutput>();
  // The state is shared by handler and routine, so it stays alive for whichever of the two
  // finishes last.
  Server()->DoTakeMsnDayRwd(uids, ClaimHandler(state));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}

platform::Routine CPomeloProtocolWithServer::TakeWeekReward(std::vector<std::uint32_t> uids,
                                                            VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoTakeMsnRwdOutput>();
  Server()->DoTakeMsnWeekRwd(uids, ClaimHandler(state));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}

platform::Routine CPomeloProtocolWithServer::TakeEventDailyReward(std::vector<std::uint32_t> uids,
                                                                  VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoTakeMsnRwdOutput>();
  Server()->DoTakeMsnEvtRwd(uids, ClaimHandler(state));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}

platform::Routine CPomeloProtocolWithServer::TakeAchievementReward(
    std::vector<std::uint32_t> uids, VoidDelegate<std::optional<std::vector<CPomeloMissionInfo>>, PomeloREQError> cb) {
  auto state = NewState<DoTakeAcvRwdOutput>();
  // The handler fills this list and the routine hands it over after the wait, so both hold it
  // through a shared pointer. After an error it reaches the callback empty, because the handler's
  // work is meant for accepted replies.
  auto next = std::make_shared<std::vector<CPomeloMissionInfo>>();
  Server()->DoTakeAcvRwd(uids, Applying(state, [next](DoTakeAcvRwdOutput& reply) {
                           __UpdateChangeRes(reply.change_res);
                           // "uid_level_value": the next level of each claimed achievement.
                           for (const packed::MissionEntry& e : packed::DecodeNextAchievements(reply.str_next_acv_data)) {
                             // The reward flag is not taken from the entry: the next level has
                             // just begun, so it is set to false.
                             next->push_back({e.uid, e.level, e.value, false});
                           }
                         }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(std::move(*next), state->error);
}

platform::Routine CPomeloProtocolWithServer::PullMail(VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoGetMailListOutput>();
  auto box = std::make_shared<std::map<std::uint32_t, CMailInfo>>();
  Server()->DoGetMailList(Applying(state, [box](DoGetMailListOutput& reply) {
    for (const ServerMail& mail : reply.mail_list) {
      // The first readable mail with an id wins. A mail skipped for its dates never enters the
      // box, so a later mail with the same id can still be taken.
      if (box->contains(mail.id_mail)) {
        OpalLog::Warning("[Pomelo] PullMail(): Skip mail " + std::to_string(mail.id_mail) + ", its id is given twice.");
        continue;
      }
      if (auto info = ToMail(mail)) box->emplace(mail.id_mail, std::move(*info));
    }
  }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  // Also after an error: the holder ignores an empty box.
  Managers().TownMailManager.SetMail(std::move(*box));
  if (cb) cb(state->error);
}

platform::Routine CPomeloProtocolWithServer::TakeMailReward(std::vector<std::uint32_t> mailIDs,
                                                            VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoTakeMailRwdOutput>();
  // Applies the claimed rewards only. The mailbox set by PullMail is not changed here, so the
  // claimed mails stay in it until it is set again.
  Server()->DoTakeMailRwd(mailIDs,
                          Applying(state, [](DoTakeMailRwdOutput& reply) { __UpdateChangeRes(reply.change_res); }));
  platform::Routine wait = AwaitError(state, std::move(cb));
  co_yield std::move(wait);
}

platform::Routine CPomeloProtocolWithServer::TakeTownADView(VoidDelegate<std::uint32_t, PomeloREQError> cb) {
  auto state = NewState<DoTakeTownADViewOutput>();
  // Starts at 0, which is what the callback receives when the request ends in an error.
  auto won = std::make_shared<std::uint32_t>(0);
  Server()->DoTakeTownADView(Applying(state, [won](DoTakeTownADViewOutput& reply) {
    // The ad counters and the ruby balance are both stored in the handler, so the callback already
    // sees the new values. `won` is the amount to report; the balance itself comes from
    // user_ruby_s and is not computed from it.
    __SetADData(reply.ad_town_data);
    *won = reply.free_ruby;
    __UpdateRuby(reply.user_ruby_s);
  }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(*won, state->error);
}
