/*
 * Adapts the tutorial, the club and the day screens to the narrow interfaces the town asks
 * through, converting enums, listeners and callbacks between the two sides. Apart from the
 * tutorial's listener bridges the adapters keep no state: they look up the managers at each call,
 * since a manager may be absent at that moment. InstallTownLinks builds the adapters and hands
 * them over, and their work happens later, when the town or the tutorial calls in. Where a
 * callback is awaited, a missing manager mostly means calling it at once, so that the waiting
 * sequence can go on.
 */
#include "app/town_links.h"

#include "app/town_story_links.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game/boot/boot_scene_loaders.h"
#include "game/boot/town_logic.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/town_game.h"
#include "platform/routine/scheduler.h"
#include "progression/daily/town_day_screens.h"
#include "shop/clothes_pass.h"
#include "social/club/club_manager.h"
#include "social/club_event/club_event_popups.h"
#include "story/tutorial/tutorial_mgr.h"
#include "town/npc/npc_manager.h"
#include "town/npc/npc_meeting.h"
#include "town/npc/town_npc.h"
#include "town/world/town_contracts.h"
#include "town/world/town_manager.h"
#include "town/world/town_tutorial_link.h"

namespace {

// One bridge per town listener: the tutorial keeps plain listener
// pointers, and a bridge lives exactly as long as its registration.
class CTutorialBridge final : public ITutorialEventListener {
 public:
  // The town listener is borrowed, not owned, so it has to outlive the bridge: it must be removed
  // before it is destroyed.
  explicit CTutorialBridge(ITownTutorialListener* town) : m_town(town) {}
  void OnPrePlay(TutorialID id) override { m_town->OnPrePlay(static_cast<std::int32_t>(id)); }
  void OnPlay(TutorialID id) override { m_town->OnPlay(static_cast<std::int32_t>(id)); }
  void OnClose(TutorialID id) override { m_town->OnClose(static_cast<std::int32_t>(id)); }
  ITownTutorialListener* Town() const { return m_town; }

 private:
  ITownTutorialListener* m_town;
};

// The casts between the town's enums and the tutorial's rely on equal numeric values. Nothing here
// checks that, so a value added or moved in one enum must be matched in the other.
class CTownTutorial final : public ITownTutorial {
 public:
  TownTutorialState GetState(TownTutorialID id) const override {
    return static_cast<TownTutorialState>(TutorialMgr::GetState(static_cast<TutorialID>(id)));
  }
  bool IsClear(TownTutorialID id) const override { return TutorialMgr::IsClear(static_cast<TutorialID>(id)); }
  bool IsPlaying() const override {
    return TutorialMgr::__IsExist() && TutorialMgr::FW()->CurrentID() != TutorialID::INVALID;
  }
  void Play(TownTutorialKind kind) override {
    // Without a tutorial manager the request is dropped, and the caller gets no sign of it.
    if (TutorialMgr::__IsExist()) TutorialMgr::FW()->Play(static_cast<TutorialKind>(kind));
  }
  void AddListener(ITownTutorialListener* listener) override {
    // Each bridge is allocated on its own, so its address stays valid when the vector grows; the
    // tutorial manager holds that raw pointer. A listener added twice gets two bridges, and one
    // removal takes away only the first.
    m_bridges.push_back(std::make_unique<CTutorialBridge>(listener));
    if (TutorialMgr::__IsExist()) TutorialMgr::FW()->AddListener(m_bridges.back().get());
  }
  void RemoveListener(ITownTutorialListener* listener) override {
    const auto it = std::find_if(m_bridges.begin(), m_bridges.end(),
                                 [listener](const auto& bridge) { return bridge->Town() == listener; });
    if (it == m_bridges.end()) return;
    // Detached before the erase, which destroys the bridge: the other order would leave the
    // manager with a dangling pointer.
    detach(**it);
    m_bridges.erase(it);
  }

