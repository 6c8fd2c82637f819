/*
 * Shows the weekly score as a slider fill and lit medals. The controller's SetValue updates the
 * fill and then has the view find the highest level reached, both taking their thresholds from the
 * HUD's label texts on each call. Medal colour doubles as state: the medals start out in
 * grayColor, and a white one counts as already lit.
 */
#include "match/screens/hud/weekly_level_slider.h"

#include <charconv>

#include "framework/foundation/opal_log.h"
#include "match/screens/views/match_regular_main_view.h"

namespace {
// Compares the squared distance over all four channels, so alpha counts too; 1e-10 allows a
// distance of 1e-5. A missing medal counts as not white.
bool IsWhite(const platform::Image* medal) {
  if (medal == nullptr) return false;
  const glm::vec4 d = medal->Color() - glm::vec4(1.0f);
  return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < 1e-10f;
}
}  // namespace

int WeeklyLevelThreshold(int level) {
  const MatchRegularView_WeeklyChallenge_Main* view =
      MatchRegularView_WeeklyChallenge_Main::IsExist() ? MatchRegularView_WeeklyChallenge_Main::Ext() : nullptr;
  const MatchRegular_MainUI_WeeklyChallenge* ui = view != nullptr ? view->MainUI() : nullptr;
  if (ui == nullptr || level < 1 || level > static_cast<int>(ui->m_scoreLevelValueText.size())) return 0;
  const platform::Text* text = ui->m_scoreLevelValueText[static_cast<std::size_t>(level - 1)].Get();
  if (text == nullptr) return 0;
  const std::string& s = text->GetText();
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole label has to be one integer: "1200" gives 1200, while "1,200" stops at the comma and
  // gives 0, as do an empty text and a value too large for int.
  if (error != std::errc{} || end != s.data() + s.size()) {
    OpalLog::Warning("[Opal] WeeklyChallengeMatchLevelSliderController: score level " + std::to_string(level) +
                     " is not a number: \"" + s + "\".");
    return 0;
  }
  return value;
}

platform::Image* WeeklyChallengeMatchLevelSliderView::Medal(int level) const {
  switch (level) {
    case 1: return level1Medal.Get();
    case 2: return level2Medal.Get();
    case 3: return level3Medal.Get();
    case 4: return level4Medal.Get();
    default: return nullptr;
  }
}

platform::Animator* WeeklyChallengeMatchLevelSliderView::LevelAnimator(int level) const {
  switch (level) {
    case 1: return level1Animator.Get();
    case 2: return level2Animator.Get();
    case 3: return level3Animator.Get();
    case 4: return level4Animator.Get();
    default: return nullptr;
  }
}

void WeeklyChallengeMatchLevelSliderView::SetAllMedalDisable() {
  for (int level = 1; level <= 4; ++level) {
    if (platform::Image* medal = Medal(level)) medal->SetColor(grayColor);
  }
}

void WeeklyChallengeMatchLevelSliderView::SetSliderValue(float value) {
  if (platform::Image* slider = scoreSlider.Get()) slider->SetFillAmount(value);
}

// Searches from the top down: with thresholds 100, 200, 300 and 400, a score of 250 reaches level
// 2, and levels 2 and 1 get the trigger if medal 2 is not white yet.
void WeeklyChallengeMatchLevelSliderView::SetMedalStatus(int score) {
  int reached = 0;
  for (int level = 4; level >= 1; --level) {
    if (score >= WeeklyLevelThreshold(level)) {
      reached = level;
      break;
    }
  }
  if (reached == 0) return;
  MatchRegularView_WeeklyChallenge_Main* view =
      MatchRegularView_WeeklyChallenge_Main::IsExist() ? MatchRegularView_WeeklyChallenge_Main::Ext() : nullptr;
  if (reached == 4) {
    if (view != nullptr && view->alreadyTopLevel) return;
    if (!IsWhite(Medal(4))) {
      for (int level = 4; level >= 1; --level) {
        if (platform::Animator* animator = LevelAnimator(level)) animator->SetTrigger(triggerName);
      }
    }
    // Latched on the main view, so later scores at the top level return early whatever the medal's
    // colour.
    if (view != nullptr) view->alreadyTopLevel = true;
    return;
  }
  // Only the highest level reached is tested; the lower ones get the
  // trigger again with it.
  if (IsWhite(Medal(reached))) return;
  for (int level = reached; level >= 1; --level) {
    if (platform::Animator* animator = LevelAnimator(level)) animator->SetTrigger(triggerName);
  }
}

void WeeklyChallengeMatchLevelSliderController::OnEnable() {
  // OnEnable can run again when the object is re-enabled; the flag keeps that from wiping the
  // slider and medals.
  if (m_initialised) return;
  m_initialised = true;
  Initial();
}

void WeeklyChallengeMatchLevelSliderController::Initial() {
  if (WeeklyChallengeMatchLevelSliderView* v = view.Get()) {
    v->SetSliderValue(0.0f);
    v->SetAllMedalDisable();
  }
}

void WeeklyChallengeMatchLevelSliderController::SetValue(int score) {
  SetSlider(score);
  if (WeeklyChallengeMatchLevelSliderView* v = view.Get()) v->SetMedalStatus(score);
}

// A top threshold of 0 (missing or unreadable) leaves the slider empty
// rather than dividing by it.
void WeeklyChallengeMatchLevelSliderController::SetSlider(int score) {
  const int top = WeeklyLevelThreshold(4);
  if (WeeklyChallengeMatchLevelSliderView* v = view.Get()) {
    // The casts keep the fraction: 300 of 1200 gives 0.25, where integer division would give 0. A
    // score above the top passes a value over 1.
    v->SetSliderValue(top > 0 ? static_cast<float>(score) / static_cast<float>(top) : 0.0f);
  }
}
