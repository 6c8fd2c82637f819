#include "collections/indoor/town_indoor_bgm.h"

#include <algorithm>

#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/red_dot.h"
#include "game/shell/sound_manager.h"
#include "platform/routine/scheduler.h"
#include "ui/common/screen_ops.h"

void CIndoorBgmList::Build(PersistentTownBgmData& table, const std::vector<std::uint32_t>& ownedItems,
                           std::uint32_t savedUID) {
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

const PersistentTownBgmInfo* CIndoorBgmList::Selected() const {
  if (m_selectedIdx < 0 || m_selectedIdx >= static_cast<int>(m_rows.size())) return nullptr;
  return &m_rows[static_cast<std::size_t>(m_selectedIdx)];
}

bool CIndoorBgmList::Select(int idx) {
  if (idx == m_selectedIdx || idx < 0 || idx >= static_cast<int>(m_rows.size())) return false;
  m_selectedIdx = idx;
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
  if (!m_table) {
    if (!m_loadingTable) platform::StartRoutine(*this, co_open());
    return;
  }
  if (CPomeloRedDot::__GameItem().Has(RedDotPos::Menu_BGM)) build();
}

platform::Routine TownIndoorBgm_UICtrl::co_open() {
  m_loadingTable = true;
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

void TownIndoorBgm_UICtrl::build() {
  if (!m_table) return;
  std::vector<std::uint32_t> owned;
  for (const auto& [uid, info] : PomeloGame::MyUserInfo().Items) owned.push_back(uid);
  const std::uint32_t saved = PomeloGame::__IsExist() ? PomeloGame::FW()->TownBgmUID() : 0;
  m_list.Build(*m_table, owned, saved);
}

void TownIndoorBgm_UICtrl::OnClickedPiece(int idx) {
  if (!m_open || !m_list.Select(idx)) return;
  const PersistentTownBgmInfo* row = m_list.Selected();
  if (!SoundManager::IsCatalogueTrack(row->FileName)) {
    OpalLog::Error(platform::Format("[Town] music \"{0}\" is not a track of the catalogue", row->FileName));
    return;
  }
  // The sound manager keeps one track load: a newer touch replaces an
  // older load, whose late arrival then plays nothing.
  if (SoundManager* sound = SoundManager::DInst()) m_playing = sound->PlayBGMAsync(row->FileName);
}

void TownIndoorBgm_UICtrl::CloseUI() {
  if (!m_open) return;
  m_open = false;
  const PersistentTownBgmInfo* row = m_list.Selected();
  if (row != nullptr && PomeloGame::__IsExist() && SoundManager::IsCatalogueTrack(row->FileName)) {
    PomeloGame::FW()->SetTownBgmUID(row->UID);
    PomeloGame::FW()->SetTownBgmName(row->FileName);
  }
  CRedDotGameItem& dots = CPomeloRedDot::__GameItem();
  if (dots.Has(RedDotPos::Menu_BGM)) dots.Remove(RedDotPos::Menu_BGM);
}