 private:
  static void detach(CTutorialBridge& bridge) {
    if (TutorialMgr::__IsExist()) TutorialMgr::FW()->RemoveListener(&bridge);
  }
  std::vector<std::unique_ptr<CTutorialBridge>> m_bridges;
};

// The club as the School's entry meets it: the manager's reward ask and the
// club-event popups.
class CTownClub final : public ITownClub {
 public:
  bool HasClub() const override { return ClubManager::HasClub(); }
  bool IsOpenEventRankReward() const override {
    return ClubManager::IsExist() && ClubManager::Ext()->IsOpenEventRankReward();
  }
  // onEnd runs when there is no manager, when the request returns an error, or when the rank popup
  // closes. onOpened runs only if the popup opened, so a caller must not count on it.
  void ShowEventRankReward(std::function<void()> onOpened, std::function<void()> onEnd) override {
    // The popup may report its close more than once; the School waits for one.
    auto ended = std::make_shared<bool>(false);
    // The flag sits behind a shared pointer because this function is copied into the request's
    // callback and the popup; a plain bool would give each copy its own. It is set before onEnd
    // runs, so a close reported from within onEnd is ignored too.
    std::function<void()> end = [ended, onEnd = std::move(onEnd)] {
      if (*ended) return;
      *ended = true;
      if (onEnd) onEnd();
    };
    if (!ClubManager::IsExist()) {
      end();
      return;
    }
    ClubManager::Ext()->ReqGetClubEventRankReward(
        [onOpened = std::move(onOpened), end](ClubEventRankType type, PomeloREQError error) {
          if (error != PomeloREQError::NONE) {
            end();
            return;
          }
          PomeloClubEventUI::OpenClubEventRankUI(end, [onOpened, type] {
            if (onOpened) onOpened();
            // The reward popup opens after onOpened, once the rank popup is up, and is left out
            // when the type is COUNT. The manager is looked up again because the answer may come
            // after it has gone.
            if (type != ClubEventRankType::COUNT && ClubManager::IsExist()) {
              ClubManager::Ext()->OpenClubEventRewardUI(type);
            }
          });
        });
  }
};

// A day screen another system owns answers as its enter-town step does,
// read at each ask: the owners install their steps after the town's links.
CTownDayScreens::Hook FromEnterTownStep(CEnterTownSequence::Step step) {
  return {[step] {
            const CEnterTownSequence::Hook* hook = CEnterTownSequence::HookOf(step);
            // A missing hook means the screen is not due, while a hook without a condition means
            // it is.
            return hook != nullptr && (!hook->when || hook->when());
          },
          [step](std::function<void()> closed) {
            // The hook may be gone between the ask and the opening; closed is then called at once,
            // so the day's sequence does not wait for a screen that will not appear.
            if (const CEnterTownSequence::Hook* hook = CEnterTownSequence::HookOf(step)) {
              hook->open(std::move(closed));
            } else if (closed) {
              closed();
            }
          }};
}

// The current favour mission's character, as the tutorial's favour steps
// meet it: found in the district by its kind.
TownNpc* FavorNpc() {
  // Null outside the town as well as when no character is found, so each caller tests the result.
  if (!TownNPCManager::IsExist()) return nullptr;
  return TownNPCManager::Inst()->FindNpc(PomeloGame::MyFavorMissionInfo().m_kind);
}

// Each hook finds the character anew instead of keeping a pointer, as the character can leave with
// its district between two tutorial steps.
TownTutorialNpcHooks FavorNpcForTutorial() {
  TownTutorialNpcHooks hooks;
  hooks.favorNpc = []() -> std::optional<ITownTutorialServices::Npc> {
    TownNpc* npc = FavorNpc();
    if (npc == nullptr) return std::nullopt;
    const glm::vec3 at = npc->GetGameObject().WorldPosition();
    const platform::GameObject* balloon = npc->BalloonPosition();
    // A character without a balloon position gives its own position for both points.
    return ITownTutorialServices::Npc{at, balloon != nullptr ? balloon->WorldPosition() : at};
  };
  hooks.holdFavorNpc = [] {
    TownNpc* npc = FavorNpc();
    if (npc == nullptr) return;
    // The hold does not depend on the camera: without one the character still waits but is not
    // turned.
    npc->WaitingFor();
    if (const ITownCamera* camera = TownManager::TownCamera()) npc->LookAt(camera->CameraPosition());
  };
  hooks.touchFavorNpc = [](ITownTutorialServices::Done onReached) {
    TownNpc* npc = FavorNpc();
    // On false, onReached has been neither kept nor called, so the caller has to carry on by
    // itself; on true it belongs to the meeting.
    if (npc == nullptr || !TownManager::IsExist()) return false;
    TownNpcMeeting::Tutorial_TouchedNPC(*TownManager::Inst(), npc, std::move(onReached));
    return true;
  };
  return hooks;
}

}  // namespace

void InstallTownLinks() {
  TownContracts::SetTutorial(std::make_unique<CTownTutorial>());
  TownContracts::SetClub(std::make_unique<CTownClub>());
  auto dayScreens = std::make_unique<CTownDayScreens>();
  dayScreens->SetHook(TownDayScreen::ClubEventTip, FromEnterTownStep(CEnterTownSequence::Step::ClubEventTip));
  // The season pass's guide has no enter-town step: only a day change met
  // in the town shows it, once per game day while a pass runs.
  dayScreens->SetHook(TownDayScreen::SeasonPassGuide,
                      {[] { return PomeloSeasonPassUI::__IsOpenGuideUI(); },
                       [](std::function<void()> closed) {
                         // The routine below runs on the game root; when that is missing, the
                         // screen is reported closed straight away.
                         if (!PomeloGame::__IsExist()) {
                           if (closed) closed();
                           return;
                         }
                         platform::StartRoutine(*PomeloGame::FW(),
                                                PomeloSeasonPassUI::OpenEventPopupUI(VoidDelegate<>(std::move(closed))));
                       }});
  dayScreens->SetHook(TownDayScreen::ExchangeEvent, FromEnterTownStep(CEnterTownSequence::Step::ExchangeEvent));
  // Handed over after its hooks are set, since the move leaves the local pointer empty.
  TownContracts::SetDayScreens(std::move(dayScreens));
  ITownTutorialServices::Set(MakeTownTutorialServices(FavorNpcForTutorial()));
  InstallTownStoryLinks();
  // Gives nullopt both when the lookup fails and when it succeeds without an entry, which leaves
  // the choice of district to the town loader.
  TownGame::SetStartDistrictRule([](int stage) -> std::optional<TownGame::StartDistrict> {
    std::optional<TutorialMgr::CStartTownDistrictInfo> info;
    if (!TutorialMgr::TryGetStartTownDistrictInfo(stage, info) || !info) return std::nullopt;
    return TownGame::StartDistrict{info->District, glm::vec3(info->SpawnPos[0], info->SpawnPos[1], info->SpawnPos[2])};
  });
}
