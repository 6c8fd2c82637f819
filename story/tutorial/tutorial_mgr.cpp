/*
 * Keeps the fixed table of steps, asks each step's conditions whether it plays, waits or is
 * skipped, and runs the chosen step from scene load to scene unload. Pending steps sit in one
 * stack per kind; `_play` walks a stack from its top, `co_play` loads the scene, and `Close` or
 * `Abort` hands over to `co_unloadScene`, which frees the manager for the next step. `m_curID` and
 * `m_starting` together refuse a second step meanwhile. The stacks must be built by
 * `InitAvailableList` before anything can play, and `initialize` hooks that and the other entry
 * points into the town, title and match code.
 */
#include "story/tutorial/tutorial_mgr.h"

#include <algorithm>
#include <map>
#include <utility>

#include "framework/app/resources/opal_res.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/boot/boot_scene_loaders.h"
#include "game/boot/town_logic.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/title_scene_loader.h"
#include "game/shell/tutorial_scene_loader.h"
#include "match/modes/match_turn_mode.h"
#include "platform/object/component_registry.h"
#include "platform/routine/scheduler.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/attribution.h"
#include "platform/text/enum_traits.h"
#include "story/cutscene/assistant_appears_scene_mgr.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "story/cutscene/cut_scene_text.h"
#include "story/cutscene/cut_scene_tracks.h"
#include "story/cutscene/match_opening_scene_mgr.h"
#include "story/cutscene/scene_event.h"
#include "story/cutscene/town_story_scene_mgr.h"
#include "story/tutorial/board_steps.h"
#include "story/tutorial/town_steps.h"
#include "story/tutorial/tutorial_msg_box.h"

namespace {

using Mgr = TutorialMgr;
using Data = Mgr::CTutorialData;
using Kind = TutorialKind;
using ID = TutorialID;
using Type = Mgr::TutorialType;

constexpr int kKinds = static_cast<int>(TutorialKind::COUNT);
constexpr int kSteps = static_cast<int>(TutorialID::COUNT);
// One saved flag per step, indexed by the step's ID.
static_assert(kTutorialFlagCount == static_cast<std::size_t>(kSteps));

int Index(ID id) { return static_cast<int>(id); }

// The user's record and save data; none before the game root exists.
const CMyUserInfo* UserInfo() { return PomeloGame::__IsExist() ? &PomeloGame::MyUserInfo() : nullptr; }

// A step's pending flag. A save without flags (new, or of an older layout)
// has every step still to come.
bool IsPending(ID id) {
  // COUNT and INVALID fall out here as not pending, so a condition on them can never wait for a
  // step that does not exist.
  if (Index(id) < 0 || Index(id) >= kSteps) return false;
  if (!PomeloGame::__IsExist()) return true;
  const SaveGameData* save = PomeloGame::FW()->SaveData();
  if (save == nullptr || !save->AvilableTutorial) return true;
  const std::vector<bool>& flags = *save->AvilableTutorial;
  const auto at = static_cast<std::size_t>(Index(id));
  // A list shorter than the table counts its lacking steps as still to come: with 40 saved flags,
  // step 40 is pending whatever the others say.
  return at >= flags.size() || flags[at];
}

// Clears a flag in memory only (the caller saves once).
void ClearPendingInMemory(ID id) {
  if (!PomeloGame::__IsExist()) return;
  SaveGameData* save = PomeloGame::FW()->SaveData();
  if (save == nullptr) return;
  // The full set is written out first, because a save without flags means everything is pending;
  // clearing one flag must leave the other steps as they were.
  if (!save->AvilableTutorial) save->AvilableTutorial = SaveGameData::AllTutorialsToShow();
  std::vector<bool>& flags = *save->AvilableTutorial;
  const auto at = static_cast<std::size_t>(Index(id));
  if (at < flags.size()) flags[at] = false;
}

TutorialID CurrentStep() { return TutorialMgr::__IsExist() ? TutorialMgr::FW()->CurrentID() : TutorialID::INVALID; }

// The order of the conditions matters. Checking stops at the first one that fails, and a later one
// may overwrite the skip flag, so the stage test stands last in the rows below.
std::shared_ptr<const Data> Step(Kind kind, Type type, const char* scene, std::vector<std::shared_ptr<Mgr::ITutorialCondition>> conditions) {
  Data::CBuilder builder = Data::Builder();
  builder.SetKind(kind).SetType(type).SetPriority(Mgr::TutorialPriority::NORMAL).SetSceneName(scene);
  for (auto& condition : conditions) builder.AddCondition(std::move(condition));
  return builder.Build();
}

std::shared_ptr<Mgr::ITutorialCondition> Stage(int stage) { return std::make_shared<Mgr::CCondition_MatchStage>(stage); }
std::shared_ptr<Mgr::ITutorialCondition> Has(Kind kind, ID id) { return std::make_shared<Mgr::CCondition_HasTutorial>(kind, id); }
std::shared_ptr<Mgr::ITutorialCondition> Played(Kind kind, ID id) {
  return std::make_shared<Mgr::CCondition_PlayedTutorial>(kind, id);
}

// A regular step: played at its stage until it closes once in a login.
std::shared_ptr<const Data> Repeat(Kind kind, const char* scene, int stage) {
  // There is no `Has` condition here, so the saved flag is not asked. After a close the step is
  // gone from this login's stack, but the next login stacks it again unless its stage has been
  // cleared by then.
  return Step(kind, Type::REPEAT, scene, {Stage(stage)});
}

// Built once and read through `Tables()`; `none` stands in wherever an ID or a point kind has no
// step.
struct StaticTables {
  std::shared_ptr<const Data> none;
  std::array<std::shared_ptr<const Data>, kSteps> table;
  std::array<std::shared_ptr<const Data>, static_cast<int>(PointKind::COUNT)> byPointKind;
  std::array<Mgr::CStartTownDistrictInfo, 4> startDistricts;

