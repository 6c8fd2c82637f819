#pragma once
// The framework object as the common screens meet it: localization (English
// and Japanese), modal system, game root and the protocol facade, over the
// shipped content with the screens' texts and the game's modal
// configuration (off-screen cover and a three-piece multi-reward popup); a
// popup stack in the scene; and a recording server at the network
// boundary, answering the popups' operations as a test scripts them.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/shell/pomelo_game.h"
#include "game/shell/title_scene_loader.h"
#include "net/protocol/pending_auth.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/services/game_service.h"
#include "tests/net/protocol/game_framework.h"
#include "tests/net/protocol/test_content.h"
#include "tests/support/accountless_protocol.h"
#include "tests/support/log_recorder.h"
#include "ui/common/common_ui_types.h"
#include "ui/common/multi_reward.h"
#include "ui/common/popup_stack.h"

// Answers the popups' operations as scripted; everything else fails at
// once. An operation with no scripted answer ends without answering, as a
// fatal reply's operation would if it ended.
class RecordingServer : public test_support::CAccountlessProtocol {
 public:
  struct Call {
    std::string op;
    std::string arg;
  };
  struct Roulette {
    PomeloREQError error = PomeloREQError::NONE;
    std::uint32_t uid = 0;
  };
  struct AccPoint {
    PomeloREQError error = PomeloREQError::NONE;
    int lastIndex = 0;
  };
  struct Coupon {
    std::string code;
    PomeloREQError error = PomeloREQError::NONE;
  };

  static inline std::vector<Call> calls;
  static inline std::deque<std::optional<Roulette>> roulette;
  static inline std::deque<std::optional<AccPoint>> accPoint;
  static inline std::deque<std::optional<Coupon>> coupon;
  static inline std::deque<std::optional<PomeloREQError>> cashback;
  // Answers of EquipItem; a true one wears the item as the protocol would.
  static inline std::deque<std::optional<bool>> equip;
  static inline int answerFrames = 1;

  static void Reset() {
    calls.clear();
    roulette.clear();
    accPoint.clear();
    coupon.clear();
    cashback.clear();
    equip.clear();
    answerFrames = 1;
  }
  static int Count(const std::string& op) { return countOf(calls, op); }

  platform::Routine WithdrawAccount() override {
    calls.push_back({"WithdrawAccount", ""});
    return wait();
  }
  platform::Routine SyncMagicSpheres(std::string, std::uint32_t, std::uint32_t,
                                     VoidDelegate<PomeloREQError> cb) override {
    return answerNow(cb, PomeloREQError::Unknown);
  }
  platform::Routine GetMatchList(int, VoidDelegate<PomeloREQError, CMatchListData> cb) override {
    return answerNow(cb, PomeloREQError::Unknown, CMatchListData{});
  }

