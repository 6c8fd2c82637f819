#pragma once
// The game constants, "Assets/Contents/Remote/Preload/ScriptDatas/PomeloSharedData",
// and the forbidden-word list, "Assets/Contents/Remote/Preload/ScriptDatas/WordFilter".
// The defaults below stand until the authored asset's values apply.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/foundation/text/word_filter.h"
#include "game/shell/match_stage_contract.h"
#include "platform/object/reflection.h"

struct PomeloSharedData {
  // Paid retries count down from the array's length; the price of a retry
  // is entry (length - retries left).
  std::vector<std::uint32_t> RetryPrice{300, 500, 700};
  // Per MatchStageDifficulty.
  std::vector<CMatchStageRewardInfo> MatchStageRewardInfo{{10, 1, 5, 1}, {15, 2, 7, 1}, {20, 3, 10, 1}};
  std::uint32_t MYSTERY_BOX_COUNT = 5;
  int MAX_QUEENS_BUFF_TIER = 3;
  int LIMIT_STAGE_QUEENS_BUFF = 10;
  std::vector<std::uint32_t> RetryTimeScorePrice{0, 0};
  CMatchStageRewardInfo MatchTimeScoreRewardInfo{100, 10, 0, 0};
  std::uint32_t MAX_HEART = 5;
  std::uint32_t PURCHASE_HEART_PRICE = 2500;
  int CHARGE_RATE = 1800;  // seconds per heart
  std::uint32_t MAX_MAGIC_SPHERES = 10;
  int CHARGE_RATE_MAGIC_SPHERES = 3600;
  std::uint32_t MAX_POINT_FM = 3;
  int REQ_FM_RANK_DELAY = 60;
  int MAX_MINI_GAME_WITCH = 100;
  std::uint32_t SEND_CLUB_HEART_GOLDPOINT = 5;
  std::uint32_t CLUB_CREATE_GOLD_PRICE = 1000;
  // The n-th refresh; beyond the array, the last entry.
  std::vector<std::uint32_t> RefreshWitchWorldShopPrice{0, 100, 300, 500};
  int ShopResetDayOfMonth = 1;
  int ShopResetHourOffset = 0;
  int MAX_AD_TOWN_VIEW = 3;
  int MaxGameItemCount = 999;
  std::uint32_t PurchaseScorePriceSeasonPass = 100;
  std::uint32_t PurchaseScorePriceClothesPass = 100;
  std::uint32_t CraftImmediatePrice = 100;
  int CraftImmediateSec = 60;

  FIELDS(RetryPrice, MatchStageRewardInfo, MYSTERY_BOX_COUNT, MAX_QUEENS_BUFF_TIER, LIMIT_STAGE_QUEENS_BUFF,
         RetryTimeScorePrice, MatchTimeScoreRewardInfo, MAX_HEART, PURCHASE_HEART_PRICE, CHARGE_RATE, MAX_MAGIC_SPHERES,
         CHARGE_RATE_MAGIC_SPHERES, MAX_POINT_FM, REQ_FM_RANK_DELAY, MAX_MINI_GAME_WITCH, SEND_CLUB_HEART_GOLDPOINT,
         CLUB_CREATE_GOLD_PRICE, RefreshWitchWorldShopPrice, ShopResetDayOfMonth, ShopResetHourOffset, MAX_AD_TOWN_VIEW,
         MaxGameItemCount, PurchaseScorePriceSeasonPass, PurchaseScorePriceClothesPass, CraftImmediatePrice,
         CraftImmediateSec)
};

// The reverse of the natural order of integers.
struct CDescendingComparer {
  bool operator()(int a, int b) const { return std::greater<int>{}(a, b); }
};

struct WordFilterData {
  std::vector<std::string> list;

  // Word length (in UTF-16 units, as the filter counts) -> the words of that
  // length in list order, the longest lengths first.
  CWordParseTable ToDictionary() const;

  FIELDS(list)
};

// The remote content's base address and catalogue version; the patch flow
// stores the server's patch version, and downloads replace "__VER__" by it.
class CPomeloAddressableWrapper {
 public:
  static constexpr const char* _VER = "__VER__";

  static const std::string& RemotePath() { return m__remotePath; }
  static void SetRemotePath(std::string path) { m__remotePath = std::move(path); }
  static const std::string& CatalogVer() { return m__catalogVer; }
  static void SetCatalogVer(std::string version) { m__catalogVer = std::move(version); }
  static void __Reset() {
    m__remotePath.clear();
    m__catalogVer = _VER;
  }

 private:
  static inline std::string m__remotePath;
  static inline std::string m__catalogVer = _VER;
};

// Names of entries of the game-service SDK's error extras.
struct GameServiceErrorExtras {
  static constexpr const char* BAN_INFO = "ban";
  static constexpr const char* FORCING_MAPPING_TICKET = "forcingMappingTicket";
  static constexpr const char* FAIL_TRANSFER_ACCOUNT = "failTransferAccount";
  static constexpr const char* UPDATE_INFO = "updateInfo";
};
