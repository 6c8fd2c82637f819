// Every hook slot the code declares, asked on the shipped game: a fresh
// data folder, the title, a new account, the town, then a stage being
// played. A slot is a function that a lower layer calls and the game is
// meant to install; one that nothing installs leaves its behaviour silently
// absent. The slots come from the list the code keeps (each registers
// itself by name), so a new slot that nothing fills fails here.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/core/hook_slot.h"
#include "tests/app/road_fixture.h"

namespace {

// Slots the shipped game leaves empty on purpose, each with its reason.
const std::map<std::string, std::string> kLeftEmpty = {
    {"platform::Pages::__Opener",
     "the executable's own start installs the user's browser beside the sound device; a test boots without it so "
     "that no test opens a real browser"},
};

class HookSlots : public stage_road::CRoadTest {
 protected:
  HookSlots() : CRoadTest("pomelo_hook_slots") {}

  void NoteFilled() {
    for (const platform::HookSlotBase* slot : platform::HookSlotBase::All()) {
      if (slot->IsSet()) filled.insert(slot->Name());
    }
  }
  std::set<std::string> filled;
};

TEST_F(HookSlots, TheShippedGameFillsEverySlotItDeclaresOnTheWayIntoTheTownAndAStage) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  NoteFilled();
  std::string why;
  ASSERT_TRUE(road.StartStage(0, &why)) << why;
  ASSERT_TRUE(road.WaitUntilPlaying(&why)) << why;
  NoteFilled();

  std::set<std::string> declared;
  for (const platform::HookSlotBase* slot : platform::HookSlotBase::All()) {
    declared.insert(slot->Name());
    if (filled.count(slot->Name()) != 0 || kLeftEmpty.count(slot->Name()) != 0) continue;
    ADD_FAILURE() << slot->Name() << ": nothing in the shipped game installs it";
  }
  EXPECT_EQ(declared.size(), platform::HookSlotBase::All().size()) << "two slots share a name";
  EXPECT_GE(declared.size(), 35u) << "the slots of the game's libraries are listed";
  for (const auto& [name, reason] : kLeftEmpty) {
    EXPECT_EQ(declared.count(name), 1u) << name << " is listed but no such slot exists";
    EXPECT_EQ(filled.count(name), 0u) << name << " is listed as empty (" << reason << ") but the game fills it";
  }
}

}  // namespace
