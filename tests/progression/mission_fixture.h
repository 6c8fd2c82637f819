#pragma once
// The game's framework object with the mission tracker over a small mission
// table of the test's own: daily 1001 (login, goal 1), 1002 (airplane
// boosters used, goal 5), 1003 (login, goal 1) and 1004 (airplane boosters,
// goal 5); weekly 2001 (login,
// goal 3) and 2002 (gold gained, goal 10); the roulette event's daily 3001
// (stars, goal 4), 3002 (login, goal 1) and 3003 (stars, goal 4);
// achievement 4001 (stars, levels 1 and 2 with goals 10 and 50); and rows
// naming conditions 0 and 37, which no mission may use.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/shell/pomelo_game.h"
#include "game/shell/user_activity_trigger.h"
#include "net/protocol/protocol_sinks.h"
#include "progression/missions/pomelo_mission.h"
#include "progression/progression_types.h"
#include "tests/net/protocol/fixture.h"
#include "ui/common/multi_reward.h"
#include "ui/common/popup_stack.h"

inline nlohmann::json TestMissionTable() {
  const auto row = [](int uid, int level, int cond, int num, int reward) {
    return nlohmann::json{{"UID", uid},   {"Level", level},       {"Condition", cond},
                          {"Name", "#ID_MISSION_" + std::to_string(uid)}, {"Num", num}, {"RewardUID", reward}};
  };
  const auto event = [&](int uid, int cond, int num, int reward) {
    nlohmann::json e = row(uid, 1, cond, num, reward);
    e["EventType"] = 0;
    return e;
  };
  return {
      {"Dailys", {row(1001, 1, 32, 1, 1), row(1002, 1, 9, 5, 2), row(1003, 1, 32, 1, 1), row(1004, 1, 9, 5, 1),
                  row(1090, 1, 0, 1, 1), row(1091, 1, 37, 1, 1)}},
      {"Weeks", {row(2001, 1, 32, 3, 1), row(2002, 1, 20, 10, 2)}},
      {"EventDailysSchedule", nlohmann::json::array()},
      {"EventDailys", {event(3001, 36, 4, 1), event(3002, 32, 1, 2), event(3003, 36, 4, 1)}},
      {"Achievements", {row(4001, 1, 36, 10, 1), row(4001, 2, 36, 50, 2)}},
      {"Rewards",
       {{{"UID", 1}, {"Items", nlohmann::json::array()}, {"Points", {{{"Kind", 0}, {"Count", 300}}}}, {"FreeRubyPoint", 0}},
        {{"UID", 2},
         {"Items", {{{"UID", 9001}, {"Count", 1}}}},
         {"Points", {{{"Kind", 3}, {"Count", 1}}}},
         {"FreeRubyPoint", 5}}}},
  };
}

class MissionTest : public ProtocolTest {
 protected:
  void SetUp() override {
    std::ofstream(content.Content() / "tables/preload/mission_table.json") << TestMissionTable().dump(1);
    ResetAll(&content);
    CPomeloUserActivityTrigger::__ResetInstance();
    RegisterProgressionTypes();
    ASSERT_TRUE(game_framework::Boot(runtime, [this](platform::World& w, platform::GameObject& o) {
      w.AddComponent<PomeloMission>(o);
      addComponents(w, o);
    }));
    ASSERT_TRUE(PomeloGame::MissionDailyTBL().has_value());
  }
  void TearDown() override {
    ProtocolTest::TearDown();
    CPomeloUserActivityTrigger::__ResetInstance();
  }

  virtual void addComponents(platform::World&, platform::GameObject&) {}

  static CPomeloMissionInfo Info(std::uint32_t uid, int value, bool rewarded = false, int level = 1) {
    return CPomeloMissionInfo{uid, level, value, rewarded};
  }
  static std::vector<int> Counts(const CPomeloMissionAnalyzer* analyzer) {
    std::vector<int> out;
    if (analyzer == nullptr) return out;
    for (const auto& d : analyzer->Detectors()) out.push_back(d->Detail().m_curVal);
    return out;
  }
  static PomeloMission& Tracker() { return *PomeloMission::FW(); }

  // The last component of type T under any root, inactive ones too.
  template <class T>
  T* Find() {
    T* found = nullptr;
    runtime.GetWorld().ForEachRoot([&](platform::GameObject& root) {
      for (T* c : root.GetComponentsInChildren<T>(true)) found = c;
    });
    return found;
  }
  // The reward popups that show.
  std::vector<PomeloMultiReward_UICtrl*> RewardPopups() {
    std::vector<PomeloMultiReward_UICtrl*> out;
    runtime.GetWorld().ForEachRoot([&](platform::GameObject& root) {
      for (auto* c : root.GetComponentsInChildren<PomeloMultiReward_UICtrl>(false)) out.push_back(c);
    });
    return out;
  }
  // Steps until the popup T has come up and the popup stack stands still.
  template <class T>
  T* ShownPopup() {
    T* popup = nullptr;
    EXPECT_TRUE(StepUntil(
        [&] {
          popup = Find<T>();
          return popup != nullptr && popup->GetGameObject().ActiveInHierarchy() &&
                 !PomeloPopupUIManager::Inst()->IsTransiting();
        },
        300));
    return popup;
  }
};
