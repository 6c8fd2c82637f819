#pragma once
// One row of the club chat as the club screens show it, and the mapping
// between the server's chat types and the rows' kinds.
#include <cstdint>
#include <string>

#include "platform/text/stamp.h"

enum class ClubChatMsgType : std::int32_t {
  SelfMsg = 0,
  SelfEmoji = 1,
  OtherMsg = 2,
  OtherEmoji = 3,
  Notice = 4,
};

struct CClubChatInfo {
  std::int32_t ID = 0;  // the server's message id
  ClubChatMsgType MsgType = ClubChatMsgType::Notice;
  std::int32_t Icon = 0;
  std::uint32_t m_frame = 0;
  std::uint32_t m_badge = 0;
  std::uint32_t m_nameEffect = 0;
  std::string m_nickName;
  std::string m_authID;  // the sender's account id; empty when not known
  std::string Msg;  // the text, or the emoji id as text
  platform::UtcStamp Stamp = platform::kMinStamp;
};

class CTownClubChatHelper {
 public:
  // Server chat type 1 is a text, 2 an emoji, anything else a notice; own
  // rows are told by the sender's account id, never by nickname (a renamed
  // player keeps the id, two players may share a name). A sender without
  // an id is someone else.
  static ClubChatMsgType ToClubChat(std::int32_t serverChatType, const std::string& senderAuthID);
  // 1 for a text, 2 for an emoji; a notice cannot be sent (raised).
  static std::int32_t ToServerChat(ClubChatMsgType type);
};
