#pragma once
// The witch world's area screens: the main screen with the stage ladder
// (small stages and the big last one), the time left, the witch points and
// hearts with the way to the heart shop, the shutdown popup that ends a
// visit once the window has closed, and the ready popup of the current
// stage with its goals and boosters, whose play button checks hearts and
// asks the server to start the stage. Loading the stage, entering the area
// and leaving it are hooks: the scene loaders stand above this library.
#include "platform/core/hook_slot.h"
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "game/shell/heart_mgr.h"
#include "game/shell/match_stage_contract.h"
#include "game/shell/shop_table.h"
#include "game/shell/user_state_records.h"
#include "match/logic/match_game.h"
#include "framework/app/resources/opal_resource.h"
#include "game/shell/match_assist_info.h"
#include "match/screens/ready/booster_panel.h"
#include "match/screens/ready/ready_figure_slot.h"
#include "match/screens/ready/stage_level_panels.h"
#include "platform/anim/playable_director.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/object/reflection.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"
#include "progression/witch_world/witch_world_rules.h"
#include "ui/common/popup_stack.h"

struct WitchWorldHooks {
  // Loads the witch-world stage once the server has started it.
  static inline platform::HookSlot<std::function<void(const PersistentWitchWorldData&)>> __LoadStage{"WitchWorldHooks::__LoadStage"};
  // Loads the area over the town (the town's button and invitation).
  static inline platform::HookSlot<std::function<void()>> __ComeFromTown{"WitchWorldHooks::__ComeFromTown"};
  // Leaves the area: the town's camera, touch, music and menu back, the
  // area's scene released.
  static inline platform::HookSlot<std::function<void()>> __CloseWitchWorld{"WitchWorldHooks::__CloseWitchWorld"};
  static void __Reset() {
    __LoadStage = nullptr;
    __ComeFromTown = nullptr;
    __CloseWitchWorld = nullptr;
  }
};

class TownWitchWorldStagePiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_button;
  platform::Ref<platform::Image> m_pointImg;
  platform::Ref<platform::Text> m_pointText;
  platform::Ref<platform::GameObject> m_pointPanel;
  platform::Ref<platform::GameObject> m_disablePanel;
  platform::Ref<platform::GameObject> m_enablePanel;
  platform::Ref<platform::GameObject> m_clearPanel;
  FIELDS(m_button, m_pointImg, m_pointText, m_pointPanel, m_disablePanel, m_enablePanel, m_clearPanel)

  void SetData(bool isClear, bool isDisable, int rewardPoint);
  void AddListener(const VoidDelegate<>& onClicked) { m_onClicked += onClicked; }
  void ClearListeners() { m_onClicked = VoidDelegate<>{}; }

 protected:
  void initialize() override;

 private:
  VoidDelegate<> m_onClicked;
};

class TownWitchWorldStageBigPiece_UICtrl final : public TownWitchWorldStagePiece_UICtrl {
 public:
  FIELDS(m_button, m_pointImg, m_pointText, m_pointPanel, m_disablePanel, m_enablePanel, m_clearPanel)
};

class TownWitchWorldMain_UICtrl;

