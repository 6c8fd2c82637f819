// The user's records and the item helper.
#include <chrono>
#include <gtest/gtest.h>

#include "game/shell/item_tables.h"
#include "game/shell/user_info.h"
#include "game/shell/user_state_records.h"
#include "tests/support/log_recorder.h"

namespace {
// "Never" in stamps: 0001-01-01 00:00:00 UTC.
constexpr std::chrono::sys_seconds kYearOne{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
}  // namespace

TEST(Records, ValueRecordsStartEmpty) {
  EXPECT_EQ(PointInfo{}.Kind, PointKind::NONE);
  // NONE is 20, not 0, so a kind that is merely zero-filled does not mean "none".
  EXPECT_EQ(static_cast<int>(PointKind::NONE), 20);

  struct Case {
    CRewardInfo reward;
    bool has;
  };
  // A non-empty list is enough to count as a reward, even when its entry holds 0, as the GOLD row
  // shows. With both lists empty the last number decides: 5 counts, 0 does not.
  for (const Case& c : {Case{{{}, {}, 5}, true}, Case{{{}, {}, 0}, false}, Case{{{{1, 1}}, {}, 0}, true},
                        Case{{{}, {{PointKind::GOLD, 0}}, 0}, true}}) {
    EXPECT_EQ(c.reward.HasReward(), c.has);
  }

  const CMyUserInfo user;
  // The starting value is -1, so 0 stays distinct from a fresh record.
  EXPECT_EQ(user.CompletedMatchStage, -1);
  EXPECT_EQ(user.FactorySlotNum, 1);
  EXPECT_EQ(user.AttendanceBasic.m_day, 1);
  EXPECT_EQ(user.ChangeDateStamp, kYearOne);
  EXPECT_FALSE(user.AuthID.has_value());
  EXPECT_EQ(CUserFavorMissionInfo{}.m_kind, static_cast<NPCKind>(28));  // one past the last character
  EXPECT_EQ(CClubEventScheduleInfo{}.m_cond, ClubEventRankCondition::AssistSkill_Use);
}

TEST(Records, AnUnknownAssistantStartsAtLevelOne) {
  CUserAssistInfo assists;
  // Looking up an unknown id adds an entry for it and returns a reference into the record, not a
  // copy. That is why setting Level to 4 below is seen by the next lookup.
  CUserAssistLevelInfo& pomelo = assists.GetLevelInfo(201);
  EXPECT_EQ(pomelo.ItemUID, 201u);
  EXPECT_EQ(pomelo.Level, 1);
  EXPECT_EQ(pomelo.Exp, 0u);
  pomelo.Level = 4;
  EXPECT_EQ(assists.GetLevelInfo(201).Level, 4);
  // The second lookup found the first entry again, so two calls leave one item.
  EXPECT_EQ(assists.Items.size(), 1u);
}

TEST(Records, OpeningTheWitchWorldStartsItAfresh) {
  CUserWitchInfo witch;
  // These four fields are given non-default values first, so that one SetOpen forgot to reset
  // would show up below.
  witch.m_recv = true;
  witch.Refresh = 3;
  witch.Stages = {{1, true}};
  witch.Shop = {{2, false}};
  const platform::UtcStamp stamp = platform::kMinStamp + std::chrono::hours{5};
  witch.SetOpen(stamp);
  EXPECT_EQ(witch.State, WitchState::OPEN);
  EXPECT_EQ(witch.m_remainStamp, stamp);
  EXPECT_FALSE(witch.m_recv);
  EXPECT_EQ(witch.Refresh, 0);
  EXPECT_TRUE(witch.Stages.empty());
  EXPECT_TRUE(witch.Shop.empty());
}

TEST(Records, LoadoutSlotsFromOutsideAreChecked) {
  LogRecorder log;
  UserLoadoutInfo loadout;
  // BADGE is slot 7: the value stored through the enum is read back below by its plain number.
  EXPECT_TRUE(loadout.SetPlayerAt(static_cast<int>(LoadoutPosPlayer::BADGE), 1601));
  EXPECT_EQ(loadout.PlayerAt(7), 1601u);
  // Slots 9 and -1 lie outside the loadout. The setter answers false and the getter an empty
  // optional, and each logs one error, which makes the two counted below; the valid calls log
  // none.
  EXPECT_FALSE(loadout.SetPlayerAt(9, 1));
  EXPECT_FALSE(loadout.PlayerAt(-1).has_value());
  EXPECT_EQ(log.ErrorCount(), 2);
}

TEST(PersistentItemHelper, ClassifiesItemsByKindRange) {
  struct Case {
    ItemKind kind;
    bool player, avatar, assistant, furniture;
  };
  // The rows take kinds from the edges of the ranges, such as furniture positions 1 and 31. Avatar
  // kinds are a part of the player kinds: EMBLEM and NAME_EFFECT are player items but not avatar
  // ones. PASSIVE and the invalid -1 belong to no group.
  for (const Case& c :
       {Case{ItemKind::HAIR, true, true, false, false}, Case{ItemKind::ACCESSORY, true, true, false, false},
        Case{ItemKind::EMBLEM, true, false, false, false}, Case{ItemKind::NAME_EFFECT, true, false, false, false},
        Case{ItemKind::ASSISTANT_POMELO, false, false, true, false},
        Case{ItemKind::ASSISTANT_KESTI, false, false, true, false},
        Case{ItemKind::FURNITURE_POS_1, false, false, false, true},
        Case{ItemKind::FURNITURE_POS_31, false, false, false, true},
        Case{ItemKind::PASSIVE, false, false, false, false},
        Case{static_cast<ItemKind>(-1), false, false, false, false}}) {
    // The first field stays 1 in each row, so only the kind can change the answers.
    const PersistentItem item{1, c.kind};
    EXPECT_EQ(PersistentItemHelper::IsPlayer(item), c.player) << static_cast<int>(c.kind);
    EXPECT_EQ(PersistentItemHelper::IsPlayerAvatar(item), c.avatar) << static_cast<int>(c.kind);
    EXPECT_EQ(PersistentItemHelper::IsAssistant(item), c.assistant) << static_cast<int>(c.kind);
    EXPECT_EQ(PersistentItemHelper::IsFurniture(item), c.furniture) << static_cast<int>(c.kind);
  }
}

TEST(PersistentItemHelper, PassiveTypesAndAssistantsMapAsTheTablesSay) {
  // ToPassiveType returns 4 for a point kind with no passive type, as for STORY and GOLD below, so
  // a caller has to test for it before using the result.
  constexpr auto kNoPassive = static_cast<PassiveItemType>(4);
  EXPECT_EQ(PersistentItemHelper::ToPassiveType(PointKind::HEART), PassiveItemType::HEART);
  EXPECT_EQ(PersistentItemHelper::ToPassiveType(PointKind::BOOSTER_BOMB_MISSILE),
            PassiveItemType::BOOSTER_BOMB_MISSILE);
  EXPECT_EQ(PersistentItemHelper::ToPassiveType(PointKind::STORY), kNoPassive);
  EXPECT_EQ(PersistentItemHelper::ToPassiveType(PointKind::GOLD), kNoPassive);

  EXPECT_EQ(PersistentItemHelper::ToMatchAssistant(ItemKind::ASSISTANT_POMELO), MatchAssistant::POMELO);
  EXPECT_EQ(PersistentItemHelper::ToMatchAssistant(ItemKind::ASSISTANT_KESTI), MatchAssistant::KESTI);
  // Created after the two valid lookups, so the single error counted belongs to the PASSIVE call.
  LogRecorder log;
  // The refused kind comes back as 5, a value the caller must tell apart from a real assistant.
  EXPECT_EQ(PersistentItemHelper::ToMatchAssistant(ItemKind::PASSIVE), static_cast<MatchAssistant>(5));
  EXPECT_EQ(log.ErrorCount(), 1) << "a kind outside the table is refused, not read past its end";
}
