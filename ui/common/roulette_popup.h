#pragma once
// The roulette event popup: the player spends a roulette point, the server
// names the prize, the wheel turns ten whole turns and more to the prize's
// slice and the prize is shown in the multi-reward popup. Beside the
// wheel a step track pays roulette points for the accumulated score, and
// a probability list shows every prize's chance.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/event_tables.h"
#include "platform/anim/animation_curve.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/common/multi_reward.h"
#include "ui/common/popup_stack.h"

class PomeloRoulettePieceUI_Ctrl : public OpalComponent {
 public:
  platform::Ref<platform::Text> m_text;
  platform::Ref<platform::Image> m_iconImg;
  FIELDS(m_text, m_iconImg)

  // Item prizes take their icon from `itemAtlas`, points and free rubies
  // from `pointAtlas`; either may be missing (an empty icon then).
  void SetData(const CPersistentRouletteEventRewardData& prize, const platform::SpriteAtlas* pointAtlas,
               const platform::SpriteAtlas* itemAtlas);
};

class PomeloRouletteProbabilbityPieceUI_Ctrl : public OpalComponent {
 public:
  platform::Ref<platform::Text> m_nameText;
  platform::Ref<platform::Text> m_weightText;
  FIELDS(m_nameText, m_weightText)

  void SetUI(const std::string& name, int weight, int totalWeight);
};

class PomeloRouletteProbabilbityUI_Ctrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::GameObject> m_pieceRoot;
  platform::Ref<PomeloRouletteProbabilbityPieceUI_Ctrl> m_piecePrefab;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(m_closeBtn, m_pieceRoot, m_piecePrefab, m_openPD, m_closePD)

  // Refused (nothing happens) for a table without prizes or weight.
  void OpenUI(const PersistentRouletteEventTable* table);
  const std::vector<platform::Ref<PomeloRouletteProbabilbityPieceUI_Ctrl>>& Pieces() const { return m_pieces; }

 protected:
  void initialize() override;
  void disable() override;

 private:
  platform::Routine co_open(PersistentRouletteEventTable table);
  platform::Routine co_close();

  std::vector<platform::Ref<PomeloRouletteProbabilbityPieceUI_Ctrl>> m_pieces;
  bool m_inputLocked = false;
};

// One step of the accumulated-point track.
struct CAccPointUIInfo {
  platform::Ref<platform::Text> m_accPointText;
  platform::Ref<platform::Text> m_addPointText;
  platform::Ref<platform::GameObject> m_gaugeObj;
  platform::Ref<platform::GameObject> m_receivedObj;
  FIELDS(m_accPointText, m_addPointText, m_gaugeObj, m_receivedObj)
};

// The event's daily mission list, which the missions' owner serves: it
// opens the list inside the popup's object (running `onClose` when the list
// closes) and answers whether a completed mission waits to be claimed.
struct CRouletteMissionHooks {
  std::function<void(platform::GameObject& popup, VoidDelegate<> onClose)> openList;
  std::function<bool()> hasClaimable;
};

class PomeloRouletteUI_Ctrl : public PomeloPopupUIOpalComponent {
 public:
  static void SetMissionHooks(CRouletteMissionHooks hooks) { s_missionHooks = std::move(hooks); }

  static constexpr const char* kTemplate = "Assets/Contents/Remote/UI/Roulette/Addr/PF_RoulettePanel";

  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Button> m_probabilityBtn;
  platform::Ref<platform::Button> m_missionBtn;
  platform::Ref<platform::Button> m_accPointBtn;
  platform::Ref<platform::Button> m_tabBtn;
  std::vector<CAccPointUIInfo> m_accPointUI;
  platform::Ref<platform::GameObject> m_accPointActiveObj;
  platform::Ref<platform::GameObject> m_accPointCompletedObj;
  platform::Ref<platform::Text> m_accPointText;
  platform::Ref<platform::GameObject> m_rouletteImg;
  std::vector<platform::Ref<PomeloRoulettePieceUI_Ctrl>> m_roulettePieces;
  platform::AnimationCurve m_rouletteCurve;
  platform::Ref<platform::GameObject> m_effectObj;
  platform::Ref<platform::Text> m_pointText;
  platform::Ref<platform::Text> m_scheduleText;
  platform::Ref<platform::GameObject> m_missionRedDot;
  platform::Ref<PomeloRouletteProbabilbityUI_Ctrl> m_probabilityUI;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(Unlink, m_closeBtn, m_probabilityBtn, m_missionBtn, m_accPointBtn, m_tabBtn, m_accPointUI,
         m_accPointActiveObj, m_accPointCompletedObj, m_accPointText, m_rouletteImg, m_roulettePieces,
         m_rouletteCurve, m_effectObj, m_pointText, m_scheduleText, m_missionRedDot, m_probabilityUI, m_openPD,
         m_closePD)

  // The event window includes its start and excludes its end.
  static bool __IsOpenUI();
  // Spawns the popup and opens it on the popup stack; its preparation
  // shows it once the table is in.
  static void __OpenUI();

  platform::Routine PreOpenImpl() override;
  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;
  void DestroyImpl() override;

  void onClickedClose();
  void onTab();
  void onClickedAccPoint();
  void onClickedProbability();
  void onClickedMission();

  // The wheel's angle about the screen axis, 0 to 360.
  float WheelAngle() const;
  float DegOfSlice() const { return m_degOfSlice; }
  float TargetDeg() const { return m_targetDeg; }
  bool IsSpinning() const { return m_turning; }
  const PersistentRouletteEventTable* Table() const { return m_table ? &*m_table : nullptr; }

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;
  void onCleanup() override;

 private:
  platform::Routine co_procRoulette();
  platform::Routine showRewardUI();
  platform::Routine co_requestAccPoint();
  platform::Routine co_play(platform::PlayableDirector* director);
  void setWheelAngle(float degrees);
  void updateAccPointUI();
  void onPointChanged(std::uint32_t points);
  void releaseLocks();
  void updateMissionRedDot();
  const platform::SpriteAtlas* itemAtlasFor(std::uint32_t itemUID) const;

  bool m_init = false;
  bool m_vanish = false;
  std::optional<PersistentRouletteEventTable> m_table;
  platform::RoutineHandle m_rouletteCO;
  platform::RoutineHandle m_presentCO;
  bool m_turning = false;
  float m_degOfSlice = 360.0f;
  float m_targetDeg = 0.0f;
  std::optional<CPersistentRouletteEventRewardData> m_rewardData;
  std::shared_ptr<CRewardAtlasLease> m_pointAtlas;
  std::vector<std::shared_ptr<CRewardAtlasLease>> m_itemAtlases;
  VoidDelegate<std::uint32_t, std::uint32_t> m_pointListener;
  int m_inputLocks = 0;
  bool m_busyShown = false;
  static inline CRouletteMissionHooks s_missionHooks;
};
