#pragma once
// How a board unit is shown: its skeleton plays on named layers (one track
// each), and the skeleton component is switched off whenever no layer
// plays, so idle units cost nothing per frame. The player keeps, per layer,
// the last non-looping entry whose completion ends the layer's activity;
// animation events "s" and "p" become the kind's sounds and particles, and
// only while the stage plays. Clip tables and skin tables name the
// skeleton's animations and skins by the kind's own enumerations.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/app/spawn/opal_auto_component.h"
#include "framework/foundation/opal_log.h"
#include "match_engine/board/match_directions.h"
#include "match_engine/flow/block/block_anim.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/type_name.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/text/enum_traits.h"

enum class MatchAnimLayer : std::int32_t { DEFAULT = 0, LIFE = 1 };
enum class MatchBlockAnimLayer : std::int32_t { DEFAULT = 0, FLINCH = 1, DAMAGE_FX = 2, MOVEMENT = 3, LIFE = 4 };
enum class MatchTileAnimLayer : std::int32_t { DEFAULT = 0 };
enum class MatchBarrierAnimLayer : std::int32_t { DEFAULT = 0 };

class IMatchAnimController {
 public:
  virtual ~IMatchAnimController() = default;
  virtual platform::SkeletonAnimation* SkelAnim() const = 0;
  // The component the presentation's timed routines run on.
  virtual platform::Component* Behaviour() = 0;
};

// What an animation event asks for: events are ignored unless the stage
// plays; "s" plays sound number `Int`, "p" particle effect number `Int`.
enum class MatchAnimEventKind { NONE, SOUND, FX };
MatchAnimEventKind ClassifyAnimEvent(const platform::SkeletonEvent& event);

// One event listener on a skeleton's state, removed with the hook (unless
// the skeleton or its state went first).
class CSkeletonEventHook {
 public:
  using Listener = std::function<void(const platform::SkeletonEvent&)>;
  CSkeletonEventHook() = default;
  CSkeletonEventHook(const CSkeletonEventHook&) = delete;
  CSkeletonEventHook& operator=(const CSkeletonEventHook&) = delete;
  ~CSkeletonEventHook() { Unbind(); }

  void Bind(platform::SkeletonAnimation* skeleton, Listener listener);
  void Unbind();

 private:
  platform::Ref<platform::SkeletonAnimation> m_skeleton;
  std::uint32_t m_stateSerial = 0;  // of the state the listener is on
  std::uint32_t m_id = 0;
  bool m_bound = false;
};

// ---- clip and skin tables ------------------------------------------------------------

// One animation name per clip of `TCLIP_TYPE`, in the enumeration's order.
template <class TCLIP_TYPE>
class MatchAnimConfig : public platform::Component {
 public:
  static int _COUNT() { return static_cast<int>(platform::EnumTraits<TCLIP_TYPE>::Count()); }

  // The clip's animation, or none outside the table.
  const std::string* Item(int index) const {
    if (index < 0 || index >= _COUNT() || index >= static_cast<int>(m_assets.size())) return nullptr;
    return &m_assets[static_cast<std::size_t>(index)];
  }
  const std::string* Item(TCLIP_TYPE clip) const { return Item(static_cast<int>(clip)); }
  // Keeps the first entries when the table's length is not the clip count.
  void OnValidate() { m_assets.resize(static_cast<std::size_t>(_COUNT())); }

  std::vector<std::string> m_assets;

  FIELDS(m_assets)
};

// One skin name of the skeleton per member of `TSKIN`.
template <class TSKIN>
class MatchSkinData : public OpalComponent {
 public:
  static int _COUNT() { return static_cast<int>(platform::EnumTraits<TSKIN>::Count()); }

  const std::string* Item(int index) const {
    if (index < 0 || index >= _COUNT() || index >= static_cast<int>(m_skinNames.size())) return nullptr;
    return &m_skinNames[static_cast<std::size_t>(index)];
  }
  void OnValidate() { m_skinNames.resize(static_cast<std::size_t>(_COUNT())); }

  std::vector<std::string> m_skinNames;

  FIELDS(m_skinNames)
};

// ---- skeleton helpers ------------------------------------------------------------------

