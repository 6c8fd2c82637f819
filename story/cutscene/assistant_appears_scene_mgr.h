#pragma once
// The reveal of an assistant's skin: its own scene, loaded over the
// inventory's assistant screen (or the clothes pass that granted the skin)
// by `CAssistantAppearsSceneLoader`. The manager shows the item's name and
// description, puts the assistant's two models (its witch apprentice and
// the skin) into the reveal timeline, plays it once, and at its end (or on
// the skip button) asks its owner to unload the scene.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "game/shell/user_state_records.h"
#include "platform/anim/playable_director.h"
#include "platform/anim/timeline.h"
#include "platform/object/ref.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/graphic.h"

// A timeline output that an object is bound to at run time: the bound
// object is active exactly while one of the track's clips plays.
struct CutSceneObjectClip {
  double start = 0.0;
  double duration = 0.0;
  FIELDS(start, duration)
};

class CutSceneObjectTrack final : public platform::TimelineTrackT<CutSceneObjectClip> {
 public:
  platform::Ref<platform::GameObject> m_binding;
  FIELDS(m_trackName, m_muted, m_clips, m_binding)

  void ProcessFrame(platform::PlayableDirector& director, double time, std::span<const float> weights) override;
};

class AssistantAppearsSceneMgr final : public OpalSingleton<AssistantAppearsSceneMgr> {
 public:
  // The outputs each model is bound to: the model, its clothes, its face.
  static constexpr std::array<const char*, 3> _BIND_FIRST_TABLE{
      "Activation Track_FirstModel", "Animation Track_FirstClothes", "Animation Track_FirstFace"};
  static constexpr std::array<const char*, 3> _BIND_SECOND_TABLE{
      "Activation Track_SecondModel", "Animation Track_SecondClothes", "Animation Track_SecondFace"};

  platform::Ref<platform::Button> SkipBtn;
  platform::Ref<platform::Text> NameText;
  platform::Ref<platform::Text> DescText;
  platform::Ref<platform::GameObject> CameraObj;
  platform::Ref<platform::GameObject> LightObj;
  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  platform::Ref<platform::PlayableDirector> Director;
  platform::Ref<platform::GameObject> Root;
  platform::Ref<platform::GameObject> FirstModel;
  platform::Ref<platform::GameObject> SecondModel;
  std::string BGMName;
  platform::Ref<platform::PlayableDirector> m_playPD;
  FIELDS(SkipBtn, NameText, DescText, CameraObj, LightObj, m_canvasGroup, Director, Root, FirstModel, SecondModel,
         BGMName, m_playPD)

  CAssistantAppearsInfo m_appearsInfo;
  // Replaced as a whole by every set-up.
  VoidDelegate<> OnPreUnload;

  void SetupScene(const CAssistantAppearsInfo& info, const VoidDelegate<>& onSetup, const VoidDelegate<>& onPreUnload);
  void SetFocus(bool isFocus);
  // The reveal's end, also the skip's: the timeline back at its first
  // frame, the camera and light off, the owner asked to unload.
  void EndReveal();
  bool HasEnded() const { return m_ended; }

 protected:
  void initialize() override;
  void setup() override;
  void onDestroy() override;

 private:
  void play();
  void bind(platform::GameObject& model, const std::array<const char*, 3>& table);
  void bindTo(const char* output, platform::GameObject& object);
  void stopListening();

  platform::ListenerList<platform::PlayableDirector&>::Id m_stopId = 0;
  bool m_listening = false;
  bool m_ended = false;
};

// Loads the reveal scene of an assistant over the current one, sets it up
// with the info once it is in, and leaves its unload to the caller (in
// `onPreUnload`).
class CAssistantAppearsSceneLoader {
 public:
  static constexpr const char* kSceneFolder = "Assets/Contents/Remote/CutScene/Assistant/AppearsScene/";
  static std::string ScenePath(int assistantType);
  static void Load(const CAssistantAppearsInfo& info, std::function<void()> onSetup, std::function<void()> onPreUnload);
};

void RegisterAssistantAppearsTypes();
