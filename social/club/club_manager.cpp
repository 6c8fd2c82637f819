/*
 * Sends the club requests to the server and keeps local copies of some answers, so that a repeated
 * look can be served without a new request. Requests go through send, which runs the operation as
 * a routine and lets at most one of answer and fallback reach the caller. Answers feed the kept
 * rank, heart and chat lists through the simulate functions, which fold in the player's own data
 * from PomeloGame. A delay per kind, opened when an answer arrives, decides between a local
 * answer, a refusal and a new request. The last part tells the town which club event screens are
 * due and opens the reward popup.
 */
#include "social/club/club_manager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "framework/app/resources/opal_res.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/opal_screen_system.h"
#include "game/shell/event_tables.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/table_reader.h"
#include "game/shell/user_activity_trigger.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/content/assets.h"
#include "platform/core/clock.h"
#include "town/world/town_contracts.h"
#include "ui/common/multi_reward.h"

namespace {

using E = PomeloREQError;

// Request delays are measured in seconds since startup, while the event checks at the end compare
// UTC stamps; the two must not be mixed.
double Monotonic() { return platform::Time::RealtimeSinceStartup(); }

// The strict comparison makes equal scores count as equivalent, which std::stable_sort needs to
// keep tied clubs in their earlier order.
bool ByScoreDescending(const CClubSimpleInfo& a, const CClubSimpleInfo& b) { return a.TotalScore > b.TotalScore; }

std::uint32_t WornEmblem() {
  return PomeloGame::MyUserInfo().Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::EMBLEM)];
}

std::string MyAuthID() { return PomeloGame::MyUserInfo().AuthID.value_or(std::string()); }

// Runs the operation to its end; an operation that ends without calling
// back is reported as a failure, never taken as a success.
template <class... A>
platform::Routine RunOperation(std::function<platform::Routine(VoidDelegate<A...>)> start, VoidDelegate<A...> cb,
                               std::shared_ptr<bool> answered, std::function<void()> unanswered) {
  // The parameters are held by value in the coroutine frame, because the routine goes on after
  // send has returned and references to its locals would dangle.
  platform::Routine operation = start(cb);
  co_yield std::move(operation);
  if (!*answered) unanswered();
}

}  // namespace

// The type_identity_t wrappers keep the function arguments out of template deduction. Callers
// therefore name the answer types themselves, as in send<R, E>, and plain lambdas can convert to
// std::function. The order of those types must match the delegate of the protocol call: chat
// answers are E, L while the other lists are L, E.
template <class... A>
void ClubManager::send(std::type_identity_t<std::function<platform::Routine(VoidDelegate<A...>)>> start,
                       std::type_identity_t<std::function<void(ClubManager*, A...)>> answer, std::function<void()> unanswered, bool busy) {
  // The start lambdas dereference REQ() without a check of their own, so the request ends here.
  // The fallback then runs inside this very call, before the indicator is counted, and there is
  // nothing to hide again.
  if (PomeloRPC::REQ() == nullptr) {
    OpalLog::Error("[Club] no protocol; the request fails");
    unanswered();
    return;
  }
  if (busy) showBusy();
  // The answer may arrive after the manager is gone. The Ref then yields null, which the answer
  // callbacks take as the sign to leave the caches alone and still inform the caller.
  const platform::Ref<ClubManager> self(this);
  auto answered = std::make_shared<bool>(false);
  // Marks the request as answered before anything else, so a second callback or the end of the
  // routine finds it settled and does nothing. The indicator is lowered here too, before the
  // caller's callback runs, so a request started from that callback counts on its own.
  auto finish = [self, answered, busy]() -> ClubManager* {
    *answered = true;
    ClubManager* mgr = self.Get();
    if (mgr != nullptr && busy) mgr->hideBusy();
    return mgr;
  };
  VoidDelegate<A...> cb([finish, answered, answer](A... args) {
    if (*answered) return;
    answer(finish(), args...);
  });
  std::function<void()> fallback = [finish, answered, unanswered] {
    if (*answered) return;
    finish();
    unanswered();
  };
  CPomeloRPCHelper::Call(RunOperation<A...>(std::move(start), std::move(cb), answered, std::move(fallback)));
}

// --- throttles and caches ------------------------------------------------------

bool ClubManager::IsDelayed(DelayKind kind) const {
  return Monotonic() < m_reqDelay[static_cast<std::size_t>(kind)];
}