class CSkeletonHelper {
 public:
  // A new skeleton object of the same data wearing the source's skin, in
  // its setup pose with the state applied.
  static platform::SkeletonAnimation* Clone(const platform::SkeletonAnimation* skeleton);
  static void ApplySkin(platform::SkeletonAnimation* skeleton, const std::string& skinName);
};

class CMatchSkinRestorer {
 public:
  void Record(const IMatchAnimController& ctrl);
  void Restore() const {
    if (m_restoreFunc) m_restoreFunc();
  }

 private:
  std::function<void()> m_restoreFunc;
};

class CMatchSkinCtrlCore {
 public:
  explicit CMatchSkinCtrlCore(IMatchAnimController& ctrl) : m_skelAnim(ctrl.SkelAnim()) {}

 protected:
  void setSkin(const std::string* name, int index) const;
  platform::SkeletonAnimation* cloneSkelAnim(const std::string* name, int index) const;

  platform::Ref<platform::SkeletonAnimation> m_skelAnim;
};

template <class TSKIN>
class CMatchSkinCtrl : public CMatchSkinCtrlCore {
 public:
  explicit CMatchSkinCtrl(IMatchAnimController& ctrl) : CMatchSkinCtrlCore(ctrl) {
    if (platform::Component* owner = ctrl.Behaviour()) {
      m_skinData = owner->GetGameObject().GetComponent<MatchSkinData<TSKIN>>();
    }
  }

  void SetSkin(int index) const { setSkin(skinName(index), index); }
  platform::SkeletonAnimation* CloneSkelAnim(int index) const { return cloneSkelAnim(skinName(index), index); }

 private:
  const std::string* skinName(int index) const {
    const MatchSkinData<TSKIN>* data = m_skinData.Get();
    return data != nullptr ? data->Item(index) : nullptr;
  }

  platform::Ref<MatchSkinData<TSKIN>> m_skinData;
};

// ---- the track player -------------------------------------------------------------------

// The player over layer numbers; `CMatchAnimPlayer<TLAYER>` names them.
class CMatchAnimPlayerCore {
 public:
  using Entry = platform::TrackEntryPtr;
  using SkinCallback = std::function<void()>;

  explicit CMatchAnimPlayerCore(int layerCount);
  virtual ~CMatchAnimPlayerCore();
  CMatchAnimPlayerCore(const CMatchAnimPlayerCore&) = delete;
  CMatchAnimPlayerCore& operator=(const CMatchAnimPlayerCore&) = delete;

  void Initialize(IMatchAnimController& ctrl);
  // Every layer back to empty.
  void Clear();
  // Nothing is watched for its end any more and the skeleton is switched
  // off, as a fresh copy's is once its clips have played; the next clip
  // played switches it on again. For a unit going back to its pool: its
  // object going inactive would clear the tracks the layers wait on, and
  // its skeleton would stay on, updated every frame, from then on.
  void Rest();
  void ClearTrack(int layer);
  float MixDuration() const { return m_mixDuration; }
  std::uint32_t EnableFlags() const { return m_enableFlags; }
  int LayerCount() const { return m_layerCount; }
  const Entry& LastTrack(int layer) const { return slot(layer); }
  const Entry& SkinTrack(int layer) const { return slot(m_layerCount + layer); }

  Entry SetEmptyAnimation(int layer, float mix);
  Entry AddEmptyAnimation(int layer, float mix, float delay);
  Entry AddEmptyAnimation(int layer, float delay) { return AddEmptyAnimation(layer, 0.0f, delay); }
  Entry SetAnimation(int layer, const std::string& animation, bool loop);
  Entry AddAnimation(int layer, const std::string& animation, bool loop, float delay);

  // The play forms; an animation the skeleton does not have plays nothing.
  void Play(int layer, const std::string& animation);
  void PlayMix(int layer, const std::string& animation);
  void PlayAfterClear(int layer, const std::string& animation);
  void PlayOnPrev(int layer, const std::string& animation);
  void PlayKeep(int layer, const std::string& animation);
  void PlayKeepAfterClear(int layer, const std::string& animation);
  void PlayEmpty(int layer);
  void PlayForSkin(int layer, const std::string& animation, SkinCallback callback);

