#pragma once
// The missions popup of the town: daily, weekly and achievement missions,
// one kind per tab, each a virtual list of rows (ready to take, then in
// progress, then rewarded). A row takes its own reward; the take-all
// button takes every ready mission of the visible tab. Every take is one
// protocol operation; only its success changes rows, tracker and red dots.
//
// The three tabs and their lists share one class each (`TownMissionTab_UICtrl`,
// `MissionScrollControl`, `MissionScrollPieceCtrl`); a tab's kind says which
// tracker it shows, which operation takes its rewards and which activity a
// success tells the mission conditions.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/delegates.h"
#include "framework/foundation/opal_async.h"
#include "game/shell/user_state_records.h"
#include "net/protocol/pomelo_req_error.h"
#include "platform/anim/playable_director.h"
#include "platform/core/listeners.h"
#include "platform/object/reflection.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "progression/missions/pomelo_mission.h"
#include "ui/common/multi_reward.h"
#include "ui/common/popup_stack.h"
#include "ui/lists/fixed_rows.h"

// A list keys its rows by mission: the same uid is the same row, so a
// refresh moves it instead of making it anew.
inline bool operator==(const CPomeloMissionDetail& a, const CPomeloMissionDetail& b) { return a.m_uid == b.m_uid; }

class TownMission_UICtrl;
class TownMissionTab_UICtrl;

// What a mission row reports to and draws from: the screen that lists it
// (a tab of the missions popup, or the roulette event's mission panel),
// each with icon atlases of its own.
class IMissionRowHost {
 public:
  virtual ~IMissionRowHost() = default;
  // The single reward of a row in state Reward.
  virtual void OnReward(const CPomeloMissionDetail& detail) = 0;
  virtual const platform::SpriteAtlas* RowPointAtlas() const = 0;
  virtual const platform::SpriteAtlas* RowItemAtlas(const std::string& address) const = 0;
};

// What one take of mission rewards answered.
struct CMissionTakeAnswer {
  bool answered = false;
  PomeloREQError error = PomeloREQError::Unknown;
  std::vector<CPomeloMissionInfo> nextLevels;  // achievements only
  // Answered without an error, to a screen still waiting for it.
  bool granted = false;
};

// Sends the take of `uids` by the kind's operation and ends when it has
// answered into `*answer`, or when it ended without answering.
platform::Routine RequestMissionRewards(PomeloMissionKind kind, std::vector<std::uint32_t> uids,
                                        std::shared_ptr<CMissionTakeAnswer> answer);

// The take as a mission screen runs it: behind the busy indicator while
// the screen's `requesting` is set (the screen clears it, and hides the
// indicator, when it goes). A failed take shows its error box; a good one
// sets `answer->granted`. `requesting` belongs to the screen running this.
platform::Routine TakeMissionRewards(PomeloMissionKind kind, std::vector<std::uint32_t> uids,
                                     std::shared_ptr<CMissionTakeAnswer> answer, bool& requesting);

// The tracker's detector of the mission `uid`; none when it has none.
CPomeloMissionAnalyzer::DetectorPtr DetectorOf(const CPomeloMissionAnalyzer& tracker, std::uint32_t uid);

// What one taken mission pays, added to the reward popup.
void AddMissionRewards(PomeloMultiReward_UICtrl& popup, const CPomeloMissionDetail& detail);

// The icon atlases of the mission rewards a mission screen shows: each
// taken once, kept while the screen is open, let go when it closes.
class CMissionRewardAtlases {
 public:
  // Takes the atlases of the reward table's rewards not taken yet; the
  // chain loads them.
  std::shared_ptr<IAsyncChain> TakeAll();
  const platform::SpriteAtlas* Point() const { return m_point ? m_point->Atlas() : nullptr; }
  const platform::SpriteAtlas* Item(const std::string& address) const;
  std::size_t ItemCount() const { return m_items.size(); }
  bool HasPoint() const { return m_point != nullptr; }
  void Release() {
    m_items.clear();
    m_point.reset();
  }

 private:
  std::shared_ptr<CRewardAtlasLease> m_point;
  std::map<std::string, std::shared_ptr<CRewardAtlasLease>> m_items;
};

