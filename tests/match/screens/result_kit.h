/*
 * Runs the game's result and ready views against a protocol that answers from queues filled by the
 * test. Constructing the stage clears those queues, installs a factory for the scripted server and
 * brings the framework up; opening it then configures the game and loads the stage. When a view
 * sends a request, the server records it, takes the next answer and delivers it a frame later. The
 * queues and records are static, so they are shared by all server instances and must be filled
 * after the stage is constructed. Helper functions build the fail and win screens in code and run
 * their binding steps.
 */
#pragma once
// The stage's result screens under test: the shipped stage with the real
// views, the fail and result binders made in code, and a scripted server
// behind the protocol facade that records what the views send and answers
// as the test says. Knows nothing of the test framework.
#include <deque>
#include <tuple>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/accountless_protocol.h"
#include "ui/common/common_ui_types.h"
#include "framework/app/core/opal_framework.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/ad_manager.h"
#include "net/protocol/pomelo_rpc.h"
#include "tests/match/screens/screens_kit.h"

namespace result_kit {

// Answers the stage operations as scripted (an empty queue answers
// success); every other operation fails at once.
class ScriptedServer final : public test_support::CAccountlessProtocol {
 public:
  // One recorded request. The arguments are kept as text in the order each operation writes them,
  // so a test can compare them with a plain list of strings.
  struct Call {
    std::string op;
    std::vector<std::string> args;
  };
  // Static because the protocol facade creates the server through a factory and the test has no
  // instance to hold.
  static inline std::vector<Call> calls;
  // Shared by FailMatch and FailMatch_FM: whichever is called next takes the front answer.
  static inline std::deque<bool> failAnswers;
  static inline std::deque<PomeloREQError> retryAnswers;
  // A default Clear is a success with box index 0 and three stars; it is also what an empty queue
  // answers.
  struct Clear {
    PomeloREQError error = PomeloREQError::NONE;
    int boxIndex = 0;
    int stars = 3;
  };
  static inline std::deque<Clear> clearAnswers;
  // Each answer pairs an error code with the number of stage entries on the page.
  static inline std::deque<std::pair<PomeloREQError, std::size_t>> pageAnswers;
  // The play data of the last regular or favour clear, kept whole since the recorded arguments
  // hold little or nothing of it.
  static inline CMatchPlayData lastPlay;
  // The extra reward's answers; a success adds `extraGold` to the player's
  // gold, as the server's answer does.
  static inline std::deque<PomeloREQError> extraAnswers;
  static inline std::uint32_t extraGold = 0;
  static inline std::deque<PomeloREQError> weeklyAnswers;
  static inline std::deque<PomeloREQError> witchClearAnswers;
  static inline std::vector<int> lastWeeklyScores;
  // Whether the start is accepted, and the booster bits granted. An empty queue accepts with no
  // bits, unlike the weekly start, which grants what was asked.
  static inline std::deque<std::pair<bool, std::uint32_t>> startAnswers;
  // The stars of every entry of an answered page, and its total.
  static inline int pageStars = 0;

  // Rewards left unset reach the callback as an empty list.
  struct FavorClear {
    PomeloREQError error = PomeloREQError::NONE;
    std::optional<std::vector<PointInfo>> rewards;
    bool topScore = false;
  };
  static inline std::deque<FavorClear> favorClearAnswers;
  // The weekly start: (ok, code, granted bits); an empty queue grants what was asked.
  static inline std::deque<std::tuple<bool, ECODE, std::uint32_t>> weeklyStartAnswers;
  static inline std::deque<PomeloREQError> favorStartAnswers;
  static inline std::deque<bool> rankAnswers;
  // How many top rows a good ranking answer carries.
  static inline std::size_t rankRows = 3;
  // The (badge, name effect) items the first rows wear, then the player's.
  static inline std::vector<std::pair<std::uint32_t, std::uint32_t>> rankDecorations;
  static inline std::pair<std::uint32_t, std::uint32_t> myDecorations{0, 0};

