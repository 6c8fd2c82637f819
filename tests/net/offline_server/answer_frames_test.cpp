// When an offline answer arrives. An operation called inside a frame (as a
// button's press calls it) acts at the end of that frame and answers on a
// later one, once its save is on the device: on the next frame when the
// device keeps up, on the first frame after the flush when it does not;
// never inside the call, and always in the order of the calls. The
// writer's flush is held here by a save whose text the writer can only
// make once the test opens its gate: until then nothing after it is
// durable.
#include <string>
#include <vector>

#include "tests/net/offline_server/offline_fixture.h"
#include "tests/support/writer_gate.h"

namespace {

struct Answer {
  std::string name;
  PomeloREQError error;
  std::int64_t frame;
};

class AnswerFrames : public OfflineServerTest {
 protected:
  void SetUp() override {
    BootAndConfigure();
    // The window's frames: they never wait on the disk, so an answer can
    // only follow its save by frames, which is what is counted here.
    runtime->SetSettleWrites(false);
    CreateAccount();
    client->shop.emplace();
    client->shop->GoldShopGoodsTbl = {PersistentGoldShopGoods{.UID = 10, .Price = 1, .RewardGold = 100}};
    DB().userInfo.RubyPoint = 100;
    DB().userInfo.Point(PointKind::GOLD) = 1000;
    platform::SaveQueue::Shared().Drain();
  }

  // Starts `operation` from the next frame's Update; answers that frame.
  std::int64_t CallInNextFrame(std::function<platform::Routine()> operation) {
    std::int64_t calledIn = -1;
    host->nextUpdate = [&, operation = std::move(operation)] {
      calledIn = platform::Time::FrameCount();
      const std::size_t before = answers.size();
      runtime->Routines().Start(*host, operation());
      answeredInCall = answeredInCall || answers.size() != before;
    };
    runtime->Step(1);
    return calledIn;
  }

  VoidDelegate<PomeloREQError> Record(std::string name) {
    return [this, name = std::move(name)](PomeloREQError e) {
      answers.push_back({name, e, platform::Time::FrameCount()});
    };
  }

  // Holds the writer inside a save of its own until the gate opens.
  test_support::WriterGate HoldWriter() {
    test_support::WriterGate gate;
    platform::SaveQueue::Shared().Submit(folder.Root() / "held", gate.Maker("held"));
    gate.WaitUntilEntered();
    return gate;
  }
  // Opens the gate and waits until the writer has flushed what was queued.
  static void Release(const test_support::WriterGate& gate) {
    gate.Open();
    platform::SaveQueue::Shared().Drain();
  }

  std::vector<Answer> answers;
  bool answeredInCall = false;
};

// A purchase's answer comes on the first frame after its flush, and on the
// very next frame when the flush takes less than one.
TEST_F(AnswerFrames, APurchaseAnswersOnTheFirstFrameAfterItsSaveIsOnTheDevice) {
  for (const int heldFrames : {0, 1, 3}) {
    SCOPED_TRACE("flush held " + std::to_string(heldFrames) + " frame(s)");
    answers.clear();
    const test_support::WriterGate writer = HoldWriter();
    const platform::SaveQueue::Ticket before = platform::SaveQueue::Shared().LastTicket();
    const std::int64_t called = CallInNextFrame([&] { return server->PurchaseGold(10, Record("gold")); });
    ASSERT_GE(called, 0);
    EXPECT_GT(platform::SaveQueue::Shared().LastTicket(), before) << "the purchase saved in its call's frame";
    EXPECT_EQ(DB().userInfo.Point(PointKind::GOLD), 1100u) << "the purchase acted in its call's frame";
    for (int frame = 0; frame < heldFrames; ++frame) runtime->Step(1);
    EXPECT_TRUE(answers.empty()) << "an answer before its save is on the device";
    Release(writer);
    runtime->Step(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].error, PomeloREQError::NONE);
    EXPECT_EQ(answers[0].frame, called + heldFrames + 1);
    DB().userInfo.Point(PointKind::GOLD) = 1000;
  }
  EXPECT_FALSE(answeredInCall);
}

// Answers of operations that act in one step go out in the order of the
// calls, in one frame or over several: a refusal that saved nothing waits
// for the saves called before it.
TEST_F(AnswerFrames, AnswersKeepTheOrderOfTheirCalls) {
  const test_support::WriterGate writer = HoldWriter();
  const std::int64_t first = CallInNextFrame([&] {
    runtime->Routines().Start(*host, server->PurchaseGold(10, Record("gold")));
    runtime->Routines().Start(*host, server->PurchaseGold(99, Record("refused")));
    return server->PurchaseGold(10, Record("more gold"));
  });
  const std::int64_t later = CallInNextFrame([&] { return server->PurchaseGold(99, Record("refused later")); });
  EXPECT_EQ(later, first + 1);
  runtime->Step(2);
  EXPECT_TRUE(answers.empty()) << "answers before the saves called before them are on the device";
  Release(writer);
  runtime->Step(1);
  ASSERT_EQ(answers.size(), 4u);
  const std::vector<std::string> order{answers[0].name, answers[1].name, answers[2].name, answers[3].name};
  EXPECT_EQ(order, (std::vector<std::string>{"gold", "refused", "more gold", "refused later"}));
  EXPECT_EQ(answers[1].error, PomeloREQError::Unknown);
  for (const Answer& a : answers) EXPECT_EQ(a.frame, first + 4) << a.name;
  EXPECT_FALSE(answeredInCall);
}

}  // namespace
