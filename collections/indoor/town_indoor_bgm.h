#pragma once
// The town music screen: the tracks the owned furniture unlocks, one
// selected; a touch plays that track at once, closing stores it as the
// town's music for every later start of the town.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/app/resources/opal_resource.h"
#include "platform/audio/audio.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/selectable.h"
#include "town/world/town_bgm_table.h"

// The list's rules without widgets: which rows are listed and which is
// selected.
class CIndoorBgmList {
 public:
  // The rows of every owned furniture item, each item's rows together in
  // table order; the saved track is selected, else the first row.
  void Build(PersistentTownBgmData& table, const std::vector<std::uint32_t>& ownedItems, std::uint32_t savedUID);
  const std::vector<PersistentTownBgmInfo>& Rows() const { return m_rows; }
  // -1 only while nothing is listed.
  int SelectedIdx() const { return m_selectedIdx; }
  const PersistentTownBgmInfo* Selected() const;
  // Selects a row; false for the selected one or one that is not listed.
  bool Select(int idx);

 private:
  std::vector<PersistentTownBgmInfo> m_rows;
  int m_selectedIdx = -1;
};

class TownIndoorBgm_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> CloseBtn;
  FIELDS(CloseBtn)

  // Loads the table the first time, then (re)builds the list when it is
  // new or the music red dot is on.
  void OpenUI();
  bool IsOpen() const { return m_open; }
  bool IsTableLoaded() const { return m_table.has_value(); }
  const CIndoorBgmList& List() const { return m_list; }
  bool IsLoading() const { return m_playing != nullptr && !m_playing->IsDone(); }

  void OnClickedPiece(int idx);
  // Stores the selected track and clears the music red dot.
  void CloseUI();

 protected:
  void initialize() override;

 private:
  platform::Routine co_open();
  void build();

  std::optional<PersistentTownBgmData> m_table;
  CIndoorBgmList m_list;
  std::shared_ptr<COpalAssetT<platform::AudioClip>> m_playing;
  bool m_open = false;
  bool m_loadingTable = false;
};
