/*
 * Takes a stage from its loaded scene to the first turn and tells its listeners once that the
 * opening is over. The first half waits for the scene and the board, plays an opening scene if one
 * is bound, shows the mission panel and starts the game logic. The second half begins with Play():
 * the held HUD timeline runs on, the assistant appears, and either the start tutorial takes over
 * or the boosters are placed. Callbacks and routines look their objects up again after a wait,
 * because the view, the mode or the HUD may have gone.
 */
#include "match/screens/views/regular_start_view.h"

#include <string>
#include <vector>

#include "framework/app/media/opal_sound_manager.h"
#include "framework/app/resources/opal_res.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/match_loader/queens_buff_table.h"
#include "game/shell/pomelo_game.h"
#include "match/logic/damage_fx.h"
#include "match/logic/match_assist.h"
#include "match/logic/match_block_maker.h"
#include "match/logic/match_game.h"
#include "match/logic/match_unit_template.h"
#include "match/logic/pomelo_logic.h"
#include "match/logic/pomelo_unit_res.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/text/format.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

namespace {

using pomelo_screen::Live;

// Takes the reference by value, so the routine's frame owns its copy across the waits. A director
// that is destroyed ends the wait just like one that has stopped playing.
platform::Routine WaitFor(platform::Ref<platform::PlayableDirector> director) {
  while (Live(director) != nullptr && director->IsPlaying()) co_yield platform::WaitNextFrame{};
}

// Waits until a task queued at the last settle level has run: the board
// stands still and every queued turn action and decorator has run.
platform::Routine WaitForLv4() {
  // Shared with the queued task, which may still run after this routine has been stopped.
  auto settled = std::make_shared<bool>(false);
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [settled] { *settled = true; });
  while (!*settled) co_yield platform::WaitNextFrame{};
}

void SetShown(platform::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

// Gives the first component that answers the assist contract, or null for a stage without an
// assistant.
IMatchAssist* AssistOn(platform::GameObject& object) {
  for (platform::Component* component : object.Components()) {
    if (auto* assist = dynamic_cast<IMatchAssist*>(component)) return assist;
  }
  return nullptr;
}

// Each kind has the bit at its own enum value: kind 3 is mask 8, so bits 10 (binary 1010) contain
// it and bits 4 do not. The value must lie within 0 to 31 for the shift to be defined.
bool HasBit(std::uint32_t bits, PointKind kind) { return (bits & (1u << static_cast<int>(kind))) != 0; }

}  // namespace

// ---- set-up -------------------------------------------------------------------------------------

void CMatchRegularStartViewCore::coreInitialize() {
  // The job may end after the view is gone, so the callback holds a reference that it checks. It
  // only sets a flag, which co_sceneJob() polls.
  const platform::Ref<platform::Component> self(&host());
  OpalSceneSYS::PushJobDone(VoidDelegate<SysJobStatus>([self](SysJobStatus) {
    if (auto* view = dynamic_cast<CMatchRegularStartViewCore*>(Live(self))) view->m_sceneJobDone = true;
  }));
  // The load only starts here; co_showBalloon() drives it to its end when the first icon is
  // needed.
  m_pointAtlasAsset = OpalRes::GetAssetT<platform::SpriteAtlas>(kPointAtlas);
}

void CMatchRegularStartViewCore::coreSetup(MatchTurnModeBase* mode) {
  m_mode = mode;
  platform::StartRoutine(host(), co_sceneJob());
}

void CMatchRegularStartViewCore::coreDisable() {
  removeTutorialListener();
  m_openingSceneMgr = nullptr;
}

void CMatchRegularStartViewCore::coreCleanup() {
  removeTutorialListener();
  if (m_pointAtlasAsset) m_pointAtlasAsset->Dispose();
  m_pointAtlasAsset.reset();
}

void CMatchRegularStartViewCore::BindWitchSceneMgr(platform::Component* mgr) { m_openingSceneMgr = mgr; }

void CMatchRegularStartViewCore::removeTutorialListener() {
  if (!m_tutorialListening) return;
  // The flag falls before the call, so the tutorial is told once even when disable and cleanup
  // both come through here.
  m_tutorialListening = false;
  if (IMatchStartTutorial* tutorial = IMatchStartTutorial::Get()) tutorial->RemoveListener(this);
}

