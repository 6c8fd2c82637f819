/*
 * Answers whether the passes, the exchange event and the everyday event are open, and whether the
 * season pass and exchange announcements are due. The entries need the game object to exist and
 * answer false without it; they then hand the player's records and the current UTC time to
 * event_rules, which holds the tests. The two announcement entries also go through TakeDaily,
 * which writes a stamp, so they are not plain queries.
 */
#include "shop/event_entries.h"

#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "shop/clothes_pass.h"
#include "shop/event_rules.h"

namespace {

PomeloGame* Game() { return PomeloGame::__IsExist() ? PomeloGame::FW() : nullptr; }
int Stage() { return PomeloGame::MyUserInfo().MatchStage; }

// Due from the saved stamp on; a due answer moves the stamp to the next
// game-day change at once, so the announcement shows once a day.
bool TakeDaily(bool open, PomeloGame::DailyStamp which) {
  PomeloGame* game = Game();
  if (game == nullptr) return false;
  // A closed event returns here with its stamp untouched, so its announcement can still show if
  // the event opens later that day.
  if (!event_rules::DailyDue(open, game->TodayStamp(which), CPomeloHelper::UtcNow())) return false;
  game->SetTodayStamp(which, PomeloGame::MyUserInfo().ChangeDateStamp);
  return true;
}

}  // namespace

bool PomeloSeasonPassUI::__IsOpenSeasonPassUI() {
  if (Game() == nullptr) return false;
  const CSeasonPassInfo& pass = PomeloGame::SeasonPassInfo();
  return event_rules::EventOpen(pass.m_uid, pass.m_endStamp, Stage(), CPomeloHelper::UtcNow());
}

bool PomeloSeasonPassUI::__IsOpenClothesPassUI() {
  if (Game() == nullptr) return false;
  const CClothesPassInfo& pass = PomeloGame::ClothesPassInfo();
  return event_rules::EventOpen(pass.m_groupID, pass.m_endStamp, Stage(), CPomeloHelper::UtcNow());
}

// Ask once per showing: a true answer uses up the announcement, and further calls get false until
// the new stamp is reached.
bool PomeloSeasonPassUI::__IsOpenGuideUI() {
  return TakeDaily(__IsOpenSeasonPassUI(), PomeloGame::DailyStamp::SeasonPassEventGuide);
}

bool PomeloExchangeEventUI::__IsOpenExchangeEven() {
  if (Game() == nullptr) return false;
  const CExchangeEventInfo& info = PomeloGame::GetExchangeEventInfo();
  return event_rules::EventOpen(info.m_groupID, info.m_endStamp, Stage(), CPomeloHelper::UtcNow());
}

bool PomeloExchangeEventUI::__IsOpenExchangeEventPopupUI() {
  return TakeDaily(__IsOpenExchangeEven(), PomeloGame::DailyStamp::ExchangeEvent);
}

bool PomeloEverydayEventUI::__IsOpenUI() {
  return Game() != nullptr &&
         event_rules::EverydayOpen(PomeloGame::GetEverydayEventScheduleInfo(), CPomeloHelper::UtcNow());
}

bool PomeloEverydayEventUI::HasReward() {
  return Game() != nullptr &&
         event_rules::EverydayHasReward(PomeloGame::GetEverydayEventScheduleInfo(), CPomeloHelper::UtcNow());
}
