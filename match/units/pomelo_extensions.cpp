/*
 * Puts chain, ice, armor and turn-counter extensions on blocks, each with an overlay drawn over
 * the block, and runs them from creation to removal. A Create call takes an overlay from its
 * kind's pool, places it and builds the extension, which then drives the overlay as hits, turns
 * and gestures arrive. The kinds with lives mirror their lives in the block's HP and share the
 * cell locks, the MatchDB table and the MatchDB totals, so each step taken on creation has a
 * matching undo. The counter instead listens to the mode's turns. Registration at the end hands
 * the builders and pool makers to the engine.
 */
#include "match/units/pomelo_extensions.h"

#include "match/units/pomelo_anim_player.h"

#include <algorithm>
#include <string>

#include "framework/app/resources/opal_object_pool.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/foundation/opal_log.h"
#include "match/logic/match_sprites.h"
#include "match/logic/pomelo_unit_res.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_db.h"
#include "match_engine/flow/stage/match_mode.h"
#include "platform/core/clock.h"
#include "platform/core/type_name.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/text/format.h"

namespace {

// The one gesture number the overlays react to; DoGesture ignores the others.
constexpr int kSurfing = 0;


// Back to its type's pool, or gone when the type has none.
void DestroyOverlay(platform::Component& ctrl, int type) {
  // SetPoolType stores -1 for a kind without a pool, and that value leads to the destroy path
  // below.
  if (type >= 0) {
    PomeloUnitRes::Extension().Release(&ctrl, type);
    return;
  }
  platform::GameObject& object = ctrl.GetGameObject();
  object.SetActive(false);
  platform::World::Current()->Destroy(object);
}

// One extension kind's overlays, built from the kind's template.
template <class TCtrl>
class CPomeloExtensionPoolT final : public CBuildObjectPool<TCtrl>, public IPomeloExtensionPool {
 public:
  platform::Component* AssignOne() override { return CBuildObjectPool<TCtrl>::Assign(); }
  void ReleaseOne(platform::Component* overlay) override {
    // The pool interface passes a plain component, so the cast recovers the kind's own controller.
    // Clear runs first, so the overlay goes back to the pool with its animation player reset.
    auto* ctrl = dynamic_cast<TCtrl*>(overlay);
    if (ctrl != nullptr) ctrl->Clear();
    CBuildObjectPool<TCtrl>::Release(ctrl);
  }
  void SetPrefab(platform::GameObject* prefab) override { m_prefab = prefab; }
  void SetOwner(platform::GameObject* owner) override { CBuildObjectPool<TCtrl>::SetOwner(owner); }
  void Capacity(int size) override { CBuildObjectPool<TCtrl>::Capacity(size); }
  int WaitingCount() const override { return static_cast<int>(this->Count()); }

 protected:
  // Answers null when the template is gone, the copy fails or the copy has no TCtrl. In the last
  // case the copy is switched off and destroyed, so no stray object stays in the world.
  TCtrl* build() override {
    platform::GameObject* prefab = m_prefab.Get();
    platform::GameObject* copy = prefab != nullptr ? COpalAutoCore::Inst().Instantiate(prefab) : nullptr;
    if (copy == nullptr) return nullptr;
    if (TCtrl* ctrl = copy->GetComponent<TCtrl>()) return ctrl;
    OpalLog::Error("[Match] " + platform::TypeName(typeid(*this)) + ".build(): Reject, the template " +
                   prefab->Name() + " lacks its controller!");
    copy->SetActive(false);
    platform::World::Current()->Destroy(*copy);
    return nullptr;
  }