  StaticTables() {
    // Its single condition always asks for a skip, so anything mapped to `none` reads as CLEAR and
    // can never play.
    none = Data::Builder()
               .SetType(Type::NOT_USE)
               .AddCondition(std::make_shared<Mgr::CCondition_FALSE>())
               .Build();
    // A row belongs to a `TutorialID` by its position alone: the first is OPEN_TOWN_MATCH_READY
    // (0), the eighteenth UNLOCK_INDOOR (17). Saved flags use the same index, so a row put in the
    // middle would shift every later step onto another step's scene and flag; new rows go at the
    // end, together with their ID.
    const Kind yard = Kind::SorvelFrontYard, ready = Kind::TOWN_MATCH_READY, start = Kind::START_MATCH;
    // The steps on a new kind of board piece stand on the first shipped
    // stage that brings that piece in; where a booster's first use falls on
    // the same stage, its step plays first and the piece's right after it.
    table = {
        Repeat(yard, "Tutorial_1-1", 1),
        Repeat(ready, "Tutorial_1-2", 1),
        Repeat(start, "Tutorial_2-1", 1),
        Repeat(start, "Tutorial_7-1", 3),
        Repeat(start, "Tutorial_8-1", 4),
        Repeat(ready, "Tutorial_9-1", 5),
        Repeat(start, "Tutorial_9-2", 5),
        Repeat(start, "Tutorial_10-1", 6),
        Repeat(ready, "Tutorial_11-1", 7),
        Repeat(start, "Tutorial_11-2", 7),
        Repeat(start, "Tutorial_12-1", 8),
        Repeat(ready, "Tutorial_13-1", 9),
        Repeat(start, "Tutorial_13-2", 9),
        Repeat(start, "Tutorial_14-1", 9),
        Repeat(start, "Tutorial_15-1", 12),
        Repeat(start, "Tutorial_16-1", 15),
        Repeat(start, "Tutorial_17-1", 15),
        Step(yard, Type::ONCE, "Tutorial_35-1", {Has(yard, ID::UNLOCK_INDOOR), Stage(21)}),
        Step(Kind::Sorvel, Type::ONCE, "Tutorial_35-2",
             {Has(Kind::Sorvel, ID::INDOOR_FURNITURE), Played(yard, ID::UNLOCK_INDOOR), Stage(21)}),
        Repeat(start, "Tutorial_18-1", 32),
        Repeat(start, "Tutorial_19-1", 30),
        Repeat(start, "Tutorial_21-1", 43),
        Step(yard, Type::ONCE, "Tutorial_22-1", {Has(yard, ID::UNLOCK_SCHOOL), Stage(31)}),
        Step(Kind::School, Type::ONCE, "Tutorial_22-2",
             {Has(Kind::School, ID::UNLOCK_CLUB), Played(yard, ID::UNLOCK_SCHOOL), Stage(31)}),
        Repeat(start, "Tutorial_23-1", 19),
        Repeat(start, "Tutorial_24-1", 47),
        Step(yard, Type::ONCE, "Tutorial_37-1", {Has(yard, ID::UNLOCK_MARKET), Stage(66)}),
        Step(Kind::Market, Type::ONCE, "Tutorial_37-2", {Has(Kind::Market, ID::TOUCH_FM_NPC), Stage(66)}),
        Step(Kind::TOWN_MATCH_FM_READY, Type::ONCE, "Tutorial_37-3",
             {Has(Kind::TOWN_MATCH_FM_READY, ID::PLAY_FM), Played(Kind::Market, ID::TOUCH_FM_NPC), Stage(66)}),
        Repeat(start, "Tutorial_25-1", 45),
        Repeat(start, "Tutorial_26-1", 22),
        Repeat(start, "Tutorial_27-1", 50),
        Repeat(start, "Tutorial_28-1", 11),
        Repeat(start, "Tutorial_29-1", 17),
        Repeat(start, "Tutorial_38-1", 29),
        Repeat(start, "Tutorial_30-1", 7),
        Step(Kind::Sorvel, Type::ONCE, "Tutorial_39-1", {Has(Kind::Sorvel, ID::APLLY_TOWN_COLLECTION_THEME), Stage(241)}),
        Repeat(start, "Tutorial_32-1", 21),
        Repeat(start, "Tutorial_33-1", 25),
        Repeat(start, "Tutorial_34-1", 34),
        Repeat(start, "Tutorial_40-1", 14),
        Repeat(start, "Tutorial_41-1", 24),
        Repeat(start, "Tutorial_42-1", 27),
        Repeat(start, "Tutorial_43-1", 30),
        Repeat(start, "Tutorial_44-1", 33),
        Repeat(start, "Tutorial_45-1", 35),
        Repeat(start, "Tutorial_46-1", 36),
        Repeat(start, "Tutorial_47-1", 37),
        Repeat(start, "Tutorial_48-1", 38),
        Repeat(start, "Tutorial_49-1", 42),
        Repeat(start, "Tutorial_50-1", 44),
        Repeat(start, "Tutorial_51-1", 46),
        Repeat(start, "Tutorial_52-1", 76),
    };
    // Filled first so that no entry stays a null pointer: `GetState` dereferences the entry
    // without a test, and a point kind that has no unlocking step reads as CLEAR.
    byPointKind.fill(none);
    byPointKind[static_cast<int>(PointKind::BOOSTER_AIRPLANE)] = table[Index(ID::UNLOCK_BOOSTER_AIRPLANE)];
    byPointKind[static_cast<int>(PointKind::BOOSTER_MIRROR_BALL)] = table[Index(ID::UNLOCK_BOOSTER_MIRROR_BALL)];
    byPointKind[static_cast<int>(PointKind::BOOSTER_SWAP)] = table[Index(ID::MATCH_BOOSTER_SWAP)];
    byPointKind[static_cast<int>(PointKind::BOOSTER_ONE_HIT)] = table[Index(ID::MATCH_BOOSTER_ONE_HIT)];
    byPointKind[static_cast<int>(PointKind::BOOSTER_BOMB_MISSILE)] = table[Index(ID::UNLOCK_BOOSTER_BOMB_MISSILE)];
    // Each stage equals the one in the named step's `Stage` condition, and each district is the
    // one whose kind that step plays in. Changing one side alone would open the town where the
    // step does not start.
    startDistricts = {{
        {Mgr::_UNLOCK_INDOOR_STAGE, ID::UNLOCK_INDOOR, TownDistrictID::SorvelFrontYard, {-16.0f, 0.9796556f, 4.0f}},
        {Mgr::_UNLOCK_SCHOOL_STAGE, ID::UNLOCK_SCHOOL, TownDistrictID::SorvelFrontYard,
         {-27.71739f, 0.9665799f, 3.979493f}},
        {Mgr::_UNLOCK_MARKET_STAGE, ID::UNLOCK_MARKET, TownDistrictID::SorvelFrontYard,
         {5.433282f, 0.9899135f, 3.359959f}},
        {Mgr::_UNLOCK_TOWN_COLLECTION_STAGE, ID::APLLY_TOWN_COLLECTION_THEME, TownDistrictID::Sorvel,
         {-132.8674f, 0.05098176f, -2.347879f}},
    }};
  }
};

// Built at first use and kept until the program ends, so references handed out by `TableData` stay
// valid.
const StaticTables& Tables() {
  static const StaticTables tables;
  return tables;
}

TutorialState StateOf(const Data& data) {
  bool canPlay = false;
  bool isSkip = false;
  // `Check` never returns both flags true, since it resets skip once all conditions hold; the
  // order of the two tests below therefore hides nothing.
  data.Check(canPlay, isSkip);
  if (isSkip) return TutorialState::CLEAR;
  return canPlay ? TutorialState::PLAYING : TutorialState::NONE;
}

}  // namespace

