#pragma once
// The goal counter shown once per goal on the HUD, the mission intro and
// the fail popup, and the score marker of the favour-mission HUD.
#include <vector>

#include "framework/app/core/opal_component.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/ui/graphic.h"

class CMatchRegularGoalData;

class MatchGoalPiece_UICtrl : public platform::Component {
 public:
  platform::Ref<platform::Image> m_Image;
  platform::Ref<platform::Text> m_Text;
  std::vector<platform::Ref<platform::Image>> m_reachImg;
  platform::Ref<platform::PlayableDirector> m_updateGoalPD;
  int m_curGoal = 0;
  FIELDS(m_Image, m_Text, m_reachImg, m_updateGoalPD, m_curGoal)

  // First display of a goal: icon, count (or the reached marks at 0), shown.
  void Setup(const CMatchRegularGoalData& goal);
  // Takes the goal's current count and refreshes.
  void UpdateGoal(const CMatchRegularGoalData& goal);
  // One less when a goal projectile lands; nothing at 0.
  void SubtrackGoal();

 private:
  void __updateGoal();
};

class MatchFMScorePiece_UICtrl : public platform::Component {
 public:
  std::vector<platform::Ref<platform::GameObject>> m_reachedDecos;
  FIELDS(m_reachedDecos)

  void UpdateUI(bool isReached);
};
