/*
 * Turns calls from the time score mode into HUD changes, and brings the mission character and the
 * player's avatar into the stage. Set-up finds the mode, hooks the start view and starts loading
 * both figures, which may arrive many frames later. OnPrepareUI then builds the combo pools,
 * writes the first clock and counter values and, as its last step, tells the waiting views. Before
 * that step there are no pools, so a combo call is rejected with an error. Callbacks and routines
 * hold weak-style references and look objects up again after a wait, because the view or the HUD
 * can go in between.
 */
#include "match/screens/views/favor_mission_main_view.h"

#include "platform/world/camera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "framework/app/media/animator_extensions.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/foundation/opal_log.h"
#include "match/logic/match_game.h"
#include "match/logic/match_input.h"
#include "match/modes/regular_stage_data.h"
#include "match/screens/views/match_regular_main_view.h"
#include "match_engine/flow/turns/match_camera.h"
#include "platform/content/content_service.h"
#include "platform/core/clock.h"
#include "platform/text/enum_traits.h"
#include "ui/common/screen_ops.h"

namespace {

// Pads to two digits but does not cut: 7 gives "07" and 123 gives "123". The buffer has room for
// the longest 64-bit number with its sign.
std::string TwoDigits(long long n) {
  char text[24];
  std::snprintf(text, sizeof text, "%02lld", n);
  return text;
}

void SetText(const platform::Ref<platform::Text>& ref, const std::string& text) {
  if (platform::Text* t = ref.Get()) t->SetText(text);
}

// The clamp covers ratios above one, such as the over-time bar when more than twice the base time
// is left.
void SetFill(const platform::Ref<platform::Image>& ref, float amount) {
  if (platform::Image* image = ref.Get()) image->SetFillAmount(std::clamp(amount, 0.0f, 1.0f));
}

void SetActive(const platform::Ref<platform::GameObject>& ref, bool on) {
  if (platform::GameObject* o = ref.Get()) o->SetActive(on);
}

// The handle is cleared even when the routine had already ended, so no later call acts on a
// finished routine.
void Stop(platform::RoutineHandle& handle) {
  if (IsRunning(handle)) platform::StopRoutine(handle);
  handle = {};
}

// The skeleton view of a figure: on its first child, else on itself.
platform::SkeletonAnimation* FigureSkeleton(platform::GameObject& figure) {
  if (figure.ChildCount() > 0) {
    if (auto* view = figure.Child(0)->GetComponent<platform::SkeletonAnimation>()) return view;
  }
  return figure.GetComponent<platform::SkeletonAnimation>();
}

}  // namespace

CRemainTimeTexts RemainTimeTexts(float seconds) {
  // Written as a negated comparison so that NaN, like zero and negative time, gives the all-zero
  // clock instead of reaching the integer cast.
  if (!(seconds > 0.0f)) return {"00", "00", "00"};
  // Rounded up to whole milliseconds, so the clock never shows less time
  // than is left.
  const auto ms = static_cast<long long>(std::ceil(static_cast<double>(seconds) * 1000.0));
  // 83.5 seconds is 83500 ms: 83500 / 60000 is 1 minute, 83 % 60 is 23 seconds and 500 / 10 is 50,
  // so the texts read "01", "23", "50". Minutes wrap at the hour, so 3600 seconds reads all "00".
  return {TwoDigits((ms / 60000) % 60), TwoDigits((ms / 1000) % 60), TwoDigits((ms % 1000) / 10)};
}

// ---- set-up ----------------------------------------------------------------------------------

