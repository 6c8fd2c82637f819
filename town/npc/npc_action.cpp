/*
 * Decides what a town character does on reaching a station. An arrival either sends the character
 * on to another station, starts a timed action there, or falls through to standing, a mood toggle
 * or a delayed emotion. Seat animations go through an override controller that swaps one clip of
 * the authored controller and can put it back. The emotion routine and the special flag outlive a
 * single arrival, so ResetForReuse has to clear them before the character is used again. The table
 * at the end ties each kind to its component type.
 */
#include "town/npc/npc_action.h"

#include <algorithm>

#include "platform/core/random.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "town/npc/tour_control.h"
#include "town/npc/way_station.h"

namespace {

constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr const char* kSpecial = "Special";
constexpr const char* kInteract = "Interact";

constexpr std::uint32_t Station(auto s) { return static_cast<std::uint32_t>(s); }

// The shop interior's SV_03 and SV_04, the block a character walks
// between them.
constexpr std::uint32_t kShopQuietBlock = (1u << 3) | (1u << 4);

}  // namespace

// --- overrides ------------------------------------------------------------------

std::optional<platform::AnimationClipInfo> CAnimationClipOverrides::Get(const std::string& baseClip) const {
  // The first pair with the name wins. An empty result means either no such slot or a slot that
  // still plays its authored clip.
  for (const Pair& p : m_pairs) {
    if (p.first == baseClip) return p.second;
  }
  return std::nullopt;
}

// A name without a slot is ignored, so no slot is ever added here. States that share a clip have a
// pair each, and changing the first is enough because Get also stops at the first.
void CAnimationClipOverrides::Set(const std::string& baseClip, std::optional<platform::AnimationClipInfo> clip) {
  for (Pair& p : m_pairs) {
    if (p.first == baseClip) {
      p.second = std::move(clip);
      return;
    }
  }
}

NpcOverrideController::NpcOverrideController(platform::AnimatorController base) : m_base(std::move(base)) {
  m_current = GetOverrides();
}

// One slot per authored state with a clip, in layer and state order.
CAnimationClipOverrides NpcOverrideController::GetOverrides() const {
  CAnimationClipOverrides out(static_cast<std::size_t>(OverridesCount()));
  for (const platform::AnimatorLayer& layer : m_base.layers) {
    for (const platform::AnimatorStateData& s : layer.states) {
      if (s.clip.empty()) continue;
      // Replacements already in force are carried over, so a caller can change one slot of the
      // returned set and apply the whole without losing the others.
      out.Pairs().emplace_back(s.clip, m_current.Get(s.clip));
    }
  }
  return out;
}

int NpcOverrideController::OverridesCount() const {
  int n = 0;
  for (const platform::AnimatorLayer& layer : m_base.layers) {
    for (const platform::AnimatorStateData& s : layer.states) n += s.clip.empty() ? 0 : 1;
  }
  return n;
}

// Starts from the authored base and not from the last result. The names looked up are therefore
// the authored ones, and a slot set back to empty regains its own clip and length.
platform::AnimatorController NpcOverrideController::ApplyOverrides(const CAnimationClipOverrides& overrides) {
  m_current = overrides;
  platform::AnimatorController out = m_base;
  for (platform::AnimatorLayer& layer : out.layers) {
    for (platform::AnimatorStateData& s : layer.states) {
      if (s.clip.empty()) continue;
      if (const auto clip = overrides.Get(s.clip)) {
        s.clip = clip->name;
        s.length = clip->length;
      }
    }
  }
  return out;
}

// --- shared reactions -------------------------------------------------------------

void TownNPCActionBase::initialize() {
  if (auto* npc = GetGameObject().GetComponent<TownNpc>()) m_owner = platform::Ref<TownNpc>(npc);
}

void TownNPCActionBase::ResetForReuse() {
  platform::StopRoutine(m_emotionCo);
  m_emotionCo = {};
  m_special = false;
  resetOwn();
}

// Null when the character is gone or has no avatar, so callers check it each time.
platform::Animator* TownNPCActionBase::animator() const {
  const TownNpc* npc = owner();
  return npc != nullptr ? npc->Avatar() : nullptr;
}