// The callers open a delay in their answer callbacks, so it runs from the answer and not from the
// sending; two requests sent before the first answer both go out. With an interval of 5 and an
// answer at 100, calls are held back until 105, and at 105 itself IsDelayed is already false.
void ClubManager::openDelay(DelayKind kind) {
  const auto i = static_cast<std::size_t>(kind);
  m_reqDelay[i] = Monotonic() + SECOND_BY_SIMULATE_TYPE[i];
}

// Setting the limits to the present moment ends the delays at once, because IsDelayed asks for a
// time strictly before the limit.
void ClubManager::clearDelay() { m_reqDelay.fill(Monotonic()); }

// Drops what belongs to the club just lost. Without this, the rank and heart lists of the old club
// could still be served, and the one-time local detail answer would outlive the club.
void ClubManager::clearSimulate() {
  m_IsSimulate_ClubDetail = false;
  m_simulateRank.clear();
  m_simulateClubHeart.clear();
}

// After a failure the kept lists may be out of date, so the delays are lifted and the next call
// goes to the server. The lists themselves are dropped only when the server says that the player
// has no club.
void ClubManager::resetOnFailure(E error) {
  if (error == E::NOT_EXIST_MY_CLUB) clearSimulate();
  clearDelay();
}

// Counted, so the first of two overlapping answers does not hide the
// indicator while the other request still runs.
void ClubManager::showBusy() {
  if (m_busy++ == 0 && ModalSystem::__IsExist()) ModalSystem::FW()->showING();
}

// Two running requests bring the count to 2; the first answer lowers it to 1 and the indicator
// stays, the second reaches 0 and hides it. The check for 0 keeps an unmatched call from taking
// the count below zero.
void ClubManager::hideBusy() {
  if (m_busy == 0) return;
  if (--m_busy == 0 && ModalSystem::__IsExist()) ModalSystem::FW()->hideING();
}

// Requests still under way can no longer lower the count once their Ref yields null, so the
// indicator is closed here in one step, whatever the count.
void ClubManager::onDestroy() {
  if (m_busy > 0 && ModalSystem::__IsExist()) ModalSystem::FW()->hideING();
  m_busy = 0;
}

// --- requests ------------------------------------------------------------------

void ClubManager::ReqCreateClub(std::uint32_t clubIcon, std::string clubName, std::string clubDesc, ErrorCb cb) {
  // The captures are copies, since the lambda runs inside the routine, when the parameters of this
  // call may be gone.
  send<E>([=](VoidDelegate<E> d) { return PomeloRPC::REQ()->CreateClub(clubIcon, clubName, clubDesc, d); },
          [cb](ClubManager*, E e) {
            if (cb) cb(e);
          },
          [cb] {
            if (cb) cb(E::Unknown);
          });
}

// The SECOND delay is shared by the name check, the edit, the search and the recommended list. An
// answer to one of them holds back the others as well: the caller gets REQ_DELAY_WAITING at once
// and nothing is sent. It opens on a failed answer as much as on a successful one.
void ClubManager::ReqCheckClubName(std::string clubName, ErrorCb cb) {
  if (IsDelayed(DelayKind::SECOND)) {
    if (cb) cb(E::REQ_DELAY_WAITING);
    return;
  }
  send<E>([=](VoidDelegate<E> d) { return PomeloRPC::REQ()->CheckClubName(clubName, d); },
          [cb](ClubManager* mgr, E e) {
            if (mgr != nullptr) mgr->openDelay(DelayKind::SECOND);
            if (cb) cb(e);
          },
          [cb] {
            if (cb) cb(E::Unknown);
          });
}

void ClubManager::ReqEditClub(std::uint32_t clubUID, std::uint32_t clubIcon, std::string clubDesc, ErrorCb cb) {
  if (IsDelayed(DelayKind::SECOND)) {
    if (cb) cb(E::REQ_DELAY_WAITING);
    return;
  }
  send<E>([=](VoidDelegate<E> d) { return PomeloRPC::REQ()->EditClub(clubUID, clubIcon, clubDesc, d); },
          [cb](ClubManager* mgr, E e) {
            if (mgr != nullptr) {
              mgr->openDelay(DelayKind::SECOND);
              // Makes the next ReqShowClubDetail answer from the local club record instead of
              // asking the server.
              if (e == E::NONE) mgr->m_IsSimulate_ClubDetail = true;
            }
            if (cb) cb(e);
          },
          [cb] {
            if (cb) cb(E::Unknown);
          });
}

