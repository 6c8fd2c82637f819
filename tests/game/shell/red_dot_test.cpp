// Red dots: counted item marks per position, their listeners, the chains of
// each item kind, and the plain switches.
#include "game/shell/red_dot.h"

#include <gmock/gmock.h>

#include <stdexcept>

#include "tests/support/log_recorder.h"

namespace {

using ::testing::ElementsAre;
using P = RedDotPos;

// The dots are reached through static calls on CPomeloRedDot and outlive a single test, so they
// are cleared on both sides of each one. TearDown runs before the members are destroyed, so a
// listener called during that clearing still has its vector to write to.
class RedDots : public ::testing::Test {
 protected:
  void SetUp() override { CPomeloRedDot::ClearAll(); }
  void TearDown() override { CPomeloRedDot::ClearAll(); }

  // Everything the position's listener heard.
  std::vector<int>& Listen(P pos) {
    // Each vector gets its own allocation because the listener keeps a raw pointer to it and the
    // caller a reference; both stay good when heard grows and moves its elements.
    heard.emplace_back(std::make_unique<std::vector<int>>());
    std::vector<int>* out = heard.back().get();
    items.Bind(pos, [out](int n) { out->push_back(n); });
    // Bind calls the listener at once with the current count. Dropping that entry leaves only what
    // is heard from later changes.
    out->clear();
    return *out;
  }

