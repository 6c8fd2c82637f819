/*
 * Lists the music tracks that the owned furniture unlocks, plays a touched one at once and stores
 * the selected one on closing. Opening reuses a kept hidden screen or spawns one, loads the track
 * table once, and then filters the table into the list and draws a row per track. The list object
 * holds the selection, the rows only show it, and their indices refer to that list. Touches and
 * closing are refused while a timeline plays, and closing ends in one place that hides the screen
 * and then calls the opener back.
 */
#include "collections/indoor/town_indoor_bgm.h"

#include <algorithm>

#include "framework/app/spawn/opal_auto_core.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/red_dot.h"
#include "game/shell/sound_manager.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/ui/canvas.h"
#include "ui/common/screen_ops.h"

namespace {

// The screen kept between openings; it goes with the town's scene.
platform::Ref<TownIndoorBgm_UICtrl>& Kept() {
  static platform::Ref<TownIndoorBgm_UICtrl> kept;
  return kept;
}

// An object without a canvas group is left as it is; the screen's own checks of m_animating still
// refuse touches then.
void SetInteractable(platform::GameObject& object, bool on) {
  if (platform::CanvasGroup* group = object.GetComponent<platform::CanvasGroup>()) group->SetInteractable(on);
}

}  // namespace

void CIndoorBgmList::Build(PersistentTownBgmData& table, const std::vector<std::uint32_t>& ownedItems,
                           std::uint32_t savedUID) {
  // Rows are appended item by item, so the saved index is the row count just before its row is
  // added. With two rows from a first owned item and the saved track as the only row of a second,
  // saved becomes 2. A saved track whose furniture is not owned is never met, and the first row is
  // selected instead.
  m_rows.clear();
  int saved = -1;
  for (const auto& [itemUID, rows] : table.GetBgmFurnitureInfos()) {
    if (std::find(ownedItems.begin(), ownedItems.end(), itemUID) == ownedItems.end()) continue;
    for (const PersistentTownBgmInfo& row : rows) {
      if (row.UID == savedUID) saved = static_cast<int>(m_rows.size());
      m_rows.push_back(row);
    }
  }
  // A stale index from the list before would point at another track.
  m_selectedIdx = saved >= 0 ? saved : (m_rows.empty() ? -1 : 0);
}

// The pointer leads into m_rows, so it holds only until the next Build. Null means that nothing is
// listed.
const PersistentTownBgmInfo* CIndoorBgmList::Selected() const {
  if (m_selectedIdx < 0 || m_selectedIdx >= static_cast<int>(m_rows.size())) return nullptr;
  return &m_rows[static_cast<std::size_t>(m_selectedIdx)];
}

// False tells the caller that nothing changed, so a touch on the selected row neither redraws nor
// restarts its track.
bool CIndoorBgmList::Select(int idx) {
  if (idx == m_selectedIdx || idx < 0 || idx >= static_cast<int>(m_rows.size())) return false;
  m_selectedIdx = idx;
  return true;
}

// ---- rows ------------------------------------------------------------------------------

void TownIndoorBgmPiece_UICtrl::initialize() {
  const platform::Ref<TownIndoorBgmPiece_UICtrl> self(this);
  if (platform::Button* b = PieceButton.Get()) b->OnClick().AddListener([self] {
      TownIndoorBgmPiece_UICtrl* row = self.Get();
      if (row == nullptr) return;
      // The delegate is copied first, so the call does not run from a member that its handler
      // could replace through SetData.
      const VoidDelegate<int> clicked = row->m_onClickedPiece;
      if (clicked) clicked(row->m_idx);
    });
}

void TownIndoorBgmPiece_UICtrl::SetData(int idx, bool isSelected, const PersistentTownBgmInfo& info,
                                        VoidDelegate<int> onClickedPiece) {
  m_idx = idx;
  m_info = info;
  m_onClickedPiece = std::move(onClickedPiece);
  // A "#" name is a text key; any other is shown as it stands.
  pomelo_screen::SetLabel(BgmText.Get(), info.Name);
  SetSelect(isSelected);
}

void TownIndoorBgmPiece_UICtrl::SetSelect(bool on) {
  m_selected = on;
  for (const auto& ref : EnableObject) {
    if (platform::GameObject* o = ref.Get()) o->SetActive(on);
  }
  for (const auto& ref : DisableObject) {
    if (platform::GameObject* o = ref.Get()) o->SetActive(!on);
  }
}

