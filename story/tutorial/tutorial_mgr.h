#pragma once
// The tutorial: a fixed table of steps, each tied to one moment of
// play (entering a town district, a ready popup, a stage's start). Once per
// login the manager builds a stack of pending steps per moment; when a
// moment comes, the first step of it whose conditions hold is played: its
// scene is added over the current one, and the step ends when that scene's
// cut scene closes (`Close`) or the stage is given up (`Abort`).
//
// Which steps are still to come is kept only on the device, as one flag per
// step in the per-user save data; the manager only ever clears flags.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/core/opal_framework.h"
#include "framework/foundation/lists.h"
#include "game/shell/town_district.h"
#include "game/shell/user_enums.h"
#include "platform/routine/routine.h"

enum class TutorialKind : std::int32_t {
  SorvelFrontYard = 0,
  Sorvel = 1,
  Market = 2,
  School = 3,
  TOWN_MATCH_READY = 4,
  START_MATCH = 5,
  TOWN_MATCH_FM_READY = 6,
  TOWN_CLOSE_CHAPER = 7,
  COUNT = 8,  // also "no kind"
};
inline constexpr TutorialKind kTutorialKindLast = TutorialKind::TOWN_CLOSE_CHAPER;

enum class TutorialID : std::int32_t {
  OPEN_TOWN_MATCH_READY = 0,
  PLAY_MATCH = 1,
  MATCH_SWAP = 2,
  MATCH_MAKE_MISSILE = 3,
  MATCH_MAKE_BOMB = 4,
  UNLOCK_BOOSTER_BOMB_MISSILE = 5,
  MATCH_BOOSTER_BOMB_MISSILE = 6,
  MATCH_MAKE_AIRPLANE = 7,
  UNLOCK_BOOSTER_AIRPLANE = 8,
  MATCH_BOOSTER_AIRPLANE = 9,
  MATCH_MAKE_MIRROR_BALL = 10,
  UNLOCK_BOOSTER_MIRROR_BALL = 11,
  MATCH_BOOSTER_MIRROR_BALL = 12,
  MATCH_PROP_DELIVERY_BOX = 13,
  MATCH_TILE_GRASS = 14,
  MATCH_BOOSTER_ONE_HIT = 15,
  MATCH_SINGLE_COOKIE = 16,
  UNLOCK_INDOOR = 17,
  INDOOR_FURNITURE = 18,
  MATCH_SINGLE_NOTE = 19,
  MATCH_BOOSTER_SWAP = 20,
  MATCH_PROP_GOLD_NOTE = 21,
  UNLOCK_SCHOOL = 22,
  UNLOCK_CLUB = 23,
  MATCH_EXTENSION_CHAIN = 24,
  MATCH_BARRIER = 25,
  UNLOCK_MARKET = 26,
  TOUCH_FM_NPC = 27,
  PLAY_FM = 28,
  MATCH_PROP_BIG_THREAD = 29,
  MATCH_TILE_BUBBLE = 30,
  MATCH_SHIP = 31,
  MATCH_GIFT_BOX = 32,
  MATCH_EXTENSION_ICE = 33,
  MATCH_SIGNLE_PAPRIKA = 34,
  MATCH_PROP_STONE = 35,
  APLLY_TOWN_COLLECTION_THEME = 36,
  MATCH_TILE_HONEY = 37,
  MATCH_PROP_MIDDLE_STONE = 38,
  MATCH_TOWER_GRILL = 39,
  // The guides of the board pieces the first forty steps leave unexplained,
  // after them so that the flags a save already holds keep their places.
  MATCH_PROP_STEAK = 40,
  MATCH_TILE_COVER = 41,
  MATCH_PROP_BIG_STONE = 42,
  MATCH_SINGLE_ASH = 43,
  MATCH_SINGLE_BAT = 44,
  MATCH_TOWER_EXTENSION = 45,
  MATCH_EXTENSION_ARMOR = 46,
  MATCH_EXTENSION_TURN = 47,
  MATCH_TILE_SUPER_BUBBLE = 48,
  MATCH_PROP_BRICK_GLASS_BOX = 49,
  MATCH_PROP_SKILL_GLASS_BOX = 50,
  MATCH_PROP_BIG_THREAD_BASKET = 51,
  MATCH_WORMHOLE = 52,
  COUNT = 53,
  INVALID = 54,  // no step
};
inline constexpr TutorialID kTutorialIDLast = TutorialID::MATCH_WORMHOLE;

