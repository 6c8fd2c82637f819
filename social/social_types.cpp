/*
 * Connects the club and friends screens to the component registry and to the town. One function
 * gives the registry a name for each component class listed; the other stores functions in the
 * town's link classes, through which the town opens these screens. Neither calls the other or
 * keeps state of its own: what they set up lives in the registry and in the links. Both have to
 * run before a social template is loaded or a town button is used.
 */
#include "social/social_types.h"

#include "platform/object/component_registry.h"
#include "social/club/club_character_view.h"
#include "social/club/club_create_panel.h"
#include "social/club/club_info_panel.h"
#include "social/club/club_list_panels.h"
#include "social/club/club_manager.h"
#include "social/club/club_screen.h"
#include "social/club_chat/club_chat_emoji_button.h"
#include "social/club_chat/club_chat_list.h"
#include "social/club_chat/club_chat_panel.h"
#include "social/club_chat/club_heart_panel.h"
#include "social/club_event/club_event_panel.h"
#include "social/club_event/club_event_popups.h"
#include "social/friends/friend_profile.h"
#include "social/friends/friend_profile_view.h"
#include "social/friends/friends_pages.h"
#include "social/friends/friends_screen.h"
#include "town/world/town_club_link.h"
#include "town/world/town_friends_link.h"

// Each entry pairs a class with the string a template refers to it by, and here the two are
// spelled the same. Renaming a class must therefore leave the string alone unless the templates
// change with it, and a new component on these screens needs its own entry before a template
// holding it is loaded.
void RegisterSocialTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<ClubManager>("ClubManager");
  ComponentRegistry::Register<TownClub_UICtrl>("TownClub_UICtrl");
  ComponentRegistry::Register<TownClubTab_UICtrl>("TownClubTab_UICtrl");
  ComponentRegistry::Register<TownClubTabPiece_UICtrl>("TownClubTabPiece_UICtrl");
  ComponentRegistry::Register<TownClubCreate_UICtrl>("TownClubCreate_UICtrl");
  ComponentRegistry::Register<TownClubIcon_UICtrl>("TownClubIcon_UICtrl");
  ComponentRegistry::Register<TownClubIconPiece_UICtrl>("TownClubIconPiece_UICtrl");
  ComponentRegistry::Register<TownClubInfo_UICtrl>("TownClubInfo_UICtrl");
  ComponentRegistry::Register<TownClubInfoPiece_UICtrl>("TownClubInfoPiece_UICtrl");
  ComponentRegistry::Register<TownClubJoin_UICtrl>("TownClubJoin_UICtrl");
  ComponentRegistry::Register<TownClubJoinPiece_UICtrl>("TownClubJoinPiece_UICtrl");
  ComponentRegistry::Register<TownClubRank_UICtrl>("TownClubRank_UICtrl");
  ComponentRegistry::Register<TownClubRankPiece_UICtrl>("TownClubRankPiece_UICtrl");
  ComponentRegistry::Register<TownClubHeart_UICtrl>("TownClubHeart_UICtrl");
  ComponentRegistry::Register<TownClubHeartMyPiece_UICtrl>("TownClubHeartMyPiece_UICtrl");
  ComponentRegistry::Register<TownClubHeartOtherPiece_UICtrl>("TownClubHeartOtherPiece_UICtrl");
  ComponentRegistry::Register<TownClubChat_UICtrl>("TownClubChat_UICtrl");
  ComponentRegistry::Register<TownClubChatPiece_UICtrl>("TownClubChatPiece_UICtrl");
  ComponentRegistry::Register<TownClubChatScrollControl>("TownClubChatScrollControl");
  ComponentRegistry::Register<TownClubChatEmojiPiece_UICtrl>("TownClubChatEmojiPiece_UICtrl");
  ComponentRegistry::Register<TownClubCharacterView_UICtrl>("TownClubCharacterView_UICtrl");
  ComponentRegistry::Register<TownClubEvent_UICtrl>("TownClubEvent_UICtrl");
  ComponentRegistry::Register<TownClubEventSubEmpty_UICtrl>("TownClubEventSubEmpty_UICtrl");
  ComponentRegistry::Register<TownClubEventSubRank_UICtrl>("TownClubEventSubRank_UICtrl");
  ComponentRegistry::Register<TownClubEventSubRankScrollControl>("TownClubEventSubRankScrollControl");
  ComponentRegistry::Register<TownClubEventSubRankScrollPieceCtrl>("TownClubEventSubRankScrollPieceCtrl");
  ComponentRegistry::Register<PomeloClubEventRankScrollControl>("PomeloClubEventRankScrollControl");
  ComponentRegistry::Register<PomeloClubEventRankScrollPieceCtrl>("PomeloClubEventRankScrollPieceCtrl");
  ComponentRegistry::Register<PomeloClubEventTip_UICtrl>("PomeloClubEventTip_UICtrl");
  ComponentRegistry::Register<PomeloClubEventRank_UICtrl>("PomeloClubEventRank_UICtrl");
  ComponentRegistry::Register<PomeloClubEventRankReward_UICtrl>("PomeloClubEventRankReward_UICtrl");
  ComponentRegistry::Register<PomeloClubEventRankRewardPiece_UICtrl>("PomeloClubEventRankRewardPiece_UICtrl");
  ComponentRegistry::Register<TownFriendsList_UICtrl>("TownFriendsList_UICtrl");
  ComponentRegistry::Register<TownFriendsList_TabControl>("TownFriendsList_TabControl");
  ComponentRegistry::Register<TownFriendsListMainPageController>("TownFriendsListMainPageController");
  ComponentRegistry::Register<TownFriendListMainPieceController>("TownFriendListMainPieceController");
  ComponentRegistry::Register<TownFriendsListRequestPageController>("TownFriendsListRequestPageController");
  ComponentRegistry::Register<TownFriendListRequestPieceController>("TownFriendListRequestPieceController");
  ComponentRegistry::Register<TownFriendsListRecommendPageController>("TownFriendsListRecommendPageController");
  ComponentRegistry::Register<TownFriendsListRecommendPieceController>("TownFriendsListRecommendPieceController");
  ComponentRegistry::Register<TownFriendListMainDetailController>("TownFriendListMainDetailController");
  ComponentRegistry::Register<TownFriendListMainDetailView>("TownFriendListMainDetailView");
}

// The stored functions capture nothing, so they keep no screen or manager alive and stay valid
// while screens come and go. What they need is looked up at the moment of the call.
void InstallSocialLinks() {
  PomeloClubEventUI::InstallEnterTownSteps();
  TownClubLink::SetOpener([] {
    TownClub_UICtrl::OpenFromTown();
    // True is returned on each call; the opener does not look at how the opening went.
    return true;
  });
  // The town passes the tab as a plain number. It is cast without a range check, so it has to be a
  // ClubTabType value already.
  TownClubLink::SetTabOpener([](std::int32_t tab) {
    TownClub_UICtrl::OpenFromTown(static_cast<ClubTabType>(tab), true);
    return true;
  });
  // Stored as a question, not as an answer: the manager is asked at each call, so a change after
  // installation is seen.
  TownClubLink::SetIsActive([] { return ClubManager::IsActiveClub(); });
  // Unlike the club openers, this one takes a callback from the town. It is received by value and
  // moved on, so the opener keeps no copy of it.
  TownFriendsLink::SetOpener([](std::function<void()> onClose) {
    TownFriendsListUI::OpenBasicUI(false, std::move(onClose));
    return true;
  });
}
