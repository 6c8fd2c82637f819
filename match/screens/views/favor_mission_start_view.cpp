/*
 * Runs the opening as two separate chains of coroutines. Set-up starts co_deploy, which waits for
 * the board and its resources and then starts the game; Play starts co_play, which applies the
 * ability effects, shows the start timeline and then has the settle scheduler call the listeners.
 * The steps share m_mode for the clock, the bomb and the fever, and m_mainView for the HUD; a
 * missing HUD skips the visuals but not the effects, so the listeners are still told. Effects that
 * run side by side report their end through one shared bit mask.
 */
#include "match/screens/views/favor_mission_start_view.h"

#include <memory>

#include "framework/app/media/opal_sound_manager.h"
#include "game/shell/full_set_manager.h"
#include "match/logic/match_input.h"
#include "match/logic/match_unit_template.h"
#include "match/logic/pomelo_logic.h"
#include "match/logic/pomelo_unit_res.h"
#include "match/logic/stage_reward_projectiles.h"
#include "match/modes/time_score_mode.h"
#include "match/screens/views/favor_mission_main_view.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/stabilizer.h"
#include "platform/core/random.h"
#include "platform/object/world.h"
#include "platform/text/format.h"
#include "ui/common/screen_ops.h"

namespace {

// The draw is compared with <=, so a chance of 100 passes on every draw and a chance of 0 passes
// only on a draw of exactly 0.
float DrawPercent() { return platform::Random::Range(0.0f, 100.0f); }

// Without a manager the static empty map stands in, so callers hold a valid reference and need to
// test only for empty.
const std::map<PomeloAbility, float>& Abilities() {
  static const std::map<PomeloAbility, float> none;
  return FullSetManager::__IsExist() ? FullSetManager::FW()->TotalAbilities() : none;
}

// Waits until the settle scheduler has run a task queued at Lv4: the board
// is still.
platform::Routine WaitStable() {
  // The flag is shared with the queued task: if this routine is dropped while waiting, the task
  // still writes to live memory.
  auto ran = std::make_shared<bool>(false);
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [ran] { *ran = true; });
  while (!*ran) co_yield platform::WaitNextFrame{};
}

void SetAll(const std::vector<platform::Ref<platform::GameObject>>& objects, bool on) {
  for (const auto& o : objects) {
    if (platform::GameObject* g = o.Get()) g->SetActive(on);
  }
}

// An index past the end is ignored, so lists of different lengths can be walked with one index.
void SetAt(const std::vector<platform::Ref<platform::GameObject>>& objects, std::size_t i, bool on) {
  if (i < objects.size() && objects[i].Get() != nullptr) objects[i]->SetActive(on);
}

// A missing anchor gives the zero vector, so a flight from or to it uses the world origin instead
// of failing.
glm::vec3 WorldOf(const platform::Ref<platform::GameObject>& o) {
  return o.Get() != nullptr ? CMatchScreenSpace::ScreenToWorld(o->WorldPosition()) : glm::vec3{};
}
glm::vec3 WorldOf(const platform::Ref<platform::RectTransform>& r) {
  return r.Get() != nullptr ? CMatchScreenSpace::ScreenToWorld(r->WorldPosition()) : glm::vec3{};
}

}  // namespace

// An ability that is absent makes no draw, and the bomb draws before the fever; a scripted roll
// must supply its values in that order. With a bomb chance of 30, a draw of 30.0 grants the bomb
// and 30.1 does not. The seconds are copied unchanged.
CFavorStartEffects DecideFavorStartEffects(const std::map<PomeloAbility, float>& abilities, float (*roll)()) {
  CFavorStartEffects e;
  if (const auto it = abilities.find(PomeloAbility::FM_Time); it != abilities.end()) {
    e.time = true;
    e.seconds = it->second;
  }
  if (const auto it = abilities.find(PomeloAbility::FM_BoosterBomb); it != abilities.end()) {
    e.touchBomb = roll() <= it->second;
  }
  if (const auto it = abilities.find(PomeloAbility::FM_BoosterFever); it != abilities.end()) {
    e.fever = roll() <= it->second;
  }
  return e;
}

// Taken once here, while co_procPassiveBooster looks the abilities up again for each opening; the
// flag decides only about flights and their waits, not about the effects.
void MatchTimeScoreView_FM_Start::initialize() { m_hasProjectile = !Abilities().empty(); }

void MatchTimeScoreView_FM_Start::setup() {
  m_mode = GetGameObject().GetComponent<MatchTimeScoreMode>();
  m_mainView = GetGameObject().GetComponent<MatchTimeScoreView_FM_Main>();
  platform::StartRoutine(*this, co_deploy());
}

// The camera is placed and the game started once the board is built:
// every template has placed its unit and every resource has loaded.
platform::Routine MatchTimeScoreView_FM_Start::co_deploy() {
  // The pending count is first read a frame after set-up, so a zero seen during set-up itself does
  // not end the wait.
  co_yield platform::WaitNextFrame{};
  while (MatchUnitTemplate::PendingCount() > 0 || !PomeloUnitRes::IsReady()) co_yield platform::WaitNextFrame{};
  co_yield platform::WaitNextFrame{};
  PomeloLogic* logic = PomeloLogic::Inst();
  if (logic == nullptr) co_return;
  logic->DeployCamera();
  logic->StartGame();
}