 private:
  platform::Ref<platform::GameObject> m_prefab;
};

// Takes no arguments, so that its address for each controller type can stand in the factory list
// in RegisterExtensionTypes.
template <class TCtrl>
std::unique_ptr<IPomeloExtensionPool> MakePool() {
  return std::make_unique<CPomeloExtensionPoolT<TCtrl>>();
}

// A fresh overlay of the type, parented under the block's first child
// (the block itself when it has none) at the kind's depth, active. It lies
// unturned in the world whatever its parent's turn, so its picture lies
// flat on the board over the block's.
template <class TCtrl>
TCtrl* AssignOverlay(MatchExtensionType type, MatchBlock* owner) {
  const int index = static_cast<int>(type);
  TCtrl* ctrl = PomeloUnitRes::Extension().AssignT<TCtrl>(index);
  if (ctrl == nullptr) return nullptr;
  // Remembers where the overlay must go when it vanishes: its type index if that pool exists,
  // otherwise -1, which makes DestroyOverlay destroy it.
  ctrl->SetPoolType(PomeloUnitRes::Extension().Pool(index) != nullptr ? index : -1);
  platform::GameObject& object = ctrl->GetGameObject();
  if (owner != nullptr) {
    platform::GameObject& block = owner->GetGameObject();
    platform::GameObject* parent = block.ChildCount() > 0 ? block.Child(0) : &block;
    platform::World::Current()->SetParent(object, parent, false);
  }
  const platform::GameObject* parent = object.Parent();
  // World rotation is the parent's times the local one, so the parent's inverse cancels it. Under
  // a parent turned 90 degrees the overlay gets -90 and ends up unturned.
  object.GetTransform().localRotation =
      parent != nullptr ? glm::inverse(parent->WorldRotation()) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // Depth is the type's number minus 4, so type 0 sits at z -4 and type 3 at z -1, and overlays of
  // different kinds never share a depth under one parent.
  object.GetTransform().localPosition = {0.0f, 0.0f, static_cast<float>(static_cast<int>(type) - 4)};
  object.SetActive(true);
  return ctrl;
}

}  // namespace

// ---- life overlays --------------------------------------------------------------------------

std::unique_ptr<CMatchAnimPlayerCore> MatchExtLifeAnimControllerCore::instanceAnimPlayer() {
  // Two layers: gestures play on LAYER_DEFAULT, while damage and break play on LAYER_LIFE.
  return std::make_unique<CPomeloAnimPlayerCore>(2);
}

// Keeps skin and picture in step: the index is one below the lives, so index 1 wears LIFE_2 and
// shows two lives.
void MatchExtLifeAnimControllerCore::setSkin(int index) {
  m_skinIndex = index;
  applySkin(index);
  showLives(index + 1);
}

// The overlay's picture follows its lives: "match/ext_chain_2" shows two,
// "match/ext_chain_1" one.
void MatchExtLifeAnimControllerCore::showLives(int lives) { MatchSprite::ShowCount(GetGameObject(), lives); }

// Sets the look at once, with no damage clip, and clears the player so that no earlier clip goes
// on over the new skin.
void MatchExtLifeAnimControllerCore::InitSkin(int skinIndex) {
  setSkin(skinIndex);
  Clear();
}

// The clip number is the lives left plus one and the skin is the lives left minus one. With one
// life left that is clip 2, DAMAGE_02, followed by skin 0, LIFE_1.
void MatchExtLifeAnimControllerCore::OnTakeDamage(int livesLeft) {
  const int clip = livesLeft + 1;
  m_lastClip = clip;
  const std::string* name = clipOf(clip);
  CMatchAnimPlayerCore* player = AnimPlayer();
  const int skin = livesLeft - 1;
  // With no clip or no player there is nothing to wait for, so the skin changes right away and the
  // overlay still shows the right lives.
  if (name == nullptr || player == nullptr) {
    setSkin(skin);
    return;
  }
  // The callback runs later, when the overlay may be gone, so it holds a Ref and checks it instead
  // of capturing this.
  platform::Ref<MatchExtLifeAnimControllerCore> self(this);
  player->PlayForSkin(LAYER_LIFE, *name, [self, skin] {
    if (MatchExtLifeAnimControllerCore* ctrl = self.Get()) ctrl->setSkin(skin);
  });
}

float MatchExtLifeAnimControllerCore::OnBreak() {
  // Detached while keeping its place in the world, so the break can play on where it was even if
  // the block moves or goes away.
  platform::World::Current()->SetParent(GetGameObject(), nullptr, true);
  const int clip = static_cast<int>(MatchExtChainAnimType::BREAK);
  m_lastClip = clip;
  const std::string* name = clipOf(clip);
  CMatchAnimPlayerCore* player = AnimPlayer();
  platform::SkeletonAnimation* skel = SkelAnim();
  // A length of 0 tells co_release that there is no animation to wait for, so the cell is freed
  // without delay.
  if (name == nullptr || player == nullptr || skel == nullptr || skel->GetSkeletonData() == nullptr) return 0.0f;
  const platform::SkeletonAnimationData* anim = skel->GetSkeletonData()->FindAnimation(*name);
  if (anim == nullptr) return 0.0f;
  player->PlayKeep(LAYER_LIFE, *name);
  return anim->duration;
}

