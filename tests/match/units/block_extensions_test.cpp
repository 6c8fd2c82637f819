// Block extensions on the game's stage: a chain that takes a match and a
// hit, the cell it holds frozen until its break has played, the turn
// counter's count-down, and the life kinds' hit rules.
#include <gtest/gtest.h>

#include "match/units/pomelo_extensions.h"
#include "match_engine/flow/matching/hint_search.h"
#include "match_engine/flow/stage/damage_manager.h"
#include "match_engine/flow/stage/match_db.h"
#include "platform/anim/skeleton_data.h"
#include "tests/match/logic/pomelo_stage_kit.h"
#include "tests/support/log_recorder.h"

using pomelo_stage::CPomeloStage;

namespace {

// The chain's break lasts half a second; its damage clip a tenth.
platform::SkeletonData::Ptr OverlaySkeleton() {
  // A default mix of 0 means one clip replaces another without blending, so the durations here are
  // the whole time a clip takes. The skins are in order of lives: index 0 for one life, 1 for two.
  const nlohmann::json doc = nlohmann::json::parse(R"({
    "name": "overlay", "defaultMix": 0.0, "skins": ["life_1", "life_2"],
    "animations": [{"name": "gesture", "duration": 0.2}, {"name": "break", "duration": 0.5},
                   {"name": "damage_02", "duration": 0.1}]})");
  return platform::SkeletonData::Read(doc, "overlay");
}

// Gives an overlay a skeleton of the lengths above in place of its own.
void AttachSkeleton(MatchAnimControllerCore& ctrl) {
  auto& skel = platform::World::Current()->AddComponent<platform::SkeletonAnimation>(ctrl.GetGameObject());
  skel.SetSkeletonData(OverlaySkeleton());
  skel.Initialize(true);
  ctrl.SetSkeletonAnim(&skel);
  // The player comes last, once the skeleton is initialized and linked, since it is set up from
  // the controller.
  ctrl.AnimPlayer()->Initialize(ctrl);
}

// Opens the stage, registers four extension types and steps until the board has settled, so a test
// starts from a known, idle board. Tests put extensions on bricks with ApplyExntension, feed in
// swipes, swaps or direct hits and step the runtime. They then compare the extension, its overlay,
// the cell's flags and the database's totals, which change at different moments of a break.
class BlockExtensions : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.Open());
    // Registered before the stage is stepped, so that the types can get ready while it starts up;
    // the IsReady check below depends on that. Passing false means no pool.
    for (int type = 0; type < 4; ++type) PomeloUnitRes::Extension().Register(type, false);
    ASSERT_GE(s.StepUntilPlaying(), 0);
    ASSERT_GE(s.StepUntilSettled(), 0);
    ASSERT_TRUE(PomeloUnitRes::Extension().IsReady());
  }

  // Row 4 reads 1 2 3 3 5 3 3 1 2: swapping (4,3) with (4,4) lines up the
  // three BRICK_4 at (4,4), (4,5) and (4,6).
  MatchBrick* brickInTheMatch() { return s.BrickAt(4, 5); }

  // Looks in the slot whose index is the type's number. An empty slot or an extension of another
  // class gives null, and the returned pointer does not own the extension.
  template <class T>
  T* extensionOf(MatchBlock* block, MatchExtensionType type) {
    return dynamic_cast<T*>(block->ExtensionMgr().Extensions()[static_cast<std::size_t>(type)].get());
  }

  CPomeloStage s;
};

