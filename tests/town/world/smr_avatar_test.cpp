// Equipment pieces are fitted onto an avatar's skeleton by bone name: mesh
// parts copied and rebound, extra bones hung under base bones, whole copies
// that follow the skeleton, and base pieces coming back.
#include <gtest/gtest.h>

#include "platform/runtime/runtime.h"
#include "platform/anim/anim_types.h"
#include "town/world/smr_avatar.h"
#include "town/world/town_world_types.h"

namespace {

using platform::GameObject;
using platform::Ref;
using platform::SkinnedMeshRenderer;

// Opens the protected root bone and base pieces to the tests. Each base entry makes one part slot,
// and a null entry makes a slot without a base piece.
class AuthoredAvatar : public SMRAvatar {
 public:
  void Author(GameObject* root, std::vector<SMREquipment*> bases) {
    m_transRootBone = Ref<GameObject>(root);
    for (SMREquipment* b : bases) m_baseEquipments.push_back(Ref<SMREquipment>(b));
  }
};

struct AvatarFixture : ::testing::Test {
  platform::Runtime runtime;
  // Bound to the runtime above it, so the two have to stay declared in this order.
  platform::World& world = runtime.GetWorld();
  GameObject* templates = nullptr;  // inactive: pieces are templates
  GameObject* avatarObject = nullptr;
  platform::Animator* animator = nullptr;
  AuthoredAvatar* avatar = nullptr;

  void SetUp() override {
    platform::RegisterAnimTypes();
    RegisterTownWorldTypes();
    templates = &world.CreateInactiveObject("Templates");
  }

  GameObject& Bone(const char* name, GameObject* parent, glm::vec3 at = glm::vec3(0.0f)) {
    GameObject& b = world.CreateObject(name, parent);
    b.GetTransform().localPosition = at;
    return b;
  }

  // Root > Hips > Spine > Head > Spine (a second of that name), Hips >
  // Tail (inactive); one part slot per base entry.
  void MakeAvatar(std::vector<SMREquipment*> bases) {
    // Inactive while it is put together, so that the avatar finds the whole skeleton and its base
    // pieces when it is set up.
    avatarObject = &world.CreateInactiveObject("Avatar");
    animator = &world.AddComponent<platform::Animator>(*avatarObject);
    GameObject& root = Bone("Root", avatarObject);
    GameObject& hips = Bone("Hips", &root, {0, 1, 0});
    GameObject& spine = Bone("Spine", &hips, {0, 0.5f, 0});
    GameObject& head = Bone("Head", &spine, {0, 0.5f, 0});
    // A child of the first Spine by way of Head, so the walk down the hierarchy meets it later and
    // the name is already taken.
    Bone("Spine", &head);
    Bone("Tail", &hips).SetActive(false);
    avatar = &world.AddComponent<AuthoredAvatar>(*avatarObject);
    avatar->Author(&root, std::move(bases));
    avatarObject->SetActive(true);
    // What spawning an automatic component does.
    avatar->DoInitialize();
    // Setup comes after DoInitialize, and after both the base pieces are worn and the skeleton is
    // mapped.
    avatar->DoSetup();
  }

  // A piece with one mesh part of `boneCount` bone slots, the part's root
  // bone named `rootName` in the template.
  SMREquipment& Piece(const char* name, const char* rootName, std::size_t boneCount,
                      std::vector<BoneDataSet> base, std::vector<BoneDataSet> extra = {}) {
    // The template's bones belong to the piece, not to the avatar. Fitting has to replace them by
    // name, and whatever it finds no name for must not keep pointing here.
    GameObject& o = world.CreateObject(name, templates);
    auto& piece = world.AddComponent<SMREquipment>(o);
    GameObject& tplRoot = world.CreateObject(rootName, &o);
    GameObject& mesh = world.CreateObject(std::string(name) + "Mesh", &o);
    // An offset that would show on the avatar if it were copied; the fitted part is expected at
    // zero.
    mesh.GetTransform().localPosition = {5.0f, 5.0f, 5.0f};
    auto& smr = world.AddComponent<SkinnedMeshRenderer>(mesh);
    smr.SetRootBone(&tplRoot);
    // Every bone slot starts on the template's root bone, so a slot found empty later was cleared
    // by the fitting and not merely left unset.
    smr.SetBones(std::vector<Ref<GameObject>>(boneCount, Ref<GameObject>(&tplRoot)));
    piece.Parts.push_back({std::move(base), std::move(extra), Ref<SkinnedMeshRenderer>(&smr)});
    return piece;
  }

  // Meshes now under the avatar (destroys are deferred to the frame's end).
  std::vector<std::string> MeshChildren() const {
    // Lists direct children only, in child order. A replaced piece is marked destroyed but still
    // listed until the frame ends, so it is filtered out here.
    std::vector<std::string> names;
    for (GameObject* c : avatarObject->Children()) {
      if (!c->IsDestroyed() && c->GetComponent<SkinnedMeshRenderer>() != nullptr) names.push_back(c->Name());
    }
    return names;
  }
  static std::vector<std::string> BoneNames(const SkinnedMeshRenderer& smr) {
    std::vector<std::string> names;
    // An empty bone slot becomes "-", which keeps the list as long as the renderer's and the
    // positions comparable.
    for (const auto& b : smr.Bones()) names.push_back(b.Get() != nullptr ? b.Get()->Name() : "-");
    return names;
  }
};

}  // namespace

