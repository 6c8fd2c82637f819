#pragma once
// The least of a cut scene that the boot flow needs: the account-creation
// scene plays its opening through the scene's trigger, which the story
// layer above implements.
class ICutSceneTrigger {
 public:
  virtual ~ICutSceneTrigger() = default;
  virtual void PlayCutScene() = 0;
};