void CMatchRegularStartViewCore::notifyFinishedStartView() {
  if (m_finished) return;
  // Both the tutorial path and the normal path may get here. The flag is set before the listeners
  // run, so a listener that leads back into this method cannot start a second round.
  m_finished = true;
  // The list is moved out first, so the calls run on a local copy and the member is empty by the
  // time they start.
  VoidDelegate<> listeners = std::move(m_listeners);
  m_listeners = nullptr;
  if (listeners) listeners();
}

// ---- the end of the scene job ---------------------------------------------------------------------

// The scene job has ended when the board is built as well: every template
// has placed its unit and every unit resource has loaded. A bound HUD is
// touched only after the main binder's prepare step.
platform::Routine CMatchRegularStartViewCore::co_sceneJob() {
  co_yield platform::WaitNextFrame{};
  // All three must hold in the same frame: the scene job has ended, no template still waits to
  // place its unit, and the unit resources are loaded.
  while (!m_sceneJobDone || MatchUnitTemplate::PendingCount() > 0 || !PomeloUnitRes::IsReady()) {
    co_yield platform::WaitNextFrame{};
  }
  co_yield platform::WaitNextFrame{};
  while (true) {
    CMatchRegularMainViewCore* main = mainView();
    // The wait is only for a main view with a bound HUD that has not been prepared yet; without a
    // main view or a HUD there is nothing to wait for.
    if (main == nullptr || main->PrepareCount() > 0 || !screen().hudBound) break;
    co_yield platform::WaitNextFrame{};
  }
  onSceneJobDone();
}

void CMatchRegularStartViewCore::onSceneJobDone() {
  platform::Component* mgr = Live(m_openingSceneMgr);
  auto* opening = dynamic_cast<IMatchOpeningScene*>(mgr);
  // A missing manager and one that is no opening scene both end up here, since the cast of a null
  // pointer is null. Only stages that expect an opening log it.
  if (opening == nullptr) {
    if (m_traits.alwaysOpening) OpalLog::Warning("[Opal] StartView.onSceneJobDone(): no opening scene, the intro plays at once.");
    playMissionPD();
    return;
  }
  // The main view loses focus for the length of the opening, and the callback gives it back. The
  // mission also starts only from that callback, so an opening scene has to call it when it ends.
  if (CMatchRegularMainViewCore* main = mainView()) main->SetFocus(false);
  const platform::Ref<platform::Component> self(&host());
  opening->Play(VoidDelegate<>([self] {
    auto* view = dynamic_cast<CMatchRegularStartViewCore*>(Live(self));
    if (view == nullptr) return;
    view->m_openingSceneMgr = nullptr;
    if (CMatchRegularMainViewCore* main = view->mainView()) main->SetFocus(true);
    view->playMissionPD();
  }));
}

void CMatchRegularStartViewCore::playMissionPD() {
  if (PomeloLogic* logic = PomeloLogic::Inst()) logic->DeployCamera();
  // The HUD holds the first frame of its show timeline until the board
  // has settled.
  if (platform::PlayableDirector* show = Live(screen().showPD)) {
    // The timeline is started and then frozen: it counts as playing, but a root speed of 0 keeps
    // it on its first frame. co_play() sets the speed to 1 and later waits for the end.
    show->Play();
    show->SetTime(0.0);
    show->Evaluate();
    show->SetRootSpeed(0.0);
  }
  platform::StartRoutine(host(), co_showMissionUI());
}

platform::Routine CMatchRegularStartViewCore::co_showMissionUI() {
  const Screen s = screen();
  if (OpalSoundManagerCore::IsExist() && s.bgm.Get() != nullptr) {
    OpalSoundManagerCore::DInst()->PlayAudioByMusic(s.bgm.Get());
  }
  SetShown(s.mission.Get(), true);
  // The steps run one after the other: the start timeline, the mystery box notice if the stage has
  // one and the user holds a box, then the end timeline. The panel is hidden only after the last
  // of them.
  co_yield pomelo_screen::ReplayAndWait(s.startPD);
  if (m_traits.mysteryBoxNotice && PomeloGame::__IsExist() && PomeloGame::MyUserInfo().MysteryBox) {
    co_yield pomelo_screen::ReplayAndWait(s.mysteryBoxPD);
  }
  co_yield pomelo_screen::ReplayAndWait(s.endPD);
  SetShown(s.mission.Get(), false);
  // The routine ends here; the view goes on when Play() is called.
  if (PomeloLogic* logic = PomeloLogic::Inst()) logic->StartGame();
}

