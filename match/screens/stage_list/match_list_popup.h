#pragma once
// The stage list: every regular stage up to the player's progress, in pages
// of 100. A strip of page buttons (one per page that holds a playable
// stage) and a grid of stage buttons for the selected page, each with its
// number, a difficulty outline, up to three stars and a locked look past
// the player's progress. Stars come from the server's page of the list;
// difficulties and the stage count from the basic match table. Choosing a
// stage makes it the current one and asks the listener to open its ready
// popup.
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "game/shell/match_stage_contract.h"
#include "game/shell/user_state_records.h"
#include "match/screens/ready/basic_match_ready_listener.h"
#include "net/protocol/pomelo_req_error.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "ui/common/popup_stack.h"

class MatchBtn_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> MatchBtn;
  platform::Ref<platform::Text> MatchText;
  platform::Ref<platform::Image> MatchImage;
  std::vector<platform::Ref<platform::GameObject>> StarObjs;
  std::vector<platform::Ref<platform::GameObject>> StarObjsDeactive;
  platform::Ref<platform::Graphic> MatchOutLine;
  // On the 0..1 colour scale of every other colour.
  glm::vec4 colorNormal{72.0f / 255.0f, 172.0f / 255.0f, 27.0f / 255.0f, 1.0f};
  glm::vec4 colorHard{242.0f / 255.0f, 145.0f / 255.0f, 27.0f / 255.0f, 1.0f};
  glm::vec4 colorHell{203.0f / 255.0f, 41.0f / 255.0f, 18.0f / 255.0f, 1.0f};
  FIELDS(MatchBtn, MatchText, MatchImage, StarObjs, StarObjsDeactive, MatchOutLine, colorNormal, colorHard, colorHell)

  void SetData(int newData, bool enable, MatchStageDifficulty difficulty, int star);
  void AddListener(std::function<void(int)> callback) { m_onClicked = std::move(callback); }
  int Data() const { return m_data; }
  platform::CanvasGroup* Group() const { return canvasGroup.Get(); }

 protected:
  void initialize() override;

 private:
  platform::Ref<platform::CanvasGroup> canvasGroup;
  std::function<void(int)> m_onClicked;
  int m_data = 0;
};

class MatchListBtn_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_matchListBtn;
  platform::Ref<platform::Text> m_matchListText;
  platform::Ref<platform::GameObject> m_select;
  platform::Ref<platform::GameObject> m_base;
  FIELDS(m_matchListBtn, m_matchListText, m_select, m_base)

  void SetIndex(int newIndex);
  void Select(bool selected);
  void AddListener(std::function<void(int)> callback) { m_onClicked = std::move(callback); }
  int Index() const { return m_index; }
  bool Selected() const { return m_selected; }

 protected:
  void initialize() override;

 private:
  void refresh();

  std::function<void(int)> m_onClicked;
  int m_index = 0;
  bool m_selected = false;
};

class MatchListPopup_UICtrl : public PomeloPopupUIOpalComponent {
 public:
  static constexpr const char* kPrefab = "Assets/Contents/Remote/UI/Match/PF_MatchListPopup";
  static constexpr int kStagesPerPage = 100;

  platform::Ref<platform::Button> CloseBtn;
  platform::Ref<platform::Button> RuleBtn;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  platform::Ref<platform::ScrollRect> m_matchListBtnscrollRect;
  platform::Ref<platform::GameObject> m_matchListBtnRoot;
  platform::Ref<MatchListBtn_UICtrl> m_matchListBtnObj;
  platform::Ref<platform::ScrollRect> m_matchBtnscrollRect;
  platform::Ref<platform::GridLayoutGroup> m_matchBtnsGridLayoutGroup;
  platform::Ref<platform::GameObject> m_matchBtnRoot;
  platform::Ref<platform::Text> m_totalStarText;
  platform::Ref<platform::GameObject> m_starInfoObj;
  platform::Ref<platform::Button> m_starInfo_CloseBtn;
  platform::Ref<platform::Button> m_starInfo_BG_CloseBtn;
  platform::Ref<platform::PlayableDirector> m_starInfo_OpenPD;
  platform::Ref<platform::PlayableDirector> m_starInfo_ClosePD;
  FIELDS(Unlink, CloseBtn, RuleBtn, m_openPD, m_closePD, m_matchListBtnscrollRect, m_matchListBtnRoot,
         m_matchListBtnObj, m_matchBtnscrollRect, m_matchBtnsGridLayoutGroup, m_matchBtnRoot, m_totalStarText,
         m_starInfoObj, m_starInfo_CloseBtn, m_starInfo_BG_CloseBtn, m_starInfo_OpenPD, m_starInfo_ClosePD)

  void SetListener(std::shared_ptr<IBasicMatchReadyListener> listener) { m_listener = std::move(listener); }
  IBasicMatchReadyListener* Listener() const { return m_listener.get(); }
  void SetCurrentStage(int newStage) { currentStage = newStage; }

  // The page that holds a stage: stages 0 to 99 are page 0.
  static int PageOf(int stage);
  // Pages of a player who may play stages 0 to `matchStage`.
  static int PageCount(int matchStage);
  // The strip's horizontal position for page `index` of `count`.
  static float StripPosition(int index, int count);
  // (column, row) of the grid's children as laid out: `row` buttons in the
  // first line, `column` lines.
  std::pair<int, int> GetColumnAndRow() const;

  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;
  void DestroyImpl() override;
  platform::Routine PreOpenImpl() override;

  void onClickedPage(int index);
  void onClickedStage(int stage);
  void onClickedRule();

  int CurrentListIndex() const { return currentListIndex; }
  int CurrentStage() const { return currentStage; }
  int TotalStar() const { return m_totalStar; }
  const std::vector<platform::Ref<MatchListBtn_UICtrl>>& PageButtons() const { return m_matchListBtns; }
  const std::vector<platform::Ref<MatchBtn_UICtrl>>& StageButtons() const { return m_matchBtns; }
  int Requests() const { return m_requests; }
  // Tests and benchmarks: a table of their own in place of the shipped one.
  void __SetTable(PersistentBasicMatchTable rows) { table = std::move(rows); }

 protected:
  void initialize() override;
  void enable() override;

 private:
  void SetMatchListIndex(int index);
  platform::Routine UpdateMatchBtnData();
  platform::Routine co_page(int index);
  platform::Routine co_stage(int stage);
  platform::Routine co_starInfo();
  platform::Routine co_closeStarInfo();
  void showTotalStar();
  void setScrollsEnabled(bool enabled);

  std::shared_ptr<IBasicMatchReadyListener> m_listener;
  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  std::optional<PersistentBasicMatchTable> table;
  std::vector<platform::Ref<MatchListBtn_UICtrl>> m_matchListBtns;
  std::vector<platform::Ref<MatchBtn_UICtrl>> m_matchBtns;
  int currentListIndex = 0;
  int currentStage = 0;
  CMatchListData m_matchListData;
  int m_totalStar = 0;
  int m_requests = 0;
  bool m_busy = false;
};
