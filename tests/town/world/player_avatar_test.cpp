// The player's avatar loads one equipment item per loadout slot from the
// content and fits it when it arrives; replaced and released loads fit
// nothing.
#include <gtest/gtest.h>

#include "platform/anim/anim_types.h"
#include "tests/framework/app/content_fixture.h"
#include "town/world/player_avatar.h"
#include "town/world/town_world_types.h"

namespace {

using platform::GameObject;

// The player-item table of these tests.
class TestPlayerAvatar : public PlayerAvatar {
 public:
  // Fills the fields that the base class reads when it is initialized, so it has to come before
  // DoInitialize. A null entry is kept as an empty reference, because the position in the list is
  // the slot number.
  void Author(GameObject* root, std::vector<SMREquipment*> bases) {
    m_transRootBone = platform::Ref<GameObject>(root);
    for (SMREquipment* b : bases) m_baseEquipments.push_back(platform::Ref<SMREquipment>(b));
  }
  std::map<std::uint32_t, PersistentPlayerItem> items;

 protected:
  // The pointer leads into the map and holds as long as the entry is there. Null for an unknown id
  // makes EquipItem start no load.
  const PersistentPlayerItem* findItem(std::uint32_t id) const override {
    const auto it = items.find(id);
    return it != items.end() ? &it->second : nullptr;
  }
};

// An item with one part skinned to the head.
std::string ItemTemplate(const std::string& name) {
  // The only bone slot first points at the mesh object itself, for Hair01 "Hair01/Hair01Mesh". A
  // test that finds the avatar's head there therefore knows that the slot was rebound.
  const nlohmann::json mesh = {
      {"name", name + "Mesh"},
      {"components", {{{"type", "SkinnedMeshRenderer"}, {"fields", {{"m_bones", {{{"ref", name + "/" + name + "Mesh"}}}}}}}}}};
  // Bone slot 0 is to be bound to the base bone called Head, which SetUp creates under Root.
  const nlohmann::json part = {{"SMR", {{"ref", name + "/" + name + "Mesh"}, {"component", "SkinnedMeshRenderer"}}},
                               {"baseBoneDataSet", {{{"idx", 0}, {"name", "Head"}}}}};
  const nlohmann::json root = {{"name", name},
                               {"components", {{{"type", "SMREquipment"}, {"fields", {{"Parts", {part}}}}}}},
                               {"children", {mesh}}};
  return nlohmann::json{{"objects", {root}}}.dump();
}

class PlayerAvatarTest : public ContentFrameworkTest {
 protected:
  void SetUp() override {
    platform::RegisterAnimTypes();
    RegisterTownWorldTypes();
    // The templates are added before Boot, under the path prefix that the avatar puts in front of
    // an item's resource name.
    for (const char* name : {"Hair01", "Hair02", "Body01", "Pack01"}) {
      folder.Add(std::string(PlayerAvatar::kEquipmentPath) + name, "Prefab", std::string("player/") + name + ".json",
                 ItemTemplate(name));
    }
    Boot();
    platform::World& world = runtime->GetWorld();
    GameObject& templates = world.CreateInactiveObject("Templates");
    GameObject& baseBody = world.CreateObject("BaseBody", &templates);
    auto& base = world.AddComponent<SMREquipment>(baseBody);
    auto& smr = world.AddComponent<platform::SkinnedMeshRenderer>(world.CreateObject("BaseBodyMesh", &baseBody));
    // The base piece names no bones, which is enough for tests that only ask whether its mesh is
    // worn.
    base.Parts.push_back({{}, {}, platform::Ref<platform::SkinnedMeshRenderer>(&smr)});

    // Inactive until the bones, base pieces and item table are all in place.
    avatarObject = &world.CreateInactiveObject("Player");
    GameObject& root = world.CreateObject("Root", avatarObject);
    world.CreateObject("Head", &root);
    avatar = &world.AddComponent<TestPlayerAvatar>(*avatarObject);
    // Four slots, of which only slot 1, the body, has a base piece. That is why BaseBodyMesh is
    // worn before anything is equipped.
    avatar->Author(&root, {nullptr, &base, nullptr, nullptr});
    avatar->items = {{101, {101, "", "", "", "Hair01", LoadoutType::HAIR}},
                     {102, {102, "", "", "", "Hair02", LoadoutType::HAIR}},
                     {201, {201, "", "", "", "Body01", LoadoutType::BODY}},
                     {301, {301, "", "", "", "Pack01", LoadoutType::BACK_PACK}}};
    avatarObject->SetActive(true);
    avatar->DoInitialize();
    avatar->DoSetup();
  }

  // Names the meshes directly under the avatar in child order, so a newly fitted piece comes last.
  // Destroyed objects are skipped because they stay in the list until the frame ends.
  std::vector<std::string> Worn() const {
    std::vector<std::string> names;
    for (GameObject* c : avatarObject->Children()) {
      if (!c->IsDestroyed() && c->GetComponent<platform::SkinnedMeshRenderer>() != nullptr) names.push_back(c->Name());
    }
    return names;
  }

  GameObject* avatarObject = nullptr;
  TestPlayerAvatar* avatar = nullptr;
};

}  // namespace

