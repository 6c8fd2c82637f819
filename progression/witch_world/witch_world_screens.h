#pragma once
// The witch world's area screens: the main screen with the stage ladder
// (small stages and the big last one), the time left, the witch points and
// hearts, and the ready popup of the current stage, whose play button
// checks hearts and asks the server to start the stage. The stage's loading
// is a hook: the match scene loader stands above this library.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "game/shell/shop_table.h"
#include "game/shell/user_state_records.h"
#include "match/logic/match_game.h"
#include "platform/object/reflection.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "progression/witch_world/witch_world_rules.h"
#include "ui/common/popup_stack.h"

struct WitchWorldHooks {
  // Loads the witch-world stage once the server has started it.
  static inline std::function<void(const PersistentWitchWorldData&)> __LoadStage;
  static void __Reset() { __LoadStage = nullptr; }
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

class TownWitchWorldReadyPopup_UICtrl : public PomeloPopupUIOpalComponent {
 public:
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Button> m_playBtn;
  platform::Ref<platform::Text> m_title;
  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  FIELDS(Unlink, KeptInScene, m_closeBtn, m_playBtn, m_title, m_canvasGroup)

  void SetData(const PersistentWitchWorldData& witchData);
  bool HasData() const { return m_witchData.has_value(); }
  void onClickedPlay();
  bool IsStarting() const { return m_pendingShutdown; }

  void pendingShutdownON() { m_pendingShutdown = true; }
  void pendingShutdownOFF(bool check);

  void PostOpenImpl() override;

 protected:
  void initialize() override;

 private:
  platform::Routine co_startMatch();
  void decisionShutdown();

  std::optional<PersistentWitchWorldData> m_witchData;
  bool m_pendingShutdown = false;
};

class TownWitchWorldMain_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Text> m_remainTimeText;
  std::vector<platform::Ref<TownWitchWorldStagePiece_UICtrl>> m_pieces;
  platform::Ref<TownWitchWorldStageBigPiece_UICtrl> m_bigPiece;
  platform::Ref<TownWitchWorldReadyPopup_UICtrl> m_readyUI;
  platform::Ref<platform::Text> m_heartTMP;
  platform::Ref<platform::Text> m_witchPointText;
  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  FIELDS(m_closeBtn, m_remainTimeText, m_pieces, m_bigPiece, m_readyUI, m_heartTMP, m_witchPointText, m_canvasGroup)

  static TownWitchWorldMain_UICtrl* UInst() { return s_inst.Get(); }
  // The stage rows of the ladder, in the order of the player's stages; the
  // witch-world tables fill them before the screen opens.
  static std::vector<PersistentWitchWorldData>& WitchData() { return s_witchData; }

  // Lays the screen out and shows it; a second call in one visit lays it
  // out again without subscribing twice.
  void CheckOpen();
  bool IsShutdown() const { return m_isShutdown; }
  // The stage whose ready popup the current stage button opens; none when every
  // stage is cleared.
  std::optional<std::size_t> CurrentStage() const { return m_current; }
  void onClickedPiece();
  void onChangedState(WitchState state);
  void onRemainTime(int hours, int minutes, int seconds);

 protected:
  void initialize() override;
  void onDestroy() override;

 private:
  void setupPieces();
  void unsubscribe();
  TownWitchWorldStagePiece_UICtrl* pieceAt(std::size_t i) const;

  bool m_isShutdown = false;
  bool m_subscribed = false;
  bool m_openPopup = false;
  std::optional<std::size_t> m_current;
  VoidDelegate<WitchState> m_stateListener;
  VoidDelegate<int, int, int> m_timeListener;
  static inline platform::Ref<TownWitchWorldMain_UICtrl> s_inst;
  static inline std::vector<PersistentWitchWorldData> s_witchData;
};

// One offer of the witch-world shop.
class TownWItchWorldShopPiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_button;
  platform::Ref<platform::Text> m_price;
  platform::Ref<platform::Text> m_text;
  std::vector<platform::Ref<platform::GameObject>> m_soldOutDeco;
  platform::Ref<platform::GameObject> m_selectDeco;
  FIELDS(m_button, m_price, m_text, m_soldOutDeco, m_selectDeco)

  void SetData(bool purchased, const PersistentWitchShopGoods& goods);
  void SetPurchased();
  bool IsSoldOut() const { return m_soldOut; }
  const std::optional<PersistentWitchShopGoods>& ShopData() const { return m_goods; }
  void AddOnClick(const VoidDelegate<TownWItchWorldShopPiece_UICtrl*>& onClick) { m_onClick += onClick; }

 protected:
  void initialize() override;

 private:
  std::optional<PersistentWitchShopGoods> m_goods;
  bool m_soldOut = false;
  VoidDelegate<TownWItchWorldShopPiece_UICtrl*> m_onClick;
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
  FIELDS(Unlink, KeptInScene, m_closeBtn, m_pieces, m_myPointText, m_refreshBtn, m_refreshCountText, m_refreshPriceText,
         m_refreshTollPanel, m_refreshFreePanel, m_refreshEnableDeco, m_refreshDisableDeco)

  void onClickedPiece(TownWItchWorldShopPiece_UICtrl* piece);
  void onClickedRefresh();
  std::uint32_t RefreshPrice() const { return m_refreshPrice; }
  bool IsHolding() const { return m_pendingShutdown; }

 protected:
  void initialize() override;
  void enable() override;

 private:
  void setupPieces();
  void setupRefresh();
  void onRefresh();
  platform::Routine co_purchase(platform::Ref<TownWItchWorldShopPiece_UICtrl> piece, std::uint32_t goodsUID);
  platform::Routine co_refresh();

  std::uint32_t m_refreshPrice = 0;
  bool m_pendingShutdown = false;
};

void RegisterWitchWorldTypes();
