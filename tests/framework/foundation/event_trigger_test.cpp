// Event triggers, trigger tables and the enum-indexed factory.
#include "framework/foundation/event_trigger.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

namespace {

// Exercises listener lists, a table holding one such list per enum member, and a factory that
// picks a maker function by enum index. The table's static calls work on one shared instance, so
// the fixture resets it after each test to keep listeners from carrying over. Each entry's
// argument type is fixed when the table is built, and a call has to use that same type. Table and
// factory both depend on the order in which their entries are pushed matching the enum.
enum class Activity : std::int32_t { Login, StageClear, Purchase };
// Value 2 is missing, which the table must refuse.
enum class Broken : std::int32_t { A = 0, B = 1, D = 3 };

class ActivityTable : public CEventTriggerTableSingleton<ActivityTable, Activity> {
  // The constructor is protected, so the singleton base needs friendship to create the instance.
  friend class CSimpleSingletonBase<ActivityTable>;

 protected:
  ActivityTable() {
    CEventTriggerTable table;
    // The order is the enum's own: Login at 0 takes no argument, StageClear at 1 and Purchase at 2
    // take an int. Moving an entry would attach it to another member.
    table.push_back(std::make_unique<CEventTrigger<>>());
    table.push_back(std::make_unique<CEventTrigger<int>>());
    table.push_back(std::make_unique<CEventTrigger<int>>());
    // The table holds unique_ptrs, which cannot be copied, so it has to be moved in.
    _initTriggerTable(std::move(table));
  }
  int _toInt(Activity id) const override { return static_cast<int>(id); }
};

class BrokenTable : public CEventTriggerTableSingleton<BrokenTable, Broken> {
  friend class CSimpleSingletonBase<BrokenTable>;

 protected:
  BrokenTable() = default;
  int _toInt(Broken id) const override { return static_cast<int>(id); }
};

class TriggerTableTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ActivityTable::__ResetInstance();
    BrokenTable::__ResetInstance();
  }
};

struct Pool {
  int kind;
};

class PoolFactory : public COpalSimpleFactory<Activity, std::unique_ptr<Pool>> {
 public:
  explicit PoolFactory(std::size_t entries) {
    std::vector<_makeDelegate> table;
    for (std::size_t i = 0; i < entries; ++i) {
      // i is captured by value, so each maker keeps its own number and the product's kind shows
      // which one ran.
      table.push_back([i] { return std::make_unique<Pool>(Pool{static_cast<int>(i)}); });
    }
    _initFuncTable(std::move(table));
  }
  // The length of 3 is right for Activity, so what is refused here is installing a table a second
  // time.
  void InstallAgain() { _initFuncTable(std::vector<_makeDelegate>(3, [] { return std::make_unique<Pool>(); })); }

 protected:
  int _toInt(Activity id) const override { return static_cast<int>(id); }
};

}  // namespace

TEST(CEventTrigger, ARaiseWalksTheListenersItStartedWith) {
  CEventTrigger<> trigger;
  trigger.Notify();  // nobody listens

  std::vector<std::string> calls;
  // Declared before it is assigned because the lambda has to name the delegate in order to remove
  // it.
  VoidDelegate<> self;
  self = [&] {
    calls.push_back("self");
    trigger.OnTriggered -= self;
  };
  const VoidDelegate<> next = [&] { calls.push_back("next"); };
  const VoidDelegate<> late = [&] { calls.push_back("late"); };
  trigger.OnTriggered += self;
  trigger.OnTriggered += VoidDelegate<>([&] {
    calls.push_back("adder");
    trigger.OnTriggered += late;
  });
  trigger.OnTriggered += next;
  trigger.OnTriggered += next;

  // The raise works on the list as it stood at the start: self removing itself does not make it
  // skip adder, and late, added on the way, is not called. next was added twice and runs twice.
  trigger.Notify();
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "adder", "next", "next"}));
  calls.clear();
  // Removing next takes away one of its two registrations. late is added again by adder during the
  // second raise and again has to wait.
  trigger.OnTriggered -= next;
  trigger.OnTriggered -= late;
  trigger.Notify();
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "next"}));
}

TEST(CEventTrigger, CarriesItsArgument) {
  CEventTrigger<int> trigger;
  int sum = 0;
  trigger.OnTriggered += [&](int v) { sum += v; };
  trigger.Notify(4);
  trigger.Notify(5);
  EXPECT_EQ(sum, 9);
}

