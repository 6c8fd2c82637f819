#pragma once
// Where the protocol's mission lists and mail go. The mission component
// and the town's mail manager stand above the protocol and the offline
// server, so they register themselves here while they live; the protocol
// holds the mails itself, since the mailbox screen reads them when no town
// is loaded.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/mission_table.h"
#include "game/shell/user_enums.h"
#include "game/shell/user_state_records.h"
#include "platform/object/object.h"
#include "platform/object/ref.h"

// The mission component hears every mission call of the protocol and of the
// offline server while it lives.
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

// The protocol's side of the mission calls: each goes to the mission
// component when one lives, and is dropped otherwise (the next login hands
// the lists again).
struct ProtocolMissions {
  void MakeDaily(const std::vector<CPomeloMissionInfo>& list) const {
    if (IMissionListSink* sink = IMissionListSink::Current()) sink->MakeDaily(list);
  }
  void MakeWeek(const std::vector<CPomeloMissionInfo>& list) const {
    if (IMissionListSink* sink = IMissionListSink::Current()) sink->MakeWeek(list);
  }
  void MakeAchievement(const std::vector<CPomeloMissionInfo>& list) const {
    if (IMissionListSink* sink = IMissionListSink::Current()) sink->MakeAchievement(list);
  }
  // Only the one known kind, "Roulette", reaches the component (the login
  // parser skips the others).
  void MakeEventDaily(const std::map<std::string, std::vector<CPomeloMissionInfo>>& map) const {
    IMissionListSink* sink = IMissionListSink::Current();
    if (sink == nullptr) return;
    std::map<PomeloMissionEventType, std::vector<CPomeloMissionInfo>> byType;
    if (const auto it = map.find("Roulette"); it != map.end()) byType.emplace(PomeloMissionEventType::Roulette, it->second);
    sink->MakeEventDaily(byType);
  }
  void ResetDaily() const {
    if (IMissionListSink* sink = IMissionListSink::Current()) sink->ResetDaily();
  }
  void ResetWeek() const {
    if (IMissionListSink* sink = IMissionListSink::Current()) sink->ResetWeek();
  }
  void ResetAllEventDaily() const {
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
struct ProtocolMailHolder {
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

  // The process's one holder.
  static ProtocolMailHolder& Inst();
  static void __Reset();

 private:
  platform::Ref<platform::Component> m_sink;
};
