/*
 * Drives the play screen of a turn-limited stage: setup stores the mode and starts loading the
 * figures, the prepare step fills the HUD and the mission panel, and from then on the mode's calls
 * update them. Methods that touch the HUD fetch its elements through hud() at the moment of the
 * call, and a missing element simply drops that part of the work. The three families share this
 * code and branch on m_family where they differ. Figures arrive asynchronously, so anything that
 * needs one must cope with its absence.
 */
#include "match/screens/views/match_regular_main_view.h"

#include <charconv>

#include "framework/app/media/animator_extensions.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/foundation/localization/localized_text.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/magic_sphere_manager.h"
#include "game/shell/pomelo_game.h"
#include "match/logic/match_assistant_helper.h"
#include "match/logic/match_game.h"
#include "match/logic/match_input.h"
#include "match/logic/pomelo_db.h"
#include "match/screens/hud/match_booster_bar.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/turns/match_camera.h"
#include "platform/core/random.h"
#include "platform/text/enum_traits.h"

namespace {
// Exclusive upper bound of the NPC kinds: 0 to 27 name a figure, while -1 or 28 means a regular
// stage has none.
constexpr int kNoNPC = 28;

// The skeleton view of a figure: on its first child, else on itself.
platform::SkeletonAnimation* FigureSkeleton(platform::GameObject& figure) {
  // A first child without a skeleton also falls through to the figure itself; null comes back when
  // neither carries one, so callers test the result.
  if (figure.ChildCount() > 0) {
    if (auto* view = figure.Child(0)->GetComponent<platform::SkeletonAnimation>()) return view;
  }
  return figure.GetComponent<platform::SkeletonAnimation>();
}
}  // namespace

std::string CMatchRegularMainViewCore::NPCPrefabAddress(const std::string& kindName) {
  return "Assets/Contents/Remote/Puzzle/Match/Prefabs/NPC/" + kindName;
}

void CMatchRegularMainViewCore::coreSetup(MatchTurnModeBase* mode) {
  m_mode = mode;
  if (m_family == MatchRegularFamily::WEEKLY_CHALLENGE) {
    MatchAssistant assistant = MatchAssistant::POMELO;
    if (PomeloGame::__IsExist()) {
      // A null stage pointer and stage data of another type both make the cast yield null, and the
      // default assistant stays.
      const auto* stage = dynamic_cast<const WeeklyChallengeStageData*>(PomeloGame::MyWeeklyChallengeInfo().stageData.get());
      if (stage != nullptr) assistant = stage->m_assistant;
    }
    // Weekly figures are keyed by the assistant's name, not by an NPC kind, yet they are looked up
    // in the same NPC folder.
    makeNPC(platform::EnumToString(assistant), CMatchAssistantHelper::ToSkillCutPrefabPath(assistant));
    return;
  }
  const int npc = MatchGame::m_npcKind;
  // A regular stage without an NPC loads no figure; the witch stages
  // always have their assistant.
  if (m_family == MatchRegularFamily::BASIC && (npc < 0 || npc >= kNoNPC)) return;
  const auto kind = static_cast<NPCKind>(npc);
  makeNPC(platform::EnumToString(kind),
          CMatchAssistantHelper::ToSkillCutPrefabPath(CMatchAssistantHelper::ToAssistant(kind)));
}