TEST_F(BlockExtensions, AChainedBrickOutlivesAMatchAndHoldsItsCellUntilTheBreakHasPlayed) {
  MatchBrick* brick = brickInTheMatch();
  ASSERT_NE(brick, nullptr);
  // Type 0 is the chain, here with 2 lives: the match takes it to 1, the direct hit further down
  // to 0.
  brick->ApplyExntension({CMatchBlockExtInfo(0, 2)});
  auto* chain = extensionOf<CPomeloChainExtension>(brick, MatchExtensionType::CHAIN);
  ASSERT_NE(chain, nullptr);
  MatchExtLifeAnimControllerCore* overlay = chain->AnimCtrl();
  ASSERT_NE(overlay, nullptr);
  AttachSkeleton(*overlay);
  CGrid* cell = s.board->Item(4, 5);
  EXPECT_EQ(brick->HP(), 3) << "one plus the chain's two lives";
  EXPECT_EQ(overlay->SkinIndex(), 1) << "LIFE_2";
  EXPECT_TRUE(cell->IsFlagON(MatchGridFlag::FREEZE_REF));
  EXPECT_TRUE(cell->IsFlagON(MatchGridFlag::NOT_SWAP_REF));
  EXPECT_EQ((*PomeloDB::Ext())[MatchExtensionType::CHAIN], 1);

  s.Swipe(4, 3, {100.0f, 0.0f});
  ASSERT_GE(s.StepUntilSettled(), 0);
  EXPECT_EQ(s.BrickAt(4, 5), brick) << "the chained brick stays in its cell";
  EXPECT_EQ(chain->HP(), 1);
  EXPECT_EQ(overlay->LastClip(), static_cast<int>(MatchExtChainAnimType::DAMAGE_02));
  EXPECT_EQ(overlay->SkinIndex(), static_cast<int>(MatchExtChainSkinType::LIFE_1)) << "worn once DAMAGE_02 ended";
  // Losing a life does not count towards the goal; the sum goes up at the break.
  EXPECT_EQ(PomeloDB::Ext()->GetRunningSum(MatchGoalKind::EXTENSION, 0), 0);

  MatchDamageManager::Ext()->Hit(0.0f, cell, MatchDMG::GEN().Generate(MatchDamageType::HIT));
  // Shared by both loops below, so 120 caps the two together.
  int frames = 0;
  while (!chain->IsReleasing() && frames++ < 10) s.runtime.Step(1);
  ASSERT_TRUE(chain->IsReleasing());
  const double brokeAt = platform::Time::GameTime();
  EXPECT_EQ(brick->ExtensionFlags(), 0u) << "the chain's bit goes at the breaking hit";
  EXPECT_EQ(PomeloDB::Ext()->GetRunningSum(MatchGoalKind::EXTENSION, 0), 1) << "counted at the breaking hit";
  EXPECT_EQ((*PomeloDB::Ext())[MatchExtensionType::CHAIN], 1) << "still on the board while it breaks";
  EXPECT_EQ(s.BrickAt(4, 5), brick) << "the hit the chain took spares the brick";
  EXPECT_EQ(overlay->GetGameObject().Parent(), nullptr) << "the break plays detached from the block";

  while (chain->IsReleasing() && frames++ < 120) {
    EXPECT_TRUE(cell->IsFlagON(MatchGridFlag::FREEZE_REF)) << "frozen while BREAK plays";
    s.runtime.Step(1);
  }
  // Half a second is the length of the break clip attached above; the margin is one and a half
  // frames at 60 a second.
  EXPECT_NEAR(platform::Time::GameTime() - brokeAt, 0.5, 1.5 / 60.0);
  EXPECT_FALSE(cell->IsFlagON(MatchGridFlag::FREEZE_REF));
  EXPECT_FALSE(cell->IsFlagON(MatchGridFlag::NOT_SWAP_REF));
  EXPECT_EQ((*PomeloDB::Ext())[MatchExtensionType::CHAIN], 0) << "the total drops when the release ends";
  // A Ref reads null once its object is destroyed, where the raw overlay pointer would dangle.
  // Forty frames are about 0.67 s, longer than the 0.5 s the overlay is expected to stay.
  const platform::Ref<MatchExtLifeAnimControllerCore> kept(overlay);
  for (int i = 0; i < 40; ++i) s.runtime.Step(1);
  EXPECT_EQ(kept.Get(), nullptr) << "the overlay goes once its break has been shown as long again";
}

TEST_F(BlockExtensions, ATurnCounterCountsDownOnceATurnAndRunsOutOnce) {
  MatchBrick* brick = s.BrickAt(8, 8);
  ASSERT_NE(brick, nullptr);
  // Type 2 is the turn counter; the second number is the turns it starts with, not lives.
  brick->ApplyExntension({CMatchBlockExtInfo(2, 3)});
  auto* counter = extensionOf<CPomeloTurnExtension>(brick, MatchExtensionType::TURN);
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(counter->AnimCtrl(), nullptr);
  EXPECT_EQ(counter->AnimCtrl()->Text(), "3");
  EXPECT_EQ(brick->HP(), 1) << "a counter gives no life";
  EXPECT_TRUE(counter->IsRegistered());
  std::vector<std::string> shown;
  for (int turn = 0; turn < 3; ++turn) {
    EXPECT_FALSE(__MODE_::IsPendingResultDecision()) << "no decision before the counter ran out, turn " << turn;
    // The refills decide which moves exist, so the test asks for a valid one instead of naming
    // fixed cells.
    CHintInfoPtr hint = PomeloDB::Ext()->GetHint();
    if (!hint) {
      // The refill left no move: re-deal the board, as the mode would.
      PomeloDB::Ext()->Shuffle();
      ASSERT_GE(s.StepUntilSettled(), 0);
      hint = PomeloDB::Ext()->GetHint();
    }
    ASSERT_TRUE(hint);
    MatchBlock* first = s.board->Item(hint->m_point)->Block<MatchBlock>();
    MatchBlock* second = s.board->Item(MatchPointHelper::Navigate(hint->m_point, hint->m_direction))->Block<MatchBlock>();
    // The counter's brick must not be swapped itself, or the match could break it and take the
    // counter along.
    ASSERT_NE(first, brick);
    ASSERT_NE(second, brick);
    const int okBefore = s.mode->SwapsOk();
    s.mode->SwapTo(first, second);
    ASSERT_GE(s.StepUntilSettled(), 0);
    // One more accepted swap per pass, so three passes spend three turns and the text goes from 3
    // to 2, 1 and 0.
    ASSERT_EQ(s.mode->SwapsOk(), okBefore + 1);
    ASSERT_EQ(extensionOf<CPomeloTurnExtension>(brick, MatchExtensionType::TURN), counter) << "the counter was not hit";
    shown.push_back(counter->AnimCtrl()->Text());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "0"}));
  EXPECT_FALSE(counter->IsRegistered());
  EXPECT_TRUE(__MODE_::IsPendingResultDecision()) << "the turn over queued the decision";
  for (int i = 0; i < 120 && !s.mode->IsDecided(); ++i) s.runtime.Step(1);
  EXPECT_TRUE(s.mode->IsDecided()) << "the mode decided on the turn over";
  // The refills leave open whether the match ends as a fail or a result, so the sum is checked:
  // one decision, made once.
  EXPECT_EQ(s.mode->Fails() + s.mode->Results(), 1);
  // Switched off and on again, the expired counter is not registered again.
  counter->OnChangedTurnSwitch(false);
  counter->OnChangedTurnSwitch(true);
  EXPECT_FALSE(counter->IsRegistered());
  EXPECT_EQ(counter->AnimCtrl()->Text(), "0") << "it stays on the block showing 0";
}

