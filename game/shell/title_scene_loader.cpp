/*
 * Clears the red dots, then the state behind the installed hook, then the game root, and only
 * afterwards starts the title scene load; an absent hook or root is skipped.
 */
#include "game/shell/title_scene_loader.h"

#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/red_dot.h"

void CTitleSceneLoader::__Load() {
  CPomeloRedDot::ClearAll();
  if (m__accountClear) m__accountClear();
  if (PomeloGame* game = PomeloGame::__IsExist() ? PomeloGame::FW() : nullptr) game->Clear();
  if (!m__sceneLoad) {
    OpalLog::Warning("[Pomelo] CTitleSceneLoader.__Load() - no title scene load installed");
    return;
  }
  // A copy: the load may replace the installed one.
  const SceneLoad load = m__sceneLoad;
  load();
}