TEST_F(TriggerTableTest, StaticCallsReachTheEntryOfTheMember) {
  int logins = 0;
  int cleared = 0;
  // The delegates are kept in variables because the removals below have to pass the same ones
  // again.
  const VoidDelegate<> onLogin = [&] { ++logins; };
  const VoidDelegate<int> onClear = [&](int stage) { cleared += stage; };
  ActivityTable::__Add(Activity::Login, onLogin);
  ActivityTable::__Add<int>(Activity::StageClear, onClear);
  ActivityTable::__Notify(Activity::Login);
  ActivityTable::__Notify<int>(Activity::StageClear, 12);
  // Purchase has the same argument type as StageClear, so a mix-up between the two entries would
  // show as 112 instead of 12.
  ActivityTable::__Notify<int>(Activity::Purchase, 100);
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(cleared, 12);
  ActivityTable::__Remove(Activity::Login, onLogin);
  ActivityTable::__Remove<int>(Activity::StageClear, onClear);
  ActivityTable::__Notify(Activity::Login);
  ActivityTable::__Notify<int>(Activity::StageClear, 12);
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(cleared, 12);
}

TEST_F(TriggerTableTest, TheWrongKindOfEntryIsAnInvalidCast) {
  LogCapture log;
  // The three mismatches are an argument for an entry without one, no argument for an entry that
  // takes an int, and a float where an int is expected.
  EXPECT_THROW(ActivityTable::__Notify<int>(Activity::Login, 1), OpalInvalidCastError);
  EXPECT_THROW(ActivityTable::__Add(Activity::StageClear, VoidDelegate<>([] {})), OpalInvalidCastError);
  EXPECT_THROW(ActivityTable::__Remove<float>(Activity::Purchase, VoidDelegate<float>([](float) {})), OpalInvalidCastError);
  EXPECT_EQ(log.errors, (std::vector<std::string>{
                            "[Opal] ActivityTable.__Notify<Int32>(Login): invalid cast.",
                            "[Opal] ActivityTable.__Add(StageClear): invalid cast.",
                            "[Opal] ActivityTable.__Remove<Single>(Purchase): invalid cast.",
                        }));

  log.errors.clear();
  // 7 lies past the three entries and is refused on its index, before the entry's type matters.
  EXPECT_THROW(ActivityTable::__Notify(static_cast<Activity>(7)), OpalOutOfRangeError);
  EXPECT_EQ(log.errors, std::vector<std::string>{"[Opal] ActivityTable[7]: Invalid index."});
}

TEST_F(TriggerTableTest, ABadlyNumberedEnumCannotMakeATable) {
  LogCapture log;
  // The first use builds the shared instance, and building it is what raises. The log then holds
  // the index check's line followed by the table's own.
  EXPECT_THROW(BrokenTable::__Notify(Broken::A), OpalError);
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_EQ(log.errors[1], "[Opal] BrokenTable(): Invalid index.");
}

TEST(COpalSimpleFactory, MakesAFreshProductPerCall) {
  PoolFactory factory(3);
  const auto a = factory.Make(1);
  const auto b = factory.Make(1);
  EXPECT_EQ(a->kind, 1);
  // Both products are still alive here, so different addresses prove that they are separate
  // objects.
  EXPECT_NE(a.get(), b.get());

  LogCapture log;
  // The valid indices are 0 to 2; -1 and 3 lie just outside on either side.
  EXPECT_THROW((void)factory.Make(-1), OpalOutOfRangeError);
  EXPECT_THROW((void)factory.Make(3), OpalOutOfRangeError);
  EXPECT_THROW(factory.InstallAgain(), OpalError);
  // Two makers for three members are refused in the constructor, so no factory with a hole comes
  // into being.
  EXPECT_THROW(PoolFactory(2), OpalOutOfRangeError);
  EXPECT_EQ(log.errors, (std::vector<std::string>{
                            "[Opal] PoolFactory.Make(-1): Invalid indexID",
                            "[Opal] PoolFactory.Make(3): Invalid indexID",
                            "[Opal] PoolFactory._initFuncTable(): Already init table.",
                            "[Opal] PoolFactory._initFuncTable(): Invalid table length=2.Activity",
                        }));
}