// Starts two independent loads, one for the NPC and one for the cut-in figure. Either can be
// absent or finish first, so neither callback relies on the other.
void CMatchRegularMainViewCore::makeNPC(const std::string& npcKey, const std::string& cutInAddress) {
  const platform::ContentService* content = platform::ContentService::Current();
  if (content == nullptr) return;
  // A figure the content does not carry is simply absent: the view goes on
  // without it and skips the cut-ins.
  const platform::Ref<platform::Component> self(&host());
  const std::string npcAddress = NPCPrefabAddress(npcKey);
  if (content->Catalog().Find(npcAddress) != nullptr) {
    OpalAutoAsync::SpawnAsync(npcAddress, [this, self](platform::GameObject* figure) {
      // The load can finish after the view is gone. Self must be tested before any member is
      // touched, because the captured this pointer cannot tell.
      if (self.Get() == nullptr || figure == nullptr) return;
      figure->SetActive(false);
      m_npcObj = figure;
      m_npcSkeletonUI = FigureSkeleton(*figure);
      if (auto* view = m_npcSkeletonUI.Get()) view->Initialize(false);
    });
  }
  if (content->Catalog().Find(cutInAddress) != nullptr) {
    // Goes through the same setter as a figure handed in from outside, so both end up hidden and
    // with their skeleton initialised.
    OpalAutoAsync::SpawnAsync(cutInAddress, [this, self](platform::GameObject* figure) {
      if (self.Get() == nullptr || figure == nullptr) return;
      SetSkillCutFigure(figure);
    });
  }
}

void CMatchRegularMainViewCore::SetSkillCutFigure(platform::GameObject* figure) {
  m_skillCutObj = figure;
  // Cleared first so that a null figure, or one without a skeleton, never leaves the previous
  // figure's skeleton paired with the new object.
  m_skillCutSkeletonUI = nullptr;
  if (figure == nullptr) return;
  figure->SetActive(false);
  m_skillCutSkeletonUI = FigureSkeleton(*figure);
  if (auto* view = m_skillCutSkeletonUI.Get()) view->Initialize(false);
}

// ---- prepare --------------------------------------------------------------------------------

void CMatchRegularMainViewCore::OnPrepareUI() {
  const HudRefs ui = hud();
  MatchTurnModeBase* mode = m_mode.Get();
  // Reads the count from the mode itself, which makes up for updates that came before the main
  // binder was there to show them.
  if (mode != nullptr) updateRemainTurn(mode->RemainTurn());
  setupGoalPieces(ui.goalPieces);
  if (m_family == MatchRegularFamily::BASIC && ui.stageText != nullptr && PomeloGame::__IsExist()) {
    // The stored stage counts from zero: a value of 0 is shown as 1.
    ui.stageText->SetText(std::to_string(PomeloGame::MyUserInfo().CurrentMatchStage + 1));
  }
  if (ui.optionBtn != nullptr && ui.optionPanel != nullptr) {
    // The listener keeps a Ref and not the raw pointer, since a click can come long after this
    // call, when the panel may be gone.
    const platform::Ref<MatchOption_UICtrl> panel(ui.optionPanel);
    ui.optionBtn->OnClick().AddListener([panel] {
      if (MatchOption_UICtrl* p = panel.Get()) p->Show();
    });
  }
  const MissionRefs intro = mission();
  if (intro.descText != nullptr) {
    const CMatchStageData* stage = MatchGame::StageData().get();
    if (m_family == MatchRegularFamily::WEEKLY_CHALLENGE && PomeloGame::__IsExist()) {
      stage = PomeloGame::MyWeeklyChallengeInfo().stageData.get();
    }
    // A description label without a LocalizedText component keeps the text it already has.
    if (stage != nullptr && intro.descText->GetGameObject().GetComponent<LocalizedText>() != nullptr) {
      LocalizedText_Helper::SetLocalizedText(*intro.descText, stage->m_desc);
    }
  }
  setupGoalPieces(intro.goalPieces);
  if (m_family == MatchRegularFamily::WEEKLY_CHALLENGE) {
    SetupScoreLevels();
    if (ui.scoreText != nullptr) ui.scoreText->SetText("0");
  }
  notifyOnPrepareUI();
}

void CMatchRegularMainViewCore::notifyOnPrepareUI() {
  // Counts prepare steps even when no callback is waiting, so it has to stay above the early
  // return.
  ++m_prepareCount;
  if (!m_onPrepareUI) return;
  // Raised once per stage load: a callback added later is never raised.
  const VoidDelegate<> callbacks = m_onPrepareUI;
  // Emptied before the call, so a callback that leads back here finds nothing to raise twice; the
  // local copy keeps the callbacks alive while they run.
  m_onPrepareUI = nullptr;
  callbacks();
}