// ---- screen ----------------------------------------------------------------------------

bool TownIndoorBgm_UICtrl::Open(platform::GameObject* parent, std::function<void()> onClosed) {
  // The reference reads null before the first opening and after the kept object is gone; both
  // cases go on to spawn a new screen.
  if (TownIndoorBgm_UICtrl* kept = Kept().Get()) {
    // A screen that is open or still playing a timeline keeps its present callback; the new one is
    // dropped and the caller gets false.
    if (kept->m_open || !kept->IsStable()) return false;
    kept->m_onClosed = std::move(onClosed);
    kept->GetGameObject().SetActive(true);
    kept->OpenUI();
    return true;
  }
  // The callback is copied rather than moved, because it is needed twice: by the spawn for a
  // failed copy and by the new screen for its closing.
  pomelo_screen::SpawnScreen<TownIndoorBgm_UICtrl>(
      kTemplate, parent, "[Pomelo] the town music screen could not be made", onClosed,
      [onClosed](TownIndoorBgm_UICtrl* ui) {
        Kept() = platform::Ref<TownIndoorBgm_UICtrl>(ui);
        ui->m_onClosed = onClosed;
        ui->OpenUI();
      });
  return true;
}

void TownIndoorBgm_UICtrl::initialize() {
  const platform::Ref<TownIndoorBgm_UICtrl> self(this);
  if (platform::Button* close = CloseBtn.Get()) {
    close->OnClick().AddListener([self] {
      if (TownIndoorBgm_UICtrl* ui = self.Get()) ui->CloseUI();
    });
  }
}

void TownIndoorBgm_UICtrl::OpenUI() {
  if (m_open) return;
  m_open = true;
  if (m_openPD.Get() != nullptr) platform::StartRoutine(*this, co_play(m_openPD, false));
  // Without a table the list is built at the end of co_open. The flag keeps a reopening during the
  // load from starting a second one.
  if (!m_table) {
    if (!m_loadingTable) platform::StartRoutine(*this, co_open());
    return;
  }
  // With the table kept, the old list and its selection stay as they are unless the red dot is on.
  // CloseUI removes the dot, so one rebuild answers it.
  if (CPomeloRedDot::__GameItem().Has(RedDotPos::Menu_BGM)) build();
}

platform::Routine TownIndoorBgm_UICtrl::co_open() {
  m_loadingTable = true;
  // The result is shared with the loading step, which fills it. If it is still empty after the
  // wait, m_table stays unset and the next OpenUI tries the load again.
  auto parsed = std::make_shared<std::optional<PersistentTownBgmData>>();
  {
    auto step = pomelo_screen::LoadTable<PersistentTownBgmData>(PersistentTownBgmData::kAddress, parsed);
    co_yield std::move(step);
  }
  m_loadingTable = false;
  if (!*parsed) co_return;
  m_table = std::move(*parsed);
  build();
}

// Touches wait while a timeline plays; the closing one ends the screen.
platform::Routine TownIndoorBgm_UICtrl::co_play(platform::Ref<platform::PlayableDirector> director, bool closing) {
  m_animating = true;
  SetInteractable(GetGameObject(), false);
  if (platform::PlayableDirector* pd = director.Get()) {
    // The screen is reused between openings, so each run rewinds its timeline first.
    pd->SetTime(0.0);
    pd->Play();
    while (director.Get() != nullptr && director->IsPlaying()) co_yield platform::WaitNextFrame{};
  }
  // The flag is cleared before finishClose, since the callback run there may call Open again, and
  // Open refuses while m_animating is set.
  m_animating = false;
  SetInteractable(GetGameObject(), true);
  if (closing) finishClose();
}

void TownIndoorBgm_UICtrl::build() {
  if (!m_table) return;
  std::vector<std::uint32_t> owned;
  for (const auto& [uid, info] : PomeloGame::MyUserInfo().Items) owned.push_back(uid);
  // Without a running game 0 is passed as the saved track; if no row has that UID, Build selects
  // the first one.
  const std::uint32_t saved = PomeloGame::__IsExist() ? PomeloGame::FW()->TownBgmUID() : 0;
  m_list.Build(*m_table, owned, saved);
  buildRows();
}

