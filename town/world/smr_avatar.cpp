/*
 * Fits equipment templates onto an avatar's skeleton at run time and takes them off again.
 * Initialising first indexes the active bones by name, then fills one slot per base piece; later
 * changes go through `_Equip`, which empties the slot and then either re-skins copied parts onto
 * the avatar's bones or copies a clip-animated piece whole. The record in each slot refers to the
 * scene objects made for it, and they go only when its `OnDestroy` runs. Slot numbers index the
 * base pieces and the current records alike.
 */
#include "town/world/smr_avatar.h"

#include <string_view>

#include "platform/object/clone.h"
#include "platform/object/world.h"

namespace {

platform::World& TheWorld() { return *platform::World::Current(); }

// Every active object of the tree (the root included), depth first in
// hierarchy order; an inactive object hides its subtree.
template <class F>
void ForEachActive(platform::GameObject& root, F&& visit) {
  if (!root.ActiveSelf()) return;
  visit(root);
  for (platform::GameObject* child : root.Children()) ForEachActive(*child, visit);
}

// Unlike ForEachActive this also enters inactive objects. The cast accepts types derived from T.
template <class T>
void CollectComponents(platform::GameObject& root, std::vector<platform::Ref<T>>& out) {
  for (platform::Component* c : root.Components()) {
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(platform::Ref<T>(t));
  }
  for (platform::GameObject* child : root.Children()) CollectComponents(*child, out);
}

// The first live match in list order wins; references whose object is gone are skipped.
platform::GameObject* FindByName(const std::vector<platform::Ref<platform::GameObject>>& list, std::string_view name) {
  for (const auto& ref : list) {
    if (platform::GameObject* o = ref.Get(); o != nullptr && o->Name() == name) return o;
  }
  return nullptr;
}

}  // namespace

platform::Animator* SMRBone::Anim() {
  // A failed lookup stores nothing, so the next call searches again.
  if (!m_anim) {
    if (auto* a = GetGameObject().GetComponent<platform::Animator>()) m_anim = platform::Ref(a);
  }
  return m_anim.Get();
}

void Destroyer::Force(platform::Object* object) {
  // TheWorld() dereferences the current world, so the check for one has to come first.
  if (object == nullptr || platform::World::Current() == nullptr) return;
  TheWorld().Destroy(*object);
}

// --- equipment records -----------------------------------------------------

void SMRAvatarEquipmentData::OnDestroy() {
  for (const auto& smr : smrs) {
    // The whole object goes, not just the renderer, because equip cloned an object for each part.
    if (platform::SkinnedMeshRenderer* s = smr.Get()) Destroyer::Force(&s->GetGameObject());
  }
  // These are the roots of the cloned bone trees. The entries of extraBones lie inside them, so
  // that list is only cleared.
  for (const auto& child : extraChilds) Destroyer::Force(child.Get());
  smrs.clear();
  extraChilds.clear();
  extraBones.clear();
}

std::vector<platform::SkinnedMeshRenderer*> SMRAvatarEquipmentData::GetSMRs() const {
  std::vector<platform::SkinnedMeshRenderer*> out;
  for (const auto& smr : smrs) {
    if (platform::SkinnedMeshRenderer* s = smr.Get()) out.push_back(s);
  }
  return out;
}

void SMRAvatarAnimEquipmentData::OnDestroy() {
  // Equipment here is the component on the copy, not on the template as in SMRAvatarEquipmentData,
  // so destroying its object takes the renderers and the follow behaviour along.
  if (SMREquipment* copy = Equipment.Get()) Destroyer::Force(&copy->GetGameObject());
  smrs.clear();
}

std::vector<platform::SkinnedMeshRenderer*> SMRAvatarAnimEquipmentData::GetSMRs() const {
  std::vector<platform::SkinnedMeshRenderer*> out;
  for (const auto& smr : smrs) {
    if (platform::SkinnedMeshRenderer* s = smr.Get()) out.push_back(s);
  }
  return out;
}

void SMRAnimFollowBehaviour::AddTarget(platform::GameObject& current, platform::GameObject& target) {
  m_lstTargetSet.push_back({platform::Ref(&current), platform::Ref(&target)});
  current.SetWorldPosition(target.WorldPosition());
}

void SMRAnimFollowBehaviour::Update() {
  for (const TargetSet& set : m_lstTargetSet) {
    platform::GameObject* current = set.current.Get();
    const platform::GameObject* target = set.target.Get();
    // Only the position is copied; rotation stays with the piece. A pair that has lost either end
    // is passed over.
    if (current != nullptr && target != nullptr) current->SetWorldPosition(target->WorldPosition());
  }
}