// ---- after the mode's play --------------------------------------------------------------------------

void CMatchRegularStartViewCore::Play() {
  // The mode plays once per stage; a second call would place the boosters
  // again.
  if (++m_plays > 1) return;
  platform::StartRoutine(host(), co_play());
}

platform::Routine CMatchRegularStartViewCore::co_play() {
  // The HUD stays frozen until the board has settled, so its timeline does not run over pieces
  // that are still falling.
  co_yield WaitForLv4();
  if (platform::PlayableDirector* show = Live(screen().showPD)) show->SetRootSpeed(1.0);

  const platform::Ref<platform::Component> self(&host());
  IMatchAssist* assist = AssistOn(host().GetGameObject());
  // A checked reference, because the assistant is used again in callbacks that run after this
  // routine has moved on. Without an assistant it is simply empty.
  platform::Ref<platform::Component> assistRef(dynamic_cast<platform::Component*>(assist));
  if (assist != nullptr) {
    platform::Routine appear = assist->Appear(VoidDelegate<glm::vec3>([self, assistRef](glm::vec3 position) {
      auto* view = dynamic_cast<CMatchRegularStartViewCore*>(Live(self));
      auto* a = dynamic_cast<IMatchAssist*>(Live(assistRef));
      if (view == nullptr || a == nullptr || a->Skin() != MatchAssistantSkin::TURTLE) return;
      // The effect runs as a routine of its own, started in the middle of the appearance. Its
      // handle is kept so that the wait after the appearance can hold back the boosters until the
      // extra turns are counted.
      view->m_turtleCO = platform::StartRoutine(view->host(), view->co_procSkinEffectTurtle(position));
    }));
    co_yield std::move(appear);
    while (IsRunning(m_turtleCO)) co_yield platform::WaitNextFrame{};
  }
  // Waits for the rest of the HUD timeline released above, which may already have ended while the
  // assistant appeared.
  co_yield WaitFor(screen().showPD);

  if (m_traits.tutorial) {
    if (IMatchStartTutorial* tutorial = IMatchStartTutorial::Get()) {
      // The listener is added before the tutorial is asked to play, so a call made during
      // PlayStartMatch() is not missed. If the tutorial plays, this routine ends, and
      // OnTutorialPlay() and OnTutorialClose() do the rest.
      tutorial->AddListener(this);
      m_tutorialListening = true;
      if (tutorial->PlayStartMatch()) co_return;
      // No start-match step: a later step of the stage (a booster's first
      // use) must not run the close of this one.
      removeTutorialListener();
    }
  }
  co_yield co_procPassiveBooster();
  if (m_traits.queensBuff) co_yield co_procQueensBuff();

  // The boosters have just changed the board, so the hint, the greeting and the end of the opening
  // wait until it has settled again. The task holds checked references, since this routine is over
  // when it runs.
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [self, assistRef] {
    auto* view = dynamic_cast<CMatchRegularStartViewCore*>(Live(self));
    if (view == nullptr) return;
    if (MatchTurnModeBase* mode = Live(view->m_mode)) mode->CheckHint();
    if (auto* a = dynamic_cast<IMatchAssist*>(Live(assistRef))) a->PlayHello();
    view->notifyFinishedStartView();
  });
}

// ---- the tutorial path ------------------------------------------------------------------------------

void CMatchRegularStartViewCore::OnTutorialPlay() {
  // The mode takes turns while the tutorial guides the board.
  const platform::Ref<platform::Component> self(&host());
  // Tells the listeners before the boosters are placed. The call at the end of
  // co_onCloseTutorial() then finds m_finished set and does nothing.
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [self] {
    if (auto* view = dynamic_cast<CMatchRegularStartViewCore*>(Live(self))) view->notifyFinishedStartView();
  });
}

void CMatchRegularStartViewCore::OnTutorialClose() {
  if (!m_tutorialListening) return;
  // Only the first close: the listener goes once the boosters are placed.
  m_tutorialListening = false;
  platform::StartRoutine(host(), co_onCloseTutorial());
}