enum class TutorialState : std::int32_t {
  NONE = 0,     // the step cannot play now
  PLAYING = 1,  // its conditions all hold now
  CLEAR = 2,    // it is to be skipped: done or passed
};

class ITutorialEventListener {
 public:
  virtual ~ITutorialEventListener() = default;
  virtual void OnPrePlay(TutorialID id) = 0;
  virtual void OnPlay(TutorialID id) = 0;
  virtual void OnClose(TutorialID id) = 0;
};

class TutorialMgr : public OpalStaticFWComponent<TutorialMgr> {
 public:
  enum class TutorialType : std::int32_t { REPEAT = 0, ONCE = 1, NOT_USE = 2 };
  enum class TutorialPriority : std::int32_t { NORMAL = 0, HIGH = 1 };

  class CTutorialData;

  // One test on the player's progress or on the other steps. `isSkip` is
  // one flag shared by all conditions of a step.
  class ITutorialCondition {
   public:
    virtual ~ITutorialCondition() = default;
    virtual void SetData(const CTutorialData& data) = 0;
    virtual bool Init(bool& isSkip) = 0;
    virtual bool Check(bool& isSkip) = 0;
  };

  class CCondition_FALSE final : public ITutorialCondition {
   public:
    void SetData(const CTutorialData&) override {}
    bool Init(bool& isSkip) override { return Check(isSkip); }
    bool Check(bool& isSkip) override;
  };

  // Holds for the stage now selected; says skip once that stage is cleared,
  // whether it holds or not.
  class CCondition_MatchStage final : public ITutorialCondition {
   public:
    explicit CCondition_MatchStage(int stage) : m_stage(stage) {}
    void SetData(const CTutorialData&) override {}
    bool Init(bool& isSkip) override { return Check(isSkip); }
    bool Check(bool& isSkip) override;
    int m_stage = 0;
  };

  // Holds while the step is current or still pending; says skip otherwise.
  class CCondition_HasTutorial final : public ITutorialCondition {
   public:
    CCondition_HasTutorial(TutorialKind kind, TutorialID id) : m_kind(kind), m_ID(id) {}
    void SetData(const CTutorialData&) override {}
    bool Init(bool& isSkip) override { return Check(isSkip); }
    bool Check(bool& isSkip) override;
    TutorialKind m_kind = TutorialKind::COUNT;
    TutorialID m_ID = TutorialID::INVALID;
  };

  // Holds once the step is neither current nor pending.
  class CCondition_PlayedTutorial final : public ITutorialCondition {
   public:
    CCondition_PlayedTutorial(TutorialKind kind, TutorialID id) : m_kind(kind), m_ID(id) {}
    void SetData(const CTutorialData&) override {}
    bool Init(bool& isSkip) override { return Check(isSkip); }
    bool Check(bool& isSkip) override;
    TutorialKind m_kind = TutorialKind::COUNT;
    TutorialID m_ID = TutorialID::INVALID;
  };

  // One step; never changed once the table is built.
  class CTutorialData {
   public:
    class CBuilder {
     public:
      CBuilder& SetKind(TutorialKind kind);
      CBuilder& SetType(TutorialType type);
      CBuilder& SetPriority(TutorialPriority priority);
      CBuilder& SetSceneName(std::string name);
      CBuilder& AddCondition(std::shared_ptr<ITutorialCondition> condition);
      std::shared_ptr<const CTutorialData> Build();

     private:
      std::shared_ptr<CTutorialData> m_data = std::make_shared<CTutorialData>();
      std::vector<std::shared_ptr<ITutorialCondition>> m_conditions;
    };
    static CBuilder Builder() { return CBuilder(); }

    // Every condition in order up to the first that does not hold; skip is
    // whatever they wrote (also when all held).
    void Init(bool& isSkip) const;
    // Playable when every condition holds (and then never skipped).
    void Check(bool& canPlay, bool& isSkip) const;

