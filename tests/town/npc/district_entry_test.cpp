// What entering a district starts once its scene job is done: the front
// yard pulls the mail, the shop interior plays its tutorial and pulls the
// mail, the School plays its tutorial and then runs its entry (the mail,
// then a club event's reward) under the input, main-action and news locks;
// all of it only in the town's main action. The shop interior seats some
// of its cast at the furniture that asks for them before the rest walk
// in, and opens a guide after two of its tutorial steps; the School looks
// for the club reward again at each date change while it is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "framework/app/ui/opal_screen_system.h"
#include "game/shell/pomelo_game.h"
#include "platform/anim/anim_types.h"
#include "platform/core/random.h"
#include "platform/world/tilemap.h"
#include "tests/town/npc/npc_fixture.h"
#include "town/npc/furniture_npc_link.h"
#include "town/world/town_contracts.h"
#include "town/world/town_furniture_area.h"
#include "town/world/town_furniture_links.h"
#include "town/world/town_mail_manager.h"
#include "ui/common/loading_screens.h"

namespace {

// A tutorial that keeps its listeners, so a test can close a step.
class ListeningTutorial final : public ITownTutorial {
 public:
  static inline std::vector<TownTutorialKind> kinds;
  static inline std::vector<ITownTutorialListener*> listeners;
  TownTutorialState GetState(TownTutorialID) const override { return TownTutorialState::NONE; }
  void Play(TownTutorialKind kind) override { kinds.push_back(kind); }
  void AddListener(ITownTutorialListener* l) override { listeners.push_back(l); }
  void RemoveListener(ITownTutorialListener* l) override { std::erase(listeners, l); }
  static void Close(TownTutorialID id) {
    for (ITownTutorialListener* l : std::vector<ITownTutorialListener*>(listeners)) l->OnClose(static_cast<std::int32_t>(id));
  }
};

// A club whose reward ask waits until the test answers it.
class HeldClub final : public ITownClub {
 public:
  static inline bool hasClub = false;
  static inline bool rewardOpen = false;
  static inline int asks = 0;
  static inline std::function<void()> opened;
  static inline std::function<void()> ended;
  bool HasClub() const override { return hasClub; }
  bool IsOpenEventRankReward() const override { return rewardOpen; }
  void ShowEventRankReward(std::function<void()> onOpened, std::function<void()> onEnd) override {
    ++asks;
    opened = std::move(onOpened);
    ended = std::move(onEnd);
  }
  static void Reset() {
    hasClub = rewardOpen = false;
    asks = 0;
    opened = ended = nullptr;
  }
};

// The lock flags the School's routines take, with the input lock count
// at each change.
struct LockStep {
  TownStateWord flags;
  int inputLocks;
  bool operator==(const LockStep&) const = default;
};
constexpr TownStateWord kMain = TownStateFlag::LOCK_MAIN_ACTION;
constexpr TownStateWord kNews = TownStateFlag::TOWN_NEWS_LOCK;

std::ostream& operator<<(std::ostream& os, const LockStep& s) {
  return os << "{" << ((s.flags & kMain) ? "main " : "") << ((s.flags & kNews) ? "news " : "") << s.inputLocks << "}";
}

// The shipped work table; any slot can show it, and each shown one is its
// own object whose mask a test may set.
constexpr std::uint32_t kTable = 5001;

struct DistrictEntryTest : npc_test::DistrictTest {
  TownMailManager* mail = nullptr;
  std::vector<LockStep> lockSteps;
  VoidDelegate<TownStateWord> onState;

  void SetUp() override {
    DistrictTest::SetUp();
    ListeningTutorial::kinds.clear();
    ListeningTutorial::listeners.clear();
    HeldClub::Reset();
    TownContracts::SetTutorial(std::make_unique<ListeningTutorial>());
    TownContracts::SetClub(std::make_unique<HeldClub>());
    PomeloGame::FW()->SetupSaveGame("entry-player");
    MakeTown();
    mail = &world().AddComponent<TownMailManager>(Town().GetGameObject());
    Frames(1);
    onState = VoidDelegate<TownStateWord>([this](TownStateWord w) {
      const LockStep step{w & (kMain | kNews), Locks()};
      if (lockSteps.empty() ? step.flags != 0 : !(lockSteps.back() == step)) lockSteps.push_back(step);
    });
    Town().AddOnChangedState(onState);
  }
  void TearDown() override {
    Town().RemoveOnChangedState(onState);
    HeldClub::Reset();
    TownFurnitureLinks::__Reset();
    PomeloGame::MyUserInfo().Loadout = UserLoadoutInfo{};
    DistrictTest::TearDown();
  }