platform::Routine CMatchRegularStartViewCore::co_onCloseTutorial() {
  // Input stays locked from the close of the tutorial until the boosters are placed and the board
  // has settled, so no move can be made in between. ON and OFF have to stay paired.
  __LOGIC_::LockUserInput.ON();
  co_yield co_procPassiveBooster();
  if (m_traits.queensBuff) co_yield co_procQueensBuff();
  co_yield WaitForLv4();
  __LOGIC_::LockUserInput.OFF();
  if (MatchTurnModeBase* mode = Live(m_mode)) mode->CheckHint();
  // Removed directly and not through removeTutorialListener(), which would return at once because
  // OnTutorialClose() has already cleared the flag.
  if (IMatchStartTutorial* tutorial = IMatchStartTutorial::Get()) tutorial->RemoveListener(this);
  // A step whose scene never came closes without having played: the mode
  // is told here, or the stage would never take a turn.
  notifyFinishedStartView();
}

// ---- the boosters bought before the stage -------------------------------------------------------------

platform::Routine CMatchRegularStartViewCore::co_showBalloon(PointKind kind) {
  const platform::Ref<MatchBoosterBalloon_UICtrl> balloon = screen().balloon;
  if (Live(balloon) == nullptr) co_return;
  if (m_pointAtlasAsset) {
    // Drives the load by hand, one step a frame, and gives up after 600 frames, about 10 seconds
    // at 60 frames a second. A late atlas therefore delays the stage but cannot hold it for good.
    for (int i = 0; i < 600 && !m_pointAtlasAsset->IsDone(); ++i) {
      m_pointAtlasAsset->MoveNext();
      co_yield platform::WaitNextFrame{};
    }
  }
  const platform::SpriteAtlas* atlas = m_pointAtlasAsset ? m_pointAtlasAsset->Asset() : nullptr;
  platform::Sprite* icon = atlas != nullptr ? CPomeloUIHelper::GetPointIconSprite(*atlas, kind) : nullptr;
  // Looked up again, as the balloon may have gone during the load. Without an atlas it is still
  // shown, with a null icon.
  if (MatchBoosterBalloon_UICtrl* b = Live(balloon)) co_yield b->ShowCo(icon);
}

platform::Routine CMatchRegularStartViewCore::co_procPassiveBooster() {
  // Each bit stands for one booster bought, and they are handled in a fixed order, each balloon
  // ending before the next step. With no bits set nothing is shown and the caller goes straight
  // on.
  const std::uint32_t bits = MatchGame::m_boosterPassiveBits;
  if (bits == 0) co_return;
  if (HasBit(bits, PointKind::BOOSTER_MIRROR_BALL)) {
    if (MatchTurnModeBase* mode = Live(m_mode)) {
      mode->OnPassiveBoosterAction({static_cast<int>(MatchSkillType::MIRROR_BALL)}, nullptr);
    }
    co_yield co_showBalloon(PointKind::BOOSTER_MIRROR_BALL);
  }
  if (HasBit(bits, PointKind::BOOSTER_BOMB_MISSILE)) {
    if (MatchTurnModeBase* mode = Live(m_mode)) {
      // This one booster places two pieces, a bomb and a missile picked by RandMissile(), and
      // shows a single balloon for both.
      mode->OnPassiveBoosterAction({static_cast<int>(MatchSkillType::BOMB), CSpawnUnitDataHelper::RandMissile(0)},
                                   nullptr);
    }
    co_yield co_showBalloon(PointKind::BOOSTER_BOMB_MISSILE);
  }
  if (HasBit(MatchGame::m_boosterPassiveBits, PointKind::BOOSTER_AIRPLANE)) {
    // Here the order is turned round: the balloon and the cut scene come first, and the mode is
    // told only when both have ended.
    co_yield co_showBalloon(PointKind::BOOSTER_AIRPLANE);
    const CCutSceneBoosterAirplaneData cut = screen().airplaneCut;
    SetShown(Live(cut.m_panel), true);
    co_yield pomelo_screen::ReplayAndWait(cut.m_director);
    SetShown(Live(cut.m_panel), false);
    if (MatchTurnModeBase* mode = Live(m_mode)) mode->PassiveBoosterAirplaneOn();
  }
}

// ---- the turtle costume's extra turns -----------------------------------------------------------------

