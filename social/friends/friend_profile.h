#pragma once
// A friend's profile over the friends list: nickname, stage, last seen,
// club and the four equipped items, the friend's dressed avatar, with the
// delete button.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "net/protocol/reply_records.h"
#include "platform/anim/playable_director.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/text/stamp.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "social/friends/friend_profile_view.h"
#include "social/friends/friends_tab_control.h"

struct FriendDetailInfo {
  std::string nickName;
  std::int32_t userID = 0;
  std::string stage;
  platform::UtcStamp lastAccessTimeStamp = platform::kMinStamp;
  std::optional<std::string> clubName;
  std::vector<std::pair<std::int32_t, std::uint32_t>> equipItems;
};
FriendDetailInfo CovertToDetainInfo(const DoFriendDetailInfo& reply);

class TownFriendListMainDetailController : public OpalComponent {
 public:
  platform::Ref<platform::GameObject> centerPanel;
  platform::Ref<platform::Image> equipItem1;
  platform::Ref<platform::Image> equipItem2;
  platform::Ref<platform::Image> equipItem3;
  platform::Ref<platform::Image> equipItem4;
  platform::Ref<platform::Text> nameText;
  platform::Ref<platform::Text> StageText;
  platform::Ref<platform::Text> lastAccessText;
  platform::Ref<platform::Text> clubText;
  platform::Ref<platform::Button> closeBtn;
  platform::Ref<platform::Button> deleteFriendBtn;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  platform::Ref<TownFriendsList_TabControl> tabControl;
  // The dressed avatar; none leaves the profile without one.
  platform::Ref<TownFriendListMainDetailView> view;
  FIELDS(centerPanel, equipItem1, equipItem2, equipItem3, equipItem4, nameText, StageText, lastAccessText, clubText,
         closeBtn, deleteFriendBtn, m_openPD, m_closePD, tabControl, view)

  // Asks for the friend's profile and shows it on an answer.
  platform::Routine DoGetFriendDetailFunc(int userID);
  void DisplayFriendDetailInfo(const DoFriendDetailInfo& reply);
  void SetFriendDetailInfo(const FriendDetailInfo& info);
  platform::Routine co_close();
  platform::Routine DeleteFriendRequest(int userID);
  void DeleteFriendDone();
  const FriendDetailInfo& Shown() const { return m_info; }

 private:
  FriendDetailInfo m_info;
};
