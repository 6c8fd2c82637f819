#pragma once
// What the multi-reward popup shows, as entries built from the rewards a
// screen received. The builder only reads the user's state and the tables:
// amounts and ownership were applied from the server's answer before.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/shell/item_tables.h"
#include "game/shell/reward_records.h"
#include "game/shell/shop_table.h"
#include "platform/content/assets.h"

enum class MultiRewardType : std::int32_t {
  FreeRuby = 0,
  Point = 1,
  Item_Passive = 2,
  Item = 3,
  Item_ExchangePoint = 4,
  Item_ExchangeFreeRuby = 5,
};

class IMulitRewardData {
 public:
  virtual ~IMulitRewardData() = default;
  virtual MultiRewardType RewardType() const = 0;
  platform::Sprite* IconSprite() const { return m_iconSprite.Get(); }

 protected:
  explicit IMulitRewardData(platform::Sprite* icon) : m_iconSprite(icon) {}

 private:
  platform::Ref<platform::Sprite> m_iconSprite;
};

class CMultiRewardFreeRubyData final : public IMulitRewardData {
 public:
  CMultiRewardFreeRubyData(std::uint32_t count, platform::Sprite* icon) : IMulitRewardData(icon), Count(count) {}
  MultiRewardType RewardType() const override { return MultiRewardType::FreeRuby; }
  const std::uint32_t Count;
};

class CMultiRewardPointData final : public IMulitRewardData {
 public:
  CMultiRewardPointData(PointInfo info, platform::Sprite* icon) : IMulitRewardData(icon), Info(info) {}
  MultiRewardType RewardType() const override { return MultiRewardType::Point; }
  const PointInfo Info;
};

class CMulitRewardItemPassiveData final : public IMulitRewardData {
 public:
  CMulitRewardItemPassiveData(std::vector<RewardItemInfo> infos, platform::Sprite* icon)
      : IMulitRewardData(icon), Infos(std::move(infos)) {}
  MultiRewardType RewardType() const override { return MultiRewardType::Item_Passive; }
  const std::vector<RewardItemInfo> Infos;
};

class CMultiRewardItemData final : public IMulitRewardData {
 public:
  CMultiRewardItemData(RewardItemInfo info, platform::Sprite* icon) : IMulitRewardData(icon), Info(info) {}
  MultiRewardType RewardType() const override { return MultiRewardType::Item; }
  const RewardItemInfo Info;
};

class CMultiRewardItemExchangePointData final : public IMulitRewardData {
 public:
  CMultiRewardItemExchangePointData(RewardItemInfo info, platform::Sprite* icon, platform::Sprite* exIcon,
                                    std::optional<PointInfo> exInfo)
      : IMulitRewardData(icon), Info(info), m_exIcon(exIcon), ExChangeInfo(exInfo) {}
  MultiRewardType RewardType() const override { return MultiRewardType::Item_ExchangePoint; }
  platform::Sprite* ExChangeIconSprite() const { return m_exIcon.Get(); }
  bool HasExchange() const { return ExChangeInfo.has_value(); }
  const RewardItemInfo Info;

 private:
  platform::Ref<platform::Sprite> m_exIcon;

 public:
  const std::optional<PointInfo> ExChangeInfo;
};

class CMultiRewardItemExchangeFreeRubyData final : public IMulitRewardData {
 public:
  CMultiRewardItemExchangeFreeRubyData(RewardItemInfo info, platform::Sprite* icon, platform::Sprite* exIcon,
                                       std::uint32_t price)
      : IMulitRewardData(icon), Info(info), m_exIcon(exIcon), Price(price) {}
  MultiRewardType RewardType() const override { return MultiRewardType::Item_ExchangeFreeRuby; }
  platform::Sprite* ExChangeIconSprite() const { return m_exIcon.Get(); }
  bool HasExchange() const { return Price != 0; }
  const RewardItemInfo Info;

 private:
  platform::Ref<platform::Sprite> m_exIcon;

 public:
  const std::uint32_t Price;
};

using MultiRewardEntries = std::vector<std::shared_ptr<const IMulitRewardData>>;

// The tables the entries are built from. Views for the length of one call.
struct MultiRewardTables {
  const std::map<std::uint32_t, PersistentItem>* items = nullptr;
  const std::map<std::uint32_t, PersistentPassiveItem>* passives = nullptr;
  const std::map<std::uint32_t, PersistentItemPrice>* prices = nullptr;
  // The user's new items; building takes the shown ones out.
  std::set<std::uint32_t>* userNewItems = nullptr;
};

// Collects what a screen received and builds the popup's entries.
class CMultiRewardBuilder {
 public:
  // Which atlas holds an item's icon, and the loaded atlas of an address
  // (none while it is not loaded).
  using AtlasOf = std::function<const platform::SpriteAtlas*(const std::string& address)>;

  // `copyUserNewItems` foresees which items are new, to know early whether
  // the point-icon atlas will be needed for exchanges.
  void Begin(std::set<std::uint32_t> copyUserNewItems) { m_copyUserNewItems = std::move(copyUserNewItems); }

  // The add steps. Each answers the item atlas address to load, if any; the
  // point-icon atlas is asked for through `NeedsPointAtlas`.
  void AddItem(const RewardItemInfo& item, const MultiRewardTables& tables);
  void AddPoint(const PointInfo& point);
  void AddRuby(std::uint32_t ruby);

  bool NeedsPointAtlas() const { return m_pointAtlasRequested; }
  // Item atlas addresses asked for, in first-asked order.
  const std::vector<std::string>& ItemAtlases() const { return m_itemAtlases; }

  // Item entries, then points, then free ruby, ordered by type; entries of
  // one type keep the order they were added in.
  MultiRewardEntries Build(const MultiRewardTables& tables, const AtlasOf& atlasOf,
                           const platform::SpriteAtlas* pointAtlas) const;

  void ClearCopy() { m_copyUserNewItems.clear(); }
  std::uint32_t ProcRuby() const { return m_procRuby; }

 private:
  void requestPointAtlas() { m_pointAtlasRequested = true; }

  std::uint32_t m_procRuby = 0;
  std::optional<std::vector<RewardItemInfo>> m_procItems;
  std::optional<std::vector<PointInfo>> m_procPoints;
  std::set<std::uint32_t> m_copyUserNewItems;
  std::vector<std::string> m_itemAtlases;
  bool m_pointAtlasRequested = false;
};
