#pragma once
// The assistant of regular and weekly stages: the character beside the
// board, which counts the bricks broken by matches and, once its goal is
// reached, turns one brick into its character skill by a shot from the HUD.
// The Basic assistant waits for the player to press its button and tap a
// brick; the Witch assistant fires at once at a random free brick. The
// costume (skin) decides the goal, the entrance and the skill.
//
// What the assistant reads of the player comes from the game root (which
// assistant the stage has, the equipped costume, the costume table); a
// stage without that information, or without a row for its assistant in
// the assistant table, runs with the assistant switched off and its panel
// hidden.
#include "platform/core/hook_slot.h"
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/app/core/opal_component.h"
#include "framework/app/core/opal_singleton.h"
#include "framework/app/resources/opal_resource.h"
#include "framework/foundation/delegates.h"
#include "game/shell/match_stage_contract.h"
#include "match/logic/damage_fx.h"
#include "match/logic/match_assistant_helper.h"
#include "match/logic/match_game.h"
#include "match/logic/match_npc.h"
#include "match_engine/board/damage_info.h"
#include "match_engine/board/grid_unit.h"
#include "platform/anim/playable_director.h"
#include "platform/input/screen.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class MatchBrick;

// One row of the assistant table ("Assets/Contents/Remote/ScriptDatas/
// MatchAssistInfo", held by the game root): which item is which assistant.
struct CMatchAssistRow {
  std::uint32_t ItemUID = 0;
  MatchAssistant Assistant = MatchAssistant::POMELO;
};

// The HUD's assist panel as the assistant drives it.
class MatchAssistUI : public OpalComponent {
 public:
  platform::Ref<platform::Text> GoalText;
  platform::Ref<platform::GameObject> m_assistProjectilePos;
  platform::Ref<platform::GameObject> m_assistNPCPos;
  platform::Ref<platform::PlayableDirector> m_chargePD;
  platform::Ref<platform::PlayableDirector> m_actionStartPD;
  platform::Ref<platform::PlayableDirector> m_actionLoopPD;
  platform::Ref<platform::PlayableDirector> m_actionEndPD;
  platform::Ref<platform::Button> activeAssistSkill;
  platform::Ref<platform::GameObject> assistSkillHintBalloon;
  platform::Ref<platform::GameObject> assistIconEffect;
  platform::Ref<platform::GameObject> pomeloAssistIcon;
  platform::Ref<platform::GameObject> tirsaAssistIcon;
  platform::Ref<platform::GameObject> belvaAssistIcon;
  platform::Ref<platform::GameObject> quibaAssistIcon;
  platform::Ref<platform::GameObject> kestiAssistIcon;
  FIELDS(GoalText, m_assistProjectilePos, m_assistNPCPos, m_chargePD, m_actionStartPD, m_actionLoopPD, m_actionEndPD,
         activeAssistSkill, assistSkillHintBalloon, assistIconEffect, pomeloAssistIcon, tirsaAssistIcon,
         belvaAssistIcon, quibaAssistIcon, kestiAssistIcon)

 protected:
  // Binds the assistant of the view; hides the panel where the stage has
  // no assistant.
  void setup() override;
};

class IMatchAssist {
 public:
  virtual ~IMatchAssist() = default;
  virtual MatchAssistantSkin Skin() const = 0;
  virtual platform::Routine Appear(VoidDelegate<glm::vec3> onStartShaftShifting) = 0;
  virtual void CalculateAssistGoal(MatchBrokenType brokenType, const CDamageInfoPtr& dmgInfo) = 0;
  virtual void PlayUseSkill() = 0;
  virtual void PlayFail() = 0;
  virtual void PlayRetry() = 0;
  virtual void PlayThink() = 0;
  virtual void PlayIdle() = 0;
  virtual void PlayBreakCombo(MatchBreakComboType type) = 0;
  virtual void PlaySuccess() = 0;
  virtual void PlayHello() = 0;
};

// One brick to convert and the hit that converts it.
struct MatchAssistSpawnData {
  platform::Ref<MatchBrick> m_targetBrick;
  CDamageInfoPtr m_dmg;
};

// What the assistant reads of the player and the stage, taken from the
// game root unless a test stands in for it.
struct CMatchAssistPlayerView {
  std::vector<CMatchAssistRow> rows;              // the assistant table
  std::optional<MatchAssistant> stageAssistant;  // Basic: the stage row's assistant
  std::uint32_t assistItem = 0;                   // Witch: the item in the loadout's assist slot
  std::array<std::uint32_t, 5> equippedSkin{};    // the costume item on each assistant, 0 for none
  std::map<std::uint32_t, MatchAssistantSkin> skinTable;
};

class MatchRegularAssistBase : public OpalComponent, public IMatchAssist {
 public:
  static constexpr std::uint32_t _ASSIST_FILTER_FLAGS = 88096896u;
  // Bricks to break for the skill in each costume; -1: none.
  static int GoalOfSkin(MatchAssistantSkin skin);

  // The brick's break-by-mirror-ball presentation; the bricks install it.
  static inline platform::HookSlot<std::function<void(MatchBrick*, float delay)>> __PlayBreakByMirrorBall{"MatchRegularAssistBase::__PlayBreakByMirrorBall"};

  // One shot from the panel to a brick (an assist projectile taken from the
  // assistant's pool): where it starts, the cell it flies to, its lap time
  // and its delays from the launch.
  struct CShot {
    glm::vec3 start{0.0f};
    CPoint target;
    float lapTime = 0.0f;
    float fireDelay = 0.0f;
    float endDelay = 0.0f;
  };
  // Stands in for the game root in tests.
  static inline std::optional<CMatchAssistPlayerView> __playerViewOverride;