// --- conditions ---------------------------------------------------------

bool Mgr::CCondition_FALSE::Check(bool& isSkip) {
  isSkip = true;
  return false;
}

bool Mgr::CCondition_MatchStage::Check(bool& isSkip) {
  const CMyUserInfo* user = UserInfo();
  // `CurrentMatchStage` counts from zero and the table from one: a value of 20 selects stage 21.
  // Without a user, stage 1 is selected and nothing is cleared.
  const int selected = user != nullptr ? user->CurrentMatchStage + 1 : 1;
  const int cleared = user != nullptr ? user->MatchStage : 0;
  // Written both ways, not only set. With 20 stages cleared and stage 21 selected, a step of stage
  // 21 holds without skip, one of stage 20 fails with skip, and one of stage 22 fails without it
  // and goes on waiting.
  isSkip = m_stage <= cleared;
  return m_stage == selected;
}

bool Mgr::CCondition_HasTutorial::Check(bool& isSkip) {
  // The current step counts as held because a ONCE step loses its pending flag as soon as its
  // scene has loaded, while it is still being played.
  const bool holds = CurrentStep() == m_ID || IsPending(m_ID);
  if (!holds) isSkip = true;
  return holds;
}

// Skip is left alone, so a step whose forerunner has not been played waits instead of being
// dropped: INDOOR_FURNITURE stays in its stack until UNLOCK_INDOOR is neither current nor pending.
bool Mgr::CCondition_PlayedTutorial::Check(bool&) { return CurrentStep() != m_ID && !IsPending(m_ID); }

// --- steps --------------------------------------------------------------

