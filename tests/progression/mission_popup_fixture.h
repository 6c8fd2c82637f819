#pragma once
// The missions popup's test set-up: the tracker over the test's mission
// table, the protocol facade over a fake HTTP client, the popup stack, the
// shipped modal configuration and a record of the daily completions.
#include <gtest/gtest.h>

#include <filesystem>

#include "net/protocol/pomelo_rpc.h"
#include "net/protocol/protocol_with_server.h"
#include "progression/missions/mission_popup.h"
#include "tests/progression/mission_fixture.h"
#include "ui/common/common_ui_types.h"
#include "ui/lists/list_types.h"

class MissionPopup : public MissionTest {
 protected:
  void SetUp() override {
    // The shipped modal configuration, with its multi-reward popup.
    std::filesystem::copy_file(std::filesystem::path(POMELO_SOURCE_DIR) / "content/ui/game_modal_config.json",
                               content.Content() / "ui/game_modal_config.json",
                               std::filesystem::copy_options::overwrite_existing);
    RegisterCommonUiTypes();
    RegisterListTypes();
    MissionTest::SetUp();
    fake = &UseFake();
    ASSERT_NE(PomeloRPC::REQ(), nullptr);
    platform::World& w = runtime.GetWorld();
    w.AddComponent<PomeloPopupUIManager>(w.CreateObject("PopupStack"));
    completions = [this](int n) { completed.push_back(n); };
    CPomeloUserActivityTrigger::__Add<int>(UserActivityIDs::CompleteDaily, completions);
  }
  void TearDown() override {
    CPomeloUserActivityTrigger::__Remove<int>(UserActivityIDs::CompleteDaily, completions);
    PomeloRPC::SetOfflineProtocolFactory(nullptr);
    MissionTest::TearDown();
  }
  void addComponents(platform::World& w, platform::GameObject& o) override {
    // Installed after the reset of the process state, before the facade starts.
    PomeloRPC::SetOfflineProtocolFactory([] { return std::make_unique<CPomeloProtocolWithServer>(); });
    w.AddComponent<PomeloRPC>(o);
  }

  void Answer(const std::string& body) { fake->answers = {{platform::HttpFailure::None, 200, body}}; }

  TownMission_UICtrl* OpenPopup() {
    EXPECT_TRUE(TownMission_UICtrl::Open(nullptr));
    TownMission_UICtrl* popup = ShownPopup<TownMission_UICtrl>();
    runtime.Step(5);
    return popup;
  }
  static MissionScrollControl& DailyList(TownMission_UICtrl& popup) { return *popup.m_dailyUI->m_scroll.Get(); }
  static std::vector<std::uint32_t> ListedUids(MissionScrollControl& list) {
    std::vector<std::uint32_t> out;
    if (list.Data()) {
      for (const auto& d : *list.Data()) out.push_back(d.m_uid);
    }
    return out;
  }
  static MissionScrollPieceCtrl* Row(MissionScrollControl& list, std::uint32_t uid) {
    CPomeloMissionDetail key;
    key.m_uid = uid;
    return dynamic_cast<MissionScrollPieceCtrl*>(list.PieceOf(key));
  }
  static bool Shown(const platform::Ref<platform::GameObject>& o) { return o.Get() != nullptr && o->ActiveSelf(); }
  using MissionTest::Press;
  void Press(const platform::Ref<platform::Button>& button) {
    ASSERT_NE(button.Get(), nullptr);
    button->OnClick().Invoke();
  }
  // Daily missions in table order: 1003 rewarded, 1004 at 2 of 5, 1001 at
  // 1 of 1 and 1002 at 5 of 5 (both ready).
  void FourDailies() { Tracker().MakeDaily({Info(1003, 1, true), Info(1004, 2), Info(1001, 1), Info(1002, 5)}); }

  FakeHttpClient* fake = nullptr;
  std::vector<int> completed;
  VoidDelegate<int> completions;
};
