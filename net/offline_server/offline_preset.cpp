// The new-account preset: what a new, re-versioned or nameless database
// becomes.
#include <algorithm>

#include "net/offline_server/pomelo_protocol_with_dummy.h"

namespace {

constexpr std::uint32_t kStartGold = 3000;
constexpr std::uint32_t kStartClay = 100;
constexpr std::uint32_t kStartBoosters = 3;

std::vector<std::uint32_t> PresetItems() {
  std::vector<std::uint32_t> items{201, 202, 203, 119};
  // Sixteen uids from 10000 to 25000, then eight from 27000 to 34000. The gap at 26000 matches an
  // empty furniture position in kPresetFurniture.
  for (std::uint32_t uid = 10000; uid <= 25000; uid += 1000) items.push_back(uid);
  for (std::uint32_t uid = 27000; uid <= 34000; uid += 1000) items.push_back(uid);
  items.insert(items.end(),
               {36000, 37000, 14001, 20001, 23001, 24001, 25001, 27001, 28001, 36001, 37001, 1001, 2001, 3001});
  return items;
}

// By furniture position, FURNITURE_POS_1 first; 0 is an empty position.
constexpr std::array<std::uint32_t, kFurniturePositionCount> kPresetFurniture{
    10000, 11000, 12000, 13000, 14001, 15000, 16000, 17000, 18000, 19000, 20001, 21000, 22000, 23001, 24001, 25001,
    0,     27001, 28001, 29000, 30000, 31000, 32000, 33000, 34000, 0,     36001, 37001, 38000, 39000, 40000};

// ASSISTANT_POMELO .. ASSISTANT_KESTI.
constexpr std::array<std::uint32_t, kAssistantCount> kPresetAssistants{1001, 2001, 3001, 0, 0};

// The array sizes come from the record's own limits, so one value too many fails to compile, while
// one too few leaves a 0 at the end.
constexpr std::array<std::uint32_t, CDummyUserWitchInfo_DB::_MAX_STAGE> kPresetWitchStages{1, 2, 3, 4, 11};
// The shop uids a new account is offered. PurchaseWitchWorld sells only what the record's m_shops
// holds, so this list decides what can be bought at first.
constexpr std::array<std::uint32_t, CDummyUserWitchInfo_DB::_MAX_SHOP> kPresetWitchShop{25001, 25007, 25008,
                                                                                        25013, 25018, 25021};

void SetPoint(CDummyUserInfo_DB& user, PointKind kind, std::uint32_t amount) { user.Point(kind) = amount; }

CDummyUserInfo_DB PresetUser(const PomeloSharedData& shared) {
  CDummyUserInfo_DB user;
  user.Nickname = CPomeloProtocolWithDummy::kDefaultNickname;
  user.ChapterID = 0;
  user.FreeRubyPoint = 0;
  // Limits come from the shared data, so a new account starts full by whatever the current
  // settings say; gold, clay and boosters start from the fixed amounts above.
  user.RemainWitchCount = shared.MAX_MINI_GAME_WITCH;
  SetPoint(user, PointKind::HEART, shared.MAX_HEART);
  SetPoint(user, PointKind::MAGIC_SPHERE, shared.MAX_MAGIC_SPHERES);
  SetPoint(user, PointKind::FAVOR_MISSION, shared.MAX_POINT_FM);
  SetPoint(user, PointKind::GOLD, kStartGold);
  // Only the first three clays get a starting amount; the missions also count CLAY_4 and CLAY_5,
  // which are not set here.
  for (const PointKind clay : {PointKind::CLAY_1, PointKind::CLAY_2, PointKind::CLAY_3})
    SetPoint(user, clay, kStartClay);
  for (const PointKind booster :
       {PointKind::BOOSTER_AIRPLANE, PointKind::BOOSTER_BOMB_MISSILE, PointKind::BOOSTER_MIRROR_BALL,
        PointKind::BOOSTER_SWAP, PointKind::BOOSTER_ONE_HIT}) {
    SetPoint(user, booster, kStartBoosters);
  }
  user.Items = PresetItems();
  // The equipped uids 201 and 119 are also in PresetItems. Keep the two in step, or a new account
  // would wear something it does not own.
  user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::ASSIST)] = 201;
  user.Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::EMBLEM)] = 119;
  // Index 0 is the first furniture position, so the order of the array is what places each piece;
  // index 4, for example, gets 14001 rather than 14000.
  for (std::size_t i = 0; i < kPresetFurniture.size(); ++i) user.Loadout.Furniture[i].fullbody = kPresetFurniture[i];
  for (std::size_t i = 0; i < kPresetAssistants.size(); ++i) user.Loadout.Assistant[i].fullbody = kPresetAssistants[i];
  return user;
}

CDummyUserWitchInfo_DB PresetWitch() {
  CDummyUserWitchInfo_DB witch;
  for (std::size_t i = 0; i < kPresetWitchStages.size(); ++i)
    witch.m_stages[i] = CUserWitchStageInfo(kPresetWitchStages[i], false);
  for (std::size_t i = 0; i < kPresetWitchShop.size(); ++i)
    witch.m_shops[i] = CUserWitchShopInfo(kPresetWitchShop[i], false);
  witch.m_refresh = 0;
  return witch;
}

}  // namespace

// Overwrites the records in place, so any progress held in them is lost. Each is assigned a fresh
// value, which leaves nothing of the old account behind in it.
void CPomeloProtocolWithDummy::__initDummyDB() {
  CDummyDB& db = DB();
  db.userInfo = PresetUser(shared());
  db.userAssistInfo = CDummyUserAssistInfo_DB{};
  db.userFavorMission = CDummyUserFavorMission_DB{};
  db.userCraftInfo = CDummyUserCraftInfo_DB{};
  db.userWitchInfo = PresetWitch();
  db.userClubInfo = CDummyUserClubInfo_DB{};
  // Built from the client's mission tables, so these should be loaded first; a table that is
  // missing leaves its mission list unset.
  db.userPomeloMissionInfo = __dummuInitUserMission_DB();
  db.userSeasonPassInfo = CDummySeasonPassInfo_DB{};
  db.userClothesPassInfo = CDummyClothesPassInfo_DB{};
  db.userClubEventScheduleInfo = CDummyUserClubEventScheduleInfo_DB{};
  db.userUserClubEventInfo = CDummyUserClubEventInfo_DB{};
  db.userADInfo = CDummyUserADInfo_DB{};
  db.userRouletteEventInfo = CDummyRouletteEventInfo{};
  db.userStoreInfo = CDummyUserStoreInfo_DB{};

  // Sorting and cutting are done on a copy, so the list of dummy users keeps its order and length
  // for the next time.
  std::vector<CDummyFavorMissionRankingInfo> rankings = m_dummyUsersFM;
  // Highest score first; the stable sort keeps users with equal scores in their listed order, so
  // the same input gives the same ranking each time.
  std::stable_sort(rankings.begin(), rankings.end(),
                   [](const auto& a, const auto& b) { return a.m_score > b.m_score; });
  if (rankings.size() > kMaxRankings) rankings.resize(kMaxRankings);
  db.favorMissionRankings = CDummyFavorMissionRankingTable_DB{std::move(rankings)};

  // The version is written with the records and before the save, so the stored version and the
  // contents it describes go out together.
  db.ver_user = CDummyDB::VER_USER;
  save();
}
