#pragma once
// The game's first framework component: it binds the go step, which runs
// once every framework component has been set up and moves the game on to
// its start scene through a scene job.
#include <memory>

#include "framework/app/core/opal_framework.h"
#include "framework/app/scene/opal_scene_loader.h"

class PomeloStartLoader;

class PomeloStartup : public OpalStaticFWComponent<PomeloStartup> {
 public:
  bool HasGone() const { return m_gone; }
  // The start scene's load has ended and failed: the game cannot go on.
  bool StartSceneFailed() const;

 protected:
  void initialize() override;
  bool setup() override;

 private:
  void onGo();
  bool m_gone = false;
  std::shared_ptr<PomeloStartLoader> m_startLoader;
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

// The game's authored component types, for content files.
void RegisterGameTypes();
// The services the game's layers are handed from above: the offline server
// as the protocol of the offline entry.
void RegisterGameServices();
