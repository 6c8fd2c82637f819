/*
 * Shows the match stages a page at a time: a strip of page buttons picks the page, and a fixed
 * grid of stage buttons is refilled for it. Opening clones the page buttons, selects the page of
 * the current stage, asks the server for that page's stars and joins the answer with the local
 * stage table. A page click repeats the request, while a stage click stores the choice and hands
 * over to the listener. Stages and pages count from zero inside and from one on labels and in the
 * request. currentListIndex must be set before the grid is refilled, and m_busy keeps page and
 * stage clicks from overlapping.
 */
#include "match/screens/stage_list/match_list_popup.h"

#include <algorithm>
#include <cmath>

#include "framework/app/resources/opal_async_resource_disposer.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/table_reader.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/clone.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/ui/rect_transform.h"
#include "ui/common/screen_ops.h"

using platform::Ref;
using platform::Routine;

namespace {
void Show(const Ref<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* o = object.Get()) o->SetActive(shown);
}
// Looks the director up again on each frame, so the wait ends when playback stops or the director
// is gone. A missing director ends it at once. The reference is taken by value because the routine
// outlives the caller's expression.
Routine WaitWhilePlaying(Ref<platform::PlayableDirector> director) {
  while (director.Get() != nullptr && director.Get()->IsPlaying()) co_yield platform::WaitNextFrame{};
}
Routine Play(Ref<platform::PlayableDirector> director) {
  if (platform::PlayableDirector* d = director.Get()) {
    // Rewinds first, so an animation that has already run to its end plays again from the start.
    d->SetTime(0.0);
    d->Play();
  }
  co_yield WaitWhilePlaying(director);
}
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

// ---- one stage button ------------------------------------------------------------------------

void MatchBtn_UICtrl::initialize() {
  if (platform::Button* button = MatchBtn.Get()) {
    // The group sits on the button's own object and may be missing; SetData has a fallback for
    // that.
    canvasGroup = button->GetGameObject().GetComponent<platform::CanvasGroup>();
    const Ref<MatchBtn_UICtrl> self(this);
    button->OnClick().AddListener([self] {
      // The handler looks the button up at click time and hands on m_data as it is then, so one
      // registration serves the stages of all pages.
      MatchBtn_UICtrl* b = self.Get();
      if (b != nullptr && b->m_onClicked) b->m_onClicked(b->m_data);
    });
  }
}

// Fills the button for one stage; it is called again on each page change, so each part is set both
// ways rather than only switched on. The label is one higher than the index: stage 0 reads "1".
void MatchBtn_UICtrl::SetData(int newData, bool enable, MatchStageDifficulty difficulty, int star) {
  m_data = newData;
  if (platform::Text* text = MatchText.Get()) text->SetText(std::to_string(newData + 1));
  if (platform::CanvasGroup* group = canvasGroup.Get()) {
    group->SetInteractable(enable);
    group->SetAlpha(enable ? 1.0f : 0.5f);
  }
  // Without a canvas group the button itself is locked, with no dimming.
  if (platform::Button* button = MatchBtn.Get(); button != nullptr && canvasGroup.Get() == nullptr) {
    button->SetInteractable(enable);
  }
  if (platform::Graphic* outline = MatchOutLine.Get()) {
    switch (difficulty) {
      case MatchStageDifficulty::HELL: outline->SetColor(colorHell); break;
      case MatchStageDifficulty::HARD: outline->SetColor(colorHard); break;
      case MatchStageDifficulty::NORMAL: outline->SetColor(colorNormal); break;
      default: outline->SetColor(kWhite); break;
    }
  }
  // Lit and unlit stars mirror each other: with star = 2 and three slots, slots 0 and 1 show the
  // lit object and slot 2 the unlit one. The unlit list may be shorter than the lit one.
  for (std::size_t k = 0; k < StarObjs.size(); ++k) {
    Show(StarObjs[k], static_cast<int>(k) < star);
    if (k < StarObjsDeactive.size()) Show(StarObjsDeactive[k], static_cast<int>(k) >= star);
  }
}

// ---- one page button -------------------------------------------------------------------------

