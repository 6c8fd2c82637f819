// One frame of a playing cut scene: ten tracks run their mixers while the
// speech box types a line; a warm frame allocates nothing.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "framework/app/core/opal_app.h"
#include "platform/anim/playable_director.h"
#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/text_mesh.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "story/cutscene/cut_scene_text.h"
#include "story/cutscene/cut_scene_tracks.h"

namespace {

// Builds the scene by hand, plays it past its start-up, then times single frames. Clip times are
// far larger than a run needs, so the measured frames stay within the same long clips.
void BM_CutSceneFrameWithTenTracks(benchmark::State& state) {
  platform::Log::SetConsoleEnabled(false);
  platform::Runtime runtime;
  OpalApp::__runtimeInitialize();
  OpalAppHelper::__runtimeInitialize();
  platform::World& world = runtime.GetWorld();

  // Objects with several components are made inactive and switched on once these are added and
  // wired.
  platform::GameObject& root = world.CreateInactiveObject("CutScene");
  auto& pauser = world.AddComponent<TimelinePauser>(root);
  world.AddComponent<CutSceneMgr>(root);
  root.SetActive(true);
  platform::GameObject& speech = world.CreateInactiveObject("Speech");
  auto& label = world.AddComponent<platform::TextMeshLabel>(speech);
  auto& box = world.AddComponent<CutSceneText_UICtrl>(speech);
  box.NpcSpeech = &label;
  // The clips bound to this box hold literal sentences, not text IDs.
  box.UseLocalization = false;
  speech.SetActive(true);
  auto& figure = platform::SkeletonAnimation::NewSkeletonAnimationGameObject(std::make_shared<platform::SkeletonData>(), "Figure");
  auto& figureCtrl = world.AddComponent<PomeloSkeletonUICtrl>(figure.GetGameObject());
  figureCtrl.m_skeletonGraphic = &figure;
  auto& receiver = world.AddComponent<platform::SignalReceiver>(world.CreateObject("Receiver"));

  platform::GameObject& timeline = world.CreateInactiveObject("Timeline");
  auto& director = world.AddComponent<platform::PlayableDirector>(timeline);
  // Ten times the 1e6 used by the long clips, so the director's end lies well beyond them.
  director.m_duration = 1e7;
  auto& ctrl = world.AddComponent<CutSceneCtrl>(timeline);
  // The tag carries the track type as a value, since a generic lambda called this way can't be
  // given the type by name. Each track gets its own child of the timeline, and the auto& return
  // hands back the component itself, not a copy.
  auto track = [&](auto tag) -> auto& {
    return world.AddComponent<typename decltype(tag)::type>(world.CreateObject("Track", &timeline));
  };
  auto& pauses = track(std::type_identity<PauseTrack>{});
  // Set at 5e6, like the signal marker below, so that neither the pause nor the signal comes up
  // while frames are measured.
  pauses.m_clips = {{5e6, 1.0}};
  pauses.m_binding = &pauser;
  auto& text = track(std::type_identity<CutSceneTextTrack>{});
  text.m_clips = {{0.0, 1e6, "A line that types one character at a time, slowly.", 1e3f, false}};
  text.m_binding = &box;
  // Has no binding: the first text track alone drives the speech box, while this one adds a mixer
  // with tagged text.
  auto& text2 = track(std::type_identity<CutSceneTextTrack>{});
  text2.m_clips = {{0.0, 1e6, "<b>A second</b> line in bold.", 1e3f, false}};
  track(std::type_identity<LocalizedTextTrack>{}).m_clips = {{0.0, 1e6, "ID_NAME"}};
  track(std::type_identity<PomeloTimelineSpeedTrack>{}).m_clips = {{0.0, 1e6, 0.0, 0.0, 1.0f}};
  track(std::type_identity<PomeloBGMSoundTrack>{}).m_clips = {{0.0, 1e6}};
  track(std::type_identity<PomeloUISoundTrack>{}).m_clips = {{0.0, 0.1}};
  auto& figures = track(std::type_identity<PomeloSkeletonUITrack>{});
  figures.m_clips = {{0.0, 1e6}};
  figures.m_binding = &figureCtrl;
  auto& states = track(std::type_identity<SkeletonStateTrack>{});
  states.m_clips = {SkeletonStateClip{}};
  states.m_binding = &figure;
  auto& signals = track(std::type_identity<platform::SignalTrack>{});
  signals.m_markers = {{5e6, "late"}};
  signals.m_binding = &receiver;
  // All ten tracks must be in place by now, as the timeline wakes with the children it has.
  timeline.SetActive(true);
  runtime.Step(1);
  ctrl.PlayCutScene();
  // Sixty frames of warm-up let buffers and first-use set-up settle before the allocation count is
  // read.
  runtime.Step(60);

  const std::uint64_t before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    runtime.Step(1);
    ++frames;
  }
  // An average over the whole loop, so a rare allocation still shows: 6 in 600 frames gives 0.01.
  // The lower bound of 1 prevents a division by zero when no frame ran.
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(std::max<std::int64_t>(frames, 1));
  benchmark::DoNotOptimize(label.MaxVisibleCharacters());
  platform::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_CutSceneFrameWithTenTracks);

}  // namespace
