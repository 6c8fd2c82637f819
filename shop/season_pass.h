#pragma once
// The season pass: a score track of reward steps side by side on a
// horizontal strip, each with a free reward and one paid by the season's
// paid pass, the score panel with the buy-a-step button, and the time
// left. A modal panel, not on the popup stack: `PomeloSeasonPassUI`
// spawns it and it closes itself, then runs the opener's close callback.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/app/ui/modal/modal_system.h"
#include "framework/foundation/delegates.h"
#include "game/shell/event_tables.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "shop/pass_rows.h"
#include "ui/common/multi_reward.h"

// The level, the count within it and the buy-a-step button.
class PomeloSeasonPassScore_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Text> m_levelText;
  platform::Ref<platform::Text> m_countText;
  // A filled image stands for the slider: its fill is the count's share.
  platform::Ref<platform::Image> m_progressSlider;
  platform::Ref<platform::GameObject> m_lastBG;
  platform::Ref<platform::Text> m_purchaseScorePriceText;
  platform::Ref<platform::Button> m_purchaseScoreBtn;
  FIELDS(m_levelText, m_countText, m_progressSlider, m_lastBG, m_purchaseScorePriceText, m_purchaseScoreBtn)

  platform::Button* PurchaseScoreBtn() const { return m_purchaseScoreBtn.Get(); }
  void SetUI(int fillCount, int accScore, int lastScore);
};

class PomeloSeasonPass_UICtrl : public OpalComponent {
 public:
  using State = shop_rules::PassRowState;
  static constexpr const char* kTemplate = "Assets/Contents/Remote/UI/SeasonPass/SeasonPass/Addr/PF_SeasonPass";
  // Five score points make one level.
  static constexpr int kFillCount = 5;

  platform::Ref<platform::Button> m_puchaseBtn;
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Button> m_getAllBtn;
  platform::Ref<platform::Image> m_getAllActiveImg;
  platform::Ref<platform::Text> m_remainDayText;
  std::vector<platform::Ref<PomeloSeasonPassLinePiece_UICtrl>> m_linePieceUIs;
  std::vector<platform::Ref<PomeloSeasonPassBasicPiece_UICtrl>> m_basicPieceUIs;
  std::vector<platform::Ref<PomeloSeasonPassPaidPiece_UICtrl>> m_paidPieceUIs;
  platform::Ref<PomeloSeasonPassScore_UICtrl> m_scoreUI;
  platform::Ref<platform::ScrollRect> m_scroll;
  platform::Ref<platform::RectTransform> m_viewportRT;
  platform::Ref<platform::RectTransform> m_contentRT;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(m_puchaseBtn, m_closeBtn, m_getAllBtn, m_getAllActiveImg, m_remainDayText, m_linePieceUIs, m_basicPieceUIs,
         m_paidPieceUIs, m_scoreUI, m_scroll, m_viewportRT, m_contentRT, m_openPD, m_closePD)

  void OpenUI();
  void AddOnCloseListener(VoidDelegate<> onClose) { m_onClose = std::move(onClose); }
  platform::Routine co_open();
  platform::Routine co_close();

  // The scores of every reached, unclaimed row of each track, ascending;
  // the paid list only with the paid pass.
  std::pair<std::vector<int>, std::vector<int>> getAllReward() const;
  void updateGetAllBtn();
  void updateStateBaice(int currIdx, bool isBeginUpdate);
  void updateStatePass(int currIdx, bool isBeginUpdate);
  void updateScore(const std::vector<CPersistenSeasonPassRewardData>& rows, int accScore);
  void updateAccScore();

  void onClickedClose();
  void onClickedBasicReward(int index);
  void onClickedPassReward(int index);
  void onClickedGetAll();
  void onClickedPuchase();
  void onClickedPuchaseScore();

  bool IsBusy() const { return m_reqCO.has_value() && !m_reqCO->IsDone(); }
  const PersistentSeasonPassTable* Table() const { return m_table.get(); }

 protected:
  void initialize() override;
  void disable() override;

 private:
  std::vector<CPersistenSeasonPassRewardData> rows() const;
  void remark(bool paid, int currIdx, bool isBeginUpdate);
  void startRequest(platform::Routine routine);
  platform::Routine co_timer(platform::UtcStamp endStamp);
  platform::Routine co_scroll(int count);
  platform::Routine co_reward(std::vector<int> basic, std::vector<int> paid, int slot, bool all);
  platform::Routine co_purchase();
  platform::Routine co_purchaseScore();

  platform::Ref<ModalPanel> m_modal;
  VoidDelegate<> m_onClose;
  bool m_closing = false;
  std::optional<platform::RoutineHandle> m_timerCO;
  std::optional<platform::RoutineHandle> m_scrollCO;
  std::optional<platform::RoutineHandle> m_reqCO;
  std::shared_ptr<const PersistentSeasonPassTable> m_table;
  std::vector<std::shared_ptr<CRewardAtlasLease>> m_leases;
};