void TownIndoorBgm_UICtrl::clearRows() {
  for (const auto& ref : m_rows) {
    if (TownIndoorBgmPiece_UICtrl* row = ref.Get()) platform::World::Current()->Destroy(row->GetGameObject());
  }
  m_rows.clear();
}

void TownIndoorBgm_UICtrl::buildRows() {
  // The old rows go before the widgets are checked, so a missing prefab or content panel leaves no
  // rows of an earlier list on screen.
  clearRows();
  TownIndoorBgmPiece_UICtrl* prefab = m_pfbBgmPiece.Get();
  platform::GameObject* content = ContentPanel.Get();
  if (prefab == nullptr || content == nullptr) return;
  const platform::Ref<TownIndoorBgm_UICtrl> self(this);
  const auto& rows = m_list.Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    TownIndoorBgmPiece_UICtrl* row = OpalAuto::SpawnT(prefab, *content);
    if (row == nullptr) continue;
    row->GetGameObject().SetActive(true);
    pomelo_screen::StackBelow(*row, i);
    const int idx = static_cast<int>(i);
    row->SetData(idx, idx == m_list.SelectedIdx(), rows[i], VoidDelegate<int>([self](int index) {
      if (TownIndoorBgm_UICtrl* ui = self.Get()) ui->OnClickedPiece(index);
    }));
    m_rows.emplace_back(row);
  }
}

void TownIndoorBgm_UICtrl::OnClickedPiece(int idx) {
  if (!m_open || m_animating) return;
  const int before = m_list.SelectedIdx();
  // Only an accepted change gets past here, so Selected below cannot be null. Just the two
  // affected rows are switched; the list is not redrawn.
  if (!m_list.Select(idx)) return;
  const auto row = [this](int i) -> TownIndoorBgmPiece_UICtrl* {
    return i >= 0 && i < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(i)].Get() : nullptr;
  };
  if (TownIndoorBgmPiece_UICtrl* old = row(before)) old->SetSelect(false);
  if (TownIndoorBgmPiece_UICtrl* now = row(idx)) now->SetSelect(true);
  const PersistentTownBgmInfo* track = m_list.Selected();
  // An unknown track stays selected but is not played, and CloseUI makes the same check before it
  // stores anything.
  if (!SoundManager::IsCatalogueTrack(track->FileName)) {
    OpalLog::Error(platform::Format("[Town] music \"{0}\" is not a track of the catalogue", track->FileName));
    return;
  }
  // The sound manager keeps one track load: a newer touch replaces an
  // older load, whose late arrival then plays nothing.
  if (SoundManager* sound = SoundManager::DInst()) m_playing = sound->PlayBGMAsync(track->FileName);
}

void TownIndoorBgm_UICtrl::CloseUI() {
  if (!m_open || m_animating) return;
  m_open = false;
  const PersistentTownBgmInfo* row = m_list.Selected();
  // With an empty list or an unknown track the town keeps the music stored before. UID and file
  // name are set together so that they name the same track.
  if (row != nullptr && PomeloGame::__IsExist() && SoundManager::IsCatalogueTrack(row->FileName)) {
    PomeloGame::FW()->SetTownBgmUID(row->UID);
    PomeloGame::FW()->SetTownBgmName(row->FileName);
  }
  CRedDotGameItem& dots = CPomeloRedDot::__GameItem();
  if (dots.Has(RedDotPos::Menu_BGM)) dots.Remove(RedDotPos::Menu_BGM);
  // With a closing timeline, finishClose runs from co_play after its last frame; without one the
  // screen hides at once.
  if (m_closePD.Get() != nullptr) {
    platform::StartRoutine(*this, co_play(m_closePD, true));
    return;
  }
  finishClose();
}

// The screen hides and stays for the next opening; its opener's callback
// last, as it may open the next screen.
void TownIndoorBgm_UICtrl::finishClose() {
  // The callback is taken out of the member before it runs. If it reopens this kept screen, Open
  // stores a new callback there, which clearing the member afterwards would wipe.
  std::function<void()> closed = std::move(m_onClosed);
  m_onClosed = nullptr;
  GetGameObject().SetActive(false);
  if (closed) closed();
}
