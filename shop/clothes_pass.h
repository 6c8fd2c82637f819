#pragma once
// The clothes pass: a full-screen screen with one tab per assistant, the
// reward track of the selected tab's pass, a preview of the assistant in
// the pass's costume and the time left in the pass group. It is not on the
// popup stack: `PomeloSeasonPassUI`'s openers spawn it and it closes
// itself, then runs the opener's close callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/app/ui/modal/modal_system.h"
#include "framework/foundation/delegates.h"
#include "game/shell/event_tables.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "shop/pass_rows.h"
#include "town/world/assistant_model.h"
#include "town/world/town_scroll_view_button.h"
#include "ui/common/multi_reward.h"

class PomeloClothesPass_UICtrl;

// The reward track of one clothes pass.
class PomeloClothesPassInfo_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_getAllBtn;
  platform::Ref<platform::Image> m_getAllActiveImg;
  platform::Ref<platform::Text> m_purchaseTargetScoreText;
  platform::Ref<platform::Text> m_purchaseScorePriceText;
  platform::Ref<platform::Image> m_purchaseScoreDecoImg;
  platform::Ref<platform::Button> m_purchaseScoreBtn;
  platform::Ref<platform::Button> m_puchaseBtn;
  platform::Ref<platform::Text> m_priceText;
  platform::Ref<platform::GameObject> m_puchasePanel;
  platform::Ref<platform::GameObject> m_ingPanel;
  platform::Ref<platform::GameObject> m_completePanel;
  std::vector<platform::Ref<PomeloClothesPassInfoLinePiece_UICtrl>> m_linePieceUIs;
  std::vector<platform::Ref<PomeloClothesPassInfoBasicPiece_UICtrl>> m_basicPieceUIs;
  platform::Ref<platform::ScrollRect> m_scroll;
  platform::Ref<platform::RectTransform> m_viewportRT;
  platform::Ref<platform::RectTransform> m_contentRT;
  FIELDS(m_getAllBtn, m_getAllActiveImg, m_purchaseTargetScoreText, m_purchaseScorePriceText, m_purchaseScoreDecoImg,
         m_purchaseScoreBtn, m_puchaseBtn, m_priceText, m_puchasePanel, m_ingPanel, m_completePanel, m_linePieceUIs,
         m_basicPieceUIs, m_scroll, m_viewportRT, m_contentRT)

  void SetUI(std::uint32_t uid, PomeloClothesPass_UICtrl* parentUI);
  bool IsStable() const { return !m_reqCO.has_value() || m_reqCO->IsDone(); }
  std::uint32_t CurUID() const { return m_curUID; }

  void onClickedPurchase();
  void onClickedPurchaseScore();
  void onClickedGetAll();
  void onClickedReward(int index);
  std::vector<int> getAllReward() const;

 protected:
  void initialize() override;

 private:
  std::vector<CPersistenClothesPassRewardData> rows() const;
  shop_rules::ClothesPassUser user() const;
  std::vector<int> scores() const;
  void updateInfoUI(bool scroll);
  void updateNextLevel();
  void updateGetAllRewardButton();
  void updateStatePass(int acc, int max);
  void startRequest(platform::Routine routine);
  platform::Routine co_scroll(int reachedCount);
  platform::Routine co_reward(std::vector<int> scores);
  platform::Routine co_puchase();
  platform::Routine co_purchaseScore();

  std::uint32_t m_curUID = 0;
  platform::Ref<PomeloClothesPass_UICtrl> m_parentUI;
  std::optional<platform::RoutineHandle> m_scrollCO;
  std::optional<platform::RoutineHandle> m_reqCO;
};

class PomeloClothesPassCharTab_UICtrl : public OpalComponent {
 public:
  MatchAssistant m_selfAssistant = MatchAssistant::POMELO;
  platform::Ref<platform::Button> m_selectBtn;
  platform::Ref<platform::Image> m_inactiveImg;
  platform::Ref<platform::Image> m_lockImg;
  platform::Ref<platform::Image> m_completeImg;
  platform::Ref<platform::Image> m_redDotImg;
  FIELDS(m_selfAssistant, m_selectBtn, m_inactiveImg, m_lockImg, m_completeImg, m_redDotImg)

  void SetUI(int idx, const CPersistenClothesPassData* passData, VoidDelegate<int> onSelect);
  void SetSelected(bool active);
  void SetComplete(bool flag);
  void SetRedDot(bool flag);
  int GetIndex() const { return m_index; }
  MatchAssistant GetSelfAssistant() const { return m_selfAssistant; }
  const CPersistenClothesPassData* GetPassData() const { return m_passData ? &*m_passData : nullptr; }

 protected:
  void initialize() override;

 private:
  int m_index = 0;
  std::optional<CPersistenClothesPassData> m_passData;
  VoidDelegate<int> m_onSelect;
};