// Matches pieces to goals by index. With 2 goals and 4 pieces, pieces 0 and 1 are set up and 2 and
// 3 are hidden; without a mode the goal count is 0 and all are hidden. Goals beyond the last piece
// are not shown.
void CMatchRegularMainViewCore::setupGoalPieces(const std::vector<platform::Ref<MatchGoalPiece_UICtrl>>* pieces) {
  if (pieces == nullptr || pieces->empty()) return;
  const MatchTurnModeBase* mode = m_mode.Get();
  const std::size_t goals = mode != nullptr ? mode->GoalTable().size() : 0;
  for (std::size_t i = 0; i < pieces->size(); ++i) {
    MatchGoalPiece_UICtrl* piece = (*pieces)[i].Get();
    if (piece == nullptr) continue;
    if (i < goals) {
      // Reading mode here needs no null test: a null mode gives zero goals, so this branch is not
      // reached.
      piece->Setup(*mode->GoalTable()[i]);
    } else {
      piece->GetGameObject().SetActive(false);
    }
  }
}

// ---- the mode's calls -----------------------------------------------------------------------

glm::vec3 CMatchRegularMainViewCore::GoalPosition() const {
  // The HUD point is in screen pixels; the projectiles fly on the board.
  if (platform::RectTransform* pos = hud().goalPos) return CMatchScreenSpace::ScreenToWorld(pos->WorldPosition());
  // Without a goal point in the HUD, projectiles still get a fixed target on the board.
  return {4.5f, 0.0f, 12.0f};
}

platform::RectTransform* CMatchRegularMainViewCore::LimitPosition() const {
  platform::Text* text = hud().limitText;
  return text != nullptr ? text->GetGameObject().GetComponent<platform::RectTransform>() : nullptr;
}

void CMatchRegularMainViewCore::updateRemainTurn(int count) {
  if (platform::Text* text = hud().limitText) text->SetText(std::to_string(count));
}

void CMatchRegularMainViewCore::UpdateGoalPiece(const CMatchRegularGoalData& goal) {
  const HudRefs ui = hud();
  const int i = goal.GoalIndex();
  // The goal's index is its place in the piece list; -1 or an index equal to the list's size is
  // ignored.
  if (ui.goalPieces == nullptr || i < 0 || i >= static_cast<int>(ui.goalPieces->size())) return;
  MatchGoalPiece_UICtrl* piece = (*ui.goalPieces)[static_cast<std::size_t>(i)].Get();
  // An inactive piece is one setupGoalPieces hid for lack of a goal, so it takes no updates.
  if (piece != nullptr && piece->GetGameObject().ActiveSelf()) piece->UpdateGoal(goal);
}

void CMatchRegularMainViewCore::OnReachedGoalProjectile(const CMatchRegularGoalData& goal) {
  const HudRefs ui = hud();
  const int i = goal.GoalIndex();
  if (ui.goalPieces == nullptr || i < 0 || i >= static_cast<int>(ui.goalPieces->size())) return;
  MatchGoalPiece_UICtrl* piece = (*ui.goalPieces)[static_cast<std::size_t>(i)].Get();
  // The goal serves only to find its piece here; unlike UpdateGoalPiece, no goal data is handed
  // on, and each call subtracts through the piece.
  if (piece != nullptr && piece->GetGameObject().ActiveSelf()) piece->SubtrackGoal();
}

void CMatchRegularMainViewCore::OnBoosterAction() {
  if (MatchBoosterActive_UICtrl* bar = hud().boosterPanel) bar->OnUsedBooster();
}

void CMatchRegularMainViewCore::StartShuffleUI(const VoidDelegate<>& callback) {
  platform::StartRoutine(host(), co_shuffle(callback));
}

