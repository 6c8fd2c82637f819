#pragma once
// Block extensions: overlays on a brick, skill or single that change how it
// takes damage and moves. CHAIN, ICE and ARMOR each hold up to two lives and
// absorb a hit per life (a chain also freezes its cell and forbids swaps,
// ice forbids swaps); TURN is a counter that runs down once per turn and
// tells the mode when it reaches 0. Each extension owns an overlay
// controller parented under its block. A broken life-kind plays its break
// detached from the block and keeps the board unsettled (and its cell
// locked) until the break animation has played.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/delegates.h"
#include "match/logic/match_game.h"
#include "match/logic/pomelo_db.h"
#include "match_engine/flow/block/block_records.h"
#include "match/units/pomelo_fx_res.h"
#include "match_engine/flow/features/match_effects.h"
#include "match_engine/flow/features/unit_anim.h"
#include "match_engine/flow/stage/pending_kinds.h"
#include "platform/routine/routine.h"
#include "platform/ui/text_mesh.h"

class CGrid;

enum class MatchExtensionBit : std::uint32_t { CHAIN = 1, ICE = 2, TURN = 4, ARMOR = 8 };
enum class MatchExtensionLayout : std::int32_t { LAST = 3, COUNT = 4, MASK = 15, DMG_MASK = 11, LOCKED_SKILL_MASK = 11 };
enum class MatchExtensionZOrder : std::int32_t { CHAIN = 0, ICE = 1, TURN = 2, ARMOR = 3 };

enum class MatchExtChainAnimType : std::int32_t { GESTURE = 0, BREAK = 1, DAMAGE_02 = 2 };
enum class MatchExtIceAnimType : std::int32_t { GESTURE = 0, BREAK = 1, DAMAGE_02 = 2 };
enum class MatchExtArmorAnimType : std::int32_t { GESTURE = 0, BREAK = 1, DAMAGE_02 = 2 };
enum class MatchExtTurnAnimType : std::int32_t { GESTURE = 0 };
enum class MatchExtChainSkinType : std::int32_t { LIFE_1 = 0, LIFE_2 = 1 };
enum class MatchExtIceSkinType : std::int32_t { LIFE_1 = 0, LIFE_2 = 1 };
enum class MatchExtArmorSkinType : std::int32_t { LIFE_1 = 0, LIFE_2 = 1 };
// The counter's one layer.
enum class MatchExtChainAnimLayer : std::int32_t { DEFAULT = 0 };

class MatchExtChainAnimConfig final : public MatchAnimConfig<MatchExtChainAnimType> {};
class MatchExtIceAnimConfig final : public MatchAnimConfig<MatchExtIceAnimType> {};
class MatchExtArmorAnimConfig final : public MatchAnimConfig<MatchExtArmorAnimType> {};
class MatchExtTurnAnimConfig final : public MatchAnimConfig<MatchExtTurnAnimType> {};
class MatchExtChainSkinData final : public MatchSkinData<MatchExtChainSkinType> {};
class MatchExtIceSkinData final : public MatchSkinData<MatchExtIceSkinType> {};
class MatchExtArmorSkinData final : public MatchSkinData<MatchExtArmorSkinType> {};

// The effects of an extension's animation events.
template <class TSelf>
class MatchExtFXResBase : public CPomeloFXResT<TSelf, 2> {
 public:
  enum ID : int { DAMAGE = 0, BREAK = 1 };
  enum IDLayout : int { LAST = BREAK, COUNT = 2 };
};
class MatchExtChainFXRes final : public MatchExtFXResBase<MatchExtChainFXRes> {};
class MatchExtIceFXRes final : public MatchExtFXResBase<MatchExtIceFXRes> {};
class MatchExtArmorFXRes final : public MatchExtFXResBase<MatchExtArmorFXRes> {};
class MatchExtTurnFXRes final : public MatchExtFXResBase<MatchExtTurnFXRes> {};

// ---- overlay controllers ------------------------------------------------------------------

// The overlay of a kind with lives: skin index = lives - 1; a hit that
// leaves one life plays DAMAGE_02 on the life layer and then wears LIFE_1.
class MatchExtLifeAnimControllerCore : public MatchAnimController<MatchAnimLayer> {
 public:
  static constexpr int LAYER_DEFAULT = 0;
  static constexpr int LAYER_LIFE = 1;
  static constexpr int MaxHP = 2;