Data::CBuilder& Data::CBuilder::SetKind(TutorialKind kind) {
  m_data->Kind = kind;
  return *this;
}
Data::CBuilder& Data::CBuilder::SetType(TutorialType type) {
  m_data->Type = type;
  return *this;
}
Data::CBuilder& Data::CBuilder::SetPriority(TutorialPriority priority) {
  m_data->Priority = priority;
  return *this;
}
Data::CBuilder& Data::CBuilder::SetSceneName(std::string name) {
  m_data->SceneName = std::move(name);
  return *this;
}
Data::CBuilder& Data::CBuilder::AddCondition(std::shared_ptr<ITutorialCondition> condition) {
  m_conditions.push_back(std::move(condition));
  return *this;
}

// The builder still points at the same data afterwards, so it serves for one step only; a setter
// called after this would change the finished step.
std::shared_ptr<const Data> Data::CBuilder::Build() {
  for (auto it = m_conditions.rbegin(); it != m_conditions.rend(); ++it) (*it)->SetData(*m_data);
  m_data->m_conditions = std::move(m_conditions);
  m_conditions.clear();
  return m_data;
}

// Unlike `Check`, this keeps a skip even when every condition holds. A step of stage 9 is thus
// dropped at login once stage 9 is cleared, even if stage 9 is the one selected again.
void Data::Init(bool& isSkip) const {
  isSkip = false;
  for (const auto& condition : m_conditions) {
    if (!condition->Init(isSkip)) return;
  }
}

void Data::Check(bool& canPlay, bool& isSkip) const {
  canPlay = false;
  isSkip = false;
  for (const auto& condition : m_conditions) {
    if (!condition->Check(isSkip)) return;
  }
  canPlay = true;
  // A cleared stage that is selected again makes the stage condition hold and ask for a skip at
  // once. Here holding wins, so a step still in its stack may play on the replay.
  isSkip = false;
}

// --- queries ------------------------------------------------------------

const Data& Mgr::TableData(TutorialID id) {
  // The fallback has kind COUNT and type NOT_USE, so callers may pass INVALID and need no null
  // test.
  if (Index(id) < 0 || Index(id) >= kSteps) return *Tables().none;
  return *Tables().table[static_cast<std::size_t>(Index(id))];
}

TutorialState Mgr::GetState(TutorialID id) { return StateOf(TableData(id)); }

TutorialState Mgr::GetState(PointKind kind) {
  const int at = static_cast<int>(kind);
  if (at < 0 || at >= static_cast<int>(PointKind::COUNT)) return StateOf(*Tables().none);
  return StateOf(*Tables().byPointKind[static_cast<std::size_t>(at)]);
}

// True also for a step that could play right now, which makes this wider than `GetState` returning
// CLEAR. It is false only when a condition fails without asking for a skip.
bool Mgr::IsClear(TutorialID id) {
  bool canPlay = false;
  bool isSkip = false;
  TableData(id).Check(canPlay, isSkip);
  return canPlay || isSkip;
}

// `CurrentStep` gives INVALID when nothing plays or no manager exists; without the first test,
// asking about INVALID would then answer true.
bool Mgr::IsPlaying(TutorialID id) { return id != TutorialID::INVALID && CurrentStep() == id; }

bool Mgr::TryGetStartTownDistrictInfo(int stage, std::optional<CStartTownDistrictInfo>& info) {
  info.reset();
  for (const CStartTownDistrictInfo& row : Tables().startDistricts) {
    // A step that merely cannot play yet (NONE) still gives its row; only a skipped one does not.
    // After stage 21's indoor step is done, the same stage finds no row and `info` stays empty.
    if (row.Stage == stage && GetState(row.Tutorial) != TutorialState::CLEAR) {
      info = row;
      return true;
    }
  }
  return false;
}

std::vector<TutorialID> Mgr::PendingOf(TutorialKind kind) const {
  const int at = static_cast<int>(kind);
  if (!m_availableIDs || at < 0 || at >= kKinds) return {};
  const auto& stack = (*m_availableIDs)[static_cast<std::size_t>(at)];
  return stack ? stack->Data() : std::vector<TutorialID>{};
}

bool Mgr::IsClosing() const { return !m_closeCO.IsNull() && !m_closeCO.IsDone(); }

// --- pending stacks -----------------------------------------------------