void MatchListBtn_UICtrl::initialize() {
  if (platform::Button* button = m_matchListBtn.Get()) {
    const Ref<MatchListBtn_UICtrl> self(this);
    button->OnClick().AddListener([self] {
      MatchListBtn_UICtrl* b = self.Get();
      if (b != nullptr && b->m_onClicked) b->m_onClicked(b->m_index);
    });
  }
  // Paints the starting state here, since Select returns early when the state does not change and
  // would leave a fresh button as the prefab had it.
  refresh();
}

void MatchListBtn_UICtrl::SetIndex(int newIndex) {
  m_index = newIndex;
  if (platform::Text* text = m_matchListText.Get()) text->SetText(std::to_string(newIndex + 1));
}

void MatchListBtn_UICtrl::Select(bool selected) {
  if (m_selected == selected) return;
  m_selected = selected;
  refresh();
}

void MatchListBtn_UICtrl::refresh() {
  Show(m_select, m_selected);
  Show(m_base, !m_selected);
  if (platform::Text* text = m_matchListText.Get()) text->SetColor(m_selected ? kWhite : kBlack);
}

// ---- the popup -------------------------------------------------------------------------------

int MatchListPopup_UICtrl::PageOf(int stage) {
  // Rounds up the number of pages needed to reach the stage, then turns it into an index. If a
  // page held 20 stages, stage 19 would give ceil(20/20) - 1 = 0 and stage 20 would give
  // ceil(21/20) - 1 = 1. The floor at 0 covers a stage of -1.
  const int pages = static_cast<int>(std::ceil(static_cast<double>(stage + 1) / kStagesPerPage));
  return std::max(0, pages - 1);
}

int MatchListPopup_UICtrl::PageCount(int matchStage) {
  // The stage the player has reached counts as open, hence the + 1: progress 0 still yields one
  // page.
  return static_cast<int>(std::ceil(static_cast<double>(matchStage + 1) / kStagesPerPage));
}

// Turns a page index into a scroll position from 0 to 1. The first page stays at the very start,
// and later ones aim at their far edge: of 4 pages, index 1 gives 2/4 = 0.5 and index 3 gives 4/4
// = 1. No pages gives 0, which avoids dividing by zero.
float MatchListPopup_UICtrl::StripPosition(int index, int count) {
  if (count <= 0) return 0.0f;
  return std::clamp(static_cast<float>(index + (index > 0 ? 1 : 0)) / static_cast<float>(count), 0.0f, 1.0f);
}

std::pair<int, int> MatchListPopup_UICtrl::GetColumnAndRow() const {
  const platform::GameObject* root = m_matchBtnsGridLayoutGroup.Get() != nullptr
                                         ? &m_matchBtnsGridLayoutGroup->GetGameObject()
                                         : m_matchBtnRoot.Get();
  // An empty or missing grid gives {0, 0}; the caller must test for it before dividing by either
  // number.
  if (root == nullptr || root->ChildCount() == 0) return {0, 0};
  int column = 1;
  int row = 1;
  bool counting = true;
  const auto xOf = [](const platform::GameObject& child) {
    const auto* rect = child.GetComponent<platform::RectTransform>();
    return rect != nullptr ? rect->AnchoredPosition().x : 0.0f;
  };
  const float reference = xOf(*root->Child(0));
  for (std::size_t i = 1; i < root->ChildCount(); ++i) {
    if (xOf(*root->Child(i)) == reference) {
      ++column;
      counting = false;
    } else if (counting) {
      ++row;
    }
  }
  return {column, row};
}

void MatchListPopup_UICtrl::initialize() {
  m_canvasGroup = GetGameObject().GetComponent<platform::CanvasGroup>();
  const Ref<MatchListPopup_UICtrl> self(this);
  if (platform::Button* close = CloseBtn.Get()) {
    close->OnClick().AddListener([self] {
      if (MatchListPopup_UICtrl* popup = pomelo_screen::Live(self)) popup->CloseUI();
    });
  }
  if (platform::Button* rule = RuleBtn.Get()) {
    rule->OnClick().AddListener([self] {
      if (MatchListPopup_UICtrl* popup = pomelo_screen::Live(self)) popup->onClickedRule();
    });
  }
  // PreOpenImpl derives the first page from this value, so it has to be read before opening
  // starts.
  if (PomeloGame::__IsExist()) currentStage = PomeloGame::MyUserInfo().CurrentMatchStage;
}