    TutorialKind Kind = TutorialKind::COUNT;
    TutorialType Type = TutorialType::NOT_USE;
    TutorialPriority Priority = TutorialPriority::NORMAL;
    std::string SceneName;

   private:
    std::vector<std::shared_ptr<ITutorialCondition>> m_conditions;
  };

  // Where the town opens after a stage that unlocks a place.
  struct CStartTownDistrictInfo {
    int Stage = 0;
    TutorialID Tutorial = TutorialID::INVALID;
    TownDistrictID District = TownDistrictID::SorvelFrontYard;
    std::array<float, 3> SpawnPos{0.0f, 0.0f, 0.0f};
  };

  static constexpr int _UNLOCK_INDOOR_STAGE = 21;
  static constexpr int _UNLOCK_SCHOOL_STAGE = 31;
  static constexpr int _UNLOCK_MARKET_STAGE = 66;
  static constexpr int _UNLOCK_TOWN_COLLECTION_STAGE = 241;
  static constexpr const char* kCompletionEvent = "af_tutorial_completion";
  static constexpr const char* kContentIdKey = "af_content_id";

  static const CTutorialData& TableData(TutorialID id);
  static TutorialState GetState(TutorialID id);
  static TutorialState GetState(PointKind kind);
  static bool IsClear(TutorialID id);
  static bool IsPlaying(TutorialID id);
  static bool TryGetStartTownDistrictInfo(int stage, std::optional<CStartTownDistrictInfo>& info);

  void InitAvailableList();
  void Clear();
  bool Play(TutorialKind kind);
  bool Play(TownDistrictID district);
  // Whether `Play` (kind) would start a step now; changes nothing.
  bool CanPlay(TutorialKind kind) const;
  void Close();
  void Abort();
  void ConinuePlay(TutorialKind kind) { m_reserveKind = kind; }
  // Listeners remove themselves before they go.
  void AddListener(ITutorialEventListener* listener) { m_listeners.push_back(listener); }
  void RemoveListener(ITutorialEventListener* listener);
  void AddOnEvent(std::function<void()> callback);
  void PushReserveEvent(TutorialKind kind);
  void InvokeEvent();

  TutorialMgr();
  ~TutorialMgr() override;

  TutorialID CurrentID() const { return m_curID; }
  TutorialKind CurrentKind() const { return m_curKind; }
  const std::string& CurrentSceneName() const { return m_curSceneName; }
  bool IsClosing() const;
  // The pending stack of a kind, bottom first; empty before it is built.
  std::vector<TutorialID> PendingOf(TutorialKind kind) const;
  bool HasAvailableList() const { return m_availableIDs.has_value(); }

 protected:
  FWComponentType FWType() const override { return static_cast<FWComponentType>(108); }
  void initialize() override;
  void cleanup() override;

 private:
  bool _play(TutorialKind kind);
  void removeAvailable(TutorialID id);
  template <class Call>
  void notify(Call call);
  platform::Routine co_play(TutorialKind kind, TutorialID id);
  platform::Routine co_unloadScene(bool closed);
  void onCloseEnd();
  void onAbortEnd();
  void resetCurrent();
  bool stepSceneLoaded() const;
  void failLoad();
  void onSceneUnloaded(const std::string& name);
  // A step that ends without its cut scene's close stays pending.
  void endUnclosed(const std::string& why);

  class CCloseWaiter;
  void installEnterTownStep();

  std::unique_ptr<CCloseWaiter> m_enterTownWaiter;
  std::uint32_t m_sceneUnloadedId = 0;
  std::string m_curSceneName;
  TutorialID m_curID = TutorialID::INVALID;
  TutorialKind m_curKind = TutorialKind::COUNT;
  TutorialKind m_reserveKind = TutorialKind::COUNT;
  // Between choosing a step and its play routine taking it on.
  bool m_starting = false;
  platform::RoutineHandle m_closeCO;
  std::vector<ITutorialEventListener*> m_listeners;
  std::vector<std::function<void()>> m_event;
  std::optional<std::array<std::optional<CStackList<TutorialID>>, 8>> m_availableIDs;
};

void RegisterStoryTypes();