void Mgr::InitAvailableList() {
  // Later town loads in the same login end here. Rebuilding would bring back the regular steps
  // that have already closed; `Clear` is what allows a new build.
  if (m_availableIDs) return;
  std::map<int, std::vector<std::pair<TutorialID, const Data*>>> byKind;
  bool skipped = false;
  for (int i = 0; i < kSteps; ++i) {
    const auto id = static_cast<TutorialID>(i);
    const Data& data = TableData(id);
    bool isSkip = false;
    data.Init(isSkip);
    if (isSkip) {
      // Only the memory is changed inside the loop; the single `UpdateTutorialData` call at the
      // end covers all the steps dropped here.
      ClearPendingInMemory(id);
      skipped = true;
    } else {
      byKind[static_cast<int>(data.Kind)].emplace_back(id, &data);
    }
  }
  m_availableIDs.emplace();
  for (auto& [kind, steps] : byKind) {
    // Guards the array index below, as a step without a real kind carries COUNT.
    if (kind < 0 || kind >= kKinds) continue;
    // Lower priority first, then the larger ID first: the top of the stack
    // is the highest priority and, among those, the lowest ID.
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) {
      if (a.second->Priority != b.second->Priority) return a.second->Priority < b.second->Priority;
      return Index(a.first) > Index(b.first);
    });
    // Only kinds with at least one step left get a stack. The rest stay empty optionals, which
    // `_play` and `CanPlay` treat as nothing to play.
    CStackList<TutorialID>& stack = (*m_availableIDs)[static_cast<std::size_t>(kind)].emplace();
    // For START_MATCH on a new save the pushes run from 52 down to 2, which leaves MATCH_SWAP (2)
    // on top.
    for (const auto& step : steps) stack.Push(step.first);
  }
  if (skipped && PomeloGame::__IsExist()) PomeloGame::FW()->UpdateTutorialData();
}

void Mgr::Clear() { m_availableIDs.reset(); }

// Takes a step out of both places that hold it, this login's stack and the saved flags. INVALID is
// ignored.
void Mgr::removeAvailable(TutorialID id) {
  if (Index(id) < 0 || Index(id) >= kSteps) return;
  const int kind = static_cast<int>(TableData(id).Kind);
  if (m_availableIDs && kind >= 0 && kind < kKinds) {
    if (auto& stack = (*m_availableIDs)[static_cast<std::size_t>(kind)]) stack->Remove(id);
  }
  if (PomeloGame::__IsExist()) PomeloGame::FW()->RemoveAtTutorialOnSaveData(Index(id));
}

// --- playing ------------------------------------------------------------

bool Mgr::Play(TutorialKind kind) {
  if (static_cast<int>(kind) < 0 || static_cast<int>(kind) > static_cast<int>(kTutorialKindLast)) return false;
  return _play(kind);
}

bool Mgr::Play(TownDistrictID district) {
  // The district is matched by the spelling of its enumerator. One with no `TutorialKind` of the
  // same name becomes COUNT, which `Play` refuses, so renaming either side quietly stops that
  // district's steps.
  const TutorialKind kind = platform::EnumTraits<TutorialKind>::Parse(platform::EnumTraits<TownDistrictID>::Name(district)).value_or(TutorialKind::COUNT);
  return Play(kind);
}

// Applies the same tests as `_play` but removes nothing. It walks from the bottom, which is fine
// because only the existence of a playable step matters, not which one it is.
bool Mgr::CanPlay(TutorialKind kind) const {
  const int at = static_cast<int>(kind);
  if (m_curID != TutorialID::INVALID || m_starting) return false;
  if (!m_availableIDs || at < 0 || at > static_cast<int>(kTutorialKindLast)) return false;
  const auto& slot = (*m_availableIDs)[static_cast<std::size_t>(at)];
  if (!slot) return false;
  for (const TutorialID id : slot->Data()) {
    const Data& data = TableData(id);
    if (data.Type == TutorialType::NOT_USE) continue;
    bool canPlay = false;
    bool isSkip = false;
    data.Check(canPlay, isSkip);
    if (canPlay) return true;
  }
  return false;
}

bool Mgr::_play(TutorialKind kind) {
  // One step at a time: a second play would overwrite the current step's
  // scene and leave the first one loaded for ever.
  if (m_curID != TutorialID::INVALID || m_starting) return false;
  const int at = static_cast<int>(kind);
  if (!m_availableIDs || at < 0 || at >= kKinds) return false;
  auto& slot = (*m_availableIDs)[static_cast<std::size_t>(at)];
  if (!slot || slot->IsEmpty()) return false;
  // Steps to drop are collected and removed after the walk, so the stack does not change under the
  // iterators.
  std::vector<TutorialID> skipped;
  TutorialID chosen = TutorialID::INVALID;
  const std::vector<TutorialID>& entries = slot->Data();
  // The back of the data is the top of the stack. With 29 stages cleared and stage 30 selected,
  // MATCH_SINGLE_NOTE (19, stage 32) is passed over and stays, then MATCH_BOOSTER_SWAP (20) holds
  // and is chosen; MATCH_SINGLE_ASH (43) of the same stage is not reached and waits for the next
  // call.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const Data& data = TableData(*it);
    if (data.Type == TutorialType::NOT_USE) continue;
    bool canPlay = false;
    bool isSkip = false;
    data.Check(canPlay, isSkip);
    if (isSkip) {
      skipped.push_back(*it);
    } else if (canPlay) {
      chosen = *it;
      break;
    }
  }
  for (auto it = skipped.rbegin(); it != skipped.rend(); ++it) removeAvailable(*it);
  if (chosen == TutorialID::INVALID) return false;
  // Set before the routine starts, since `co_play` is what clears it; the other order could leave
  // it set and refuse every later step.
  m_starting = true;
  platform::StartRoutine(*this, co_play(kind, chosen));
  return true;
}

