#pragma once
// The popup before a weekly challenge run: the medal already reached, the
// turn limit, the week's best score, three entry costs to choose from, the
// reward of each medal level (a panel of its own), the booster panel, the
// queen's buff badge, the magic spheres with their charge time and shop,
// and the week's assistant as an animated figure with the inventory visit
// and its red dot. Play sends the start with the chosen cost and boosters;
// on success the popup hands the stage to its listener and goes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/resources/opal_resource.h"
#include "game/shell/magic_sphere_manager.h"
#include "game/shell/match_assist_info.h"
#include "game/shell/match_stage_contract.h"
#include "game/shell/user_enums.h"
#include "game/shell/user_point_container.h"
#include "match/screens/ready/basic_match_ready_popup.h"
#include "match/screens/ready/booster_panel.h"
#include "match/screens/ready/queens_buff_panel.h"
#include "match/screens/ready/stage_level_panels.h"
#include "net/protocol/pomelo_req_error.h"
#include "platform/anim/playable_director.h"
#include "platform/content/assets.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"
#include "ui/common/popup_stack.h"

class IWeeklyChallengeMatchReadyListener {
 public:
  virtual ~IWeeklyChallengeMatchReadyListener() = default;
  virtual bool IsCustomClose() const = 0;
  virtual void OnEnable() = 0;
  virtual void OnOpened() = 0;
  virtual void OpenInventory() = 0;
  virtual void OnClickedClose() = 0;
  virtual void LoadMatch(const CMatchStageDataPtr& stageData, MatchAssistant assistant) = 0;
};

// The message of a refused start by the server's code; empty for others.
const char* WeeklyStartRefusal(ECODE code);

class WeeklyChallengeMatchReadyRewardInfoView : public OpalComponent {
 public:
  platform::Ref<platform::Button> closeBtn;
  std::vector<platform::Ref<platform::Text>> levelTexts;
  std::vector<platform::Ref<platform::Image>> images;
  std::vector<platform::Ref<platform::Text>> texts;
  FIELDS(closeBtn, levelTexts, images, texts)
};

class WeeklyChallengeMatchReadyRewardInfoController : public OpalComponent {
 public:
  platform::Ref<WeeklyChallengeMatchReadyRewardInfoView> view;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(view, m_openPD, m_closePD)

  void Initial();
  void SetRewardDetail(const std::string& scoreLevels, const std::string& rewards, const platform::SpriteAtlas* points,
                       const platform::SpriteAtlas* items, const platform::SpriteAtlas* assistants);
  void DisplayFriendDetailInfo();

 private:
  platform::Routine co_close();
};