// --- the avatar -------------------------------------------------------------

void SMRAvatar::initialize() {
  if (auto* a = GetGameObject().GetComponent<platform::Animator>()) Anim = platform::Ref(a);
  m_curPartDatas.clear();
  // Fixes the number of slots: with five base pieces, part IDs 0 to 4 are valid. Clearing first
  // makes every slot start out null.
  m_curPartDatas.resize(m_baseEquipments.size());
  // Has to run before the first equip, which finds its bones through this map.
  resetBaseBones();
  for (std::uint32_t slot = 0; slot < m_baseEquipments.size(); ++slot) {
    if (SMREquipment* base = m_baseEquipments[slot].Get()) equip(slot, *base);
  }
}

void SMRAvatar::resetBaseBones() {
  platform::GameObject* root = m_transRootBone.Get();
  if (root == nullptr) return;
  m_baseBones.clear();
  // With duplicate names try_emplace keeps the bone visited first. Bones below an inactive object
  // are not indexed and so cannot be skinned to.
  ForEachActive(*root, [&](platform::GameObject& bone) { m_baseBones.try_emplace(bone.Name(), platform::Ref(&bone)); });
}

// Null means either an unknown name or a bone destroyed since it was indexed.
platform::GameObject* SMRAvatar::BaseBone(const std::string& name) const {
  const auto it = m_baseBones.find(name);
  return it != m_baseBones.end() ? it->second.Get() : nullptr;
}

bool SMRAvatar::ValidSlot(std::uint32_t partID, const char* operation) const {
  if (partID < m_curPartDatas.size()) return true;
  _ERR(std::string(".") + operation + "(): no part slot " + std::to_string(partID) + " (the avatar has " +
       std::to_string(m_curPartDatas.size()) + ")");
  return false;
}

const EquipmentData* SMRAvatar::PartData(std::uint32_t partID) const {
  return partID < m_curPartDatas.size() ? m_curPartDatas[partID].get() : nullptr;
}

// Does not clear the slot itself: the caller must have emptied it, since replacing a record here
// would drop it without its OnDestroy. New slots from initialize are null, and _Equip calls
// unequip first.
EquipmentData* SMRAvatar::equip(std::uint32_t partID, SMREquipment& piece) {
  if (!ValidSlot(partID, "equip")) return nullptr;
  auto data = std::make_unique<SMRAvatarEquipmentData>();
  data->partID(partID);
  data->Equipment = platform::Ref(&piece);
  platform::World& world = TheWorld();

  // Extra bones come before the parts, which look them up by name in data->extraBones.
  for (const SMRExtraBoneData& extra : piece.ExtraBoneDatas) {
    platform::GameObject* parent = BaseBone(extra.strParent);
    const platform::GameObject* source = extra.transform.Get();
    if (parent == nullptr || source == nullptr) continue;
    platform::GameObject& copy = platform::CloneTree(world, *source, parent);
    // Later lookups compare names, so the copy must carry exactly the template's name.
    copy.SetName(source->Name());
    // Local values keep the bone's authored offset, now measured from the avatar's own parent
    // bone.
    copy.GetTransform().localPosition = source->GetTransform().localPosition;
    copy.GetTransform().localRotation = source->GetTransform().localRotation;
    data->extraChilds.push_back(platform::Ref(&copy));
    ForEachActive(copy, [&](platform::GameObject& bone) { data->extraBones.push_back(platform::Ref(&bone)); });
  }

  for (const SMREquipmentPartData& part : piece.Parts) {
    const platform::SkinnedMeshRenderer* source = part.SMR.Get();
    if (source == nullptr) continue;
    platform::GameObject& copyObject = platform::CloneTree(world, source->GetGameObject(), &GetGameObject());
    copyObject.SetName(source->GetGameObject().Name());
    copyObject.GetTransform().localPosition = glm::vec3(0.0f);
    // The glm constructor takes w first, so this is the identity rotation.
    copyObject.GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    auto* copy = copyObject.GetComponent<platform::SkinnedMeshRenderer>();
    if (copy == nullptr) continue;

    platform::GameObject* root = nullptr;
    if (const platform::GameObject* sourceRoot = source->RootBone()) {
      // The avatar's skeleton has precedence over the piece's extra bones; a name found in neither
      // leaves the root bone null.
      root = BaseBone(sourceRoot->Name());
      if (root == nullptr) root = FindByName(data->extraBones, sourceRoot->Name());
    }
    copy->SetRootBone(root);

    // Keeps the length and order of the source's bone list, because the mesh's weights refer to
    // bones by index. Entries that find no bone stay null.
    std::vector<platform::Ref<platform::GameObject>> bones(source->Bones().size());
    for (const BoneDataSet& set : part.baseBoneDataSet) {
      platform::GameObject* bone = BaseBone(set.name);
      // With three bones, idx 2 is written while 3 and -1 are ignored.
      if (bone != nullptr && set.idx >= 0 && static_cast<std::size_t>(set.idx) < bones.size()) {
        bones[set.idx] = platform::Ref(bone);
      }
    }
    // Runs second, so an extra bone that is found replaces a base bone at the same idx.
    for (const BoneDataSet& set : part.extraBoneDataSet) {
      platform::GameObject* bone = FindByName(data->extraBones, set.name);
      if (bone != nullptr && set.idx >= 0 && static_cast<std::size_t>(set.idx) < bones.size()) {
        bones[set.idx] = platform::Ref(bone);
      }
    }
    copy->SetBones(std::move(bones));
    data->smrs.push_back(platform::Ref(copy));
  }

  m_curPartDatas[partID] = std::move(data);
  // The hierarchy below the animator may have gained bones, so it has to bind again.
  if (platform::Animator* animator = Anim.Get()) animator->Rebind();
  return m_curPartDatas[partID].get();
}

