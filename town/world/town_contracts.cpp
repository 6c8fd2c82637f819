#include "town/world/town_contracts.h"

#include <algorithm>
#include <vector>

#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "town/world/inventory_manager.h"
#include "town/world/town_issue_cards.h"

namespace {

// No tutorial: no unlocking step has started, nothing plays; listeners are
// kept so that an installed tutorial is not needed to add one.
class CNoTutorial final : public ITownTutorial {
 public:
  TownTutorialState GetState(TownTutorialID) const override { return TownTutorialState::NONE; }
  void Play(TownTutorialKind) override {}
  void AddListener(ITownTutorialListener* listener) override { m_listeners.push_back(listener); }
  void RemoveListener(ITownTutorialListener* listener) override {
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    // Takes out one entry per call: a listener added twice needs two removals, and an unknown one
    // changes nothing.
    if (it != m_listeners.end()) m_listeners.erase(it);
  }

 private:
  std::vector<ITownTutorialListener*> m_listeners;
};

class CNoBalloons final : public ITownBalloons {
 public:
  void SetLayerMask(std::int32_t) override {}
  void ShowBalloon() override {}
  void HideBalloon() override {}
};

// The town's own news, when the town scene carries it.
class CTownNewsLink final : public ITownNews {
 public:
  void CancelNews() override {
    if (TownNewsManager::IsExist()) TownNewsManager::Ext()->CancelNews();
  }
};

// No club: no reward ever waits.
class CNoClub final : public ITownClub {
 public:
  bool HasClub() const override { return false; }
  bool IsOpenEventRankReward() const override { return false; }
  // The first callback is ignored because no ranking comes up; the end callback runs before this
  // returns.
  void ShowEventRankReward(std::function<void()>, std::function<void()> onEnd) override {
    if (onEnd) onEnd();
  }
};

// No screens of their own: the attendances are due by the user's state
// (stage 9 and a check-in left today) and open nothing; the rest are never
// due.
class CNoDayScreens final : public ITownDayScreens {
 public:
  bool IsDue(TownDayScreen screen, std::int32_t uid) override {
    if (!PomeloGame::__IsExist()) return false;
    const CMyUserInfo& user = PomeloGame::MyUserInfo();
    // Stage 8 is refused and stage 9 goes on to the check-in flags, for both attendances.
    if (user.MatchStage < kAttendanceStage) return false;
    switch (screen) {
      case TownDayScreen::AttendanceBasic: return user.AttendanceBasic.m_checkable;
      case TownDayScreen::AttendanceEvent: {
        // An event the user has no entry for counts as not due; the lookup adds no entry to the
        // map.
        const auto it = user.AttendanceEvents.find(uid);
        return it != user.AttendanceEvents.end() && it->second.m_checkable;
      }
      default: return false;
    }
  }
  // The close callback runs inside this call, so a caller must set its waiting flag before
  // opening, as the day-change routine does.
  void Open(TownDayScreen screen, std::int32_t, std::function<void()> onClose) override {
    OpalLog::Warning("[Town] the day's screen " + std::to_string(static_cast<int>(screen)) + " is not in this build");
    if (onClose) onClose();
  }

 private:
  static constexpr int kAttendanceStage = 9;
};

struct CContracts {
  std::unique_ptr<ITownTutorial> tutorial = std::make_unique<CNoTutorial>();
  std::unique_ptr<ITownBalloons> balloons = std::make_unique<CNoBalloons>();
  std::unique_ptr<ITownNews> news = std::make_unique<CTownNewsLink>();
  std::unique_ptr<ITownInventory> inventory = MakeTownInventory();
  std::unique_ptr<ITownDayScreens> dayScreens = std::make_unique<CNoDayScreens>();
  std::unique_ptr<ITownClub> club = std::make_unique<CNoClub>();
};

// Built on the first call, so it doesn't depend on the initialization order of other static
// objects.
CContracts& Held() {
  static CContracts s_contracts;
  return s_contracts;
}

}  // namespace

// The reference is good only until that contract is replaced or reset, so fetch it again rather
// than keeping it.
ITownTutorial& TownContracts::Tutorial() { return *Held().tutorial; }
ITownBalloons& TownContracts::Balloons() { return *Held().balloons; }
ITownNews& TownContracts::News() { return *Held().news; }
ITownInventory& TownContracts::Inventory() { return *Held().inventory; }
ITownDayScreens& TownContracts::DayScreens() { return *Held().dayScreens; }
ITownClub& TownContracts::Club() { return *Held().club; }

// A null is ignored and the present object stays, as in the setters below. Otherwise the old
// object is destroyed during the assignment.
void TownContracts::SetTutorial(std::unique_ptr<ITownTutorial> tutorial) {
  if (tutorial) Held().tutorial = std::move(tutorial);
}
void TownContracts::SetBalloons(std::unique_ptr<ITownBalloons> balloons) {
  if (balloons) Held().balloons = std::move(balloons);
}
void TownContracts::SetNews(std::unique_ptr<ITownNews> news) {
  if (news) Held().news = std::move(news);
}
void TownContracts::SetInventory(std::unique_ptr<ITownInventory> inventory) {
  if (inventory) Held().inventory = std::move(inventory);
}
void TownContracts::SetDayScreens(std::unique_ptr<ITownDayScreens> screens) {
  if (screens) Held().dayScreens = std::move(screens);
}
void TownContracts::SetClub(std::unique_ptr<ITownClub> club) {
  if (club) Held().club = std::move(club);
}
void TownContracts::__Reset() { Held() = CContracts{}; }
