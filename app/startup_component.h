#pragma once
// The game's first framework component: it binds the go step, which runs
// once every framework component has been set up and moves the game on to
// its start scene through a scene job.
#include <memory>
#include <string>

#include "framework/app/core/opal_framework.h"
#include "framework/app/resources/opal_resource.h"
#include "framework/app/scene/opal_scene_loader.h"
#include "platform/routine/routine.h"

class PomeloStartLoader;
class PomeloStageRoute;

class PomeloStartup : public OpalStaticFWComponent<PomeloStartup> {
 public:
  bool HasGone() const { return m_gone; }
  // The start scene's load has ended and failed: the game cannot go on.
  bool StartSceneFailed() const;
  // A stage scene played in place of the start scene ("" for none), as the
  // command line's --stage asks; set before boot.
  static inline std::string StageName;

 protected:
  void initialize() override;
  bool setup() override;

 private:
  void onGo();
  bool m_gone = false;
  std::shared_ptr<PomeloStartLoader> m_startLoader;
  std::shared_ptr<PomeloStageRoute> m_stageRoute;
};

// Loads the start scene in single mode; every answer is given at once.
class PomeloStartLoader final : public COpalSceneLoader {
 public:
  // The logo scene: the way to the town starts there.
  static constexpr const char* kStartScene = "Assets/Contents/Local/Scenes/CI";

  std::int32_t ID() const override { return 1; }
  void Load();
  bool IsDone() const { return m_done; }
  bool Succeeded() const { return m_succeeded; }

 protected:
  void onDone(bool succeed) override;

 private:
  bool m_done = false;
  bool m_succeeded = false;
};

// Straight into one regular stage, the way a player comes to it: signed
// in on the data folder's account (a guest account is made when the folder
// has none), logged in to the offline server, the stage's record rebuilt
// and its start reported as the ready popup does, then the match loader
// with the stage's HUD, goals and turns. Its result is reported as any
// stage's, and its way out leads to the town.
class PomeloStageRoute {
 public:
  // The nickname of the account made for a data folder that has none.
  static constexpr const char* kNickname = "Player";
  platform::Routine Co_Run(std::string stageName);
  bool IsDone() const { return m_done; }
  bool Succeeded() const { return m_succeeded; }

 private:
  platform::Routine co_signIn();
  void fail(const std::string& why);

  bool m_done = false;
  bool m_succeeded = false;
};

// The game's authored component types, for content files.
void RegisterGameTypes();
// The services the game's layers are handed from above: the offline server
// as the protocol of the offline entry.
void RegisterGameServices();
