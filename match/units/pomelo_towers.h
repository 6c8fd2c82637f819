#pragma once
// The game's two towers. The extension tower counts the player's turns
// down and, when the count runs out, resets it and sends its block
// extension to every eligible block among its eight neighbours. The grill
// holds a steak on five levels: hits lower it, a hit at the lowest level
// takes the steak (one tower goal) and lays a fresh one at the top, and
// between turns it regrows by the steak's rule, throwing two pieces of ash
// when it recovers from the lowest level.
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/delegates.h"
#include "framework/foundation/time_stamp_jobs.h"
#include "match/logic/pomelo_db.h"
#include "match/units/pomelo_fx_res.h"
#include "match/logic/prop_templates.h"
#include "match_engine/board/damage_info.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/block/block_records.h"
#include "match_engine/flow/features/match_tower.h"
#include "match_engine/flow/features/unit_anim.h"
#include "match_engine/flow/turns/turn_controls.h"
#include "platform/ui/text_mesh.h"

enum class MatchTowerAnimType : int { CREATE = 0, IDLE = 1, EXTENSION = 2, ENABLE = 3, DISABLE = 4 };
enum class MatchTowerGrillAnimType : int {
  SPAWN = 0, GESTURE = 1, ENABLE = 2, DISABLE = 3, DAMAGE_01 = 4, DAMAGE_02 = 5, DAMAGE_03 = 6, DAMAGE_04 = 7,
  DAMAGE_05 = 8, INC_03 = 9, INC_04 = 10, RECOVERY = 11
};
enum class MatchTowerGrillSkinType : int { LIFE_1 = 0, LIFE_2 = 1, LIFE_3 = 2, LIFE_4 = 3, LIFE_5 = 4 };

// Plays the tower's clips by entry; counts the firings it showed.
// ---- effect resources ----------------------------------------------------------------------------

class MatchTowerExtensionFXRes final : public CPomeloFXResT<MatchTowerExtensionFXRes, 1> {
 public:
  enum ID : int { BREAK = 0 };
  enum IDLayout : int { LAST = BREAK, COUNT = 1 };
};
class MatchTowerGrillFXRes final : public CPomeloFXResT<MatchTowerGrillFXRes, 2> {
 public:
  enum ID : int { DAMAGE = 0, RECOVERY = 1 };
  enum IDLayout : int { LAST = RECOVERY, COUNT = 2 };
};

class MatchTowerAnimController : public MatchAnimController<MatchAnimLayer> {
 public:
  platform::Ref<MatchAnimConfig<MatchTowerAnimType>> m_animConfig;
  // The turns left until the tower fires, written on the tower.
  platform::Ref<platform::TextMeshLabel> m_countText;
  FIELDS(m_skeletonAnim, m_animConfig, m_countText)

  void PlayExtension();
  void ShowTurns(const std::string& text);
  int ExtensionPlays() const { return m_extensionPlays; }

 protected:
  std::unique_ptr<CMatchAnimPlayerCore> instanceAnimPlayer() override;

 private:
  int m_extensionPlays = 0;
};

class MatchTowerGrillAnimController : public MatchAnimController<MatchAnimLayer> {
 public:
  static constexpr int LAYER_DEFAULT = 0;
  static constexpr int LAYER_LIFE = 1;

  platform::Ref<MatchAnimConfig<MatchTowerGrillAnimType>> m_animConfig;
  FIELDS(m_skeletonAnim, m_animConfig)

  void SetLastTakeDamage(VoidDelegate<> callback) { m_onLastTakeDamage = std::move(callback); }
  // The last hit's animation is playing.
  bool IsLastHit() const { return m_lastHit; }
  int Skin() const { return m_skin; }
  int LastEntry() const { return m_lastEntry; }
  void Reset() { m_lastHit = false; }
  void SetSkin(int index);
  void OnTakeDamage(int newIndex);
  void OnIncLevel(int newIndex);
  void OnRecovery();
  void Play(MatchTowerGrillAnimType clip);

