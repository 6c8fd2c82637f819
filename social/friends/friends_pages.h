/*
 * Declares the rows and pages that TownFriendsList_UICtrl fills. Data comes down through Initial:
 * the screen hands the friends and request pages one page of its class-wide lists, or null when
 * there is nothing to show, and the recommendations page its whole list. Actions go back up as
 * std::function values: a FriendMember carries its own, while the recommendations page receives
 * its search and refresh functions through Initial. A member that returns a Routine is a
 * coroutine, so its caller has to start it or wait for it.
 */
#pragma once
// The three pages of the friends screen and their rows: the friends (and
// sent requests) ten to a two-sided page with hearts one by one or for
// all, the received requests to accept or refuse, and the recommendations
// with their cool-down and the nickname search.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "social/friends/friend_profile.h"
#include "social/friends/friend_records.h"
#include "social/friends/friends_tab_control.h"
#include "ui/common/profile_decorations.h"

class TownFriendsList_TabControl;

// The two sides' numbers of page `page` with `rows` rows of `count`.
void ShowFriendPageNumbers(int page, int rows, int count, platform::GameObject* left, platform::GameObject* right,
                           platform::Text* curLeft, platform::Text* curRight, platform::Text* maxLeft,
                           platform::Text* maxRight);
class TownFriendListMainDetailController;

// One row of the friends page. A friend and a sent request that still waits both arrive as
// FriendMember, whose heart and cancel functions the screen's bindMain sets before the list is cut
// into pages.
class TownFriendListMainPieceController : public OpalComponent {
 public:
  platform::Ref<platform::GameObject> userProfile;
  platform::Ref<platform::Image> emblemImage;
  platform::Ref<platform::GameObject> m_frameRoot;
  platform::Ref<platform::Image> m_badgeImg;
  platform::Ref<platform::GameObject> m_nameEffectRoot;
  platform::Ref<platform::Text> nameText;
  platform::Ref<platform::Text> stageText;
  platform::Ref<platform::Button> detailButton;
  platform::Ref<platform::Button> sendHeartButton;
  platform::Ref<platform::Button> takeHeartButton;
  platform::Ref<platform::GameObject> waitRequestHint;
  platform::Ref<platform::Button> cancelRequestButton;
  FIELDS(userProfile, emblemImage, m_frameRoot, m_badgeImg, m_nameEffectRoot, nameText, stageText, detailButton,
         sendHeartButton, takeHeartButton, waitRequestHint, cancelRequestButton)

  void Initial(const FriendMember& entry);
  // The action comes from outside because the detail view is a field of the page, not of the row.
  void SetDetailButton(std::function<void()> action);
  void SendHeartDone();
  void TakeHeartDone();
  // As bound by bindMain, a FriendAction only starts the request on the screen and returns at
  // once. Its `done` is the sign that the server accepted; after a refusal it is not called.
  platform::Routine DoCancelFriendRequest(int requestID, FriendAction cancel);

 private:
  void InitialUserInfo(const FriendMember& entry);
  CProfileDecorationSlot m_decorations;
};

class TownFriendsListMainPageController : public OpalComponent {
 public:
  platform::Ref<TownFriendsList_TabControl> tabControl;
  platform::Ref<platform::Button> previousButton;
  platform::Ref<platform::Button> nextButton;
  platform::Ref<platform::Button> allSendButton;
  platform::Ref<platform::Button> allTakeButton;
  // Rows bound as fields and filled again by each Initial, so what one page left in a row must not
  // show through on the next. The last page can bring fewer records than there are rows here.
  std::vector<platform::Ref<TownFriendListMainPieceController>> pieceControllers;
  platform::Ref<platform::Text> TotalFriendsCount;
  platform::Ref<platform::GameObject> pageLeft;
  platform::Ref<platform::GameObject> pageRight;
  platform::Ref<platform::Text> pageCurLeft;
  platform::Ref<platform::Text> pageCurRight;
  platform::Ref<platform::Text> pageMaxLeft;
  platform::Ref<platform::Text> pageMaxRight;
  platform::Ref<TownFriendListMainDetailController> townFriendListMainDetailController;
  FIELDS(tabControl, previousButton, nextButton, allSendButton, allTakeButton, pieceControllers, TotalFriendsCount,
         pageLeft, pageRight, pageCurLeft, pageCurRight, pageMaxLeft, pageMaxRight,
         townFriendListMainDetailController)

  // One page of the list, or none when the list is empty.
  void Initial(const std::vector<FriendMember>* page);
  // Besides the page's own use, the screen calls this from the message box button when a detail
  // request is refused with code 3009.
  void ResetMainPageInfo();
  void SwitchPage(bool forwards);

 private:
  void DisplayMainFriendList(const std::vector<FriendMember>& page);
  void SetPageNum(int page, int rows);
  void ResetMaxPageNum();
  void SetFriendsTotalCount();
  void SetPageButton(int page);
  void DisplayDetailInfo(int userID);
  void AllHeartDone();
};

