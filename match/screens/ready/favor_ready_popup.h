#pragma once
// The popup before a favour mission, the timed score stage a town
// character asks for: the mission's title, the character's name, the goal
// time, the player's costume abilities and favour points, the ranking of
// the server (the top rows and the player's own) with a refresh, and the
// rank-reward panel. Play spends a favour point on the start and loads the
// favour stage. The ranking is asked for at most once per the shared
// delay, however many popups open; the last answer outlives the popup.
#include "platform/core/hook_slot.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/favor_mission_contract.h"
#include "game/shell/favor_mission_ranking.h"
#include "game/shell/match_stage_contract.h"
#include "game/shell/user_enums.h"
#include "platform/anim/playable_director.h"
#include "platform/core/listeners.h"
#include "platform/text/stamp.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/common/popup_stack.h"
#include "ui/common/profile_decorations.h"
#include "ui/common/ui_helper.h"
#include "ui/lists/fixed_rows.h"

// One ranking row: rank number and mark, name (plain, or in the player's
// name effect), score, badge. The list's rows and the player's own row,
// which stands outside the list.
class FavorMissionReadyRankingPieceCtrl : public FixedSizePieceCtrl<CFavorMissionRankingData> {
 public:
  platform::Ref<platform::Text> m_nameText;
  platform::Ref<platform::Text> m_scoreText;
  platform::Ref<platform::Text> m_rankNumText;
  // By rank: ETC 0, FIRST 1, SECOND 2, THIRD 3.
  std::vector<platform::Ref<platform::GameObject>> m_rankImgObjs;
  platform::Ref<platform::Image> m_badgeImg;
  platform::Ref<platform::GameObject> m_nameEffectRoot;
  FIELDS(m_nameText, m_scoreText, m_rankNumText, m_rankImgObjs, m_badgeImg, m_nameEffectRoot)

  void SetData(const CFavorMissionRankingData& row);
  // The name in the template of the name-effect item `uid` (0: the plain
  // label); the same item again only renames its copy.
  void setNameEffect(std::uint32_t uid, const std::string& name);
  std::uint32_t NameEffectUID() const { return m_nameEffect.NameEffectUID(); }

 protected:
  void onSetupData() override { SetData(*Data()); }
  void onUpdateData() override {
    if (!Data()) return;
    if (platform::Text* t = m_nameText.Get()) t->SetText(Data()->m_name);
    SetData(*Data());
  }

 private:
  CProfileDecorationSlot m_nameEffect;
};

// The ranking's top rows, each at its place in the list, rank from 1.
class FavorMissionReadyRankingScrollCtrl : public SimpleVerticalFixedScrollControl<CFavorMissionRankingData> {
 public:
  FIELDS(m_scrollView, m_piecePrefab, m_fixedSize, m_itemSpacing, m_viewportGap, m_scrollSpeedSec)
};

// One reward slot of a band's row: its panel, icon and count.
struct CRewardUI {
  platform::Ref<platform::GameObject> m_panel;
  platform::Ref<platform::Image> m_img;
  platform::Ref<platform::Text> m_text;
  FIELDS(m_panel, m_img, m_text)
};

// One rank band of the reward panel: its mark and name, then its points,
// items and free rubies in the slots from the first; unused slots hidden.
class FavorMissionReadyRankRewardPieceCtrl : public FixedSizePieceCtrl<CPersistentFavorMissionRankReward> {
 public:
  std::vector<platform::Ref<platform::GameObject>> m_rankImgObjs;  // one per FMRankType
  platform::Ref<platform::Text> m_text;
  std::vector<CRewardUI> m_rewardUI;
  FIELDS(m_rankImgObjs, m_text, m_rewardUI)

  void SetData(const CPersistentFavorMissionRankReward& row);

 protected:
  void onSetupData() override { SetData(*Data()); }
  void onUpdateData() override {}
};

class FavorMissionReadyRankRewardScrollCtrl
    : public SimpleVerticalFixedScrollControl<CPersistentFavorMissionRankReward> {
 public:
  FIELDS(m_scrollView, m_piecePrefab, m_fixedSize, m_itemSpacing, m_viewportGap, m_scrollSpeedSec)
};

// How the popup's slot gets the player's avatar: the town's character view
// lives above the stage screens, so the game installs a spawner that makes
// the view, with the avatar in its worn clothes, under `slot` and answers
// `done` with the made object, or null when it could not. None installed
// leaves the slot empty.
struct CFavorReadyAvatar {
  using Done = std::function<void(platform::GameObject* made)>;
  static inline platform::HookSlot<std::function<void(platform::GameObject& slot, Done done)>> __Spawn{"CFavorReadyAvatar::__Spawn"};
};

// The town's news cards wait while the popup opens (true: lock, false:
// unlock); the town lives above the stage screens, so the game installs it.
struct CFavorReadyTownNews {
  static inline platform::HookSlot<std::function<void(bool lock)>> __Lock{"CFavorReadyTownNews::__Lock"};
};

