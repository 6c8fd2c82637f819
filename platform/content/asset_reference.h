#pragma once
// A reference to one catalogue entry by its guid, optionally to one named
// sub-object of it (a sprite of an atlas). Authored as a field; it can hold
// a load of its own, which later handles adopt instead of loading again.
#include <string>
#include <typeinfo>

#include "platform/content/load_handle.h"
#include "platform/object/reflection.h"

namespace platform {

class AssetReference {
 public:
  AssetReference() = default;
  explicit AssetReference(std::string guid, std::string subObjectName = {})
      : m_assetGUID(std::move(guid)), m_subObjectName(std::move(subObjectName)) {}

  const std::string& AssetGUID() const { return m_assetGUID; }
  const std::string& SubObjectName() const { return m_subObjectName; }
  // A guid of 32 lowercase hex digits.
  bool RuntimeKeyIsValid() const;
  // The guid, with "[sub-object]" after it when one is named.
  std::string RuntimeKey() const;

  // The reference's own load; the empty handle when it holds none.
  LoadHandle OperationHandle() const { return m_operation; }
  bool IsValid() const;
  // Starts the reference's own load (refused, with a log line, when it
  // already holds a valid one: the handle it holds is answered).
  LoadHandle LoadAssetAsync(const std::type_info& type);
  template <class T>
  LoadHandle LoadAssetAsync() {
    return LoadAssetAsync(typeid(T));
  }
  void ReleaseAsset();

 private:
  std::string m_assetGUID;
  std::string m_subObjectName;
  LoadHandle m_operation;

 public:
  FIELDS(m_assetGUID, m_subObjectName)
};

// The typed forms only say what the reference is expected to load.
template <class T>
class AssetReferenceT : public AssetReference {
 public:
  using AssetReference::AssetReference;
  using AssetType = T;
};

}  // namespace platform
