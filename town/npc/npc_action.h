#pragma once
// The behaviour component of each story character: what it does when it
// reaches a way station (stand a moment, show an emotion, switch its
// "Special" animation variant, walk to its own hobby spot and play its
// clip there a few times, visit the shop window, wait at the Market's
// favour spot) and, for the three heroines who use the shop's furniture,
// which clip it plays while seated. The members are built from a few
// shared reactions; `AddNpcAction` puts the one of a kind on an object.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "platform/anim/animator.h"
#include "platform/routine/routine.h"
#include "town/npc/town_npc.h"

// A furniture interaction's name and the clip played for it.
struct CInteractClipInfo {
  std::string Action;
  std::string AnimClip;
  float AnimLength = 1.0f;
  FIELDS(Action, AnimClip, AnimLength)
};

// (base clip, replacement) pairs, read and written by the base clip's
// name: the first pair of that name answers; writing a name no pair has
// changes nothing.
class CAnimationClipOverrides {
 public:
  using Pair = std::pair<std::string, std::optional<platform::AnimationClipInfo>>;
  explicit CAnimationClipOverrides(std::size_t capacity) { m_pairs.reserve(capacity); }
  std::vector<Pair>& Pairs() { return m_pairs; }
  const std::vector<Pair>& Pairs() const { return m_pairs; }
  std::optional<platform::AnimationClipInfo> Get(const std::string& baseClip) const;
  void Set(const std::string& baseClip, std::optional<platform::AnimationClipInfo> clip);

 private:
  std::vector<Pair> m_pairs;
};

// The animator's controller as the template authored it, with clips of
// its states replaced by name. Each application derives a fresh
// controller from the authored one, so emptying a slot brings back the
// authored clip.
class NpcOverrideController {
 public:
  explicit NpcOverrideController(platform::AnimatorController base);
  const platform::AnimatorController& Base() const { return m_base; }
  CAnimationClipOverrides GetOverrides() const;
  int OverridesCount() const;
  platform::AnimatorController ApplyOverrides(const CAnimationClipOverrides& overrides);
  const CAnimationClipOverrides& Current() const { return m_current; }

 private:
  platform::AnimatorController m_base;
  CAnimationClipOverrides m_current{0};
};

// The shared reactions. Station numbers are the districts' own.
class TownNPCActionBase : public OpalComponent, public ITownNPCAction {
 public:
  static constexpr float kStandSec = 2.0f;
  static constexpr float kEmotionSec = 3.0f;
  static constexpr float kEmotionPauseSec = 30.0f;

  void OnReachedStation(TownDistrictID district, std::uint32_t from, std::uint32_t to, bool tramp) override = 0;
  void PlayInteract(const std::string&) override {}
  void StopInteract() override {}
  void ResetForReuse() override;
  void SetUpAgain() override { setup(); }
  void AddRoutineRoom(std::vector<platform::Routine>& room) override { room.push_back(co_emotion()); }

  bool Special() const { return m_special; }
  bool IsEmotionRunning() const { return !m_emotionCo.IsDone(); }

 protected:
  void initialize() override;
  TownNpc* owner() const { return m_owner.Get(); }
  platform::Animator* animator() const;
  void setAnimatorSpecial(bool value);
  // The first variant: on with chance 1/2; `keep` records it.
  void setupSpecial(bool keep);
  // Switches the variant with chance 1/3.
  void toggleSpecial();
  // The favour character waits at the Market's spot facing forward.
  bool marketWait(TownDistrictID district, std::uint32_t to);
  // Stand on a lingering arrival (ending a running emotion), else maybe
  // toggle the variant and maybe start the emotion routine.
  void commonReaction(bool tramp, bool toggle);
  void stopEmotion(bool stopAction);
  // The heroines show no emotion walking between the shop's SV_03 and
  // SV_04.
  virtual bool quietInShop() const { return false; }
  // What a behaviour of its own keeps over a life, back to as made.
  virtual void resetOwn() {}

  platform::Ref<TownNpc> m_owner;
  bool m_special = false;
  platform::RoutineHandle m_emotionCo;

 private:
  platform::Routine co_emotion();
};

// Market wait, else the common reaction; `Plus` keeps the shop quiet.
template <bool Plus>
class CommonNpcAction : public TownNPCActionBase {
 public:
  void OnReachedStation(TownDistrictID district, std::uint32_t, std::uint32_t to, bool tramp) override {
    if (marketWait(district, to)) return;
    commonReaction(tramp, true);
  }

 protected:
  void setup() override { setupSpecial(true); }
  bool quietInShop() const override { return Plus; }
};

