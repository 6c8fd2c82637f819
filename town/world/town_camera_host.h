#pragma once
// What the town camera needs of the town around it, as one narrow
// interface: the town manager implements it (its camera controller, its
// touch input and its player) and names itself with `TownCameraHost::Set`.
// The camera works without a host (nothing registers, no lock is taken, a
// shot back to the player has no player to go to).
#include "platform/object/object.h"

class TownCamera;

class ITownCameraHost {
 public:
  virtual ~ITownCameraHost() = default;
  // The camera controller keeps the camera, hides the loading camera and
  // shows this one; the camera leaves it when it goes.
  virtual void RegisterTownCamera(TownCamera& camera) = 0;
  virtual void UnregisterTownCamera(TownCamera& camera) = 0;
  // The town touch input's counted lock, taken while a shot runs.
  virtual void LockTownTouchInput() = 0;
  virtual void UnlockTownTouchInput() = 0;
  // Suspends (true) and resumes pinches while the camera is held at its
  // highest altitude.
  virtual void HoldTownTwoFingers(bool hold) = 0;
  // The town's player object, or null.
  virtual platform::GameObject* TownPlayerObject() = 0;
};

// The live host, held weakly: a component that implements the interface.
class TownCameraHost {
 public:
  // `host` must implement ITownCameraHost; a camera already live
  // registers with it at once.
  static void Set(platform::Component& host);
  static void Clear();
  static ITownCameraHost* Get();
};
