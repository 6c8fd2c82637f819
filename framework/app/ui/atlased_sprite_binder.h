#pragma once
// Components that fill images and sprite renderers with sprites of atlases
// loaded through the resource facade, and owners that take their loads
// over and release them together; plus a particle renderer's shader
// loaded by address. Each binder starts at most one load, and exactly one
// party disposes it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/app/resources/opal_resource.h"
#include "framework/app/spawn/opal_auto_component.h"
#include "platform/anim/particle_system.h"
#include "platform/anim/sprite_renderer.h"
#include "platform/content/asset_reference.h"
#include "platform/content/assets.h"
#include "platform/ui/graphic.h"
#include "platform/content/material.h"

using IOpalResourcePtr = std::shared_ptr<IOpalResource>;

class AtlasedSpriteBinder : public OpalComponent {
 public:
  const platform::AssetReference& AssetRef() const { return m_atlasedSprite; }
  // Hands the binder's load over to the caller, who disposes it; none once
  // an owner took it or without a valid reference.
  IOpalResourcePtr InitSpriteRes();
  bool IsManaged() const { return m_isManaged; }
  platform::Image* TargetImage() const { return m_targetImage.Get(); }
  bool HoldsOwnLoad() const { return m_spriteAsset != nullptr; }

 protected:
  void initialize() override;
  void onCleanup() override;

 private:
  std::shared_ptr<COpalAssetT<platform::Sprite>> initSprite();

  platform::AssetReference m_atlasedSprite;
  platform::Ref<platform::Image> m_targetImage;
  std::shared_ptr<COpalAssetT<platform::Sprite>> m_spriteAsset;
  bool m_isManaged = false;

 public:
  FIELDS(m_atlasedSprite, m_targetImage)
};

class AtlasedSpriteRendererBinder : public OpalComponent {
 protected:
  void initialize() override;
  void onCleanup() override;

 private:
  platform::AssetReference m_atlasedSprite;
  platform::Ref<platform::SpriteRenderer> m_targetRenderer;
  std::shared_ptr<COpalAssetT<platform::Sprite>> m_spriteAsset;

 public:
  FIELDS(m_atlasedSprite, m_targetRenderer)
};

class AtlasedSpriteBinderCollector : public OpalAutoComponent {
 public:
  // Done when every load taken over has finished, failed ones included.
  class CResDisposer final : public IOpalAsync, public std::enable_shared_from_this<CResDisposer> {
   public:
    void Add(IOpalResourcePtr res);
    // Disposes every handle, first to last; the count is left as it is.
    void Purge();
    bool IsDone() const override { return m_remainCount < 1; }
    bool MoveNext() override { return m_remainCount > 0; }
    void Reset() override {}
    std::size_t HandleCount() const { return m_assetTable.size(); }

   private:
    std::vector<IOpalResourcePtr> m_assetTable;
    std::int32_t m_remainCount = 0;
  };

  AtlasedSpriteBinderCollector();
  IOpalAsyncPtr WaitReadyAsync() const { return m_resDisposer; }
  void DisposeAllResources() { m_resDisposer->Purge(); }
  const CResDisposer& Disposer() const { return *m_resDisposer; }

 protected:
  void initialize() override;
  void onCleanup() override;

 private:
  std::shared_ptr<CResDisposer> m_resDisposer;
};

class AtlasedSpriteBinderControl : public OpalComponent {
 public:
  std::size_t HandleCount() const { return m_assetTable.size(); }

 protected:
  void initialize() override;
  void onCleanup() override;

 private:
  std::vector<platform::Ref<AtlasedSpriteBinder>> m_binders;
  std::vector<IOpalResourcePtr> m_assetTable;

 public:
  FIELDS(m_binders)
};

class OpalParticleFixedShader : public OpalComponent {
 protected:
  void initialize() override;
  void onCleanup() override;

 private:
  std::string m_shaderPath;
  std::string m_shaderAssetName;
  std::shared_ptr<COpalAssetT<platform::Shader>> m_shaderAsset;

 public:
  FIELDS(m_shaderPath, m_shaderAssetName)
};