  // Called by CResultStage's constructor, so anything scripted before the stage exists is lost. A
  // new queue or record has to be cleared here too, or it would carry over into the next test.
  static void Reset() {
    favorClearAnswers.clear();
    weeklyStartAnswers.clear();
    favorStartAnswers.clear();
    rankAnswers.clear();
    rankRows = 3;
    rankDecorations.clear();
    myDecorations = {0, 0};
    calls.clear();
    failAnswers.clear();
    retryAnswers.clear();
    clearAnswers.clear();
    pageAnswers.clear();
    lastPlay = {};
    extraAnswers.clear();
    extraGold = 0;
    weeklyAnswers.clear();
    witchClearAnswers.clear();
    lastWeeklyScores.clear();
    startAnswers.clear();
    pageStars = 0;
  }
  static int Count(const std::string& op) { return countOf(calls, op); }

  // A bare co_return makes this a routine that ends at once without doing anything.
  platform::Routine WithdrawAccount() override { co_return; }
  // Fails with an unknown error through answerNow and leaves no entry in `calls`, so these
  // requests do not disturb tests that look at the last call.
  platform::Routine SyncMagicSpheres(std::string, std::uint32_t, std::uint32_t,
                                     VoidDelegate<PomeloREQError> cb) override {
    return answerNow(cb, PomeloREQError::Unknown);
  }

