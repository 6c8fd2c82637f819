// The waiting icon lookup over the shipped atlases: the item's atlas is
// loaded once into the caller's map, clothes take the point atlas, and
// the answer comes when the atlas is in.
#include "framework/app/resources/opal_res.h"
#include "tests/ui/common/screen_fixture.h"
#include "ui/common/ui_helper.h"

namespace {

// Each lookup goes through Look, which passes the fixture's atlas map and records in an Answer how
// often the callback ran and with what. The map keeps the handles the lookup loads, so a later
// lookup can reuse them. The callback may run frames after Look has returned, so the Answer must
// outlive the load.
class ItemIconLookup : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Boot();
  }
  void TearDown() override {
    // The handles kept in the map are the caller's to release, and this happens before the base
    // fixture tears down.
    for (auto& [address, handle] : atlases) handle->Dispose();
    atlases.clear();
    ScreenTest::TearDown();
  }

  struct Answer {
    int calls = 0;
    std::string sprite;
    std::string text;
  };
  std::shared_ptr<IAsyncChain> Look(const RewardItemInfo& item, Answer* answer,
                                    CPomeloUIHelper::AtlasHandle pointAtlas = nullptr) {
    return CPomeloUIHelper::__GetItemIconData(item, atlases, std::move(pointAtlas),
                                              [answer](platform::Sprite* sprite, std::string text) {
                                                // Counting the calls exposes a callback that runs
                                                // twice, which the stored texts alone would hide.
                                                ++answer->calls;
                                                answer->sprite = sprite != nullptr ? sprite->Name() : "";
                                                answer->text = text;
                                              });
  }

  CPomeloUIHelper::AtlasHandles atlases;
};

TEST_F(ItemIconLookup, EachAtlasIsLoadedOnceAndTheAnswerComesWhenItIsIn) {
  struct Case {
    RewardItemInfo item;
    const char* atlas;  // the atlas the lookup keeps
    const char* sprite;
    const char* text;
  };
  // The first item has a sprite under its own id in the emblem atlas, while the clothes item gets
  // a general costume sprite from the point atlas.
  for (const Case& c : {
           Case{{1302, 3}, CPomeloUIHelper::_ITEM_EMBLEM_SPRITE_ATLAS, "T_GUI_Icon_1302", "x 3"},
           Case{{1001, 1}, CPomeloUIHelper::_POINT_SPRITE_ATLAS, "T_GUI_Reward_Costume", "x 1"},
       }) {
    SCOPED_TRACE(c.item.UID);
    Answer first;
    const std::shared_ptr<IAsyncChain> load = Look(c.item, &first);
    // The handle is in the map as soon as the call returns, before its atlas has loaded.
    ASSERT_EQ(atlases.count(c.atlas), 1u);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(first.calls, 0) << "not before the atlas is in";
    Frames(3);
    EXPECT_FALSE(load->MoveNext()) << "a waiter is through";
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(first.sprite, c.sprite);
    EXPECT_EQ(first.text, c.text);

    // Again with the same map: nothing new to load, the answer at once.
    const std::size_t kept = atlases.size();
    Answer again;
    // No frames are stepped here, so the callback must have run inside the call.
    EXPECT_TRUE(Look(c.item, &again)->IsDone());
    EXPECT_EQ(atlases.size(), kept);
    EXPECT_EQ(again.calls, 1);
    EXPECT_EQ(again.sprite, c.sprite);
  }
}

TEST_F(ItemIconLookup, AGivenPointAtlasIsUsedAndNotKept) {
  CPomeloUIHelper::AtlasHandle point = OpalRes::GetAssetT<platform::SpriteAtlas>(CPomeloUIHelper::_POINT_SPRITE_ATLAS);
  // The atlas has to be loaded before the lookup for the answer to come at once.
  Frames(3);
  Answer answer;
  EXPECT_TRUE(Look({1101, 1}, &answer, point)->IsDone());
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(answer.sprite, "T_GUI_Reward_Costume");
  // A point atlas passed in stays out of the map, so the test disposes it itself.
  EXPECT_TRUE(atlases.empty());
  point->Dispose();
}

}  // namespace
