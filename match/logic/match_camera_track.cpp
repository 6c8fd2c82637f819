/*
 * Eases the bound camera from each clip's framing back to the resting one. The graph's start
 * records the rest that every pose is measured from, so without a bound camera at that moment the
 * later frames and the stop leave it alone.
 */
#include "match/logic/match_camera_track.h"

#include <algorithm>
#include <cmath>

void MatchCameraTrack::OnGraphStart(platform::PlayableDirector&) {
  platform::Camera* camera = m_binding.Get();
  m_hasRest = camera != nullptr;
  if (!m_hasRest) return;
  m_restSize = camera->OrthographicSize();
  m_restPosition = camera->GetGameObject().WorldPosition();
}

void MatchCameraTrack::ProcessFrame(platform::PlayableDirector&, double time, std::span<const float> weights) {
  if (!m_hasRest || m_muted) return;
  // The clip under the time moves the camera; past every clip it rests.
  for (std::size_t i = 0; i < m_clips.size() && i < weights.size(); ++i) {
    const MatchCameraClip& clip = m_clips[i];
    if (weights[i] <= 0.0f || clip.duration <= 0.0) continue;
    const double t = std::clamp((time - clip.start) / clip.duration, 0.0, 1.0);
    // Smooth start and stop.
    const float k = static_cast<float>(t * t * (3.0 - 2.0 * t));
    // With m_fromSize 1.5, halfway through the clip k is 0.5, so the size is 1.25 times the rest
    // and half the offset remains; at k = 1 both equal the rest.
    const float scale = clip.m_fromSize + (1.0f - clip.m_fromSize) * k;
    pose(scale, clip.m_fromOffset * (1.0f - k));
    return;
  }
  pose(1.0f, glm::vec3(0.0f));
}

void MatchCameraTrack::OnGraphStop(platform::PlayableDirector&) {
  if (m_hasRest) pose(1.0f, glm::vec3(0.0f));
  m_hasRest = false;
}

void MatchCameraTrack::pose(float sizeScale, const glm::vec3& offset) {
  platform::Camera* camera = m_binding.Get();
  if (camera == nullptr) return;
  camera->SetOrthographicSize(m_restSize * sizeScale);
  camera->GetGameObject().SetWorldPosition(m_restPosition + offset);
}
