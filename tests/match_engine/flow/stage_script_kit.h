#pragma once
// Stage scripts for the flow tests: the game's condition and decorator
// kinds in their least form, and a builder of script objects.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "match_engine/flow/features/match_subarea.h"
#include "match_engine/flow/turns/stage_condition.h"
#include "match_engine/flow/turns/stage_condition_kinds.h"
#include "match_engine/flow/turns/stage_decorator.h"
#include "match_engine/flow/turns/stage_decorator_kinds.h"
#include "platform/object/world.h"
#include "stage_kit.h"

namespace stage_kit {

// Broken bricks of one colour.
class TestBrickSumCond final : public MatchCondSum {
 public:
  MatchGoalKind GoalKind() const override { return MatchGoalKind::BRICK; }
  int UnitType() const override { return m_type; }
  int m_type = 0;
};

class TestGoalCond final : public MatchCondGoal {
 public:
  int GoalHash() const override { return m_hash; }
  int m_hash = 0;
};

// A brick of one colour settles in the cell.
class TestStayCond final : public MatchCondStay {
 public:
  int m_type = 0;

 protected:
  bool checkCondition(MatchBlock* block) override { return block != nullptr && block->UnitType() == m_type; }
};

// Bricks of one colour in every cell of an area.
class TestStayAreaCond final : public MatchCondStaySubarea {
 public:
  int Count() const override {
    const MatchSubarea* area = m_subArea.Get();
    return area != nullptr ? area->Count() : 0;
  }
  int m_type = 0;

 protected:
  bool checkCondition(MatchBlock* block) override { return block != nullptr && block->UnitType() == m_type; }
};

// Builds a brick of one colour on every point of its subarea, from the
// last point to the first, and is done at once.
class TestSubareaMaker final : public MatchDecoMaker {
 public:
  platform::Ref<MatchSubarea> m_subArea;
  int m_brickType = 0;
  std::vector<std::string>* trace = nullptr;

 protected:
  bool doAction() override {
    if (trace != nullptr) trace->push_back("action");
    const MatchSubarea* area = m_subArea.Get();
    auto* builder = dynamic_cast<TestBuilder*>(MatchUnitBuilderCore::Ext());
    if (area == nullptr || builder == nullptr) return true;
    const std::vector<CPoint>& points = area->AsReadOnly();
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
      builder->Build(*it, std::make_shared<CBrickSpawnInfo>(m_brickType, SpawnUnitFlag::NONE), false);
    }
    return true;
  }
};

// A maker whose work ends when the test says so.
class TestLaterMaker final : public MatchDecoMaker {
 public:
  void Finish() { notifyFinished(); }
  int actions = 0;

 protected:
  bool doAction() override {
    ++actions;
    return false;
  }
};

// A time-taking decorator that reports when the test says so.
class TestDecorator final : public MatchDecorator {
 public:
  void Finish() { notifyFinished(); }
  int passes = 0;
  int resets = 0;

 protected:
  void onPassed() override { ++passes; }
  void reset() override { ++resets; }
};

// An inactive script object; the caller adds its components, then
// activates it.
inline platform::GameObject& MakeScriptObject(platform::World& world, const std::string& name = "Script") {
  return world.CreateInactiveObject(name);
}

// A subarea on an object of its own.
inline MatchSubarea& MakeSubarea(platform::World& world, std::vector<CPoint> points,
                                 const std::string& name = "Subarea") {
  auto& area = world.AddComponent<MatchSubarea>(world.CreateObject(name));
  area.m_points = std::move(points);
  return area;
}

}  // namespace stage_kit
