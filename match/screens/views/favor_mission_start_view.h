#pragma once
// The opening of a favour mission: once the board is built the stage's
// camera is placed and the game started; when the mode plays, the opening
// waits for a still board, applies the start effects the player's
// completed costume sets grant (added seconds, a touch bomb, a fever),
// plays the stage music and the start timeline with the goal time, and
// tells its listeners (the mode and the main view) that the opening is
// over; only then does the clock run.
#include <cstdint>
#include <map>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "game/shell/story_tables.h"
#include "match/modes/match_mode_views.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"

class MatchTimeScoreMode;
class MatchTimeScoreView_FM_Main;

// Which start effects one opening applies: the seconds ability always,
// the touch bomb and the fever when their draw from [0, 100] is at most
// their chance. `roll` makes one draw.
struct CFavorStartEffects {
  bool time = false;
  bool touchBomb = false;
  bool fever = false;
  float seconds = 0.0f;
  int Count() const { return (time ? 1 : 0) + (touchBomb ? 1 : 0) + (fever ? 1 : 0); }
};
CFavorStartEffects DecideFavorStartEffects(const std::map<PomeloAbility, float>& abilities, float (*roll)());

class MatchTimeScoreView_FM_Start final : public OpalSingletonBehaviour<MatchTimeScoreView_FM_Start>,
                                          public IMatchModeViewStart {
 public:
  void PushFinishedStartView(const VoidDelegate<>& callback) override { m_listeners += callback; }
  void Play() override;
  void notifyFinishedStartView();

  int Plays() const { return m_plays; }
  // The effects of the last opening (none before its effect step).
  const CFavorStartEffects& Effects() const { return m_effects; }
  bool HasProjectile() const { return m_hasProjectile; }

 protected:
  void initialize() override;
  void setup() override;

 private:
  platform::Routine co_deploy();
  platform::Routine co_play();
  platform::Routine co_procPassiveBooster();
  platform::Routine co_procPassiveBomb(int count, VoidDelegate<> done);
  platform::Routine co_procPassiveFever(VoidDelegate<> done);
  platform::Routine co_procStartPD();
  void fireProjectile(const glm::vec3& start, const glm::vec3& target, float lapTime, float endDelay);

  platform::Ref<MatchTimeScoreMode> m_mode;
  platform::Ref<MatchTimeScoreView_FM_Main> m_mainView;
  VoidDelegate<> m_listeners;
  // The start-effect flights are made in code, so they exist exactly when
  // there are abilities to show.
  bool m_hasProjectile = false;
  CFavorStartEffects m_effects;
  int m_plays = 0;
};
