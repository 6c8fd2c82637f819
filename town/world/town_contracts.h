#pragma once
// What the town asks of the systems around it that stand above or beside
// it: the tutorial's step states and events, the balloons over characters,
// the news cards, the inventory scene and the new day's screens. Each is a small interface with a
// stand-in that answers as if the system were absent; the owning system
// installs its own at start-up (`TownContracts::Set...`). Process-wide:
// `TownContracts::__Reset` puts the stand-ins back.
#include <cstdint>
#include <functional>
#include <memory>

// The tutorial steps and states the town reads, by their values in the
// tutorial's own tables.
enum class TownTutorialID : std::int32_t {
  UNLOCK_INDOOR = 17,
  INDOOR_FURNITURE = 18,
  UNLOCK_SCHOOL = 22,
  UNLOCK_CLUB = 23,
  UNLOCK_MARKET = 26,
  APLLY_TOWN_COLLECTION_THEME = 36,
};
enum class TownTutorialState : std::int32_t { NONE = 0, PLAYING = 1, CLEAR = 2 };
enum class TownTutorialKind : std::int32_t { Sorvel = 1, Market = 2, School = 3, TOWN_MATCH_READY = 4 };

class ITownTutorialListener {
 public:
  virtual ~ITownTutorialListener() = default;
  virtual void OnPrePlay(std::int32_t id) = 0;
  virtual void OnPlay(std::int32_t id) = 0;
  virtual void OnClose(std::int32_t id) = 0;
};

class ITownTutorial {
 public:
  virtual ~ITownTutorial() = default;
  virtual TownTutorialState GetState(TownTutorialID id) const = 0;
  // Whether a step is done, may be skipped, or has its conditions met now
  // (what unlocks a feature); a step's recorded state alone without a tutorial.
  virtual bool IsClear(TownTutorialID id) const { return GetState(id) == TownTutorialState::CLEAR; }
  // Whether a step plays now (from its pre-play to its close).
  virtual bool IsPlaying() const { return false; }
  virtual void Play(TownTutorialKind kind) = 0;
  // Listeners remove themselves before they go.
  virtual void AddListener(ITownTutorialListener* listener) = 0;
  virtual void RemoveListener(ITownTutorialListener* listener) = 0;
};

class ITownBalloons {
 public:
  virtual ~ITownBalloons() = default;
  virtual void SetLayerMask(std::int32_t mask) = 0;
  virtual void ShowBalloon() = 0;
  virtual void HideBalloon() = 0;
};

class ITownNews {
 public:
  virtual ~ITownNews() = default;
  virtual void CancelNews() = 0;
};

class ITownInventory {
 public:
  virtual ~ITownInventory() = default;
  // Loads the inventory scene over the town; `onUnloaded` runs once it has
  // gone again. False when no inventory scene can be shown.
  virtual bool LoadForPlayer(std::function<void()> onUnloaded) = 0;
  virtual bool LoadForAssistant(std::function<void()> onUnloaded) = 0;
  // The assistant inventory over a running stage: the town's camera,
  // light and news are not the stage's, so none of them is touched; the
  // caller takes the focus from the stage and gives it back.
  virtual bool LoadForAssistantInMatch(std::function<void()> onUnloaded) = 0;
};

// The new day's automatic screens, each its own system's: whether one is
// due now (asking may store the day's stamp, so it is asked once per day
// change) and how to open it; `onClose` runs once it has gone. `uid` names
// the event attendance and is 0 for the others.
enum class TownDayScreen : std::int32_t {
  AttendanceBasic = 0,
  AttendanceEvent,
  ClubEventTip,
  SeasonPassGuide,
  ExchangeEvent,
};

class ITownDayScreens {
 public:
  virtual ~ITownDayScreens() = default;
  virtual bool IsDue(TownDayScreen screen, std::int32_t uid) = 0;
  virtual void Open(TownDayScreen screen, std::int32_t uid, std::function<void()> onClose) = 0;
};

// The player's club as the School's entry asks it: whether a finished club
// event's reward waits, and its popups.
class ITownClub {
 public:
  virtual ~ITownClub() = default;
  virtual bool HasClub() const = 0;
  virtual bool IsOpenEventRankReward() const = 0;
  // Asks for the reward of the finished event. On an answer the ranking
  // opens: `onOpened` runs when it is up, before the reward shows over it,
  // and `onEnd` once it has closed. A refused ask opens nothing and runs
  // `onEnd` alone. `onEnd` runs exactly once.
  virtual void ShowEventRankReward(std::function<void()> onOpened, std::function<void()> onEnd) = 0;
};

class TownContracts {
 public:
  static ITownTutorial& Tutorial();
  static ITownBalloons& Balloons();
  static ITownNews& News();
  static ITownInventory& Inventory();
  static ITownDayScreens& DayScreens();
  static ITownClub& Club();

  static void SetTutorial(std::unique_ptr<ITownTutorial> tutorial);
  static void SetBalloons(std::unique_ptr<ITownBalloons> balloons);
  static void SetNews(std::unique_ptr<ITownNews> news);
  static void SetInventory(std::unique_ptr<ITownInventory> inventory);
  static void SetDayScreens(std::unique_ptr<ITownDayScreens> screens);
  static void SetClub(std::unique_ptr<ITownClub> club);
  static void __Reset();
};
