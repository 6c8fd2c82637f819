#pragma once
// The friends screen from the town's HUD: three tabs (friends and sent
// requests, received requests, recommendations with a nickname search),
// the lists it loads from the server and pages by ten, and the routines
// through which its pages act on friends. The lists, counters and reload
// flags are class-wide: they outlive the screen, so a reopening starts
// from what the last one showed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/app/resources/opal_res.h"
#include "framework/foundation/delegates.h"
#include "net/protocol/pomelo_req_error.h"
#include "net/protocol/reply_records.h"
#include "platform/anim/playable_director.h"
#include "platform/content/assets.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "social/friends/friend_records.h"
#include "social/friends/friends_pages.h"
#include "social/friends/friends_tab_control.h"
#include "ui/common/profile_decorations.h"

class TownFriendsList_UICtrl final : public OpalComponent {
 public:
  static constexpr const char* kEmblemAtlas = "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_emblem_ItemIcon.spriteatlas";
  static constexpr const char* kBadgeAtlas = "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Badge_Item Icon.spriteatlas";
  static constexpr const char* kItemAtlas = "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_ItemIcon.spriteatlas";

  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  platform::Ref<TownFriendsList_TabControl> tabControl;
  platform::Ref<TownFriendsListMainPageController> mainPageController;
  platform::Ref<TownFriendsListRequestPageController> requestPageController;
  platform::Ref<TownFriendsListRecommendPageController> recommendPageController;
  FIELDS(m_closeBtn, m_openPD, m_closePD, tabControl, mainPageController, requestPageController,
         recommendPageController)

  // --- class-wide state ---------------------------------------------------
  static inline std::vector<std::vector<FriendMember>> mainPageFriendList;
  static inline int mainPageFriendListCount = 0;
  static inline int mainPageFriendListMaxount = 100;
  static inline int mainPageFriendListCurrPage = 1;
  static inline bool resetMainPageInfo = false;
  static inline std::vector<std::vector<FriendRequestMember>> requestPageUserList;
  static inline int requestPageFriendListCount = 0;
  static inline int requestPageFriendListCurrPage = 1;
  static inline bool resetRequestPageInfo = false;
  static inline std::vector<FriendRecommendMember> recommendPageUserList;
  static inline bool resetRecommendPageInfo = false;
  static inline double refreshColdDownTime = 10.0;
  static inline bool refreshColdDown = false;
  static void __ResetClassState();

  static const platform::SpriteAtlas* EmblemAtlas() { return s_emblemAtlas; }
  static const platform::SpriteAtlas* BadgeAtlas() { return s_badgeAtlas; }
  static const platform::SpriteAtlas* ItemAtlas() { return s_itemAtlas; }
  static const CProfileDecorationAssets* Decorations() { return s_decorations; }
  static TownFriendsList_UICtrl* Current() { return s_current.Get(); }

  void AddOnCloseListener(std::function<void()> onClose) { m_onClose = std::move(onClose); }
  void SetAutoTrue() { m_isAuto = true; }
  platform::Routine co_open();
  platform::Routine co_close();
  void onClickedClose();
  bool IsOpening() const { return m_opening; }

  // --- loads and pages -----------------------------------------------------
  platform::Routine DoGetMainFriendsList();
  platform::Routine DoGetFriendRequestList();
  platform::Routine DoGetRecommendList();
  platform::Routine ResetMainContentToPage(int page);
  platform::Routine ResetRequestContentToPage(int page);
  platform::Routine ResetRecommendContent();
  void ResetMainFriendsList();
  void ResetRequestFriendsList();
  void ResetRecommendFriendsList();
  void ForceResetRecommendFriendsList();
  void SetMainPageInfo(int pageIndex);
  void SetRequestPageInfo(int pageIndex);

  // --- friend operations ----------------------------------------------------
  // Each shows its refusal in a box and runs `done` only on success.
  platform::Routine DoGetFriendDetailInfo(int userID, std::function<void(const DoFriendDetailInfo&)> display);
  platform::Routine DoSendFriendHeart(int userID, std::function<void()> done);
  platform::Routine DoTakeFriendHeart(int userID, std::function<void()> done);
  platform::Routine DeleteFriend(int userID, std::function<void()> done);
  platform::Routine DoReplyFriendRequest(int requestID, int reply, std::function<void()> done);
  platform::Routine DoFriendRequest(int userID, std::function<void()> done);
  platform::Routine DoSearchUser(std::string nickname, std::function<void(const SearchFriendData*)> done);
  platform::Routine DoCancelFriendRequest(int requestID, std::function<void()> done);

  // Starts a routine on this screen.
  void Run(platform::Routine routine);

 protected:
  void initialize() override;
  void onCleanup() override;

 private:
  // Runs one operation, waits for it and answers its error; an operation
  // that ends without answering is a failure.
  platform::Routine request(std::function<platform::Routine(VoidDelegate<PomeloREQError>)> launch,
                            std::shared_ptr<PomeloREQError> error);
  void bindMain(std::vector<FriendMember>& list);
  platform::Routine loadAtlases();
  void releaseResources();

  std::function<void()> m_onClose;
  bool m_isAuto = false;
  bool m_opening = false;
  std::vector<std::shared_ptr<COpalAssetT<platform::SpriteAtlas>>> m_atlasAssets;
  CProfileDecorationAssets m_decorationAssets;

  static inline platform::Ref<TownFriendsList_UICtrl> s_current;
  static inline const platform::SpriteAtlas* s_emblemAtlas = nullptr;
  static inline const platform::SpriteAtlas* s_badgeAtlas = nullptr;
  static inline const platform::SpriteAtlas* s_itemAtlas = nullptr;
  static inline const CProfileDecorationAssets* s_decorations = nullptr;
};

class TownFriendsListUI {
 public:
  static constexpr const char* kTemplate = "Assets/Contents/Remote/Town/Prefabs/PF_TownFriendsList.prefab";
  // Spawns the screen and opens it; `onClose` runs once it has closed (or
  // at once when it could not be made).
  static void OpenBasicUI(bool isAuto, std::function<void()> onClose);
};

// A one-button box of a message key formatted with the error's name.
void ShowFriendMessage(const std::string& key, PomeloREQError error, std::function<void()> onButton = nullptr);
