#pragma once
// The town's news: pieces of news (issues) queued by kind, and the
// scheduler that shows them one card at a time whenever the town is free
// for news (`IsTownNews`), pausing while it is not. A second issue with the
// identity of one still queued cancels both: a witch that leaves before her
// arrival was shown leaves no card at all.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "framework/app/resources/opal_res_group_manager.h"
#include "framework/foundation/delegates.h"
#include "framework/foundation/lists.h"
#include "game/shell/user_enums.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "town/world/town_state_flag.h"

enum class IssueType : std::int32_t { TOWNBOX = 0, FAVOR = 1, WITCH = 2, CRAFT = 3 };
struct IssueTypeLayout {
  static constexpr std::int32_t LAST = 3;
  static constexpr std::int32_t COUNT = 4;
};

class CTownIssue {
 public:
  virtual ~CTownIssue() = default;
  virtual IssueType GetIssueType() const = 0;
  virtual std::uint32_t GetID() const = 0;
  virtual bool IsCondition() const = 0;
};

class CTownIssueTownBox final : public CTownIssue {
 public:
  explicit CTownIssueTownBox(std::uint32_t uid) : chapterUID(uid) {}
  IssueType GetIssueType() const override { return IssueType::TOWNBOX; }
  std::uint32_t GetID() const override { return chapterUID; }
  bool IsCondition() const override { return true; }
  std::uint32_t chapterUID;
};

// A character that came (`IsIN`) or went.
class CTownIssueCharacter : public CTownIssue {
 public:
  CTownIssueCharacter(NPCKind kind, bool isIN) : NPCkind(kind), IsIN(isIN) {}
  std::uint32_t GetID() const override { return static_cast<std::uint32_t>(NPCkind); }
  bool IsCondition() const override { return true; }
  NPCKind NPCkind;
  bool IsIN;
};

class CTownIssueFavor final : public CTownIssueCharacter {
 public:
  using CTownIssueCharacter::CTownIssueCharacter;
  IssueType GetIssueType() const override { return IssueType::FAVOR; }
};

class CTownIssueWitch final : public CTownIssueCharacter {
 public:
  using CTownIssueCharacter::CTownIssueCharacter;
  IssueType GetIssueType() const override { return IssueType::WITCH; }
};

class CTownIssueCraft final : public CTownIssue {
 public:
  explicit CTownIssueCraft(std::uint32_t slotUID) : SlotUID(slotUID) {}
  IssueType GetIssueType() const override { return IssueType::CRAFT; }
  std::uint32_t GetID() const override { return SlotUID; }
  bool IsCondition() const override { return true; }
  std::uint32_t SlotUID;
};

class CTownIssueUI;

class TownNewsManager final : public OpalSingletonBehaviour<TownNewsManager> {
 public:
  enum newsState : std::int32_t { HAS_TOWNBOX = 0, HAS_FAVOR = 1, HAS_WITCH = 2, HAS_FACTORY = 3 };
  struct IssueTypeFlagLayout {
    static constexpr std::int32_t HAS_MASK = 15;
  };
  static constexpr float m_cycleSec = 1.0f;

  void InitNews();
  void AddIssue(std::shared_ptr<CTownIssue> newIssue);
  void CancelNews();
  void onChangedTownState(TownStateWord flags);

  bool IsOn() const { return m_isOn; }
  bool IsRunning() const { return !m_schCO.IsDone(); }
  std::int32_t HasFlags() const { return m_hasflags; }
  std::size_t QueuedCount(IssueType type) const { return m_issueTBL[index(type)].size(); }
  // Whether a card of that type and identity waits in the queue.
  bool IsQueued(IssueType type, std::uint32_t id) const;
  CTownIssueUI* CurrentCard() const;
  CTownIssueUI* LoadedCard(IssueType type) const;

 protected:
  void initialize() override;
  void onDestroy() override;

 private:
  static std::size_t index(IssueType type) { return static_cast<std::size_t>(type); }
  bool isFreeForNews() const;
  void startScheduler();
  void stopScheduler();
  platform::Routine co_scheduler();
  platform::Routine co_loadCard(std::size_t type);
  bool isCurrentClosed() const;
  // Removes the queued issue at `at` (the last takes its place) and clears
  // the type's bit when its queue empties.
  void delAt(std::size_t type, std::size_t at);

  bool m_isOn = false;
  std::int32_t m_hasflags = 0;
  std::shared_ptr<IOpalResourceLoader> m_resLoder;
  platform::Ref<CTownIssueUI> m_curIssueUI;
  platform::RoutineHandle m_schCO;
  std::array<CDeList<std::shared_ptr<CTownIssue>>, IssueTypeLayout::COUNT> m_issueTBL;
  std::array<platform::Ref<CTownIssueUI>, IssueTypeLayout::COUNT> m_issueUITBL;
  VoidDelegate<TownStateWord> m_onChangedState;
  bool m_subscribed = false;
};
