#pragma once
// The content asset of a board theme: the template references of every
// unit the stage builds from, the marks of the swap input and the combo
// popups. Authored as a template whose root carries this component; the
// match scene loader hands the loaded component to `MatchGame::SetConfig`.
// Its static set-up sizes the engine's per-block extension slots and the
// goal table for the game's unit catalogue.
#include <vector>

#include "match_engine/flow/block/block_records.h"
#include "platform/content/asset_reference.h"
#include "platform/object/object.h"
#include "platform/object/ref.h"
#include "platform/object/reflection.h"

enum class PomeloFXResIDs : int { PATH_NOTI = 0, MIRROR_BALL_READY = 1 };

// Member counts of the game's unit catalogue.
struct CMatchCatalogue {
  static constexpr int kExtension = 4;
  static constexpr int kBrick = 7;
  static constexpr int kSkill = 16;
  static constexpr int kTile = 8;
  static constexpr int kProp = 12;
  static constexpr int kSingle = 6;
  static constexpr int kTower = 2;
  static constexpr int kHole = 3;
  static constexpr int kPoint = 2;
  static constexpr int kFusion = 11;
  static constexpr int kFX = 2;
  static constexpr int kAirplaneProjectile = 8;
};

// Per floor-tile kind, the rule tiles that draw it, by lives left (entry k
// for k + 1 lives), in `MatchTileType` order.
struct MatchRuleTilesConfig {
  std::vector<platform::AssetReference> GrassMatchRuleTile;
  std::vector<platform::AssetReference> HoneyMatchRuleTile;
  std::vector<platform::AssetReference> BubbleMatchRuleTile;
  std::vector<platform::AssetReference> SuperBubbleMatchRuleTile;
  std::vector<platform::AssetReference> CoverMatchRuleTile;
  std::vector<platform::AssetReference> SuperCoverMatchRuleTile;
  std::vector<platform::AssetReference> BubbleTwoMatchRuleTile;
  std::vector<platform::AssetReference> SuperBubbleTwoMatchRuleTile;
  FIELDS(GrassMatchRuleTile, HoneyMatchRuleTile, BubbleMatchRuleTile, SuperBubbleMatchRuleTile, CoverMatchRuleTile,
         SuperCoverMatchRuleTile, BubbleTwoMatchRuleTile, SuperBubbleTwoMatchRuleTile)

  // The array of a tile type; none outside the eight kinds.
  const std::vector<platform::AssetReference>* Of(int tileType) const;
};

class MatchConfig : public platform::Component {
 public:
  platform::Ref<platform::GameObject> SelectedMark;
  platform::Ref<platform::GameObject> AssistSkillInvalidMark;
  platform::Ref<platform::GameObject> HintMark;
  std::vector<platform::AssetReference> BrickType;
  std::vector<platform::AssetReference> SkillType;
  std::vector<platform::AssetReference> BlockExtension;
  std::vector<platform::AssetReference> SingleType;
  std::vector<platform::AssetReference> TileType;
  std::vector<platform::AssetReference> PropType;
  std::vector<platform::AssetReference> TowerType;
  std::vector<platform::AssetReference> HoleType;
  std::vector<platform::AssetReference> PointType;
  std::vector<platform::AssetReference> FusionType;
  std::vector<platform::AssetReference> FXRes;
  std::vector<platform::AssetReference> Barrier;
  std::vector<platform::AssetReference> AirplaneProjectiles;
  platform::AssetReference AirplaneTargetMark;
  platform::AssetReference MirrorBallProjectile;
  platform::AssetReference HMissileProjectile;
  platform::AssetReference VMissileProjectile;
  platform::AssetReference Direction8Projectile;
  platform::AssetReference AssistProjectile;
  platform::AssetReference Ship;
  // The flights of the gift box's reward, the big stone's middle stones and
  // the extension tower's shot.
  platform::AssetReference PropRewardProjectile;
  platform::AssetReference SpawnMiddleStoneProjectile;
  platform::AssetReference TowerExtensionProjectile;
  platform::Ref<platform::GameObject> MatchingComboEffectUI;
  std::vector<platform::Ref<platform::GameObject>> BreakComboEffectUI;
  MatchRuleTilesConfig RuleTilesCfg;

  FIELDS(SelectedMark, AssistSkillInvalidMark, HintMark, BrickType, SkillType, BlockExtension, SingleType, TileType,
         PropType, TowerType, HoleType, PointType, FusionType, FXRes, Barrier, AirplaneProjectiles, MatchingComboEffectUI,
         BreakComboEffectUI, AirplaneTargetMark, MirrorBallProjectile, HMissileProjectile, VMissileProjectile,
         Direction8Projectile, RuleTilesCfg, AssistProjectile, Ship, PropRewardProjectile, SpawnMiddleStoneProjectile,
         TowerExtensionProjectile)

  // The reference of a slot, or none when the asset holds none there.
  static platform::AssetReference* At(std::vector<platform::AssetReference>& table, int index);

  // Extension slots and goal table sized for the game's catalogue; run by
  // the stage controller before the board starts.
  static void __StaticInit();
  // The extension builders by type; the unit kinds install them when they
  // register (the logic knows no unit kind).
  static inline std::vector<MatchExtensionBuilder> __ExtensionBuilders;
};