void MatchExtLifeAnimControllerCore::DoGesture(int gesture) {
  if (gesture != kSurfing) return;
  const std::string* name = clipOf(static_cast<int>(MatchExtChainAnimType::GESTURE));
  if (CMatchAnimPlayerCore* player = AnimPlayer(); player != nullptr && name != nullptr) {
    player->PlayMix(LAYER_DEFAULT, *name);
  }
}

void MatchExtLifeAnimControllerCore::Vanish() { DestroyOverlay(*this, m_poolType); }

void MatchExtLifeAnimControllerCore::Clear() {
  if (CMatchAnimPlayerCore* player = AnimPlayer()) player->Clear();
}

// ---- the counter overlay ------------------------------------------------------------------------

std::unique_ptr<CMatchAnimPlayerCore> MatchExtTurnAnimController::instanceAnimPlayer() {
  return std::make_unique<CPomeloAnimPlayerCore>(1);
}

void MatchExtTurnAnimController::SetText(const std::string& text) {
  // The text is kept even when there is no label, so Text() still answers the last value set.
  m_text = text;
  if (platform::TextMeshLabel* label = m_counterText.Get()) label->SetText(text);
}

void MatchExtTurnAnimController::DoGesture(int gesture) {
  if (gesture != kSurfing) return;
  const MatchExtTurnAnimConfig* cfg = m_animConfig.Get();
  const std::string* name = cfg != nullptr ? cfg->Item(MatchExtTurnAnimType::GESTURE) : nullptr;
  if (CMatchAnimPlayerCore* player = AnimPlayer(); player != nullptr && name != nullptr) {
    player->PlayMix(LAYER_DEFAULT, *name);
  }
}

void MatchExtTurnAnimController::Vanish() { DestroyOverlay(*this, m_poolType); }

void MatchExtTurnAnimController::Clear() {
  if (CMatchAnimPlayerCore* player = AnimPlayer()) player->Clear();
}

// ---- extensions with lives -------------------------------------------------------------------------

std::shared_ptr<IMatchExtension> CPomeloLifeExtension::create(std::shared_ptr<CPomeloLifeExtension> ext,
                                                              MatchBlock* owner, int hp,
                                                              MatchExtLifeAnimControllerCore* ctrl) {
  ext->m_animCtrl = ctrl;
  // More lives than MaxHP are cut down: an hp of 5 gives 2 lives and skin index 1.
  ext->m_hp = std::min(hp, MatchExtLifeAnimControllerCore::MaxHP);
  if (ctrl != nullptr) ctrl->InitSkin(ext->m_hp - 1);
  ext->m_ownerBlock = owner;
  ext->m_ownerGrid = owner != nullptr ? owner->Grid() : nullptr;
  // The block's HP grows by the same number of lives that TakeDamage later takes off one by one,
  // so the two stay in step.
  if (owner != nullptr) owner->AddHP(ext->m_hp);
  // Needs m_ownerGrid set above, since lockCell does nothing without a cell.
  ext->lockCell();
  // Only an extension on a cell that is turned on is listed and counted; for the others
  // OnChangedTurnSwitch does it when the cell comes on.
  if (ext->m_ownerGrid != nullptr && ext->m_ownerGrid->IsTurnON()) {
    ext->joinTable();
    ext->incTotal();
  }
  return ext;
}

std::shared_ptr<IMatchExtension> CPomeloChainExtension::Create(MatchBlock* ownerBlock, int hp) {
  auto* ctrl = AssignOverlay<MatchExtChainAnimController>(MatchExtensionType::CHAIN, ownerBlock);
  return create(std::make_shared<CPomeloChainExtension>(), ownerBlock, hp, ctrl);
}

std::shared_ptr<IMatchExtension> CPomeloIceExtension::Create(MatchBlock* ownerBlock, int hp) {
  auto* ctrl = AssignOverlay<MatchExtIceAnimController>(MatchExtensionType::ICE, ownerBlock);
  return create(std::make_shared<CPomeloIceExtension>(), ownerBlock, hp, ctrl);
}

std::shared_ptr<IMatchExtension> CPomeloArmorExtension::Create(MatchBlock* ownerBlock, int hp) {
  auto* ctrl = AssignOverlay<MatchExtArmorAnimController>(MatchExtensionType::ARMOR, ownerBlock);
  return create(std::make_shared<CPomeloArmorExtension>(), ownerBlock, hp, ctrl);
}