void MatchListPopup_UICtrl::enable() {
  if (platform::PlayableDirector* open = m_openPD.Get()) {
    // Puts the popup in the first pose of its opening animation without starting playback, which
    // OpenImpl does later.
    open->SetTime(0.0);
    open->Evaluate();
  }
}

// Moves the highlight and stores the page that UpdateMatchBtnData will request. An index with no
// button is still stored; it merely highlights nothing.
void MatchListPopup_UICtrl::SetMatchListIndex(int index) {
  const auto at = [this](int i) -> MatchListBtn_UICtrl* {
    return i >= 0 && i < static_cast<int>(m_matchListBtns.size()) ? m_matchListBtns[static_cast<std::size_t>(i)].Get() : nullptr;
  };
  if (MatchListBtn_UICtrl* old = at(currentListIndex)) old->Select(false);
  currentListIndex = index;
  if (MatchListBtn_UICtrl* now = at(index)) now->Select(true);
}

// Prepares the popup before it is shown. The page buttons must exist before one can be selected,
// and the page must be selected before its data is requested. The object becomes active once the
// request has ended, and the scroll positions are set after that. A failed request merely returns
// here, so the input lock is still released at the end.
Routine MatchListPopup_UICtrl::PreOpenImpl() {
  pomelo_screen::LockInput();
  const int pages = PageCount(PomeloGame::MyUserInfo().MatchStage);
  platform::GameObject* stripRoot = m_matchListBtnRoot.Get();
  MatchListBtn_UICtrl* templ = m_matchListBtnObj.Get();
  const Ref<MatchListPopup_UICtrl> self(this);
  for (int i = 0; i < pages && stripRoot != nullptr && templ != nullptr; ++i) {
    platform::GameObject& copy = platform::CloneTree(*platform::World::Current(), templ->GetGameObject(), stripRoot);
    copy.SetActive(true);
    auto* page = copy.GetComponent<MatchListBtn_UICtrl>();
    if (page == nullptr) continue;
    page->SetIndex(i);
    page->AddListener([self](int index) {
      if (MatchListPopup_UICtrl* popup = pomelo_screen::Live(self)) popup->onClickedPage(index);
    });
    // SetMatchListIndex finds a page button by its position in this list.
    m_matchListBtns.emplace_back(page);
  }
  SetMatchListIndex(PageOf(currentStage));
  co_yield UpdateMatchBtnData();
  showTotalStar();
  GetGameObject().SetActive(true);
  if (platform::ScrollRect* strip = m_matchListBtnscrollRect.Get()) {
    // Keeps the vertical position and moves the strip sideways, so the selected page is in view.
    const glm::vec2 at = strip->NormalizedPosition();
    strip->SetNormalizedPosition({StripPosition(currentListIndex, static_cast<int>(m_matchListBtns.size())), at.y});
  }
  if (platform::ScrollRect* grid = m_matchBtnscrollRect.Get()) {
    const auto [column, row] = GetColumnAndRow();
    if (column > 0 && row > 0) {
      const int line = (std::max(0, currentStage) % kStagesPerPage) / column;
      // The scroll view counts from its head: 0 is the top line.
      const float y = std::clamp(static_cast<float>(line + (line > 0 ? 1 : 0)) / static_cast<float>(row), 0.0f, 1.0f);
      grid->SetNormalizedPosition({grid->NormalizedPosition().x, y});
    }
  }
  pomelo_screen::UnlockInput();
}

