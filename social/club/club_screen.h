#pragma once
// The club screen: one popup with a tab bar and one panel area. A panel is
// switched in only after its `Sync` has reported that it can be shown, so a
// panel that cannot fetch what it shows leaves the screen as it was.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/app/resources/opal_res.h"
#include "framework/foundation/delegates.h"
#include "game/shell/user_point_container.h"
#include "platform/anim/playable_director.h"
#include "platform/content/assets.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/common/popup_stack.h"

enum class ClubTabType : std::int32_t {
  Create = 0,
  MineInfo = 1,
  Join = 2,
  Rank = 3,
  Heart = 4,
  Event = 5,
  Chat = 6,
  TargetInfo = 7,
  Count = 8,
};
enum class ClubTabState : std::int32_t { None = 0, Member = 1 };
enum class ClubInfoType : std::int32_t { None = 0, Mine = 1, Join = 2, Rank = 3, Event = 4 };

class TownClub_UICtrl;

class TownClubPanel_UICtrl : public OpalComponent {
 public:
  TownClub_UICtrl* ClubUI() const { return m_clubUI.Get(); }
  void SetClubUI(TownClub_UICtrl* ui) { m_clubUI = ui; }

  // Fetches what the panel shows and reports whether it can be shown; the
  // base can always be shown.
  virtual void Sync(VoidDelegate<bool> onSyncEnd);
  virtual platform::Routine ShowImpl() = 0;
  virtual platform::Routine HideImpl() = 0;

  platform::RoutineHandle ShowRoutine(VoidDelegate<> onOpen);
  platform::RoutineHandle HideRoutine(VoidDelegate<> onClose);
  void OpenUI(VoidDelegate<> onOpen) { ShowRoutine(std::move(onOpen)); }
  void CloseUI(VoidDelegate<> onClose) { HideRoutine(std::move(onClose)); }

 protected:
  void initialize() override;
  // The panel's own timeline, played to its end; nothing without one.
  static platform::Routine PlayTimeline(platform::Ref<platform::PlayableDirector> director);
  // The common answers of a panel to a failed read: the lost club sends
  // the screen to its create panel, anything else shows the system error.
  void ShowError(std::int32_t error);

 private:
  platform::Routine co_Show(VoidDelegate<> onShow);
  platform::Routine co_Hide(VoidDelegate<> onHide);
  void setInteractable(bool on);

  platform::Ref<TownClub_UICtrl> m_clubUI;
};

class TownClubTabPiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::GameObject> ActiveObj;
  platform::Ref<platform::GameObject> InactiveObj;
  platform::Ref<platform::Button> TouchBtn;
  FIELDS(ActiveObj, InactiveObj, TouchBtn)

  platform::Button* GetButton() const { return TouchBtn.Get(); }
  void SetActive(bool bActive);
};

class TownClubTab_UICtrl : public OpalComponent {
 public:
  platform::Ref<TownClubTabPiece_UICtrl> CreateBtn;
  platform::Ref<TownClubTabPiece_UICtrl> JoinBtn;
  platform::Ref<TownClubTabPiece_UICtrl> HeartBtn;
  platform::Ref<TownClubTabPiece_UICtrl> InfoBtn;
  platform::Ref<TownClubTabPiece_UICtrl> RankBtn;
  platform::Ref<TownClubTabPiece_UICtrl> EventBtn;
  platform::Ref<TownClubTabPiece_UICtrl> ChatBtn;
  platform::Ref<TownClub_UICtrl> ClubUI;
  FIELDS(CreateBtn, JoinBtn, HeartBtn, InfoBtn, RankBtn, EventBtn, ChatBtn, ClubUI)

  void SetData(ClubTabState state, ClubTabType tabType);
  void SetTab(ClubTabType tabType, bool isAnimate);
  ClubTabType CurTab() const { return m_curTabType; }
  TownClubTabPiece_UICtrl* Piece(ClubTabType type) const;

 protected:
  void initialize() override;

 private:
  void onClicked(ClubTabType type);

  std::vector<platform::Ref<TownClubTabPiece_UICtrl>> m_tabPieces;
  ClubTabType m_curTabType = ClubTabType::Count;
};