  // Args: the boosters' kinds ("3,4"), the stage, "jump" or "pre".
  platform::Routine StartMatch(std::vector<PointKind> useBoosters, int stage, bool isJump,
                               VoidDelegate<bool, std::uint32_t> cb) override {
    // The comma goes in front of every kind but the first, so kinds 3 and 4 give "3,4" and no
    // boosters give an empty string.
    std::string kinds;
    for (const PointKind k : useBoosters) kinds += (kinds.empty() ? "" : ",") + std::to_string(static_cast<int>(k));
    calls.push_back({"StartMatch", {kinds, std::to_string(stage), isJump ? "jump" : "pre"}});
    // The answer is copied before the queue is popped, since the reference from front() would
    // dangle. It is also chosen before the wait, so each request is tied to its answer even if
    // another one arrives in the meantime.
    const auto a = startAnswers.empty() ? std::pair<bool, std::uint32_t>{true, 0u} : startAnswers.front();
    if (!startAnswers.empty()) startAnswers.pop_front();
    // The answer comes a frame after the request, as a reply over a network would not be
    // immediate; a view has to cope with the time in between.
    co_yield platform::WaitNextFrame{};
    if (cb) cb(a.first, a.second);
  }
  platform::Routine GetMatchList(int page, VoidDelegate<PomeloREQError, CMatchListData> cb) override {
    calls.push_back({"GetMatchList", {std::to_string(page)}});
    auto a = pageAnswers.empty() ? std::pair<PomeloREQError, std::size_t>{PomeloREQError::NONE, 0}
                                 : pageAnswers.front();
    if (!pageAnswers.empty()) pageAnswers.pop_front();
    co_yield platform::WaitNextFrame{};
    CMatchListData list;
    list.m_matches.resize(a.second);
    // `pageStars` is read after the wait, so the value at delivery counts. With 3 stars and 20
    // entries the total is 60.
    for (CMatchData& m : list.m_matches) m.star = pageStars;
    list.m_TotalStar = pageStars * static_cast<int>(a.second);
    if (cb) cb(a.first, list);
  }
  platform::Routine ClearMatchRegular(int levelID, int difficulty, std::string stamp, std::uint32_t remain,
                                      CMatchPlayData play, VoidDelegate<PomeloREQError, int, int> cb) override {
    calls.push_back({"ClearMatchRegular",
                     {std::to_string(levelID), std::to_string(difficulty), stamp, std::to_string(remain)}});
    lastPlay = play;
    Clear a = clearAnswers.empty() ? Clear{} : clearAnswers.front();
    if (!clearAnswers.empty()) clearAnswers.pop_front();
    co_yield platform::WaitNextFrame{};
    // A success moves the player's progress on before the callback runs, so the view already sees
    // it. The maximum keeps a replay from lowering it: clearing level 4 with progress at 10 leaves
    // 10, clearing level 10 makes it 11.
    if (a.error == PomeloREQError::NONE) PomeloGame::MyUserInfo().MatchStage = std::max(PomeloGame::MyUserInfo().MatchStage, levelID + 1);
    if (cb) cb(a.error, a.boxIndex, a.stars);
  }
  platform::Routine FailMatch(bool isAbort, std::string stamp, std::uint32_t remain, std::uint32_t consumed,
                              VoidDelegate<bool> cb) override {
    // The first argument tells a given-up match ("abort") from a lost one ("fail").
    calls.push_back({"FailMatch", {isAbort ? "abort" : "fail", stamp, std::to_string(remain), std::to_string(consumed)}});
    const bool ok = failAnswers.empty() ? true : failAnswers.front();
    if (!failAnswers.empty()) failAnswers.pop_front();
    co_yield platform::WaitNextFrame{};
    if (cb) cb(ok);
  }
  platform::Routine RetryMatchRegular(VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"RetryMatchRegular", {}});
    const PomeloREQError e = retryAnswers.empty() ? PomeloREQError::NONE : retryAnswers.front();
    if (!retryAnswers.empty()) retryAnswers.pop_front();
    co_yield platform::WaitNextFrame{};
    if (cb) cb(e);
  }
  platform::Routine StageClearExtraRewardAD(int levelID, MatchStageDifficulty difficulty, int remainLimit, CRewardInfo,
                                            VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"StageClearExtraRewardAD", {std::to_string(levelID), std::to_string(static_cast<int>(difficulty)),
                                                 std::to_string(remainLimit)}});
    const PomeloREQError e = extraAnswers.empty() ? PomeloREQError::NONE : extraAnswers.front();
    if (!extraAnswers.empty()) extraAnswers.pop_front();
    co_yield platform::WaitNextFrame{};
    // The gold is added only on success and before the callback, so the view finds the new total
    // when it is told. The reward passed in is ignored; `extraGold` alone decides the amount.
    if (e == PomeloREQError::NONE) {
      PomeloGame::MyPoints().SetWithoutDirty(PointKind::GOLD, PomeloGame::MyPoints().Get(PointKind::GOLD) + extraGold);
    }
    if (cb) cb(e);
  }
  platform::Routine ClearMatchWeeklyChallenge(int idWeek, int totalScore, std::vector<int> scores,
                                              VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"ClearMatchWeeklyChallenge", {std::to_string(idWeek), std::to_string(totalScore)}});
    // The single scores are kept apart because the recorded call holds only the week and the
    // total.
    lastWeeklyScores = scores;
    const PomeloREQError e = weeklyAnswers.empty() ? PomeloREQError::NONE : weeklyAnswers.front();
    if (!weeklyAnswers.empty()) weeklyAnswers.pop_front();
    co_yield platform::WaitNextFrame{};
    if (cb) cb(e);
  }
  platform::Routine ClearMatchRegular_Witch(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"ClearMatchRegular_Witch", {std::to_string(uid)}});
    const PomeloREQError e = witchClearAnswers.empty() ? PomeloREQError::NONE : witchClearAnswers.front();
    if (!witchClearAnswers.empty()) witchClearAnswers.pop_front();
    co_yield platform::WaitNextFrame{};
    if (cb) cb(e);
  }
  // Has no queue of its own: the retry is recorded and succeeds every time.
  platform::Routine RetryMatchWitch(std::uint32_t uid, VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"RetryMatchWitch", {std::to_string(uid)}});
    co_yield platform::WaitNextFrame{};
    if (cb) cb(PomeloREQError::NONE);
  }
  platform::Routine ClearMatchTimeScore_FM(NPCKind kind, CMatchPlayData play, std::uint32_t stageUID,
                                           VoidDelegate<PomeloREQError, std::vector<PointInfo>, bool> cb) override {
    calls.push_back({"ClearMatchTimeScore_FM",
                     {std::to_string(static_cast<int>(kind)), std::to_string(play.m_score), std::to_string(stageUID)}});
    lastPlay = play;
    FavorClear a = favorClearAnswers.empty() ? FavorClear{} : favorClearAnswers.front();
    if (!favorClearAnswers.empty()) favorClearAnswers.pop_front();
    co_yield platform::WaitNextFrame{};
    if (cb) cb(a.error, a.rewards.value_or(std::vector<PointInfo>{}), a.topScore);
  }
  platform::Routine StartWeeklyChallengeMatch(std::string pay, std::vector<PointKind> boosters,
                                              VoidDelegate<bool, ECODE, std::uint32_t> cb) override {
    // Gathers the kinds into a mask with one bit per kind: 3 and 4 give 8 + 16 = 24, recorded as
    // "24" in decimal. The mask has 32 bits, so a kind must be below 32.
    std::uint32_t asked = 0;
    for (PointKind k : boosters) asked |= 1u << static_cast<int>(k);
    calls.push_back({"StartWeeklyChallengeMatch", {pay, std::to_string(asked)}});
    auto a = weeklyStartAnswers.empty() ? std::tuple<bool, ECODE, std::uint32_t>{true, ECODE{}, asked}
                                        : weeklyStartAnswers.front();
    if (!weeklyStartAnswers.empty()) weeklyStartAnswers.pop_front();
    co_yield platform::WaitNextFrame{};
    if (cb) cb(std::get<0>(a), std::get<1>(a), std::get<2>(a));
  }
  platform::Routine StartMatch_FM(NPCKind kind, VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"StartMatch_FM", {std::to_string(static_cast<int>(kind))}});
    const PomeloREQError e = favorStartAnswers.empty() ? PomeloREQError::NONE : favorStartAnswers.front();
    if (!favorStartAnswers.empty()) favorStartAnswers.pop_front();
    co_yield platform::WaitNextFrame{};
    if (cb) cb(e);
  }
  platform::Routine RequestFavorMissionRank(
      VoidDelegate<bool, const CFavorMissionRankingData*, std::vector<CFavorMissionRankingData>> cb) override {
    calls.push_back({"RequestFavorMissionRank", {}});
    const bool ok = rankAnswers.empty() ? true : rankAnswers.front();
    if (!rankAnswers.empty()) rankAnswers.pop_front();
    co_yield platform::WaitNextFrame{};
    // A refused ranking passes a null player row and an empty list, so the receiver must look at
    // the flag before it uses the pointer.
    if (!ok) {
      if (cb) cb(false, nullptr, {});
      co_return;
    }
    // The player's own row is a local of this routine and is passed by pointer, so a receiver that
    // wants to keep it has to copy it during the callback.
    CFavorMissionRankingData mine;
    mine.m_name = "me";
    mine.m_score = 1500;
    std::tie(mine.m_badgeUID, mine.m_nameEffectUID) = myDecorations;
    std::vector<CFavorMissionRankingData> rows(rankRows);
    // Ranks count from 1 and scores fall by 1000 a row: the default three rows carry 9000, 8000
    // and 7000. Rows beyond the given decorations keep the default badge and name effect.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      rows[i].m_rank = static_cast<int>(i) + 1;
      rows[i].m_name = "ranker" + std::to_string(i + 1);
      rows[i].m_score = 9000 - 1000 * static_cast<int>(i);
      if (i < rankDecorations.size()) std::tie(rows[i].m_badgeUID, rows[i].m_nameEffectUID) = rankDecorations[i];
    }
    if (cb) cb(true, &mine, rows);
  }
  platform::Routine FailMatch_FM(bool isAbort, NPCKind kind, VoidDelegate<bool> cb) override {
    calls.push_back({"FailMatch_FM", {isAbort ? "abort" : "fail", std::to_string(static_cast<int>(kind))}});
    const bool ok = failAnswers.empty() ? true : failAnswers.front();
    if (!failAnswers.empty()) failAnswers.pop_front();
    co_yield platform::WaitNextFrame{};
    if (cb) cb(ok);
  }
  // Records the retry paid for with an advert and lets it succeed, with no way to script a
  // refusal.
  platform::Routine RetryMatchRegularAD(VoidDelegate<PomeloREQError> cb) override {
    calls.push_back({"RetryMatchRegularAD", {}});
    co_yield platform::WaitNextFrame{};
    if (cb) cb(PomeloREQError::NONE);
  }
};

