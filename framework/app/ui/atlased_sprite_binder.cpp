/*
 * Loads sprites and a shader through OpalRes and puts each into its image, renderer or material
 * when the load completes. A binder starts its own load in initialize unless an owner has already
 * called InitSpriteRes; from that call on the handle belongs to the owner, whichever of the two
 * ran first. The collector finds its binders among the children of its object, the control takes
 * them from a list, and both dispose the handles they took in onCleanup.
 */
#include "framework/app/ui/atlased_sprite_binder.h"

#include "framework/app/resources/opal_res.h"

namespace {

// Loads one sprite by reference and puts it into a target once loaded
// (none after a failed load).
template <class TTarget>
std::shared_ptr<COpalAssetT<platform::Sprite>> LoadSprite(platform::AssetReference& ref,
                                                          platform::Ref<TTarget> target) {
  if (!ref.RuntimeKeyIsValid()) return nullptr;
  auto handle = OpalRes::GetAssetT<platform::Sprite>(ref, true);
  // The handle is given this callback, so a strong capture here could make it keep itself alive.
  // If the handle is already gone, lock gives null and the target's sprite is cleared.
  const std::weak_ptr<COpalAssetT<platform::Sprite>> weak = handle;
  handle->SetCompleted(VoidDelegate<>([weak, target] {
    const auto h = weak.lock();
    if (TTarget* t = target.Get()) t->SetSprite(h ? h->Asset() : nullptr);
  }));
  return handle;
}

}  // namespace

// --- AtlasedSpriteBinder -------------------------------------------------------

std::shared_ptr<COpalAssetT<platform::Sprite>> AtlasedSpriteBinder::initSprite() {
  return LoadSprite(m_atlasedSprite, m_targetImage);
}

void AtlasedSpriteBinder::initialize() {
  if (!m_isManaged) m_spriteAsset = initSprite();
}

IOpalResourcePtr AtlasedSpriteBinder::InitSpriteRes() {
  if (m_isManaged) return nullptr;
  // Set even when no load follows, so a later initialize starts none and a second call returns
  // none.
  m_isManaged = true;
  // A load that initialize already began is moved out, not repeated; with the member left empty,
  // onCleanup does not dispose what the caller now owns.
  if (m_spriteAsset) return std::exchange(m_spriteAsset, nullptr);
  return initSprite();
}

void AtlasedSpriteBinder::onCleanup() {
  if (m_spriteAsset) m_spriteAsset->Dispose();
  m_spriteAsset = nullptr;
}

// --- AtlasedSpriteRendererBinder -----------------------------------------------

void AtlasedSpriteRendererBinder::initialize() { m_spriteAsset = LoadSprite(m_atlasedSprite, m_targetRenderer); }

void AtlasedSpriteRendererBinder::onCleanup() {
  if (m_spriteAsset) m_spriteAsset->Dispose();
  m_spriteAsset = nullptr;
}

// --- AtlasedSpriteBinderCollector ----------------------------------------------

void AtlasedSpriteBinderCollector::CResDisposer::Add(IOpalResourcePtr res) {
  // Counted before the callback is attached: it runs at once for a load
  // that has already finished.
  ++m_remainCount;
  // weak_from_this needs the disposer to be held by a shared_ptr, which the collector's
  // constructor sees to; otherwise the link would be empty and the count would not fall.
  const std::weak_ptr<CResDisposer> self = weak_from_this();
  res->SetCompleted(VoidDelegate<>([self] {
    if (const auto disposer = self.lock()) --disposer->m_remainCount;
  }));
  m_assetTable.push_back(std::move(res));
}

void AtlasedSpriteBinderCollector::CResDisposer::Purge() {
  if (m_assetTable.empty()) return;
  for (const IOpalResourcePtr& res : m_assetTable) res->Dispose();
  m_assetTable.clear();
}

AtlasedSpriteBinderCollector::AtlasedSpriteBinderCollector() : m_resDisposer(std::make_shared<CResDisposer>()) {}

void AtlasedSpriteBinderCollector::initialize() {
  const std::vector<AtlasedSpriteBinder*> binders = GetGameObject().GetComponentsInChildren<AtlasedSpriteBinder>(true);
  for (auto it = binders.rbegin(); it != binders.rend(); ++it) {
    if ((*it)->IsManaged()) continue;
    if (IOpalResourcePtr res = (*it)->InitSpriteRes()) m_resDisposer->Add(std::move(res));
  }
}

void AtlasedSpriteBinderCollector::onCleanup() { m_resDisposer->Purge(); }

// --- AtlasedSpriteBinderControl ------------------------------------------------

void AtlasedSpriteBinderControl::initialize() {
  for (auto it = m_binders.rbegin(); it != m_binders.rend(); ++it) {
    AtlasedSpriteBinder* binder = it->Get();
    if (binder == nullptr || binder->IsManaged()) continue;
    if (IOpalResourcePtr res = binder->InitSpriteRes()) m_assetTable.push_back(std::move(res));
  }
  m_binders.clear();
  m_binders.shrink_to_fit();
}

void AtlasedSpriteBinderControl::onCleanup() {
  // The table was filled from the last binder to the first, so walking it backwards disposes in
  // list order: binders A, B, C give handles C, B, A, disposed as A, B, C.
  for (auto it = m_assetTable.rbegin(); it != m_assetTable.rend(); ++it) (*it)->Dispose();
  m_assetTable.clear();
  m_assetTable.shrink_to_fit();
}

// --- OpalParticleFixedShader ---------------------------------------------------

void OpalParticleFixedShader::initialize() {
  platform::ParticleSystemRenderer* renderer = GetGameObject().GetComponent<platform::ParticleSystemRenderer>();
  if (renderer == nullptr) return;
  m_shaderAsset = OpalRes::GetAssetT<platform::Shader>(m_shaderPath + "/" + m_shaderAssetName, true);
  const std::weak_ptr<COpalAssetT<platform::Shader>> weak = m_shaderAsset;
  const platform::Ref<platform::ParticleSystemRenderer> target(renderer);
  m_shaderAsset->SetCompleted(VoidDelegate<>([weak, target] {
    const auto handle = weak.lock();
    platform::Shader* shader = handle ? handle->Asset() : nullptr;
    platform::ParticleSystemRenderer* r = target.Get();
    // Unlike a sprite, a shader that failed to load is not applied, and the material keeps the one
    // it has.
    if (shader != nullptr && r != nullptr) r->GetMaterial().SetShader(shader);
  }));
}

void OpalParticleFixedShader::onCleanup() {
  if (m_shaderAsset) m_shaderAsset->Dispose();
  m_shaderAsset = nullptr;
}
