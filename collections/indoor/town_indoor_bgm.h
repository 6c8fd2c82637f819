#pragma once
// The town music screen: the tracks the owned furniture unlocks, one
// selected; a touch plays that track at once, closing stores it as the
// town's music for every later start of the town.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/app/resources/opal_resource.h"
#include "framework/app/spawn/opal_auto_component.h"
#include "framework/foundation/delegates.h"
#include "platform/anim/playable_director.h"
#include "platform/audio/audio.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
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

// One listed track: its name, and the objects that show it selected or
// not; the whole row is a button.
class TownIndoorBgmPiece_UICtrl : public OpalAutoComponent {
 public:
  platform::Ref<platform::Button> PieceButton;
  std::vector<platform::Ref<platform::GameObject>> EnableObject;
  std::vector<platform::Ref<platform::GameObject>> DisableObject;
  platform::Ref<platform::Text> BgmText;
  FIELDS(PieceButton, EnableObject, DisableObject, BgmText)

  void SetData(int idx, bool isSelected, const PersistentTownBgmInfo& info, VoidDelegate<int> onClickedPiece);
  void SetSelect(bool on);
  bool IsSelected() const { return m_selected; }
  const PersistentTownBgmInfo& Info() const { return m_info; }

 protected:
  void initialize() override;

 private:
  int m_idx = -1;
  bool m_selected = false;
  PersistentTownBgmInfo m_info;
  VoidDelegate<int> m_onClickedPiece;
};

class TownIndoorBgm_UICtrl : public OpalComponent {
 public:
  static constexpr const char* kTemplate = "Assets/Contents/Local/UI/Town/TownIndoorBgmUI";

  platform::Ref<platform::Button> CloseBtn;
  // Where the rows are copied to, and the row they copy; without them the
  // screen keeps its list undrawn.
  platform::Ref<platform::GameObject> ContentPanel;
  platform::Ref<TownIndoorBgmPiece_UICtrl> m_pfbBgmPiece;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(CloseBtn, ContentPanel, m_pfbBgmPiece, m_openPD, m_closePD)

  // The screen of the town, copied from its template under `parent` (the
  // scene's root when none) the first time and kept hidden between
  // openings, so its table and list stay; `onClosed` runs once it has
  // closed (also when the template cannot be copied).
  static bool Open(platform::GameObject* parent, std::function<void()> onClosed);

  // Loads the table the first time, then (re)builds the list when it is
  // new or the music red dot is on.
  void OpenUI();
  bool IsOpen() const { return m_open; }
  // False while the opening or closing timeline plays.
  bool IsStable() const { return !m_animating; }
  bool IsTableLoaded() const { return m_table.has_value(); }
  const CIndoorBgmList& List() const { return m_list; }
  // The drawn rows, one per listed track in list order.
  const std::vector<platform::Ref<TownIndoorBgmPiece_UICtrl>>& Rows() const { return m_rows; }
  bool IsLoading() const { return m_playing != nullptr && !m_playing->IsDone(); }

  void OnClickedPiece(int idx);
  // Stores the selected track and clears the music red dot.
  void CloseUI();

 protected:
  void initialize() override;

 private:
  platform::Routine co_open();
  platform::Routine co_play(platform::Ref<platform::PlayableDirector> director, bool closing);
  void build();
  void buildRows();
  void clearRows();
  void finishClose();

  std::optional<PersistentTownBgmData> m_table;
  CIndoorBgmList m_list;
  std::vector<platform::Ref<TownIndoorBgmPiece_UICtrl>> m_rows;
  std::shared_ptr<COpalAssetT<platform::AudioClip>> m_playing;
  std::function<void()> m_onClosed;
  bool m_open = false;
  bool m_loadingTable = false;
  bool m_animating = false;
};