  // The coroutines are defined once, in screen_fixture.cpp: an inline
  // coroutine's frame type differs between the files that expand it,
  // which link-time optimisation reports as a broken definition rule.
  platform::Routine UseCoupon(std::string code, VoidDelegate<std::string, PomeloREQError> cb) override;
  platform::Routine PullMail(VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeCashbackReward(int uid, VoidDelegate<PomeloREQError> cb) override;
  platform::Routine TakeRouletteReward(VoidDelegate<PomeloREQError, std::uint32_t> cb) override;
  platform::Routine EquipItem(std::uint32_t itemUID, VoidDelegate<bool> cb) override;
  platform::Routine TakeRouletteAccPoint(VoidDelegate<PomeloREQError, int> cb) override;

 private:
  template <class T>
  static std::optional<T> pop(std::deque<std::optional<T>>& q) {
    if (q.empty()) return std::nullopt;
    std::optional<T> a = q.front();
    q.pop_front();
    return a;
  }
  static platform::Routine wait();
};

// The texts behind the keys the screens show, in both languages.
inline const nlohmann::json& ScreenTexts(bool japanese) {
  static const nlohmann::json en = {
      {{"key", "ID_ACCOUNT_LOGOUT_CHECK"}, {"localize", "Log out?"}},
      {{"key", "ID_ACCOUNT_DELETE_MSG"}, {"localize", "Delete your account?"}},
      {{"key", "ID_COUPON_REWARD_SUCCESS"}, {"localize", "The coupon's reward is in your mailbox."}},
      {{"key", "ID_INVALID_COUPON"}, {"localize", "This coupon does not exist."}},
      {{"key", "ID_EXPIRED_COUPON"}, {"localize", "This coupon has expired."}},
      {{"key", "ID_ALREADY_USED_COUPON"}, {"localize", "This coupon was already used."}},
      {{"key", "ID_OPTION_TITLE"}, {"localize", "Settings"}},
      {{"key", "ID_OPTION_MSG"}, {"localize", "Leave without wearing it?"}},
      {{"key", "ID_ERROR_LOGIN_RETRY"}, {"localize", "Please sign in again."}},
      {{"key", "ID_MESSAGE_QUIT_APP"}, {"localize", "Quit the game?"}},
      {{"key", "ID_MESSAGE_QUIT_MATCH"}, {"localize", "Give up the stage?"}},
      {{"key", "ID_MSG_FREEGOLD"}, {"localize", "Free gold"}},
      {{"key", "ID_HELP_CLUB"}, {"localize", "Clubs share a chat."}},
      {{"key", "ID_EVENT_ROULETTE_POPUP_AMOUNT"}, {"localize", "+{0}"}},
      {{"key", "ID_CASH_BACK_EVENT_TOTAL_AMOUNT"}, {"localize", "Total {0}"}},
      {{"key", "ID_CASH_BACK_EVENT_ACCUMULATED_AMOUNT"}, {"localize", "From {0}"}},
  };
  static const nlohmann::json ja = {
      {{"key", "ID_OPTION_TITLE"}, {"localize", "設定"}},
  };
  return japanese ? ja : en;
}

class ScreenContent : public ProtocolContent {
 public:
  static constexpr const char* kCashbackPanel = "Assets/Contents/Remote/UI/Cashback/Addr/PF_CashbackPanel";

  // The shipped cashback popup in place of the small one the rules' tests
  // read.
  void UseShippedCashbackPanel() const {
    std::filesystem::copy_file(Content() / "ui/common/pf_cashback_panel.json", Content() / "ui/cashback_panel.json",
                               std::filesystem::copy_options::overwrite_existing);
  }

  ScreenContent() {
    addTexts("localization/game_english.json", false);
    addTexts("localization/game_japanese.json", true);
    writeModalConfig();
    writeRouletteTable();
    writeCashbackPanel();
    writeProfileTemplates();
  }