void ClubManager::ReqFindClub(std::string clubName, ClubCb cb) {
  if (IsDelayed(DelayKind::SECOND)) {
    if (cb) cb(std::nullopt, E::REQ_DELAY_WAITING);
    return;
  }
  using R = const CClubSimpleInfo*;
  send<R, E>([=](VoidDelegate<R, E> d) { return PomeloRPC::REQ()->FindClub(clubName, d); },
             [cb](ClubManager* mgr, R club, E e) {
               if (mgr != nullptr) mgr->openDelay(DelayKind::SECOND);
               std::optional<CClubSimpleInfo> copy;
               // The club arrives as a pointer that may be null; the caller gets a copy of its
               // own, or an empty optional when there is no record.
               if (club != nullptr) copy = *club;
               if (cb) cb(std::move(copy), e);
             },
             [cb] {
               if (cb) cb(std::nullopt, E::Unknown);
             });
}

void ClubManager::ReqJoinClub(std::uint32_t clubUID, ErrorCb cb) {
  send<E>([=](VoidDelegate<E> d) { return PomeloRPC::REQ()->JoinClub(clubUID, d); },
          [cb](ClubManager*, E e) {
            if (cb) cb(e);
          },
          [cb] {
            if (cb) cb(E::Unknown);
          });
}

void ClubManager::ReqWithdrawClub(ErrorCb cb) {
  send<E>([](VoidDelegate<E> d) { return PomeloRPC::REQ()->WithdrawClub(d); },
          [cb](ClubManager* mgr, E e) {
            if (mgr != nullptr && e == E::NONE) {
              // The player has left the club, so its cached lists go, and the delays with them: a
              // player who joins another club right away must not be answered from the old one's
              // window.
              mgr->clearDelay();
              mgr->clearSimulate();
            }
            if (cb) cb(e);
          },
          [cb] {
            if (cb) cb(E::Unknown);
          });
}

void ClubManager::ReqKickClubUser(std::string kickUserUID, ErrorCb cb) {
  send<E>([=](VoidDelegate<E> d) { return PomeloRPC::REQ()->KickClubUser(kickUserUID, d); },
          [cb](ClubManager*, E e) {
            if (cb) cb(e);
          },
          [cb] {
            if (cb) cb(E::Unknown);
          });
}

void ClubManager::ReqRecommendClubList(ClubListCb cb) {
  if (IsDelayed(DelayKind::SECOND)) {
    if (cb) cb({}, E::REQ_DELAY_WAITING);
    return;
  }
  using L = std::vector<CClubSimpleInfo>;
  send<L, E>([](VoidDelegate<L, E> d) { return PomeloRPC::REQ()->RecommendClubList(d); },
             [cb](ClubManager* mgr, L list, E e) {
               if (mgr != nullptr) mgr->openDelay(DelayKind::SECOND);
               if (cb) cb(std::move(list), e);
             },
             [cb] {
               if (cb) cb({}, E::Unknown);
             });
}

void ClubManager::ReqShowClubDetail(std::uint32_t clubUID, DetailCb cb) {
  // The flag is used up by one call, so the call after that asks the server again.
  if (m_IsSimulate_ClubDetail) {
    m_IsSimulate_ClubDetail = false;
    if (cb) cb(PomeloGame::MyClubInfo(), E::NONE);
    return;
  }
  using R = const CClubInfo*;
  send<R, E>([=](VoidDelegate<R, E> d) { return PomeloRPC::REQ()->ShowClubDetail(clubUID, d); },
             [cb](ClubManager* mgr, R club, E e) {
               // Opens the shared SECOND delay, although this request does not check it: a search
               // right after a detail answer is refused until the delay has passed.
               if (mgr != nullptr) mgr->openDelay(DelayKind::SECOND);
               if (e != E::NONE || club == nullptr) {
                 if (mgr != nullptr) mgr->resetOnFailure(e);
                 // An answer without an error but also without a record is reported as Unknown, so
                 // a caller that sees NONE can rely on the optional holding a club.
                 if (cb) cb(std::nullopt, e == E::NONE ? E::Unknown : e);
                 return;
               }
               CClubInfo copy = *club;
               // Works on the copy, which may be replaced by the local record here; it therefore
               // has to come before the copy is moved to the caller.
               if (mgr != nullptr) mgr->simulateMyClub(copy);
               if (cb) cb(std::move(copy), E::NONE);
             },
             [cb] {
               if (cb) cb(std::nullopt, E::Unknown);
             });
}