TEST_F(AvatarFixture, TheSkeletonMapsEachNameToItsFirstActiveBone) {
  MakeAvatar({});
  // Six bones are made; the second Spine shares a name and Tail is inactive, which leaves four
  // entries.
  EXPECT_EQ(avatar->BaseBoneCount(), 4u);  // Root, Hips, Spine, Head
  ASSERT_NE(avatar->BaseBone("Spine"), nullptr);
  EXPECT_EQ(avatar->BaseBone("Spine")->Parent()->Name(), "Hips") << "the first Spine met in hierarchy order";
  EXPECT_EQ(avatar->BaseBone("Tail"), nullptr) << "inactive bones are left out";
  EXPECT_EQ(avatar->Anim.Get(), animator);
}

TEST_F(AvatarFixture, APieceIsFittedByBoneNamesWithItsExtraBones) {
  // Slot by slot: 0 is Head; 1 is Spine, then overwritten by the extra Ribbon; 2 is Nope, found
  // nowhere, then filled by RibbonTip; 3 is Missing, found nowhere, and stays empty.
  SMREquipment& hair = Piece("Hair", "Ribbon", 4, {{0, "Head"}, {1, "Spine"}, {2, "Nope"}},
                             {{1, "Ribbon"}, {2, "RibbonTip"}, {3, "Missing"}});
  GameObject& ribbon = world.CreateObject("Ribbon", templates);
  ribbon.GetTransform().localPosition = {0.0f, 0.2f, -0.1f};
  world.CreateObject("RibbonTip", &ribbon);
  GameObject& orphan = world.CreateObject("Orphan", templates);
  // Each entry pairs the base bone to hang under with the object to copy there. RibbonTip comes
  // along as the ribbon's child, and the orphan is left out because its base bone does not exist.
  hair.ExtraBoneDatas = {{"Head", Ref<GameObject>(&ribbon)}, {"NoSuchBone", Ref<GameObject>(&orphan)}};
  MakeAvatar({nullptr});
  // Setting up the avatar may already have rebound the animator, so only the difference is tested.
  const int rebinds = animator->RebindCount();

  const EquipmentData* data = avatar->_Equip(0, &hair);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(avatar->_IsEquip(0));
  EXPECT_EQ(animator->RebindCount(), rebinds + 1);
  ASSERT_EQ(data->GetSMRs().size(), 1u);
  const SkinnedMeshRenderer& part = *data->GetSMRs()[0];
  EXPECT_EQ(part.GetGameObject().Name(), "HairMesh") << "the template's name, no copy suffix";
  EXPECT_EQ(part.GetGameObject().Parent(), avatarObject);
  EXPECT_EQ(part.GetGameObject().GetTransform().localPosition, glm::vec3(0.0f));
  // Extra bones overwrite base ones; names found nowhere leave slots empty.
  EXPECT_EQ(BoneNames(part), (std::vector<std::string>{"Head", "Ribbon", "RibbonTip", "-"}));
  ASSERT_NE(part.RootBone(), nullptr);
  EXPECT_EQ(part.RootBone()->Name(), "Ribbon") << "a root bone found only among the extra bones";
  EXPECT_EQ(part.RootBone()->Parent(), avatar->BaseBone("Head"));
  // The copy keeps the ribbon's offset from its parent bone, unlike the mesh object, whose offset
  // is cleared.
  EXPECT_EQ(part.RootBone()->GetTransform().localPosition, glm::vec3(0.0f, 0.2f, -0.1f));
  EXPECT_EQ(avatar->BaseBone("Head")->ChildCount(), 2u) << "the second Spine and the ribbon; no orphan";
}

TEST_F(AvatarFixture, ARootBoneNamedNowhereStaysEmpty) {
  // Pelvis is neither a base bone nor an extra one. The bone slots are matched separately, so Hips
  // is still bound.
  SMREquipment& body = Piece("Body", "Pelvis", 1, {{0, "Hips"}});
  MakeAvatar({nullptr});
  const EquipmentData* data = avatar->_Equip(0, &body);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->GetSMRs().size(), 1u);
  EXPECT_EQ(data->GetSMRs()[0]->RootBone(), nullptr);
  EXPECT_EQ(BoneNames(*data->GetSMRs()[0]), std::vector<std::string>{"Hips"});
}