TEST_F(PlayerAvatarTest, AnItemIsLoadedAndFittedIntoItsSlot) {
  EXPECT_EQ(Worn(), std::vector<std::string>{"BaseBodyMesh"});
  // The load is counted and its handle stored within the call; the mesh arrives only after frames
  // have run.
  avatar->EquipItem(101);
  EXPECT_TRUE(avatar->IsLoad());
  EXPECT_EQ(avatar->m_loadCount, 1);
  EXPECT_EQ(avatar->m_loadoutAsset.count(LoadoutType::HAIR), 1u);
  runtime->Step(3);
  EXPECT_FALSE(avatar->IsLoad());
  EXPECT_EQ(Worn(), (std::vector<std::string>{"BaseBodyMesh", "Hair01Mesh"}));
  const auto smrs = avatar->PartData(0)->GetSMRs();
  ASSERT_EQ(smrs.size(), 1u);
  ASSERT_EQ(smrs[0]->Bones().size(), 1u);
  EXPECT_EQ(smrs[0]->Bones()[0].Get(), avatar->BaseBone("Head")) << "rebound onto the avatar's head";
  EXPECT_TRUE(avatar->_IsEquip(0));

  avatar->EquipItem(999);  // not in the table
  EXPECT_EQ(avatar->m_loadCount, 0);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PlayerAvatarTest, HairTwiceBeforeTheFirstLoadEndsWithOneItemAndNoLoadLeft) {
  avatar->EquipItem(101);
  runtime->Step(1);  // loads take two frames: the first lands before the second
  // The first load has one frame to go and the second has two. Replacing the handle does not take
  // the first off the count, so it reads 2 now, 1 after the next step and 0 once the second lands.
  avatar->EquipItem(102);
  EXPECT_EQ(avatar->m_loadCount, 2);
  runtime->Step(1);
  EXPECT_EQ(avatar->m_loadCount, 1) << "the released load still completes";
  EXPECT_EQ(Worn(), std::vector<std::string>{"BaseBodyMesh"}) << "and fits nothing";
  runtime->Step(3);
  EXPECT_EQ(avatar->m_loadCount, 0);
  EXPECT_FALSE(avatar->IsLoad());
  EXPECT_EQ(Worn(), (std::vector<std::string>{"BaseBodyMesh", "Hair02Mesh"}));
  avatar->UnequipAllItem();
  runtime->Step(1);
  EXPECT_EQ(Content().LoadCount(), Content().ReleaseCount()) << "both loads were given back";
  EXPECT_EQ(log.Count("Not released"), 0);
}

TEST_F(PlayerAvatarTest, UnequippingBringsTheBaseItemBackAndOnlyActsOnLoadedSlots) {
  // The body slot wears its base piece but has no loaded item, so there is nothing to take off.
  avatar->UnequipItem(LoadoutType::BODY);
  EXPECT_EQ(Worn(), std::vector<std::string>{"BaseBodyMesh"}) << "never loaded: nothing happens";
  avatar->EquipItem(201);
  runtime->Step(3);
  EXPECT_EQ(Worn(), std::vector<std::string>{"Body01Mesh"});
  avatar->UnequipItem(LoadoutType::BODY);
  runtime->Step(1);
  EXPECT_EQ(Worn(), std::vector<std::string>{"BaseBodyMesh"});
  // The slot's entry goes along with the item; leaving it would make the slot look loaded to a
  // later UnequipItem.
  EXPECT_TRUE(avatar->m_loadoutAsset.empty());
  EXPECT_EQ(Content().LoadCount(), Content().ReleaseCount());
}

TEST_F(PlayerAvatarTest, TheTownAvatarWearsOnlyTheLoadoutsBodySlots) {
  UserLoadoutInfo loadout;
  loadout.Player[0] = 101;  // HAIR
  loadout.Player[1] = 201;  // BODY
  loadout.Player[3] = 888;  // ACCESSORY_2, not in the table
  // 301 is in the table and would load if index 4 were read. A count of 2 therefore shows that the
  // index is passed over, while 888 adds nothing because it is unknown.
  loadout.Player[4] = 301;  // EMBLEM: never worn in town
  WearTownLoadout(*avatar, loadout);
  EXPECT_EQ(avatar->m_loadCount, 2);
  runtime->Step(3);
  EXPECT_EQ(Worn(), (std::vector<std::string>{"Hair01Mesh", "Body01Mesh"}));
  EXPECT_EQ(avatar->PartData(2), nullptr);
}

TEST_F(PlayerAvatarTest, DestroyingTheAvatarReleasesItsLoads) {
  avatar->EquipItem(101);
  runtime->Step(3);
  // Two cases at once: the hair is fitted and the body is still on its way. The four steps give
  // the pending load time to land without its avatar, and both have to be given back.
  avatar->EquipItem(201);  // still loading when the avatar goes
  runtime->GetWorld().Destroy(*avatarObject);
  runtime->Step(4);
  EXPECT_EQ(Content().LoadCount(), Content().ReleaseCount());
  EXPECT_EQ(log.Count("Not released"), 0);
}
