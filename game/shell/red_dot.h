/*
 * Declares two registries and the static holder through which callers reach them: one marks item
 * UIDs at numbered positions, the other switches a few independent dots. Callers add marks by item
 * kind, screens bind a listener to a position, and removing a mark updates the count that decides
 * whether the position stays lit. The numbers of the position enum matter, because the helpers
 * here and the tables in red_dot.cpp compute positions from item kinds by plain arithmetic.
 */
#pragma once
// Red dots: the badges that tell the player there is something new. Item
// marks count per position, so a menu button stays lit until the last new
// item under it has been looked at; simple dots are plain switches. Nothing
// is saved: marks live for the run and are cleared at the title, so the next
// account never sees the previous one's marks.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "framework/foundation/delegates.h"
#include "framework/foundation/enum_mask.h"
#include "game/shell/match_stage_contract.h"
#include "game/shell/user_enums.h"

// Three blocks must keep their order and have no gaps, since positions in them are reached by
// adding an offset: 12 to 16, 17 to 47 and 48 to 52. Inserting a value in the middle would shift
// every computed position after it.
enum class RedDotPos : std::int32_t {
  Menu_Inventory = 0,
  Menu_Option_ProfileSetting = 1,
  Menu_Emblem = 2,
  Menu_Frame = 3,
  Menu_Badge = 4,
  Menu_NameEffect = 5,
  Menu_BGM = 6,
  Menu_Furniture = 7,
  Menu_Inventory_Assistant = 8,
  Menu_CollectionBook = 9,
  CollectionBook_Char = 10,
  CollectionBook_Furniture = 11,
  Player_Pos_Hair = 12,
  Player_Pos_Body = 13,
  Player_Pos_Accessory = 14,
  Player_Pos_Emblem = 15,
  Player_Pos_Assist = 16,
  Balloon_Furniture_Pos_1 = 17,
  Balloon_Furniture_Pos_2 = 18,
  Balloon_Furniture_Pos_3 = 19,
  Balloon_Furniture_Pos_4 = 20,
  Balloon_Furniture_Pos_5 = 21,
  Balloon_Furniture_Pos_6 = 22,
  Balloon_Furniture_Pos_7 = 23,
  Balloon_Furniture_Pos_8 = 24,
  Balloon_Furniture_Pos_9 = 25,
  Balloon_Furniture_Pos_10 = 26,
  Balloon_Furniture_Pos_11 = 27,
  Balloon_Furniture_Pos_12 = 28,
  Balloon_Furniture_Pos_13 = 29,
  Balloon_Furniture_Pos_14 = 30,
  Balloon_Furniture_Pos_15 = 31,
  Balloon_Furniture_Pos_16 = 32,
  Balloon_Furniture_Pos_17 = 33,
  Balloon_Furniture_Pos_18 = 34,
  Balloon_Furniture_Pos_19 = 35,
  Balloon_Furniture_Pos_20 = 36,
  Balloon_Furniture_Pos_21 = 37,
  Balloon_Furniture_Pos_22 = 38,
  Balloon_Furniture_Pos_23 = 39,
  Balloon_Furniture_Pos_24 = 40,
  Balloon_Furniture_Pos_25 = 41,
  Balloon_Furniture_Pos_26 = 42,
  Balloon_Furniture_Pos_27 = 43,
  Balloon_Furniture_Pos_28 = 44,
  Balloon_Furniture_Pos_29 = 45,
  Balloon_Furniture_Pos_30 = 46,
  Balloon_Furniture_Pos_31 = 47,
  Inv_Assistant_POMELO = 48,
  Inv_Assistant_TIRSA = 49,
  Inv_Assistant_BELVA = 50,
  Inv_Assistant_QUIBA = 51,
  Inv_Assistant_KESTI = 52,
};

// The End values are inclusive, so a count is End - Begin + 1: 47 - 17 + 1 = 31 for furniture. The
// numbers repeat those of RedDotPos by hand and must change together with it.
struct RedDotPosLayout {
  static constexpr int Player_Pos_Begin = 12;
  static constexpr int Player_Pos_End = 16;
  static constexpr int Player_Pos_Count = 5;
  static constexpr int Furniture_Pos_Begin = 17;
  static constexpr int Furniture_Pos_End = 47;
  static constexpr int Furniture_Pos_Count = 31;
  static constexpr int Inv_Assistant_Pos_Begin = 48;
  static constexpr int Inv_Assistant_Pos_End = 52;
  static constexpr int Inv_Assistant_Pos_Count = 5;
};

enum class RedDotSimplePos : std::int32_t { Mail = 0, Craft = 1, CashPackage = 2, Cashback = 3 };

// The positions that one item marks. Both conversions are plain casts without a range check, so
// the enum's own number is what the base mask gets.
class CRedDotGameItemPosMask : public CEnumMask<RedDotPos> {
 public:
  CRedDotGameItemPosMask() = default;

