// The shop, pass, equipment, craft and event members of the protocol
// contract against the offline server: each ends and answers exactly once,
// so no screen of the shop waits for ever.
#include "tests/net/offline_server/offline_fixture.h"

namespace {

using E = PomeloREQError;
using P = IPomeloProtocol;
using Start = std::function<platform::Routine(P&, int&)>;

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class ShopMembers : public OfflineServerTest {};

// Table-driven: each row starts one member and counts its callbacks. The codes that come back are
// not checked, only that the routine ends and the count is exactly one, so a refusal passes as
// well as a success.
TEST_F(ShopMembers, EveryShopMemberAnswersOnceThroughTheContract) {
  BootAndConfigure();
  CreateAccount();
  // Copied by value into the lambdas of the five purchases that take a receipt.
  const ServerPurchasableReceipt receipt{"user", "seq-1", "token", "pomelo.ruby.100"};
  // The callbacks differ in signature (a code, a bool, a text or reward with a code, a code with a
  // number), so each row wraps its own and all fit the one Start shape. A new member is covered
  // only once it has a row here.
  const std::vector<std::pair<const char*, Start>> members{
      {"PurchaseGold", [](P& p, int& n) { return p.PurchaseGold(1, [&n](E) { ++n; }); }},
      {"PurchaseCollectionBookItem", [](P& p, int& n) { return p.PurchaseCollectionBookItem(1, [&n](E) { ++n; }); }},
      {"PurchaseGameItem", [](P& p, int& n) { return p.PurchaseGameItem(1, [&n](E) { ++n; }); }},
      {"PurchaseBooster", [](P& p, int& n) { return p.PurchaseBooster(1, [&n](E) { ++n; }); }},
      {"PurchaseHeart", [](P& p, int& n) { return p.PurchaseHeart([&n](E) { ++n; }); }},
      {"PurchaseAssistantSkinRuby", [](P& p, int& n) { return p.PurchaseAssistantSkinRuby(1, [&n](E) { ++n; }); }},
      {"PurchaseFurniture", [](P& p, int& n) { return p.PurchaseFurniture(1, [&n](E) { ++n; }); }},
      {"SyncStoreInfo", [](P& p, int& n) { return p.SyncStoreInfo([&n](E) { ++n; }); }},
      {"PurchaseRuby",
       [receipt](P& p, int& n) { return p.PurchaseRuby(200, receipt, [&n](std::string, E) { ++n; }); }},
      {"PurchaseClothes",
       [receipt](P& p, int& n) { return p.PurchaseClothes(400, receipt, [&n](std::string, E) { ++n; }); }},
      {"PurchaseCashPackage",
       [receipt](P& p, int& n) { return p.PurchaseCashPackage(1000, receipt, [&n](std::string, E) { ++n; }); }},
      {"PurchaseSeasonPass",
       [receipt](P& p, int& n) { return p.PurchaseSeasonPass(950, receipt, [&n](std::string, E) { ++n; }); }},
      {"PurchaseClothesPass",
       [receipt](P& p, int& n) { return p.PurchaseClothesPass(951, receipt, [&n](std::string, E) { ++n; }); }},
      {"PurchaseSeasonPassScore", [](P& p, int& n) { return p.PurchaseSeasonPassScore([&n](E) { ++n; }); }},
      {"PurchaseClothesPassScore", [](P& p, int& n) { return p.PurchaseClothesPassScore([&n](E) { ++n; }); }},
      {"TakeSeasonPassReward",
       [](P& p, int& n) { return p.TakeSeasonPassReward(std::vector<int>{1}, std::nullopt, [&n](E) { ++n; }); }},
      {"TakeClothesPassReward", [](P& p, int& n) { return p.TakeClothesPassReward({1}, [&n](E) { ++n; }); }},
      {"EquipItem", [](P& p, int& n) { return p.EquipItem(1, [&n](bool) { ++n; }); }},
      {"EquipItems", [](P& p, int& n) { return p.EquipItems({1, 2}, [&n](bool) { ++n; }); }},
      {"EquipPlayerItems", [](P& p, int& n) { return p.EquipPlayerItems({{0, 1}}, [&n](bool) { ++n; }); }},
      {"StartCraft", [](P& p, int& n) { return p.StartCraft(1, [&n](E) { ++n; }); }},
      {"CraftImmediate", [](P& p, int& n) { return p.CraftImmediate(1, [&n](E) { ++n; }); }},
      {"CraftReward", [](P& p, int& n) { return p.CraftReward(1, [&n](CRewardInfo, E) { ++n; }); }},
      {"ExchangeReward", [](P& p, int& n) { return p.ExchangeReward(1, [&n](E) { ++n; }); }},
      {"EverydayEventReward", [](P& p, int& n) { return p.EverydayEventReward(1, [&n](E) { ++n; }); }},
      {"EverydayEventPurchase", [](P& p, int& n) { return p.EverydayEventPurchase(1, [&n](E) { ++n; }); }},
      {"TakeRouletteReward", [](P& p, int& n) { return p.TakeRouletteReward([&n](E, std::uint32_t) { ++n; }); }},
      {"TakeRouletteAccPoint", [](P& p, int& n) { return p.TakeRouletteAccPoint([&n](E, int) { ++n; }); }},
      {"TakeCashbackReward", [](P& p, int& n) { return p.TakeCashbackReward(1, [&n](E) { ++n; }); }},
      {"UseCoupon", [](P& p, int& n) { return p.UseCoupon("CODE", [&n](std::string, E) { ++n; }); }},
  };
  // Rows run in order on one server and one account, so what an earlier call changed is still
  // there for the later ones.
  for (const auto& [name, start] : members) {
    // The callback holds a reference to this counter, so it has to live until the last frame
    // stepped for the row.
    int answers = 0;
    // A negative result counts as a routine that did not end; 0 is accepted.
    EXPECT_GE(Run(start(*server, answers)), 0) << name << " never ended";
    // Two further frames let a late or second callback arrive before the count is read; otherwise
    // a double answer could go unnoticed.
    runtime->Step(2);
    EXPECT_EQ(answers, 1) << name;
  }
}

// Looks at what the callback receives, not just that it comes, and at the save file, which a
// refused purchase must leave as it was.
TEST_F(ShopMembers, StorePurchasesOfGoodsNotInTheShopAnswerAnEmptyTextAndUnknown) {
  BootAndConfigure();
  CreateAccount();
  using Op = std::function<platform::Routine(P&, VoidDelegate<std::string, E>)>;
  const std::vector<std::pair<const char*, Op>> ops{
      {"PurchaseRuby", [](P& p, VoidDelegate<std::string, E> cb) { return p.PurchaseRuby(200, {}, cb); }},
      {"PurchaseSeasonPass", [](P& p, VoidDelegate<std::string, E> cb) { return p.PurchaseSeasonPass(950, {}, cb); }},
  };
  // Taken after the account is created, so that the account's own save does not show up as a
  // difference below.
  const Json before = FileJson();
  for (const auto& [name, op] : ops) {
    // Empty until the callback runs, which keeps "no answer" apart from an answer of empty text
    // and Unknown.
    std::optional<std::pair<std::string, E>> got;
    EXPECT_EQ(Run(op(*server, [&](std::string t, E e) { got.emplace(t, e); })), 1) << name;
    // Must be an ASSERT: the next line dereferences the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(got.has_value()) << name;
    EXPECT_EQ(*got, std::make_pair(std::string(), E::Unknown)) << name;
  }
  EXPECT_EQ(FileJson(), before);
}

}  // namespace
