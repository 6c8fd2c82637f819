/*
 * Attaches the clear and reward widgets to the running stage's main view, and steps the star
 * reveal by the timeline's signals.
 */
#include "match/screens/hud/match_stage_clear.h"

#include "match/logic/match_game.h"
#include "match/screens/views/match_regular_main_view.h"

void MatchStageClearUI::initialize() { m_canvasGroup = GetGameObject().GetComponent<platform::CanvasGroup>(); }

void MatchStageClearUI::setup() {
  if (CMatchRegularMainViewCore* view = MainViewOfViewType("MatchStageClearUI.setup()")) view->BindClearUI(*this);
  // Only regular stages earn stars.
  if (platform::GameObject* stars = m_starObjs.Get()) stars->SetActive(MatchGame::ViewType() == MatchViewType::BASIC);
}

// Waits for starShowIndex to rise once per star and stops the timeline at the earned count: with
// star at 2, the second signal ends it before the third star. With 3 stars the timeline is left
// running.
platform::Routine MatchStageClearUI::PlayStarPD() {
  starShowIndex = 0;
  if (star == 0) co_return;
  platform::Ref<platform::PlayableDirector> director = m_starPD;
  if (platform::PlayableDirector* d = director.Get()) d->Play();
  for (int shown = 1; shown <= 3; ++shown) {
    while (starShowIndex < shown) {
      // A timeline that ended (or went) without its signals ends the
      // reveal instead of holding the success sequence for ever.
      if (director.Get() == nullptr || !director.Get()->IsPlaying()) co_return;
      co_yield platform::WaitNextFrame{};
    }
    if (star == shown && shown < 3) {
      if (platform::PlayableDirector* d = director.Get()) d->Stop();
      co_return;
    }
  }
  co_yield platform::WaitNextFrame{};
}

// The index advances before the checks, so a signal without a sound still counts: with star at 2,
// signals 0 and 1 play and 2 is silent.
void MatchStageClearUI::ReceiveStarSoundTimeLineSignal() {
  const int k = starSoundIndex;
  starSoundIndex = k + 1;
  if (star < k + 1 || k >= static_cast<int>(starAudioSources.size())) return;
  if (platform::AudioSource* source = starAudioSources[static_cast<std::size_t>(k)].Get()) source->Play();
}

void MatchStageRewardUI::setup() {
  if (CMatchRegularMainViewCore* view = MainViewOfViewType("MatchStageRewardUI.setup()")) view->BindRewardUI(*this);
}