 protected:
  std::unique_ptr<CMatchAnimPlayerCore> instanceAnimPlayer() override;

 private:
  void playForSkin(int entry, std::function<void()> applied);

  VoidDelegate<> m_onLastTakeDamage;
  bool m_changingSkin = false;
  bool m_lastHit = false;
  int m_skin = -1;
  int m_lastEntry = -1;
};

class MatchTowerExtension final : public MatchTower {
 public:
  int UnitType() const override { return static_cast<int>(MatchTowerType::EXTENSION); }
  int GoalHash() const override { return CHashType::Of(MatchTowerType::EXTENSION); }
  int HP() const override { return m_curLife; }
  // The turns left as shown on the tower.
  const std::string& TurnText() const { return m_turnText; }
  int MaxLife() const { return m_maxLife; }
  // One turn spent: the mode's turn listener.
  void OnTurn();

 protected:
  void initialize() override;
  void joinAvailableTower() override {}
  void leaveAvailableTower() override {}
  void destroySceneObject() override;
  void procDynamicSpawned(const std::shared_ptr<CTowerSpawnInfo>& spawnInfo) override;
  void initTurnON() override { listenTurns(true); }
  void onTurnON() override { listenTurns(true); }
  void onTurnOFF() override { listenTurns(false); }
  void preVanish() override { listenTurns(false); }

 private:
  void listenTurns(bool on);
  void onSettled();
  void doExtensions();
  bool applyBlock(CGrid* cell);
  void show();

  std::string m_turnText;
  int m_maxLife = 1;
  int m_curLife = 1;
  CMatchBlockExtInfo m_extInfo;
  std::uint32_t m_extTypeBit = 1;
  bool m_pendingStable = false;
  bool m_listening = false;
  VoidDelegate<> m_turnListener;
  platform::Ref<MatchTowerAnimController> m_animCtrl;
};

class MatchTowerGrill final : public MatchTower, public ITurnAction {
 public:
  static constexpr int _MIN_LEVEL = 1;
  static constexpr int _MAX_LEVEL = 5;

  int UnitType() const override { return static_cast<int>(MatchTowerType::GRILL); }
  int GoalHash() const override { return CHashType::Of(MatchTowerType::GRILL); }
  int HP() const override { return -1; }
  void PredictDamage(const CDamageInfoPtr& dmg) override;

  void Ready() override { m_turnDone = false; }
  void Do() override;

  int LevelIndex() const { return m_currentLvlIndex; }
  bool TurnDone() const { return m_turnDone; }
  const std::vector<CPoint>& AshTargets() const { return m_ashTargets; }
  void LateUpdate() override;

 protected:
  void initialize() override;
  void joinAvailableTower() override;
  void leaveAvailableTower() override;
  void destroySceneObject() override;
  void onUpdate() override { m_inDirectDmgIDs.Run(); }
  void procDynamicSpawned(const std::shared_ptr<CTowerSpawnInfo>& spawnInfo) override;
  void postDynamicSpawned() override;
  void initTurnON() override;
  void onTurnON() override;
  void onTurnOFF() override;
  void onTakeDamage(const CDamageInfoPtr& dmg) override;
  void preVanish() override;

 private:
  struct Listener {
    CGrid* cell;  // a cell of the board, which outlives its units
    CGrid::EventListener listener;
  };

  void listen(bool on);
  void onNeighbour(const CGridMessage& message, CardinalDirection from);
  void lowerLevel();
  void onLastTakeDamage();
  void spawnAsh();
  void registerTurnAction(bool on);

  int m_maxLvlIndex = 4;
  int m_currentLvlIndex = 4;
  bool m_turnDone = false;
  bool m_registered = false;
  CDamageIDContainer m_inDirectDmgIDs;
  std::vector<Listener> m_listeners;
  std::vector<CPoint> m_ashTargets;
  platform::Ref<MatchTowerGrillAnimController> m_animCtrl;
};

void RegisterTowerTypes();
