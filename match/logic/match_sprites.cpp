#include "match/logic/match_sprites.h"

#include "framework/app/resources/opal_async_resource_disposer.h"
#include "platform/content/assets.h"

namespace {
struct AtlasState {
  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> handle;
  std::vector<platform::Ref<MatchSprite>> waiting;
  // Advances at clean-up, so a load of an earlier stage that ends late
  // binds nothing.
  int generation = 0;
};

AtlasState& state() {
  static AtlasState s_state;
  return s_state;
}

platform::SpriteAtlas* atlas() {
  const AtlasState& s = state();
  return s.handle && s.handle->IsDone() ? s.handle->AssetT() : nullptr;
}
}  // namespace

void MatchSprite::SetSprite(std::string_view name) {
  m_sprite = name;
  bind();
}

void MatchSprite::OnEnable() { bind(); }

void MatchSprite::bind() {
  platform::SpriteRenderer* renderer = m_renderer.Get();
  if (renderer == nullptr) return;
  if (!CMatchSpriteAtlas::IsLoaded()) {
    CMatchSpriteAtlas::wait(*this);
    return;
  }
  renderer->SetSprite(CMatchSpriteAtlas::Find(m_sprite));
}

void CMatchSpriteAtlas::Request(CAsyncResourceDisposer& batch) {
  AtlasState& s = state();
  if (s.handle) return;
  s.handle = batch.GetAssetT<platform::SpriteAtlas>(std::string(kAddress), false);
  const int generation = s.generation;
  s.handle->SetCompleted(VoidDelegate<>([generation] { onLoaded(generation); }));
}

bool CMatchSpriteAtlas::IsLoaded() { return atlas() != nullptr; }

platform::Sprite* CMatchSpriteAtlas::Find(std::string_view name) {
  platform::SpriteAtlas* a = atlas();
  return a != nullptr ? a->GetSprite(name) : nullptr;
}

void CMatchSpriteAtlas::wait(MatchSprite& sprite) {
  std::vector<platform::Ref<MatchSprite>>& waiting = state().waiting;
  for (const platform::Ref<MatchSprite>& w : waiting) {
    if (w.Get() == &sprite) return;
  }
  waiting.emplace_back(&sprite);
}

void CMatchSpriteAtlas::onLoaded(int generation) {
  AtlasState& s = state();
  if (generation != s.generation) return;
  std::vector<platform::Ref<MatchSprite>> waiting = std::move(s.waiting);
  s.waiting.clear();
  if (!IsLoaded()) return;
  for (const platform::Ref<MatchSprite>& w : waiting) {
    if (MatchSprite* sprite = w.Get(); sprite != nullptr && sprite->IsLive()) sprite->bind();
  }
}

void CMatchSpriteAtlas::__Cleanup() {
  AtlasState& s = state();
  s.handle.reset();
  s.waiting.clear();
  ++s.generation;
}
