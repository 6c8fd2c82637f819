// The club chat (newest page, older page, sending) and the club-event
// ranking and reward of the game server.
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/localization/localization_system.h"
#include "game/shell/club_chat_records.h"
#include "net/protocol/social_op_support.h"

using namespace social_ops;

namespace {

using E = PomeloREQError;
using Root = ProtocolGameRoot;

// A missing key reads as the key itself.
std::string NoticeText(const char* key, const std::string& member) {
  // Without a localization system, for instance before it has been created, the bare key goes into
  // the chat row, so a notice is never blank.
  if (!LocalizationSystemCore::__IsExist()) return key;
  const LocArgs args{LocValue(member)};
  return LocalizationSystemCore::FW()->GetLocalizedText(key, &args);
}

// Server types 3, 4 and 5 are membership notices with a localized template. A null result tells
// the parser that no template exists, and the row then shows its body as sent.
const char* NoticeKey(std::int32_t type) {
  switch (type) {
    case 3: return "ID_CLUB_JOIN_MSG";
    case 4: return "ID_CLUB_WITHDRAWAL_MSG";
    case 5: return "ID_CLUB_BAN_MSG";
    default: return nullptr;
  }
}

using ChatCallback = VoidDelegate<PomeloREQError, std::vector<CClubChatInfo>>;

// Shared ending of the three chat requests. The reply handler fills `rows` while this routine
// waits on the same `state`. The list is moved out to the callback, so `rows` must not be read
// afterwards. On a failure the callback still runs, with the error and whatever `rows` holds,
// which is empty if no reply was parsed.
template <class T>
platform::Routine AwaitChat(std::shared_ptr<ReqState<T>> state, std::shared_ptr<std::vector<CClubChatInfo>> rows,
                            ChatCallback cb) {
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error, std::move(*rows));
}

// Both lambda and routine hold `rows` through a shared pointer, so the list stays alive whichever
// of them ends last. A reply saying the club is lost goes to ResetOnLostClub instead of the
// parser.
template <class T>
ReplyHandler<T> ChatHandler(std::shared_ptr<ReqState<T>> state, std::shared_ptr<std::vector<CClubChatInfo>> rows) {
  return Applying(
      state, [rows](T& reply) { *rows = CPomeloProtocolWithServer::__ParseClubChat(reply.arr_chat_data_s); },
      ResetOnLostClub<T>);
}

}  // namespace

std::vector<CClubChatInfo> CPomeloProtocolWithServer::__ParseClubChat(const std::string& text) {
  std::vector<CClubChatInfo> rows;
  const std::vector<packed::ChatEntry> entries = packed::DecodeChat(text);
  rows.reserve(entries.size());
  for (const packed::ChatEntry& e : entries) {
    CClubChatInfo row;
    row.ID = e.id;
    row.Stamp = e.stamp;
    // Types below 3 are written by a member and carry the sender's profile. For the notices the
    // body is the member's name, not a message: type 3 with body "Ann" becomes the join text with
    // "Ann" filled in. Notice rows keep the sender fields at their defaults.
    if (e.type < 3) {
      row.m_nickName = e.nickname;
      row.Icon = e.icon;
      row.m_frame = e.frame;
      row.m_badge = e.badge;
      row.m_nameEffect = e.nameEffect;
      row.Msg = e.body;
      row.m_authID = e.authId;
    } else if (const char* key = NoticeKey(e.type)) {
      row.Msg = NoticeText(key, e.body);
    } else {
      row.Msg = e.body;
    }
    // Must follow the branches above, because the kind is worked out from `m_authID` as well as
    // from the type, and that field is filled there.
    row.MsgType = CTownClubChatHelper::ToClubChat(e.type, row.m_authID);
    rows.push_back(std::move(row));
  }
  return rows;
}

platform::Routine CPomeloProtocolWithServer::GetClubChatList(int lastChatID, ChatCallback cb) {
  auto state = NewState<DoGetChatMsgOutput>();
  auto rows = std::make_shared<std::vector<CClubChatInfo>>();
  Server()->DoGetChatMsg(lastChatID, ChatHandler(state, rows));
  platform::Routine wait = AwaitChat(state, rows, std::move(cb));
  co_yield std::move(wait);
}