  // A reference to the shared store, so marks made through it are the ones ClearAll removes.
  CRedDotGameItem& items = CPomeloRedDot::__GameItem();
  std::vector<std::unique_ptr<std::vector<int>>> heard;
};

TEST_F(RedDots, NewHairLightsItsChainOnceAndEachRemovalDarksOnePosition) {
  const P chain[] = {P::Menu_Inventory, P::Menu_CollectionBook, P::CollectionBook_Char};
  std::vector<std::vector<int>*> ears;
  for (P pos : chain) ears.push_back(&Listen(pos));
  items.AddNewItem(1001, ItemKind::HAIR);
  items.AddNewItem(1002, ItemKind::HAIR);
  for (std::size_t i = 0; i < 3; ++i) {
    // The count reached 2, yet the listener heard only the 1: it is called when a position goes
    // from dark to lit, not for the second item.
    EXPECT_THAT(*ears[i], ElementsAre(1)) << i;
    EXPECT_EQ(items.Count(chain[i]), 2) << i;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    // Removal takes the item off this one position; the rest of the chain keeps its mark until its
    // own turn. Going from 2 to 1 calls nobody, and going from 1 to 0 sends the 0 checked below.
    items.Remove(1001, chain[i]);
    EXPECT_TRUE(items.Has(chain[i])) << i;
    items.Remove(1002, chain[i]);
    EXPECT_THAT(*ears[i], ElementsAre(1, 0)) << i;
    EXPECT_FALSE(items.Has(chain[i])) << i;
  }
  EXPECT_FALSE(items.Has(1001, P::Menu_Inventory));
}

TEST_F(RedDots, ChainsOfEveryKind) {
  struct Case {
    ItemKind kind;
    std::vector<P> lit;
  };
  // ASSIST and PASSIVE light nothing. FURNITURE_POS_2 is the furniture row with a fifth position,
  // Menu_BGM.
  const Case cases[] = {
      {ItemKind::BODY, {P::Menu_Inventory, P::Menu_CollectionBook, P::CollectionBook_Char}},
      {ItemKind::EMBLEM, {P::Menu_Option_ProfileSetting, P::Menu_Emblem}},
      {ItemKind::ASSIST, {}},
      {ItemKind::FRAME, {P::Menu_Option_ProfileSetting, P::Menu_Frame}},
      {ItemKind::BADGE, {P::Menu_Option_ProfileSetting, P::Menu_Badge}},
      {ItemKind::NAME_EFFECT, {P::Menu_Option_ProfileSetting, P::Menu_NameEffect}},
      {ItemKind::FURNITURE_POS_1,
       {P::Menu_Furniture, P::Menu_CollectionBook, P::CollectionBook_Furniture, P::Balloon_Furniture_Pos_1}},
      {ItemKind::FURNITURE_POS_2,
       {P::Menu_Furniture, P::Menu_CollectionBook, P::CollectionBook_Furniture, P::Balloon_Furniture_Pos_2,
        P::Menu_BGM}},
      {ItemKind::FURNITURE_POS_31,
       {P::Menu_Furniture, P::Menu_CollectionBook, P::CollectionBook_Furniture, P::Balloon_Furniture_Pos_31}},
      {ItemKind::ASSISTANT_POMELO, {P::Menu_Inventory_Assistant, P::Inv_Assistant_POMELO}},
      {ItemKind::ASSISTANT_KESTI, {P::Menu_Inventory_Assistant, P::Inv_Assistant_KESTI}},
      {ItemKind::PASSIVE, {}},
  };
  for (const Case& c : cases) {
    // The same id is used for each kind, so marks left from the row before would be mixed into
    // this one.
    items.Clear();
    items.AddNewItem(7, c.kind);
    std::vector<P> lit;
    // Scanning by number catches positions lit by mistake as well as missing ones. A position
    // numbered above 52 would go unchecked, so the bound must follow the enum.
    for (int p = 0; p <= 52; ++p) {
      if (items.Has(static_cast<P>(p))) lit.push_back(static_cast<P>(p));
    }
    std::vector<P> want = c.lit;
    // The scan collects positions in rising order while the table lists them by chain, so the
    // expected list is sorted before comparing.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(lit, want) << static_cast<int>(c.kind);
  }
  items.Clear();
  // An unlocked hair leaves the inventory dark, unlike a new one, but an unlocked assistant does
  // light its position.
  items.AddUnlockItem(9, ItemKind::HAIR);
  EXPECT_FALSE(items.Has(P::Menu_Inventory));
  items.AddUnlockItem(9, ItemKind::ASSISTANT_TIRSA);
  EXPECT_TRUE(items.Has(P::Inv_Assistant_TIRSA));
}

TEST_F(RedDots, MarkingTwiceCountsOnceAndBindTellsTheCountAtOnce) {
  items.AddNewItem(1, ItemKind::HAIR);
  items.AddNewItem(1, ItemKind::HAIR);
  EXPECT_EQ(items.Count(P::Menu_Inventory), 1);
  items.AddNewItem(2, ItemKind::BODY);
  items.AddNewItem(3, ItemKind::ACCESSORY);
  std::vector<int> now;
  // Items 1, 2 and 3 are all marked here, so Bind reports 3. The emblem position has no marks and
  // its listener is still called, with 0.
  items.Bind(P::Menu_Inventory, [&](int n) { now.push_back(n); });
  items.Bind(P::Menu_Emblem, [&](int n) { now.push_back(n); });
  // An empty delegate is accepted and adds nothing to the list.
  items.Bind(P::Menu_Badge, VoidDelegate<int>{});
  EXPECT_THAT(now, ElementsAre(3, 0));
}

TEST_F(RedDots, RemovingAPositionLeavesTheItemsMarkedElsewhere) {
  items.AddNewItem(1, ItemKind::FURNITURE_POS_2);
  items.AddNewItem(2, ItemKind::FURNITURE_POS_2);
  std::vector<int>& bgm = Listen(P::Menu_BGM);
  // Without an item id the whole position is emptied: the count drops from 2 to 0 in one call, and
  // the listener hears a single 0.
  items.Remove(P::Menu_BGM);
  EXPECT_THAT(bgm, ElementsAre(0));
  EXPECT_EQ(items.Count(P::Menu_Furniture), 2);
  EXPECT_TRUE(items.Has(1, P::Balloon_Furniture_Pos_2));
  // Unmarking what is not marked does nothing.
  items.Remove(99, P::Menu_Furniture);
  items.Remove(P::Menu_Emblem);
  EXPECT_EQ(items.Count(P::Menu_Furniture), 2);
}

TEST_F(RedDots, UnboundListenersHearNothing) {
  std::vector<int> got;
  // Held in a variable so that Bind and Unbind receive the same delegate.
  const VoidDelegate<int> noti = [&](int n) { got.push_back(n); };
  items.Bind(P::Menu_Frame, noti);
  items.Unbind(P::Menu_Frame, noti);
  // This delegate was not bound to the badge position, and unbinding it there does nothing.
  items.Unbind(P::Menu_Badge, noti);
  items.AddNewItem(4, ItemKind::FRAME);
  // The one 0 came from Bind itself; the frame added after Unbind is not heard.
  EXPECT_THAT(got, ElementsAre(0));
}

TEST_F(RedDots, PositionMappings) {
  EXPECT_EQ(CRedDotGameItem::FurnitureToPos(ItemKind::FURNITURE_POS_1), P::Balloon_Furniture_Pos_1);
  EXPECT_EQ(CRedDotGameItem::FurnitureToPos(ItemKind::FURNITURE_POS_31), P::Balloon_Furniture_Pos_31);
  EXPECT_EQ(CRedDotGameItem::PlayerToPos(ItemKind::HAIR), P::Player_Pos_Hair);
  EXPECT_EQ(CRedDotGameItem::PlayerToPos(ItemKind::ASSIST), P::Player_Pos_Assist);
  EXPECT_EQ(CRedDotGameItem::AssistToPos(MatchAssistant::KESTI), P::Inv_Assistant_KESTI);
  EXPECT_EQ(CRedDotGameItem::AssistantToPos(ItemKind::ASSISTANT_POMELO), P::Inv_Assistant_POMELO);
  // Pins the number of the last balloon position, which lies within the 0 to 52 scan used for the
  // chains.
  EXPECT_EQ(static_cast<int>(P::Balloon_Furniture_Pos_31), 47);
}

TEST_F(RedDots, SimpleDotsCallOnlyOnAChange) {
  CRedDotSimple& dots = CPomeloRedDot::__Simple();
  std::vector<bool> mail;
  dots.Bind(RedDotSimplePos::Mail, [&](bool on) { mail.push_back(on); });
  dots.Add(RedDotSimplePos::Mail);
  dots.Add(RedDotSimplePos::Mail);
  dots.Remove(RedDotSimplePos::Mail);
  dots.Remove(RedDotSimplePos::Mail);
  // The first false is the state told by Bind. Of the four calls after it, only the first Add and
  // the first Remove change the switch, so the repeats are silent.
  EXPECT_THAT(mail, ElementsAre(false, true, false));

  LogRecorder log;
  // 9 is not a valid position. The error is logged before the exception leaves Add, so both can be
  // checked.
  EXPECT_THROW(dots.Add(static_cast<RedDotSimplePos>(9)), std::exception);
  EXPECT_TRUE(log.Contains(".TryON(9): Invalid enum."));
}

TEST_F(RedDots, ClearingAtTheTitleLeavesTheNextAccountDark) {
  items.AddNewItem(1, ItemKind::HAIR);
  CPomeloRedDot::__Simple().Add(RedDotSimplePos::Craft);
  // One call must empty both stores, the item marks and the simple switches.
  CPomeloRedDot::ClearAll();
  EXPECT_FALSE(items.Has(P::Menu_Inventory));
  EXPECT_FALSE(CPomeloRedDot::__Simple().Has(RedDotSimplePos::Craft));
}

}  // namespace