 protected:
  virtual void initialize() {}
  virtual void onFXSound(int soundID) = 0;
  // The controller the player was initialised for; none before.
  IMatchAnimController* Controller() const { return m_ctrl; }
  virtual void onFX(int fxID) = 0;

 private:
  bool validLayer(int layer, const char* operation) const;
  platform::AnimationState* state() const;
  float durationOf(const std::string& animation) const;
  bool hasAnimation(const std::string& animation) const;
  void record(int layer, const Entry& entry);
  void resetLayer(int layer);
  void onStart(platform::TrackEntry& entry);
  void onComplete(platform::TrackEntry& entry);
  void onEvent(const platform::SkeletonEvent& event);
  void switchOff(int layer);
  void unsubscribe();
  platform::Routine co_waitForSkin(int layer, Entry entry, SkinCallback callback);

  const int m_layerCount;
  IMatchAnimController* m_ctrl = nullptr;  // owns the player
  platform::Ref<platform::SkeletonAnimation> m_skel;
  float m_mixDuration = 0.2f;
  // Each layer's last entry (at the layer's number) and skin entry (at the
  // layer count plus the number). A player is made for every board unit, so
  // the usual few layers (a brick's five) sit in the player itself; only a
  // player of more layers keeps them on the heap.
  static constexpr int kRoomLayers = 5;
  const Entry& slot(int i) const {
    return m_layerCount <= kRoomLayers ? m_room[static_cast<std::size_t>(i)] : m_heap[static_cast<std::size_t>(i)];
  }
  Entry& slot(int i) { return const_cast<Entry&>(std::as_const(*this).slot(i)); }
  Entry& lastOf(int layer) { return slot(layer); }
  Entry& skinOf(int layer) { return slot(m_layerCount + layer); }
  std::array<Entry, 2 * kRoomLayers> m_room{};
  std::vector<Entry> m_heap;
  std::uint32_t m_enableFlags = 0;
  std::array<std::uint32_t, 3> m_listenerIds{};  // start, complete, event: valid while subscribed
  std::uint32_t m_subscribedSerial = 0;  // of the state the listeners are on
  bool m_subscribed = false;
  std::vector<platform::RoutineHandle> m_skinRoutines;  // stopped with the player
};

template <class TLAYER>
class CMatchAnimPlayer : public CMatchAnimPlayerCore {
 public:
  static int _LAYER_COUNT() { return static_cast<int>(platform::EnumTraits<TLAYER>::Count()); }
  CMatchAnimPlayer() : CMatchAnimPlayerCore(_LAYER_COUNT()) {}
};

// ---- controllers --------------------------------------------------------------------------

class MatchAnimControllerCore : public OpalAutoComponent, public IMatchAnimController {
 public:
  platform::SkeletonAnimation* SkelAnim() const override { return m_skeletonAnim.Get(); }
  platform::Component* Behaviour() override { return this; }
  // The scene object of a copy of the unit's skeleton, with the same skin.
  virtual platform::GameObject* CloneSkelAnim();
  CMatchAnimPlayerCore* AnimPlayer() const { return m_animPlayer.get(); }
  void SetSkeletonAnim(platform::SkeletonAnimation* skel) { m_skeletonAnim = skel; }
  // Makes this copy read its clip names from `origin`'s table and empties its
  // own, so copies made from this one copy no names; false (nothing changed)
  // where the controller has no table to share.
  virtual bool ShareClipsOf(MatchAnimControllerCore& /*origin*/) { return false; }

 protected:
  virtual std::unique_ptr<CMatchAnimPlayerCore> instanceAnimPlayer() = 0;
  void initialize() override;
  void disable() override;

  platform::Ref<platform::SkeletonAnimation> m_skeletonAnim;
  std::unique_ptr<CMatchAnimPlayerCore> m_animPlayer;

 public:
  FIELDS(m_skeletonAnim)
};

template <class TLAYER>
class MatchAnimController : public MatchAnimControllerCore {
 public:
  static int _LAYER_COUNT() { return CMatchAnimPlayer<TLAYER>::_LAYER_COUNT(); }
};

// ---- presentation contracts -------------------------------------------------------------