void TownNPCActionBase::setAnimatorSpecial(bool value) {
  if (platform::Animator* a = animator(); a != nullptr && a->HasParameter(kSpecial)) a->SetBool(kSpecial, value);
}

// With keep false only the animator gets the drawn value. If it shows true while m_special is
// false, the next toggle sets both to true and nothing changes on screen.
void TownNPCActionBase::setupSpecial(bool keep) {
  const bool on = platform::Random::Looks().Range(0, 2) == 0;
  if (keep) m_special = on;
  setAnimatorSpecial(on);
}

void TownNPCActionBase::toggleSpecial() {
  if (platform::Random::Looks().Range(0, 3) != 0) return;
  m_special = !m_special;
  setAnimatorSpecial(m_special);
}

// True means the arrival has been dealt with and the caller must not add a reaction of its own.
bool TownNPCActionBase::marketWait(TownDistrictID district, std::uint32_t to) {
  if (district != TownDistrictID::Market || to != Station(MarketStation::MK_FM)) return false;
  if (TownNpc* npc = owner()) {
    npc->WaitingFor();
    npc->Look(kForward);
  }
  return true;
}

// A finished or never started emotion returns early, so StopAction cannot cut off an action that
// some other code began. Passing false suits a caller that is about to drive the animator itself.
void TownNPCActionBase::stopEmotion(bool stopAction) {
  if (m_emotionCo.IsDone()) return;
  platform::StopRoutine(m_emotionCo);
  m_emotionCo = {};
  if (stopAction) {
    if (TownNpc* npc = owner()) npc->StopAction();
  }
}

// A tramp arrival ends the pending emotion and stands, without starting a new one.
void TownNPCActionBase::commonReaction(bool tramp, bool toggle) {
  TownNpc* npc = owner();
  if (npc == nullptr) return;
  if (tramp) {
    stopEmotion(true);
    npc->StandingFor(kStandSec);
    return;
  }
  if (toggle) toggleSpecial();
  // The handle is tested first, so a character has at most one emotion routine at a time.
  if (m_emotionCo.IsDone() && platform::Random::Looks().Range(0, 3) == 0) {
    m_emotionCo = platform::StartRoutine(*this, co_emotion());
  }
}

platform::Routine TownNPCActionBase::co_emotion() {
  co_yield platform::WaitForSeconds{platform::Random::Looks().Range(5.0f, 9.0f)};
  // Looked up after the wait, since the character may have gone or moved to another district in
  // those seconds. The quiet block must match exactly: bits 3 and 4 give 8 + 16 = 24, and a block
  // with a further bit is not quiet.
  TownNpc* npc = owner();
  const bool quiet = npc == nullptr || (quietInShop() && npc->DistrictID() == TownDistrictID::Sorvel &&
                                        npc->WalkInBlock() == kShopQuietBlock);
  if (!quiet) {
    const auto emotion = static_cast<NPCEmotionType>(platform::Random::Looks().Range(0, 5));
    // A refused emotion skips the pause and frees the handle at once.
    if (npc->DoEmotion(emotion, kEmotionSec)) co_yield platform::WaitForSeconds{kEmotionPauseSec};
  }
  m_emotionCo = {};
}

// --- the heroines ---------------------------------------------------------------

void HeroineNpcAction::OnReachedStation(TownDistrictID district, std::uint32_t from, std::uint32_t to, bool tramp) {
  TownNpc* npc = owner();
  if (npc == nullptr) return;
  if (district == TownDistrictID::Sorvel) {
    const std::uint32_t window = Station(SorvelStation::WINDOW);
    const std::uint32_t entry = Station(SorvelStation::SV_01);
    if (to == window) {
      // A zero time on arrival means the stay is over: the window is released and the character
      // returns to the entry. With a draw of 2, the first arrival acts for 20 seconds and zeroes
      // the time, and the next arrival at the window takes this branch.
      if (m_secAtWindow <= 0.0f) {
        SorvelTourControl::__UsingWindow = false;
        npc->ChangeStation(entry);
        return;
      }
      npc->Look(kForward);
      npc->DoAction("Act01_Begin", m_secAtWindow, 1.0f);
      m_secAtWindow = 0.0f;
    } else if (to == entry && from != window && !SorvelTourControl::__UsingWindow) {
      // The flag is shared by the heroines and is claimed before the walk begins, so another one
      // reaching the entry meanwhile does not set out too. Coming from the window is excluded
      // above, or a returning character would turn straight round.
      SorvelTourControl::__UsingWindow = true;
      m_secAtWindow = 10.0f * static_cast<float>(platform::Random::Looks().Range(1, 4));
      npc->ChangeStation(window);
      return;
    }
    commonReaction(tramp, true);
    return;
  }
  if (marketWait(district, to)) return;
  commonReaction(tramp, true);
}

