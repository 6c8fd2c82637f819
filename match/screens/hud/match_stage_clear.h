/*
 * Declares two widgets that bind themselves to the main view during setup. For the clear banner,
 * SetStar has to come before PlayStarPD, which returns at once on 0 stars; the timeline's signals
 * then drive the reveal and the star sounds through two separate counters.
 */
#pragma once
// The stage-clear banner (with the star reveal of regular stages) and the
// stage-reward widget, both registered with the main view of the running
// stage's view type.
#include <vector>

#include "framework/app/spawn/opal_auto_component.h"
#include "platform/anim/playable_director.h"
#include "platform/audio/audio.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"

class MatchStageClearUI : public OpalAutoComponent {
 public:
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_loopPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  platform::Ref<platform::PlayableDirector> m_starPD;
  platform::Ref<platform::GameObject> m_starObjs;
  // Indexed by signal order from 0; a signal past the end, or an empty entry, plays nothing.
  std::vector<platform::Ref<platform::AudioSource>> starAudioSources;
  FIELDS(m_closeBtn, m_openPD, m_loopPD, m_closePD, m_starPD, m_starObjs, starAudioSources)

  void SetStar(int star) { this->star = star; }
  int Star() const { return star; }
  platform::Routine PlayStarPD();
  // PlayStarPD polls this counter each frame, so a call here is what moves it on to the next star.
  void ReceiveStarTimeLineEnd() { ++starShowIndex; }
  void ReceiveStarSoundTimeLineSignal();
  platform::CanvasGroup* CanvasGroup() const { return m_canvasGroup.Get(); }

 protected:
  void initialize() override;
  void setup() override;

 private:
  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  int star = 0;
  int starShowIndex = 0;
  int starSoundIndex = 0;
};

class MatchStageRewardUI : public OpalAutoComponent {
 public:
  platform::Ref<platform::Button> m_closeBtn;
  FIELDS(m_closeBtn)

 protected:
  void setup() override;
};
