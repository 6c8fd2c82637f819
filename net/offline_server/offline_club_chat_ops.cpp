// Club chat offline: no chat is kept. A poll or a history request answers
// two messages of the user's own numbered right after the id the screen
// holds; a post answers the message sent. Nothing is saved.
#include <limits>

#include "net/offline_server/offline_text_checks.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"

namespace {

using E = PomeloREQError;
using ChatCallback = VoidDelegate<PomeloREQError, std::vector<CClubChatInfo>>;

constexpr int kTextChat = 1;
constexpr std::int32_t kChatIcon = 111;

// Every message here is the user's own: the chat screens' kind of a wire
// type sent under the user's nickname.
ClubChatMsgType OwnKind(int wireType) {
  if (wireType == 1) return ClubChatMsgType::SelfMsg;
  if (wireType == 2) return ClubChatMsgType::SelfEmoji;
  return ClubChatMsgType::Notice;
}

// The ids after `lastChatID` must exist: none past the largest id.
bool HasRoomAfter(int lastChatID, int count) { return lastChatID <= std::numeric_limits<int>::max() - count; }

}  // namespace

CClubChatInfo CPomeloProtocolWithDummy::myChat(int id, int wireType, std::string msg) const {
  const CMyUserInfo& user = m_client->MyUserInfo();
  CClubChatInfo chat;
  chat.ID = id;
  chat.m_nickName = user.Nickname;
  chat.m_authID = user.AuthID.value_or(std::string());
  chat.MsgType = OwnKind(wireType);
  chat.Icon = kChatIcon;
  chat.Stamp = ToUtcStamp(now());
  chat.m_badge = user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::BADGE)];
  chat.Msg = std::move(msg);
  return chat;
}

platform::Routine CPomeloProtocolWithDummy::GetClubChatList(int lastChatID, ChatCallback cb) {
  co_yield latency();
  if (!HasRoomAfter(lastChatID, 2)) {
    logError("GetClubChatList", " - Reject, no message id follows the last one");
    co_yield durable();
    if (cb) cb(E::Unknown, {});
    co_return;
  }
  std::vector<CClubChatInfo> rows{myChat(lastChatID + 1, kTextChat, "1"), myChat(lastChatID + 2, kTextChat, "234567890")};
  co_yield durable();
  if (cb) cb(E::NONE, std::move(rows));
}

platform::Routine CPomeloProtocolWithDummy::GetClubChatHistoryList(int lastChatID, ChatCallback cb) {
  co_yield latency();
  if (!HasRoomAfter(lastChatID, 2)) {
    logError("GetClubChatHistoryList", " - Reject, no message id follows the last one");
    co_yield durable();
    if (cb) cb(E::Unknown, {});
    co_return;
  }
  std::vector<CClubChatInfo> rows{myChat(lastChatID + 1, kTextChat, "1"), myChat(lastChatID + 2, kTextChat, "234567890")};
  co_yield durable();
  if (cb) cb(E::NONE, std::move(rows));
}

platform::Routine CPomeloProtocolWithDummy::PushClubChat(int lastChatID, int msgType, std::string msg, ChatCallback cb) {
  co_yield latency();
  if (!HasRoomAfter(lastChatID, 1)) {
    logError("PushClubChat", " - Reject, no message id follows the last one");
    co_yield durable();
    if (cb) cb(E::Unknown, {});
    co_return;
  }
  if (!IsAcceptableChatText(msg)) {
    logError("PushClubChat", " - Reject, the message is not a text");
    co_yield durable();
    if (cb) cb(E::Unknown, {});
    co_return;
  }
  const CMyUserInfo& user = m_client->MyUserInfo();
  CClubChatInfo row = myChat(lastChatID + 1, msgType, std::move(msg));
  row.m_frame = user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::FRAME)];
  row.m_nameEffect = user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::NAME_EFFECT)];
  std::vector<CClubChatInfo> rows{std::move(row)};
  co_yield durable();
  if (cb) cb(E::NONE, std::move(rows));
}