// Requests the current page, then refills the grid. Without a protocol, an answer or a successful
// result it returns early and leaves the previous stars, total and buttons as they were.
Routine MatchListPopup_UICtrl::UpdateMatchBtnData() {
  ++m_requests;
  // The callback shares ownership of these three, so they stay valid even if the answer comes
  // after this routine is gone.
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::NONE);
  auto data = std::make_shared<CMatchListData>();
  auto answered = std::make_shared<bool>(false);
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) co_return;
  // The server counts pages from one.
  Routine op = req->GetMatchList(currentListIndex + 1,
                                 VoidDelegate<PomeloREQError, CMatchListData>([error, data, answered](PomeloREQError e, CMatchListData d) {
                                   *answered = true;
                                   *error = e;
                                   *data = std::move(d);
                                 }));
  co_yield pomelo_screen::AwaitOperation(std::move(op), answered);
  if (!*answered) co_return;
  if (*error != PomeloREQError::NONE) {
    pomelo_screen::SystemErrorBox(*error);
    co_return;
  }
  m_matchListData = *data;
  // The table is parsed once and kept. If loading or parsing fails it stays empty, so the next
  // page request tries again.
  if (!table) {
    const auto batch = std::make_shared<CAsyncResourceDisposer>();
    const auto handle = batch->GetAssetT<platform::TextAsset>(PomeloGame::kBasicMatchTable);
    co_yield std::static_pointer_cast<IOpalAsync>(batch);
    if (const platform::TextAsset* text = handle ? handle->AssetT() : nullptr) {
      std::string why;
      table = ParseTable<PersistentBasicMatchTable>(text->Text(), &why);
      if (!table) OpalLog::Error("[StageList] the basic match table does not read: " + why);
    }
    // The parsed table holds what is needed from here on, so the loaded text asset can be
    // released.
    batch->Purge();
  }
  // The grid's children are reused for all pages, so they are collected and given their listener
  // once; doing it per page would fire several handlers for one click.
  if (m_matchBtns.empty()) {
    if (platform::GameObject* root = m_matchBtnRoot.Get()) {
      const Ref<MatchListPopup_UICtrl> self(this);
      for (std::size_t i = 0; i < root->ChildCount(); ++i) {
        auto* button = root->Child(i)->GetComponent<MatchBtn_UICtrl>();
        // A child without the component still takes a slot, which keeps a button's position equal
        // to its offset within the page.
        m_matchBtns.emplace_back(button);
        if (button == nullptr) continue;
        button->AddListener([self](int stage) {
          if (MatchListPopup_UICtrl* popup = pomelo_screen::Live(self)) popup->onClickedStage(stage);
        });
      }
    }
  }
  m_totalStar = m_matchListData.m_TotalStar;
  // With no table the row count is 0, and the loop below hides all the buttons instead of indexing
  // into nothing.
  const int rows = table ? static_cast<int>(table->m_table.size()) : 0;
  const int progress = PomeloGame::MyUserInfo().MatchStage;
  for (std::size_t k = 0; k < m_matchBtns.size(); ++k) {
    MatchBtn_UICtrl* button = m_matchBtns[k].Get();
    if (button == nullptr) continue;
    // If a page held 20 stages, button 3 on page index 2 would stand for stage 43, labelled 44.
    // Past the end of the table, buttons are hidden, as on a part-filled last page.
    const int stage = static_cast<int>(k) + currentListIndex * kStagesPerPage;
    if (stage >= rows) {
      button->GetGameObject().SetActive(false);
      continue;
    }
    // A stage the server's list does not reach counts as having no stars. The stage equal to the
    // player's progress is playable, later ones are locked.
    const int star = k < m_matchListData.m_matches.size() ? m_matchListData.m_matches[k].star : 0;
    button->SetData(stage, progress >= stage, table->m_table[static_cast<std::size_t>(stage)].m_difficulty, star);
    button->GetGameObject().SetActive(true);
  }
}

void MatchListPopup_UICtrl::showTotalStar() {
  if (platform::Text* label = m_totalStarText.Get()) {
    pomelo_screen::SetLabel(label, "#ID_MATCH_TOTAL_STAR", LocArgs{std::to_string(m_totalStar)});
  }
}

void MatchListPopup_UICtrl::onClickedPage(int index) {
  if (index == currentListIndex || m_busy) return;
  // Set before the routine starts, so a second click cannot start another page or stage routine in
  // the meantime.
  m_busy = true;
  platform::StartRoutine(*this, co_page(index));
}

Routine MatchListPopup_UICtrl::co_page(int index) {
  pomelo_screen::LockInput();
  // Has to come before the request, which reads the page from currentListIndex.
  SetMatchListIndex(index);
  co_yield UpdateMatchBtnData();
  showTotalStar();
  if (platform::ScrollRect* grid = m_matchBtnscrollRect.Get()) grid->SetNormalizedPosition({grid->NormalizedPosition().x, 0.0f});
  pomelo_screen::UnlockInput();
  m_busy = false;
}

