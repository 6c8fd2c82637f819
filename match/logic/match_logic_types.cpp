/*
 * Fills the component registry with the types a stage scene can name, pairing a C++ class with the
 * string that content uses for it. Some types are registered directly, others through group
 * functions declared beside the types they cover. No state is kept here, and the whole effect is
 * on the registry. It has to run before a scene that uses these names is loaded, because a name
 * can be resolved to a class only after its registration.
 */
#include "match/logic/skill_projectiles.h"
#include "match/logic/match_logic_types.h"

#include "match/logic/goal_projectile.h"
#include "match/logic/match_balancers.h"
#include "match/logic/match_board_frame.h"
#include "match/logic/match_block_maker.h"
#include "match/logic/match_camera_track.h"
#include "match/logic/match_combo_control.h"
#include "match/logic/match_config.h"
#include "match/logic/match_assist.h"
#include "match/logic/match_hole_templates.h"
#include "match/logic/match_input.h"
#include "match/logic/match_stage_rule.h"
#include "match/logic/match_sprites.h"
#include "match/logic/match_unit_template.h"
#include "match/logic/pomelo_db.h"
#include "match/logic/pomelo_fx_controller.h"
#include "match/logic/pomelo_stage_script.h"
#include "match/logic/prop_templates.h"
#include "match/logic/prop_box_reward.h"
#include "match/logic/pomelo_logic.h"
#include "match/logic/pomelo_unit_builder.h"
#include "match/logic/stage_reward_projectiles.h"
#include "match_engine/flow/block/block_movement.h"
#include "match_engine/flow/block/match_dummy.h"
#include "match_engine/flow/stage/damage_manager.h"
#include "match_engine/flow/stage/job_manager.h"
#include "platform/object/component_registry.h"
#include "platform/world/tilemap.h"

// In the direct calls the string spells the class name exactly. The string is the link to authored
// content, so renaming a class in code must leave the string as it is, or the content has to be
// changed with it.
void RegisterMatchLogicTypes() {
  using platform::ComponentRegistry;
  // A stage scene carries its camera.
  platform::RegisterWorldTypes();
  ComponentRegistry::Register<PomeloLogic>("PomeloLogic");
  ComponentRegistry::Register<PomeloDB>("PomeloDB");
  RegisterStageScriptTypes();
  RegisterPropTemplateTypes();
  ComponentRegistry::Register<RewardBoxComponent>("RewardBoxComponent");
  ComponentRegistry::Register<MatchPropRewardManager>("MatchPropRewardManager");
  ComponentRegistry::Register<MatchPropBoxRewardConfig>("MatchPropBoxRewardConfig");
  ComponentRegistry::Register<MatchPropRewardProjectile>("MatchPropRewardProjectile");
  ComponentRegistry::Register<PomeloUnitBuilder>("PomeloUnitBuilder");
  // The game's subclass is registered here, not the MatchPathFinder it derives from, so a scene
  // that names it gets the overridden playFX and readyFX.
  ComponentRegistry::Register<PomeloPathFinder>("PomeloPathFinder");
  // Its swap and item-action logics are plain objects that MatchInput owns through unique_ptr, not
  // components, so they need no entry of their own.
  ComponentRegistry::Register<MatchInput>("MatchInput");
  ComponentRegistry::Register<MatchConfig>("MatchConfig");
  // MatchRegularMode::setup looks this component up on its own game object and takes the turn
  // limit and the goals from it.
  ComponentRegistry::Register<MatchRegularStageRule>("MatchRegularStageRule");
  RegisterSkillProjectileTypes();
  RegisterFXControllerTypes();
  // The opening in MatchViewStub::co_start waits until the pending count of this type falls to
  // zero.
  ComponentRegistry::Register<MatchUnitTemplate>("MatchUnitTemplate");
  ComponentRegistry::Register<MatchBrickTemplateInfo>("MatchBrickTemplateInfo");
  ComponentRegistry::Register<MatchBlockTemplateInfo>("MatchBlockTemplateInfo");
  ComponentRegistry::Register<MatchSingleTemplateInfo>("MatchSingleTemplateInfo");
  ComponentRegistry::Register<MatchTileTemplateInfo>("MatchTileTemplateInfo");
  ComponentRegistry::Register<MatchBlockMaker>("MatchBlockMaker");
  ComponentRegistry::Register<MatchHookBrickBalancer>("MatchHookBrickBalancer");
  ComponentRegistry::Register<MatchHookSkillBalancer>("MatchHookSkillBalancer");
  ComponentRegistry::Register<MatchHookSingleBalancer>("MatchHookSingleBalancer");
  ComponentRegistry::Register<MatchHookMultiBalancer>("MatchHookMultiBalancer");
  ComponentRegistry::Register<MatchMatchingCombo_UICtrl>("MatchMatchingCombo_UICtrl");
  ComponentRegistry::Register<MatchBreakCombo_UICtrl>("MatchBreakCombo_UICtrl");
  ComponentRegistry::Register<PomeloBrickGoalProjectile>("PomeloBrickGoalProjectile");
  // This entry and the next three come from the engine's flow headers, and are registered here
  // because a stage scene authors them as well.
  ComponentRegistry::Register<MatchJobManager>("MatchJobManager");
  ComponentRegistry::Register<MatchDamageManager>("MatchDamageManager");
  ComponentRegistry::Register<MatchBlockMovement>("MatchBlockMovement");
  ComponentRegistry::Register<MatchDummyBlock>("MatchDummyBlock");
  ComponentRegistry::Register<MatchCameraTrack>("MatchCameraTrack");
  ComponentRegistry::Register<MatchSprite>("MatchSprite");
  ComponentRegistry::Register<MatchBoardBackground>("MatchBoardBackground");
  ComponentRegistry::Register<MatchPlayArea>("MatchPlayArea");
  RegisterHoleTemplateTypes();
  RegisterAssistTypes();
  RegisterStageRewardProjectileTypes();
}
