// The waiting icon lookup: an item reward's icon once its atlas is in.
#include "framework/app/resources/opal_res.h"
#include "game/shell/pomelo_game.h"
#include "ui/common/ui_helper.h"

namespace {

bool IsClothesOrFurniture(ItemKind kind) {
  const int k = static_cast<int>(kind);
  return k <= 2 || (k >= 50 && k <= 80);
}

// The handle under `address`, loaded (with load tracking) and kept there
// when it was not; `chain` gets the new load.
CPomeloUIHelper::AtlasHandle Kept(CPomeloUIHelper::AtlasHandles& atlases, const std::string& address,
                                  IAsyncChain& chain) {
  CPomeloUIHelper::AtlasHandle& handle = atlases[address];
  if (!handle || handle->IsDisposed()) {
    handle = OpalRes::GetAssetT<platform::SpriteAtlas>(address);
    if (handle) chain.SetAsync(handle);
  }
  return handle;
}

}  // namespace

std::shared_ptr<IAsyncChain> CPomeloUIHelper::__GetItemIconData(const RewardItemInfo& item, AtlasHandles& atlases,
                                                                AtlasHandle pointAtlas,
                                                                VoidDelegate<platform::Sprite*, std::string> onComplete) {
  const std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
  const PersistentItem* row = nullptr;
  if (PomeloGame::__IsExist() && PomeloGame::ItemTBL()) {
    const auto found = PomeloGame::ItemTBL()->find(item.UID);
    if (found != PomeloGame::ItemTBL()->end()) row = &found->second;
  }
  AtlasHandle atlas;
  std::function<IconData(const platform::SpriteAtlas&)> lookup;
  if (row != nullptr && IsClothesOrFurniture(row->Kind)) {
    // A point atlas made here stays in the caller's map, so the caller
    // releases it with the others rather than nobody releasing it.
    atlas = pointAtlas ? pointAtlas : Kept(atlases, _POINT_SPRITE_ATLAS, *chain);
    const PersistentItem copy = *row;
    lookup = [copy](const platform::SpriteAtlas& a) { return __GetIconData(a, copy); };
  } else {
    atlas = Kept(atlases, GetItemSpriteAtlas(item.UID), *chain);
    lookup = [item](const platform::SpriteAtlas& a) { return __GetIconData(a, item); };
  }
  if (!atlas) return chain;
  // Held weakly: the load keeps its callbacks, which must not keep the load.
  const std::weak_ptr<COpalAssetT<platform::SpriteAtlas>> weak = atlas;
  atlas->SetCompleted(VoidDelegate<>([weak, lookup, onComplete] {
    const AtlasHandle loaded = weak.lock();
    const platform::SpriteAtlas* a = loaded ? loaded->AssetT() : nullptr;
    if (a == nullptr || !onComplete) return;
    const IconData data = lookup(*a);
    onComplete(data.first, data.second);
  }));
  return chain;
}