TEST_F(BlockExtensions, EachLifeKindHoldsItsOwnCellLocksAndAtMostTwoLives) {
  struct Case {
    int type;
    int hp;
    bool frozen;
    bool notSwap;
    int lives;
  };
  // Ice (type 1) asks for 5 lives and gets 2, the chain's 2 fit, and the armour (type 3) keeps its
  // 1. The locks differ by kind: the chain sets both, ice just the swap lock, armour neither.
  const Case cases[] = {{0, 2, true, true, 2}, {1, 5, false, true, 2}, {3, 1, false, false, 1}};
  int col = 0;
  for (const Case& c : cases) {
    MatchBrick* brick = s.BrickAt(0, col);
    // Moves on a column for the next case, so no cell carries the locks of two kinds.
    CGrid* cell = s.board->Item(0, col++);
    brick->ApplyExntension({CMatchBlockExtInfo(c.type, c.hp)});
    auto* ext = extensionOf<CPomeloLifeExtension>(brick, static_cast<MatchExtensionType>(c.type));
    ASSERT_NE(ext, nullptr) << c.type;
    EXPECT_EQ(ext->HP(), c.lives) << c.type;
    EXPECT_EQ(brick->HP(), 1 + c.lives) << c.type;
    EXPECT_EQ(cell->IsFlagON(MatchGridFlag::FREEZE_REF), c.frozen) << c.type;
    EXPECT_EQ(cell->IsFlagON(MatchGridFlag::NOT_SWAP_REF), c.notSwap) << c.type;
    EXPECT_TRUE(cell->IsFlagON(MatchGridFlag::BLOCK_EXTENSION)) << c.type;
    // Applied again with more lives than a kind holds: the block's HP follows the clamp.
    brick->ApplyExntension({CMatchBlockExtInfo(c.type, 7)});
    // ext was fetched before the second apply, so the armour going from 1 to 2 shows that the
    // existing extension is updated in place. The brick's HP becomes 1 + 2 = 3, not 1 + 7.
    EXPECT_EQ(ext->HP(), 2) << c.type;
    EXPECT_EQ(brick->HP(), 3) << c.type;
  }
}