// m_locked pairs each ON with one OFF, so repeated calls are harmless. It is set for armor too,
// although armor puts no lock on the cell.
void CPomeloLifeExtension::lockCell() {
  if (m_locked || m_ownerGrid == nullptr) return;
  m_locked = true;
  if (m_freezes) m_ownerGrid->FreezeON();
  if (m_forbidsSwap) m_ownerGrid->NotSwapON();
}

// Works on m_ownerGrid, so it must run before that pointer moves to another cell.
void CPomeloLifeExtension::unlockCell() {
  if (!m_locked || m_ownerGrid == nullptr) return;
  m_locked = false;
  if (m_freezes) m_ownerGrid->FreezeOFF();
  if (m_forbidsSwap) m_ownerGrid->NotSwapOFF();
}

// Does nothing without a database or when the type has no slot in the table. shared_from_this
// needs the extension to be held by a shared_ptr already, as the Create methods ensure.
void CPomeloLifeExtension::joinTable() {
  MatchDB* db = MatchDB::Ext();
  const auto type = static_cast<std::size_t>(m_type);
  if (db == nullptr || type >= db->ExtensionTable().size()) return;
  db->ExtensionTable()[type].Add(shared_from_this());
}

void CPomeloLifeExtension::leaveTable() {
  MatchDB* db = MatchDB::Ext();
  const auto type = static_cast<std::size_t>(m_type);
  if (db == nullptr || type >= db->ExtensionTable().size()) return;
  db->ExtensionTable()[type].Remove(shared_from_this());
}

// m_isCounted lets this be called repeatedly while the total goes up once; decTotal mirrors it, so
// an extension never takes off more than it added.
void CPomeloLifeExtension::incTotal() {
  if (m_isCounted) return;
  m_isCounted = true;
  if (MatchDB* db = MatchDB::Ext()) db->IncExtension(static_cast<int>(m_type));
}

void CPomeloLifeExtension::decTotal() {
  if (!m_isCounted) return;
  m_isCounted = false;
  if (MatchDB* db = MatchDB::Ext()) db->DecExtension(static_cast<int>(m_type));
}

// One hit costs one life, whatever the damage holds. From two lives, the first hit gives result 0
// and false and the overlay plays its damage clip; the second gives result -1 and true and starts
// the break.
bool CPomeloLifeExtension::TakeDamage(const CDamageInfoPtr& /*dmg*/, int& result) {
  if (MatchBlock* owner = m_ownerBlock.Get()) owner->DecHP();
  --m_hp;
  if (m_hp > 0) {
    if (MatchExtLifeAnimControllerCore* ctrl = m_animCtrl.Get()) ctrl->OnTakeDamage(m_hp);
    result = 0;
    return false;
  }
  // Leaves the table at once, while the cell locks and the total stay until the break has played,
  // or go right below when there is no overlay.
  leaveTable();
  if (MatchExtLifeAnimControllerCore* ctrl = m_animCtrl.Get()) {
    // The routine holds a shared_ptr to the extension, which keeps it alive until the locks and
    // the total are given back, even if the block drops it now.
    m_releaseCO = platform::StartRoutine(*ctrl, co_release(shared_from_this(), platform::Ref(ctrl)));
  } else {
    unlockCell();
    decTotal();
  }
  // Makes a later Cleanup return early; otherwise it would unlock the cell and vanish the overlay
  // in the middle of its break.
  m_animCtrl = nullptr;
  result = -1;
  return true;
}

// Runs in two stages of equal length. With a break of 0.5 seconds, the cell is unlocked and the
// total lowered after about 0.5 seconds, and the overlay vanishes after about 1.
platform::Routine CPomeloLifeExtension::co_release(std::shared_ptr<CPomeloLifeExtension> self,
                                                   platform::Ref<MatchExtLifeAnimControllerCore> ctrl) {
  const float length = ctrl.Get() != nullptr ? ctrl.Get()->OnBreak() : 0.0f;
  const double end = platform::Time::GameTime() + length;
  while (platform::Time::GameTime() < end) {
    // Written again on every frame of the break, so a value of true set in between does not last.
    __LOGIC_::InStabilization = false;
    co_yield platform::WaitNextFrame{};
  }
  self->unlockCell();
  self->m_releaseCO = {};
  __LOGIC_::InStabilization = false;
  // TakeDamage has already left the table, but OnChangedTurnSwitch may have joined it again during
  // the break.
  self->leaveTable();
  self->decTotal();
  co_yield platform::WaitForSeconds{length};
  // Checked again because the overlay may have gone during the waits.
  if (MatchExtLifeAnimControllerCore* overlay = ctrl.Get()) overlay->Vanish();
}

