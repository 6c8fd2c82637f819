#pragma once
// What a stage scene authors about its rule and what the board's fixtures
// tell the views: the turn limit and goals of `MatchRegularStageRule` (the
// shipped stage scenes carry it, the play modes read it), and the light
// panel the main views dim the board with.
#include <vector>

#include "match_engine/board/grid_unit.h"
#include "platform/object/object.h"
#include "platform/object/reflection.h"

// One goal of a stage: units of a kind and type to break.
struct CMatchGoalRule {
  MatchGoalKind m_kind = MatchGoalKind::BRICK;
  int m_type = 0;
  int m_count = 0;
  FIELDS(m_kind, m_type, m_count)
};

class MatchRegularStageRule : public platform::Component {
 public:
  int m_limit = 20;
  std::vector<CMatchGoalRule> m_goals;
  FIELDS(m_limit, m_goals)
};

// How the board's fixtures (match/units) reach the main view a layer above.
class IMatchSceneLightListener {
 public:
  virtual ~IMatchSceneLightListener() = default;
  // The stage scene's light panel; the main views dim the board with it.
  virtual void SetSceneLight(platform::GameObject* /*lightPanel*/) {}
};
