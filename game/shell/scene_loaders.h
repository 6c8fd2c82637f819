#pragma once
// The game's scene loaders: every change of scene goes through one of them.
// A loader is made per request by its destination's static entry and lives
// as long as the scene system runs its job. Two patterns:
//
//  plain   input locked from begin to done; no loading screen.
//  screen  music stopped where the loader says; input locked; a loading
//          screen spawned (and, for the timeline screen, waited on until
//          ready) and shown before the scenes load; once they have, the
//          loader's set-up steps run, the resource manager is waited on, the
//          screen hides and is destroyed, memory is given back, and input
//          is released when the job is done.
//
// A step that cannot go on (a screen that cannot be spawned or is broken, a
// stage whose theme or mode has no configuration) never holds the lock: an
// error box offers to retry the step or to go back, which lets the job end
// (input released, screen gone) and then runs the game's way back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/app/scene/opal_loading_ui.h"
#include "framework/app/scene/opal_scene_loader.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"

enum class SceneLoaderIDs : std::int32_t {
  NONE = 0,
  CI = 1,
  PATCH = 2,
  TITLE = 3,
  CREATE_USER = 4,
  TOWN = 5,
  TUTORIAL = 6,
  MATCH = 7,
  EPISODE = 8,
  FAVOR = 9,
  INVENTORY = 10,
  TOWN_EVENT = 11,
  NPC_SPEECH = 12,
  WITCH = 13,
  ASSISTANT_APPEARS = 14,
  DISTRICT = 15,
};

// Input locked from begin to done.
class CPomeloPlainSceneLoader : public COpalSceneLoader {
 protected:
  bool onBegin() override;
  void onDone(bool succeed) override;
  virtual void beginSteps() {}
  virtual void doneSteps() {}

 private:
  bool m_locked = false;
};

class CPomeloScreenSceneLoader : public COpalSceneLoader, public IOpalLoadingUIListener {
 public:
  void OnShownLoadingUI() override;
  void OnHiddenLoadingUI() override;

  OpalLoadingUICtrl* LoadingUI() const { return m_loadingUI.Get(); }
  // The step that failed and was given up ("" while none was).
  const std::string& GaveUp() const { return m_gaveUp; }

  // Where the game goes after a load it had to give up (the town loader
  // installs itself); none: the player stays where the job left them.
  using GoBack = std::function<void()>;
  static void SetGoBack(GoBack goBack) { m__goBack = std::move(goBack); }
  static void __Reset() { m__goBack = nullptr; }

 protected:
  virtual std::string loadingUIAddress() const = 0;
  virtual bool stopsMusic() const { return false; }
  // The timeline screen is shown only once it reports ready.
  virtual bool waitsForScreenReady() const { return false; }
  // The tutorial screen is shown only once its atlased sprites have loaded.
  virtual bool waitsForScreenSprites() const { return false; }
  // Once the screen is shown: true answers begin at once; false, the loader
  // answers it later (`notifyBegin`).
  virtual bool shownSteps() { return true; }
  // The set-up routine's own steps before the wait on the resource manager.
  virtual platform::Routine setupSteps();
  // After the wait on the resource manager, before the screen hides.
  virtual platform::Routine closingSteps();
  virtual void doneSteps() {}
  // The way back of this loader after a give-up; the installed one unless
  // the loader has its own.
  virtual GoBack wayBack() const { return m__goBack; }

  bool onBegin() override;
  bool onEnd() override;
  void onDone(bool succeed) override;

  // Begins behind a screen another loader left up: input locked, the
  // screen listened to, begin answered at once (true).
  bool beginBehind(platform::Ref<OpalLoadingUICtrl> screen);

  // Shows the error box of a step that cannot go on: retry runs `retry`;
  // going back answers what the loader owes so the job ends.
  void failStep(const std::string& what, std::function<void()> retry);
  bool HasGivenUp() const { return !m_gaveUp.empty(); }

  std::shared_ptr<CPomeloScreenSceneLoader> self();

  platform::Ref<OpalLoadingUICtrl> m_loadingUI;

 private:
  void spawnScreen();
  platform::Routine co_spawnScreen();
  platform::Routine co_setup();
  void hideOrFinish();
  void giveUp(const std::string& what);

  bool m_locked = false;
  std::string m_gaveUp;
  static inline GoBack m__goBack;
};

// The logo scene, the first of the run (started by the game root's go step).
class CCISceneLoader {
 public:
  static constexpr const char* kScene = "Assets/Contents/Local/Scenes/CI";
  static void Load();

  class CLoader final : public CPomeloPlainSceneLoader {
   public:
    std::int32_t ID() const override { return static_cast<std::int32_t>(SceneLoaderIDs::CI); }
    void Load();
  };
};
