#pragma once
// STAND-IN until the mission component lands: a recorder in its place,
// holding every call the protocol makes. `Managers()` (protocol_game_root.h)
// is the only way in; when the component lands, point it there and delete
// this file.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/mission_table.h"
#include "game/shell/user_enums.h"
#include "game/shell/user_state_records.h"
#include "platform/object/object.h"
#include "platform/object/ref.h"
#include "platform/text/stamp.h"

// The mission component, when there is one, hears every mission call of
// the protocol and of the offline server: it stands above both, so it
// registers itself here while it lives (and the recorders below keep
// recording for the tests of the layers beneath it).
class IMissionListSink {
 public:
  virtual ~IMissionListSink() = default;
  virtual void MakeDaily(const std::vector<CPomeloMissionInfo>& list) = 0;
  virtual void MakeWeek(const std::vector<CPomeloMissionInfo>& list) = 0;
  virtual void MakeAchievement(const std::vector<CPomeloMissionInfo>& list) = 0;
  virtual void MakeEventDaily(const std::map<PomeloMissionEventType, std::vector<CPomeloMissionInfo>>& lists) = 0;
  virtual void ResetDaily() = 0;
  virtual void ResetWeek() = 0;
  virtual void ResetAllEventDaily() = 0;

  // None while no mission component lives. The component sets itself when
  // it is created and clears the slot when it goes.
  static IMissionListSink*& Current() {
    static IMissionListSink* current = nullptr;
    return current;
  }
};

struct PendingPomeloMission {
  std::optional<std::vector<CPomeloMissionInfo>> daily, week, achievement;
  std::optional<std::map<std::string, std::vector<CPomeloMissionInfo>>> eventDaily;
  int resetDaily = 0, resetWeek = 0, resetAllEventDaily = 0;
  void MakeDaily(std::vector<CPomeloMissionInfo> list) {
    if (IMissionListSink* sink = IMissionListSink::Current()) sink->MakeDaily(list);
    if (!list.empty()) daily = std::move(list);
  }
  void MakeWeek(std::vector<CPomeloMissionInfo> list) {
    if (IMissionListSink* sink = IMissionListSink::Current()) sink->MakeWeek(list);
    if (!list.empty()) week = std::move(list);
  }
  void MakeAchievement(std::vector<CPomeloMissionInfo> list) {
    if (IMissionListSink* sink = IMissionListSink::Current()) sink->MakeAchievement(list);
    if (!list.empty()) achievement = std::move(list);
  }
  // Only the one known kind, "Roulette", reaches here (the login parser
  // skips the others).
  void MakeEventDaily(std::map<std::string, std::vector<CPomeloMissionInfo>> map) {
    if (IMissionListSink* sink = IMissionListSink::Current()) {
      std::map<PomeloMissionEventType, std::vector<CPomeloMissionInfo>> byType;
      if (const auto it = map.find("Roulette"); it != map.end()) byType.emplace(PomeloMissionEventType::Roulette, it->second);
      sink->MakeEventDaily(byType);
    }
    if (!map.empty()) eventDaily = std::move(map);
  }
  void ResetDaily() {
    ++resetDaily;
    if (IMissionListSink* sink = IMissionListSink::Current()) sink->ResetDaily();
  }
  void ResetWeek() {
    ++resetWeek;
    if (IMissionListSink* sink = IMissionListSink::Current()) sink->ResetWeek();
  }
  void ResetAllEventDaily() {
    ++resetAllEventDaily;
    if (IMissionListSink* sink = IMissionListSink::Current()) sink->ResetAllEventDaily();
  }
};

// Where the town's mail manager hears every list the protocol hands, while
// the town is loaded; it is told of empty lists too.
class IProtocolMailBox {
 public:
  virtual ~IProtocolMailBox() = default;
  virtual void SetMail(std::map<std::uint32_t, CMailInfo> box) = 0;
};

// The mails as the protocol last handed them: an empty box is ignored, any
// other replaces the held mails. The offline server keeps its mail here, so
// the town's manager gets a copy of each list and never this store.
struct PendingTownMailManager {
  std::map<std::uint32_t, CMailInfo> mails;
  int setCalls = 0;
  void SetMail(std::map<std::uint32_t, CMailInfo> box) {
    ++setCalls;
    if (auto* sink = dynamic_cast<IProtocolMailBox*>(m_sink.Get())) sink->SetMail(box);
    if (!box.empty()) mails = std::move(box);
  }
  // Held weakly: a manager that goes stops hearing without being told.
  void SetSink(platform::Component& sink) { m_sink = platform::Ref<platform::Component>(&sink); }
  void ClearSink(const platform::Component& sink) {
    if (m_sink.Get() == &sink) m_sink = platform::Ref<platform::Component>();
  }

 private:
  platform::Ref<platform::Component> m_sink;
};

// The components the protocol calls that are not in the tree yet.
struct PendingManagers {
  static PendingManagers& Inst();
  static void __Reset();

  PendingPomeloMission PomeloMission;
  PendingTownMailManager TownMailManager;
};