// The equipped assistant stands in the popup as its animated figure (the
// same figure and routines as the regular ready popup's), with the button
// that visits the inventory to change assistant or skin.
class TownWitchWorldReadyPopup_UICtrl : public PomeloPopupUIOpalComponent,
                                        public platform::IPointerDownHandler,
                                        public platform::IPointerUpHandler {
 public:
  static constexpr float _ASSIST_IDLE_MAXTIME = CReadyFigureSlot::kIdleMaxTime;

  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Button> m_playBtn;
  platform::Ref<TownMatchReadyGoal_Regular_UICtrl> m_goalRegular;
  platform::Ref<TownMatchBoosterPanel_UICtrl> m_boosterPanel;
  platform::Ref<platform::GameObject> AssistantNewMark;
  platform::Ref<platform::Text> m_title;
  platform::Ref<platform::GameObject> m_assistPanel;
  platform::Ref<platform::GameObject> m_modelView;  // the figure's slot
  platform::Ref<platform::Button> m_inventoryBtn;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  FIELDS(Unlink, m_closeBtn, m_playBtn, m_goalRegular, m_boosterPanel, AssistantNewMark, m_title,
         m_assistPanel, m_modelView, m_inventoryBtn, m_openPD, m_closePD, m_canvasGroup)

  // The stage's data arrives after the ladder is laid out (it is built
  // from the stage's row); the goals show once it is there.
  void SetData(const PersistentWitchWorldData& witchData, CMatchStageDataPtr stageData = nullptr);
  bool HasData() const { return m_witchData.has_value(); }
  const CMatchStageDataPtr& StageData() const { return m_stageData; }
  void onClickedPlay();
  bool IsStarting() const { return m_pendingShutdown; }
  bool IsLoaded() const { return m_isLoaded; }

  void pendingShutdownON() { m_pendingShutdown = true; }
  void pendingShutdownOFF(bool check);

  platform::Routine PreOpenImpl() override;
  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;
  void PostOpenImpl() override;
  void PostCloseImpl() override;
  void OnPointerDown(const platform::PointerEventData& data) override;
  void OnPointerUp(const platform::PointerEventData& data) override;

  void onClickedInventory();
  void resetIdleTime() { m_figureSlot.ResetIdleTime(); }
  // The equipped assistant: the loadout's assistant item, the first
  // assistant when none is equipped.
  static MatchAssistant EquippedAssistant();
  AssistantModelCtrl* Figure() const { return m_figureSlot.Figure(); }
  int FigureSpawns() const { return m_figureSlot.Spawns(); }
  float AssistIdleTime() const { return m_figureSlot.IdleTime(); }
  const std::optional<PersistentMatchAssist>& AssistInfo() const { return m_assistInfo; }

 protected:
  void initialize() override;
  void setup() override;
  void enable() override;
  void disable() override;
  void onCleanup() override;
  void onDestroy() override;

 private:
  platform::Routine co_startMatch();
  void decisionShutdown();
  void subscribeState();
  void unsubscribeState();

  std::optional<PersistentWitchWorldData> m_witchData;
  CMatchStageDataPtr m_stageData;
  bool m_pendingShutdown = false;
  bool m_isLoaded = false;
  bool m_stateBound = false;
  VoidDelegate<WitchState> m_stateListener;
  std::shared_ptr<COpalAssetT<platform::TextAsset>> m_matchAssistInfoDataAsset;
  std::optional<MatchAssistInfoData> m_matchAssistInfoData;
  std::optional<PersistentMatchAssist> m_assistInfo;
  CReadyFigureSlot m_figureSlot;
  bool m_redDotBound = false;
  VoidDelegate<int> m_redDotListener;
};

// Tells the player the window has ended; closing it leaves the area.
class TownWitchWorldShutdown_UICtrl final : public PomeloPopupUIOpalComponent {
 public:
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  FIELDS(Unlink, m_closeBtn, m_openPD, m_closePD, m_canvasGroup)

  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;

 protected:
  void initialize() override;
};

class TownWitchWorldShop_UICtrl;