// A regular stage with the framework, the game root and the protocol
// facade over the scripted server.
class CResultStage {
 public:
  // `withAds`: the advert manager over the local ads service as well;
  // `withFramework` adds components of its own to the framework object.
  explicit CResultStage(CMatchStageDataPtr data, bool withAds = false, MatchViewType view = MatchViewType::BASIC,
                        const std::function<void(platform::GameObject&)>& withFramework = {})
      : play(std::move(data), 7, false, view) {
    // Starts from empty queues and records, whatever the stage before this one left in the static
    // fields.
    ScriptedServer::Reset();
    RegisterMatchScreens();
    // The interface scenes keep their popups in the common popup keeper.
    RegisterCommonUiTypes();
    // Installed before the PomeloRPC component is added and woken, so that the facade finds the
    // scripted server when it asks for a protocol.
    PomeloRPC::SetOfflineProtocolFactory([] { return std::make_unique<ScriptedServer>(); });
    platform::World& world = play.stage.world;
    // Created inactive so that no component wakes until all of them, including those added by
    // `withFramework`, are on the object; the activation at the end starts them together.
    platform::GameObject& fw = world.CreateInactiveObject("Framework");
    world.AddComponent<OpalFramework>(fw);
    game = &world.AddComponent<PomeloGame>(fw);
    world.AddComponent<PomeloRPC>(fw);
    if (withAds) world.AddComponent<PomeloADManager>(fw);

    if (withFramework) withFramework(fw);
    world.SetActive(fw, true);
  }
  // Removes the factory so that later users of the facade do not get the scripted server. The
  // world is a member and is still alive while this runs.
  ~CResultStage() { PomeloRPC::SetOfflineProtocolFactory(nullptr); }