void MatchTimeScoreView_FM_Main::setup() {
  // The mode must sit on the same game object. Without it the view still works, taking its limits
  // from the loaded configuration.
  m_mode = GetGameObject().GetComponent<MatchTimeScoreMode>();
  const platform::Ref<MatchTimeScoreView_FM_Main> self(this);
  for (platform::Component* component : GetGameObject().Components()) {
    // Only the first component with this interface is hooked; the loop ends there.
    if (auto* start = dynamic_cast<IMatchModeViewStart*>(component)) {
      start->PushFinishedStartView(VoidDelegate<>([self] {
        if (MatchTimeScoreView_FM_Main* view = self.Get()) view->onFinishedStartView();
      }));
      break;
    }
  }
  const int npc = MatchGame::m_npcKind;
  const platform::ContentService* content = platform::ContentService::Current();
  // The range check comes before the cast to NPCKind: valid kinds are 0 to 27, and kNoNPC (28)
  // stands for no character.
  if (npc >= 0 && npc < kNoNPC && content != nullptr) {
    // The favour stage names the template file, extension included.
    const std::string address =
        CMatchRegularMainViewCore::NPCPrefabAddress(platform::EnumToString(static_cast<NPCKind>(npc))) + ".prefab";
    // A figure the content does not carry is simply absent; the result
    // popup then shows the score without it.
    if (content->Catalog().Find(address) != nullptr) {
      OpalAutoAsync::SpawnAsync(address, [self](platform::GameObject* figure) {
        MatchTimeScoreView_FM_Main* view = self.Get();
        if (view == nullptr || view->IsDestroyed()) {
          // The load can finish after the view has gone. No one is left to take the figure then,
          // so it is destroyed here.
          if (figure != nullptr) OpalAutoExtension::AutoDestroy(*figure);
          return;
        }
        view->SetNPCFigure(figure);
      });
    }
  }
  if (FavorMissionAvatarHooks::__Spawn) platform::StartRoutine(*this, co_loadAvatar());
}

// The match camera may come up after the view: the avatar waits for it a
// while, then stands before the stage's main camera.
platform::Routine MatchTimeScoreView_FM_Main::co_loadAvatar() {
  // A limit in frames, about two seconds at 60 frames per second. After it the routine goes on
  // with the stage's main camera, or gives up when there is none.
  constexpr int kMaxWaitFrames = 120;
  for (int frame = 0; frame < kMaxWaitFrames; ++frame) {
    if (MatchCameraCore::IsExist() && MatchCameraCore::Inst()->Main() != nullptr) break;
    co_yield platform::WaitNextFrame{};
  }
  platform::GameObject* eye = nullptr;
  if (MatchCameraCore::IsExist() && MatchCameraCore::Inst()->Main() != nullptr) {
    eye = &MatchCameraCore::Inst()->Main()->GetGameObject();
  } else if (platform::Camera* main = platform::Camera::Main()) {
    eye = &main->GetGameObject();
  }
  // The hook is tested a second time because frames have passed since set-up looked at it.
  if (!FavorMissionAvatarHooks::__Spawn || eye == nullptr) co_return;
  const platform::Ref<MatchTimeScoreView_FM_Main> self(this);
  FavorMissionAvatarHooks::__Spawn(*eye, [self](platform::GameObject* avatar) {
    MatchTimeScoreView_FM_Main* view = self.Get();
    if (view == nullptr || view->IsDestroyed() || avatar == nullptr) return;
    view->m_avatar = avatar;
    // Placing is a routine of its own because the HUD binder, which supplies the position, may not
    // have handed itself over yet.
    platform::StartRoutine(*view, view->co_placeAvatar());
  });
}

// Replaces the references only; a figure set earlier is not destroyed by this call. Null clears
// both the figure and its skeleton view.
void MatchTimeScoreView_FM_Main::SetNPCFigure(platform::GameObject* figure) {
  m_npcObj = figure;
  m_npcSkeletonUI = nullptr;
  if (figure == nullptr) return;
  // Stays hidden during play; the result popup activates it once it has a place there.
  figure->SetActive(false);
  m_npcSkeletonUI = FigureSkeleton(*figure);
  if (platform::SkeletonAnimation* view = m_npcSkeletonUI.Get()) view->Initialize(false);
}