template <class Call>
void Mgr::notify(Call call) {
  // The listeners registered when the notification begins; a listener
  // that leaves during it is skipped from then on.
  const std::vector<ITutorialEventListener*> listeners = m_listeners;
  for (ITutorialEventListener* listener : listeners) {
    if (listener == nullptr) continue;
    // Only the pointer is compared, so a listener that removed itself and was destroyed during
    // this round is not touched.
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end()) continue;
    call(*listener);
  }
}

platform::Routine Mgr::co_play(TutorialKind kind, TutorialID id) {
  // Input stays locked until the scene job is done; the callback below gives the lock back on each
  // of its paths where the manager still exists.
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->LockInputArea();
  // Listeners hear this before the step becomes current, so `CurrentID` does not name it yet; the
  // ID comes as the argument.
  notify([id](ITutorialEventListener& l) { l.OnPrePlay(id); });
  while (IsClosing()) co_yield platform::WaitNextFrame{};
  // Nothing of the new step is stored before a running unload has ended, because that unload
  // finishes with `resetCurrent`, which would wipe these fields.
  const Data& data = TableData(id);
  // The refusal of a second step passes from `m_starting` to `m_curID` with no yield in between,
  // so no other play can slip in.
  m_starting = false;
  m_curKind = kind;
  m_curID = id;
  m_curSceneName = data.SceneName;
  CTutorialSceneLoader::Load(m_curSceneName);
  // The job may finish after the manager has gone, so the callback holds a `Ref` and tests it
  // instead of using `this`.
  const platform::Ref<TutorialMgr> self(this);
  OpalSceneSYS::PushJobDone([self](SysJobStatus) {
    TutorialMgr* mgr = self.Get();
    if (mgr == nullptr) return;
    if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->UnlockInputArea();
    // A step closed while its scene was still coming in has ended already.
    if (mgr->m_curID == TutorialID::INVALID || mgr->IsClosing()) return;
    if (!mgr->stepSceneLoaded()) {
      mgr->failLoad();
      return;
    }
    // A ONCE step is spent as soon as its scene is there, so giving it up later does not bring it
    // back. A regular step keeps its place until `Close`.
    if (TableData(mgr->m_curID).Type == TutorialType::ONCE) mgr->removeAvailable(mgr->m_curID);
    const TutorialID current = mgr->m_curID;
    mgr->notify([current](ITutorialEventListener& l) { l.OnPlay(current); });
  });
}

void Mgr::Close() {
  // An empty name means no step is current, so a stray call does nothing.
  if (m_curSceneName.empty()) return;
  const TutorialID id = m_curID;
  // A ONCE step already left its stack and its flag when its scene loaded; only the others are
  // taken out here.
  if (TableData(id).Type != TutorialType::ONCE) {
    const int kind = static_cast<int>(m_curKind);
    if (m_availableIDs && kind >= 0 && kind < kKinds) {
      if (auto& stack = (*m_availableIDs)[static_cast<std::size_t>(kind)]) stack->Remove(id);
    }
    if (PomeloGame::__IsExist()) PomeloGame::FW()->RemoveAtTutorialOnSaveData(Index(id));
  }
  // The step is still current and its scene still loaded when listeners hear this; the unload
  // starts further down.
  notify([id](ITutorialEventListener& l) { l.OnClose(id); });
  // A stage's start may hold two steps (a booster's first use and a new
  // piece): once this one has gone, the next one of the same start plays.
  if (m_curKind == TutorialKind::START_MATCH && m_reserveKind == TutorialKind::COUNT) {
    // A kind already reserved through `ConinuePlay` is kept, so the caller's own choice goes
    // before this automatic one.
    m_reserveKind = TutorialKind::START_MATCH;
  }
  platform::Attribution::SendEvent(kCompletionEvent, {{kContentIdKey, std::string(platform::EnumToString(id))}});
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->LockInputArea();
  m_closeCO = platform::StartRoutine(*this, co_unloadScene(true));
}

// Ends the step without telling listeners, sending the completion event or clearing a flag, so a
// regular step can play again at the next try of its stage.
void Mgr::Abort() {
  if (m_curSceneName.empty()) return;
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->LockInputArea();
  m_closeCO = platform::StartRoutine(*this, co_unloadScene(false));
}

platform::Routine Mgr::co_unloadScene(bool closed) {
  // Copied because `resetCurrent` clears the member, while the name is needed across the yields.
  const std::string scene = m_curSceneName;
  IOpalAsyncPtr unload = OpalSceneSYS::UnloadSceneAsync(scene);
  if (unload) co_yield unload;
  OpalRes::GMgr().UnloadAdditive(scene);
  co_yield platform::WaitNextFrame{};
  co_yield platform::WaitNextFrame{};
  // The step stays current through the unload and the two frames after it, so `_play` refuses new
  // steps until now. This and the handle reset must come before `onCloseEnd`: the reserved step
  // would otherwise be refused, or wait on this routine, which is not done yet.
  resetCurrent();
  m_closeCO = platform::RoutineHandle();
  if (closed) {
    onCloseEnd();
  } else {
    onAbortEnd();
  }
}

