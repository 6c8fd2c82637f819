#pragma once
// Full sets of clothes and furniture: owning every piece of a set completes
// it, and each completed set grants its abilities. The manager loads the
// set table in the configuration pass, marks the pieces the user owns and
// keeps the completed sets (in completion order) and the ability sums.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/app/core/opal_framework.h"
#include "framework/foundation/index_container.h"
#include "game/shell/story_tables.h"

struct CFullSetInfo {
  CPersistentFullSetData m_persistentData;
  CSimpleIndexContainer m_mask;
  bool IsAllSet() const { return m_mask.Count() == static_cast<int>(m_persistentData.m_items.size()); }
};

class FullSetManager : public OpalStaticFWComponent<FullSetManager> {
 public:
  static constexpr const char* kTable = "Assets/Contents/Remote/ScriptDatas/FullSetTBL";

  // The table's rows, as the configuration pass builds them from its text;
  // a row past 32 pieces or a piece in two sets is refused with a log line.
  void Build(const PersistentFullSetTable& table);
  void InitItems();
  void AddItem(std::uint32_t itemUID);
  bool HasItem(std::uint32_t itemUID) const;
  const CFullSetInfo* GetInfo(std::uint32_t setID) const;
  const CFullSetInfo* GetInfoByItemUID(std::uint32_t itemUID) const;
  const std::map<PomeloAbility, float>& TotalAbilities() const { return m_totalAbilities; }
  std::string TotalAbilitiesToString() const;
  const std::vector<std::uint32_t>& AllSetIDs() const { return m_allSetIDs; }
  void Clear();

 protected:
  FWComponentType FWType() const override { return static_cast<FWComponentType>(111); }
  bool configuration() override;

 private:
  struct CSetIndex {
    std::uint32_t m_setID = 0;
    int m_itemIndex = 0;
  };
  void mark(std::uint32_t itemUID);
  void calcAbility();

  std::map<std::uint32_t, CFullSetInfo> m_infos;
  std::map<std::uint32_t, CSetIndex> m_setIndexes;
  std::vector<std::uint32_t> m_allSetIDs;
  std::map<PomeloAbility, float> m_totalAbilities;
};
