#include "social/club_event/club_event_popups.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/loc_args.h"
#include "game/boot/town_logic.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/town_game.h"
#include "platform/text/enum_traits.h"
#include "social/club/club_manager.h"

using E = PomeloREQError;

namespace {

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Runs `onClose` once, however often the box reports.
std::function<void()> Once(std::function<void()> onClose) {
  auto left = std::make_shared<std::function<void()>>(std::move(onClose));
  return [left] {
    if (!*left) return;
    auto run = std::move(*left);
    *left = nullptr;
    run();
  };
}

}  // namespace

void PomeloClubEventUI::OpenClubEventTipUI(std::function<void()> onClose) {
  const ClubEventRankCondition cond = PomeloGame::MyClubEventScheduleInfo().m_cond;
  const std::function<void()> done = Once(std::move(onClose));
  MsgBox::Builder()
      .SetMessage("#ID_CLUB_EVENT_RANK_COND_DESC_" + Upper(platform::EnumToString(cond)))
      .SetActions({VoidDelegate<>([done] { done(); })})
      .Build();
}

void PomeloClubEventUI::OpenClubEventRankUI(std::function<void()> onOpened, std::function<void()> onClose) {
  const std::uint32_t mine = PomeloGame::MyClubInfo().ClubID;
  int rank = 0;
  for (const CClubEventRankInfo& r : PomeloGame::MyClubEventInfo().m_rankInfos) {
    if (r.m_clubID == mine) rank = r.m_rank;
  }
  const std::function<void()> done = Once(std::move(onClose));
  MsgBox::Builder()
      .SetMessage("#ID_CLUB_EVENT_RANK_POPUP", LocArgs{LocValue(rank > 0 ? std::to_string(rank) : std::string("-"))})
      .SetActions({VoidDelegate<>([done] { done(); })})
      .Build();
  if (onOpened) onOpened();
}

void PomeloClubEventUI::OpenClubEventRankRewardUI(std::function<void()> onClose) {
  const std::function<void()> done = Once(std::move(onClose));
  MsgBox::Builder().SetMessage("#ID_CLUB_EVENT_REWARD_TABLE").SetActions({VoidDelegate<>([done] { done(); })}).Build();
}

void PomeloClubEventUI::RunRewardFlow(std::function<void()> onClose) {
  const std::function<void()> done = Once(std::move(onClose));
  if (!ClubManager::IsExist()) {
    done();
    return;
  }
  ClubManager::Ext()->ReqGetClubEventRankReward([done](ClubEventRankType type, E e) {
    if (e != E::NONE) {
      done();
      return;
    }
    OpenClubEventRankUI(
        [type] {
          if (type != ClubEventRankType::COUNT && ClubManager::IsExist()) ClubManager::Ext()->OpenClubEventRewardUI(type);
        },
        done);
  });
}

// A step another owner already installed (a test's, say) is left as it is.
void PomeloClubEventUI::InstallEnterTownSteps() {
  using Step = CEnterTownSequence::Step;
  const auto install = [](Step step, CEnterTownSequence::Hook hook) {
    if (CEnterTownSequence::HookOf(step) == nullptr) CEnterTownSequence::SetHook(step, std::move(hook));
  };
  const auto manager = [] { return ClubManager::IsExist() ? ClubManager::Ext() : nullptr; };
  install(Step::ClubEventTip, {[manager] {
                                                     ClubManager* m = manager();
                                                     return m != nullptr && m->IsOpenEventTip();
                                                   },
                                                   [](std::function<void()> closed) { OpenClubEventTipUI(closed); }});
  install(Step::ClubEventRankReward,
                              {[manager] {
                                 ClubManager* m = manager();
                                 return m != nullptr && TownGame::District == TownDistrictID::School &&
                                        m->IsOpenEventRankReward();
                               },
                               [](std::function<void()> closed) { RunRewardFlow(closed); }});
  install(Step::ClubEventRank, {[manager] {
                                                      ClubManager* m = manager();
                                                      return m != nullptr && m->IsOpenEventRank();
                                                    },
                                                    [](std::function<void()> closed) {
                                                      OpenClubEventRankUI(nullptr, closed);
                                                    }});
}
