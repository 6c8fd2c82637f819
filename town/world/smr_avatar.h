#pragma once
// Skinned-mesh avatars: a base skeleton (bone objects under a root bone)
// with an animator, onto which equipment pieces are fitted at run time. A
// piece is an object template carrying mesh parts, each with a table of the
// bones it is skinned to by name; fitting copies the parts under the
// avatar and points their bone slots at the avatar's own bones. Bones the
// skeleton lacks travel with the piece and are hung under named base bones
// first. A piece with its own clip animation is copied whole and follows
// the avatar's bones by position instead.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/spawn/opal_auto_component.h"
#include "platform/anim/animator.h"
#include "platform/anim/skinned_mesh.h"
#include "platform/object/object.h"

struct BoneDataSet {
  std::int32_t idx = 0;
  std::string name;
  FIELDS(idx, name)
};

struct SMREquipmentPartData {
  std::vector<BoneDataSet> baseBoneDataSet;
  std::vector<BoneDataSet> extraBoneDataSet;
  platform::Ref<platform::SkinnedMeshRenderer> SMR;
  FIELDS(baseBoneDataSet, extraBoneDataSet, SMR)
};

struct SMRExtraBoneData {
  std::string strParent;
  platform::Ref<platform::GameObject> transform;
  FIELDS(strParent, transform)
};

// On the root of an equipment template.
class SMREquipment : public platform::Component {
 public:
  std::string baseBoneName;
  std::vector<SMREquipmentPartData> Parts;
  std::vector<SMRExtraBoneData> ExtraBoneDatas;
  FIELDS(baseBoneName, Parts, ExtraBoneDatas)
};

// Data holders of authored models; the avatar does not read them.
class SMRBone : public platform::Component {
 public:
  platform::Animator* Anim();
  platform::Ref<platform::GameObject> rootBone;
  std::vector<platform::Ref<platform::SkinnedMeshRenderer>> ExtraParts;
  FIELDS(rootBone, ExtraParts)

 private:
  platform::Ref<platform::Animator> m_anim;
};
struct SMREquipmentSet {
  platform::Ref<SMREquipment> smrEquipment;
  std::uint32_t itemUID = 0;
};

// Destroys at the end of the frame: what fitting created goes the way the
// engine destroys everything while the game runs.
class Destroyer {
 public:
  static void Force(platform::Object* object);
};

// What one part slot holds now; owns the objects fitting created.
class EquipmentData {
 public:
  virtual ~EquipmentData() = default;
  virtual std::uint32_t partID() const = 0;
  virtual void partID(std::uint32_t id) = 0;
  virtual void OnDestroy() {}
  virtual std::vector<platform::SkinnedMeshRenderer*> GetSMRs() const = 0;
  platform::Ref<SMREquipment> Equipment;
};

class SMRAvatarEquipmentData : public EquipmentData {
 public:
  std::uint32_t partID() const override { return m_partID; }
  void partID(std::uint32_t id) override { m_partID = id; }
  void OnDestroy() override;
  std::vector<platform::SkinnedMeshRenderer*> GetSMRs() const override;

  std::vector<platform::Ref<platform::GameObject>> extraChilds;
  std::vector<platform::Ref<platform::GameObject>> extraBones;
  std::vector<platform::Ref<platform::SkinnedMeshRenderer>> smrs;

 private:
  std::uint32_t m_partID = 0;
};

class SMRAnimFollowBehaviour;

class SMRAvatarAnimEquipmentData : public EquipmentData {
 public:
  std::uint32_t partID() const override { return m_partID; }
  void partID(std::uint32_t id) override { m_partID = id; }
  void OnDestroy() override;
  std::vector<platform::SkinnedMeshRenderer*> GetSMRs() const override;

  platform::Ref<SMRAnimFollowBehaviour> FollowBehaviours;
  std::vector<platform::Ref<platform::SkinnedMeshRenderer>> smrs;

 private:
  std::uint32_t m_partID = 0;
};

// Keeps each recorded object at its target's world position, every frame.
class SMRAnimFollowBehaviour : public platform::Component {
 public:
  struct TargetSet {
    platform::Ref<platform::GameObject> current;
    platform::Ref<platform::GameObject> target;
  };
  // Records the pair and puts `current` on `target` at once.
  void AddTarget(platform::GameObject& current, platform::GameObject& target);
  const std::vector<TargetSet>& Targets() const { return m_lstTargetSet; }
  void Update() override;

 private:
  std::vector<TargetSet> m_lstTargetSet;
};

class SMRAvatar : public OpalAutoComponent {
 public:
  platform::Ref<platform::Animator> Anim;

  EquipmentData* _Equip(std::uint32_t partID, SMREquipment* piece);
  void _UnequipPart(std::uint32_t partID);
  void _Unequips(const std::vector<std::uint32_t>& partIDs);
  void _UnequipAll();
  bool _IsEquip(std::uint32_t partID) const;
  void unequipAll();

  std::size_t PartSlotCount() const { return m_curPartDatas.size(); }
  // What the slot holds now, or null.
  const EquipmentData* PartData(std::uint32_t partID) const;
  platform::GameObject* BaseBone(const std::string& name) const;
  std::size_t BaseBoneCount() const { return m_baseBones.size(); }

 protected:
  void initialize() override;

  EquipmentData* equip(std::uint32_t partID, SMREquipment& piece);
  EquipmentData* equipAnim(std::uint32_t partID, SMREquipment& piece);
  void unequip(std::uint32_t partID);
  void resetBaseBones();

  bool m_isResetOnRuntime = false;
  platform::Ref<platform::GameObject> m_transRootBone;
  std::string m_strBaseBoneName;
  std::vector<platform::Ref<SMREquipment>> m_baseEquipments;
  std::map<std::string, platform::Ref<platform::GameObject>, std::less<>> m_baseBones;
  std::vector<std::unique_ptr<EquipmentData>> m_curPartDatas;

 private:
  bool ValidSlot(std::uint32_t partID, const char* operation) const;

 public:
  FIELDS(m_isResetOnRuntime, m_transRootBone, m_strBaseBoneName, m_baseEquipments)
};