  void InitSkin(int skinIndex);
  void OnTakeDamage(int livesLeft);
  // Detaches the overlay from its block and plays BREAK keeping its last
  // frame; answers BREAK's length.
  float OnBreak();
  void DoGesture(int gesture);
  void Vanish();
  void Clear();
  // The extension type whose pool takes the overlay back when it vanishes.
  void SetPoolType(int type) { m_poolType = type; }

  // The skin index worn now (-1 before any) and the clip last started.
  int SkinIndex() const { return m_skinIndex; }
  int LastClip() const { return m_lastClip; }

 protected:
  virtual const std::string* clipOf(int index) const = 0;
  virtual void applySkin(int index) = 0;
  std::unique_ptr<CMatchAnimPlayerCore> instanceAnimPlayer() override;

 private:
  void setSkin(int index);
  void showLives(int lives);

  int m_skinIndex = -1;
  int m_lastClip = -1;
  int m_poolType = -1;
};

template <class TCFG, class TSKINDATA, class TSKIN>
class MatchExtLifeAnimController : public MatchExtLifeAnimControllerCore {
 public:
  platform::Ref<TCFG> m_animConfig;
  FIELDS(m_skeletonAnim, m_animConfig)

 protected:
  void initialize() override {
    MatchExtLifeAnimControllerCore::initialize();
    m_skinCtrl = std::make_unique<CMatchSkinCtrl<TSKIN>>(*this);
  }
  const std::string* clipOf(int index) const override {
    const TCFG* cfg = m_animConfig.Get();
    return cfg != nullptr ? cfg->Item(index) : nullptr;
  }
  void applySkin(int index) override {
    if (m_skinCtrl) m_skinCtrl->SetSkin(index);
  }

  std::unique_ptr<CMatchSkinCtrl<TSKIN>> m_skinCtrl;
};

class MatchExtChainAnimController final
    : public MatchExtLifeAnimController<MatchExtChainAnimConfig, MatchExtChainSkinData, MatchExtChainSkinType> {};
class MatchExtIceAnimController final
    : public MatchExtLifeAnimController<MatchExtIceAnimConfig, MatchExtIceSkinData, MatchExtIceSkinType> {};
class MatchExtArmorAnimController final
    : public MatchExtLifeAnimController<MatchExtArmorAnimConfig, MatchExtArmorSkinData, MatchExtArmorSkinType> {};

class MatchExtTurnAnimController final : public MatchAnimController<MatchExtChainAnimLayer> {
 public:
  static constexpr int LAYER_DEFAULT = 0;
  platform::Ref<MatchExtTurnAnimConfig> m_animConfig;
  platform::Ref<platform::TextMeshLabel> m_counterText;
  FIELDS(m_skeletonAnim, m_animConfig, m_counterText)

  void SetText(const std::string& text);
  const std::string& Text() const { return m_text; }
  void DoGesture(int gesture);
  void Vanish();
  void Clear();
  void SetPoolType(int type) { m_poolType = type; }

 protected:
  std::unique_ptr<CMatchAnimPlayerCore> instanceAnimPlayer() override;

 private:
  std::string m_text;
  int m_poolType = -1;
};

// ---- the extensions -------------------------------------------------------------------------