platform::Routine CMatchRegularStartViewCore::co_procSkinEffectTurtle(glm::vec3 startPos) {
  // The same lap and ready times that Launch() gets below, without its end delay. With a lap of
  // 0.75 and a ready time of 0.25 the count-up starts 1 second after the spawn step.
  const float delay = MatchGame::AirplaneLapTime + MatchGame::AirplaneReadyDelay;
  const Screen s = screen();
  auto* assist = dynamic_cast<MatchRegularAssistBase*>(AssistOn(host().GetGameObject()));
  // Needed only to name the projectile's template. Without it the shot is left out, and the turns
  // are still added after the same delay.
  const std::optional<MatchAssistant> assistant = assist != nullptr ? assist->Assistant() : std::nullopt;
  if (assistant) {
    const platform::Ref<platform::Text> target = s.limitText;
    const std::string address = platform::Format(kTurtleProjectile, CMatchAssistantHelper::NameOf(*assistant));
    // A shot whose template does not come is not seen; the turns still come.
    IOpalAsyncPtr spawn = OpalAutoAsync::SpawnAsyncT<MatchAssistRangerProjectile>(
        address, VoidDelegate<MatchAssistRangerProjectile*>([startPos, target](MatchAssistRangerProjectile* shot) {
          if (shot == nullptr) return;
          shot->Init(MatchGame::TurtleProjectilePathCurve, MatchGame::TurtleProjectileSpeedCurve);
          // The start point is the fallback target. If the limit text is still there, the shot
          // flies to its x and z; the height is the same constant at both ends, so the path stays
          // level.
          glm::vec3 to(startPos.x, kTurtleShotHeight, startPos.z);
          if (platform::Text* text = Live(target)) {
            const glm::vec3 at = text->GetGameObject().WorldPosition();
            to = {at.x, kTurtleShotHeight, at.z};
          }
          shot->Launch({startPos.x, kTurtleShotHeight, startPos.z}, to, 1.0f, MatchGame::AirplaneLapTime,
                       MatchGame::AirplaneReadyDelay, MatchGame::AirplaneEndDelay);
        }));
    co_yield spawn;
  }
  co_yield platform::WaitForSeconds{delay};
  MatchTurnModeBase* mode = Live(m_mode);
  if (mode == nullptr) co_return;
  // The text counts from this value: with 20 turns left and 3 to add it shows 21, 22 and 23, and
  // each step waits for its timeline. The mode's own count is read afresh at the end, so a change
  // made in the meantime is kept.
  const int before = mode->RemainTurn();
  const int added = MatchGame::AssistTurtleTurn;
  for (int i = 1; i <= added; ++i) {
    if (platform::Text* text = Live(s.limitText)) text->SetText(std::to_string(before + i));
    co_yield pomelo_screen::ReplayAndWait(s.addTurnPD);
  }
  // The mode's count changes only after the whole count-up.
  if (MatchTurnModeBase* m = Live(m_mode); m != nullptr && added > 0) m->SetRemainTurn(m->RemainTurn() + added);
}

// ---- the queen's buff ---------------------------------------------------------------------------------

platform::Routine CMatchRegularStartViewCore::co_procQueensBuff() {
  if (!PomeloGame::__IsExist() || !PomeloGame::IsAvailableQueensBuff()) co_return;
  // A copy taken before the cut scene, so the buff that is placed is the one that was checked
  // here, even if the user's record changes meanwhile.
  const CUserQueensBuffInfo info = PomeloGame::MyQueensBuffInfo();
  if (static_cast<int>(info.m_tier) <= 0) co_return;
  const CCutSceneQueensBuffData cut = screen().queensBuffCut;
  SetShown(Live(cut.m_panel), true);
  co_yield pomelo_screen::ReplayAndWait(cut.m_director);
  SetShown(Live(cut.m_panel), false);
  std::vector<int> skills;
  for (MatchSkillType type : CQueensBuffInfoHelper::MatchBuffList(info.m_type, info.m_tier)) {
    skills.push_back(static_cast<int>(type));
  }
  // The whole list goes to the mode in one call, after the cut scene has closed, and not skill by
  // skill.
  if (MatchTurnModeBase* mode = Live(m_mode)) mode->OnPassiveBoosterAction(skills, nullptr);
}