// One reward icon slot of a row: its object is the slot's panel.
class MissionPieceIcon_UICtrl : public platform::Component {
 public:
  platform::Ref<platform::Image> m_iconImg;
  platform::Ref<platform::Text> m_countText;
  FIELDS(m_iconImg, m_countText)
};

class MissionScrollPieceCtrl : public FixedSizePieceCtrl<CPomeloMissionDetail> {
 public:
  enum class State : std::int32_t { Ing = 0, Reward = 1, Complete = 2 };

  platform::Ref<platform::Text> m_nameText;
  platform::Ref<platform::Text> m_countText;
  platform::Ref<platform::Button> m_rewardBtn;
  platform::Ref<platform::GameObject> m_rewardInactiveBG;
  platform::Ref<platform::GameObject> m_rewardActiveBG;
  platform::Ref<platform::GameObject> m_rewardCompleteBG;
  std::vector<platform::Ref<MissionPieceIcon_UICtrl>> m_icons;
  FIELDS(m_nameText, m_countText, m_rewardBtn, m_rewardInactiveBG, m_rewardActiveBG, m_rewardCompleteBG, m_icons)

  void SetParentUI(IMissionRowHost* host) { m_parentUI = host; }
  State CurrentState() const { return m_state; }
  // " (cur/goal) ", the count not capped at the goal.
  static std::string CountText(int cur, int goal);
  static State StateOf(const CPomeloMissionDetail& detail);
  void onClicked();

 protected:
  void Awake() override;
  void onSetupData() override;
  void onUpdateData() override { updateUI(); }
  void onRelease() override;

 private:
  void updateUI();
  void setIcons(const CPomeloMissionDetail& detail);
  // The row's mission as the tracker holds it now (the list's copy may be
  // older); none when its detector is gone.
  const CPomeloMissionDetail* current() const;

  State m_state = State::Ing;
  platform::Ref<IMissionRowHost> m_parentUI;
  std::weak_ptr<CGoalAnalyzer::CDetector> m_watched;
  VoidDelegate<> m_onChangeValue;
};

// The list of a mission screen's rows; each row reports its reward to the
// screen that hosts the list.
class MissionScrollControl : public SimpleVerticalFixedScrollControl<CPomeloMissionDetail> {
 public:
  FIELDS(m_scrollView, m_piecePrefab, m_fixedSize, m_itemSpacing, m_viewportGap, m_scrollSpeedSec)
  void SetParentUI(IMissionRowHost* host) { m_parentUI = host; }

 protected:
  void setupPiece(Piece* piece) override;

 private:
  platform::Ref<IMissionRowHost> m_parentUI;
};

class TownMissionTab_UICtrl : public OpalComponent, public IMissionRowHost {
 public:
  platform::Ref<MissionScrollControl> m_scroll;
  FIELDS(m_scroll)

  virtual PomeloMissionKind Kind() const = 0;
  void Init(TownMission_UICtrl* popup);
  void SetActiveUI(bool active);
  void OnReward(const CPomeloMissionDetail& detail) override;
  const platform::SpriteAtlas* RowPointAtlas() const override;
  const platform::SpriteAtlas* RowItemAtlas(const std::string& address) const override;
  void onRewardAll();
  CPomeloMissionAnalyzer* Tracker() const;
  // The tracker's details: ready, then in progress, then rewarded.
  std::shared_ptr<const std::vector<CPomeloMissionDetail>> getDetails() const;
  static void _sort(std::vector<CPomeloMissionDetail>& details);
  TownMission_UICtrl* Popup() const { return m_parentUI.Get(); }

 protected:
  void enable() override;
  void disable() override;

 private:
  platform::Routine takeReward(std::vector<std::uint32_t> uids, std::vector<CPomeloMissionAnalyzer::DetectorPtr> taken);
  void afterReward(const std::vector<CPomeloMissionAnalyzer::DetectorPtr>& taken,
                   const std::vector<CPomeloMissionInfo>& nextLevels, bool single);
  void onChangedGoal();
  void refresh();

  platform::Ref<TownMission_UICtrl> m_parentUI;
  VoidDelegate<> m_onRewardAll;
  VoidDelegate<int, bool> m_onChangedGoal;
  const CPomeloMissionAnalyzer* m_subscribedTo = nullptr;
  bool m_requesting = false;
};