bool Mgr::stepSceneLoaded() const {
  const platform::SceneManager* scenes = platform::SceneManager::Current();
  if (scenes == nullptr) return false;
  const platform::SceneInfo* scene = scenes->FindByName(m_curSceneName);
  return scene != nullptr && scene->isLoaded;
}

// A step whose scene never arrived has no cut scene to close it: it ends
// here, still pending, and whoever waits for its close hears it.
void Mgr::failLoad() { endUnclosed(".co_play(): the step scene " + m_curSceneName + " did not load"); }

// A single load (a stage started through the step's own cut-out) can take
// the step's scene away before its cut scene has closed; without this the
// step would stay current for ever and every later step would be refused.
void Mgr::onSceneUnloaded(const std::string& name) {
  // While a close is running, the scene's departure is the expected one and `co_unloadScene`
  // finishes the work; other scenes' unloads are filtered out by name.
  if (m_curID == TutorialID::INVALID || m_starting || IsClosing() || name != m_curSceneName) return;
  endUnclosed(".onSceneUnloaded(): the step scene " + name + " went before its cut scene closed");
}

void Mgr::endUnclosed(const std::string& why) {
  // Kept aside because `resetCurrent` sets the member to INVALID before the log's ID is passed on
  // to the listeners.
  const TutorialID id = m_curID;
  _ERR(why + "; the step " + std::string(platform::EnumToString(id)) + " is left for later");
  m_reserveKind = TutorialKind::COUNT;
  resetCurrent();
  // Sent after the reset, unlike in `Close`, so listeners find no current step. They still get the
  // call, since the enter-town sequence waits for it and would otherwise stand still.
  notify([id](ITutorialEventListener& l) { l.OnClose(id); });
}

void Mgr::resetCurrent() {
  m_curID = TutorialID::INVALID;
  m_curKind = TutorialKind::COUNT;
  m_curSceneName.clear();
  if (LocalizationSystemCore::__IsExist()) LocalizationSystemCore::FW()->ClearFontAssetData();
}

void Mgr::onCloseEnd() {
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->UnlockInputArea();
  if (m_reserveKind != TutorialKind::COUNT) {
    // Cleared before playing so that the next step can reserve again. At stage 9,
    // MATCH_BOOSTER_MIRROR_BALL (12) closes and MATCH_PROP_DELIVERY_BOX (13) follows; when that
    // closes too, `_play` finds no step that holds and the chain ends.
    const TutorialKind reserved = m_reserveKind;
    m_reserveKind = TutorialKind::COUNT;
    _play(reserved);
  }
}

void Mgr::onAbortEnd() {
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->UnlockInputArea();
  // Dropped so that a stage given up during its first step does not go on to its second.
  m_reserveKind = TutorialKind::COUNT;
}

// --- listeners and the reserved event -----------------------------------

void Mgr::RemoveListener(ITutorialEventListener* listener) {
  // Takes out one registration; a listener added twice stays in the list once.
  const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
  if (it != m_listeners.end()) m_listeners.erase(it);
}

void Mgr::AddOnEvent(std::function<void()> callback) {
  // Empty functions are refused here because `InvokeEvent` calls each entry without a test.
  if (callback) m_event.push_back(std::move(callback));
}

// The conditions are judged when the event is invoked, not when it is pushed, so progress made in
// between counts.
void Mgr::PushReserveEvent(TutorialKind kind) {
  const platform::Ref<TutorialMgr> self(this);
  m_event.push_back([self, kind] {
    if (TutorialMgr* mgr = self.Get()) mgr->Play(kind);
  });
}

void Mgr::InvokeEvent() {
  // The list is taken out first, so a callback may queue further events without disturbing this
  // loop; those wait for the next `InvokeEvent`.
  std::vector<std::function<void()>> callbacks = std::move(m_event);
  m_event.clear();
  for (auto& callback : callbacks) callback();
}


// Hears the close of the step the enter-town sequence started, once.
class Mgr::CCloseWaiter final : public ITutorialEventListener {
 public:
  CCloseWaiter(TutorialMgr& mgr, std::function<void()> closed) : m_mgr(&mgr), m_closed(std::move(closed)) {}
  void OnPrePlay(TutorialID) override {}
  void OnPlay(TutorialID) override {}
  // The entry goes on once the step's scene has gone and the input is free.
  void OnClose(TutorialID) override {
    // Emptying the member makes the call happen once, even if another close is heard.
    std::function<void()> closed = std::move(m_closed);
    m_closed = nullptr;
    TutorialMgr* mgr = m_mgr.Get();
    // With the manager gone there is no unload to wait for, but the sequence still has to be told
    // or it would never go on.
    if (mgr == nullptr) {
      if (closed) closed();
      return;
    }
    mgr->RemoveListener(this);
    if (!closed) return;
    // The routine gets its values as parameters, which live in its own frame. Captures would
    // belong to the lambda object, which is gone after this statement while the routine still
    // runs.
    const platform::Ref<TutorialMgr> ref(mgr);
    // The close is heard before its unload starts: wait a frame for it.
    platform::StartRoutine(*mgr, [](platform::Ref<TutorialMgr> m, std::function<void()> done) -> platform::Routine {
      co_yield platform::WaitNextFrame{};
      co_yield platform::WaitUntil{[m] { return m.Get() == nullptr || !m->IsClosing(); }};
      done();
    }(ref, std::move(closed)));
  }