// The callback is taken by value because the routine lives on after StartShuffleUI returns, when a
// reference could dangle.
platform::Routine CMatchRegularMainViewCore::co_shuffle(VoidDelegate<> callback) {
  const HudRefs ui = hud();
  // The HUD's raw pointers hold only for the moment they were read. Wrapped in Refs, they can be
  // asked again after each yielded frame.
  platform::Ref<platform::GameObject> panel(ui.shufflePanel);
  platform::Ref<platform::Animator> animator(ui.shuffleAnimator);
  if (platform::GameObject* p = panel.Get()) p->SetActive(true);
  if (platform::Animator* a = animator.Get()) {
    a->Play("Ani_Shuffle", 0, 0.0f);
    // If the animator disappears during the wait, the loop ends and the callback still runs. With
    // no animator at all, the panel goes on and off without a frame between and the callback
    // follows at once.
    while (animator.Get() != nullptr && !AnimatorExtensions::IsEndAnimation(*animator.Get(), "Ani_Shuffle")) {
      co_yield platform::WaitNextFrame{};
    }
  }
  if (platform::GameObject* p = panel.Get()) p->SetActive(false);
  if (callback) callback();
}

void CMatchRegularMainViewCore::showSkillCut(int which) {
  // No figure means no cut-in, even when the HUD has the controller for it; this covers a load
  // that is still running or found nothing.
  if (m_skillCutObj.Get() == nullptr) return;
  MatchSkillCutCtrl* cut = hud().skillCuts[which];
  if (cut == nullptr) return;
  // Runs on the view as host, which is why the view resets the cut-in's playing state when it is
  // destroyed.
  platform::StartRoutine(host(), cut->ShowSkillCut(m_skillCutObj, m_skillCutSkeletonUI));
}

// These numbers must match the slots hud() fills, 0 for the airplane to 5 for the assist; changing
// one side alone plays the wrong cut-in.
void CMatchRegularMainViewCore::ShowSkillCut_Airplane() { showSkillCut(0); }
void CMatchRegularMainViewCore::ShowSkillCut_Missile() { showSkillCut(1); }
void CMatchRegularMainViewCore::ShowSkillCut_Bomb() { showSkillCut(2); }
void CMatchRegularMainViewCore::ShowSkillCut_MirrorBall() { showSkillCut(3); }
void CMatchRegularMainViewCore::ShowSkillCut_Mix() { showSkillCut(4); }
void CMatchRegularMainViewCore::ShowSkillCut_Assist() { showSkillCut(5); }

// The witch stages spend spheres as the regular ones do: their character
// skills expect true only when a sphere was taken.
bool CMatchRegularMainViewCore::ConsumeMagicSpheres() {
  // Tested before Consume so that a cleared stage does not cost the player a sphere.
  if (__MODE_::IsCleared()) return false;
  if (!MagicSphereManager::__IsExist() || !MagicSphereManager::FW()->Consume()) return false;
  // Counted only after the sphere is taken. Missing play data skips the count but still returns
  // true, as the sphere is already spent.
  if (MatchGame::PlayData) ++MatchGame::PlayData->m_consumedMagicSpheres;
  return true;
}

void CMatchRegularMainViewCore::SetSceneLight(platform::GameObject* lightPanel) { m_light = lightPanel; }

void CMatchRegularMainViewCore::SetFocus(bool focus) {
  if (isHostDestroyed()) return;
  if (MatchCameraCore::IsExist()) MatchCameraCore::Inst()->GetGameObject().SetActive(focus);
  // The light is switched with the camera; it is held by Ref, so a light panel that is gone or was
  // never set is skipped.
  if (platform::GameObject* light = m_light.Get()) light->SetActive(focus);
}

