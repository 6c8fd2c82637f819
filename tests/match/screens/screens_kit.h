#pragma once
// A stage of the game's own with the real stage screens: the shipped
// Stage_0001 with its play mode, the game root for the player's record and
// points, and the interface binders made in code and driven through the
// auto steps as an interface scene's auto control drives them (initialise
// and set-up last to first, prepare on the next frame). Knows nothing of
// the test framework.
#include <memory>
#include <vector>

#include "ui/common/common_ui_types.h"
#include "framework/app/core/opal_framework.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/ui/opal_ui_types.h"
#include "framework/foundation/localization/localization_types.h"
#include "game/shell/magic_sphere_manager.h"
#include "game/shell/pomelo_game.h"
#include "match/screens/match_screens.h"
#include "match/screens/views/match_regular_binders.h"
#include "match/screens/views/match_regular_main_view.h"
#include "match/screens/views/match_regular_views.h"
#include "tests/match/modes/modes_kit.h"

namespace screens_kit {

// Frames the shipped interface scenes' opening takes at most before the
// mode takes turns: the intro's timelines, the HUD's show, the balloons.
inline constexpr int kOpeningFrames = 900;

class CScreenStage {
 public:
  explicit CScreenStage(CMatchStageDataPtr data, std::optional<MatchViewType> view = std::nullopt)
      : play(std::move(data), 7, false, view) {
    RegisterMatchScreens();
    // The interface scenes keep their popups in the common popup keeper.
    RegisterCommonUiTypes();
    // The interface scenes' hand-laid screens carry the framework's
    // interface and localisation components.
    RegisterFrameworkTypes();
    RegisterOpalUiTypes();
    RegisterLocalizationTypes();
    platform::World& world = play.stage.world;
    platform::GameObject& fw = world.CreateInactiveObject("Framework");
    world.AddComponent<OpalFramework>(fw);
    game = &world.AddComponent<PomeloGame>(fw);
    spheres = &world.AddComponent<MagicSphereManager>(fw);
    world.SetActive(fw, true);
  }

  platform::World& World() { return play.stage.world; }

  // The game root's configuration pass (tables, shared data) run to its
  // end; false when it did not end in `maxFrames`.
  bool Configure(int maxFrames = 200) {
    const IOpalAsyncPtr pass = OpalFrameworkCore::FW()->ApplyConfigurationAsync();
    for (int i = 0; i < maxFrames && !pass->IsDone(); ++i) play.stage.runtime.Step(1);
    return pass->IsDone() && PomeloGame::SharedData() != nullptr;
  }

  // The stage scene loaded and its views set up (one frame), nothing more.
  bool LoadStage() {
    if (!play.stage.LoadConfig() || !play.stage.LoadScene()) return false;
    play.stage.runtime.Step(1);
    return true;
  }

  // An element with a component of its own, under `parent` (a root when none).
  template <class T>
  T& Element(const std::string& name, platform::GameObject* parent = nullptr) {
    platform::GameObject& o = World().CreateObject(name);
    if (parent != nullptr) World().SetParent(o, parent, false);
    return World().AddComponent<T>(o);
  }

  // The auto control's steps over `autos` (in their baked order).
  void RunAutoSteps(const std::vector<OpalAutoComponent*>& autos) {
    for (auto it = autos.rbegin(); it != autos.rend(); ++it) (*it)->DoInitialize();
    for (auto it = autos.rbegin(); it != autos.rend(); ++it) (*it)->DoSetup();
    play.stage.runtime.Step(1);
    for (auto it = autos.rbegin(); it != autos.rend(); ++it) {
      if ((*it)->HasPrepare()) (*it)->DoPrepare();
    }
  }

  // Goal counters made in code: `count` pieces with a label and one mark.
  std::vector<platform::Ref<MatchGoalPiece_UICtrl>> GoalPieces(int count, const std::string& prefix) {
    std::vector<platform::Ref<MatchGoalPiece_UICtrl>> pieces;
    for (int i = 0; i < count; ++i) {
      auto& piece = Element<MatchGoalPiece_UICtrl>(prefix + std::to_string(i));
      piece.m_Text = &Element<platform::Text>("Count", &piece.GetGameObject());
      piece.m_reachImg = {&Element<platform::Image>("Reached", &piece.GetGameObject())};
      pieces.emplace_back(&piece);
    }
    return pieces;
  }

  modes_kit::CModeStage play;
  PomeloGame* game = nullptr;
  MagicSphereManager* spheres = nullptr;
};

}  // namespace screens_kit