// The avatar stands in front of the match camera once the HUD says where.
platform::Routine MatchTimeScoreView_FM_Main::co_placeAvatar() {
  while (m_mainUI.Get() == nullptr) co_yield platform::WaitNextFrame{};
  // Read only after the wait, since the avatar may have been destroyed while the HUD was still
  // missing.
  platform::GameObject* avatar = m_avatar.Get();
  if (avatar == nullptr) co_return;
  avatar->GetTransform().localScale = glm::vec3(3.0f);
  glm::vec3 at{0.0f, 150.0f, 0.0f};
  if (platform::RectTransform* pos = m_mainUI->m_playerPos.Get()) {
    // The HUD point is in screen pixels; the avatar stands in the world.
    const glm::vec3 world = CMatchScreenSpace::ScreenToWorld(pos->WorldPosition());
    // The y of the converted point is dropped, so the avatar keeps the same height wherever the
    // HUD point lies. With no HUD point it stands at x = 0, z = 0.
    at = {world.x, 150.0f, world.z};
  }
  avatar->SetWorldPosition(at);
  // A half turn about the vertical axis.
  avatar->GetTransform().localRotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f));
}

void MatchTimeScoreView_FM_Main::onCleanup() {
  Stop(m_chargedCO);
  Stop(m_spawnedTouchBombCO);
}

void MatchTimeScoreView_FM_Main::Cleanup() {
  // After this NPCObj() gives null, so a second call has nothing to destroy.
  if (platform::GameObject* figure = m_npcObj.Get()) OpalAutoExtension::AutoDestroy(*figure);
  m_npcObj = nullptr;
  m_npcSkeletonUI = nullptr;
}

// ---- prepare ---------------------------------------------------------------------------------

void MatchTimeScoreView_FM_Main::OnPrepareUI() {
  // The notice to the other views must stay last: their callbacks may then rely on bound texts and
  // pools being filled.
  MatchTimeScore_MainUI_FM* ui = m_mainUI.Get();
  m_comboPool.clear();
  if (ui != nullptr) {
    for (const auto& prefab : ui->m_comboPrefab) {
      auto pool = std::make_unique<COpalObjectPoolT<MatchMatchingCombo_UICtrl>>();
      pool->SetOwner(&GetGameObject());
      if (MatchMatchingCombo_UICtrl* p = prefab.Get()) {
        pool->SetPrefab(p);
        pool->Capacity(1);
      }
      // A pool is added even for an empty template, so that a pool's index always equals its
      // template's index. Skipping one would shift the later levels to the wrong counter.
      m_comboPool.push_back(std::move(pool));
    }
  }
  // With stage data of another type the base time keeps its value, 0 at the start, and the bars
  // are then left alone.
  if (const auto* stage = dynamic_cast<const CMatchTimeScoreStageData*>(MatchGame::StageData().get())) {
    m_baseRemainTime = static_cast<float>(stage->m_goalSec);
  }
  updateRemainTimeUI(m_baseRemainTime);
  const int bombEvery = m_mode.Get() != nullptr ? m_mode->Config().SPAWN_BOMB_COUNT
                                                  : MatchTimeScoreConfig::Loaded().SPAWN_BOMB_COUNT;
  updateAssistText(bombEvery);
  if (ui != nullptr && ui->m_optionBtn.Get() != nullptr && ui->m_optionPanel.Get() != nullptr) {
    // The listener keeps its own reference to the panel, so it does not depend on the HUD pointer
    // of this call.
    const platform::Ref<MatchOption_UICtrl> panel = ui->m_optionPanel;
    ui->m_optionBtn->OnClick().AddListener([panel] {
      if (MatchOption_UICtrl* p = panel.Get()) p->Show();
    });
  }
  notifyOnPrepareUI();
}

void MatchTimeScoreView_FM_Main::notifyOnPrepareUI() {
  if (!m_onPrepareUI) return;
  // Raised once per stage load: a callback added later is never raised.
  const VoidDelegate<> callbacks = m_onPrepareUI;
  // Cleared before the callbacks run, so one that leads back here finds nothing left to raise.
  m_onPrepareUI = nullptr;
  callbacks();
}

COpalObjectPoolT<MatchMatchingCombo_UICtrl>* MatchTimeScoreView_FM_Main::ComboPool(std::size_t index) const {
  // An index past the end gives null instead of failing, which also covers the time before the
  // prepare step.
  return index < m_comboPool.size() ? m_comboPool[index].get() : nullptr;
}

// ---- the clock -------------------------------------------------------------------------------