class TownClub_UICtrl final : public PomeloPopupUIOpalComponent {
 public:
  static constexpr const char* kTemplate = "Assets/Contents/Remote/UI/Club/Addr/PF_ClubPanel";
  static constexpr const char* kEmblemAtlas = "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_emblem_ItemIcon";
  static constexpr const char* kBadgeAtlas = "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Badge_Item Icon";

  platform::Ref<platform::Button> CloseBtn;
  platform::Ref<platform::Button> GoldBtn;
  platform::Ref<platform::Text> GoldText;
  platform::Ref<TownClubTab_UICtrl> LeftTab;
  std::vector<platform::Ref<TownClubPanel_UICtrl>> Panels;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  // The player's own dressed avatar, shown over the panels by its button.
  platform::Ref<platform::Button> CharacterBtn;
  platform::Ref<platform::GameObject> CharacterView;
  FIELDS(Unlink, CloseBtn, GoldBtn, GoldText, LeftTab, Panels, m_openPD, m_closePD, CharacterBtn,
         CharacterView)

  // Opens the screen from the town: spawned once and kept, the request
  // layer made when the scene has none. `reserve` Count lets the
  // membership choose the first panel; `root` clears the popup stack first.
  // `opened` gets the screen, or none when it could not be made.
  static void OpenFromTown(ClubTabType reserve = ClubTabType::Count, bool root = false,
                           VoidDelegate<TownClub_UICtrl*> opened = nullptr);
  // The screen now, or none.
  static TownClub_UICtrl* Current() { return s_current.Get(); }

  void ShowPanel(ClubTabType tabType, bool isUpdateTab);
  void SetInfoType(ClubInfoType infoType, std::uint32_t clubID) {
    m_infoType = infoType;
    m_infoUID = clubID;
  }
  ClubInfoType InfoType() const { return m_infoType; }
  std::uint32_t InfoUID() const { return m_infoUID; }
  void SetReservePanel(ClubTabType tabType) { m_reserveTabType = tabType; }
  void DestroyModal();
  TownClubPanel_UICtrl* CurShowUI() const { return m_curShowUI.Get(); }
  TownClubPanel_UICtrl* PanelOf(ClubTabType type) const;
  bool IsSwitching() const { return m_switching > 0; }

  static const platform::SpriteAtlas* EmblemAtlas() { return s_emblemAtlas; }
  static const platform::SpriteAtlas* BadgeAtlas() { return s_badgeAtlas; }
  static const platform::SpriteAtlas* ClubIconAtlas() { return s_clubIconAtlas; }
  static const platform::SpriteAtlas* EmojiAtlas() { return s_emojiAtlas; }
  // The chat's emoji sprite names in picker order, empty while the screen
  // is closed or when its table did not load.
  static const std::vector<std::string>& EmojiTable() { return s_emojiTable; }
  static void __SetEmojiTable(std::vector<std::string> names) { s_emojiTable = std::move(names); }

  platform::Routine PreOpenImpl() override;
  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;

 private:
  platform::Routine co_ShowPanel(ClubTabType tabType, bool isUpdateTab);
  void chooseFirstPanel();
  void setInteractable(bool on);
  void onChangedGold(std::uint32_t, std::uint32_t now);

  platform::Ref<TownClubPanel_UICtrl> m_curShowUI;
  ClubTabType m_reserveTabType = ClubTabType::Count;
  ClubInfoType m_infoType = ClubInfoType::None;
  std::uint32_t m_infoUID = 0;
  int m_switching = 0;
  std::vector<std::shared_ptr<COpalAssetT<platform::SpriteAtlas>>> m_atlasAssets;
  UserPointContainer::ChangedListener m_goldListener;
  bool m_goldSubscribed = false;

  static inline platform::Ref<TownClub_UICtrl> s_current;
  static inline const platform::SpriteAtlas* s_emblemAtlas = nullptr;
  static inline const platform::SpriteAtlas* s_badgeAtlas = nullptr;
  static inline const platform::SpriteAtlas* s_clubIconAtlas = nullptr;
  static inline const platform::SpriteAtlas* s_emojiAtlas = nullptr;
  static inline std::vector<std::string> s_emojiTable;
};

// A one-button message box of a localised key ("#" and the key).
void ShowClubMessage(const std::string& message);
// The gold shop, as the shop installed it for the town (nothing without one).
void OpenGoldShop();
// "ID_MSG_SYSTEM_ERR" with the error's name.
void ShowClubSystemError(std::int32_t error);
