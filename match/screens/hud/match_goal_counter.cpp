/*
 * A goal piece keeps its remaining count in m_curGoal and shows either that number or the reached
 * marks. Setup establishes the whole display, and later changes from UpdateGoal or SubtrackGoal
 * pass through __updateGoal, which also replays the update timeline. The score piece only switches
 * its decorations.
 */
#include "match/screens/hud/match_goal_counter.h"

#include <exception>

#include "framework/app/resources/opal_res.h"
#include "match/logic/match_game.h"
#include "match/modes/regular_stage_data.h"
#include "platform/content/assets.h"
#include "ui/common/ui_helper.h"

namespace {
// The goal icons come from the stage theme's interface atlas, which the
// stage's loader has already loaded; without it the icon stays empty.
platform::Sprite* GoalIcon(const std::string& iconName) {
  const CMatchStageDataPtr& stage = MatchGame::StageData();
  // Without stage data the NORMAL theme's atlas is used.
  const std::string address = CPomeloUIHelper::GetThemeUISpriteAtlas(stage ? stage->m_theme : MatchThemeType::NORMAL);
  if (address.empty()) return nullptr;
  // A failed load that throws ends up as a null icon, so a missing atlas does not interrupt the
  // setup of the counter.
  try {
    const platform::SpriteAtlas* atlas = OpalRes::RMgr().GetAssetT<platform::SpriteAtlas>(address);
    return atlas != nullptr ? atlas->GetSprite(iconName) : nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}
}  // namespace

void MatchGoalPiece_UICtrl::Setup(const CMatchRegularGoalData& goal) {
  m_curGoal = goal.Count();
  if (platform::Image* image = m_Image.Get()) {
    platform::Sprite* icon = GoalIcon(goal.Goal().m_iconName);
    image->SetSprite(icon);
    // An icon the atlas does not have is left out rather than drawn blank.
    image->SetEnabled(icon != nullptr);
  }
  if (platform::Text* text = m_Text.Get()) {
    text->SetText(std::to_string(m_curGoal));
    text->GetGameObject().SetActive(m_curGoal != 0);
  }
  // Marks and number are set in both directions here, so a piece can be set up again for another
  // goal: a count of 3 shows "3" and hides the marks, 0 does the reverse.
  for (const platform::Ref<platform::Image>& mark : m_reachImg) {
    if (platform::Image* image = mark.Get()) image->GetGameObject().SetActive(m_curGoal == 0);
  }
  GetGameObject().SetActive(true);
}

void MatchGoalPiece_UICtrl::UpdateGoal(const CMatchRegularGoalData& goal) {
  m_curGoal = goal.Count();
  __updateGoal();
}

void MatchGoalPiece_UICtrl::SubtrackGoal() {
  // From 2, two calls give 1 and then 0, and the second brings up the marks. A third returns here,
  // so the timeline is not replayed either.
  if (m_curGoal <= 0) return;
  --m_curGoal;
  __updateGoal();
}

void MatchGoalPiece_UICtrl::__updateGoal() {
  if (platform::PlayableDirector* director = m_updateGoalPD.Get()) {
    // Rewinding and evaluating at 0 applies the opening pose before playing, so a change that
    // comes mid-animation restarts it from the beginning.
    director->SetTime(0.0);
    director->Evaluate();
    director->Play();
  }
  if (m_curGoal > 0) {
    if (platform::Text* text = m_Text.Get()) text->SetText(std::to_string(m_curGoal));
    return;
  }
  for (const platform::Ref<platform::Image>& mark : m_reachImg) {
    if (platform::Image* image = mark.Get()) image->GetGameObject().SetActive(true);
  }
  if (platform::Text* text = m_Text.Get()) text->GetGameObject().SetActive(false);
}

void MatchFMScorePiece_UICtrl::UpdateUI(bool isReached) {
  for (const platform::Ref<platform::GameObject>& deco : m_reachedDecos) {
    if (platform::GameObject* object = deco.Get()) object->SetActive(isReached);
  }
}