void MatchTimeScoreView_FM_Main::onFinishedStartView() {
  // The prepare step showed the stage's base time; from here the clock shows what the mode really
  // has left.
  if (MatchTimeScoreMode* mode = m_mode.Get()) updateRemainTimeUI(mode->GetRemainTime());
}

void MatchTimeScoreView_FM_Main::updateRemainTimeUI(float seconds) {
  MatchTimeScore_MainUI_FM* ui = m_mainUI.Get();
  if (ui == nullptr) return;
  const CRemainTimeTexts texts = RemainTimeTexts(seconds);
  SetText(ui->m_remainMinText, texts.minutes);
  SetText(ui->m_remainSecText, texts.seconds);
  SetText(ui->m_remainMSText, texts.hundredths);
  // The texts are already written at this point. A base time of zero has no usable ratio, so the
  // division is not reached.
  if (!(seconds > 0.0f) || !(m_baseRemainTime > 0.0f)) return;
  // With a base of 60, 45 seconds left fills the main bar to 0.75 and empties the over-time bar,
  // while 75 seconds fills the over-time bar to 75 / 60 - 1 = 0.25.
  if (m_baseRemainTime >= seconds) {
    SetFill(ui->m_remainProgess, seconds / m_baseRemainTime);
    SetFill(ui->m_remainProgessOver, 0.0f);
  } else {
    SetFill(ui->m_remainProgessOver, seconds / m_baseRemainTime - 1.0f);
  }
}

void MatchTimeScoreView_FM_Main::UpdateRemainTime(float sec) {
  MatchTimeScore_MainUI_FM* ui = m_mainUI.Get();
  const float warning = m_mode.Get() != nullptr ? m_mode->Config().WARNING_SEC : MatchTimeScoreConfig::Loaded().WARNING_SEC;
  // The flag makes the warning start once although the clock is updated again and again.
  // StopTimeoutWarning clears it, after which the warning can start anew.
  if (!m_timeoutWarning && sec <= warning) {
    m_timeoutWarning = true;
    if (ui != nullptr) {
      SetActive(ui->m_timeoutWarning.m_panel, true);
      if (platform::PlayableDirector* d = ui->m_timeoutWarning.m_director.Get()) d->Play();
    }
  }
  updateRemainTimeUI(sec);
}

void MatchTimeScoreView_FM_Main::StopTimeoutWarning() {
  // Cleared before the HUD is looked up, so the state is right even when no HUD was bound.
  m_timeoutWarning = false;
  MatchTimeScore_MainUI_FM* ui = m_mainUI.Get();
  if (ui == nullptr) return;
  if (platform::PlayableDirector* d = ui->m_timeoutWarning.m_director.Get()) d->Stop();
  SetActive(ui->m_timeoutWarning.m_panel, false);
}

platform::RoutineHandle MatchTimeScoreView_FM_Main::PlayUpdateRemainTimeAnim(float baseTime, float addTime,
                                                                             float animLength, VoidDelegate<> done) {
  // A caller that stops the returned routine before its end also prevents `done` from running.
  return platform::StartRoutine(*this, co_updateRemainTimeAnim(baseTime, addTime, animLength, std::move(done)));
}

platform::Routine MatchTimeScoreView_FM_Main::co_updateRemainTimeAnim(float baseTime, float addTime, float animLength,
                                                                      VoidDelegate<> done) {
  const float target = baseTime + addTime;
  float shown = baseTime;
  // Without a length or added time the count-up is skipped, which also avoids dividing by zero;
  // the final time is still shown and `done` still runs.
  if (animLength > 0.0f && addTime > 0.0f) {
    // Clock seconds per real second: 10 seconds added over 2 gives 5, so a frame of 0.1 seconds
    // moves the clock by 0.5.
    const float step = addTime / animLength;
    while (shown < target) {
      shown += step * static_cast<float>(platform::Time::DeltaTime());
      updateRemainTimeUI(shown);
      co_yield platform::WaitNextFrame{};
    }
  }
  // The last frame can overshoot the target, so the exact value is written once more.
  updateRemainTimeUI(target);
  if (done) done();
}

// ---- assist counter --------------------------------------------------------------------------

void MatchTimeScoreView_FM_Main::updateAssistText(int n) {
  if (MatchTimeScore_MainUI_FM* ui = m_mainUI.Get()) SetText(ui->m_assistGoalText, TwoDigits(n));
}

