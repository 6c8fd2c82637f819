#pragma once
// The stage controller: the logic component of a stage scene. It reads the
// running stage's record, chooses the play mode with its four views and the
// assistant, fixes the brick colour odds and the block deceleration time,
// drives every live block each frame in the fixed order (pre-step last to
// first, contested cells, step, combo timers, pipeline routine; post-step
// after every frame step), plays the camera timeline before play, and tears
// the board down at the end.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/logic/match_board_frame.h"
#include "match/logic/match_combo_control.h"
#include "match/logic/match_game.h"
#include "match/logic/match_stage_rule.h"
#include "match_engine/flow/block/match_dummy.h"
#include "match_engine/flow/turns/mode_base.h"
#include "match_engine/flow/stage/logic_core.h"
#include "platform/anim/playable_director.h"

class IMatchInput;
class MatchBlockMaker;
template <class TCOMP>
class COpalPrefabT;

enum class PomeloDamageFlags : int { ASSIST = 1, TOUCH_BOMB = 2 };

class PomeloLogic : public MatchLogic {
 public:
  PomeloLogic();

  static PomeloLogic* Inst();
  static IMatchInput* Input();
  static IMatchSceneLightListener* LightListener();
  static CMatchComboControl* ComboCTRL();

  static constexpr const char* kDummyBlockAddress = "Assets/Contents/Remote/Puzzle/Match/Prefabs/DummyBlock";

  // The stage board of this scene, by catalogue address.
  std::string m_stageBoard;
  // The intro's camera timeline; a stage without one starts at once.
  platform::Ref<platform::PlayableDirector> m_cameraPD;
  int m_tryStageCount = 5;
  std::vector<int> m_brickMainTypeProbabilities = std::vector<int>(7, 0);
  FIELDS(m_stageBoard, m_cameraPD, m_tryStageCount, m_brickMainTypeProbabilities)

  void DeployCamera();
  void StartGame();
  // The board's drawn rectangle in the board plane: its open cells and the
  // spawners that show their next draw beside it.
  CMatchBoardRect BoardRect() const;
  void PlayLogic() override;
  void InputReset() override;
  platform::Routine Co_QuitLogic();

  void Update() override;
  void LateUpdate() override;

  // The initialisation refused the stage (unknown board, unsupported mode
  // and view pair); nothing of it was built.
  bool IsLoadFailed() const { return m_loadFailed; }
  // The dummy block template, once it has loaded.
  MatchDummyBlock* DummyBlockPrefab() const { return m_dummyBlockPrefab.Get(); }
  std::int64_t PipelineUpdates() const { return m_pipelineUpdates; }

  // "Assets/Contents/Remote/Puzzle/Match/Scenes/" + a scene name made of
  // letters, digits, '_' and '-' only; none for any other name.
  static std::optional<std::string> StageSceneAddress(const std::string& sceneName);
  // The saved try count the colour odds are judged by (0 without a save).
  static int SavedTryStageCount();
  static inline std::optional<int> __tryStageCountOverride;

  // The play mode of a stage mode, added to the logic object by the play
  // modes' registration (the game's start-up registers every mode); a stage
  // whose mode has none is refused with one line.
  using ModeAdder = std::function<MatchModeBase*(platform::World&, platform::GameObject&)>;
  static void __SetModeAdder(MatchModeType mode, ModeAdder adder);
  // The start, success, fail and main views of a view type, added in that
  // order by the stage screens' registration; the adder answers the main
  // view (the light listener). A stage whose view type has none is refused
  // with one line.
  using ViewAdder = std::function<platform::Component*(platform::World&, platform::GameObject&)>;
  static void __SetViewAdder(MatchViewType view, ViewAdder adder);
  // Whether a mode or view type has its adder (the test kits add their
  // stand-ins where a binary has none).
  static bool __HasModeAdder(MatchModeType mode);
  static bool __HasViewAdder(MatchViewType view);

 protected:
  void initialize() override;
  void setup() override;
  void onCleanup() override;
  MatchBlock* _spawnDummBlock(const CPoint& point) override;

 private:
  bool loadBoard();
  void applyBackground();
  bool initMode();
  void onCameraStopped();
  // Frames the camera's rest on the HUD's play area at the window's size
  // now; answers whether there was an area to frame on.
  bool frameInPlayArea();
  platform::Routine co_playLogic();
  platform::Routine co_pipeline();

  platform::Ref<platform::Component> m_input;
  platform::Ref<platform::Component> m_lightListener;
  std::unique_ptr<CMatchComboControl> m_comboCtrl;
  std::shared_ptr<COpalPrefabT<MatchDummyBlock>> m_dummyBlockRes;
  platform::Ref<MatchDummyBlock> m_dummyBlockPrefab;
  std::optional<platform::ListenerList<platform::PlayableDirector&>::Id> m_cameraStopped;
  bool m_loadFailed = false;
  bool m_deployed = false;
  glm::vec2 m_framedScreen{0.0f};
  std::vector<platform::UiRect> m_covers;
  // The spawners the board's frame takes in, kept so that framing the
  // board again (every resize) makes no list.
  mutable std::vector<MatchBlockMaker*> m_makers;
  std::int64_t m_pipelineUpdates = 0;
};