// What CHAIN, ICE and ARMOR share; the kind gives its type, its cell locks
// and its overlay.
class CPomeloLifeExtension : public IMatchExtension,
                             public IMatchExtDB,
                             public std::enable_shared_from_this<CPomeloLifeExtension> {
 public:
  int GoalHash() const override { return static_cast<int>(m_type) * 16; }
  std::uint32_t ExtBit() const override { return 1u << static_cast<std::uint32_t>(m_type); }
  bool TakeDamage(const CDamageInfoPtr& dmg, int& result) override;
  void Cleanup() override;
  void OnChangedTurnSwitch(bool on) override;
  void PostMarking() override;
  void PreClearMarking() override;
  void DoGesture(int gesture) override;
  // The same kind applied again: the block's HP follows, at most two lives.
  void ChangeHP(int hp) override;

  MatchBlock* Owner() const override { return m_ownerBlock.Get(); }
  int Index() const override { return _m_indexedIndex; }
  void Indexed(int index) override { _m_indexedIndex = index; }

  MatchExtensionType Type() const { return m_type; }
  int HP() const { return m_hp; }
  bool IsCounted() const { return m_isCounted; }
  bool IsReleasing() const { return IsRunning(m_releaseCO); }
  MatchExtLifeAnimControllerCore* AnimCtrl() const { return m_animCtrl.Get(); }

 protected:
  CPomeloLifeExtension(MatchExtensionType type, bool freezes, bool forbidsSwap)
      : m_type(type), m_freezes(freezes), m_forbidsSwap(forbidsSwap) {}
  static std::shared_ptr<IMatchExtension> create(std::shared_ptr<CPomeloLifeExtension> ext, MatchBlock* owner, int hp,
                                                 MatchExtLifeAnimControllerCore* ctrl);

 private:
  static platform::Routine co_release(std::shared_ptr<CPomeloLifeExtension> self,
                                      platform::Ref<MatchExtLifeAnimControllerCore> ctrl);
  void lockCell();
  void unlockCell();
  void joinTable();
  void leaveTable();
  void incTotal();
  void decTotal();

  const MatchExtensionType m_type;
  const bool m_freezes;
  const bool m_forbidsSwap;
  platform::Ref<MatchExtLifeAnimControllerCore> m_animCtrl;
  platform::Ref<MatchBlock> m_ownerBlock;
  CGrid* m_ownerGrid = nullptr;  // a cell of the board, which outlives every extension on it
  bool m_locked = false;         // whether this extension holds its locks on m_ownerGrid
  platform::RoutineHandle m_releaseCO;
  int m_hp = 2;
  bool m_isCounted = false;
  int _m_indexedIndex = -1;
};

class CPomeloChainExtension final : public CPomeloLifeExtension {
 public:
  CPomeloChainExtension() : CPomeloLifeExtension(MatchExtensionType::CHAIN, true, true) {}
  static std::shared_ptr<IMatchExtension> Create(MatchBlock* ownerBlock, int hp);
};
class CPomeloIceExtension final : public CPomeloLifeExtension {
 public:
  CPomeloIceExtension() : CPomeloLifeExtension(MatchExtensionType::ICE, false, true) {}
  static std::shared_ptr<IMatchExtension> Create(MatchBlock* ownerBlock, int hp);
};
class CPomeloArmorExtension final : public CPomeloLifeExtension {
 public:
  static constexpr int _EXT_TYPE_INDEX = 3;
  CPomeloArmorExtension() : CPomeloLifeExtension(MatchExtensionType::ARMOR, false, false) {}
  static std::shared_ptr<IMatchExtension> Create(MatchBlock* ownerBlock, int hp);
};

// The turn counter. Its turn handler is registered with the mode while
// its cell is on and the counter has not run out; once it reaches 0 it
// tells the mode once and is never registered again.
class CPomeloTurnExtension final : public IMatchExtension, public std::enable_shared_from_this<CPomeloTurnExtension> {
 public:
  static std::shared_ptr<IMatchExtension> Create(MatchBlock* ownerBlock, int hp);

  int GoalHash() const override { return 32; }
  std::uint32_t ExtBit() const override { return static_cast<std::uint32_t>(MatchExtensionBit::TURN); }
  bool TakeDamage(const CDamageInfoPtr& dmg, int& result) override;
  void Cleanup() override;
  void OnChangedTurnSwitch(bool on) override;
  void PostMarking() override {}
  void PreClearMarking() override {}
  void DoGesture(int gesture) override;
  void ChangeHP(int hp) override;

  int HP() const { return m_hp; }
  bool IsRegistered() const { return m_registered; }
  MatchExtTurnAnimController* AnimCtrl() const { return m_animCtrl.Get(); }

 private:
  void onTurn();
  void show();
  void addHandler();
  void removeHandler();
  bool cellOn() const;

  platform::Ref<MatchExtTurnAnimController> m_animCtrl;
  int m_hp = 1;
  platform::Ref<MatchBlock> m_owner;
  VoidDelegate<> m_onTurn;
  bool m_registered = false;
};

// The engine's extension builders, by `MatchExtensionType`.
class CPomeloExtensionBuilder {
 public:
  static std::vector<MatchExtensionBuilder> __Functors();
};

void RegisterExtensionTypes();
