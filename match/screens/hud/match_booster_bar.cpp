/*
 * Start binds each slot to a PointKind, and from then on a touch runs from the slot's onClick
 * through its callback to onClickedPiece, which chooses between shop, deselect and select. A
 * selection is broadcast over m_onSelected so that the slots highlight themselves, while the input
 * and the mode receive the same kind as an int. Slots refresh their counts from UserPointContainer
 * changes. The point and selection listeners hold a Ref and resolve it on each call, so one that
 * outlives its object does nothing.
 */
#include "match/screens/hud/match_booster_bar.h"

#include "framework/foundation/localization/localized_text.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "match/logic/match_assist.h"
#include "match/logic/match_game.h"
#include "match/logic/match_input.h"
#include "match/logic/pomelo_logic.h"
#include "match/screens/hud/match_shop_entry.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_mode.h"

namespace {
constexpr glm::vec4 kStockedCountColour{0.972549f, 0.7960784f, 0.6666667f, 1.0f};
constexpr glm::vec4 kEmptyCountColour{1.0f, 0.4666667f, 0.4470588f, 1.0f};

void Show(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* o = object.Get()) o->SetActive(shown);
}
// A reference that resolves to null counts as not shown.
bool Shown(const platform::Ref<platform::GameObject>& object) {
  const platform::GameObject* o = object.Get();
  return o != nullptr && o->ActiveSelf();
}
void SetInputMode(int kind) {
  if (IMatchInput* input = PomeloLogic::Input()) input->SetMode(kind);
}
void TellMode(int kind) {
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->SelectBooster(kind);
}
}  // namespace

// ---- one slot -------------------------------------------------------------------------------

void MatchBoosterActivePiece_UICtrl::initialize() {
  // A slot starts locked and untouchable. UnlockUI has to run after this, because a later
  // initialize would lock the slot again.
  if (platform::Button* button = SelectBtn.Get()) {
    button->OnClick().AddListener([this] { onClick(); });
    button->SetInteractable(false);
  }
  Show(LockPanel, true);
  Show(ActivationPanel, false);
  Show(DeactivatePanel, false);
  Show(InfoPanel, false);
  Show(SelectedItemImg, false);
}

// bindIdx picks the icon and index is what the slot reports on a touch; the two may differ. With
// bindIdx 2 only entry 2 of each icon list is shown, and a value outside a list hides all of that
// list.
void MatchBoosterActivePiece_UICtrl::Setup(int index, int bindIdx, PointKind kind) {
  m_index = index;
  m_pointKind = kind;
  m_myPoints = PomeloGame::__IsExist() ? &PomeloGame::MyPoints() : nullptr;
  Show(SelectedItemImg, false);
  for (std::size_t i = 0; i < ActivationItemImg.size(); ++i) Show(ActivationItemImg[i], static_cast<int>(i) == bindIdx);
  for (std::size_t i = 0; i < DeactivateItemImg.size(); ++i) Show(DeactivateItemImg[i], static_cast<int>(i) == bindIdx);
  // Calling Setup again updates the index and icons, but m_subscribed keeps the point listener
  // from being added twice.
  if (m_myPoints == nullptr || m_subscribed) return;
  const platform::Ref<MatchBoosterActivePiece_UICtrl> self(this);
  m_pointListener = UserPointContainer::ChangedListener([self](std::uint32_t oldValue, std::uint32_t newValue) {
    if (MatchBoosterActivePiece_UICtrl* piece = self.Get()) piece->onPointChanged(oldValue, newValue);
  });
  m_subscribed = true;
  m_myPoints->AddOnChanged(kind, m_pointListener);
}

void MatchBoosterActivePiece_UICtrl::onPointChanged(std::uint32_t /*oldValue*/, std::uint32_t /*newValue*/) { UpdateUI(); }