void CMatchRegularMainViewCore::DoPassiveBooster(PointKind kind, std::vector<CPoint>* outCells) {
  if (m_family == MatchRegularFamily::WITCH) return;
  const std::uint32_t bits = MatchGame::m_boosterPassiveBits;
  std::vector<int> skills;
  if (kind == PointKind::BOOSTER_MIRROR_BALL) {
    skills = {static_cast<int>(MatchSkillType::MIRROR_BALL)};
  } else if (kind == PointKind::BOOSTER_BOMB_MISSILE) {
    // A result of 0 picks the horizontal missile and anything else the vertical one, so this
    // booster gives one bomb plus one missile.
    const bool horizontal = platform::Random::Range(0, 2) == 0;
    skills = {static_cast<int>(MatchSkillType::BOMB),
              static_cast<int>(horizontal ? MatchSkillType::H_MISSILE : MatchSkillType::V_MISSILE)};
  } else {
    // Other kinds leave before the mode is called and keep their bit.
    return;
  }
  if (MatchTurnModeBase* mode = m_mode.Get()) mode->OnPassiveBoosterAction(skills, outCells);
  // Clears only this kind's bit so the booster is not offered again: with a kind of value 3, bits
  // 1010 become 0010 in binary.
  MatchGame::m_boosterPassiveBits = bits & ~(1u << static_cast<int>(kind));
}

// ---- weekly score ---------------------------------------------------------------------------

void CMatchRegularMainViewCore::SetupScoreLevels() {
  const HudRefs ui = hud();
  if (ui.scoreLevelTexts == nullptr || !PomeloGame::__IsExist()) return;
  const std::string& levels = PomeloGame::MyWeeklyChallengeInfo().scoreLevels;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = levels.find(':', start);
    // For "10:25" the first pass takes 2 characters from 0, giving "10"; the second starts at 3,
    // finds no colon and takes the rest, "25". A trailing colon adds an empty last part.
    parts.push_back(levels.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  // A week's string with fewer levels than labels leaves the rest as they
  // stand (the server owes one part a label; a short one is logged).
  if (parts.size() < ui.scoreLevelTexts->size()) {
    OpalLog::Warning("[Opal] MatchRegularView_WeeklyChallenge_Main.SetupScoreLevels(): " +
                     std::to_string(parts.size()) + " score levels for " +
                     std::to_string(ui.scoreLevelTexts->size()) + " labels.");
  }
  // Bounded by both lists, so parts beyond the last label are dropped.
  for (std::size_t i = 0; i < ui.scoreLevelTexts->size() && i < parts.size(); ++i) {
    if (platform::Text* text = (*ui.scoreLevelTexts)[i].Get()) text->SetText(parts[i]);
  }
}

void CMatchRegularMainViewCore::UpdateScore(const std::string& score) {
  if (m_family != MatchRegularFamily::WEEKLY_CHALLENGE) return;
  const HudRefs ui = hud();
  if (ui.scoreText != nullptr) ui.scoreText->SetText(score);
  int value = 0;
  // Parses the leading digits for the slider, while the label shows the string as given: "1200"
  // sets 1200.
  const auto [end, error] = std::from_chars(score.data(), score.data() + score.size(), value);
  (void)end;
  // Text that does not start with a number, or a number too large for int, puts the slider at 0.
  if (error != std::errc{}) value = 0;
  if (ui.slider != nullptr) ui.slider->SetValue(value);
}

// ---- by view type ---------------------------------------------------------------------------

CMatchRegularMainViewCore* MainViewOfViewType(const char* caller) {
  // Without a default case, a compiler that warns about unhandled enum values can point here when
  // a view type is added.
  switch (MatchGame::ViewType()) {
    case MatchViewType::BASIC: return MatchRegularView_Basic_Main::Ext();
    case MatchViewType::WITCH: return MatchRegularView_Witch_Main::Ext();
    case MatchViewType::WEEKLY_CHALLENGE: return MatchRegularView_WeeklyChallenge_Main::Ext();
    case MatchViewType::FAVOR_MISSION: break;
  }
  // Reached by the break above; the caller's name in the message tells which operation asked, and
  // callers must handle the null that follows.
  OpalLog::Error(std::string("[Opal] ") + caller + ": not implemented for the view type FAVOR_MISSION!");
  return nullptr;
}
