// Real-money purchases through the local store, granted by a scripted game
// server: the order of store purchase, attribution event and receipt
// check, cancels and refusals, receipts settled one by one, and one
// purchase at a time.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "net/protocol/in_app_purchase.h"
#include "net/protocol/protocol_with_server.h"
#include "platform/services/attribution.h"
#include "platform/services/game_service_store.h"
#include "tests/net/protocol/facade_fixture.h"

namespace {

using E = PomeloREQError;
using Store = platform::GameServiceStore;
using test_net::Reply;
using test_net::ScriptedServer;

const std::string kShop = "/POMELO_PHP/SVN/Controller/SHOP/C_PurchaseShop.php";
const std::string kRuby = "pomelo.ruby.100";     // goods row 200, ruby shop
const std::string kClothes = "pomelo.clothes.1102";  // goods row 400, clothes shop

const char* kGranted = R"({"err_code":0,"s_key":"7-new","roulette_acc_score":35})";

// Boots a runtime with the RPC and purchase components against the scripted server on the local
// address. The store and the attribution log are static state shared by the whole process, so
// SetUp() and TearDown() both reset them; without that, a scripted failure or a leftover receipt
// would reach the next test.
class InAppPurchase : public FacadeTest {
 protected:
  void SetUp() override {
    Store::Reset();
    platform::Attribution::Reset();
    APIConfig::SetAddr(ServerID::Local, server.BaseUrl());
    // The content comes before the runtime, because the runtime options take its directory.
    m_content = std::make_unique<ProtocolContent>(std::string("\"Local\""));
    ProtocolTest_Reset(m_content.get());
    rt.emplace(platform::RuntimeOptions{.contentDir = m_content->Content()});
    const auto withIAP = [](platform::World& w, platform::GameObject& o) {
      w.AddComponent<PomeloRPC>(o);
      w.AddComponent<PomeloIAP>(o);
    };
    ASSERT_TRUE(game_framework::Boot(*rt, withIAP));
    // Set a second time after the boot, so that StartUp() finds the scripted server's address
    // whatever the boot left there.
    APIConfig::SetAddr(ServerID::Local, server.BaseUrl());
    ASSERT_TRUE(StartUp());
    // A known old key, so that the "7-new" of a granted reply is seen to replace it.
    APIServer::S_KEY = "7-old";
    // The third product is listed but not active. That is a different refusal from a product the
    // store does not list at all, and the tests below tell the two apart.
    Store::SetProducts({{kRuby, true, "$0.99"}, {kClothes, true, "$4.99"}, {"pomelo.package.heart", false, "$1.99"}});
    Store::SetPrice(kRuby, 0.99f, "USD");
    Store::SetUserId("store-user");
  }
  void TearDown() override {
    Store::Reset();
    platform::Attribution::Reset();
    FacadeTest::TearDown();
  }

  PomeloIAP& IAP() { return *PomeloIAP::FW(); }

  // What the three callbacks of a purchase reported. The ends are kept as a list and not as one
  // flag, so an end callback that runs twice shows up as a second element.
  struct Outcome {
    int cancels = 0;
    int inactives = 0;
    std::vector<bool> ends;
  };
  // Starts a purchase; its callbacks count into `out`.
  void StartPurchase(const std::string& product, Outcome& out) {
    // The callbacks hold `out` by reference, so the Outcome must live until the purchase has
    // ended.
    CPomeloRPCHelper::Call(IAP().Purchase(product, [&out] { ++out.cancels; }, [&out] { ++out.inactives; },
                                          [&out](bool ok) { out.ends.push_back(ok); }));
  }
  // True only says that the purchase ended; whether it succeeded is in out.ends.
  bool Settle(Outcome& out) { return StepUntil([&] { return !out.ends.empty(); }); }
  // Decodes the form of one receipt request, counted from 0 in the order of arrival. An index past
  // the end gives a null document instead of reading beyond the list, so the tests assert the
  // number of requests before they look at the fields.
  nlohmann::ordered_json Sent(std::size_t index) {
    const auto requests = server.RequestsTo(kShop);
    return index < requests.size() ? FormP(requests[index].body) : nlohmann::ordered_json{};
  }