// Switches the slot between stocked and empty from the current count, taken as 0 without a point
// container. It also drops the highlight, so a count change while the slot is selected removes its
// mark. The lock panel and the button are left alone, so a refresh does not unlock a slot.
void MatchBoosterActivePiece_UICtrl::UpdateUI() {
  const std::uint32_t n = m_myPoints != nullptr ? m_myPoints->Get(m_pointKind) : 0;
  Show(SelectedItemImg, false);
  Show(ActivationPanel, n > 0);
  Show(PlusInactiveImg, n > 0);
  Show(DeactivatePanel, n == 0);
  Show(PlusActiveImg, n == 0);
  if (platform::Text* text = ItemCountText.Get()) {
    text->SetText(std::to_string(n));
    text->SetColor(n > 0 ? kStockedCountColour : kEmptyCountColour);
  }
}

void MatchBoosterActivePiece_UICtrl::UnlockUI() {
  if (platform::Button* button = SelectBtn.Get()) button->SetInteractable(true);
  Show(LockPanel, false);
  Show(InfoPanel, true);
}

void MatchBoosterActivePiece_UICtrl::OnSelected(int index) {
  // PlusActiveImg is on exactly when UpdateUI last saw a count of 0, so it serves as the "empty"
  // flag here. UpdateUI has already hidden the highlight of such a slot.
  if (Shown(PlusActiveImg)) return;
  Show(SelectedItemImg, index == m_index);
}

void MatchBoosterActivePiece_UICtrl::SetSelectedUI(bool selected) { Show(SelectedItemImg, selected); }

void MatchBoosterActivePiece_UICtrl::onClick() {
  if (m_callback) m_callback(m_index);
}

void MatchBoosterActivePiece_UICtrl::disable() {
  if (!m_subscribed) return;
  m_subscribed = false;
  // m_myPoints is a plain pointer obtained from PomeloGame, so the game's existence is checked
  // before it is followed.
  if (m_myPoints != nullptr && PomeloGame::__IsExist()) m_myPoints->RemoveOnChanged(m_pointKind, m_pointListener);
}

// ---- the bar --------------------------------------------------------------------------------

void MatchBoosterActive_UICtrl::Start() {
  if (!PomeloGame::__IsExist()) return;
  m_myPoints = &PomeloGame::MyPoints();
  const auto& table = PomeloGame::BoosterActiveTBL();
  const platform::Ref<MatchBoosterActive_UICtrl> self(this);
  // Stops at the shorter list: 4 kinds with 3 pieces wire slots 0 to 2.
  for (std::size_t i = 0; i < ActhvesType.size() && i < BoosterPiece.size(); ++i) {
    const PointKind kind = ActhvesType[i];
    MatchBoosterActivePiece_UICtrl* piece = BoosterPiece[i].Get();
    if (piece == nullptr || !table) continue;
    const auto row = table->find(kind);
    // A kind without a table row gets no Setup and no listener, and its slot stays locked as
    // initialize left it.
    if (row == table->end()) continue;
    piece->Setup(static_cast<int>(i), row->second.Index, kind);
    piece->SetListener([self](int index) {
      if (MatchBoosterActive_UICtrl* bar = self.Get()) bar->onClickedPiece(index);
    });
    const platform::Ref<MatchBoosterActivePiece_UICtrl> slot(piece);
    // Every wired slot hears every selection and compares the index with its own, so choosing one
    // clears the others. An index of -1 matches no wired slot and clears them all.
    m_onSelected += VoidDelegate<int>([slot](int index) {
      if (MatchBoosterActivePiece_UICtrl* p = slot.Get()) p->OnSelected(index);
    });
    if (!__IsBoosterReached || __IsBoosterReached(kind)) {
      piece->UnlockUI();
      piece->UpdateUI();
    }
  }
}