 protected:
  int _toInt(RedDotPos enumVal) const override { return static_cast<int>(enumVal); }
  RedDotPos _toEnum(int intVal) const override { return static_cast<RedDotPos>(intVal); }
};

// A single mask of this type holds the state of every simple dot.
class CRedDotMask : public CSimpleEnumMask<RedDotSimplePos> {
 public:
  CRedDotMask() = default;

 protected:
  int _toInt(RedDotSimplePos enumVal) const override { return static_cast<int>(enumVal); }
  RedDotSimplePos _toEnum(int intVal) const override { return static_cast<RedDotSimplePos>(intVal); }
};

// Keeps one rule across its tables: the count of a position equals the number of items whose mask
// has that position on. Marks should therefore change only through __add and __remove.
class CRedDotGameItem {
 public:
  using PosChain = std::vector<RedDotPos>;

  void AddNewItem(std::uint32_t itemUID, ItemKind kind);
  void AddUnlockItem(std::uint32_t itemUID, ItemKind kind);
  static const PosChain* toNewItemPosTBL(ItemKind kind);
  static const PosChain* toUnlockItemPosTBL(ItemKind kind);

  bool Has(RedDotPos uiPos) const;
  bool Has(std::uint32_t itemUID, RedDotPos uiPos) const;
  void Remove(std::uint32_t itemUID, RedDotPos uiPos);
  void Remove(RedDotPos uiPos);
  // The number of items marking a position, 0 when dark.
  int Count(RedDotPos uiPos) const;

  // The listener gets the current count when bound, then 1 when the position becomes lit and 0
  // when it goes dark. Steps between, such as 2 to 3, are not sent, so a badge that shows a number
  // has to read Count.
  void Bind(RedDotPos uiPos, const VoidDelegate<int>& noti);
  void Unbind(RedDotPos uiPos, const VoidDelegate<int>& noti);
  void RemoveNotiTBL();
  void Clear();

  // Kind 50 gives 17 and kind 80 gives 47. None of these four helpers checks its range.
  static RedDotPos FurnitureToPos(ItemKind kind) { return static_cast<RedDotPos>(static_cast<int>(kind) - 33); }
  // Kinds 0 to 4 give 12 to 16; kind 5 would already land on 17, the first furniture position.
  static RedDotPos PlayerToPos(ItemKind kind) { return static_cast<RedDotPos>(static_cast<int>(kind) + 12); }
  static RedDotPos AssistToPos(MatchAssistant assist) {
    return static_cast<RedDotPos>(static_cast<int>(assist) + 48);
  }
  // Kinds 10 to 14 give 48 to 52, the same positions AssistToPos gives for assistant values 0 to
  // 4.
  static RedDotPos AssistantToPos(ItemKind kind) { return static_cast<RedDotPos>(static_cast<int>(kind) + 38); }

 private:
  void addChain(std::uint32_t itemUID, const PosChain* chain);
  void __add(std::uint32_t itemUID, RedDotPos uiPos);
  void __inc(RedDotPos uiPos);
  void __remove(std::uint32_t itemUID, RedDotPos uiPos);
  void __dec(RedDotPos uiPos);
  void __notify(RedDotPos uiPos, int value) const;

  // Item UID to its marked positions. No value means that nothing is marked.
  std::optional<std::map<std::uint32_t, CRedDotGameItemPosMask>> m_maskTBL;
  // Holds a position only while its count is at least 1, so a missing entry reads as 0.
  std::optional<std::map<RedDotPos, int>> m_posCountTBL;
  // Independent of the marks: listeners stay bound while positions go dark, until Unbind,
  // RemoveNotiTBL or Clear.
  std::optional<std::map<RedDotPos, VoidDelegate<int>>> m_notiTBL;
};

// Each dot is on or off with no owner recorded, so one Remove darkens it however many times it was
// added.
class CRedDotSimple {
 public:
  bool Has(RedDotSimplePos uiPos) const { return m_maskTBL[uiPos]; }
  void Add(RedDotSimplePos uiPos);
  void Remove(RedDotSimplePos uiPos);
  void Bind(RedDotSimplePos uiPos, const VoidDelegate<bool>& noti);
  void Unbind(RedDotSimplePos uiPos, const VoidDelegate<bool>& noti);
  void RemoveNotiTBL();
  void Clear();

 private:
  void __notify(RedDotSimplePos uiPos, bool value) const;

  CRedDotMask m_maskTBL;
  std::optional<std::map<RedDotSimplePos, VoidDelegate<bool>>> m_notiTBL;
};

class CPomeloRedDot {
 public:
  static CRedDotGameItem& __GameItem();
  static CRedDotSimple& __Simple();
  static void SetGameItem(std::unique_ptr<CRedDotGameItem> registry);
  static void SetSimple(std::unique_ptr<CRedDotSimple> registry);
  // Every mark and dot off, every listener dropped: the title calls it so a
  // new account starts dark.
  static void ClearAll();
  // Fresh registries, for test fixtures.
  static void __Reset();
};
