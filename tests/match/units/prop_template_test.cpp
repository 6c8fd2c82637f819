// Prop and tower templates of a stage scene: what each info describes, a
// glass box without a colour refused when the stage loads, and a template
// placing its prop and removing itself.
#include <set>

#include "match/logic/prop_templates.h"
#include "prop_kit.h"

namespace {

class PropTemplates : public PropStageTest {
 protected:
  // The object is created inactive so that a test can add components and set their fields before
  // activation, which is when a glass box is checked. The world owns the object; callers only get
  // a reference.
  platform::GameObject& Template(MatchPropType type, int life) {
    platform::GameObject& object = s.world.CreateInactiveObject("PropTemplate");
    auto& info = s.world.AddComponent<MatchPropTemplateInfo>(object);
    info.m_type = type;
    info.Life = life;
    return object;
  }
};

TEST_F(PropTemplates, ABrickGlassBoxHoldsOneOfItsColoursAndWithoutAnyIsRefusedWithOneLine) {
  platform::GameObject& object = Template(MatchPropType::BRICK_GLASS_BOX, 2);
  auto& box = s.world.AddComponent<MatchPropBrickGlassBoxTmpInfo>(object);
  // Each bit stands for the colour of the same number, so these flags allow the unit types 2 and
  // 5.
  box.m_brickFlags = (1u << 2) | (1u << 5);
  s.world.SetActive(object, true);
  std::set<int> colours;
  // Every call draws a colour anew. Forty draws make it very unlikely that one of the two never
  // shows up, and the set comparison also catches a colour that was not allowed.
  for (int i = 0; i < 40; ++i) {
    auto info = std::dynamic_pointer_cast<CPropBrickGBSpawnInfo>(PropTemplateSpawnInfo(object));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Life, 2);
    colours.insert(info->m_brickSpawnInfo->m_unitType);
  }
  EXPECT_EQ(colours, (std::set<int>{2, 5}));

  // Recording starts after the valid box, so the single line expected below can only come from the
  // empty one.
  LogRecorder log;
  platform::GameObject& empty = Template(MatchPropType::BRICK_GLASS_BOX, 1);
  // The flags are not zero, but bit 9 belongs to no brick colour, so the box counts as having
  // none.
  s.world.AddComponent<MatchPropBrickGlassBoxTmpInfo>(empty).m_brickFlags = 1u << 9;
  s.world.SetActive(empty, true);
  EXPECT_TRUE(empty.GetComponent<MatchPropBrickGlassBoxTmpInfo>()->IsRefused());
  EXPECT_EQ(log.Matching("no brick colour").size(), 1u);
  // A refused template yields no spawn info, so callers have to be ready for null.
  EXPECT_EQ(PropTemplateSpawnInfo(empty), nullptr);
}

TEST_F(PropTemplates, EachKindGetsItsOwnDescription) {
  platform::GameObject& gift = Template(MatchPropType::GIFT_BOX, 3);
  auto* giftInfo = gift.GetComponent<MatchPropTemplateInfo>();
  giftInfo->AffectType = AFFECT_TYPE::AROUND;
  giftInfo->AffectCount = 4;
  auto box = std::dynamic_pointer_cast<CPropBoxSpawnInfo>(PropTemplateSpawnInfo(gift));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->AffectType, AFFECT_TYPE::AROUND);
  EXPECT_EQ(box->AffectCount, 4);
  // No reward id was set on the template. The id stays 0, with which a gift box breaks like a
  // plain prop.
  EXPECT_EQ(box->RewardBoxID, 0);

  platform::GameObject& skillBox = Template(MatchPropType::SKILL_GLASS_BOX, 1);
  s.world.AddComponent<MatchPropSkillGlassBoxTmpInfo>(skillBox).m_type = MatchSkillType::BOMB;
  auto held = std::dynamic_pointer_cast<CPropSkillGBSpawnInfo>(PropTemplateSpawnInfo(skillBox));
  ASSERT_NE(held, nullptr);
  // The held skill is described by its own spawn info, in which BOMB becomes unit type 3.
  EXPECT_EQ(held->m_skillSpawnInfo->m_unitType, 3);

  auto plain = PropTemplateSpawnInfo(Template(MatchPropType::STONE, 4));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<CPropSpawnInfo>(plain)->Life, 4);
  EXPECT_EQ(plain->m_unitType, 2);

  platform::GameObject& towerObject = s.world.CreateInactiveObject("TowerTemplate");
  auto& tower = s.world.AddComponent<MatchTowerTemplateInfo>(towerObject);
  // The three numbers are the turn, the extension type and the extension's life: 3 turns, type 1,
  // which is ICE, and 2 lives.
  tower.IntValue1 = 3;
  tower.IntValue2 = 1;
  tower.IntValue3 = 2;
  auto ext = std::dynamic_pointer_cast<CTowerExtSpawnInfo>(tower.SpawnInfo());
  ASSERT_NE(ext, nullptr);
  EXPECT_EQ(ext->Turn, 3);
  EXPECT_EQ(ext->Ext, MatchExtensionType::ICE);
  EXPECT_EQ(ext->ExtLife, 2);
}

TEST_F(PropTemplates, ATemplatePlacesItsPropOnItsCellAndRemovesItself) {
  platform::GameObject& object = Template(MatchPropType::DELIVERY_BOX, 2);
  auto& unit = s.world.AddComponent<MatchUnitTemplate>(object);
  unit.Point = CPoint(4, 4);
  unit.Kind = MatchUnitKind::PROP;
  // The shipped board has a brick here. It has to go first so that the template finds its cell
  // free.
  s.board->Item(4, 4)->Item(MatchUnitLayer::PLAYGROUND)->Vanish();
  // The reference reads null once the object is destroyed. The loop below relies on that to see
  // the template remove itself, and gives it 10 frames at most.
  const platform::Ref<platform::GameObject> ref(&object);
  s.world.SetActive(object, true);
  for (int i = 0; i < 10 && ref.Get() != nullptr; ++i) s.runtime.Step(1);
  EXPECT_EQ(ref.Get(), nullptr);
  MatchGridUnit* prop = s.board->Item(4, 4)->Item(MatchUnitLayer::PLAYGROUND);
  ASSERT_NE(prop, nullptr);
  // DELIVERY_BOX is unit type 1, and its 2 lives come from the template's Life.
  EXPECT_EQ(prop->UnitType(), 1);
  EXPECT_EQ(prop->HP(), 2);
}

}  // namespace
