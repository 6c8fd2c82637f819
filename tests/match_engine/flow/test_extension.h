/*
 * Stands in for a block's extension in tests: it counts down its hp on each hit and appends the
 * name of most calls it gets to one list, in order of arrival. Builders() supplies the factories
 * through which such extensions are made, so a test can read back both the remaining hp and the
 * sequence of calls.
 */
#pragma once
// An extension layer that absorbs hits until its hp runs out, and records
// what reaches it.
#include <memory>
#include <string>
#include <vector>

#include "match_engine/flow/block/block_records.h"
#include "match_engine/flow/stage/engine_state.h"

class TestExtension final : public IMatchExtension {
 public:
  TestExtension(int type, int hp) : m_type(type), m_hp(hp) {}

  int GoalHash() const override { return CGoalHashHelper::ToGoalHash(MatchGoalKind::EXTENSION, m_type); }
  std::uint32_t ExtBit() const override { return 1u << static_cast<std::uint32_t>(m_type); }
  // Returns true once the hp is used up; result becomes 1 only for a hit beyond that. With hp 2
  // the first hit gives false and 0, the second true and 0, a third true and 1.
  bool TakeDamage(const CDamageInfoPtr& /*dmg*/, int& result) override {
    calls.push_back("TakeDamage");
    --m_hp;
    result = m_hp < 0 ? 1 : 0;
    return m_hp <= 0;
  }
  void Cleanup() override { calls.push_back("Cleanup"); }
  void OnChangedTurnSwitch(bool on) override { calls.push_back(on ? "TurnON" : "TurnOFF"); }
  void PostMarking() override { calls.push_back("PostMarking"); }
  void PreClearMarking() override { calls.push_back("PreClearMarking"); }
  void DoGesture(int /*gesture*/) override { calls.push_back("Gesture"); }
  // Adds to the hp instead of replacing it, and leaves no entry in calls.
  void ChangeHP(int hp) override { m_hp += hp; }

  int HP() const { return m_hp; }
  std::vector<std::string> calls;

  // One builder per extension type 0..3.
  static std::vector<MatchExtensionBuilder> Builders() {
    std::vector<MatchExtensionBuilder> builders;
    for (int type = 0; type < 4; ++type) {
      // The type is captured by value, since the loop variable is gone when the builder runs.
      builders.emplace_back([type](MatchBlock* /*owner*/, int hp) -> std::shared_ptr<IMatchExtension> {
        return std::make_shared<TestExtension>(type, hp);
      });
    }
    return builders;
  }

 private:
  int m_type;
  int m_hp;
};