void ClubManager::ReqShowClubRank(ClubListCb cb) {
  // Within the delay the kept list is served as a success, after the player's own score and place
  // in it have been brought up to date.
  if (IsDelayed(DelayKind::RANK)) {
    simulateRankByMyClub();
    if (cb) cb(m_simulateRank, E::NONE);
    return;
  }
  using L = std::vector<CClubSimpleInfo>;
  send<L, E>([](VoidDelegate<L, E> d) { return PomeloRPC::REQ()->ShowClubRank(d); },
             [cb](ClubManager* mgr, L list, E e) {
               if (e != E::NONE) {
                 // A failed answer opens no window: the next look asks again.
                 if (cb) cb({}, e);
                 return;
               }
               if (mgr == nullptr) {
                 // Without a manager there is no cache to fill, but the caller still gets the same
                 // merged list; __simulateRank reads no member of the manager.
                 if (cb) cb(__simulateRank(list), E::NONE);
                 return;
               }
               mgr->openDelay(DelayKind::RANK);
               // The merged list is kept, not the raw answer, so a later call within the delay can
               // find the player's club in it and sort it again.
               mgr->m_simulateRank = __simulateRank(list);
               if (cb) cb(mgr->m_simulateRank, E::NONE);
             },
             [cb] {
               if (cb) cb({}, E::Unknown);
             });
}

void ClubManager::ReqShowClubHeartList(HeartListCb cb) {
  // Within the delay the kept hearts are served, after entries of people who are no longer members
  // have been removed.
  if (IsDelayed(DelayKind::HEART_LIST)) {
    simulateClubHeartList();
    if (cb) cb(m_simulateClubHeart, E::NONE);
    return;
  }
  using L = std::vector<CClubHeart>;
  send<L, E>([](VoidDelegate<L, E> d) { return PomeloRPC::REQ()->ShowClubHeartList(d); },
             [cb](ClubManager* mgr, L list, E e) {
               // Opened before the error check, but resetOnFailure clears it again on a failure,
               // so the delay holds only after a good answer.
               if (mgr != nullptr) mgr->openDelay(DelayKind::HEART_LIST);
               if (e != E::NONE) {
                 if (mgr != nullptr) mgr->resetOnFailure(e);
                 if (cb) cb({}, e);
                 return;
               }
               // Copied before the list is moved to the caller; in the other order the cache would
               // take over a moved-from vector.
               if (mgr != nullptr) mgr->m_simulateClubHeart = list;
               if (cb) cb(std::move(list), E::NONE);
             },
             [cb] {
               if (cb) cb({}, E::Unknown);
             });
}

void ClubManager::ReqRequestClubHeart(HeartCb cb) {
  using R = const CClubHeart*;
  send<R, E>([](VoidDelegate<R, E> d) { return PomeloRPC::REQ()->RequestClubHeart(d); },
             [cb](ClubManager* mgr, R heart, E e) {
               if (e != E::NONE || heart == nullptr) {
                 if (mgr != nullptr) mgr->resetOnFailure(e);
                 if (cb) cb(std::nullopt, e == E::NONE ? E::Unknown : e);
                 return;
               }
               // Folds the new request into the kept list, so that a heart list served within the
               // delay shows it without another round trip.
               if (mgr != nullptr) mgr->simulateRequestHeart(*heart);
               if (cb) cb(*heart, E::NONE);
             },
             [cb] {
               if (cb) cb(std::nullopt, E::Unknown);
             });
}

void ClubManager::ReqSendClubHeart(std::string requestUserUID, ErrorCb cb) {
  send<E>([=](VoidDelegate<E> d) { return PomeloRPC::REQ()->SendClubHeart(requestUserUID, d); },
          [cb, requestUserUID](ClubManager* mgr, E e) {
            if (e != E::NONE) {
              if (mgr != nullptr) mgr->resetOnFailure(e);
            } else {
              // The cache and the activity trigger change only after the server has accepted the
              // heart, so a refused one leaves no trace in the count.
              if (mgr != nullptr) mgr->simulateSendHeart(requestUserUID);
              CPomeloUserActivityTrigger::__Notify(UserActivityIDs::Send_ClubHeart);
            }
            if (cb) cb(e);
          },
          [cb] {
            if (cb) cb(E::Unknown);
          });
}