  platform::World& World() { return play.stage.world; }
  void Step(int frames) { play.stage.runtime.Step(frames); }

  template <class T>
  T& Element(const std::string& name, platform::GameObject* parent = nullptr) {
    // Makes an object carrying one component of type T, placed under `parent` if one is given. The
    // world owns it, so the reference is good only as long as the object lives there.
    platform::GameObject& o = World().CreateObject(name);
    if (parent != nullptr) World().SetParent(o, parent, false);
    return World().AddComponent<T>(o);
  }

  // The framework's configuration pass (the root's tables), then the stage.
  bool Open() {
    Step(2);
    bool configured = false;
    OpalFrameworkCore::FW()->ApplyConfiguration([&configured] { configured = true; });
    // Waits for two things, the configuration's callback and the game's shared data, since both
    // are needed before a stage can load. After 200 frames it gives up and Open returns false.
    for (int i = 0; i < 200 && (!configured || PomeloGame::SharedData() == nullptr); ++i) Step(1);
    if (!configured || PomeloGame::SharedData() == nullptr) return false;
    // The last chance to change the game's data before the stage is read: the tables are already
    // there and the stage's configuration is not loaded yet.
    if (beforeStage) beforeStage();
    if (!play.stage.LoadConfig() || !play.stage.LoadScene()) return false;
    Step(1);
    return true;
  }

  // Runs each phase over all components before the next phase begins, from the back of the list to
  // the front: {hud, fail} initializes fail, then hud, then sets up fail, then hud. Preparation
  // comes a frame later and only for components that have one.
  void RunAutoSteps(const std::vector<OpalAutoComponent*>& autos) {
    for (auto it = autos.rbegin(); it != autos.rend(); ++it) (*it)->DoInitialize();
    for (auto it = autos.rbegin(); it != autos.rend(); ++it) (*it)->DoSetup();
    Step(1);
    for (auto it = autos.rbegin(); it != autos.rend(); ++it) {
      if ((*it)->HasPrepare()) (*it)->DoPrepare();
    }
  }

  // The HUD and the fail popup, each element a child of its screen.
  MatchRegular_StageFailUI_Basic& MakeFailUI(int goalSlots) {
    // The HUD is built and bound along with the popup but not returned; only the fail screen is.
    auto& hud = Element<MatchRegular_MainUI_Basic>("MainUI");
    hud.m_modeLimitText = &Element<platform::Text>("Limit", &hud.GetGameObject());
    auto& fail = Element<MatchRegular_StageFailUI_Basic>("FailUI");
    platform::GameObject* root = &fail.GetGameObject();
    World().AddComponent<platform::CanvasGroup>(*root);
    fail.m_modeUI.retryPointText = &Element<platform::Text>("Price", root);
    fail.m_modeUI.addLimitText = &Element<platform::Text>("AddLimit", root);
    fail.m_modeUI.retryBtn = &Element<platform::Button>("Retry", root);
    fail.m_modeUI.retryADBtn = &Element<platform::Button>("RetryAD", root);
    fail.m_modeUI.retryADCountBackwardText = &Element<platform::Text>("Countdown", root);
    fail.m_modeUI.retryADCountBackwardImages = {&Element<platform::Image>("ADFace", root)};
    fail.m_modeUI.retryADCountBackwardTexts = {&Element<platform::Text>("ADLabel", root)};
    fail.m_restartBtn = &Element<platform::Button>("Restart", root);
    fail.m_closeBtn = &Element<platform::Button>("Close", root);
    fail.m_BGBtn = &Element<platform::Button>("Background", root);
    for (int i = 0; i < goalSlots; ++i) {
      auto& piece = Element<MatchGoalPiece_UICtrl>("Goal" + std::to_string(i), root);
      piece.m_Text = &Element<platform::Text>("Count", &piece.GetGameObject());
      fail.m_goalPiece.emplace_back(&piece);
    }
    // Hidden until the advice comes, as the shipped screen lays it out.
    fail.m_adviceUI.panel = &World().CreateInactiveObject("Advice");
    fail.m_adviceUI.mysteryBoxIcon = &World().CreateObject("AdviceBox");
    fail.m_adviceUI.queenBuffIcon = &World().CreateObject("AdviceBuff");
    // The fields above have to be assigned before this call, since the binding steps work on them.
    // The popup is hidden only afterwards, so it goes through them while active.
    RunAutoSteps({&hud, &fail});
    fail.GetGameObject().SetActive(false);
    return fail;
  }