class TownWitchWorldMain_UICtrl : public OpalComponent, public IHeartEventListener {
 public:
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Button> m_shopBtn;
  platform::Ref<platform::Text> m_remainTimeText;
  std::vector<platform::Ref<TownWitchWorldStagePiece_UICtrl>> m_pieces;
  platform::Ref<TownWitchWorldStageBigPiece_UICtrl> m_bigPiece;
  platform::Ref<TownWitchWorldReadyPopup_UICtrl> m_readyUI;
  platform::Ref<TownWitchWorldShop_UICtrl> m_shopUI;
  platform::Ref<TownWitchWorldShutdown_UICtrl> m_shutdownUI;
  platform::Ref<platform::Button> m_heartGoToShopBtn;
  platform::Ref<platform::Text> m_heartTMP;
  platform::Ref<platform::Text> m_heartTimeText;
  platform::Ref<platform::Image> m_heartChargeImg;
  platform::Ref<platform::PlayableDirector> m_incHeartDirector;
  platform::Ref<platform::Text> m_witchPointText;
  platform::Ref<platform::GameObject> m_camera;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  FIELDS(m_closeBtn, m_shopBtn, m_remainTimeText, m_pieces, m_bigPiece, m_readyUI, m_shopUI, m_shutdownUI,
         m_heartGoToShopBtn, m_heartTMP, m_heartTimeText, m_heartChargeImg, m_incHeartDirector, m_witchPointText,
         m_camera, m_openPD, m_closePD, m_canvasGroup)

  static TownWitchWorldMain_UICtrl* UInst() { return s_inst.Get(); }
  // The stage rows of the ladder, in the order of the player's stages; the
  // witch-world tables fill them before the screen opens.
  static std::vector<PersistentWitchWorldData>& WitchData() { return s_witchData; }
  // The same stages' match rows, in the same order; the current one's match
  // data is built for the ready popup's goals.
  static std::vector<CPersistentMatchStageData>& MatchData() { return s_matchData; }

  // Lays the screen out and shows it; a second call in one visit lays it
  // out again without subscribing twice.
  void CheckOpen();
  bool IsShutdown() const { return m_isShutdown; }
  // The stage whose ready popup the current stage button opens; none when every
  // stage is cleared.
  std::optional<std::size_t> CurrentStage() const { return m_current; }
  void onClickedPiece();
  void onClickedShop();
  void onClickedGoToHeartShop();
  void onClickedClose();
  void onChangedState(WitchState state);
  void onRemainTime(int hours, int minutes, int seconds);
  void showRemainTime(int hours, int minutes, int seconds);

  // Leaving the area becomes what the emptied popup stack runs, and the
  // shutdown popup becomes the stack's only entry.
  void openShutdownUI();
  void ShowShutdownUI() { openShutdownUI(); }
  void PauseLastClose() { m_pauseLastClosed = true; }
  void ResumeLastClose() { m_pauseLastClosed = false; }
  void SetActiveCamera(bool active);
  bool IsOpenPopup() const { return m_openPopup; }
  bool IsClosed() const { return m_closed; }

  void OnChangedMode(bool applyPassive) override;
  void OnChangedRemainChargeTime(const std::string& text) override;
  void OnChangedPassiveTime(const std::string& text) override;

 protected:
  void initialize() override;
  void setup() override;
  void onDestroy() override;

 private:
  enum class LastClosed { Default, Shutdown };

  void setupPieces();
  void setupCurStage(std::size_t i);
  void unsubscribe();
  void unsubscribeAll();
  void applyHearts(std::uint32_t count);
  void onLastClosed();
  platform::Routine co_open();
  platform::Routine co_close();
  TownWitchWorldStagePiece_UICtrl* pieceAt(std::size_t i) const;

  bool m_isShutdown = false;
  bool m_subscribed = false;
  bool m_openPopup = false;
  bool m_pauseLastClosed = false;
  bool m_closed = false;
  bool m_heartBound = false;
  bool m_lastClosedBound = false;
  LastClosed m_onLastClosed = LastClosed::Default;
  std::optional<std::size_t> m_current;
  VoidDelegate<WitchState> m_stateListener;
  VoidDelegate<int, int, int> m_timeListener;
  witch_world::CShownRemainTime m_shownRemain;
  VoidDelegate<> m_lastClosedListener;
  UserPointContainer::ChangedListener m_heartListener;
  UserPointContainer::ChangedListener m_witchListener;
  static inline platform::Ref<TownWitchWorldMain_UICtrl> s_inst;
  static inline std::vector<PersistentWitchWorldData> s_witchData;
  static inline std::vector<CPersistentMatchStageData> s_matchData;
};

