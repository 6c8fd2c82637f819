#pragma once
// One goal's counter. The HUD, the mission intro and the fail popup each
// hold one per goal, so the counting and the reached marks live here once.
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

  // A goal already met at set-up shows its reached marks, not a 0.
  void Setup(const CMatchRegularGoalData& goal);
  void UpdateGoal(const CMatchRegularGoalData& goal);
  // Called as each goal flight lands; never counts below 0, since late
  // flights can land after the goal was met.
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
