/*
 * Turns received items, points and ruby into the sorted entries a reward popup shows. The add
 * methods come first and only collect, noting which atlases the caller has to load; Build then
 * groups, sums and sorts. Both stages tell new items from duplicates by erasing UIDs from a set:
 * AddItem uses the builder's copy to forecast loads, while Build uses the user's own set and
 * decides what is shown.
 */
#include "ui/common/multi_reward_data.h"

#include <algorithm>

#include "ui/common/ui_helper.h"

namespace {

template <class V>
const V* Find(const std::map<std::uint32_t, V>* table, std::uint32_t uid) {
  if (table == nullptr) return nullptr;
  const auto it = table->find(uid);
  return it == table->end() ? nullptr : &it->second;
}

// AddItem and Build both get the address here, so the atlas asked for is the one looked up later,
// even for a UID without a row.
std::string AtlasAddress(const MultiRewardTables& tables, std::uint32_t uid) {
  const PersistentItem* row = Find(tables.items, uid);
  return row != nullptr ? CPomeloUIHelper::GetItemSpriteAtlas(*row) : CPomeloUIHelper::_ITEM_SPRITE_ATLAS;
}

}  // namespace

void CMultiRewardBuilder::AddItem(const RewardItemInfo& item, const MultiRewardTables& tables) {
  if (!m_procItems) m_procItems.emplace();
  m_procItems->push_back(item);
  const std::string address = AtlasAddress(tables, item.UID);
  if (std::find(m_itemAtlases.begin(), m_itemAtlases.end(), address) == m_itemAtlases.end()) {
    m_itemAtlases.push_back(address);
  }
  // Forecasts whether Build will need an exchange icon. With UID 7 new and priced, the first copy
  // is erased from the set and returns; a second copy finds nothing to erase and requests the
  // point atlas. The request is not withdrawn, so once it stands the set needs no more upkeep.
  const PersistentItem* row = Find(tables.items, item.UID);
  if (row != nullptr && row->Kind == ItemKind::PASSIVE) return;
  if (m_pointAtlasRequested) return;
  if (m_copyUserNewItems.erase(item.UID) > 0) return;
  if (Find(tables.prices, item.UID) == nullptr) return;
  requestPointAtlas();
}

void CMultiRewardBuilder::AddPoint(const PointInfo& point) {
  if (!m_procPoints) m_procPoints.emplace();
  m_procPoints->push_back(point);
  requestPointAtlas();
}

void CMultiRewardBuilder::AddRuby(std::uint32_t ruby) {
  if (ruby == 0) return;
  m_procRuby += ruby;
  requestPointAtlas();
}

MultiRewardEntries CMultiRewardBuilder::Build(const MultiRewardTables& tables, const AtlasOf& atlasOf,
                                              const platform::SpriteAtlas* pointAtlas) const {
  MultiRewardEntries out;
  // Without the point atlas the entries are still built, only with null icons.
  auto pointSprite = [&](PointKind kind) {
    return pointAtlas != nullptr ? CPomeloUIHelper::GetPointIconSprite(*pointAtlas, kind) : nullptr;
  };
  auto rubySprite = [&](std::uint32_t amount) {
    return pointAtlas != nullptr ? CPomeloUIHelper::GetRubyVolumeSprite(*pointAtlas, amount) : nullptr;
  };

  if (m_procItems) {
    std::vector<std::pair<PassiveItemType, std::vector<RewardItemInfo>>> groups;
    for (const RewardItemInfo& item : *m_procItems) {
      const PersistentItem* row = Find(tables.items, item.UID);
      if (row == nullptr) continue;
      const platform::SpriteAtlas* atlas = atlasOf ? atlasOf(AtlasAddress(tables, item.UID)) : nullptr;
      platform::Sprite* picture = atlas != nullptr ? CPomeloUIHelper::GetItemSpriteAtlas(*atlas, item.UID) : nullptr;
      if (row->Kind == ItemKind::PASSIVE) {
        const PersistentPassiveItem* passive = Find(tables.passives, item.UID);
        // Keeps UIDs without a passive row out of the groups, so the loop over the groups can read
        // Value without a null check.
        if (passive == nullptr) continue;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == passive->Type; });
        if (group == groups.end()) group = groups.insert(groups.end(), {passive->Type, {}});
        // A passive received twice becomes two members, so its Value counts twice in the piece's
        // total.
        group->second.emplace_back(item.UID, 1);
        continue;
      }
      // Showing a new item takes it out of the user's new items, so a
      // second copy in the same popup counts as a duplicate.
      if (tables.userNewItems != nullptr && tables.userNewItems->erase(item.UID) > 0) {
        out.push_back(std::make_shared<CMultiRewardItemData>(item, picture));
        continue;
      }
      const PersistentItemPrice* price = Find(tables.prices, item.UID);
      // A duplicate without a price has no exchange to show and gets no entry.
      if (price == nullptr) continue;
      // Every price type other than free ruby is shown as gold.
      if (price->PriceType == ItemPriceType::FREE_RUBY) {
        out.push_back(std::make_shared<CMultiRewardItemExchangeFreeRubyData>(item, picture, rubySprite(price->Price),
                                                                            price->Price));
      } else {
        out.push_back(std::make_shared<CMultiRewardItemExchangePointData>(
            item, picture, pointSprite(PointKind::GOLD), PointInfo(PointKind::GOLD, price->Price)));
      }
    }
    for (auto& [type, members] : groups) {
      // The group takes the picture of its highest Value. Only a strictly higher one replaces the
      // choice, so of 30, 60 and 60 the first 60 stays.
      const RewardItemInfo* longest = &members.front();
      int longestValue = Find(tables.passives, longest->UID)->Value;
      for (const RewardItemInfo& member : members) {
        const int value = Find(tables.passives, member.UID)->Value;
        if (value > longestValue) {
          longest = &member;
          longestValue = value;
        }
      }
      const platform::SpriteAtlas* atlas = atlasOf ? atlasOf(AtlasAddress(tables, longest->UID)) : nullptr;
      platform::Sprite* picture =
          atlas != nullptr ? CPomeloUIHelper::GetItemSpriteAtlas(*atlas, longest->UID) : nullptr;
      out.push_back(std::make_shared<CMulitRewardItemPassiveData>(members, picture));
    }
  }

  if (m_procPoints) {
    // One entry per kind: gold 100 and gold 50 become a single 150.
    std::vector<PointInfo> sums;
    for (const PointInfo& point : *m_procPoints) {
      auto it = std::find_if(sums.begin(), sums.end(), [&](const PointInfo& s) { return s.Kind == point.Kind; });
      if (it == sums.end()) {
        sums.push_back(point);
      } else {
        it->Count += point.Count;
      }
    }
    for (const PointInfo& sum : sums) out.push_back(std::make_shared<CMultiRewardPointData>(sum, pointSprite(sum.Kind)));
  }

  // The icon follows the total, not the single amounts. Ruby is added last but has the lowest
  // type, so the sort moves it to the front.
  if (m_procRuby > 0) out.push_back(std::make_shared<CMultiRewardFreeRubyData>(m_procRuby, rubySprite(m_procRuby)));

  // Stable, so entries of one type stay in the order they were received.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->RewardType() < b->RewardType(); });
  return out;
}
