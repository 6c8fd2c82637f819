#pragma once
// Gathers the handles one owner loads through the facade, reports when all
// of them have finished loading (once, through `completed`), and disposes
// them together with `Purge`.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/resources/opal_res.h"

class CAsyncResourceDisposer final : public IOpalAsync {
 public:
  explicit CAsyncResourceDisposer(VoidDelegate<> completed = nullptr, bool tracking = false)
      : m_completed(std::move(completed)), m_tracking(tracking) {}
  // An owner that forgot `Purge` still gives every load back.
  ~CAsyncResourceDisposer() override {
    for (const IOpalResourcePtr& handle : m_resTable) handle->Dispose();
  }
  CAsyncResourceDisposer(const CAsyncResourceDisposer&) = delete;
  CAsyncResourceDisposer& operator=(const CAsyncResourceDisposer&) = delete;

  template <class TAsset>
  std::shared_ptr<COpalAssetT<TAsset>> GetAssetT(const std::string& addressKey, bool tracking = true) {
    ++m_remainJob;
    return add(OpalRes::GetAssetT<TAsset>(addressKey, tracking));
  }
  template <class TAsset>
  std::shared_ptr<COpalAssetT<TAsset>> GetAssetT(platform::AssetReference& ref, bool tracking = true) {
    ++m_remainJob;
    return add(OpalRes::GetAssetT<TAsset>(ref, tracking));
  }
  // Tracking follows the disposer's own flag, not the argument.
  std::shared_ptr<COpalPrefab> GetPrefab(platform::AssetReference& ref, bool tracking = true);
  template <class TComp>
  std::shared_ptr<COpalPrefabT<TComp>> GetPrefabT(platform::AssetReference& ref, bool /*tracking*/ = true) {
    ++m_remainJob;
    return add(OpalRes::GetPrefabT<TComp>(ref, m_tracking));
  }

  // Disposes every handle, last made first; `completed` runs now if it has
  // not. Loads still pending count down when they finish.
  void Purge();

  bool IsDone() const override { return m_remainJob < 1; }
  bool MoveNext() override { return m_remainJob > 0; }
  void Reset() override {}
  std::int32_t RemainJob() const { return m_remainJob; }
  std::size_t Count() const { return m_resTable.size(); }

 private:
  template <class THandle>
  std::shared_ptr<THandle> add(std::shared_ptr<THandle> handle) {
    std::weak_ptr<int> alive = m_alive;
    handle->SetCompleted(VoidDelegate<>([this, alive] {
      if (!alive.expired()) onResourceCompleted();
    }));
    m_resTable.push_back(handle);
    return handle;
  }
  void onResourceCompleted();

  VoidDelegate<> m_completed;
  std::int32_t m_remainJob = 0;
  bool m_tracking = false;
  std::vector<IOpalResourcePtr> m_resTable;
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