void MatchTimeScoreView_FM_Main::UpdateAssistCountText(int remaining) {
  updateAssistText(remaining);
  // The running charge is ended first, so that two routines never wait on the same timeline.
  Stop(m_chargedCO);
  m_chargedCO = platform::StartRoutine(*this, co_charge());
}

platform::Routine MatchTimeScoreView_FM_Main::co_charge() {
  if (MatchTimeScore_MainUI_FM* ui = m_mainUI.Get()) {
    // A charge that restarts plays its timeline from the start again.
    if (platform::PlayableDirector* d = ui->m_chargePD.Get()) d->Stop();
    co_yield pomelo_screen::PlayAndWait(ui->m_chargePD);
  }
  m_chargedCO = {};
}

void MatchTimeScoreView_FM_Main::OnActivatedAssist() {
  const int bombEvery = m_mode.Get() != nullptr ? m_mode->Config().SPAWN_BOMB_COUNT
                                                  : MatchTimeScoreConfig::Loaded().SPAWN_BOMB_COUNT;
  // The counter returns to the full number of bricks for the next touch bomb, ahead of the
  // animation.
  updateAssistText(bombEvery);
  Stop(m_spawnedTouchBombCO);
  m_spawnedTouchBombCO = platform::StartRoutine(*this, co_touchBomb());
}

platform::Routine MatchTimeScoreView_FM_Main::co_touchBomb() {
  MatchTimeScore_MainUI_FM* ui = m_mainUI.Get();
  if (ui == nullptr) co_return;
  // Taken before the first wait, because the HUD may be gone by the time the start timeline ends.
  const platform::Ref<platform::PlayableDirector> end = ui->m_actionEndPD;
  co_yield pomelo_screen::PlayAndWait(ui->m_actionStartPD);
  co_yield pomelo_screen::PlayAndWait(end);
}

glm::vec3 MatchTimeScoreView_FM_Main::TouchBombStartPos() const {
  const MatchTimeScore_MainUI_FM* ui = m_mainUI.Get();
  if (ui != nullptr && ui->m_assistProjectilPos.Get() != nullptr) {
    return CMatchScreenSpace::ScreenToWorld(ui->m_assistProjectilPos->WorldPosition());
  }
  // Without a HUD or a start point the bomb starts from the world origin.
  return {};
}

// ---- fever gauge -----------------------------------------------------------------------------

void MatchTimeScoreView_FM_Main::setFeverSegment(std::size_t index, bool on) {
  const MatchTimeScore_MainUI_FM* ui = m_mainUI.Get();
  // Counts beyond the number of segments are ignored, so a gauge shorter than the mode's count
  // does no harm.
  if (ui != nullptr && index < ui->m_feverLevelObj.size()) SetActive(ui->m_feverLevelObj[index], on);
}

void MatchTimeScoreView_FM_Main::setFeverFocus(std::size_t index, bool on) {
  const MatchTimeScore_MainUI_FM* ui = m_mainUI.Get();
  if (ui != nullptr && index < ui->m_feverFocusLevelObj.size()) SetActive(ui->m_feverFocusLevelObj[index], on);
}

void MatchTimeScoreView_FM_Main::UpdateFeverCount(int count) {
  if (count < 1) return;
  // The count starts at 1 and the lists at 0: count 3 lights segment 2 and moves the focus from 1
  // to 2, leaving segments 0 and 1 lit.
  const auto i = static_cast<std::size_t>(count - 1);
  setFeverSegment(i, true);
  setFeverFocus(i, true);
  // Count 1 has no earlier segment; without this test i - 1 would wrap round to a huge index.
  if (count >= 2) setFeverFocus(i - 1, false);
}

void MatchTimeScoreView_FM_Main::OnDoFever() {
  MatchTimeScore_MainUI_FM* ui = m_mainUI.Get();
  if (ui == nullptr) return;
  // Only the focus mark goes out; the lit segments stay until the gauge is reset.
  if (!ui->m_feverFocusLevelObj.empty()) setFeverFocus(ui->m_feverFocusLevelObj.size() - 1, false);
  if (platform::PlayableDirector* d = ui->m_doFeverPD.Get()) d->Play();
}