platform::Routine CPomeloProtocolWithServer::GetClubChatHistoryList(int lastChatID, ChatCallback cb) {
  auto state = NewState<DoGetChatMsgOutput>();
  auto rows = std::make_shared<std::vector<CClubChatInfo>>();
  Server()->DoGetHistoryChatMsg(lastChatID, ChatHandler(state, rows));
  platform::Routine wait = AwaitChat(state, rows, std::move(cb));
  co_yield std::move(wait);
}

platform::Routine CPomeloProtocolWithServer::PushClubChat(int lastChatID, int msgType, std::string msg,
                                                          ChatCallback cb) {
  // Refused text is not sent. The frame's wait keeps the callback from running inside the caller's
  // own call, as with a real reply.
  if (Refused("PushClubChat", "message", msg)) {
    co_yield platform::WaitNextFrame{};
    if (cb) cb(E::INVALID_DATA, {});
    co_return;
  }
  auto state = NewState<DoAddChatMsgOutput>();
  auto rows = std::make_shared<std::vector<CClubChatInfo>>();
  Server()->DoAddChatMsg(lastChatID, msgType, msg, ChatHandler(state, rows));
  platform::Routine wait = AwaitChat(state, rows, std::move(cb));
  co_yield std::move(wait);
}

// The callback receives just the error; the ranking itself is read from the game root, which is
// updated before the callback runs.
platform::Routine CPomeloProtocolWithServer::GetClubEventRankList(VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoGetClubEvtRankListOutput>();
  Server()->DoGetClubEvtRankList(Applying(
      state,
      [](DoGetClubEvtRankListOutput& reply) {
        GameRoot().UpdateTownClubEventRankList(__ParseClubEventRank(reply.str_club_evt_rank));
      },
      [](E error, DoGetClubEvtRankListOutput&) {
        // Not having entered the event drops the event data but keeps the club. Having no club any
        // more drops both. Other errors leave the cached data as it was.
        if (error == E::NOT_ENTER_CLUB_EVT) {
          GameRoot().ClearClubEventInfo();
          GameRoot().ClearClubEventScheduleInfo();
        } else if (error == E::NOT_EXIST_MY_CLUB) {
          __ResetLostClub();
        }
      }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

platform::Routine CPomeloProtocolWithServer::GetClubEventRankReward(VoidDelegate<ClubEventRankType, PomeloREQError> cb) {
  auto state = NewState<DoCheckClubEvtRwdOutput>();
  // COUNT stands for "no rank to show". It is what the callback gets on an error, when nothing was
  // taken, or when the rank is out of range.
  auto rank = std::make_shared<ClubEventRankType>(ClubEventRankType::COUNT);
  Server()->DoCheckClubEvtRwd(Applying(
      state,
      [rank](DoCheckClubEvtRwdOutput& reply) {
        if (reply.is_take_rwd <= 0) return;
        // The range is checked before the cast, so no undefined rank reaches the callback. A reply
        // outside it is logged, yet its resource changes are still applied below, since the server
        // has already granted them.
        if (reply.rank_type >= 0 && reply.rank_type <= static_cast<int>(ClubEventRankType::LAST)) {
          *rank = static_cast<ClubEventRankType>(reply.rank_type);
        } else {
          OpalLog::Warning("[Pomelo] GetClubEventRankReward(): Reject, rank type " + std::to_string(reply.rank_type) +
                           ".");
        }
        Root::MyClubEventInfo().m_hasReward = false;
        __UpdateChangeRes(reply.change_res);
      },
      [](E error, DoCheckClubEvtRwdOutput&) {
        if (error == E::NOT_EXIST_MY_CLUB) {
          __ResetLostClub();
        } else {
          Root::MyClubEventInfo().m_hasReward = false;
        }
      }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(*rank, state->error);
}