void MatchListPopup_UICtrl::onClickedStage(int stage) {
  if (m_busy) return;
  m_busy = true;
  platform::StartRoutine(*this, co_stage(stage));
}

// Stores the chosen stage in the user info and waits for the stage update before the listener
// opens the ready screen, so the choice is in place by then.
Routine MatchListPopup_UICtrl::co_stage(int stage) {
  pomelo_screen::LockInput();
  PomeloGame::MyUserInfo().CurrentMatchStage = stage;
  co_yield PomeloGame::FW()->Co_UpdateUserStageData();
  // The local copy keeps the listener alive through the call, even if the popup's own pointer is
  // replaced meanwhile.
  const std::shared_ptr<IBasicMatchReadyListener> listener = m_listener;
  if (listener) listener->OpenMatchReady();
  pomelo_screen::UnlockInput();
  m_busy = false;
}

void MatchListPopup_UICtrl::onClickedRule() {
  if (m_busy) return;
  platform::StartRoutine(*this, co_starInfo());
}

Routine MatchListPopup_UICtrl::co_starInfo() {
  pomelo_screen::LockInput();
  Show(m_starInfoObj, true);
  co_yield Play(m_starInfo_OpenPD);
  const Ref<MatchListPopup_UICtrl> self(this);
  // The close handlers are attached after the opening animation, so the panel cannot be closed
  // halfway through it.
  for (platform::Button* close : {m_starInfo_CloseBtn.Get(), m_starInfo_BG_CloseBtn.Get()}) {
    if (close == nullptr) continue;
    close->OnClick().AddListener([self] {
      if (MatchListPopup_UICtrl* popup = pomelo_screen::Live(self)) platform::StartRoutine(*popup, popup->co_closeStarInfo());
    });
  }
  pomelo_screen::UnlockInput();
}

Routine MatchListPopup_UICtrl::co_closeStarInfo() {
  pomelo_screen::LockInput();
  for (platform::Button* close : {m_starInfo_CloseBtn.Get(), m_starInfo_BG_CloseBtn.Get()}) {
    // Removed before the closing animation, so a second click cannot start another close, and the
    // next opening does not add a second handler. This clears handlers attached elsewhere to these
    // two buttons too.
    if (close != nullptr) close->OnClick().RemoveAllListeners();
  }
  co_yield Play(m_starInfo_ClosePD);
  Show(m_starInfoObj, false);
  pomelo_screen::UnlockInput();
}

void MatchListPopup_UICtrl::setScrollsEnabled(bool enabled) {
  if (platform::ScrollRect* strip = m_matchListBtnscrollRect.Get()) strip->SetEnabled(enabled);
  if (platform::ScrollRect* grid = m_matchBtnscrollRect.Get()) grid->SetEnabled(enabled);
}

// Plays the opening animation with buttons and scrolling held off. With no director it returns at
// once and touches neither.
Routine MatchListPopup_UICtrl::OpenImpl() {
  const Ref<platform::PlayableDirector> open = m_openPD;
  if (open.Get() == nullptr) co_return;
  if (platform::CanvasGroup* group = m_canvasGroup.Get()) group->SetInteractable(false);
  setScrollsEnabled(false);
  co_yield Play(open);
  setScrollsEnabled(true);
  // The group is looked up again because it may have gone during the wait.
  if (platform::CanvasGroup* group = m_canvasGroup.Get()) group->SetInteractable(true);
}

Routine MatchListPopup_UICtrl::CloseImpl() {
  const Ref<platform::PlayableDirector> close = m_closePD;
  if (close.Get() == nullptr) co_return;
  if (platform::CanvasGroup* group = m_canvasGroup.Get()) group->SetInteractable(false);
  co_yield Play(close);
  // Restored after the animation, so the group is not left unresponsive if the popup is shown
  // again.
  if (platform::CanvasGroup* group = m_canvasGroup.Get()) group->SetInteractable(true);
}

void MatchListPopup_UICtrl::DestroyImpl() {
  // The check keeps an object that is already destroyed from being destroyed twice.
  if (!IsDestroyed()) platform::World::Current()->Destroy(GetGameObject());
}
