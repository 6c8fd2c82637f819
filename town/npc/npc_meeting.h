#pragma once
// A tap on a town character. A story character is met: the player walks
// up to it, the character waits facing the camera, and on arrival the
// favour-mission ready popup opens (the Market's favour character), its
// speech cut scene plays, or it says its action line. A wandering witch is
// caught: she vanishes, her reward floats up, and only then is the catch
// reported to the server, which may refuse it.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "game/shell/user_enums.h"
#include "game/shell/reward_records.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "town/npc/town_npc.h"

class TownManager;

// A row of the witch reward table: its weight in the pick and its reward.
struct CTownWitchReward {
  int m_weight = 0;
  PointInfo m_reward;
  FIELDS(m_weight, m_reward)
};

// The witch reward table as the content holds it.
struct CTownWitchRewardTable {
  std::vector<CTownWitchReward> m_data;
  FIELDS(m_data)
};

class TownNpcMeeting {
 public:
  static constexpr float _MEETING_LENGTH = 1.5f;
  // How far the camera stands from the two while a met character speaks.
  static constexpr float _CUTSCENE_SHOT_DISTANCE = 15.0f;

  // Hooks the character touch into the town manager's touch routing.
  static void Install();
  static void __Reset();

  // The witch reward table, held by the town from its entry on.
  static constexpr const char* kWitchRewardTable = "Assets/Contents/Remote/ScriptDatas/TownMiniGameWitch";
  // The rows a catch picks from: the ones given here, else the town's
  // table. The pick is by weight.
  static std::vector<CTownWitchReward> WitchRewards();
  static void SetWitchRewards(std::vector<CTownWitchReward> rows) { s_witchRewards = std::move(rows); }
  // The reward floating up over the HUD from the witch's place; `onEnd`
  // runs when it has. Unset, it ends at once.
  using RewardShow = std::function<void(const PointInfo& reward, const glm::vec3& at, std::function<void()> onEnd)>;
  static void SetRewardShow(RewardShow show) { s_rewardShow = std::move(show); }
  static bool LastWitchSucceeded() { return s_retMiniGameWitch; }
  // The weights are shares of 100: a draw r of 0..100 takes the first row
  // whose weight is at least what is left of r; none takes row 0.
  static int RandPick(const std::vector<CTownWitchReward>& rows);
  static int RandPickFor(const std::vector<CTownWitchReward>& rows, int r);

  static void OnTouch(TownManager& town, platform::Component& object, const glm::vec3& point);
  static void OnRelease(TownManager& town, platform::Component& object);
  // The tutorial's meeting: always the favour ready popup.
  static void Tutorial_TouchedNPC(TownManager& town, TownNpc* npc, std::function<void()> callback);

 private:
  static void procPlayerMetNPC(TownManager& town, TownNpc& npc);
  static void playerMetFavorMissionNPC(TownManager& town, TownNpc& npc);
  static void playerMetCutsceneNPC(TownManager& town, TownNpc& npc);
  static platform::Routine co_playerMetCutsceneNPC(platform::Ref<TownManager> town, platform::Ref<TownNpc> npc);
  static platform::Routine co_touchWitch(platform::Ref<TownManager> town, glm::vec3 at);

  static inline std::vector<CTownWitchReward> s_witchRewards;
  static inline RewardShow s_rewardShow;
  static inline bool s_retMiniGameWitch = false;
};