 private:
  nlohmann::json read(const std::string& file) const {
    std::ifstream in(Content() / file);
    return nlohmann::json::parse(in);
  }
  void write(const std::string& file, const nlohmann::json& j) const { std::ofstream(Content() / file) << j.dump(1); }
  void addTexts(const std::string& file, bool japanese) const {
    nlohmann::json table = read(file);
    for (const auto& text : ScreenTexts(japanese)) PutText(table, text);
    write(file, table);
  }
  // Eight prizes (1..3 points, 4 an item, 5 free rubies, ...) and four
  // steps paying 1, 2, 4 and 8 roulette points, so any run of paid steps
  // sums to its own total.
  void writeRouletteTable() const {
    nlohmann::json rewards = nlohmann::json::array();
    for (int i = 1; i <= 8; ++i) {
      nlohmann::json prize = {{"m_UID", i}, {"m_name", "#ID_OPTION_TITLE"}, {"m_weight", i == 8 ? 30 : 10},
                              {"m_item", {{"UID", 0}, {"Count", 0}}}, {"m_point", {{"Kind", 0}, {"Count", 100 * i}}},
                              {"m_freeRuby", 0}};
      if (i == 5) {
        prize["m_point"] = {{"Kind", 20}, {"Count", 0}};
        prize["m_freeRuby"] = 50;
      }
      rewards.push_back(prize);
    }
    nlohmann::json steps = nlohmann::json::array();
    for (int i = 0; i < 4; ++i) {
      steps.push_back({{"m_index", i}, {"m_accPoint", 10 * (i + 1)}, {"m_roulettePoint", 1 << i}});
    }
    write("tables/remote/roulette_event_table.json",
          {{"m_startDate", "1/1/2024 12:00:00 AM"}, {"m_endDate", "12/31/2099 11:59:59 PM"}, {"m_totalWeight", 100},
           {"m_itemAtlases", nlohmann::json::array()}, {"m_rewards", rewards}, {"m_accPoints", steps}});
  }
  // The cashback popup's template: a close button, the total, a content
  // root and a step template with two reward icons.
  void writeCashbackPanel() const {
    const std::string r = "PF_CashbackPanel/";
    auto ref = [&](const std::string& path, const std::string& comp = "") {
      nlohmann::json j = {{"ref", r + path}};
      if (!comp.empty()) j["component"] = comp;
      return j;
    };
    auto icon = [&](const std::string& name) {
      return nlohmann::json{
          {"name", name},
          {"components",
           {{{"type", "PomeloCashbackReward_UICtrl"},
             {"fields", {{"m_image", ref("Piece/" + name + "/Image", "Image")},
                         {"m_text", ref("Piece/" + name + "/Text", "Text")}}}}}},
          {"children",
           {{{"name", "Image"}, {"components", {{{"type", "Image"}}}}},
            {{"name", "Text"}, {"components", {{{"type", "Text"}}}}}}}};
    };
    nlohmann::json piece = {
        {"name", "Piece"},
        {"active", false},
        {"components",
         {{{"type", "PomeloCashbackPiece_UICtrl"},
           {"fields",
            {{"m_text", ref("Piece/Text", "Text")},
             {"m_rewardUI", {ref("Piece/Icon0", "PomeloCashbackReward_UICtrl"),
                             ref("Piece/Icon1", "PomeloCashbackReward_UICtrl")}},
             {"m_shopBtn", ref("Piece/Shop", "Button")},
             {"m_rewardBtn", ref("Piece/Reward", "Button")},
             {"m_completedObj", ref("Piece/Done")}}}}}},
        {"children",
         {{{"name", "Text"}, {"components", {{{"type", "Text"}}}}},
          {{"name", "Shop"}, {"components", {{{"type", "Button"}}}}},
          {{"name", "Reward"}, {"components", {{{"type", "Button"}}}}},
          {{"name", "Done"}},
          icon("Icon0"),
          icon("Icon1")}}};
    nlohmann::json panel = {
        {"objects",
         {{{"name", "PF_CashbackPanel"},
           {"components",
            {{{"type", "PomeloCashback_UICtrl"},
              {"fields",
               {{"m_pfPiece", ref("Piece", "PomeloCashbackPiece_UICtrl")},
                {"m_contentRect", ref("Content")},
                {"m_closeBtn", ref("Close", "Button")},
                {"m_accPointText", ref("Total", "Text")}}}}}},
           {"children",
            {{{"name", "Close"}, {"components", {{{"type", "Button"}}}}},
             {{"name", "Content"}},
             {{"name", "Total"}, {"components", {{{"type", "Text"}}}}},
             piece}}}}}};
    write("ui/cashback_panel.json", panel);
    pointEntry(kCashbackPanel, "ui/cashback_panel.json");
  }
  // Points the catalogue's entry of `address` at `file`.
  void pointEntry(const std::string& address, const std::string& file) const {
    nlohmann::json catalog = read("catalog.json");
    for (auto& entry : catalog["entries"]) {
      if (entry["address"] == address) entry["file"] = file;
    }
    write("catalog.json", catalog);
  }
  // The frame of item 1501 and the name effect of item 1701, which the
  // options' profile header spawns by their items' addresses.
  void writeProfileTemplates() const {
    write("ui/test_frame.json", {{"objects", {{{"name", "Frame1501"}}}}});
    write("ui/test_name_effect.json",
          nlohmann::json::parse(R"({"objects": [{"name": "Name1701", "components": [{"type": "Text"},
            {"type": "LocalizedText"},
            {"type": "NameEffect_UICtrl", "fields": {"m_text": {"ref": "Name1701", "component": "LocalizedText"}}}]}]})"));
    // The test's own templates stand in for the shipped ones of the same
    // addresses: the frame, the name effect, the sign-in panel and the credits.
    nlohmann::json catalog = read("catalog.json");
    nlohmann::json& entries = catalog["entries"];
    const auto standIn = [&entries](const std::string& address, const std::string& file) {
      for (auto it = entries.begin(); it != entries.end();) it = (*it)["address"] == address ? entries.erase(it) : it + 1;
      entries.push_back({{"address", address}, {"type", "Prefab"}, {"file", file}});
    };
    standIn("Assets/Contents/Remote/Town/Profile/Frame/Frame_1501/PF_ProfileFrame_1501", "ui/test_frame.json");
    standIn("Assets/Contents/Remote/Town/Profile/NameEffect/Name_1701/Name_1701", "ui/test_name_effect.json");
    standIn("Assets/Contents/Remote/UI/Auth/Addr/PF_AuthPanel", "ui/test_auth.json");
    standIn("Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_StaffRoll/Prefab/PF_StaffRoll", "ui/test_staff_roll.json");
    write("catalog.json", catalog);
    // The sign-in panel and the credits the options open.
    write("ui/test_auth.json", nlohmann::json::parse(R"({"objects": [{"name": "Auth", "components": [
      {"type": "PomeloAuth_UICtrl", "fields": {"m_closeBtn": {"ref": "Auth/Close", "component": "Button"},
                                               "m_guestBtn": {"ref": "Auth/Guest"},
                                               "m_errorText": {"ref": "Auth/Error", "component": "Text"}}}],
      "children": [{"name": "Close", "active": false, "components": [{"type": "Button"}]}, {"name": "Guest"},
                   {"name": "Error", "components": [{"type": "Text"}]}]}]})"));
    write("ui/test_staff_roll.json", nlohmann::json::parse(R"({"objects": [{"name": "StaffRoll", "components": [
      {"type": "TownStaffRoll_UICtrl", "fields": {"m_closeBtn": {"ref": "StaffRoll/Close", "component": "Button"}}}],
      "children": [{"name": "Close", "components": [{"type": "Button"}]}]}]})"));
  }
  void writeModalConfig() const {
    nlohmann::json pieces = nlohmann::json::array();
    nlohmann::json children = nlohmann::json::array();
    children.push_back({{"name", "OffScreen"}, {"components", {{{"type", "PomeloOffScreen_UICtrl"}}}}});
    nlohmann::json rewardChildren = nlohmann::json::array();
    rewardChildren.push_back({{"name", "Touch"}, {"components", {{{"type", "Button"}}}}});
    for (int i = 0; i < 3; ++i) {
      const std::string name = "Piece" + std::to_string(i);
      pieces.push_back({{"ref", "GameModalConfig/MultiReward/" + name}, {"component", "PomeloMultiRewardPiece_UICtrl"}});
      rewardChildren.push_back(
          {{"name", name},
           {"components",
            {{{"type", "PomeloMultiRewardPiece_UICtrl"},
              {"fields",
               {{"m_countText", {{"ref", "GameModalConfig/MultiReward/" + name + "/Count"}, {"component", "Text"}}}}}}}},
           {"children", {{{"name", "Count"}, {"components", {{{"type", "Text"}}}}}}}});
    }
    children.push_back(
        {{"name", "MultiReward"},
         {"components",
          {{{"type", "PomeloMultiReward_UICtrl"},
            {"fields",
             {{"m_touchBtn", {{"ref", "GameModalConfig/MultiReward/Touch"}, {"component", "Button"}}},
              {"m_pieces", pieces}}}}}},
         {"children", rewardChildren}});
    nlohmann::json config = {
        {"objects",
         {{{"name", "GameModalConfig"},
           {"components",
            {{{"type", "PomeloModalConfig"},
              {"fields",
               {{"m_offScreenUI", {{"ref", "GameModalConfig/OffScreen"}, {"component", "PomeloOffScreen_UICtrl"}}},
                {"MutliRewardUI", {{"ref", "GameModalConfig/MultiReward"}}}}}}}},
           {"children", children}}}}};
    write("ui/game_modal_config.json", config);
  }
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_framework::ResetProcessState(&m_content);
    RecordingServer::Reset();
    PendingLocalAuth::__ResetTestSettings();
    platform::GameServiceManager::Reset();
    RegisterCommonUiTypes();
  }
  void TearDown() override {
    PomeloRPC::SetOfflineProtocolFactory(nullptr);
    PendingLocalAuth::__ResetTestSettings();
    platform::GameServiceManager::Reset();
    CTitleSceneLoader::SetSceneLoad(nullptr);
    game_framework::ResetProcessState(nullptr);
  }

  // Boots the framework with the protocol facade over the recording
  // server, signs in and puts a popup stack into the scene.
  void Boot() {
    PomeloRPC::SetOfflineProtocolFactory([] { return std::make_unique<RecordingServer>(); });
    ASSERT_TRUE(game_framework::Boot(m_runtime, [](platform::World& w, platform::GameObject& o) {
      w.AddComponent<PomeloRPC>(o);
    }));
    bool signedIn = false;
    platform::StartRoutine(*PomeloRPC::FW(), PomeloRPC::FW()->Co_Startup([&signedIn](bool ok) { signedIn = ok; }));
    Frames(3);
    ASSERT_TRUE(signedIn);
    platform::GameObject& ui = world().CreateObject("PopupStack");
    world().AddComponent<PomeloPopupUIManager>(ui);
    Frames(1);
  }

  void Frames(int n) { m_runtime.Step(n); }
  platform::World& world() { return m_runtime.GetWorld(); }
  PomeloGame& Game() { return *PomeloGame::FW(); }
  const std::filesystem::path DataDir() const { return m_content.Data(); }

  // The boxes up now (modal and system layers), by shown text.
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (const game_framework::ShownBox& b : game_framework::OpenBoxList()) out.push_back(b.text);
    return out;
  }
  // Presses button `index` of the open box showing `text`; false when
  // there is none.
  bool PressBox(const std::string& text, std::size_t index) {
    for (const game_framework::ShownBox& b : game_framework::OpenBoxList()) {
      if (b.text != text) continue;
      for (const MsgBox::ButtonInfo& group : b.box->ButtonGroups()) {
        if (!group.Root || !group.Root->ActiveSelf() || group.Buttons.size() <= index) continue;
        group.Buttons[index]->OnClick().Invoke();
        Frames(30);
        return true;
      }
    }
    return false;
  }

  // The multi-reward popups spawned into the scene so far.
  std::vector<PomeloMultiReward_UICtrl*> RewardPopups() {
    std::vector<PomeloMultiReward_UICtrl*> out;
    for (platform::GameObject* root : world().RootObjects(world().ActiveScene())) {
      if (auto* popup = root->GetComponent<PomeloMultiReward_UICtrl>()) out.push_back(popup);
    }
    return out;
  }

  LogRecorder log;
  ScreenContent m_content;
  platform::Runtime m_runtime{platform::RuntimeOptions{.contentDir = m_content.Content()}};
};