EquipmentData* SMRAvatar::equipAnim(std::uint32_t partID, SMREquipment& piece) {
  if (!ValidSlot(partID, "equipAnim")) return nullptr;
  platform::GameObject& copy = platform::CloneTree(TheWorld(), piece.GetGameObject(), &GetGameObject());
  auto data = std::make_unique<SMRAvatarAnimEquipmentData>();
  data->partID(partID);
  // Refers to the copy's own component, which is what OnDestroy uses to find the object to
  // destroy.
  data->Equipment = platform::Ref(copy.GetComponent<SMREquipment>());
  auto& follow = TheWorld().AddComponent<SMRAnimFollowBehaviour>(copy);
  data->FollowBehaviours = platform::Ref(&follow);
  // Only direct children are paired with bones; deeper objects move with their parents.
  for (platform::GameObject* child : copy.Children()) {
    if (platform::GameObject* bone = BaseBone(child->Name())) follow.AddTarget(*child, *bone);
  }
  CollectComponents(copy, data->smrs);
  m_curPartDatas[partID] = std::move(data);
  return m_curPartDatas[partID].get();
}

void SMRAvatar::unequip(std::uint32_t partID) {
  if (partID >= m_curPartDatas.size() || !m_curPartDatas[partID]) return;
  // Must come before the reset: destroying the record alone leaves its scene objects in place.
  m_curPartDatas[partID]->OnDestroy();
  m_curPartDatas[partID].reset();
}

EquipmentData* SMRAvatar::_Equip(std::uint32_t partID, SMREquipment* piece) {
  if (piece == nullptr || !ValidSlot(partID, "_Equip")) return nullptr;
  // A null piece or a bad slot has returned by now, so a refused call leaves the worn piece on.
  unequip(partID);
  if (piece->GetGameObject().GetComponent<platform::ClipAnimation>() != nullptr) return equipAnim(partID, *piece);
  return equip(partID, *piece);
}

void SMRAvatar::_UnequipPart(std::uint32_t partID) {
  if (!ValidSlot(partID, "_UnequipPart")) return;
  unequip(partID);
  // Puts the base piece back; a slot without one stays empty.
  if (SMREquipment* base = m_baseEquipments[partID].Get()) _Equip(partID, base);
}

void SMRAvatar::_Unequips(const std::vector<std::uint32_t>& partIDs) {
  for (std::uint32_t id : partIDs) _UnequipPart(id);
}

// Every slot is emptied before the first base piece is fitted again.
void SMRAvatar::_UnequipAll() {
  unequipAll();
  for (std::uint32_t slot = 0; slot < m_curPartDatas.size(); ++slot) {
    if (SMREquipment* base = m_baseEquipments[slot].Get()) _Equip(slot, base);
  }
}

bool SMRAvatar::_IsEquip(std::uint32_t partID) const {
  const EquipmentData* data = PartData(partID);
  // The null test also covers IDs out of range, so the base list is indexed only within its
  // bounds.
  return data != nullptr && !(data->Equipment == m_baseEquipments[partID]);
}

// Leaves the slots bare, where _UnequipAll refits the base pieces.
void SMRAvatar::unequipAll() {
  for (std::uint32_t slot = 0; slot < m_curPartDatas.size(); ++slot) unequip(slot);
}