  static int Locks() { return OpalScreenSystemCore::FW()->InputLockCount(); }
  void MainAction(bool on) { on ? Town().UIStateON(TownStateFlag::MAIN_UI) : Town().UIStateOFF(TownStateFlag::MAIN_UI); }

  // The fixture district as `district`, with that district's tour control
  // placing `cast`; `before` sets fields before the control wakes.
  template <class T>
  T& Enter(TownDistrictID district, std::uint32_t cast, const std::function<void(T&)>& before = nullptr) {
    platform::World& w = world();
    platform::GameObject& o = w.CreateInactiveObject("District");
    agency = &w.AddComponent<TravelAgencyDistrict>(o);
    npc_test::FillFixtureDistrict(*agency);
    agency->m_district = district;
    agency->m_gates = 0x3;
    agency->m_routeFirst = 2;
    agency->m_routeLast = 5;
    centre = &w.AddComponent<TouristInfomationCenter>(o);
    T& t = w.AddComponent<T>(o);
    t.m_npcs = cast;
    t.m_startPlaceNPC = true;
    if (before) before(t);
    w.SetActive(o, true);
    Frames(1);
    return t;
  }
  void Leave() {
    world().Destroy(centre->GetGameObject());
    Frames(1);
  }

  PomeloInformation_UICtrl* Guide() {
    for (platform::SceneHandle scene : {world().ActiveScene(), platform::kPersistentScene}) {
      for (platform::GameObject* root : world().RootObjects(scene)) {
        for (auto* guide : root->GetComponentsInChildren<PomeloInformation_UICtrl>(false)) return guide;
      }
    }
    return nullptr;
  }
};

}  // namespace

