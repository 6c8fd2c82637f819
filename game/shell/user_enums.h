/*
 * Gives the point, item, character, loadout and club-event kinds fixed numbers that serve as
 * indexes, flags and range marks. Being scoped enums, they need a static_cast to become an index.
 * The COUNT, LAST and Layout values are written out by hand, so they must be changed together with
 * the lists they measure. kPointKindCount and kNPCKindCount are derived from such counts, and
 * kNoNPCKind from the latter.
 */
#pragma once
// The enumerations the user's records and the content tables are keyed by.
// Values are the stored and wire values; the `...Layout` enums name ranges
// and markers inside them.
#include <cstdint>

enum class PointKind : std::int32_t {
  GOLD = 0,
  HEART = 1,
  STORY = 2,
  BOOSTER_AIRPLANE = 3,
  BOOSTER_MIRROR_BALL = 4,
  BOOSTER_SWAP = 5,
  BOOSTER_ONE_HIT = 6,
  BOOSTER_S_SPHERE_HIT = 7,
  BOOSTER_BOMB_MISSILE = 8,
  WITCH = 9,
  MAGIC_SPHERE = 10,
  CLAY_1 = 11,
  CLAY_2 = 12,
  CLAY_3 = 13,
  CLAY_4 = 14,
  CLAY_5 = 15,
  FAVOR_MISSION = 16,
  EVENT_COIN_1 = 17,
  ROULETTE = 18,
  HALLOWEEN = 19,
  // COUNT and NONE share 20, one past the last kind, so NONE lies outside 0 to 19 and
  // UserPointContainer refuses it.
  COUNT = 20,
  NONE = 20,
};
// Subtracting CLAY_BEGIN numbers the clays from 0: CLAY_3 gives 13 - 11 = 2.
enum class PointLayout : std::int32_t { CLAY_BEGIN = 11 };

// Sizes the arrays of UserPointContainer, whose dirty mask has 32 bits, so more than 32 kinds
// would need a wider mask.
inline constexpr int kPointKindCount = static_cast<int>(PointKind::COUNT);

enum class ItemKind : std::int32_t {
  HAIR = 0,
  BODY = 1,
  ACCESSORY = 2,
  EMBLEM = 3,
  ASSIST = 4,
  FRAME = 5,
  BADGE = 6,
  NAME_EFFECT = 7,
  ASSISTANT_POMELO = 10,
  ASSISTANT_TIRSA = 11,
  ASSISTANT_BELVA = 12,
  ASSISTANT_QUIBA = 13,
  ASSISTANT_KESTI = 14,
  FURNITURE_POS_1 = 50,
  FURNITURE_POS_2 = 51,
  FURNITURE_POS_3 = 52,
  FURNITURE_POS_4 = 53,
  FURNITURE_POS_5 = 54,
  FURNITURE_POS_6 = 55,
  FURNITURE_POS_7 = 56,
  FURNITURE_POS_8 = 57,
  FURNITURE_POS_9 = 58,
  FURNITURE_POS_10 = 59,
  FURNITURE_POS_11 = 60,
  FURNITURE_POS_12 = 61,
  FURNITURE_POS_13 = 62,
  FURNITURE_POS_14 = 63,
  FURNITURE_POS_15 = 64,
  FURNITURE_POS_16 = 65,
  FURNITURE_POS_17 = 66,
  FURNITURE_POS_18 = 67,
  FURNITURE_POS_19 = 68,
  FURNITURE_POS_20 = 69,
  FURNITURE_POS_21 = 70,
  FURNITURE_POS_22 = 71,
  FURNITURE_POS_23 = 72,
  FURNITURE_POS_24 = 73,
  FURNITURE_POS_25 = 74,
  FURNITURE_POS_26 = 75,
  FURNITURE_POS_27 = 76,
  FURNITURE_POS_28 = 77,
  FURNITURE_POS_29 = 78,
  FURNITURE_POS_30 = 79,
  FURNITURE_POS_31 = 80,
  PASSIVE = 100,
};
// The END values are inclusive, unlike a C++ end iterator: furniture runs from 50 to 80, and 80 -
// 50 + 1 gives FURNITURE_COUNT, 31.
enum class ItemKindLayout : std::int32_t {
  PLAYER_BEGIN = 0,
  PLAYER_END = 7,
  PLAYER_COUNT = 8,
  PLAYER_AVATAR_BEGIN = 0,
  PLAYER_AVATAR_END = 2,
  PLAYER_AVATAR_COUNT = 3,
  ASSISTANT_BEGIN = 10,
  ASSISTANT_END = 14,
  ASSISTANT_COUNT = 5,
  FURNITURE_BEGIN = 50,
  FURNITURE_END = 80,
  FURNITURE_COUNT = 31,
  WORKTABLE = 50,
  BGMTABLE = 51,
};