  ScriptedServer server;
};

TEST_F(InAppPurchase, TheProductListGivesPricesAndActiveFlags) {
  // An optional, so that "no answer yet" differs from the answer false.
  std::optional<bool> listed;
  CPomeloRPCHelper::Call(IAP().RequestItemListPurchasable([&](bool ok) { listed = ok; }));
  ASSERT_TRUE(StepUntil([&] { return listed.has_value(); }));
  EXPECT_TRUE(*listed);
  ASSERT_NE(IAP().FindProduct(kClothes), nullptr);
  EXPECT_EQ(IAP().FindProduct(kClothes)->localizedPrice, "$4.99");
  EXPECT_TRUE(IAP().IsActiveProduct(kRuby));
  EXPECT_FALSE(IAP().IsActiveProduct("pomelo.package.heart"));
  EXPECT_FALSE(IAP().IsActiveProduct("pomelo.package.novice"));  // in the shop table, not in the store

  Store::FailNextItemList({9, "store down"});
  // The first answer is still in here; without the reset the next StepUntil() would return at once
  // and the check would read the old value.
  listed.reset();
  CPomeloRPCHelper::Call(IAP().RequestItemListPurchasable([&](bool ok) { listed = ok; }));
  ASSERT_TRUE(StepUntil([&] { return listed.has_value(); }));
  EXPECT_FALSE(*listed);
  EXPECT_TRUE(IAP().IsActiveProduct(kRuby));  // the old list stays
}

TEST_F(InAppPurchase, ARubyPurchaseReportsItThenSettlesTheReceiptAndEndsAfterTheRouletteRecount) {
  server.On(kShop, Reply{200, kGranted});
  Outcome out;
  std::vector<bool> reachedAtEnd;
  // 99 stands for "not sampled yet". The step predicate below takes the sample once, at the first
  // look where the server has a request: 1 means the event was already out by then, 0 would mean
  // the receipt went first.
  std::size_t eventsWhenSent = 99;
  CPomeloRPCHelper::Call(IAP().Purchase(kRuby, {}, {}, [&](bool ok) {
    out.ends.push_back(ok);
    // Read inside the end callback, since a check after the purchase would also pass if the
    // recount came late. With the 35 points of the reply the first two of the four steps are
    // reached.
    reachedAtEnd = PomeloGame::RouletteEventInfo().m_isReached;
  }));
  ASSERT_TRUE(StepUntil([&] {
    if (eventsWhenSent == 99 && server.Count() > 0) eventsWhenSent = platform::Attribution::Sent().size();
    return !out.ends.empty();
  }));
  EXPECT_EQ(out.ends, std::vector<bool>{true});
  EXPECT_EQ(reachedAtEnd, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(eventsWhenSent, 1u);  // the event went out before the receipt

  ASSERT_EQ(platform::Attribution::Sent().size(), 1u);
  const platform::AttributionEvent& event = platform::Attribution::Sent()[0];
  EXPECT_EQ(event.name, "af_purchase");
  // The maps are compared whole, so an extra parameter fails as well. The order id is the payment
  // id of the store; the sequence and the token go to the receipt check instead.
  EXPECT_EQ(event.parameters, (std::map<std::string, std::string>{{"af_currency", "USD"},
                                                                   {"af_revenue", "0.99"},
                                                                   {"af_quantity", "1"},
                                                                   {"af_content_id", kRuby},
                                                                   {"af_order_id", "local-payment-1"}}));

  ASSERT_EQ(server.RequestsTo(kShop).size(), 1u);
  const auto p = Sent(0);
  EXPECT_EQ(p["id_lut_shop_pack"], 200);
  EXPECT_EQ(p["payment_seq"], "local-seq-1");
  EXPECT_EQ(p["purchase_token"], "local-token-1");
  EXPECT_EQ(p["id_auth"], "store-user");
  EXPECT_EQ(p["gamebase_product_id"], kRuby);
  EXPECT_EQ(p["sb_point"], "");
  EXPECT_EQ(APIServer::S_KEY, "7-new");
  // If this stayed set after the end, the next purchase would be refused as a second one in
  // flight.
  EXPECT_FALSE(IAP().IsPurchasing());
}

TEST_F(InAppPurchase, ACancelEndsQuietlyWithoutAttributionOrServer) {
  Store::FailNextPurchase({Store::kUserCanceled, "cancelled"});
  Outcome out;
  StartPurchase(kRuby, out);
  ASSERT_TRUE(Settle(out));
  // The purchase has ended by now; the extra steps give a late box, event or request time to
  // appear, otherwise the zero counts below would show little.
  rt->Step(5);
  EXPECT_EQ(out.cancels, 1);
  EXPECT_EQ(out.inactives, 0);
  EXPECT_EQ(out.ends, std::vector<bool>{false});
  EXPECT_EQ(OpenCount(), 0u);
  EXPECT_TRUE(platform::Attribution::Sent().empty());
  EXPECT_EQ(server.Count(), 0u);
}

TEST_F(InAppPurchase, StoreRefusalsShowTheFailureBoxAndEndWhenItCloses) {
  struct Case {
    std::string product;
    int wantInactive;
    const char* wantLine;
  };
  // Both refusals show the box and end with false. Only the listed but inactive product also runs
  // the inactive callback; for the unknown one that count stays 0.
  const std::vector<Case> cases{
      {"pomelo.package.heart", 1, "[Product pomelo.package.heart is not for sale now (4005)]"},
      {"pomelo.nothing", 0, "[Unknown product pomelo.nothing (4001)]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    Outcome out;
    StartPurchase(c.product, out);
    // Waits for the box and not for the end, because the end is held back until the box is closed.
    ASSERT_TRUE(StepUntil([&] { return OpenCount() == 1; }));
    EXPECT_TRUE(out.ends.empty());
    EXPECT_EQ(OpenBoxes(BoxKind::Message, "The purchase did not go through.\n" + std::string(c.wantLine)), 1);
    ASSERT_TRUE(Press(BoxKind::Message));
    // Nothing is stepped between the press and these checks, so the callbacks must have run by the
    // time Press() returns.
    EXPECT_EQ(out.inactives, c.wantInactive);
    EXPECT_EQ(out.ends, std::vector<bool>{false});
    EXPECT_EQ(out.cancels, 0);
  }
  EXPECT_TRUE(platform::Attribution::Sent().empty());
}

TEST_F(InAppPurchase, ARejectedReceiptStopsTheCheckAndTheNextWaitsForTheNextOne) {
  Store::AddUnconsumed({kRuby, 0.99f, "USD", "old-1", "t-1", "store-user", "p-1"});
  Store::AddUnconsumed({"pomelo.unknown", 1.0f, "USD", "old-2", "t-2", "store-user", "p-2"});
  Store::AddUnconsumed({kClothes, 4.99f, "USD", "old-3", "t-3", "store-user", "p-3"});
  // The replies are used up in order over both checks: the refusal answers old-1 in the first, the
  // grant answers old-3 in the second. No request is made for old-2, so it takes no reply.
  server.On(kShop, std::vector<Reply>{{200, R"({"err_code":17,"gamebase_ecode":"RECEIPT_USED"})"}, {200, kGranted}});
  std::optional<bool> first;
  IAP().CheckNotConsumed([&](bool ok) { first = ok; });
  // The payment box of code 17 comes with the failure box.
  ASSERT_TRUE(StepUntil([&] { return OpenCount() == 2; }));
  EXPECT_EQ(OpenBoxes(BoxKind::Message, "The purchase did not go through.\n[INVALID_PURCHASE]\n[RECEIPT_USED]"), 1);
  ASSERT_TRUE(Press(BoxKind::Message));
  EXPECT_EQ(first, false);
  // One request only: after the refusal of old-1 the check does not go on to old-3.
  ASSERT_EQ(server.RequestsTo(kShop).size(), 1u);
  EXPECT_EQ(Sent(0)["payment_seq"], "old-1");

  // The next check offers every receipt again: the unknown product is
  // skipped, the others go in the store's order.
  Store::Consume("old-1");
  std::optional<bool> second;
  IAP().CheckNotConsumed([&](bool ok) { second = ok; });
  ASSERT_TRUE(StepUntil([&] { return second.has_value(); }));
  // A skipped receipt does not count as a failure; the check still ends with true.
  EXPECT_TRUE(*second);
  // The count runs over both checks: one request from the first and one from this one, which makes
  // index 1 the receipt old-3.
  ASSERT_EQ(server.RequestsTo(kShop).size(), 2u);
  EXPECT_EQ(Sent(1)["payment_seq"], "old-3");
  EXPECT_EQ(Sent(1)["id_lut_shop_pack"], 400);
  EXPECT_TRUE(log.Contains("Skip receipt of 'pomelo.unknown'"));
}

TEST_F(InAppPurchase, OnePurchaseIsInFlightAtATime) {
  server.On(kShop, Reply{200, kGranted});
  Outcome first, second;
  StartPurchase(kRuby, first);
  // No frame runs between the two calls, so the first purchase is still open when this one
  // arrives. It ends with false and leaves the first to finish.
  StartPurchase(kClothes, second);
  ASSERT_TRUE(Settle(first));
  EXPECT_EQ(first.ends, std::vector<bool>{true});
  EXPECT_EQ(second.ends, std::vector<bool>{false});
  // The second purchase was turned away before it reached the store.
  EXPECT_EQ(Store::PurchaseRequests(), 1);
  EXPECT_TRUE(log.Contains("Reject, another purchase is in flight"));

  // Once it has ended the next one goes through.
  Store::Consume("local-seq-1");
  Outcome third;
  StartPurchase(kClothes, third);
  ASSERT_TRUE(Settle(third));
  EXPECT_EQ(third.ends, std::vector<bool>{true});
}

}  // namespace

// The purchase token is a credential of the purchase: the receipt check is
// the only place it goes. A granted purchase, a refused receipt and the
// check of receipts left over all keep it out of every log line and every
// attribution event.
TEST_F(InAppPurchase, ThePurchaseTokenGoesOnlyToTheReceiptCheck) {
  // In order: the grant for the ruby purchase, the refusal for the clothes purchase, and a grant
  // for the check of leftover receipts.
  server.On(kShop, std::vector<Reply>{{200, kGranted},
                                      {200, R"({"err_code":17,"gamebase_ecode":"RECEIPT_USED"})"},
                                      {200, kGranted}});
  Outcome granted;
  StartPurchase(kRuby, granted);
  ASSERT_TRUE(Settle(granted));
  EXPECT_EQ(granted.ends, std::vector<bool>{true});

  Outcome refused;
  StartPurchase(kClothes, refused);
  // The refusal opens two boxes, as in the receipt test above, and the purchase ends only after
  // the message box is pressed.
  ASSERT_TRUE(StepUntil([&] { return OpenCount() == 2; }));
  ASSERT_TRUE(Press(BoxKind::Message));
  EXPECT_EQ(refused.ends, std::vector<bool>{false});

  Store::AddUnconsumed({kRuby, 0.99f, "USD", "old-9", "leftover-token-9", "store-user", "p-9"});
  std::optional<bool> checked;
  IAP().CheckNotConsumed([&](bool ok) { checked = ok; });
  ASSERT_TRUE(StepUntil([&] { return checked.has_value(); }));

  // The refused receipt is still the store's, so the check offers it again.
  std::vector<std::string> sent;
  for (std::size_t i = 0; i < server.RequestsTo(kShop).size(); ++i) sent.push_back(Sent(i)["purchase_token"]);
  // Two requests come from the two purchases and two from the check.
  ASSERT_EQ(sent.size(), 4u);
  // rfind() with position 0 compares only at the start of the text, so this is a prefix test.
  // These three tokens were made by the local store; the fourth is the one added by hand.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(sent[i].rfind("local-token-", 0), 0u) << sent[i];
  EXPECT_EQ(sent[3], "leftover-token-9");
  // The loop below would pass over an empty list, so there must be lines to search. The same holds
  // for the events further down.
  ASSERT_FALSE(log.Lines().empty());
  for (const std::string& line : log.Lines()) {
    // "token-" occurs in both "local-token-1" and "leftover-token-9", so one search covers the
    // tokens of either origin.
    EXPECT_EQ(line.find("token-"), std::string::npos) << line;
  }
  ASSERT_FALSE(platform::Attribution::Sent().empty());
  for (const platform::AttributionEvent& event : platform::Attribution::Sent()) {
    for (const auto& [key, value] : event.parameters) {
      EXPECT_EQ(value.find("token-"), std::string::npos) << event.name << " " << key << "=" << value;
    }
  }
}