TEST_F(AvatarFixture, BasePiecesAreWornAtCreationAndComeBackWhenASlotIsCleared) {
  SMREquipment& baseHair = Piece("BaseHair", "Head", 1, {{0, "Head"}});
  SMREquipment& baseBody = Piece("BaseBody", "Hips", 1, {{0, "Hips"}});
  SMREquipment& hair = Piece("Hair", "Head", 1, {{0, "Head"}});
  MakeAvatar({&baseHair, &baseBody, nullptr});
  EXPECT_EQ(avatar->PartSlotCount(), 3u);
  EXPECT_EQ(MeshChildren(), (std::vector<std::string>{"BaseHairMesh", "BaseBodyMesh"}));
  EXPECT_FALSE(avatar->_IsEquip(0)) << "a base piece is not an equipped item";

  avatar->_Equip(0, &hair);
  // The new piece is added as the last child, so it follows the body although its slot comes
  // first.
  EXPECT_EQ(MeshChildren(), (std::vector<std::string>{"BaseBodyMesh", "HairMesh"}));
  EXPECT_TRUE(avatar->_IsEquip(0));
  // A null piece is not a way to clear a slot: the call returns null and the base body stays on.
  EXPECT_EQ(avatar->_Equip(1, nullptr), nullptr);
  EXPECT_EQ(MeshChildren(), (std::vector<std::string>{"BaseBodyMesh", "HairMesh"})) << "no piece changes nothing";

  avatar->_Equip(2, &Piece("Pack", "Hips", 1, {{0, "Hips"}}));
  // Takes off the equipped pieces and puts the base pieces back where there are any: slots 0 and 1
  // get theirs, slot 2 ends without data.
  avatar->_UnequipAll();
  runtime.Step(1);
  EXPECT_EQ(MeshChildren(), (std::vector<std::string>{"BaseHairMesh", "BaseBodyMesh"}));
  EXPECT_EQ(avatar->PartData(2), nullptr) << "slot 2 has no base piece and stays empty";

  avatar->_Equip(0, &hair);
  avatar->_Unequips({0, 1});
  // Unlike _UnequipAll, this removes the base pieces too and leaves every slot empty.
  avatar->unequipAll();
  runtime.Step(1);
  EXPECT_TRUE(MeshChildren().empty());
  EXPECT_EQ(avatar->PartData(0), nullptr);
}

TEST_F(AvatarFixture, APieceWithItsOwnClipsIsCopiedWholeAndFollowsTheBonesByPosition) {
  GameObject& cape = world.CreateObject("Cape", templates);
  // The piece's own clip player is what selects the whole copy. Those clips move the piece's own
  // objects, so its hierarchy is kept instead of being rebound part by part.
  world.AddComponent<platform::ClipAnimation>(cape);
  auto& piece = world.AddComponent<SMREquipment>(cape);
  // Shares its name with a base bone and so becomes a follower. Flap matches none and is moved by
  // the piece alone.
  GameObject& capeHead = world.CreateObject("Head", &cape);
  world.CreateObject("Flap", &cape);
  world.AddComponent<SkinnedMeshRenderer>(world.CreateObject("CapeMesh", &capeHead));
  GameObject& hidden = world.CreateObject("HiddenMesh", &cape);
  world.AddComponent<SkinnedMeshRenderer>(hidden);
  hidden.SetActive(false);
  MakeAvatar({nullptr});
  const int rebinds = animator->RebindCount();

  const EquipmentData* data = avatar->_Equip(0, &piece);
  ASSERT_NE(data, nullptr);
  // The avatar's own skeleton gained no objects, so its animator has nothing new to bind.
  EXPECT_EQ(animator->RebindCount(), rebinds) << "the animator is not rebound";
  EXPECT_EQ(data->GetSMRs().size(), 2u) << "inactive parts included";
  const auto* anim = dynamic_cast<const SMRAvatarAnimEquipmentData*>(data);
  ASSERT_NE(anim, nullptr);
  ASSERT_NE(anim->FollowBehaviours.Get(), nullptr);
  ASSERT_EQ(anim->FollowBehaviours->Targets().size(), 1u) << "only children named like base bones follow";
  GameObject* follower = anim->FollowBehaviours->Targets()[0].current.Get();
  GameObject* head = avatar->BaseBone("Head");
  EXPECT_EQ(follower->WorldPosition(), head->WorldPosition()) << "placed at once";

  // The head sits 2 units above the avatar (1 + 0.5 + 0.5), so it goes from (0, 2, 0) to (3, 2,
  // 1). The turn about its own origin does not shift it, which lets position and rotation be told
  // apart.
  avatarObject->GetTransform().localPosition = {3.0f, 0.0f, 1.0f};
  head->GetTransform().localRotation = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
  runtime.Step(1);
  EXPECT_EQ(follower->WorldPosition(), head->WorldPosition());
  EXPECT_NE(follower->WorldRotation(), head->WorldRotation()) << "only positions follow";

  avatar->_UnequipPart(0);
  runtime.Step(1);
  // The one child left is Root.
  EXPECT_TRUE(avatarObject->Children().size() == 1u) << "the copy went; the skeleton stays";
}

TEST_F(AvatarFixture, ASlotBeyondTheAvatarsIsRefused) {
  SMREquipment& hair = Piece("Hair", "Head", 1, {{0, "Head"}});
  MakeAvatar({nullptr});
  // The avatar has a single slot, so 5 is out of range; the call returns null and fits nothing.
  EXPECT_EQ(avatar->_Equip(5, &hair), nullptr);
  EXPECT_TRUE(MeshChildren().empty());
}