void HeroineNpcAction::PlayInteract(const std::string& action) {
  const CInteractClipInfo* entry = nullptr;
  for (const CInteractClipInfo& info : m_interactTable) {
    if (info.Action == action) {
      entry = &info;
      break;
    }
  }
  // An unknown action leaves the animator and any running emotion as they are.
  if (entry == nullptr) return;
  stopEmotion(false);
  platform::Animator* a = animator();
  if (a == nullptr) return;
  // Built only once, while the authored controller is still in place. Taking a later, already
  // overridden controller as the base would lose the authored clip.
  if (!m_override) m_override.emplace(a->Controller());
  CAnimationClipOverrides overrides = m_override->GetOverrides();
  overrides.Set(kInteract, platform::AnimationClipInfo{entry->AnimClip, entry->AnimLength});
  a->SetController(m_override->ApplyOverrides(overrides));
  // Written again after the swap, so the new controller starts from the stored flag.
  setAnimatorSpecial(m_special);
  a->Play(kInteract);
  a->Advance(0.0f);
}

void HeroineNpcAction::StopInteract() {
  platform::Animator* a = animator();
  if (a == nullptr) return;
  // Leaves the Interact state before its clip is taken away.
  a->Play("Stand");
  a->Advance(0.0f);
  if (!m_override) return;
  CAnimationClipOverrides overrides = m_override->GetOverrides();
  overrides.Set(kInteract, std::nullopt);
  a->SetController(m_override->ApplyOverrides(overrides));
  setAnimatorSpecial(m_special);
}

// A character that left while seated keeps the seat's clip in its
// controller: the authored one comes back.
void HeroineNpcAction::resetOwn() {
  m_secAtWindow = 0.0f;
  if (!m_override) return;
  const CAnimationClipOverrides& current = m_override->Current();
  const bool overridden = std::any_of(current.Pairs().begin(), current.Pairs().end(),
                                      [](const auto& pair) { return pair.second.has_value(); });
  if (!overridden) return;
  // The base is put back whole, and dropping the override makes the next PlayInteract build a new
  // one from the controller then in use.
  if (platform::Animator* a = animator()) a->SetController(m_override->Base());
  m_override.reset();
}

// --- hobbies ----------------------------------------------------------------------

void HobbyNpcAction::OnReachedStation(TownDistrictID district, std::uint32_t from, std::uint32_t to, bool tramp) {
  TownNpc* npc = owner();
  if (npc == nullptr) return;
  // One counter serves all loops of the character, so a new draw at any entry replaces what was
  // left.
  int& count = *counter();
  for (const NpcHobbyLoop& loop : loops()) {
    if (district != loop.district) continue;
    // Arriving back from the hobby does not start another round; it falls through to the ordinary
    // reactions below.
    if (to == loop.entry && from != loop.hobby) {
      count = platform::Random::Looks().Range(1, 5);
      npc->ChangeStation(loop.hobby);
      return;
    }
    if (to == loop.hobby) {
      // The count drops before the test. A draw of 3 with threshold 0 plays at 2, 1 and 0, then
      // goes back to the entry at -1: three plays.
      --count;
      if (count < loop.threshold) {
        npc->ChangeStation(loop.entry);
        return;
      }
      npc->Look(kForward);
      npc->DoAction("Act01_Begin", kHobbySec, 1.0f);
      if (!standsAfterHobby()) return;
      if (tramp) npc->StandingFor(kStandSec);
      return;
    }
  }
  if (marketWait(district, to)) return;
  if (tramp) npc->StandingFor(kStandSec);
}