// One offer of the witch-world shop.
class TownWItchWorldShopPiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_button;
  platform::Ref<platform::Image> m_iconImg;
  platform::Ref<platform::Text> m_price;
  platform::Ref<platform::GameObject> m_textPanel;
  platform::Ref<platform::Text> m_text;
  std::vector<platform::Ref<platform::GameObject>> m_pointDeco;
  std::vector<platform::Ref<platform::GameObject>> m_itemDeco;
  std::vector<platform::Ref<platform::GameObject>> m_soldOutDeco;
  platform::Ref<platform::GameObject> m_selectDeco;
  FIELDS(m_button, m_iconImg, m_price, m_textPanel, m_text, m_pointDeco, m_itemDeco, m_soldOutDeco, m_selectDeco)

  void SetData(bool purchased, const PersistentWitchShopGoods& goods);
  void SetPurchased();
  void Unselect() { procUnselect(); }
  void procUnselect();
  bool IsSoldOut() const { return m_soldOut; }
  const std::optional<PersistentWitchShopGoods>& ShopData() const { return m_goods; }
  void AddOnClick(const VoidDelegate<TownWItchWorldShopPiece_UICtrl*>& onClick) { m_onClick += onClick; }

 protected:
  void initialize() override;
  void disable() override;

 private:
  std::optional<PersistentWitchShopGoods> m_goods;
  bool m_soldOut = false;
  VoidDelegate<TownWItchWorldShopPiece_UICtrl*> m_onClick;
  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> m_atlasAsset;
};

// The goods' icon: the first item's from its atlas, or the first point
// amount's kind from the point icons; the atlas handle is kept by the
// caller and the icon set once it has loaded.
void ShowWitchGoodsIcon(platform::Component& host, const PersistentWitchShopGoods& goods,
                        std::shared_ptr<COpalAssetT<platform::SpriteAtlas>>& atlas, platform::Ref<platform::Image> icon);

// The panel inside the shop that asks before a purchase: the goods' icon,
// amount and price, with the buy and close buttons.
class TownWitchWorldShopPurchase_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> PurchaseBtn;
  platform::Ref<platform::Button> CloseBtn;
  platform::Ref<platform::Image> IconImg;
  platform::Ref<platform::Text> ItemText;
  platform::Ref<platform::Text> PriceText;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  FIELDS(PurchaseBtn, CloseBtn, IconImg, ItemText, PriceText, m_openPD, m_closePD, m_canvasGroup)

  void SetOnPurchase(VoidDelegate<TownWItchWorldShopPiece_UICtrl*> onPurchase) { m_onPurchase = std::move(onPurchase); }
  // Heard when the close button gives the offer up.
  void SetOnClose(VoidDelegate<> onClose) { m_onClose = std::move(onClose); }
  void OpenUI(TownWItchWorldShopPiece_UICtrl* piece);
  void CloseUI();
  TownWItchWorldShopPiece_UICtrl* Piece() const { return m_piece.Get(); }
  bool IsOpen() const { return GetGameObject().ActiveSelf(); }

 protected:
  void initialize() override;

 private:
  platform::Routine co_open();
  platform::Routine co_close();

  VoidDelegate<TownWItchWorldShopPiece_UICtrl*> m_onPurchase;
  VoidDelegate<> m_onClose;
  platform::Ref<TownWItchWorldShopPiece_UICtrl> m_piece;
  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> m_atlasAsset;
};

struct CNPCReactionInfo {
  std::string m_textKey;
  FIELDS(m_textKey)
};