 private:
  platform::Ref<TutorialMgr> m_mgr;
  std::function<void()> m_closed;
};

// Defined here and not in the header because `m_enterTownWaiter` needs the complete `CCloseWaiter`
// to be destroyed.
Mgr::TutorialMgr() = default;
Mgr::~TutorialMgr() = default;

// The last step of the enter-town sequence: the district's step plays and
// the sequence waits for its close. The town opens in the front yard.
void Mgr::installEnterTownStep() {
  CEnterTownSequence::Hook hook;
  hook.when = [] {
    if (!TutorialMgr::__IsExist()) return false;
    // The town loader has built the pending stacks behind its screen.
    return TutorialMgr::FW()->CanPlay(TutorialKind::SorvelFrontYard);
  };
  hook.open = [](std::function<void()> closed) {
    TutorialMgr* mgr = TutorialMgr::__IsExist() ? TutorialMgr::FW() : nullptr;
    if (mgr == nullptr) return closed();
    // The old waiter leaves the listener list before it is replaced, since replacing destroys it
    // and would leave a dangling pointer there.
    if (mgr->m_enterTownWaiter) mgr->RemoveListener(mgr->m_enterTownWaiter.get());
    // `closed` is copied, not moved, as it is needed again below if the play is refused.
    mgr->m_enterTownWaiter = std::make_unique<CCloseWaiter>(*mgr, closed);
    mgr->AddListener(mgr->m_enterTownWaiter.get());
    if (!mgr->Play(TownDistrictID::SorvelFrontYard)) {
      mgr->RemoveListener(mgr->m_enterTownWaiter.get());
      // `when` and `open` are separate calls, so a step found playable may be refused by now; the
      // sequence is then released at once.
      closed();
    }
  };
  CEnterTownSequence::SetHook(CEnterTownSequence::Step::Tutorial, std::move(hook));
}

void Mgr::initialize() {
  // A hook already installed (a test's own) is kept.
  if (CEnterTownSequence::HookOf(CEnterTownSequence::Step::Tutorial) == nullptr) installEnterTownStep();
  // The pending stacks are built once per login, behind the town's
  // loading screen.
  CTownSceneLoader::__SetOnShownLoadingUI([] {
    if (TutorialMgr::__IsExist()) TutorialMgr::FW()->InitAvailableList();
  });
  CTitleSceneLoader::SetAccountClear([] {
    if (TutorialMgr::__IsExist()) TutorialMgr::FW()->Clear();
  });
  // The stage's boosters ask whether their first-use step is playing.
  MatchTurnModeBase::__IsTutorialPlaying = [](int id) {
    // The range is tested before the cast because the match code passes a plain int.
    return id >= 0 && id < kSteps && TutorialMgr::IsPlaying(static_cast<TutorialID>(id));
  };
  MatchTurnModeBase::__AbortTutorial = [] {
    if (TutorialMgr::__IsExist()) TutorialMgr::FW()->Abort();
  };
  if (platform::SceneManager* scenes = platform::SceneManager::Current()) {
    const platform::Ref<TutorialMgr> self(this);
    // The ID is kept so that `cleanup` can take this handler off again.
    m_sceneUnloadedId = scenes->SceneUnloaded().Add([self](const platform::SceneInfo& scene) {
      if (TutorialMgr* mgr = self.Get()) mgr->onSceneUnloaded(scene.name);
    });
  }
}

// The town loader's callback and the enter-town hook stay installed. Both ask `__IsExist` before
// they use the manager, so they do nothing harmful without one: the hook reports closed and the
// callback returns.
void Mgr::cleanup() {
  CTitleSceneLoader::SetAccountClear(nullptr);
  if (m_enterTownWaiter) RemoveListener(m_enterTownWaiter.get());
  MatchTurnModeBase::__IsTutorialPlaying = nullptr;
  MatchTurnModeBase::__AbortTutorial = nullptr;
  // Zero means `initialize` found no scene manager and added no handler, so there is nothing to
  // remove.
  if (platform::SceneManager* scenes = platform::SceneManager::Current(); scenes != nullptr && m_sceneUnloadedId != 0) {
    scenes->SceneUnloaded().Remove(m_sceneUnloadedId);
  }
  m_sceneUnloadedId = 0;
  m_listeners.clear();
  m_event.clear();
  m_availableIDs.reset();
}

// Two components are registered here directly; the other story types go through their own modules'
// functions, so a new type in one of those is added there.
void RegisterStoryTypes() {
  platform::ComponentRegistry::Register<TutorialMgr>("TutorialMgr");
  RegisterCutSceneTypes();
  RegisterCutSceneTextTypes();
  RegisterCutSceneTrackTypes();
  platform::ComponentRegistry::Register<TutorialMsgBox>("TutorialMsgBox");
  RegisterSceneEventMethods();
  RegisterBoardStepTypes();
  RegisterTownStepTypes();
  RegisterMatchOpeningTypes();
  RegisterTownStorySceneTypes();
  RegisterAssistantAppearsTypes();
}