// The three heroines: the shop window in the shop interior, the furniture
// clips, and the common reaction.
class HeroineNpcAction : public TownNPCActionBase {
 public:
  std::vector<CInteractClipInfo> m_interactTable;
  float m_secAtWindow = 0.0f;
  FIELDS(m_interactTable)

  void OnReachedStation(TownDistrictID district, std::uint32_t from, std::uint32_t to, bool tramp) override;
  void PlayInteract(const std::string& action) override;
  void StopInteract() override;

 protected:
  void setup() override { setupSpecial(true); }
  bool quietInShop() const override { return true; }
  void resetOwn() override;

 private:
  std::optional<NpcOverrideController> m_override;
};

// A hobby spot: entered from its entry station, played there a drawn
// number of times, left back to the entry.
struct NpcHobbyLoop {
  TownDistrictID district;
  std::uint32_t entry;
  std::uint32_t hobby;
  int threshold;
};

class HobbyNpcAction : public TownNPCActionBase {
 public:
  static constexpr float kHobbySec = 10.0f;
  void OnReachedStation(TownDistrictID district, std::uint32_t from, std::uint32_t to, bool tramp) override;
  int HobbyCount() const { return *counter(); }

 protected:
  virtual std::span<const NpcHobbyLoop> loops() const = 0;
  virtual int* counter() = 0;
  virtual const int* counter() const = 0;
  // Whether a lingering arrival still stands after the hobby clip.
  virtual bool standsAfterHobby() const { return false; }
  void resetOwn() override { *counter() = 1; }
};

// Only the variant, on every arrival anywhere.
class ToggleNpcAction : public TownNPCActionBase {
 public:
  void OnReachedStation(TownDistrictID, std::uint32_t, std::uint32_t, bool) override { toggleSpecial(); }

 protected:
  void setup() override { setupSpecial(true); }
};

class PomeloAction final : public HeroineNpcAction {};
class TirsaAction final : public HeroineNpcAction {};
class BelvaAction final : public HeroineNpcAction {};
class QuibaAction final : public CommonNpcAction<true> {};
class KestiAction final : public CommonNpcAction<true> {};

class TavrinAction final : public HobbyNpcAction {
 public:
  int m_finshinCount = 1;

 protected:
  std::span<const NpcHobbyLoop> loops() const override;
  int* counter() override { return &m_finshinCount; }
  const int* counter() const override { return &m_finshinCount; }
  bool standsAfterHobby() const override { return true; }
};

// The common reaction without the variant's toggle; the first variant is
// set on the animator only.
class WelnaAction final : public TownNPCActionBase {
 public:
  void OnReachedStation(TownDistrictID district, std::uint32_t, std::uint32_t to, bool tramp) override {
    if (marketWait(district, to)) return;
    commonReaction(tramp, false);
  }

 protected:
  void setup() override { setupSpecial(false); }
};

class DorvoAction final : public CommonNpcAction<false> {};
class CreshAction final : public CommonNpcAction<false> {};

class FennickAction final : public HobbyNpcAction {
 public:
  int m_dribbleCount = 1;

 protected:
  std::span<const NpcHobbyLoop> loops() const override;
  int* counter() override { return &m_dribbleCount; }
  const int* counter() const override { return &m_dribbleCount; }
};

class OmbraAction final : public CommonNpcAction<false> {};
class TriselAction final : public CommonNpcAction<false> {};
class VanthAction final : public ToggleNpcAction {};
class CorrinAction final : public CommonNpcAction<false> {};
class PlovikAction final : public CommonNpcAction<false> {};
class GrellAction final : public ToggleNpcAction {};
class ZibberAction final : public ToggleNpcAction {};
class ZelvaneAction final : public ToggleNpcAction {};

class TollanAction final : public HobbyNpcAction {
 public:
  int m_trumpetCount = 1;

 protected:
  std::span<const NpcHobbyLoop> loops() const override;
  int* counter() override { return &m_trumpetCount; }
  const int* counter() const override { return &m_trumpetCount; }
};

class FriddaAction final : public CommonNpcAction<false> {};
class UlmerAction final : public CommonNpcAction<false> {};
class LarkspireAction final : public CommonNpcAction<false> {};
class BriscoAction final : public CommonNpcAction<false> {};
class HevrinAction final : public CommonNpcAction<false> {};
class CarrowAction final : public CommonNpcAction<false> {};
class PellamAction final : public CommonNpcAction<false> {};
class DrustanAction final : public CommonNpcAction<false> {};

// Adds the behaviour of a kind to a character's object (before its
// `TownNpc` wakes, which looks it up); none for ORVANA.
TownNPCActionBase* AddNpcAction(platform::GameObject& object, NPCKind kind);
// Registers the members' names for templates.
void RegisterNpcActionTypes();