void MatchBoosterActive_UICtrl::onClickedPiece(int index) {
  if (index < 0 || index >= static_cast<int>(ActhvesType.size())) {
    OpalLog::Error("[Opal] - BoosterPanel::onClickedPiece invalid index[" + std::to_string(index) + "]");
    return;
  }
  // This runs before the input lock is tested, so in a mode of type 0 a touch ends an activating
  // assist even when the touch itself is then ignored.
  if (IMatchMode* mode = __LOGIC_::Mode(); mode != nullptr && mode->Type() == 0) {
    MatchRegularAssist_Basic* assist = MatchRegularAssist_Basic::Ext();
    if (assist != nullptr && assist->isActivating) assist->SetActiveAssistSkillBrick(nullptr);
  }
  if (__LOGIC_::LockUserInput.IsON()) return;
  const PointKind kind = ActhvesType[static_cast<std::size_t>(index)];
  // The stock is tested before the repeated touch, so a selected slot whose count has fallen to 0
  // opens the shop instead of merely deselecting. The cancel comes first so that no booster stays
  // chosen in the input or the mode while the shop opens.
  if (m_myPoints == nullptr || m_myPoints->Get(kind) == 0) {
    pieceCancel();
    const int spent = MatchGame::PlayData ? static_cast<int>(MatchGame::PlayData->m_consumedMagicSpheres) : 0;
    CMatchShopEntry::OpenMatchGameItemShop(spent);
    return;
  }
  // With slot 2 selected, touching 2 again returns to -1, while touching 1 falls through and
  // switches directly without a cancel in between.
  if (index == m_selectedIndex) {
    pieceCancel();
    return;
  }
  if (m_onSelected) m_onSelected(index);
  SetInputMode(static_cast<int>(kind));
  TellMode(static_cast<int>(kind));
  showDescription(kind);
  m_selectedIndex = index;
}

void MatchBoosterActive_UICtrl::showDescription(PointKind kind) {
  static const TableDic<PointKind, PersistentBoosterInfo> kNoTable;
  // Without PomeloGame the empty table makes the lookup below fail. The panel still opens then,
  // with whatever text it already had.
  const auto& table = PomeloGame::__IsExist() ? PomeloGame::BoosterActiveTBL() : kNoTable;
  if (table && table->contains(kind)) {
    const PersistentBoosterInfo& row = table->at(kind);
    if (platform::Text* name = DescName.Get()) LocalizedText_Helper::SetText(*name, row.Name);
    if (platform::Text* desc = DescText.Get()) LocalizedText_Helper::SetText(*desc, row.Desc);
  }
  if (platform::GameObject* desc = DescPanel.Get()) desc->SetActive(true);
}

// Also works with nothing selected, which onClickedPiece relies on when an empty slot is touched.
void MatchBoosterActive_UICtrl::pieceCancel() {
  m_selectedIndex = -1;
  if (m_onSelected) m_onSelected(-1);
  SetInputMode(static_cast<int>(PointKind::NONE));
  TellMode(static_cast<int>(PointKind::NONE));
  if (platform::GameObject* desc = DescPanel.Get()) desc->SetActive(false);
}

void MatchBoosterActive_UICtrl::OnUsedBooster() {
  if (m_selectedIndex < 0) return;
  SetInputMode(static_cast<int>(PointKind::NONE));
  if (platform::GameObject* desc = DescPanel.Get()) desc->SetActive(false);
  // The used slot is refreshed while m_selectedIndex still names it; UpdateUI rereads the count
  // and removes the highlight. Clearing the index first would lose track of which slot to update.
  if (m_selectedIndex < static_cast<int>(BoosterPiece.size())) {
    if (MatchBoosterActivePiece_UICtrl* piece = BoosterPiece[static_cast<std::size_t>(m_selectedIndex)].Get()) {
      piece->UpdateUI();
    }
  }
  m_selectedIndex = -1;
}

// ---- the balloon ----------------------------------------------------------------------------

platform::Routine MatchBoosterBalloon_UICtrl::ShowCo(platform::Sprite* sprite) {
  // The object is activated before the timeline starts and hidden once it stops. The director is
  // resolved again on each pass because it may vanish while the routine waits; with no director
  // the balloon is hidden without waiting a frame.
  GetGameObject().SetActive(true);
  if (platform::Image* image = m_img.Get()) image->SetSprite(sprite);
  platform::Ref<platform::PlayableDirector> director = m_director;
  if (platform::PlayableDirector* d = director.Get()) d->Play();
  while (director.Get() != nullptr && director.Get()->IsPlaying()) co_yield platform::WaitNextFrame{};
  GetGameObject().SetActive(false);
}