void MatchTimeScoreView_FM_Start::Play() {
  ++m_plays;
  platform::StartRoutine(*this, co_play());
}

void MatchTimeScoreView_FM_Start::notifyFinishedStartView() {
  if (!m_listeners) return;
  // Run once: a later opening notifies nobody.
  const VoidDelegate<> listeners = m_listeners;
  // Cleared before the call, so a callback that a listener pushes while it runs is kept for the
  // next opening instead of being wiped.
  m_listeners = nullptr;
  listeners();
}

platform::Routine MatchTimeScoreView_FM_Start::co_play() {
  co_yield WaitStable();
  // The effects must finish before the start timeline: co_procStartPD writes the goal time from
  // GetRemainTime, which by then includes the added seconds.
  co_yield co_procPassiveBooster();
  co_yield co_procStartPD();
  const platform::Ref<MatchTimeScoreView_FM_Start> self(this);
  // A favour mission has no assistant to greet the player.
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [self] {
    if (MatchTimeScoreView_FM_Start* view = self.Get()) view->notifyFinishedStartView();
  });
}

platform::Routine MatchTimeScoreView_FM_Start::co_procPassiveBooster() {
  const std::map<PomeloAbility, float>& abilities = Abilities();
  if (abilities.empty()) co_return;
  m_effects = DecideFavorStartEffects(abilities, &DrawPercent);
  const CFavorStartEffects effects = m_effects;
  MatchTimeScoreView_FM_Main* main = m_mainView.Get();
  MatchTimeScore_MainUI_FM* ui = main != nullptr ? main->MainUI() : nullptr;
  if (ui != nullptr) {
    // The icons are switched before the panel opens, both on and off, so the cutscene shows
    // exactly the effects that were granted.
    SetAll(ui->m_boosterTime, effects.time);
    SetAll(ui->m_boosterTouchBomb, effects.touchBomb);
    SetAll(ui->m_boosterFever, effects.fever);
    const platform::Ref<platform::GameObject> panel = ui->m_cutsceneBooster.m_panel;
    if (platform::GameObject* p = panel.Get()) p->SetActive(true);
    co_yield pomelo_screen::PlayAndWait(ui->m_cutsceneBooster.m_director);
    if (platform::GameObject* p = panel.Get()) p->SetActive(false);
  }
  const float lap = ui != nullptr ? ui->m_projectileLength : 1.0f;
  const float endDelay = ui != nullptr ? ui->m_projectileEndDelay : 0.2f;
  if (m_hasProjectile) {
    if (ui != nullptr) {
      const auto first = [](const std::vector<platform::Ref<platform::GameObject>>& icons) {
        return icons.empty() ? platform::Ref<platform::GameObject>{} : icons.front();
      };
      if (effects.time) fireProjectile(WorldOf(first(ui->m_boosterTime)), WorldOf(ui->m_targetTimePos), lap, endDelay);
      if (effects.touchBomb) {
        fireProjectile(WorldOf(first(ui->m_boosterTouchBomb)), WorldOf(ui->m_targetTouchBombPos), lap, endDelay);
      }
      if (effects.fever) fireProjectile(WorldOf(first(ui->m_boosterFever)), WorldOf(ui->m_targetFeverPos), lap, endDelay);
    }
    // The effects start once the flights' lap time has passed. The wait depends on having
    // abilities, not on the draws, so it also runs when no effect was granted.
    co_yield platform::WaitForSeconds{lap};
  }
  // Each granted effect takes the next free bit and sets it when it ends. With time and fever but
  // no bomb, time takes 1 and fever takes 2, so the loop below waits for 3. With no effect both
  // masks are 0 and the loop ends at once. The mask is shared because the callbacks hold it beyond
  // this scope.
  auto finished = std::make_shared<std::uint32_t>(0);
  std::uint32_t expected = 0;
  int bit = 0;
  const platform::Ref<MatchTimeScoreMode> mode = m_mode;
  if (effects.time) {
    const std::uint32_t mine = 1u << bit++;
    expected |= mine;
    const float seconds = effects.seconds;
    // The seconds join the clock only when this callback runs, so the animation below is still
    // given the time before the bonus: with 60 left and 5 granted it receives 60 and 5.
    const VoidDelegate<> done([finished, mine, mode, seconds] {
      *finished |= mine;
      if (MatchTimeScoreMode* m = mode.Get()) m->AddRemainTime(seconds);
    });
    MatchTimeScoreMode* m = mode.Get();
    if (main != nullptr && m != nullptr) {
      main->PlayUpdateRemainTimeAnim(m->GetRemainTime(), seconds, m->Config().BOOSTER_ANIM_LENGTH, done);
    } else {
      // With no view to animate, nothing else would set this bit and the wait below would not end.
      done();
    }
  }
  if (effects.touchBomb) {
    const std::uint32_t mine = 1u << bit++;
    expected |= mine;
    // Started as its own routine rather than awaited, so the bomb and the fever overlap instead of
    // queueing.
    platform::StartRoutine(*this, co_procPassiveBomb(1, VoidDelegate<>([finished, mine] { *finished |= mine; })));
  }
  if (effects.fever) {
    const std::uint32_t mine = 1u << bit++;
    expected |= mine;
    platform::StartRoutine(*this, co_procPassiveFever(VoidDelegate<>([finished, mine, mode] {
                             *finished |= mine;
                             if (MatchTimeScoreMode* m = mode.Get()) m->_doFever();
                           })));
  }
  while (*finished != expected) co_yield platform::WaitNextFrame{};
  if (m_hasProjectile) {
    // The same delay was handed to each flight as its end delay, so the start timeline does not
    // begin before it has run out.
    co_yield platform::WaitForSeconds{endDelay};
    co_yield platform::WaitNextFrame{};
  }
}