// Removes the extension at once, with no break animation. It does nothing when there is no
// overlay, which includes an extension whose break has already begun.
void CPomeloLifeExtension::Cleanup() {
  MatchExtLifeAnimControllerCore* ctrl = m_animCtrl.Get();
  if (ctrl == nullptr) return;
  unlockCell();
  __LOGIC_::InStabilization = false;
  leaveTable();
  decTotal();
  ctrl->Vanish();
  m_animCtrl = nullptr;
}

// Touches only the table and the total; the cell locks do not depend on whether the cell is on.
void CPomeloLifeExtension::OnChangedTurnSwitch(bool on) {
  if (on) {
    joinTable();
    incTotal();
  } else {
    leaveTable();
    decTotal();
  }
}

// Moves the locks to the cell the block is on now. The old cell must be released before
// m_ownerGrid changes, or its locks would stay behind. If the cell is the same, lockCell only
// takes back what PreClearMarking released.
void CPomeloLifeExtension::PostMarking() {
  MatchBlock* owner = m_ownerBlock.Get();
  CGrid* cell = owner != nullptr ? owner->Grid() : nullptr;
  if (cell != m_ownerGrid) unlockCell();
  m_ownerGrid = cell;
  lockCell();
}

void CPomeloLifeExtension::PreClearMarking() { unlockCell(); }

void CPomeloLifeExtension::DoGesture(int gesture) {
  if (MatchExtLifeAnimControllerCore* ctrl = m_animCtrl.Get()) ctrl->DoGesture(gesture);
}

// Keeps the lives between 1 and MaxHP, so this call cannot break the extension. The block gets
// only the difference: going from 1 life to 2 adds 1, going from 2 to 1 adds -1.
void CPomeloLifeExtension::ChangeHP(int hp) {
  const int lives = std::clamp(hp, 1, MatchExtLifeAnimControllerCore::MaxHP);
  if (lives == m_hp) return;
  if (MatchBlock* owner = m_ownerBlock.Get()) owner->AddHP(lives - m_hp);
  m_hp = lives;
  if (MatchExtLifeAnimControllerCore* ctrl = m_animCtrl.Get()) ctrl->InitSkin(lives - 1);
}

// ---- the turn counter ---------------------------------------------------------------------------------

std::shared_ptr<IMatchExtension> CPomeloTurnExtension::Create(MatchBlock* ownerBlock, int hp) {
  auto ext = std::make_shared<CPomeloTurnExtension>();
  ext->m_animCtrl = AssignOverlay<MatchExtTurnAnimController>(MatchExtensionType::TURN, ownerBlock);
  ext->m_owner = ownerBlock;
  ext->m_hp = hp;
  // The extension owns m_onTurn, so a shared_ptr in the lambda would form a cycle and keep the
  // extension alive forever.
  std::weak_ptr<CPomeloTurnExtension> weak = ext;
  ext->m_onTurn = VoidDelegate<>([weak] {
    if (auto self = weak.lock()) self->onTurn();
  });
  ext->show();
  if (ext->cellOn()) ext->addHandler();
  return ext;
}

bool CPomeloTurnExtension::cellOn() const {
  const MatchBlock* owner = m_owner.Get();
  const CGrid* cell = owner != nullptr ? owner->Grid() : nullptr;
  return cell != nullptr && cell->IsTurnON();
}

void CPomeloTurnExtension::show() {
  if (MatchExtTurnAnimController* ctrl = m_animCtrl.Get()) ctrl->SetText(platform::Format("{0}", m_hp));
}

// Refuses a second registration and a counter below 1. The flag is set only once a mode is found,
// so a call made without one can be repeated later.
void CPomeloTurnExtension::addHandler() {
  if (m_registered || m_hp < 1) return;
  IMatchMode* mode = __LOGIC_::Mode();
  if (mode == nullptr) return;
  m_registered = true;
  mode->AddTurnListener(m_onTurn);
}

// Passes the same stored delegate that addHandler gave the mode. The flag is cleared even when the
// mode is already gone.
void CPomeloTurnExtension::removeHandler() {
  if (!m_registered) return;
  m_registered = false;
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->RemoveTurnListener(m_onTurn);
}