class WeeklyChallengeMatchReadyPopup_UICtrl final : public PomeloPopupUIOpalComponent,
                                                    public IMagicSphereListener,
                                                    public platform::IPointerDownHandler,
                                                    public platform::IPointerUpHandler {
 public:
  // Play's answer when the week names no stage to start.
  static constexpr const char* kNoStageMessage = "#ID_WEEKLYCHALLENGE_NO_STAGE";
  static constexpr const char* kItemAtlas = "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_ItemIcon";
  static constexpr const char* kLevelBadgeAtlas =
      "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_WeeklyChallenge/Atlas_WeeklyChallenge";
  static constexpr const char* kAssistantAtlas = "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Npc_ItemIcon";
  static constexpr const char* kPointAtlas = "Assets/Contents/Remote/Preload/UI/PointIcon/Atlas_PointIcon";

  platform::Ref<platform::Button> CloseBtn;
  platform::Ref<platform::Button> PlayBtn;
  platform::Ref<platform::Button> RewardInfoBtn;
  platform::Ref<TownMatchBoosterPanel_UICtrl> BoosterPanel;
  platform::Ref<platform::GameObject> AssistantNewMark;
  platform::Ref<TownMatchReadyQueensBuff_UICtrl> m_queensBuffUI;
  platform::Ref<TownMatchReadyGoal_Regular_UICtrl> m_goalRegular;
  platform::Ref<platform::GameObject> m_assistPanel;
  // The figure's view: the figure is spawned under it.
  platform::Ref<platform::GameObject> m_modelView;
  platform::Ref<platform::Button> m_inventoryBtn;
  platform::Ref<platform::Image> scoreLevelRankBadge;
  platform::Ref<platform::Text> highestScore;
  platform::Ref<platform::Text> limitCount;
  platform::Ref<platform::Text> cost1Count;
  platform::Ref<platform::Text> cost2Count;
  platform::Ref<platform::Text> cost3Count;
  // The cost toggles in the group's order; one is on at a time.
  std::vector<platform::Ref<platform::Toggle>> costToggleGroup;
  platform::Ref<WeeklyChallengeMatchReadyRewardInfoController> rewardInfoController;
  std::vector<platform::Ref<platform::GameObject>> m_magicSphereGauges;
  platform::Ref<platform::Text> m_magicSphereTimeText;
  platform::Ref<platform::Text> m_magicSphereCountText;
  platform::Ref<platform::Button> m_buyMagicSphereBtn;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(Unlink, CloseBtn, PlayBtn, RewardInfoBtn, BoosterPanel, AssistantNewMark, m_queensBuffUI,
         m_goalRegular, m_assistPanel, m_modelView, m_inventoryBtn, scoreLevelRankBadge, highestScore, limitCount, cost1Count,
         cost2Count, cost3Count, costToggleGroup, rewardInfoController, m_magicSphereGauges, m_magicSphereTimeText,
         m_magicSphereCountText, m_buyMagicSphereBtn, m_openPD, m_closePD)

  void SetListener(std::shared_ptr<IWeeklyChallengeMatchReadyListener> listener) { m_listener = std::move(listener); }

  platform::Routine PreOpenImpl() override;
  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;
  void PostCloseImpl() override;

  void onClickedPlay();
  void onClickedClose();
  void onClickedInventory();
  void onClickedBuyMagicSphere();
  void resetIdleTime();
  void OnChangedRemainChargeTime(const std::string& text) override;
  void OnPointerDown(const platform::PointerEventData& data) override;
  void OnPointerUp(const platform::PointerEventData& data) override;
  bool IsInteractable() const;
  AssistantModelCtrl* Figure() const { return m_figureSlot.Figure(); }
  int FigureSpawns() const { return m_figureSlot.Spawns(); }
  float AssistIdleTime() const { return m_figureSlot.IdleTime(); }
  bool IsStarting() const { return m_starting; }
  // The `pay` sent for the chosen cost: the last toggle on, by its object's name.
  std::string ChosenPay() const;

 protected:
  void initialize() override;
  void setup() override;
  void enable() override;
  void disable() override;
  void onDestroy() override;

 private:
  platform::Routine co_start(std::string pay);
  IOpalAsyncPtr loadAssistInfo();
  IOpalAsyncPtr spawnFigure();
  platform::Routine co_closeAnimation();
  void applyWeek();
  void onChangedMagicSphere(std::uint32_t count);
  void releaseResources();
  void disposeAtlases();

  std::shared_ptr<IWeeklyChallengeMatchReadyListener> m_listener;
  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  std::vector<std::shared_ptr<COpalAssetT<platform::SpriteAtlas>>> m_atlasAssets;
  UserPointContainer::ChangedListener m_sphereListener;
  VoidDelegate<int> m_redDotListener;
  std::shared_ptr<COpalAssetT<platform::TextAsset>> m_matchAssistInfoDataAsset;
  std::optional<MatchAssistInfoData> m_matchAssistInfoData;
  std::optional<PersistentMatchAssist> m_assistInfo;
  CReadyFigureSlot m_figureSlot;
  bool m_isLoaded = false;
  bool m_isVanish = true;
  bool m_weekApplied = false;
  bool m_starting = false;
  bool m_subscribed = false;
};