  MatchAssistantSkin Skin() const override { return m_skin; }
  platform::Routine Appear(VoidDelegate<glm::vec3> onStartShaftShifting) override;
  void CalculateAssistGoal(MatchBrokenType brokenType, const CDamageInfoPtr& dmgInfo) override;
  void PlayUseSkill() override;
  void PlayFail() override;
  void PlayRetry() override;
  void PlayThink() override;
  void PlayIdle() override;
  void PlayBreakCombo(MatchBreakComboType type) override;
  void PlaySuccess() override;
  void PlayHello() override;

  virtual void BindAssistUI(MatchAssistUI* assistData);
  void OnChangedOrientation(platform::ScreenOrientation orientation);

  bool IsAvailable() const { return m_enabled; }
  int RemainGoal() const { return m_remainGoal; }
  bool IsMaking() const { return m_isMaking; }
  MatchSkillType SkillType() const { return m_skillType; }
  // The assistant the stage shows; none while it is off.
  std::optional<MatchAssistant> Assistant() const { return m_assistant; }
  MatchNPC* Model() const { return m_model.Get(); }
  // The shots launched since the stage began, and the last one.
  int ShotCount() const { return m_shotCount; }
  const CShot& LastShot() const { return m_lastShot; }
  // The assist projectiles' pool, once the template from the match config
  // is loaded; none before.
  CMatchAssistProjectilePool* ShotPool() const { return m_assistProjectilePool.get(); }
  // The projectile of the last shot, while it lives.
  MatchAssistProjectile* LastProjectile() const { return m_lastProjectile.Get(); }

 protected:
  void setup() override;
  void onCleanup() override;
  void unbind();

  // The assistant's row, or none (logged by the caller).
  virtual const CMatchAssistRow* findRow(const CMatchAssistPlayerView& view) const = 0;
  virtual std::string goalText() const = 0;
  // The goal was reached.
  virtual void onCharged() = 0;
  virtual void onSequenceEnd() {}

  void writeGoalText();
  void activate();
  void beginSequence(MatchBrick* chosen);
  void endSequence();
  void disableAssist(const std::string& why);
  CDamageInfoPtr conversionDamage(bool barrierIsId) const;
  glm::vec3 shotStart() const;
  // Loads the assist projectile's template into the pool (the initialize
  // step of both assistants).
  void loadShot();
  void launchShot(const CPoint& target, float lapTime, float fireDelay, float endDelay);

  platform::Ref<MatchNPC> m_model;
  platform::Ref<MatchWitchApprenticeNPC> m_modelAppear;
  int m_remainGoal = -1;
  bool m_isMaking = false;
  MatchSkillType m_skillType = kNoSkillType;
  platform::Ref<MatchAssistUI> m_assistUIData;
  platform::RoutineHandle m_chargedCO;
  bool m_shapeShifting = false;
  MatchAssistantSkin m_skin = MatchAssistantSkin::DEFAULT;
  std::optional<MatchAssistant> m_assistant;
  bool m_availableSkill = true;
  bool m_enabled = false;
  bool m_modelsTried = false;
  VoidDelegate<platform::ScreenOrientation> m_onOrientation;
  std::shared_ptr<COpalPrefabT<MatchAssistProjectile>> m_assistProjectilePrefab;
  std::shared_ptr<CMatchAssistProjectilePool> m_assistProjectilePool;
  int m_shotCount = 0;
  CShot m_lastShot;
  platform::Ref<MatchAssistProjectile> m_lastProjectile;

 private:
  platform::Routine co_model(MatchAssistant assistant, MatchAssistantSkin skin);
  platform::Routine co_charge();
  platform::Routine co_actionLoop();
  platform::Routine co_procAssistBrickToSkill(std::vector<MatchAssistSpawnData> entries);
  void updateModelPos();
  static std::optional<CMatchAssistPlayerView> playerView();
};

class MatchRegularAssist_Basic final : public MatchRegularAssistBase {
 public:
  static MatchRegularAssist_Basic* Ext();

  MatchModeType m_matchMode = MatchModeType::REGULAR;
  bool isActivating = false;

  void BindAssistUI(MatchAssistUI* assistData) override;
  void DoActiveAssistSkill();
  void SetActiveAssistSkillBrick(MatchBrick* brick);
  // The tutorial's scripted conversion of the brick at (3, 3) (or, when
  // that cell holds none, the nearest brick).
  void DoAssist(int type, VoidDelegate<CPoint> callback);
  bool IsReadyUIShown() const { return m_readyShown; }

 protected:
  void initialize() override;
  void disable() override;
  const CMatchAssistRow* findRow(const CMatchAssistPlayerView& view) const override;
  std::string goalText() const override;
  void onCharged() override { SetActiveAssistSkillUI(true); }
  void onSequenceEnd() override { SetActiveAssistSkillUI(false); }

 private:
  void SetActiveAssistSkillUI(bool on);
  void PickActiveAssistSkill(MatchBrick* brick);
  platform::Routine co_tutorial(MatchBrick* brick, VoidDelegate<CPoint> callback);
  std::optional<std::uint32_t> m_clickId;
  bool m_readyShown = false;
};

class MatchRegularAssist_Witch final : public MatchRegularAssistBase {
 public:
  static MatchRegularAssist_Witch* Ext();

 protected:
  void initialize() override;
  void onDestroy() override;
  const CMatchAssistRow* findRow(const CMatchAssistPlayerView& view) const override;
  std::string goalText() const override;
  void onCharged() override { beginSequence(nullptr); }
};

void RegisterAssistTypes();