TEST_F(DistrictEntryTest, EachDistrictPlaysItsTutorialAndPullsTheMailOnlyInTheMainAction) {
  struct Case {
    const char* what;
    TownDistrictID district;
    bool mainAction;
    std::vector<TownTutorialKind> tutorials;
    int pulls;
  };
  const Case cases[] = {
      {"front yard", TownDistrictID::SorvelFrontYard, true, {}, 1},
      {"front yard, town busy", TownDistrictID::SorvelFrontYard, false, {}, 0},
      {"shop interior", TownDistrictID::Sorvel, true, {TownTutorialKind::Sorvel}, 1},
      {"shop interior, town busy", TownDistrictID::Sorvel, false, {}, 0},
      {"School", TownDistrictID::School, true, {TownTutorialKind::School}, 1},
      {"School, town busy", TownDistrictID::School, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListeningTutorial::kinds.clear();
    RecordingServer::calls.clear();
    MainAction(c.mainAction);
    switch (c.district) {
      case TownDistrictID::SorvelFrontYard: Enter<SorvelFrontYardTourControl>(c.district, 0); break;
      case TownDistrictID::Sorvel: Enter<SorvelTourControl>(c.district, 0); break;
      default: Enter<SchoolTourControl>(c.district, 0); break;
    }
    Frames(5);
    EXPECT_EQ(ListeningTutorial::kinds, c.tutorials);
    EXPECT_EQ(RecordingServer::Count("PullMail"), c.pulls);
    EXPECT_FALSE(mail->IsPulling());
    EXPECT_EQ(Locks(), 0);
    EXPECT_EQ(Town().MainActionLockCount(), 0);
    Leave();
  }
}

TEST_F(DistrictEntryTest, TheInteriorSeatsUpToThreeOfItsCastAtFurnitureThatAsksForThemThenPlacesTheRest) {
  platform::RegisterAnimTypes();
  platform::RegisterWorldTypes();
  TownFurnitureNpcLink::Install();
  // Past the interior's stage gates: kinds 1..7 stay in the cast.
  PomeloGame::MyUserInfo().MatchStage = 1241;
  constexpr std::uint32_t kCast = 0xFEu;
  // Per slot, the kinds its item asks for; the last asks only for a kind
  // outside the cast.
  const std::vector<std::uint32_t> masks = {1u << 1 | 1u << 2, 1u << 2 | 1u << 3, 1u << 4, 1u << 9};
  for (std::size_t i = 0; i < masks.size(); ++i) PomeloGame::MyUserInfo().Loadout.Furniture[i][0] = kTable;

  std::set<int> seenSeated;
  bool seenUntouched = false;
  for (std::uint64_t seed = 1; seed <= 80 && !(seenUntouched && seenSeated.size() == 3); ++seed) {
    SCOPED_TRACE(seed);
    std::vector<TownIndoorFurnitureArea*> slots;
    // The slots wake before their manager, as the shipped interior orders them.
    platform::GameObject& room = world().CreateObject("Room");
    for (std::size_t i = 0; i < masks.size(); ++i) {
      platform::GameObject& o = world().CreateObject("Slot" + std::to_string(i), &room);
      auto& slot = world().AddComponent<TownIndoorFurnitureArea>(o);
      slot.m_itemKind = TownIndoorFurnitureArea::kFirstKind + static_cast<std::int32_t>(i);
      slots.push_back(&slot);
    }
    platform::GameObject& manager = world().CreateInactiveObject("FurnitureAreaMgr");
    auto& areas = world().AddComponent<TownIndoorFurnitureAreaMgr>(manager);
    for (TownIndoorFurnitureArea* s : slots) areas.lstAreas.emplace_back(s);
    world().SetActive(manager, true);
    for (int i = 0; i < 30 && !areas.IsReady(); ++i) Frames(1);
    ASSERT_TRUE(areas.IsReady());
    ASSERT_EQ(areas.InteractiveAreas().size(), masks.size());
    for (std::size_t i = 0; i < masks.size(); ++i) {
      ASSERT_NE(slots[i]->Furniture(), nullptr);
      slots[i]->Furniture()->InteractiveNpcMask = masks[i];
    }

    platform::Random::Seed(seed);
    SorvelTourControl& tour = Enter<SorvelTourControl>(TownDistrictID::Sorvel, kCast, [&](SorvelTourControl& t) {
      t.m_maxPopulation = 7;
      t.m_startPopulation = 7;
      t.m_furnitureAreaMgr = platform::Ref<TownIndoorFurnitureAreaMgr>(&areas);
    });
    Frames(2);
    EXPECT_FALSE(tour.IsPlacing());

    int seated = 0;
    for (std::size_t i = 0; i < masks.size(); ++i) {
      auto* npc = dynamic_cast<TownNpc*>(slots[i]->InteractingNpc());
      if (npc == nullptr) continue;
      ++seated;
      EXPECT_NE(masks[i] & (1u << static_cast<int>(npc->Kind())), 0u) << "slot " << i << " seats a kind it does not ask for";
      EXPECT_TRUE(npc->IsInteracting());
    }
    EXPECT_LE(seated, 3);
    if (seated > 0) {
      EXPECT_TRUE(areas.InteractiveAreas().empty()) << "the seats were handed out";
    } else {
      // Either no interactor was drawn (the list is left) or every draw
      // at the furniture was lost (the list is emptied all the same).
      EXPECT_TRUE(areas.InteractiveAreas().empty() || areas.InteractiveAreas().size() == masks.size());
      if (!areas.InteractiveAreas().empty()) seenUntouched = true;
    }
    if (seated > 0) seenSeated.insert(seated);

    // The whole cast is in the district once: the seated ones were not
    // placed again with the rest.
    std::multiset<int> kinds;
    for (TownNpc* n : Npcs()) kinds.insert(static_cast<int>(n->Kind()));
    EXPECT_EQ(kinds, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(tour.Population(), 7);
    EXPECT_EQ(tour.RemainCount(), 0);

    Leave();
    world().Destroy(manager);
    world().Destroy(room);
    Frames(1);
    for (TownNpc* n : Npcs()) world().Destroy(n->GetGameObject());
    Frames(2);
    ASSERT_TRUE(Npcs().empty());
  }
  EXPECT_TRUE(seenUntouched) << "no seed drew no interactor";
  EXPECT_EQ(seenSeated, (std::set<int>{1, 2, 3})) << "not every number of interactors came up";
}

TEST_F(DistrictEntryTest, TheInteriorOpensItsGuideOnceAfterTheCollectionAndFurnitureSteps) {
  struct Case {
    const char* what;
    TownTutorialID step;
    bool seenBefore;
    int guide;  // the type opened, or -1
  };
  const Case cases[] = {
      {"collection theme", TownTutorialID::APLLY_TOWN_COLLECTION_THEME, false,
       static_cast<int>(PomeloInformationType::CollectionBook)},
      {"furniture", TownTutorialID::INDOOR_FURNITURE, false, static_cast<int>(PomeloInformationType::FurnitureSelect)},
      {"furniture, guide read", TownTutorialID::INDOOR_FURNITURE, true, -1},
      {"another step", TownTutorialID::UNLOCK_INDOOR, false, -1},
  };
  SorvelTourControl& tour = Enter<SorvelTourControl>(TownDistrictID::Sorvel, 0);
  const auto listening = [&] { return std::ranges::count(ListeningTutorial::listeners, static_cast<ITownTutorialListener*>(&tour)) == 1; };
  ASSERT_TRUE(listening()) << "enabled, it listens to the tutorial";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PomeloGame::FW()->SaveData()->InformationFlags = c.seenBefore ? 0xFFFFFFFFu : 0u;
    ListeningTutorial::Close(c.step);
    Frames(40);
    PomeloInformation_UICtrl* guide = Guide();
    if (c.guide < 0) {
      EXPECT_EQ(guide, nullptr);
      continue;
    }
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(static_cast<int>(guide->m_type), c.guide);
    world().Destroy(guide->GetGameObject());
    Frames(1);
  }
  world().SetActive(centre->GetGameObject(), false);
  EXPECT_EQ(std::ranges::count(ListeningTutorial::listeners, static_cast<ITownTutorialListener*>(&tour)), 0)
      << "disabled, it stops listening";
}

TEST_F(DistrictEntryTest, TheSchoolsEntryHoldsItsLocksOverTheMailAndAClubRewardAndReleasesThemInOrder) {
  enum class Answer { None, Shown, Refused };
  struct Case {
    const char* what;
    bool hasClub;
    bool rewardOpen;
    Answer answer;
  };
  const Case cases[] = {
      {"no club", false, true, Answer::None},
      {"a club, no reward", true, false, Answer::None},
      {"a club and a reward", true, true, Answer::Shown},
      {"a club, the reward ask refused", true, true, Answer::Refused},
  };
  MainAction(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeldClub::Reset();
    HeldClub::hasClub = c.hasClub;
    HeldClub::rewardOpen = c.rewardOpen;
    lockSteps.clear();
    RecordingServer::calls.clear();
    SchoolTourControl& school = Enter<SchoolTourControl>(TownDistrictID::School, 0);
    EXPECT_TRUE(school.IsEntering());
    EXPECT_EQ(Locks(), 1);
    EXPECT_TRUE(mail->IsPulling()) << "the mail is pulled under the locks";
    for (int i = 0; i < 10 && mail->IsPulling(); ++i) Frames(1);
    Frames(1);
    ASSERT_EQ(HeldClub::asks, c.answer == Answer::None ? 0 : 1);
    if (c.answer == Answer::Shown) {
      EXPECT_TRUE(school.IsEntering()) << "it waits for the ranking";
      HeldClub::opened();
      EXPECT_EQ(Locks(), 0) << "the ranking takes the input while it is up";
      HeldClub::ended();
    } else if (c.answer == Answer::Refused) {
      HeldClub::ended();
    }
    Frames(1);
    EXPECT_FALSE(school.IsEntering());
    EXPECT_EQ(RecordingServer::Count("PullMail"), 1);
    // Input, main action and news taken in that order; the news let go
    // first, then the input, then the main action.
    EXPECT_EQ(lockSteps, (std::vector<LockStep>{{kMain, 1}, {kMain | kNews, 1}, {kMain, 1}, {0, 0}}));
    EXPECT_EQ(Locks(), 0);
    EXPECT_EQ(Town().MainActionLockCount(), 0);
    Leave();
  }
}

TEST_F(DistrictEntryTest, EachDateChangeLooksForTheClubRewardUntilTheSchoolIsDisabled) {
  MainAction(true);
  SchoolTourControl& school = Enter<SchoolTourControl>(TownDistrictID::School, 0);
  for (int i = 0; i < 10 && school.IsEntering(); ++i) Frames(1);
  ASSERT_FALSE(school.IsEntering());
  ASSERT_TRUE(school.IsFollowingDateChanges());

  // No reward: the locks come and go at once, the input first, the news last.
  lockSteps.clear();
  Town().RaisePostChangeDate();
  EXPECT_FALSE(school.IsChangingDate());
  EXPECT_EQ(lockSteps, (std::vector<LockStep>{{kMain, 1}, {kMain | kNews, 1}, {kNews, 0}, {0, 0}}));
  EXPECT_EQ(HeldClub::asks, 0);

  // A reward waits: the routine holds until the ranking has closed.
  HeldClub::hasClub = HeldClub::rewardOpen = true;
  lockSteps.clear();
  Town().RaisePostChangeDate();
  EXPECT_TRUE(school.IsChangingDate());
  ASSERT_EQ(HeldClub::asks, 1);
  EXPECT_EQ(Town().MainActionLockCount(), 1);
  HeldClub::opened();
  HeldClub::ended();
  Frames(1);
  EXPECT_FALSE(school.IsChangingDate());
  EXPECT_EQ(lockSteps, (std::vector<LockStep>{{kMain, 1}, {kMain | kNews, 1}, {kNews, 0}, {0, 0}}));

  world().SetActive(centre->GetGameObject(), false);
  EXPECT_FALSE(school.IsFollowingDateChanges());
  lockSteps.clear();
  Town().RaisePostChangeDate();
  EXPECT_TRUE(lockSteps.empty()) << "a disabled School no longer follows the date";
  EXPECT_EQ(HeldClub::asks, 1);
}
