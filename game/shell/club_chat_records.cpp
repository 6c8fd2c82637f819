/*
 * Translates between the server's numeric chat types and the row kinds; own and other rows share
 * one number, so ownership is lost on the way out.
 */
#include "game/shell/club_chat_records.h"

#include "framework/foundation/opal_errors.h"
#include "game/shell/pomelo_game.h"

ClubChatMsgType CTownClubChatHelper::ToClubChat(std::int32_t serverChatType, const std::string& senderAuthID) {
  // Without the empty check, a sender with no id would count as own whenever the player's AuthID
  // is empty too.
  const bool own = !senderAuthID.empty() && PomeloGame::__IsExist() && PomeloGame::MyUserInfo().AuthID == senderAuthID;
  if (serverChatType == 1) return own ? ClubChatMsgType::SelfMsg : ClubChatMsgType::OtherMsg;
  if (serverChatType == 2) return own ? ClubChatMsgType::SelfEmoji : ClubChatMsgType::OtherEmoji;
  return ClubChatMsgType::Notice;
}

std::int32_t CTownClubChatHelper::ToServerChat(ClubChatMsgType type) {
  switch (type) {
    case ClubChatMsgType::SelfMsg:
    case ClubChatMsgType::OtherMsg:
      return 1;
    case ClubChatMsgType::SelfEmoji:
    case ClubChatMsgType::OtherEmoji:
      return 2;
    default:
      throw OpalInvalidOperationError("CTownClubChatHelper.ToServerChat(): a notice cannot be sent.");
  }
}