enum class NPCKind : std::int32_t {
  ORVANA = 0,
  POMELO = 1,
  TIRSA = 2,
  BELVA = 3,
  QUIBA = 4,
  KESTI = 5,
  TAVRIN = 6,
  WELNA = 7,
  DORVO = 8,
  CRESH = 9,
  FENNICK = 10,
  OMBRA = 11,
  TRISEL = 12,
  VANTH = 13,
  CORRIN = 14,
  PLOVIK = 15,
  GRELL = 16,
  ZIBBER = 17,
  ZELVANE = 18,
  TOLLAN = 19,
  FRIDDA = 20,
  ULMER = 21,
  LARKSPIRE = 22,
  BRISCO = 23,
  HEVRIN = 24,
  CARROW = 25,
  PELLAM = 26,
  DRUSTAN = 27,
};
enum class NPCKindLayout : std::int32_t { BEGIN = 0, END = 27, COUNT = 28 };

// How many characters there are; a kind below it is a character.
inline constexpr int kNPCKindCount = static_cast<int>(NPCKindLayout::COUNT);
// One past the last character: "no character".
inline constexpr NPCKind kNoNPCKind = static_cast<NPCKind>(kNPCKindCount);

// These numbers differ from PointKind's: BOOSTER_AIRPLANE is 1 here and 3 there, so a cast between
// the two would pick another kind.
enum class PassiveItemType : std::int32_t {
  HEART = 0,
  BOOSTER_AIRPLANE = 1,
  BOOSTER_BOMB_MISSILE = 2,
  BOOSTER_MIRROR_BALL = 3
};
enum class PassiveItemLayout : std::int32_t { LAST = 3, COUNT = 4 };

// Two accessory slots, where ItemKind has a single ACCESSORY, put EMBLEM and the slots after it
// one above their ItemKind value: BADGE is 7 here and 6 there.
enum class LoadoutPosPlayer : std::int32_t {
  HAIR = 0,
  BODY = 1,
  ACCESSORY_1 = 2,
  ACCESSORY_2 = 3,
  EMBLEM = 4,
  ASSIST = 5,
  FRAME = 6,
  BADGE = 7,
  NAME_EFFECT = 8,
  COUNT = 9,
};
// Bit n stands for the LoadoutPosPlayer value n, so BADGE, slot 7, is 1u << 7 = 128; a new slot
// needs its flag at the same position.
enum class LoadoutPosPlayerFlag : std::uint32_t {
  HAIR = 1u << 0,
  BODY = 1u << 1,
  ACCESSORY_1 = 1u << 2,
  ACCESSORY_2 = 1u << 3,
  EMBLEM = 1u << 4,
  ASSIST = 1u << 5,
  FRAME = 1u << 6,
  BADGE = 1u << 7,
  NAME_EFFECT = 1u << 8,
};
// 15 is the sum 1 + 2 + 4 + 8, the flags of HAIR, BODY and both accessories.
enum class LoadoutPosPlayerFlagLayout : std::uint32_t { AVATAR_EQUIP_FILTER = 15 };

enum class LoadoutType : std::int32_t { HAIR = 0, BODY = 1, BACK_PACK = 2, UPPER_FACE = 3 };
enum class LoadoutTypeLayout : std::int32_t { COUNT = 4 };
enum class LoadoutTypeFlag : std::uint32_t { HAIR = 1, BODY = 2, BACK_PACK = 4, UPPER_FACE = 8 };
enum class LoadoutTypeFlagLayout : std::uint32_t {
  HAIR_FILTER = 1,
  BODY_FILTER = 2,
  BACK_PACK_FILTER = 4,
  UPPER_FACE_FILTER = 8,
  MASK = 15,
};

enum class LoadoutPosAssistant : std::int32_t { FullBody = 0, LAST = 0, COUNT = 1 };
enum class LoadoutPosFurniture : std::int32_t { FullBody = 0, COUNT = 1 };

enum class WitchState : std::int32_t { CLOSE = 0, OPEN = 1 };

enum class QueensBuff : std::int32_t { WEEKDAY = 0, WEEKEND = 1, LAST = 1, COUNT = 2 };
enum class QueensBuffTier : std::int32_t { TIER_0 = 0, TIER_1 = 1, TIER_2 = 2, TIER_3 = 3, LAST = 3 };

enum class ClubEventRankCondition : std::int32_t {
  Airplane_Use = 0,
  Missile_Use = 1,
  MatchStage_Clear = 2,
  AssistSkill_Use = 3,
  LAST = 3,
  COUNT = 4,
};
enum class ClubEventRankType : std::int32_t {
  FIRST = 0,
  SECOND = 1,
  THIRD = 2,
  FOURTH = 3,
  FIFTH = 4,
  UNDER_6P = 5,
  UNDER_11P = 6,
  UNDER_16P = 7,
  LAST = 7,
  COUNT = 8,
};

enum class MatchViewType : std::int32_t { BASIC = 0, FAVOR_MISSION = 1, WITCH = 2, WEEKLY_CHALLENGE = 3 };