void ClubManager::ReqGetClubHeart(TakeHeartCb cb) {
  send<std::uint32_t, E>([](VoidDelegate<std::uint32_t, E> d) { return PomeloRPC::REQ()->GetClubHeart(d); },
                         [cb](ClubManager* mgr, std::uint32_t recvHeart, E e) {
                           if (e != E::NONE) {
                             if (mgr != nullptr) mgr->resetOnFailure(e);
                             if (cb) cb(0, 0, e);
                             return;
                           }
                           // The giver count comes from the kept list, not from the answer. It is
                           // 0 when the manager is gone or when the list holds no entry of the
                           // player.
                           const std::uint32_t giveUser = mgr != nullptr ? mgr->simulateGetHeart(recvHeart) : 0;
                           CPomeloUserActivityTrigger::__Notify(UserActivityIDs::Get_ClubHeart,
                                                                static_cast<int>(recvHeart));
                           if (cb) cb(recvHeart, giveUser, E::NONE);
                         },
                         [cb] {
                           if (cb) cb(0, 0, E::Unknown);
                         });
}

void ClubManager::ReqGetClubEventRankList(ErrorCb cb) {
  send<E>([](VoidDelegate<E> d) { return PomeloRPC::REQ()->GetClubEventRankList(d); },
          [cb](ClubManager* mgr, E e) {
            if (e != E::NONE && mgr != nullptr) mgr->resetOnFailure(e);
            if (cb) cb(e);
          },
          [cb] {
            if (cb) cb(E::Unknown);
          });
}

void ClubManager::ReqGetClubEventRankReward(RankRewardCb cb) {
  using T = ClubEventRankType;
  send<T, E>([](VoidDelegate<T, E> d) { return PomeloRPC::REQ()->GetClubEventRankReward(d); },
             [cb](ClubManager* mgr, T type, E e) {
               if (e != E::NONE && mgr != nullptr) mgr->resetOnFailure(e);
               if (cb) cb(type, e);
             },
             [cb] {
               // COUNT fills the type when no answer came; the caller has to look at the error
               // before using it.
               if (cb) cb(ClubEventRankType::COUNT, E::Unknown);
             });
}

void ClubManager::ReqGetChatList(std::int32_t lastChatID, ChatCb cb) {
  if (IsDelayed(DelayKind::CHAT_LIST)) {
    // Nothing is new since the caller's last message; a caller holding none
    // gets what is kept here.
    std::vector<CClubChatInfo> list;
    if (lastChatID == 0) list = m_simulateChat;
    if (cb) cb(E::NONE, std::move(list));
    return;
  }
  using L = std::vector<CClubChatInfo>;
  send<E, L>([lastChatID](VoidDelegate<E, L> d) { return PomeloRPC::REQ()->GetClubChatList(lastChatID, d); },
             [cb, lastChatID](ClubManager* mgr, E e, L list) {
               if (mgr != nullptr) {
                 mgr->openDelay(DelayKind::CHAT_LIST);
                 // A caller that holds no message starts from the beginning, so the kept messages
                 // are emptied first; otherwise the new ones would be appended behind the old
                 // copy.
                 if (lastChatID == 0) mgr->m_simulateChat.clear();
               }
               if (e != E::NONE) {
                 if (mgr != nullptr) mgr->resetOnFailure(e);
                 if (cb) cb(e, {});
                 return;
               }
               if (mgr != nullptr) mgr->simulateGetChatList(list);
               if (cb) cb(E::NONE, std::move(list));
             },
             [cb] {
               if (cb) cb(E::Unknown, {});
             });
}

void ClubManager::ReqGetChatHistoryList(std::int32_t firstChatID, ChatCb cb) {
  using L = std::vector<CClubChatInfo>;
  send<E, L>(
      [firstChatID](VoidDelegate<E, L> d) { return PomeloRPC::REQ()->GetClubChatHistoryList(firstChatID, d); },
      [cb](ClubManager* mgr, E e, L list) {
        if (e != E::NONE) {
          // This request neither checks nor opens a delay, so a failure leaves running delays as
          // they are; the caches are emptied only when the club no longer exists for the player.
          if (mgr != nullptr && e == E::NOT_EXIST_MY_CLUB) mgr->clearSimulate();
          if (cb) cb(e, {});
          return;
        }
        if (mgr != nullptr && mgr->m_simulateChat.size() < _MAX_CHAT) mgr->simulateGetChatList(list);
        if (cb) cb(E::NONE, std::move(list));
      },
      [cb] {
        if (cb) cb(E::Unknown, {});
      });
}