void CPomeloTurnExtension::onTurn() {
  // Ignores a call that still arrives after the handler was removed.
  if (!m_registered) return;
  --m_hp;
  show();
  // A counter of 3 shows 2, 1 and 0 on successive turns and calls OnTurnOver on the third. The
  // handler is removed first, so the counter is already unregistered when the mode reacts.
  if (m_hp >= 1) return;
  removeHandler();
  if (IMatchMode* mode = __LOGIC_::Mode()) mode->OnTurnOver(m_owner.Get());
}

// Any hit removes the counter whatever its number, and m_hp is left as it is. The block's HP is
// not touched, since Create added none for this kind.
bool CPomeloTurnExtension::TakeDamage(const CDamageInfoPtr& /*dmg*/, int& result) {
  result = 1;
  removeHandler();
  if (MatchExtTurnAnimController* ctrl = m_animCtrl.Get()) ctrl->Vanish();
  m_animCtrl = nullptr;
  return true;
}

// Returns early after TakeDamage, which has already removed the handler and let go of the overlay.
void CPomeloTurnExtension::Cleanup() {
  MatchExtTurnAnimController* ctrl = m_animCtrl.Get();
  if (ctrl == nullptr) return;
  removeHandler();
  ctrl->Vanish();
  m_animCtrl = nullptr;
}

void CPomeloTurnExtension::OnChangedTurnSwitch(bool on) {
  if (on) {
    addHandler();
  } else {
    removeHandler();
  }
}

void CPomeloTurnExtension::DoGesture(int gesture) {
  if (MatchExtTurnAnimController* ctrl = m_animCtrl.Get()) ctrl->DoGesture(gesture);
}

// Sets the count as given, without the limit the kinds with lives have. A counter that had run out
// and now gets 1 or more starts listening again if its cell is on.
void CPomeloTurnExtension::ChangeHP(int hp) {
  if (hp == m_hp) return;
  m_hp = hp;
  show();
  if (cellOn()) addHandler();
}

// ---- builders and registration ---------------------------------------------------------------------------

std::vector<MatchExtensionBuilder> CPomeloExtensionBuilder::__Functors() {
  // The position in the list is the type's number, so the order chain, ice, turn, armor must hold;
  // armor stands at 3, its _EXT_TYPE_INDEX.
  return {MatchExtensionBuilder(&CPomeloChainExtension::Create), MatchExtensionBuilder(&CPomeloIceExtension::Create),
          MatchExtensionBuilder(&CPomeloTurnExtension::Create), MatchExtensionBuilder(&CPomeloArmorExtension::Create)};
}

void RegisterExtensionTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<MatchExtChainAnimController>("MatchExtChainAnimController");
  ComponentRegistry::Register<MatchExtIceAnimController>("MatchExtIceAnimController");
  ComponentRegistry::Register<MatchExtArmorAnimController>("MatchExtArmorAnimController");
  ComponentRegistry::Register<MatchExtTurnAnimController>("MatchExtTurnAnimController");
  ComponentRegistry::Register<MatchExtChainAnimConfig>("MatchExtChainAnimConfig");
  ComponentRegistry::Register<MatchExtIceAnimConfig>("MatchExtIceAnimConfig");
  ComponentRegistry::Register<MatchExtArmorAnimConfig>("MatchExtArmorAnimConfig");
  ComponentRegistry::Register<MatchExtTurnAnimConfig>("MatchExtTurnAnimConfig");
  ComponentRegistry::Register<MatchExtChainSkinData>("MatchExtChainSkinData");
  ComponentRegistry::Register<MatchExtIceSkinData>("MatchExtIceSkinData");
  ComponentRegistry::Register<MatchExtArmorSkinData>("MatchExtArmorSkinData");
  ComponentRegistry::Register<MatchExtChainFXRes>("MatchExtChainFXRes");
  ComponentRegistry::Register<MatchExtIceFXRes>("MatchExtIceFXRes");
  ComponentRegistry::Register<MatchExtArmorFXRes>("MatchExtArmorFXRes");
  ComponentRegistry::Register<MatchExtTurnFXRes>("MatchExtTurnFXRes");
  MatchConfig::__ExtensionBuilders = CPomeloExtensionBuilder::__Functors();
  // The pool makers stand in the same order as the builders. A new kind needs its entry at the
  // same position in both lists, because AssignOverlay picks the pool by type number.
  CExtensionFactory::Install({&MakePool<MatchExtChainAnimController>, &MakePool<MatchExtIceAnimController>,
                              &MakePool<MatchExtTurnAnimController>, &MakePool<MatchExtArmorAnimController>});
}
