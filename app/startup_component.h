#pragma once
// The game's first framework component: it binds the go step, which runs
// once every framework component has been set up and moves the game on to
// its start scene through a scene job.
#include <memory>
#include <string>

#include "framework/app/core/opal_framework.h"
#include "framework/app/resources/opal_resource.h"
#include "framework/app/scene/opal_scene_loader.h"
#include "match/logic/match_config.h"

class PomeloStartLoader;
class PomeloStageLoader;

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
  std::shared_ptr<PomeloStageLoader> m_stageLoader;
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

// Straight into one stage of the regular mode: the running stage's record
// is filled as the stage's ready popup would, the theme's match config
// loads, then the stage scene in single mode.
class PomeloStageLoader final : public COpalSceneLoader {
 public:
  ~PomeloStageLoader() override;
  std::int32_t ID() const override { return 2; }
  void Load(const std::string& stageName);
  bool IsDone() const { return m_done; }
  bool Succeeded() const { return m_succeeded; }

 protected:
  void onDone(bool succeed) override;

 private:
  void onConfig();
  std::string m_address;
  std::shared_ptr<COpalPrefabT<MatchConfig>> m_config;
  bool m_done = false;
  bool m_succeeded = false;
};

// The game's authored component types, for content files.
void RegisterGameTypes();
// The services the game's layers are handed from above: the offline server
// as the protocol of the offline entry.
void RegisterGameServices();