// Runs with the busy flag off, so sending a message does not bring up the indicator. Notices are
// refused before anything is sent.
void ClubManager::ReqSendChat(ClubChatMsgType type, std::string msg, ChatCb cb) {
  if (type == ClubChatMsgType::Notice) {
    OpalLog::Error("[Club] ReqSendChat(): Reject, a notice cannot be sent");
    if (cb) cb(E::INVALID_DATA, {});
    return;
  }
  // Names the newest message kept here, or 0 when none is kept. The list that comes back is
  // appended behind it.
  const std::int32_t lastChatID = m_simulateChat.empty() ? 0 : m_simulateChat.back().ID;
  const std::int32_t serverType = CTownClubChatHelper::ToServerChat(type);
  using L = std::vector<CClubChatInfo>;
  send<E, L>(
      [=](VoidDelegate<E, L> d) { return PomeloRPC::REQ()->PushClubChat(lastChatID, serverType, msg, d); },
      [cb](ClubManager* mgr, E e, L list) {
        // The answer already brings messages, so the delay for fetching the chat starts anew. A
        // fetch within it gets an empty list, or the kept messages if the caller holds none.
        if (mgr != nullptr) mgr->openDelay(DelayKind::CHAT_LIST);
        if (e != E::NONE) {
          if (mgr != nullptr) mgr->resetOnFailure(e);
          if (cb) cb(e, {});
          return;
        }
        if (mgr != nullptr) mgr->simulateGetChatList(list);
        if (cb) cb(E::NONE, std::move(list));
      },
      [cb] {
        if (cb) cb(E::Unknown, {});
      },
      false);
}

// --- local answers ---------------------------------------------------------------

std::vector<CClubSimpleInfo> ClubManager::__simulateRank(const std::vector<CClubSimpleInfo>& server) {
  const CClubInfo& mine = PomeloGame::MyClubInfo();
  // Without a club of one's own there is nothing to merge. The check for an empty list also guards
  // server.back() below, which must not be called on an empty vector.
  if (mine.ClubID == 0 || server.empty()) return server;
  std::vector<CClubSimpleInfo> out;
  out.reserve(server.size() + 1);
  const bool listed = std::any_of(server.begin(), server.end(),
                                  [&mine](const CClubSimpleInfo& c) { return c.ClubID == mine.ClubID; });
  // Looks at the last row alone and so relies on the server's list being in descending order. An
  // unlisted club joins only if it beats that row: with a last score of 450, an own score of 500
  // gets in and 450 does not.
  if (!listed && server.back().TotalScore < mine.TotalScore) {
    CClubSimpleInfo own;
    own.ClubID = mine.ClubID;
    own.IconUID = mine.IconUID;
    own.TotalScore = mine.TotalScore;
    own.ClubName = mine.Name;
    own.MemberCount = static_cast<int>(mine.Member.size());
    out.push_back(std::move(own));
  }
  for (const CClubSimpleInfo& c : server) {
    out.push_back(c);
    // The local score replaces the server's for the player's club, which may move it up or down in
    // the sort below.
    if (c.ClubID == mine.ClubID) out.back().TotalScore = mine.TotalScore;
  }
  // Must come before the sort, while the added club still stands in front. With ten server rows
  // and the own club at index 0 there are eleven entries, and index 10 is the server's last row,
  // the one the own club has beaten. Among equal scores the stable sort then leaves the own club
  // ahead.
  if (out.size() > 10) out.erase(out.begin() + 10);
  std::stable_sort(out.begin(), out.end(), ByScoreDescending);
  return out;
}

// Brings the kept ranking in line with the local score and writes the resulting place back into
// the player's club record. If the club is not in the kept list, neither the list nor the stored
// rank changes.
void ClubManager::simulateRankByMyClub() {
  CClubInfo& mine = PomeloGame::MyClubInfo();
  if (mine.ClubID == 0 || m_simulateRank.empty()) return;
  auto own = std::find_if(m_simulateRank.begin(), m_simulateRank.end(),
                          [&mine](const CClubSimpleInfo& c) { return c.ClubID == mine.ClubID; });
  if (own == m_simulateRank.end()) return;
  own->TotalScore = mine.TotalScore;
  std::stable_sort(m_simulateRank.begin(), m_simulateRank.end(), ByScoreDescending);
  // The place is the index plus one, so it has to be read after the sort. With scores 700, 500 and
  // 300, a rise of the own club from 300 to 600 moves it to index 1 and gives rank 2.
  for (std::size_t i = 0; i < m_simulateRank.size(); ++i) {
    if (m_simulateRank[i].ClubID == mine.ClubID) mine.Rank = static_cast<std::uint32_t>(i + 1);
  }
}