class PomeloClothesPass_UICtrl : public OpalComponent {
 public:
  static constexpr const char* kTemplate = "Assets/Contents/Remote/UI/SeasonPass/ClothesPass/Addr/PF_ClothesPass";

  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Text> m_remainDayText;
  std::vector<platform::Ref<PomeloClothesPassCharTab_UICtrl>> m_charTabUIs;
  std::vector<platform::Ref<PomeloClothesPassInfo_UICtrl>> m_infoUIs;
  // The preview: a camera far from the town draws the model spawned under
  // its target parent into the picture, which a drag over it turns.
  platform::Ref<CharacterViewCtrl> m_modelView;
  platform::Ref<CharViewRotate_UICtrl> m_charViewRotate;
  platform::Ref<platform::RawImage> m_modelPicture;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(m_closeBtn, m_remainDayText, m_charTabUIs, m_infoUIs, m_modelView, m_charViewRotate, m_modelPicture, m_openPD,
         m_closePD)

  VoidDelegate<> OnSetupAppearsScene;
  VoidDelegate<> OnPreUnloadAppearsScene;
  VoidDelegate<> OnPostUnloadAppearsScene;

  void OpenUI();
  void AddOnCloseListener(VoidDelegate<> onClose) { m_onClose = std::move(onClose); }
  // Turns the model's holder to the yaw `rotY` degrees; its pitch and roll
  // stay as they are.
  void SetModelViewRotation(float rotY);
  void Show();
  void Hide();
  void UpdateTabStateComplete();
  void UpdateTabStateIng() {}
  bool isStable() const { return !m_spawnCO.has_value() || m_spawnCO->IsDone(); }
  void onClickedClose();

  int CharIdx() const { return m_charIdx; }
  int InfoIdx() const { return m_infoIdx; }
  const PersistentSeasonPassTable* Table() const { return m_table.get(); }
  const platform::GameObject* PreviewModel() const { return m_assistantModel.Get(); }

 protected:
  void initialize() override;
  void onCleanup() override;
  void onDestroy() override;

 private:
  platform::Routine co_open();
  platform::Routine co_close();
  platform::Routine co_timer(platform::UtcStamp endStamp);
  platform::Routine co_spawnAssistant(MatchAssistant assistant, MatchAssistantSkin skin);
  void setupPass();
  void setPass(int idx);
  void onTab(int idx);

  platform::Ref<ModalPanel> m_modal;
  platform::Ref<platform::GameObject> m_assistantModel;
  VoidDelegate<> m_onClose;
  int m_charIdx = 0;
  int m_infoIdx = 0;
  bool m_closing = false;
  std::optional<platform::RoutineHandle> m_spawnCO;
  std::optional<platform::RoutineHandle> m_timerCO;
  std::shared_ptr<const PersistentSeasonPassTable> m_table;
  std::vector<std::shared_ptr<CRewardAtlasLease>> m_leases;
};

// The pass event popup: the running season pass's dates.
class PomeloPassEventPopup_UICtrl : public OpalComponent {
 public:
  static constexpr const char* kTemplate = "Assets/Contents/Remote/UI/SeasonPass/EventPopup/Addr/PF_PassEventPopup";

  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Text> m_dateTimeText;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(m_closeBtn, m_dateTimeText, m_openPD, m_closePD)

  void OpenUI();
  void AddOnCloseListener(VoidDelegate<> onClose) { m_onClose = std::move(onClose); }
  void onClickedClose();

 protected:
  void initialize() override;
  void enable() override;

 private:
  platform::Routine co_open();
  platform::Routine co_close();

  platform::Ref<ModalPanel> m_modal;
  VoidDelegate<> m_onClose;
  bool m_closing = false;
};

class PomeloSeasonPassUI {
 public:
  static constexpr const char* kTableAddress = "Assets/Contents/Remote/ScriptDatas/SeasonPassTable";

  // The shared season-pass table: loaded once while any screen holds it.
  static platform::Routine LoadTable(std::shared_ptr<std::shared_ptr<const PersistentSeasonPassTable>> out);
  // How a pass screen's opening begins: the input locked, its opening
  // timeline at its first frame and its time-left text empty at once,
  // then the shared table loaded into `out`.
  static platform::Routine BeginOpening(const platform::Ref<platform::PlayableDirector>& openPD,
                                        const platform::Ref<platform::Text>& remainText,
                                        std::shared_ptr<std::shared_ptr<const PersistentSeasonPassTable>> out);

  static platform::Routine OpenTownClothesPassUI(VoidDelegate<> onClose, VoidDelegate<> onSetup,
                                                 VoidDelegate<> onPreUnload, VoidDelegate<> onPostUnload);
  // As the town's, with the preview turned to face the player first.
  static platform::Routine OpenInventoryClothesPassUI(VoidDelegate<> onClose, VoidDelegate<> onSetup,
                                                      VoidDelegate<> onPreUnload, VoidDelegate<> onPostUnload);
  static platform::Routine OpenEventPopupUI(VoidDelegate<> onClose);
  // The season pass screen (season_pass.cpp): its opening starts before
  // the close callback is handed over.
  static platform::Routine OpenSeasonPassUI(VoidDelegate<> onClose);

  // Open from stage 9 while the pass runs (an end equal to now still
  // counts); the guide test saves the next day change when it answers
  // true (event_entries.cpp).
  static constexpr int __LOCK_STAGE = 9;
  static bool __IsOpenSeasonPassUI();
  static bool __IsOpenClothesPassUI();
  static bool __IsOpenGuideUI();
};
