#pragma once
// A component that records its hooks as "<object>.<hook>" into a shared
// journal, so tests compare whole sequences.
#include <string>
#include <vector>

#include "platform/object/world.h"

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Probe : public platform::Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationQuit() override { Note("Quit"); }

  void Note(const std::string& what) const { Journal().push_back(GetGameObject().Name() + tag + "." + what); }
  std::string tag;  // tells two probes on one object apart
};

// Only the creation and enable hooks: keeps per-frame noise out.
class QuietProbe : public platform::Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const std::string& what) const { Journal().push_back(GetGameObject().Name() + "." + what); }
};

using Lines = std::vector<std::string>;
