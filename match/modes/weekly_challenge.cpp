/*
 * Turns a weekly stage's tables and server answer into play data, and scores the run from the
 * match database. The stage lookup builds the record that readStageData later hands to the turn
 * rules. While playing, the mode keeps no running total: each broken brick and each result check
 * recomputes the score from the counters. calculateResult lets play go on while turns remain and
 * otherwise ends in finish, which showFailUI also reaches; m_finished lets that ending happen
 * once. CalculateCode reads the same counters for the clear report.
 */
#include "match/modes/weekly_challenge.h"

#include <charconv>

#include "match/logic/match_game.h"
#include "match/logic/pomelo_db.h"
#include "match/modes/weekly_report_outbox.h"
#include "match_engine/flow/features/path_finder.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/logic_core.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/text/format.h"

namespace {

// Empty parts are kept, so positions stay meaningful: "5::7" gives three parts, and an empty text
// gives one empty part, not none.
std::vector<std::string> SplitColons(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) return parts;
    start = colon + 1;
  }
}

int ReadIntOrZero(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number in int range; "12a", " 5", an empty text and an overflowing
  // value all read as 0.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

WeeklyChallengeStageData::WeeklyChallengeStageData(const CPersistentMatchStageData& stage,
                                                   const CPersistentMatchRegularData& data, MatchAssistant assistant)
    : CMatchStageData(stage), m_turnCount(data.m_turnCount), m_assistant(assistant) {
  m_goals.reserve(data.m_goals.size());
  // Each stored goal is converted into a new CMatchRegularGoal, so the record owns its goals and
  // does not depend on the table afterwards.
  for (const CPersistentMatchRegularGoal& goal : data.m_goals) m_goals.emplace_back(goal);
}

std::shared_ptr<WeeklyChallengeStageData> GetWeeklyChallengeStageData(const std::string& stageName,
                                                                      const WeeklyChallengeTable& table,
                                                                      std::string* error) {
  for (std::size_t i = 0; i < table.stage.size(); ++i) {
    if (table.stage[i].m_sceneName != stageName) continue;
    // The three lists are matched by index alone, so a short list must be caught before it is
    // indexed. The search ends at the first row with this name, even when that row is refused.
    if (i >= table.m_Goals.size() || i >= table.assistant.size()) {
      if (error != nullptr) *error = platform::Format("stage row {0} has no goal row or assistant", i);
      return nullptr;
    }
    if (std::string fault = CheckRegularGoals(table.m_Goals[i]); !fault.empty()) {
      if (error != nullptr) *error = platform::Format("/m_Goals/{0}: {1}", i, fault);
      return nullptr;
    }
    return std::make_shared<WeeklyChallengeStageData>(table.stage[i], table.m_Goals[i], table.assistant[i]);
  }
  if (error != nullptr) *error = "no stage row is named \"" + stageName + "\"";
  return nullptr;
}

WeeklyChallengeInfo MakeWeeklyChallengeInfo(const CMyWeeklyChallengeInfo& answer) {
  WeeklyChallengeInfo info;
  info.idweek = answer.id_week;
  info.stageName = answer.stage;
  info.scoreLevels = answer.score_levels;
  info.str_add_rwd = answer.str_add_rwd;
  info.bestScore = answer.best_score;
  // Splitting an empty text would give one empty part that reads as 0, and any positive best score
  // would then count it as a level.
  if (!answer.score_levels.empty()) {
    for (const std::string& level : SplitColons(answer.score_levels)) {
      // Counting stops at the first level not below the best score, so levels must be in rising
      // order. With "1000:3000:5000", a best score of 3500 gives level 2; exactly 3000 gives 1, as
      // a level has to be exceeded.
      if (ReadIntOrZero(level) >= answer.best_score) break;
      ++info.scoreLevel;
    }
  }
  const std::vector<std::string> costs = SplitColons(answer.cost);
  const auto part = [&costs](std::size_t i) { return i < costs.size() ? costs[i] : std::string(); };
  info.cost1 = part(0);
  info.cost2 = part(1);
  info.cost3 = part(2);
  return info;
}

// Slots are positional: CalculateCode sends them in this order, and the score and check value are
// worked out from the same array, so moving one changes all three. Without a database all counters
// are zero.
WeeklyCounters ReadWeeklyCounters() {
  WeeklyCounters c{};
  if (!MatchDB::IsExist()) return c;
  const MatchDB& db = *MatchDB::Ext();
  const auto broken = [&db](MatchGoalKind kind, int type) { return db.GetInGameBrokenGoalSum(kind, type); };
  const auto made = [&db](MatchSkillType type) { return db.GetInGameMadeSkillSum(static_cast<int>(type)); };
  const auto skill = [&broken](MatchSkillType type) { return broken(MatchGoalKind::SKILL, static_cast<int>(type)); };
  const auto fusion = [&broken](MatchFusionType type) { return broken(MatchGoalKind::FUSION, static_cast<int>(type)); };
  using S = MatchSkillType;
  using F = MatchFusionType;
  for (int b = 0; b < 5; ++b) c[static_cast<std::size_t>(b)] = broken(MatchGoalKind::BRICK, b);
  // From here made and broken counts alternate irregularly, and a broken skill sits among the
  // fusions at 16, so the slots cannot be folded into loops by kind.
  c[5] = made(S::AIRPLANE);
  c[6] = skill(S::AIRPLANE);
  c[7] = made(S::H_MISSILE);
  c[8] = made(S::V_MISSILE);
  c[9] = skill(S::H_MISSILE);
  c[10] = skill(S::V_MISSILE);
  c[11] = made(S::BOMB);
  c[12] = made(S::MIRROR_BALL);
  c[13] = fusion(F::AIRPLANE_AIRPLANE);
  c[14] = fusion(F::H_MISSILE_AIRPLANE);
  c[15] = fusion(F::V_MISSILE_AIRPLANE);
  c[16] = skill(S::BOMB);
  c[17] = fusion(F::BOMB_AIRPLANE);
  // The total over all fusion types, which includes the four counted singly above.
  c[18] = db.GetInGameBrokenGoalSumTotal(MatchGoalKind::FUSION);
  c[19] = skill(S::MIRROR_BALL);
  // Slots 20 to 24 take the broken counts of skill types 6 to 10.
  for (int a = 0; a < 5; ++a) c[static_cast<std::size_t>(20 + a)] = broken(MatchGoalKind::SKILL, 6 + a);
  return c;
}

void CalculateCode(std::vector<int>& scores, int totalScore) {
  const WeeklyCounters counters = ReadWeeklyCounters();
  // Appends without clearing, so the caller passes an empty list if the counters are to start at
  // index 0. The check value must be worked out from the very counters just added, hence the
  // single read.
  scores.insert(scores.end(), counters.begin(), counters.end());
  scores.push_back(WeeklyCheckValue(counters, totalScore));
}

// ---- the mode -------------------------------------------------------------------------------

std::string MatchWeeklyChallengeMode::CalculateScore(int goalClear) const {
  return std::to_string(WeeklyScoreOf(ReadWeeklyCounters(), goalClear));
}

void MatchWeeklyChallengeMode::setup() {
  MatchTurnModeBase::setup();
  IPomeloProtocol* protocol = PomeloRPC::REQ();
  if (protocol == nullptr) return;
  // An empty result means there is nothing to send again; otherwise the request is moved into the
  // call.
  if (auto resend = CWeeklyReportOutbox::ResendPending(CWeeklyReportOutbox::SenderOf(*protocol), nullptr)) {
    CPomeloRPCHelper::Call(std::move(*resend));
  }
}

bool MatchWeeklyChallengeMode::readStageData(int& turns, const std::vector<CMatchRegularGoal>*& goals) const {
  const auto* data = dynamic_cast<const WeeklyChallengeStageData*>(MatchGame::StageData().get());
  if (data == nullptr) return false;
  turns = data->m_turnCount;
  // The goals are lent, not copied: the pointer stays valid only as long as the running stage
  // data. On false neither output is written.
  goals = &data->m_goals;
  return true;
}

void MatchWeeklyChallengeMode::showScore(const std::string& score) {
  if (auto* view = dynamic_cast<IMatchWeeklyViewMain*>(mainView())) view->UpdateScore(score);
}

void MatchWeeklyChallengeMode::OnAssistBrickBroken(MatchBrokenType brokenType, const CDamageInfoPtr& dmg) {
  // The base class handles the break first, and the score is then recomputed from the database.
  MatchTurnModeBase::OnAssistBrickBroken(brokenType, dmg);
  showScore(CalculateScore(m_isGoalClear ? goalClearScore : 0));
}

void MatchWeeklyChallengeMode::calculateResult() {
  // Once the run is finished, a further call must not unlock the input or show a second ending.
  if (m_finished) return;
  // Input is released for the case where play goes on; with no turns left it is locked again
  // below, before the ending.
  __LOGIC_::LockUserInput.OFF();
  if (m_remainTurn >= 1) {
    // Turns are left: the goals were met (a unit's own counter running out
    // with goals open earns nothing) and play goes on.
    if (m_remainGoal < 1 && !m_isGoalClear) {
      // The flag is set once and stays, so the view is told a single time and later scores keep
      // the goalClearScore bonus.
      m_isGoalClear = true;
      if (auto* view = dynamic_cast<IMatchWeeklyViewSuccess*>(successView())) view->SetGoalClear(true);
    }
    showScore(CalculateScore(m_isGoalClear ? goalClearScore : 0));
    CheckHint();
    return;
  }
  __LOGIC_::LockUserInput.ON();
  finish();
}

void MatchWeeklyChallengeMode::finish() {
  // Set before any view is called, so a call coming back into calculateResult or showFailUI stops
  // at its check.
  m_finished = true;
  m_finalScore = CalculateScore(m_isGoalClear ? goalClearScore : 0);
  auto* view = dynamic_cast<IMatchWeeklyViewSuccess*>(successView());
  // The success view needs its score before SucceedMatch starts it.
  if (view != nullptr) view->SetFinalScore(m_finalScore);
  showScore(m_finalScore);
  stopComboControl();
  if (IMatchModeViewSuccess* success = successView()) success->SucceedMatch();
  if (IMatchAssist* a = assist()) a->PlaySuccess();
}

void MatchWeeklyChallengeMode::showFailUI() {
  if (MatchPathFinder* finder = MatchLogicCore::PathFINDER()) finder->Restart();
  // Reached only by a board with no move that no shuffle can mend: the
  // stage ends with the score earned, as when the turns run out (the
  // shuffle already holds the input lock the end keeps).
  if (!m_finished) finish();
}