void MatchTimeScoreView_FM_Main::ResetFeverCombo() {
  const MatchTimeScore_MainUI_FM* ui = m_mainUI.Get();
  if (ui == nullptr) return;
  // Tests before it decrements, so an empty list is left at once and the unsigned index cannot run
  // below zero. Three segments are cleared in the order 2, 1, 0.
  for (std::size_t i = ui->m_feverLevelObj.size(); i-- > 0;) {
    setFeverSegment(i, false);
    setFeverFocus(i, false);
  }
}

void MatchTimeScoreView_FM_Main::FeverTimeout() {
  MatchTimeScore_MainUI_FM* ui = m_mainUI.Get();
  if (ui == nullptr) return;
  // The fever timeline is stopped before the segments go dark, then the time-out timeline plays.
  // The success and fail views also call this when a match ends, whether or not a fever is
  // running.
  if (platform::PlayableDirector* d = ui->m_doFeverPD.Get()) d->Stop();
  ResetFeverCombo();
  if (platform::PlayableDirector* d = ui->m_feverTimeOutPD.Get()) d->Play();
}

// ---- combos and shuffle ----------------------------------------------------------------------

void MatchTimeScoreView_FM_Main::UpdateComboUI(int combo, int level, const glm::vec3& worldPosition) {
  // Combo 1 at level 0 uses template 0, combo 2 at level 0 uses template 1, and combo 5 at level 2
  // uses template 3. A level below -1 gives a negative index, which is turned into "no pool"
  // before the unsigned cast.
  const int index = combo == 1 && level == 0 ? 0 : level + 1;
  COpalObjectPoolT<MatchMatchingCombo_UICtrl>* pool = index >= 0 ? ComboPool(static_cast<std::size_t>(index)) : nullptr;
  if (pool == nullptr) {
    OpalLog::Error("[Opal] MatchTimeScoreView_FM_Main.UpdateComboUI(): Reject, no combo counter for level " +
                   std::to_string(level) + "!");
    return;
  }
  MatchMatchingCombo_UICtrl* counter = pool->Assign();
  if (counter == nullptr) return;
  // The pools go with this view; a counter still playing then has none to return to.
  const platform::Ref<MatchTimeScoreView_FM_Main> self(this);
  // Remembers which pool lent the counter, so that it goes back to the same one when its animation
  // reports the end.
  const auto slot = static_cast<std::size_t>(index);
  counter->SetData(combo, worldPosition, VoidDelegate<MatchMatchingCombo_UICtrl*>([self, slot](MatchMatchingCombo_UICtrl* c) {
                     MatchTimeScoreView_FM_Main* view = self.Get();
                     if (c == nullptr || view == nullptr || view->IsDestroyed()) return;
                     if (auto* p = view->ComboPool(slot)) p->Release(c);
                   }));
}

void MatchTimeScoreView_FM_Main::StartShuffleUI(const VoidDelegate<>& callback) {
  platform::StartRoutine(*this, co_shuffle(callback));
}

platform::Routine MatchTimeScoreView_FM_Main::co_shuffle(VoidDelegate<> callback) {
  MatchTimeScore_MainUI_FM* ui = m_mainUI.Get();
  if (ui != nullptr) {
    // Own references, because the HUD may be destroyed during the wait below.
    const platform::Ref<platform::GameObject> panel = ui->m_shufflePanel;
    const platform::Ref<platform::Animator> animator = ui->m_shuffleAnimator;
    SetActive(panel, true);
    if (platform::Animator* a = animator.Get()) {
      a->Play("Ani_Shuffle", 0, 0.0f);
      // The animator is looked up again each frame; if it goes away the wait ends instead of
      // hanging.
      while (animator.Get() != nullptr && !AnimatorExtensions::IsEndAnimation(*animator.Get(), "Ani_Shuffle")) {
        co_yield platform::WaitNextFrame{};
      }
    }
    SetActive(panel, false);
  }
  // Runs even when there was no HUD or animator to show, so the caller's flow continues either
  // way.
  if (callback) callback();
}