// The witch-world shop: the window's offers bought with witch points, and
// the refresh, free or for gold, as often as the price table allows.
class TownWitchWorldShop_UICtrl : public PomeloPopupUIOpalComponent {
 public:
  platform::Ref<platform::Button> m_closeBtn;
  std::vector<platform::Ref<TownWItchWorldShopPiece_UICtrl>> m_pieces;
  platform::Ref<platform::Text> m_myPointText;
  platform::Ref<platform::Button> m_refreshBtn;
  platform::Ref<platform::Text> m_refreshCountText;
  platform::Ref<platform::Text> m_refreshPriceText;
  platform::Ref<platform::GameObject> m_refreshTollPanel;
  platform::Ref<platform::GameObject> m_refreshFreePanel;
  platform::Ref<platform::GameObject> m_refreshEnableDeco;
  std::vector<platform::Ref<platform::GameObject>> m_refreshDisableDeco;
  platform::Ref<platform::Button> m_npcBtn;
  platform::Ref<platform::Text> m_remainTimeText;
  platform::Ref<platform::SkeletonAnimation> m_npcSpine;
  platform::Ref<platform::Text> m_npcText;
  std::vector<CNPCReactionInfo> m_reactionInfos;
  platform::Ref<TownWitchWorldShopPurchase_UICtrl> m_purchaseUI;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  FIELDS(Unlink, m_closeBtn, m_npcBtn, m_pieces, m_remainTimeText, m_myPointText, m_refreshBtn,
         m_refreshCountText, m_refreshPriceText, m_refreshTollPanel, m_refreshFreePanel, m_refreshEnableDeco,
         m_refreshDisableDeco, m_npcSpine, m_npcText, m_reactionInfos, m_purchaseUI, m_openPD, m_closePD, m_canvasGroup)

  int ReactionIndex() const { return m_reactionIndex; }
  bool IsReacting() const { return m_reactionCO.has_value(); }
  void onClickedNpc();

  void onClickedPiece(TownWItchWorldShopPiece_UICtrl* piece);
  void onClickedRefresh();
  std::uint32_t RefreshPrice() const { return m_refreshPrice; }
  bool IsHolding() const { return m_pendingShutdown; }
  void pendingShutdownOFF();
  // Item atlases kept from a purchase's notice until the shop closes.
  std::size_t CachedAtlasCount() const { return m_itemSpriteAssets.size(); }

  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;
  void PostOpenImpl() override;
  void PostCloseImpl() override;

 protected:
  void initialize() override;
  void enable() override;
  void onDestroy() override;

 private:
  bool interactable() const;
  void onPurchase(TownWItchWorldShopPiece_UICtrl* piece);
  void startReaction();
  platform::Routine co_procNPCReaction();
  void unsubscribeTime();
  void setupPieces();
  void setupRefresh();
  void onRefresh();
  void decisionShutdown();
  void unsubscribeState();
  platform::Routine co_purchase(platform::Ref<TownWItchWorldShopPiece_UICtrl> piece, std::uint32_t goodsUID);
  // The bought goods' icon and amount in a box whose confirm closes the
  // purchase panel, marks the offer sold out and ends the hold.
  platform::Routine co_showPurchased(platform::Ref<TownWItchWorldShopPiece_UICtrl> piece, PersistentWitchShopGoods goods);
  void showPurchaseMsgBox(platform::Ref<TownWItchWorldShopPiece_UICtrl> piece, platform::Sprite* icon,
                          std::uint32_t amount);
  void releaseItemAtlases();
  platform::Routine co_refresh();

  std::uint32_t m_refreshPrice = 0;
  bool m_pendingShutdown = false;
  bool m_stateBound = false;
  bool m_timeBound = false;
  int m_reactionIndex = 0;
  std::optional<platform::RoutineHandle> m_reactionCO;
  VoidDelegate<WitchState> m_stateListener;
  VoidDelegate<int, int, int> m_timeListener;
  witch_world::CShownRemainTime m_shownRemain;
  std::map<std::string, std::shared_ptr<COpalAssetT<platform::SpriteAtlas>>> m_itemSpriteAssets;
};

void RegisterWitchWorldTypes();
