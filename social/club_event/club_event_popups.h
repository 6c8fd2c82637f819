#pragma once
// The club-event popups: the tip of what the running event scores, the
// ranking with the time left, and the reward table of every bracket. Each
// is a self-contained modal panel spawned from its own template behind the
// input lock; it animates in and out with input locked, destroys itself on
// close and then calls its close callback. `PomeloClubEventUI` opens them
// and installs the enter-town sequence's club steps.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/app/ui/modal/modal_system.h"
#include "game/shell/user_enums.h"
#include "platform/anim/playable_director.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "social/club_event/club_event_rank_list.h"
#include "ui/common/ui_helper.h"

// What the three popups share: the close button, the two timelines, the
// modal panel and the close callback.
class CClubEventPopup : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;

  void OpenUI();
  void AddOnCloseListener(std::function<void()> onClose) { m_onClose = std::move(onClose); }
  void onClickedClose();
  // Between the end of the opening and the start of the closing.
  bool IsOpen() const { return m_open; }

 protected:
  void initialize() override;
  // What the popup does between its first frame and its open animation.
  virtual platform::Routine co_fill() = 0;
  // Called once the popup is open and input is back.
  virtual void onOpened() {}

 private:
  platform::Routine co_open();
  platform::Routine co_close();

  platform::Ref<ModalPanel> m_modal;
  std::function<void()> m_onClose;
  bool m_open = false;
  bool m_closing = false;
};

class PomeloClubEventTip_UICtrl final : public CClubEventPopup {
 public:
  static constexpr const char* kAtlas =
      "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_Club_Event/Page_Club_Event_Atlas.spriteatlas";

  platform::Ref<platform::Image> m_eventImg;
  platform::Ref<platform::Text> m_eventDesc;
  FIELDS(m_closeBtn, m_eventImg, m_eventDesc, m_openPD, m_closePD)

 protected:
  platform::Routine co_fill() override;
  void disable() override;

 private:
  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> m_atlas;
};

class PomeloClubEventRank_UICtrl final : public CClubEventPopup, public IClubEventRankHost {
 public:
  platform::Ref<platform::Button> m_showRewardBtn;
  platform::Ref<platform::Text> m_timeText;
  platform::Ref<PomeloClubEventRankScrollControl> m_scrollCtrl;
  platform::Ref<PomeloClubEventRankScrollPieceCtrl> m_minePiece;
  FIELDS(m_closeBtn, m_showRewardBtn, m_timeText, m_scrollCtrl, m_minePiece, m_openPD, m_closePD)

  // Runs once, after the open animation, with input back.
  void AddOnOpendListener(std::function<void()> onOpend) { m_onOpend = std::move(onOpend); }
  void onClickedShowReward();

 protected:
  void initialize() override;
  void disable() override { DisposeClubIcons(); }
  platform::Routine co_fill() override;
  void onOpened() override;

 private:
  std::function<void()> m_onOpend;
};

// One icon of a reward row: its panel, image and caption.
struct CClubEventRewardIcon {
  platform::Ref<platform::GameObject> m_panel;
  platform::Ref<platform::Image> m_img;
  platform::Ref<platform::Text> m_text;
  FIELDS(m_panel, m_img, m_text)
};

// One bracket of the reward table: its label and its icons from the first
// slot; an icon beyond the last slot is dropped.
class PomeloClubEventRankRewardPiece_UICtrl final : public OpalComponent {
 public:
  platform::Ref<platform::Text> m_rankText;
  std::vector<CClubEventRewardIcon> m_rewardIcons;
  FIELDS(m_rankText, m_rewardIcons)

  void SetRank(ClubEventRankType type);
  void BeginRewardIcon() { m_rewardIdx = 0; }
  void AddRewardIcon(platform::Sprite* sprite, const std::string& caption);
  void EndRewardIcon();
  int ShownIcons() const { return m_rewardIdx; }

 private:
  int m_rewardIdx = 0;
};

class PomeloClubEventRankReward_UICtrl final : public CClubEventPopup {
 public:
  platform::Ref<platform::ScrollRect> m_scrollRect;
  platform::Ref<platform::GameObject> m_content;
  std::vector<platform::Ref<PomeloClubEventRankRewardPiece_UICtrl>> m_pieceUI;
  FIELDS(m_closeBtn, m_scrollRect, m_content, m_pieceUI, m_openPD, m_closePD)

  // Shared by every reward table: the point-icon atlas and the item
  // atlases, loaded on first need and released when any table goes.
  static const CPomeloUIHelper::AtlasHandle& PointAtlas() { return s_pointAtlas; }
  static const CPomeloUIHelper::AtlasHandles& ItemAtlas() { return s_itemAtlas; }

 protected:
  platform::Routine co_fill() override;
  void disable() override;

 private:
  platform::Routine co_resetItemScrollRT();

  static inline CPomeloUIHelper::AtlasHandle s_pointAtlas;
  static inline CPomeloUIHelper::AtlasHandles s_itemAtlas;
};

class PomeloClubEventUI {
 public:
  // The club table as the catalogue names it.
  static constexpr const char* __TABLE_ASSET = "Assets/Contents/Remote/ScriptDatas/PersistentClubTable";
  static constexpr const char* kTipTemplate =
      "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_Club_Event/Prefab/PF_Club_Event_Tip_Popup.prefab";
  static constexpr const char* kRankTemplate =
      "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_Club_Event/Prefab/PF_Club_Event_Rank_Popup.prefab";
  static constexpr const char* kRewardTemplate =
      "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_Club_Event/Prefab/PF_Club_Event_Reward_Popup.prefab";

  // Any callback may be empty. A template that brings no popup calls
  // `onClose` at once, so a waiting sequence goes on.
  static void OpenClubEventTipUI(std::function<void()> onClose);
  static void OpenClubEventRankUI(std::function<void()> onClose, std::function<void()> onOpend);
  static void OpenClubEventRankRewardUI(std::function<void()> onClose);
  // Asks the server for the reward of the finished event: on an answer the
  // ranking opens and the answered bracket's reward over it; a failed ask
  // opens nothing.
  static void RunRewardFlow(std::function<void()> onClose);
  // The enter-town sequence's three club steps.
  static void InstallEnterTownSteps();
};
