#pragma once
// The icon atlases the shop's and the passes' screens share. A screen takes
// a lease for each atlas it draws from and drops it when it closes; the
// atlas stays loaded while any screen holds a lease, so one screen closing
// never strips the sprites another still shows.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/foundation/opal_async.h"
#include "platform/content/assets.h"
#include "platform/routine/routine.h"
#include "ui/common/multi_reward.h"
#include "ui/common/screen_ops.h"

namespace shop_atlases {

inline constexpr const char* kPointAtlas = "Assets/Contents/Remote/Preload/UI/PointIcon/Atlas_PointIcon";

// A lease of the atlas at `address`: the one some screen holds, else a new
// load.
std::shared_ptr<CRewardAtlasLease> Take(const std::string& address);
// The atlas of an item's icon (costumes and furniture have theirs in the
// point atlas).
std::shared_ptr<CRewardAtlasLease> TakeForItem(std::uint32_t itemUID);

// Adds `lease` to a screen's `leases` unless it is none or held there
// already, and queues its load on `chain`.
void Keep(std::vector<std::shared_ptr<CRewardAtlasLease>>& leases, IAsyncChain& chain,
          std::shared_ptr<CRewardAtlasLease> lease);

// Loaded atlases some screen holds, else none.
const platform::SpriteAtlas* Point();
const platform::SpriteAtlas* ForItem(std::uint32_t itemUID);

// What an event screen opens with: the rows of its table, and its leases
// of the point atlas and of each row item's atlas, loaded.
template <class Row>
struct EventRows {
  std::vector<Row> rows;
  std::vector<std::shared_ptr<CRewardAtlasLease>> leases;
};

// Loads the table at `address`, keeps the rows `pick` gives of it (none
// when the table did not come), takes the point atlas and the atlases of
// the rows' items, and waits for them. `alive` says whether the screen
// asking is still there: for one gone meanwhile nothing more is loaded.
template <class Table, class Row>
platform::Routine LoadEventRows(const char* address, std::function<std::vector<Row>(const Table&)> pick,
                                std::function<bool()> alive, std::shared_ptr<EventRows<Row>> out) {
  auto table = std::make_shared<std::optional<Table>>();
  {
    auto step = pomelo_screen::LoadTable<Table>(address, table);
    co_yield std::move(step);
  }
  if (!alive()) co_return;
  if (*table) out->rows = pick(**table);
  std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
  Keep(out->leases, *chain, Take(kPointAtlas));
  for (const Row& row : out->rows) {
    for (const auto& item : row.m_items) Keep(out->leases, *chain, TakeForItem(item.UID));
  }
  auto step = std::static_pointer_cast<IOpalAsync>(chain);
  co_yield std::move(step);
}

}  // namespace shop_atlases
