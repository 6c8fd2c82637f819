#pragma once
// The town's favour-mission hub: which characters in town carry the
// favour mark (told to the briefing state), the ready popup opened when the
// player meets the favour character, the weekly play stamp, the day
// change that hands the user another favour character (the ranking badges
// of the old mission are taken off, the mission is bound again and the
// change is told), and the mission's cut scenes: the character's weekly
// introduction (followed by the ranking reward of an earlier mission) and
// the reward scene after its stage was cleared. One play at a time.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "game/shell/favor_mission_contract.h"
#include "game/shell/user_enums.h"
#include "platform/routine/routine.h"

class FavorMissionMgr final : public OpalSingletonBehaviour<FavorMissionMgr> {
 public:
  enum class PlayType : std::int32_t { DEFAULT = 0, REWARD = 1 };
  static constexpr const char* _TABLE_ASSET = "Assets/Contents/Remote/ScriptDatas/FavorMissionTBL.asset";
  static constexpr const char* _STAGE_ASSET = "Assets/Contents/Remote/ScriptDatas/FavorMissionStageTBL.asset";
  static constexpr const char* LocalizingFolder = "Assets/Contents/Remote/Town/CutScene/Localization/FavorMission";
  static constexpr std::uint32_t kBadgeUIDs[5] = {60001, 60002, 60003, 60004, 60005};

  // Whether the weekly introduction may play: now is at or past the save
  // file's play stamp (a new file holds the minimum date).
  static bool IsAvailablePlay();

  NPCKind CurKind() const { return m_curKind; }
  const std::optional<CPersistentFavorMissionData>& CurMission() const { return m_curMission; }
  int TravelingNPCTotal() const { return static_cast<int>(m_travelingNPCs.size()); }
  void AddOnChangedNPC(const VoidDelegate<NPCKind, NPCKind>& l) { m_onChangedNPC += l; }
  void RemoveOnChangedNPC(const VoidDelegate<NPCKind, NPCKind>& l) { m_onChangedNPC -= l; }

  void InitFM();
  void ForceChangedDate();
  void RegisterTraverlingNPC(NPCKind kind, bool notify = true);
  void UnregisterTraverlingNPC(NPCKind kind, bool notify = true);
  // Opens the ready popup of the user's favour mission; `onGone` hears
  // whether a stage was started when the popup goes. False when no popup
  // could open (no mission bound, no opener), and `onGone` is not run.
  bool OpenReady(std::function<void(bool started)> onGone);
  bool IsDateChanging() const { return !m_dateCO.IsDone(); }

  // Plays `kind`'s introduction when no play runs and the user's mission is
  // bound and belongs to `kind`; else the town is put back as after a
  // cancelled play and `onEnd` is dropped. `onEnd` runs once the ranking
  // reward step after the introduction has ended.
  void Play(NPCKind kind, std::function<void()> onEnd = {});
  // Plays the reward scene of the mission the town state carries back from
  // its cleared stage, which is marked cleared at once.
  void PlayReward(std::function<void()> onFinishedReward = {});
  // The cut scene's end: unloads it and puts the town back. Nothing
  // without a play.
  void Close();
  bool IsPlaying() const { return m_curMission.has_value(); }
  PlayType CurPlayType() const { return m_playType; }
  // The texts of the cut scene being played; none until they have loaded.
  const std::map<std::string, std::string>* Datas() const {
    return m_localizedDatas ? &*m_localizedDatas : nullptr;
  }

 protected:
  void disable() override;
  void onDestroy() override;

 private:
  void onPreChangeDate();
  void onChangedDate();
  platform::Routine co_procChangedDate();
  platform::Routine co_play(PlayType type);
  platform::Routine co_unloadScene(std::string scene);
  platform::Routine co_procEndDefault();
  void afterUnload();
  void procEndReward();
  void procCancel();
  // A play whose scene never loaded: ends it as a refused one (a reward
  // still runs its end).
  void abandonPlay();
  void lockInput();
  void unlockInput();

  NPCKind m_curKind = kNoNPCKind;
  std::optional<CPersistentFavorMissionData> m_curMission;
  std::optional<std::map<std::string, std::string>> m_localizedDatas;
  std::function<void()> m_onEnd;
  std::function<void()> m_onEndReward;
  PlayType m_playType = PlayType::DEFAULT;
  NPCKind m_oldNPC = kNoNPCKind;
  VoidDelegate<NPCKind, NPCKind> m_onChangedNPC;
  std::set<NPCKind> m_travelingNPCs;
  VoidDelegate<> m_preChange;
  VoidDelegate<> m_postChange;
  bool m_subscribed = false;
  platform::RoutineHandle m_dateCO;
  bool m_inputLocked = false;
  bool m_closing = false;
};
