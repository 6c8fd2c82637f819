#pragma once
// The stage intro's camera move: a timeline track bound to the stage camera.
// Each clip starts the camera at its own framing (the resting orthographic
// size times `m_fromSize`, shifted by `m_fromOffset` in the world) and eases
// it to the resting framing the scene authored by the clip's end; outside the
// clips the camera rests. The rest is read when the timeline's graph is
// built and restored when it stops, so the board is framed exactly for play.
#include <span>

#include <glm/vec3.hpp>

#include "platform/anim/timeline.h"
#include "platform/object/ref.h"
#include "platform/world/camera.h"

struct MatchCameraClip {
  double start = 0.0;
  double duration = 1.0;
  double easeIn = 0.0;
  double easeOut = 0.0;
  float m_fromSize = 1.0f;
  glm::vec3 m_fromOffset{0.0f};
  FIELDS(start, duration, easeIn, easeOut, m_fromSize, m_fromOffset)
};

class MatchCameraTrack : public platform::TimelineTrackT<MatchCameraClip> {
 public:
  platform::Ref<platform::Camera> m_binding;
  FIELDS(m_trackName, m_muted, m_clips, m_binding)

  void OnGraphStart(platform::PlayableDirector& director) override;
  void ProcessFrame(platform::PlayableDirector& director, double time, std::span<const float> weights) override;
  void OnGraphStop(platform::PlayableDirector& director) override;

 private:
  void pose(float sizeScale, const glm::vec3& offset);

  bool m_hasRest = false;
  float m_restSize = 0.0f;
  glm::vec3 m_restPosition{0.0f};
};