  modes_kit::CModeStage play;
  // Points to a component owned by the stage's world; it must not be used after this stage is
  // gone.
  PomeloGame* game = nullptr;
  // Runs once the framework is configured, before the stage loads.
  std::function<void()> beforeStage;
};

}  // namespace result_kit

namespace result_kit {

// The HUD, the clear banner, the reward panel and the result screen with
// `rows` reward rows, made in code and bound.
struct CWinScreens {
  // Plain pointers to components in the stage's world. They own nothing and are valid only while
  // that stage lives.
  MatchRegular_MainUI_Basic* hud = nullptr;
  MatchStageClearUI* clear = nullptr;
  MatchStageRewardUI* reward = nullptr;
  MatchRegular_ResultUI_Basic* result = nullptr;
};

// Follows the same order as the fail screen: make the elements, assign the fields, run the binding
// steps, then hide what the game shows later.
inline CWinScreens MakeWinScreens(CResultStage& s, int rows) {
  CWinScreens w;
  auto& hud = s.Element<MatchRegular_MainUI_Basic>("MainUI");
  hud.m_modeLimitText = &s.Element<platform::Text>("Limit", &hud.GetGameObject());
  hud.m_rewardProjectilePos = &s.Element<platform::RectTransform>("RewardFrom", &hud.GetGameObject());
  auto& clear = s.Element<MatchStageClearUI>("ClearUI");
  clear.m_closeBtn = &s.Element<platform::Button>("Close", &clear.GetGameObject());
  clear.m_starObjs = &s.World().CreateObject("Stars");
  auto& reward = s.Element<MatchStageRewardUI>("RewardUI");
  reward.m_closeBtn = &s.Element<platform::Button>("Skip", &reward.GetGameObject());
  auto& result = s.Element<MatchRegular_ResultUI_Basic>("ResultUI");
  platform::GameObject* root = &result.GetGameObject();
  s.World().AddComponent<platform::CanvasGroup>(*root);
  result.m_userGoldUI.Count = &s.Element<platform::Text>("Gold", root);
  for (int i = 0; i < rows; ++i) {
    ResultPointUI row;
    // Each row is an object under the result screen with its own icon and count, so a row can be
    // shown or hidden as a whole through its root.
    row.Root = &s.World().CreateObject("Row" + std::to_string(i));
    s.World().SetParent(*row.Root, root, false);
    row.Img = &s.Element<platform::Image>("Icon", row.Root.Get());
    row.Count = &s.Element<platform::Text>("Count", row.Root.Get());
    result.m_resultUIs.push_back(row);
  }
  result.m_closeUI.m_nextBtn = &s.Element<platform::Button>("Next", root);
  result.m_closeUI.m_townBtn = &s.Element<platform::Button>("Town", root);
  result.m_closeUI.m_extraRewardADBtn = &s.Element<platform::Button>("ExtraReward", root);
  result.m_lockAssistUI = &s.World().CreateObject("Locked");
  // The list runs backwards, so the result screen is bound first and the HUD last.
  s.RunAutoSteps({&hud, &clear, &reward, &result});
  // The banner, the rewards and the result start hidden; the HUD stays active.
  clear.GetGameObject().SetActive(false);
  reward.GetGameObject().SetActive(false);
  result.GetGameObject().SetActive(false);
  w.hud = &hud;
  w.clear = &clear;
  w.reward = &reward;
  w.result = &result;
  return w;
}

}  // namespace result_kit