// Fixed tables: an arrival reads them without copying.
std::span<const NpcHobbyLoop> TavrinAction::loops() const {
  // The second spot's threshold of 1 gives one play fewer for the same draw: 3 plays at 2 and 1
  // and leaves at 0. A draw of 1 leaves without playing.
  static const NpcHobbyLoop kLoops[] = {
      {TownDistrictID::SorvelFrontYard, Station(SorvelFrontYardStation::SFY_01), Station(SorvelFrontYardStation::FISHING_00),
       0},
      {TownDistrictID::SorvelFrontYard, Station(SorvelFrontYardStation::SFY_11), Station(SorvelFrontYardStation::FISHING_01),
       1}};
  return kLoops;
}

std::span<const NpcHobbyLoop> FennickAction::loops() const {
  static const NpcHobbyLoop kLoops[] = {
      {TownDistrictID::SorvelFrontYard, Station(SorvelFrontYardStation::SFY_07), Station(SorvelFrontYardStation::DRIBBLE), 0}};
  return kLoops;
}

std::span<const NpcHobbyLoop> TollanAction::loops() const {
  static const NpcHobbyLoop kLoops[] = {
      {TownDistrictID::School, Station(SchoolStation::SC_18), Station(SchoolStation::TRUMPET), 0}};
  return kLoops;
}

// --- the table of members -----------------------------------------------------------

namespace {

template <class T>
TownNPCActionBase* Add(platform::GameObject& o) {
  return &platform::World::Current()->AddComponent<T>(o);
}

// Plain function pointers hide the component type, so a kind known only at run time can pick which
// one to add.
struct Member {
  const char* name;
  TownNPCActionBase* (*add)(platform::GameObject&);
  void (*reg)(const char*);
};

template <class T>
constexpr Member M(const char* name) {
  return {name, &Add<T>, [](const char* n) { platform::ComponentRegistry::Register<T>(n); }};
}

// Indexed by kind; ORVANA (0) has no behaviour.
const Member kMembers[] = {
    {nullptr, nullptr, nullptr},
    M<PomeloAction>("PomeloAction"),       M<TirsaAction>("TirsaAction"),       M<BelvaAction>("BelvaAction"),
    M<QuibaAction>("QuibaAction"),         M<KestiAction>("KestiAction"),       M<TavrinAction>("TavrinAction"),
    M<WelnaAction>("WelnaAction"),         M<DorvoAction>("DorvoAction"),       M<CreshAction>("CreshAction"),
    M<FennickAction>("FennickAction"),     M<OmbraAction>("OmbraAction"),       M<TriselAction>("TriselAction"),
    M<VanthAction>("VanthAction"),         M<CorrinAction>("CorrinAction"),     M<PlovikAction>("PlovikAction"),
    M<GrellAction>("GrellAction"),         M<ZibberAction>("ZibberAction"),     M<ZelvaneAction>("ZelvaneAction"),
    M<TollanAction>("TollanAction"),       M<FriddaAction>("FriddaAction"),     M<UlmerAction>("UlmerAction"),
    M<LarkspireAction>("LarkspireAction"), M<BriscoAction>("BriscoAction"),     M<HevrinAction>("HevrinAction"),
    M<CarrowAction>("CarrowAction"),       M<PellamAction>("PellamAction"),     M<DrustanAction>("DrustanAction"),
};
// Catches a missing or surplus row but not two rows in the wrong order; a new kind needs its row
// at its own index.
static_assert(std::size(kMembers) == kNPCKindCount);

}  // namespace

// Null for a kind outside the table and for the empty first row. A negative kind becomes a huge
// index in the cast, so the single upper bound covers it.
TownNPCActionBase* AddNpcAction(platform::GameObject& object, NPCKind kind) {
  const auto i = static_cast<std::size_t>(kind);
  if (i >= std::size(kMembers) || kMembers[i].add == nullptr) return nullptr;
  return kMembers[i].add(object);
}

// Registers the types under the table's names, passing over the row without a type.
void RegisterNpcActionTypes() {
  for (const Member& m : kMembers) {
    if (m.reg != nullptr) m.reg(m.name);
  }
}
