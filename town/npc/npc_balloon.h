#pragma once
// Which balloons a character shows over its head: now and then a random
// line of its message table (only while the TEXT layer is shown), a line
// of its action table when its behaviour asks, an emotion icon, or,
// instead of all of these, the favour-mission mark.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "game/shell/user_enums.h"
#include "platform/input/system_language.h"
#include "platform/routine/routine.h"
#include "town/npc/balloon_manager.h"
#include "town/npc/npc_loc_loader.h"

class TownNPCBalloonBehaviour final : public OpalComponent {
 public:
  static constexpr float BalloonWaitMinTime = 10.0f;
  static constexpr float BalloonWaitMaxTime = 30.0f;
  static constexpr float WAIT_AUTO_BALLOON = 5.0f;
  static constexpr float WAIT_ACTION_BALLOON = 3.0f;

  // The user's nickname with every rich-text tag opener broken, so a name
  // cannot restyle the line it is put into.
  static std::string EscapeNickname(const std::string& nickname);
  // Every "<username>" replaced by the signed-in user's escaped nickname.
  static std::string ParsingCustomTags(const std::string& message);
  // The same written into `out`, which keeps its room: a line shown every
  // few seconds builds no new string once the longest has been shown.
  static void ParsingCustomTags(std::string_view message, std::string& out);

  void Init(NPCKind kind, platform::GameObject* balloonPos, bool hasFavorMission);
  void ShowAutoBalloon();
  void CloseAutoBalloon();
  // The end runs once the line has been shown; also when there is no line
  // or lines are not allowed now, so a caller waiting for it never stalls.
  void ShowActionBalloon(std::function<void()> onEnd);
  void CloseActionBalloon();
  void ShowEmotion(NPCEmotionType type);
  void CloseEmotion();
  void UpdateFMBalloon(bool hasFavorMission);
  void Lock() { m_locked = true; }
  void Unlock() { m_locked = false; }
  void OnVanish() { vanish(); }
  // Back to the state before its first `Init` (its character is pooled);
  // the lines it read stay while the language is the one they were read in.
  void ResetForReuse();
  // Reads the kind's lines ahead (a character made ahead of its arrival),
  // so its first `Init` finds them read.
  void ReadAhead(NPCKind kind);
  // Adds its line routines, made and not started (see
  // `TownNpc::AddRoutineRoom`).
  void AddRoutineRoom(std::vector<platform::Routine>& room);

  bool IsAvailableMsg() const;
  bool HasFavorMark() const { return m_FMBalloon.Get() != nullptr; }
  TownBalloonText* AutoBalloon() const { return m_autoBalloon.Get(); }
  TownBalloonText* ActionBalloon() const { return m_actionBalloon.Get(); }
  TownBalloonIcon* FavorBalloon() const { return m_FMBalloon.Get(); }
  TownBalloonNPCEmotion* EmotionBalloon() const { return m_emotionBalloon.Get(); }

 protected:
  void onDestroy() override { vanish(); }

 private:
  // Reads both tables once; `onAuto` hears when the auto lines are in (at
  // once when they were read before).
  void loadBalloonMsgTables(std::function<void()> onAuto);
  void onLoadedAutoMsg();
  void vanish();
  void attachFM();
  void releaseFM();
  platform::Routine co_autoMsg();
  platform::Routine co_actionMsg();
  template <class T>
  static void release(platform::Ref<T>& balloon);

  NPCKind m_kind = kNoNPCKind;
  platform::SystemLanguage m_linesLanguage = platform::SystemLanguage::Unknown;
  platform::Ref<platform::GameObject> m_balloonPos;
  std::uint32_t m_msgFlag = 0;
  std::vector<std::string> m_autoMsgs;
  platform::RoutineHandle m_autoMsgCO;
  platform::Ref<TownBalloonText> m_autoBalloon;
  int m_curAutoIndex = -1;
  std::vector<std::string> m_actionMsgs;
  // Room past a line's own length for the nicknames put into it.
  static constexpr std::size_t kNicknameRoom = 64;
  void roomForLines();
  std::string m_shownLine;  // the line being shown, tags replaced
  platform::RoutineHandle m_actionMsgCO;
  platform::Ref<TownBalloonText> m_actionBalloon;
  std::function<void()> m_onEndActionBalloon;
  int m_curActionIndex = -1;
  platform::Ref<TownBalloonIcon> m_FMBalloon;
  platform::Ref<TownBalloonNPCEmotion> m_emotionBalloon;
  bool m_locked = false;
};