class IMatchFusionAnimController {
 public:
  virtual ~IMatchFusionAnimController() = default;
  virtual void PlaySpawn() = 0;
  virtual void PlayDie() = 0;
};

class IMatchPropAnimController {
 public:
  virtual ~IMatchPropAnimController() = default;
  virtual platform::GameObject* CloneSkelAnim() = 0;
  virtual void OnDynamicSpawned(int life, float zOrder) = 0;
  virtual void PlaySpawn() = 0;
  virtual void PlayGesture() = 0;
  virtual void DecreaseLife(int decreasedLife) = 0;
  virtual void OnBreak() = 0;
  virtual void PlayEnable() = 0;
  virtual void PlayDisable() = 0;
};

// Shows a prop's lives by skins: skin index = lives left - 1; the damage
// clips run from `_DAMAGE_BEGIN` (two lives to one) to `_DAMAGE_END`.
class MatchPropAnimControllerCore : public MatchAnimController<MatchAnimLayer>, public IMatchPropAnimController {
 public:
  static constexpr int LAYER_DEFAULT = 0;
  static constexpr int LAYER_LIFE = 1;

  platform::GameObject* CloneSkelAnim() override { return MatchAnimControllerCore::CloneSkelAnim(); }
  void OnDynamicSpawned(int life, float zOrder) override;
  void PlaySpawn() override;
  void PlayGesture() override;
  void DecreaseLife(int decreasedLife) override;
  void OnBreak() override;
  void PlayEnable() override;
  void PlayDisable() override;
  bool IsDamaging() const { return m_damaging; }

 protected:
  // The clip table's animation of a clip index; none outside it.
  virtual const std::string* clipOf(int index) const = 0;
  virtual int _SPAWN_ANIM() const = 0;
  virtual int _GESTURE_ANIM() const = 0;
  virtual int _BREAK_ANIM() const = 0;
  virtual int _ENABLE_ANIM() const = 0;
  virtual int _DISABLE_ANIM() const = 0;
  virtual int _DAMAGE_BEGIN() const = 0;
  virtual int _DAMAGE_END() const = 0;
  virtual void setSkin(int index) = 0;

 private:
  template <class Play>
  void play(int clip, Play play);

  bool m_damaging = false;
};

template <class TANIM, class TSKIN>
class MatchPropAnimController : public MatchPropAnimControllerCore {
 public:
  static int _SKIN_COUNT() { return MatchSkinData<TSKIN>::_COUNT(); }

 protected:
  virtual const MatchAnimConfig<TANIM>* _CFG() const = 0;

  void initialize() override {
    MatchPropAnimControllerCore::initialize();
    m_skinCtrl = std::make_unique<CMatchSkinCtrl<TSKIN>>(*this);
  }
  const std::string* clipOf(int index) const override {
    const MatchAnimConfig<TANIM>* cfg = _CFG();
    return cfg != nullptr ? cfg->Item(index) : nullptr;
  }
  void setSkin(int index) override {
    if (m_skinCtrl) m_skinCtrl->SetSkin(index);
  }

  std::unique_ptr<CMatchSkinCtrl<TSKIN>> m_skinCtrl;
};

// ---- abstract controller bases of the game's kinds ------------------------------------------

class MatchFusionAnimControlBase : public MatchAnimController<MatchAnimLayer>, public IMatchFusionAnimController {
 public:
  virtual void PlayIdle() = 0;
  virtual float WaitForDie() = 0;
  virtual void Clear() = 0;
};

class MatchBrickAnimControlBase : public MatchAnimController<MatchBlockAnimLayer>, public IMatchBlockAnimController {
 public:
  virtual void SetHint(CardinalDirection dir) = 0;
  virtual void PlayHint() = 0;
  virtual void SetMergeDie(MatchDirection dir) = 0;
};

class MatchSkillAnimCtrlBase : public MatchAnimController<MatchBlockAnimLayer>, public IMatchBlockAnimController {
 public:
  virtual void PlayHint() = 0;
  virtual void SetBreakByAllHit() = 0;
  virtual void PlayMix(MatchDirection dir, IMatchAnimController* target, bool exchangePoint) = 0;
};
