// The mapping between the club chat's rows and the server's chat types.
#include <gtest/gtest.h>

#include "framework/foundation/opal_errors.h"
#include "game/shell/club_chat_records.h"

// Converts chat rows to the server's numbers and back. Own and foreign rows share a number, 1 for
// messages and 2 for emojis, so the way back also needs the sender's name. A notice has no number
// and throws.
TEST(ClubChatTypes, RowsBecomeTheServersTypesAndANoticeCannotBeSent) {
  struct Case {
    ClubChatMsgType row;
    std::int32_t wire;
  };
  const Case cases[] = {{ClubChatMsgType::SelfMsg, 1},
                        {ClubChatMsgType::OtherMsg, 1},
                        {ClubChatMsgType::SelfEmoji, 2},
                        {ClubChatMsgType::OtherEmoji, 2}};
  for (const Case& c : cases) EXPECT_EQ(CTownClubChatHelper::ToServerChat(c.row), c.wire);
  EXPECT_THROW(CTownClubChatHelper::ToServerChat(ClubChatMsgType::Notice), OpalInvalidOperationError);
}

TEST(ClubChatTypes, WithoutASignedInUserEveryMessageIsAnothers) {
  EXPECT_EQ(CTownClubChatHelper::ToClubChat(1, ""), ClubChatMsgType::OtherMsg);
  EXPECT_EQ(CTownClubChatHelper::ToClubChat(2, "Mina"), ClubChatMsgType::OtherEmoji);
  // Numbers other than 1 and 2 become a notice instead of failing, so an unknown type still gives
  // a row.
  for (const std::int32_t type : {0, -1, 3, 7}) EXPECT_EQ(CTownClubChatHelper::ToClubChat(type, "Mina"), ClubChatMsgType::Notice);
}