// The row does not send anything by itself: both answers need a request id and the page's
// ReplyFriendRequest, so they come in through SetButtons.
class TownFriendListRequestPieceController : public OpalComponent {
 public:
  platform::Ref<platform::Text> nameText;
  platform::Ref<platform::GameObject> m_nameEffectRoot;
  platform::Ref<platform::Button> agreeButton;
  platform::Ref<platform::Button> rejectButton;
  FIELDS(nameText, m_nameEffectRoot, agreeButton, rejectButton)

  void Initial(const FriendRequestMember& entry);
  void SetButtons(std::function<void()> agree, std::function<void()> reject);

 private:
  CProfileDecorationSlot m_decorations;
};

// Filled later than the friends page: co_open only raises resetRequestPageInfo, and the list is
// loaded when the tab is first pressed.
class TownFriendsListRequestPageController : public OpalComponent {
 public:
  platform::Ref<TownFriendsList_TabControl> tabControl;
  platform::Ref<platform::Button> previousButton;
  platform::Ref<platform::Button> nextButton;
  platform::Ref<platform::Button> allAgreeButton;
  platform::Ref<platform::Button> allRejectButton;
  std::vector<platform::Ref<TownFriendListRequestPieceController>> pieceControllers;
  platform::Ref<platform::GameObject> pageLeft;
  platform::Ref<platform::GameObject> pageRight;
  platform::Ref<platform::Text> pageCurLeft;
  platform::Ref<platform::Text> pageCurRight;
  platform::Ref<platform::Text> pageMaxLeft;
  platform::Ref<platform::Text> pageMaxRight;
  FIELDS(tabControl, previousButton, nextButton, allAgreeButton, allRejectButton, pieceControllers, pageLeft,
         pageRight, pageCurLeft, pageCurRight, pageMaxLeft, pageMaxRight)

  void Initial(const std::vector<FriendRequestMember>* page);
  // reply 1 accepts, 2 refuses; request id -1 answers every waiting one.
  platform::Routine ReplyFriendRequest(int requestID, int reply);

 private:
  void SwitchPage(bool forwards);
  void AgreeFriendDone();
  void RejectFriendDone();
};

// Serves both the recommended rows and the single search result (searchPiece). Show takes plain
// values because the two come from different records, FriendRecommendMember and SearchFriendData.
class TownFriendsListRecommendPieceController : public OpalComponent {
 public:
  platform::Ref<platform::Text> nameText;
  platform::Ref<platform::GameObject> m_nameEffectRoot;
  platform::Ref<platform::Button> requestButton;
  platform::Ref<platform::GameObject> requestedImage;
  FIELDS(nameText, m_nameEffectRoot, requestButton, requestedImage)

  std::int32_t userID = 0;
  void Show(std::int32_t id, const std::string& nickname, std::uint32_t nameEffect);
  void SetButtons(std::function<void()> request);
  void RequestDone(bool requested);

 private:
  CProfileDecorationSlot m_decorations;
};

class TownFriendsListRecommendPageController : public OpalComponent {
 public:
  std::vector<platform::Ref<TownFriendsListRecommendPieceController>> pieceControllers;
  platform::Ref<platform::GameObject> noRecommendListHint;
  platform::Ref<platform::Button> refreshButton;
  platform::Ref<platform::InputField> nickNameInput;
  platform::Ref<platform::Button> searchButton;
  platform::Ref<TownFriendsListRecommendPieceController> searchPiece;
  platform::Ref<platform::GameObject> noSearchResultHint;
  FIELDS(pieceControllers, noRecommendListHint, refreshButton, nickNameInput, searchButton, searchPiece,
         noSearchResultHint)

  using SearchMethod = std::function<void(std::string, std::function<void(const SearchFriendData*)>)>;
  // `search` answers through its callback: null when nobody was found, and no call at all when the
  // server refused. `refresh` loads a new list and ends in another call of this method, so Initial
  // has to bear being repeated on a live page.
  void Initial(const std::vector<FriendRecommendMember>& list, SearchMethod search, std::function<void()> refresh);
  void DoRefreshRecommendList();
  void SearcNickname();
  // The record belongs to the screen's DoSearchUser and is gone soon after the callback returns;
  // copy what is needed later.
  void SetSearchResult(const SearchFriendData* result);
  // Restarts a full cool-down when one was left running (the tab was left).
  void ReOpenRefreshFunc();
  platform::Routine CreateFriendRequest(int userID);
  platform::Routine CreateSearchFriendRequest(int userID);

 protected:
  void disable() override;

 private:
  platform::Routine DoCountRefreshColdDown();

  SearchMethod m_search;
  std::function<void()> m_refresh;
  // The handle belongs to this page, but the cool-down flag and its length are class-wide on the
  // screen. The flag can therefore still be up when the routine that counted it has gone, which is
  // the case ReOpenRefreshFunc handles.
  platform::RoutineHandle countRefreshColdDown;
};