class FavorMissionReadyPopup_UICtrl final : public PomeloPopupUIOpalComponent {
 public:
  static constexpr const char* kPrefab = "Assets/Contents/Local/UI/Town/FavorMissionReadyPopup";

  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  platform::Ref<platform::Text> m_title;
  platform::Ref<platform::Text> m_goalTimeText;
  platform::Ref<platform::Text> m_npcNameText;
  platform::Ref<platform::Image> m_npcIcon;
  platform::Ref<platform::GameObject> m_modelView;  // the avatar's slot
  platform::Ref<platform::Button> m_playBtn;
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Button> m_rankBtn;
  platform::Ref<platform::Button> m_rankgRewardBtn;
  platform::Ref<platform::Button> m_purchasePointBtn;
  platform::Ref<platform::Button> m_rewardCloseBtn;
  platform::Ref<platform::Text> m_abilityText;
  platform::Ref<platform::GameObject> m_abilityEmptyText;
  platform::Ref<FavorMissionReadyRankingScrollCtrl> m_scrollCtrl;
  platform::Ref<FavorMissionReadyRankingPieceCtrl> m_myRankPiece;
  platform::Ref<platform::Text> m_pointText;
  platform::Ref<platform::GameObject> m_activePointObj;
  platform::Ref<platform::GameObject> m_disablePointObj;
  platform::Ref<platform::GameObject> m_rewardPanel;
  platform::Ref<FavorMissionReadyRankRewardScrollCtrl> m_rewardScrollCtrl;
  platform::Ref<platform::PlayableDirector> m_rewardOpenPD;
  platform::Ref<platform::PlayableDirector> m_rewardClosePD;
  FIELDS(Unlink, m_openPD, m_closePD, m_title, m_goalTimeText, m_npcNameText, m_npcIcon, m_modelView, m_playBtn,
         m_closeBtn, m_rankBtn, m_rankgRewardBtn, m_purchasePointBtn, m_rewardCloseBtn, m_abilityText,
         m_abilityEmptyText, m_scrollCtrl, m_myRankPiece, m_pointText, m_activePointObj, m_disablePointObj,
         m_rewardPanel, m_rewardScrollCtrl, m_rewardOpenPD, m_rewardClosePD)

  // Called once by the opener before `OpenUI`; `stageData` is a time score
  // stage's. `onDestroy` learns whether a match was started.
  void SetData(NPCKind kind, CPersistentFavorMissionData mission, CMatchStageDataPtr stageData, bool isCleared,
               std::function<void(bool started)> onDestroy);

  platform::Routine PreOpenImpl() override;
  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;
  void PostCloseImpl() override;
  void DestroyImpl() override;

  void onClickedPlay();
  void onClickedClose();
  void onClickedRank();
  void onClickedRankReward();
  void onClickedCloseRankReward();
  bool IsInteractable() const;

  // The class-wide ranking: the last good answer, and when any answer came.
  static const std::optional<CFavorMissionRankingData>& MyRankData() { return m__myRankData; }
  static const std::optional<std::vector<CFavorMissionRankingData>>& Rankings() { return m__rankings; }
  static void __ResetRanking();

  // The icon atlases of the open reward panel, by address, which its rows
  // read; none while no panel is open.
  // The avatar this opening spawned into the slot, if any.
  platform::GameObject* Avatar() const { return m_avatar.Get(); }

  static const std::shared_ptr<CPomeloUIHelper::AtlasHandles>& RewardAtlases() { return s_rewardAtlases; }
  // The ranking rows' badge icons and name-effect templates of the open
  // popup; none while no popup holds them.
  static constexpr const char* kBadgeAtlas = "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Badge_Item Icon";
  static const platform::SpriteAtlas* BadgeAtlas() { return s_badgeAtlas.Get(); }
  static const std::shared_ptr<CProfileDecorationAssets>& NameEffectAssets() { return s_nameEffectAssets; }

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;
  void lockTownNews(bool lock);
  // The ranking's atlas and templates go with the popup, also when its
  // scene takes it without the stack's drop.
  void onDestroy() override;

 private:
  static platform::Routine co_requestRank();
  static bool rankRequestDue();
  platform::Routine co_start();
  platform::Routine co_closeAnimation();
  platform::Routine co_closeForNewDay();
  platform::Routine co_refreshRank();
  platform::Routine co_rewardPanel(bool open);
  platform::Routine co_loadRankRewards();
  platform::Routine co_spawnAvatar();
  platform::Routine co_loadRankingResources();
  void releaseRankRewards();
  void releaseRankingResources();
  void showRanking(bool toTop = true);
  void vanish(bool started);

  static inline std::optional<CFavorMissionRankingData> m__myRankData;
  static inline std::optional<std::vector<CFavorMissionRankingData>> m__rankings;
  static inline platform::UtcStamp m__requestStamp = platform::kMinStamp;
  static inline std::shared_ptr<CPomeloUIHelper::AtlasHandles> s_rewardAtlases;
  // The holder's m_badgeAtlasAsset; none once the atlas went, however the
  // popup went.
  static inline platform::Ref<platform::SpriteAtlas> s_badgeAtlas;
  static inline std::shared_ptr<CProfileDecorationAssets> s_nameEffectAssets;

  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  NPCKind m_curKind = kNoNPCKind;
  CPersistentFavorMissionData m_curMission;
  CMatchStageDataPtr m_stageData;
  bool m_isCleared = false;
  int m_goalSec = 0;
  std::function<void(bool)> m_onDestoryEvent;
  platform::Ref<platform::GameObject> m_avatar;
  // Held from the reward panel's first opening until the popup goes.
  std::shared_ptr<CPomeloUIHelper::AtlasHandles> m_rewardAtlases;
  std::shared_ptr<std::vector<CPersistentFavorMissionRankReward>> m_rankRewards;
  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> m_badgeAtlasAsset;
  std::shared_ptr<CProfileDecorationAssets> m_nameEffectAssets = std::make_shared<CProfileDecorationAssets>();
  bool m_starting = false;
  bool m_vanished = false;
  // Whether the favour-ready tutorial step started as the popup opened.
  bool m_isTutorial = false;
  bool m_newsLocked = false;  // by this activation, until its opening ends
  // The town's day-change subscription while the popup is active; 0 when none.
  platform::ListenerList<>::Id m_dateListener = 0;
};

// The goal time as the popup shows it: minutes within the hour and seconds.
std::string FavorGoalTimeText(int seconds);