// Replaces the server's answer by the local record, but only for the player's own club and only
// while that club is in the kept ranking. For other clubs the answer stays as it came.
void ClubManager::simulateMyClub(CClubInfo& answered) {
  const CClubInfo& mine = PomeloGame::MyClubInfo();
  if (mine.ClubID == 0 || answered.ClubID != mine.ClubID) return;
  const bool ranked = std::any_of(m_simulateRank.begin(), m_simulateRank.end(),
                                  [&mine](const CClubSimpleInfo& c) { return c.ClubID == mine.ClubID; });
  if (!ranked) return;
  // Has to run before the copy below, because it may update the Rank that the copy takes along.
  simulateRankByMyClub();
  answered = PomeloGame::MyClubInfo();
}

void ClubManager::simulateClubHeartList() {
  const std::string me = MyAuthID();
  const std::uint32_t emblem = WornEmblem();
  const std::vector<CClubMember>& members = PomeloGame::MyClubInfo().Member;
  // Runs from the back, so that erasing an entry shifts only those already looked at. The loop
  // test lowers i before the body uses it, which makes an empty list and index 0 work with an
  // unsigned counter.
  for (std::size_t i = m_simulateClubHeart.size(); i-- > 0;) {
    CClubHeart& h = m_simulateClubHeart[i];
    if (h.AuthID == me) {
      // The player's own entry is kept without a membership check, and shows the emblem worn now
      // rather than the one at the time of the request.
      h.emblemItemUID = emblem;
      continue;
    }
    const bool member = std::any_of(members.begin(), members.end(),
                                    [&h](const CClubMember& m) { return m.AuthID == h.AuthID; });
    if (!member) m_simulateClubHeart.erase(m_simulateClubHeart.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// One entry per AuthID: a repeated request updates the existing entry in place and leaves its
// other fields, such as the emblem, as they were. The sort then puts the oldest stamp first, since
// a renewed stamp can change the order.
void ClubManager::simulateRequestHeart(const CClubHeart& heart) {
  auto same = std::find_if(m_simulateClubHeart.begin(), m_simulateClubHeart.end(),
                           [&heart](const CClubHeart& h) { return h.AuthID == heart.AuthID; });
  if (same != m_simulateClubHeart.end()) {
    same->Stamp = heart.Stamp;
    same->RecvHeart = heart.RecvHeart;
    same->GiveUser = heart.GiveUser;
    same->IsGive = heart.IsGive;
  } else {
    m_simulateClubHeart.push_back(heart);
  }
  std::stable_sort(m_simulateClubHeart.begin(), m_simulateClubHeart.end(),
                   [](const CClubHeart& a, const CClubHeart& b) { return a.Stamp < b.Stamp; });
}

// Changes the entry of the member who received the heart; the player's own entry is skipped even
// if its ID is the one passed in.
void ClubManager::simulateSendHeart(const std::string& requestUserUID) {
  const std::string me = MyAuthID();
  for (std::size_t i = m_simulateClubHeart.size(); i-- > 0;) {
    CClubHeart& h = m_simulateClubHeart[i];
    if (h.AuthID == me || h.AuthID != requestUserUID) continue;
    // An entry below the limit is counted up and marked as given. One that already stands at the
    // limit leaves the list instead. An entry one below the limit thus reaches it and stays.
    if (h.GiveUser < _MAX_CLUB_RECV_HEART) {
      h.IsGive = true;
      ++h.GiveUser;
    } else {
      m_simulateClubHeart.erase(m_simulateClubHeart.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// Records the hearts just taken on the player's own entry and returns its giver count, or 0 if
// there is no such entry.
std::uint32_t ClubManager::simulateGetHeart(std::uint32_t recvHeart) {
  const std::string me = MyAuthID();
  std::uint32_t giveUser = 0;
  for (CClubHeart& h : m_simulateClubHeart) {
    if (h.AuthID != me) continue;
    h.RecvHeart = recvHeart;
    // Keeps the giver count from falling below the hearts received. With 3 hearts taken, a kept
    // count of 2 becomes 3, while a count of 5 stays.
    if (h.GiveUser < recvHeart) h.GiveUser = recvHeart;
    giveUser = h.GiveUser;
  }
  return giveUser;
}

void ClubManager::simulateGetChatList(const std::vector<CClubChatInfo>& list) {
  m_simulateChat.insert(m_simulateChat.end(), list.begin(), list.end());
  // Trims from the front, so the entries appended last survive. With five messages above
  // _MAX_CHAT, the first five go.
  if (m_simulateChat.size() > _MAX_CHAT) {
    m_simulateChat.erase(m_simulateChat.begin(),
                         m_simulateChat.begin() + static_cast<std::ptrdiff_t>(m_simulateChat.size() - _MAX_CHAT));
  }
}

// --- the town's questions ------------------------------------------------------------

bool ClubManager::IsActiveClub() {
  return TownContracts::Tutorial().IsClear(TownTutorialID::UNLOCK_CLUB);
}

// The existence check must come first, since the second half reads the club record only when the
// game object is there. A ClubID of 0 means no club.
bool ClubManager::HasClub() { return PomeloGame::__IsExist() && PomeloGame::MyClubInfo().ClubID != 0; }

// Asking has an effect: a true answer is recorded in the game's daily stamp, so a caller should
// ask only when it is ready to show the tip.
bool ClubManager::IsOpenEventTip() const {
  if (!PomeloGame::__IsExist()) return false;
  const CClubEventScheduleInfo& schedule = PomeloGame::MyClubEventScheduleInfo();
  if (schedule.m_uid == 0) return false;
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  // Both ends are excluded: with a start of 100 and an end of 200, the tip is due from just after
  // 100 to just before 200.
  if (!(schedule.m_startStamp < now && now < schedule.m_endStamp)) return false;
  PomeloGame& game = *PomeloGame::FW();
  // The stored stamp is the time up to which the tip stays quiet. The line below sets it to the
  // user's ChangeDateStamp, so further calls return false until that moment.
  if (now < game.TodayStamp(PomeloGame::DailyStamp::ClubEventGuide)) return false;
  game.SetTodayStamp(PomeloGame::DailyStamp::ClubEventGuide, PomeloGame::MyUserInfo().ChangeDateStamp);
  return true;
}

// Uses up the update flag in the shared event record, so a second call returns false until the
// flag is set again. With no rank entries the flag is left untouched.
bool ClubManager::IsOpenEventRank() const {
  if (!PomeloGame::__IsExist()) return false;
  CClubEventInfo& info = PomeloGame::MyClubEventInfo();
  if (info.m_rankInfos.empty() || !info.m_isUpdate) return false;
  info.m_isUpdate = false;
  return true;
}

// Unlike the two checks above, this one changes nothing and may be asked repeatedly.
bool ClubManager::IsOpenEventRankReward() const {
  if (!PomeloGame::__IsExist()) return false;
  const CClubEventInfo& info = PomeloGame::MyClubEventInfo();
  return !info.m_rankInfos.empty() && info.m_hasReward;
}

// Input is locked while the table loads, so the player cannot act before the popup appears. The
// rest happens in the load callback.
void ClubManager::OpenClubEventRewardUI(ClubEventRankType type) {
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->LockInputArea();
  OpalRes::DisposableAssetT<platform::TextAsset>(
      kClubTable, VoidDelegate<COpalAssetT<platform::TextAsset>&>([type](COpalAssetT<platform::TextAsset>& handle) {
        // Comes before the checks below, because they return early; unlocking later would leave
        // the input blocked after a failed load or a missing row.
        if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->UnlockInputArea();
        const platform::TextAsset* text = handle.AssetT();
        std::string error = text == nullptr ? "the table did not load" : "";
        std::optional<PersistentClubData> table;
        // The parser writes its reason into error, so the log line below covers both a table that
        // did not load and one that could not be read.
        if (text != nullptr) table = ParseTable<PersistentClubData>(text->Text(), &error);
        if (!table) {
          OpalLog::Error(std::string("[Club] OpenClubEventRewardUI(): ") + kClubTable + ": " + error);
          return;
        }
        const CPersistentClubEventRankReward* row = table->GetReward(type);
        // A type without a row in the table ends quietly, with no popup and no log entry.
        if (row == nullptr) return;
        PomeloMultiReward_UICtrl* popup = PomeloRewardUI::Spawn();
        if (popup == nullptr) return;
        popup->AddReward(row->m_reward.m_items);
        popup->AddReward(row->m_reward.m_points);
        popup->AddReward(row->m_reward.m_freeRuby);
        // Opened after the items, points and free rubies have been added, so that one popup
        // presents them together.
        popup->OpenUI();
      }));
}