TEST_F(BlockExtensions, HitsWearTheChainDownBeforeTheArmourAndACounterGoesWithItsBrick) {
  MatchBrick* guarded = s.BrickAt(0, 0);
  // Both sit on one brick with 2 lives each, so two hits are just enough to use up the chain.
  guarded->ApplyExntension({CMatchBlockExtInfo(0, 2), CMatchBlockExtInfo(3, 2)});
  auto* armour = extensionOf<CPomeloLifeExtension>(guarded, MatchExtensionType::ARMOR);
  ASSERT_NE(armour, nullptr);
  MatchBrick* counted = s.BrickAt(0, 8);
  counted->ApplyExntension({CMatchBlockExtInfo(2, 5)});
  // Held by shared_ptr so that the counter can still be inspected after the brick has let go of
  // it.
  const std::shared_ptr<IMatchExtension> counter = counted->ExtensionMgr().Extensions()[2];
  ASSERT_TRUE(counter);
  for (int hit = 0; hit < 2; ++hit) {
    MatchDamageManager::Ext()->Hit(0.0f, s.board->Item(0, 0), MatchDMG::GEN().Generate(MatchDamageType::HIT));
    // Settling between the hits lets the first be dealt with before the second comes.
    ASSERT_GE(s.StepUntilSettled(), 0);
  }
  EXPECT_EQ(guarded->ExtensionFlags(), static_cast<std::uint32_t>(MatchExtensionBit::ARMOR)) << "the chain went first";
  EXPECT_EQ(armour->HP(), 2) << "the armour is untouched";
  EXPECT_EQ(PomeloDB::Ext()->GetRunningSum(MatchGoalKind::EXTENSION, 0), 1);

  MatchDamageManager::Ext()->Hit(0.0f, s.board->Item(0, 8), MatchDMG::GEN().Generate(MatchDamageType::HIT));
  s.runtime.Step(3);
  EXPECT_TRUE(counted->IsDied()) << "the counter gives no protection: the brick breaks in the same hit";
  EXPECT_FALSE(static_cast<CPomeloTurnExtension&>(*counter).IsRegistered());
  EXPECT_EQ(static_cast<CPomeloTurnExtension&>(*counter).AnimCtrl(), nullptr) << "its overlay is gone";
}

}  // namespace

// A stage whose chains come from their pool: one overlay is built ahead
// under "_PoolExtensionAgent"; overlays handed out and taken back are the
// same objects again, and a broken chain's overlay returns there.
TEST(ExtensionPools, OverlaysOfAPooledKindComeFromAndGoBackToTheirPool) {
  CPomeloStage s;
  ASSERT_TRUE(s.Open());
  // Registered before stepping, as the overlay built ahead has to be there by the time the board
  // has settled.
  PomeloUnitRes::Extension().Register(0, true);
  PomeloUnitRes::Extension().Register(1, false);
  ASSERT_GE(s.StepUntilPlaying(), 0);
  ASSERT_GE(s.StepUntilSettled(), 0);
  IPomeloExtensionPool* pool = PomeloUnitRes::Extension().Pool(0);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(PomeloUnitRes::Extension().Pool(1), nullptr) << "ice was not asked to pool";
  EXPECT_EQ(pool->WaitingCount(), 1) << "one built ahead";

  auto* first = pool->AssignT<MatchExtChainAnimController>();
  ASSERT_NE(first, nullptr);
  // The pool hands an overlay out inactive and still under its own object; showing it is left to
  // whoever takes it.
  EXPECT_FALSE(first->GetGameObject().ActiveSelf());
  EXPECT_EQ(first->GetGameObject().Parent()->Name(), "_PoolExtensionAgent");
  EXPECT_EQ(pool->WaitingCount(), 0);
  auto* second = pool->AssignT<MatchExtChainAnimController>();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first) << "an empty pool builds a new one";
  pool->ReleaseOne(first);
  pool->ReleaseOne(second);
  EXPECT_EQ(pool->WaitingCount(), 2);
  {
    LogRecorder log;
    pool->ReleaseOne(second);
    EXPECT_EQ(log.ErrorCount(), 1) << "a second release is refused";
  }
  EXPECT_EQ(pool->WaitingCount(), 2);

  MatchBrick* brick = s.BrickAt(8, 8);
  ASSERT_NE(brick, nullptr);
  brick->ApplyExntension({CMatchBlockExtInfo(0, 1)});
  auto* chain = dynamic_cast<CPomeloChainExtension*>(brick->ExtensionMgr().Extensions()[0].get());
  ASSERT_NE(chain, nullptr);
  const platform::Ref<MatchExtLifeAnimControllerCore> overlay(chain->AnimCtrl());
  ASSERT_NE(overlay.Get(), nullptr);
  EXPECT_TRUE(overlay.Get() == second || overlay.Get() == first) << "a waiting overlay is handed out";
  EXPECT_TRUE(overlay.Get()->GetGameObject().ActiveInHierarchy());
  // Taken after the chain has its overlay, so the overlay's return must raise it by exactly one.
  const int waiting = pool->WaitingCount();
  MatchDamageManager::Ext()->Hit(0.0f, s.board->Item(8, 8), MatchDMG::GEN().Generate(MatchDamageType::HIT));
  ASSERT_GE(s.StepUntilSettled(), 0);
  for (int i = 0; i < 60; ++i) s.runtime.Step(1);
  // An overlay without a pool reads null after its break, as in the chain test above; a pooled one
  // is switched off and parked.
  ASSERT_NE(overlay.Get(), nullptr) << "the broken chain's overlay is kept";
  EXPECT_FALSE(overlay.Get()->GetGameObject().ActiveSelf());
  EXPECT_EQ(overlay.Get()->GetGameObject().Parent()->Name(), "_PoolExtensionAgent");
  EXPECT_EQ(pool->WaitingCount(), waiting + 1);
}