void MatchTimeScoreView_FM_Start::fireProjectile(const glm::vec3& start, const glm::vec3& target, float lapTime,
                                                 float endDelay) {
  platform::World& world = *platform::World::Current();
  platform::GameObject& object = world.CreateObject("TimeScoreBoosterProjectile");
  world.AddComponent<MatchStageRewardResultProjectile>(object).Launch(start, target, lapTime, 0.0f, endDelay);
}

platform::Routine MatchTimeScoreView_FM_Start::co_procPassiveBomb(int count, VoidDelegate<> done) {
  if (MatchTimeScoreMode* mode = m_mode.Get()) mode->DoPassiveBoosterTouchBomb(count);
  // The board is awaited again because the bomb disturbs it; the effect counts as finished only
  // two seconds after it has settled.
  co_yield WaitStable();
  co_yield platform::WaitForSeconds{2.0f};
  if (done) done();
}

platform::Routine MatchTimeScoreView_FM_Start::co_procPassiveFever(VoidDelegate<> done) {
  MatchTimeScoreView_FM_Main* main = m_mainView.Get();
  MatchTimeScore_MainUI_FM* ui = main != nullptr ? main->MainUI() : nullptr;
  if (ui != nullptr) {
    const platform::Ref<MatchTimeScore_MainUI_FM> hud(ui);
    for (std::size_t i = 0; i < ui->m_feverLevelObj.size(); ++i) {
      if (hud.Get() == nullptr) break;
      SetAt(hud->m_feverLevelObj, i, true);
      SetAt(hud->m_feverFocusLevelObj, i, true);
      // The levels stay lit while the focus moves along them: at index 2, levels 0 to 2 are on and
      // only focus 2 remains. Each step takes 0.1 seconds, so three levels fill in 0.3.
      if (i >= 1) SetAt(hud->m_feverFocusLevelObj, i - 1, false);
      co_yield platform::WaitForSeconds{0.1f};
    }
    if (hud.Get() != nullptr) {
      // The loop switches off only the focus before the current one, which leaves the last one to
      // be cleared here.
      if (!hud->m_feverFocusLevelObj.empty()) SetAt(hud->m_feverFocusLevelObj, hud->m_feverFocusLevelObj.size() - 1, false);
      const platform::Ref<platform::PlayableDirector> fever = hud->m_doFeverPD;
      if (platform::PlayableDirector* d = fever.Get()) {
        d->Play();
        d->SetRootSpeed(1.5);
      }
      while (fever.Get() != nullptr && !fever->IsDestroyed() && fever->IsPlaying()) co_yield platform::WaitNextFrame{};
    }
  }
  // Reached without a HUD as well, since the caller waits for this bit and starts the fever from
  // the callback.
  if (done) done();
}

platform::Routine MatchTimeScoreView_FM_Start::co_procStartPD() {
  MatchTimeScoreView_FM_Main* main = m_mainView.Get();
  MatchTimeScore_MainUI_FM* ui = main != nullptr ? main->MainUI() : nullptr;
  if (ui == nullptr) co_return;
  if (OpalSoundManagerCore::IsExist() && ui->m_bgmClip.Get() != nullptr) {
    OpalSoundManagerCore::DInst()->PlayAudioByMusic(ui->m_bgmClip.Get());
  }
  if (MatchTimeScore_MissionUI_FM* mission = main->MissionUI(); mission != nullptr && mission->m_timeText.Get()) {
    // Fractions are cut off and minutes wrap at 60: 65.9 seconds shows 01:05, and 3600 would show
    // 00:00.
    const int whole = m_mode.Get() != nullptr ? static_cast<int>(m_mode->GetRemainTime()) : 0;
    mission->m_timeText->SetText(platform::Format("{0:D2}:{1:D2}", (whole / 60) % 60, whole % 60));
  }
  co_yield pomelo_screen::PlayAndWait(ui->m_startPD);
}