class TownDaily_UICtrl final : public TownMissionTab_UICtrl {
 public:
  PomeloMissionKind Kind() const override { return PomeloMissionKind::Daily; }
};
class TownWeek_UICtrl final : public TownMissionTab_UICtrl {
 public:
  PomeloMissionKind Kind() const override { return PomeloMissionKind::Week; }
};
class TownAchievement_UICtrl final : public TownMissionTab_UICtrl {
 public:
  PomeloMissionKind Kind() const override { return PomeloMissionKind::Achievement; }
};

class TownMission_UICtrl : public PomeloPopupUIOpalComponent {
 public:
  enum class TabType : std::int32_t { Daily = 0, Week = 1, Achievement = 2 };
  static constexpr const char* kTemplate = "Assets/Contents/Remote/UI/Mission/PF_MissionPopup";

  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Button> m_rewardAllBtn;
  platform::Ref<platform::GameObject> m_rewardAllActiveBG;
  platform::Ref<platform::GameObject> m_rewardAllInactiveBG;
  platform::Ref<TownDaily_UICtrl> m_dailyUI;
  platform::Ref<TownWeek_UICtrl> m_weekUI;
  platform::Ref<TownAchievement_UICtrl> m_achievUI;
  platform::Ref<platform::Button> m_dailyTabBtn;
  platform::Ref<platform::Button> m_weekTabBtn;
  platform::Ref<platform::Button> m_achievementTabBtn;
  platform::Ref<platform::GameObject> m_dailyActiveBG;
  platform::Ref<platform::GameObject> m_dailyInactiveBG;
  platform::Ref<platform::GameObject> m_weekActiveBG;
  platform::Ref<platform::GameObject> m_weekInactiveBG;
  platform::Ref<platform::GameObject> m_achievementActiveBG;
  platform::Ref<platform::GameObject> m_achievementInactiveBG;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  platform::Ref<platform::GameObject> m_dailyMissionRedDot;
  platform::Ref<platform::GameObject> m_weekMissionRedDot;
  platform::Ref<platform::GameObject> m_achievementMissionRedDot;
  FIELDS(Unlink, m_closeBtn, m_rewardAllBtn, m_rewardAllActiveBG, m_rewardAllInactiveBG, m_dailyUI,
         m_weekUI, m_achievUI, m_dailyTabBtn, m_weekTabBtn, m_achievementTabBtn, m_dailyActiveBG, m_dailyInactiveBG,
         m_weekActiveBG, m_weekInactiveBG, m_achievementActiveBG, m_achievementInactiveBG, m_openPD, m_closePD,
         m_dailyMissionRedDot, m_weekMissionRedDot, m_achievementMissionRedDot)

  // Spawns the popup into the active scene (or under `parent`) and opens it
  // on the popup stack; false when there is no stack to open it on.
  static bool Open(platform::GameObject* parent);

  TabType Tab() const { return m_tab; }
  TownMissionTab_UICtrl* TabUI(TabType tab) const;
  void SetActiveRewardUI(bool isActive);
  bool IsRewardAllActive() const { return m_rewardAllActive; }
  void SetDailyMissionRewardRedDot();
  void SetWeekMissionRewardRedDot();
  void SetAchievementMissionRewardRedDot();
  void SetAllMissionRewardRedDot();
  void SetRedDot(PomeloMissionKind kind);

  VoidDelegate<> OnRewardAll;

  void onClickedClose() { CloseUI(); }
  void onClickedRewardAll();
  void onClickedTab(TabType tab);

  // Icon atlases every row draws from, loaded before the popup shows and
  // released once it has closed.
  static const platform::SpriteAtlas* PointAtlas();
  static const platform::SpriteAtlas* ItemAtlas(const std::string& address);
  static std::size_t ItemAtlasCount();

  platform::Routine PreOpenImpl() override;
  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;
  void PostCloseImpl() override;

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;
  // A popup that goes while open (its scene unloads) lets the atlases go
  // with it.
  void onDestroy() override { releaseAtlases(); }

 private:
  static void releaseAtlases();
  void changeTab();

  TabType m_tab = TabType::Daily;
  bool m_rewardAllActive = false;
  platform::ListenerList<>::Id m_dateListener = 0;

  static inline CMissionRewardAtlases s_atlases;
};

void RegisterMissionPopupTypes();
