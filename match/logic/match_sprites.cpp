#include "match/logic/match_sprites.h"

#include <glm/gtc/quaternion.hpp>

#include "framework/app/resources/opal_async_resource_disposer.h"
#include "match_engine/board/match_board.h"
#include "match_engine/flow/stage/logic_core.h"
#include "platform/content/assets.h"
#include "platform/object/world.h"

namespace {
struct AtlasState {
  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> handle;
  std::vector<platform::Ref<MatchSprite>> waiting;
  std::vector<std::function<void(platform::SpriteAtlas&)>> users;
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

void MatchSprite::ShowCount(platform::GameObject& unit, int count) {
  if (count < 1) return;
  for (platform::GameObject* child : unit.Children()) {
    MatchSprite* view = child->GetComponent<MatchSprite>();
    if (view == nullptr) continue;
    const std::size_t cut = view->m_sprite.rfind('_');
    if (cut == std::string::npos) continue;
    view->SetSprite(view->m_sprite.substr(0, cut + 1) + std::to_string(count));
  }
}

void MatchSprite::bind() {
  platform::SpriteRenderer* renderer = m_renderer.Get();
  if (renderer == nullptr) return;
  if (!CMatchSpriteAtlas::IsLoaded()) {
    CMatchSpriteAtlas::wait(*this);
    return;
  }
  renderer->SetSprite(CMatchSpriteAtlas::Find(m_sprite));
}

namespace {
struct SpriteView {
  platform::SpriteRenderer& renderer;
  MatchSprite& view;
};

SpriteView addSpriteView(platform::GameObject& object, float pixelsPerUnit, std::int32_t sortingOrder) {
  platform::World& world = *platform::World::Current();
  auto& renderer = world.AddComponent<platform::SpriteRenderer>(object);
  renderer.SetPixelsPerUnit(pixelsPerUnit);
  renderer.SetSortingOrder(sortingOrder);
  auto& view = world.AddComponent<MatchSprite>(object);
  view.m_renderer = &renderer;
  return {renderer, view};
}
}  // namespace

platform::SpriteRenderer& AddMatchSprite(platform::GameObject& object, std::string_view sprite, float pixelsPerUnit,
                                         std::int32_t sortingOrder) {
  const SpriteView made = addSpriteView(object, pixelsPerUnit, sortingOrder);
  made.view.SetSprite(sprite);
  return made.renderer;
}

void MatchBoardBackground::Start() {
  if (m_cells > 0 || !MatchLogicCore::IsExist()) return;
  const MatchLogicCore& logic = *MatchLogicCore::Inst();
  platform::World& world = *platform::World::Current();
  // A sprite renderer draws in its object's xy plane; the board lies in xz.
  const glm::quat toBoardPlane(glm::vec3(1.5707963267948966f, 0.0f, 0.0f));
  const CMatchBoard* board = logic.Board();
  // Every cell shows one of two sprites: with the atlas in, they are found
  // once for the board instead of once a cell. Before it, each cell waits
  // for the atlas as any sprite does.
  const bool atlasIn = CMatchSpriteAtlas::IsLoaded();
  platform::Sprite* const found[] = {atlasIn ? CMatchSpriteAtlas::Find(m_lightSprite) : nullptr,
                                     atlasIn ? CMatchSpriteAtlas::Find(m_darkSprite) : nullptr};
  // At most a cell a board place.
  platform::GameObject& self = GetGameObject();
  const auto places = static_cast<std::size_t>(logic.RowNum) * static_cast<std::size_t>(logic.ColNum);
  platform::World::Reserve(self, self.ChildCount() + places, self.Components().size());
  for (int row = 0; row < logic.RowNum; ++row) {
    for (int col = 0; col < logic.ColNum; ++col) {
      // A closed cell is no part of the board (the board keeps no cell
      // there): a shaped stage shows its outline by leaving it bare.
      const CGrid* grid = board != nullptr ? board->Item(row, col) : nullptr;
      if (board != nullptr && (grid == nullptr || grid->IsFlagON(MatchGridFlag::CLOSED))) continue;
      platform::GameObject& cell = world.CreateObject("Cell", &self);
      // Its renderer and view.
      platform::World::Reserve(cell, 0, 2);
      cell.SetWorldPosition(logic._pointToWorld(row, col));
      cell.GetTransform().localRotation = toBoardPlane;
      const int tone = (row + col) % 2;
      const SpriteView made = addSpriteView(cell, m_pixelsPerUnit, m_sortingOrder);
      made.view.m_sprite = tone == 0 ? m_lightSprite : m_darkSprite;
      // With the sprite found, it goes straight on the renderer the view
      // draws through; else the view waits for the atlas.
      if (found[tone] != nullptr) {
        made.renderer.SetSprite(found[tone]);
      } else {
        made.view.bind();
      }
      ++m_cells;
    }
  }
}

void CMatchSpriteAtlas::Request(CAsyncResourceDisposer& batch) {
  AtlasState& s = state();
  if (s.handle) return;
  s.handle = batch.GetAssetT<platform::SpriteAtlas>(std::string(kAddress), false);
  const int generation = s.generation;
  s.handle->SetCompleted(VoidDelegate<>([generation] { onLoaded(generation); }));
}

bool CMatchSpriteAtlas::IsLoaded() { return atlas() != nullptr; }

platform::SpriteAtlas* CMatchSpriteAtlas::Atlas() { return atlas(); }

void CMatchSpriteAtlas::WhenLoaded(std::function<void(platform::SpriteAtlas&)> use) {
  if (platform::SpriteAtlas* a = atlas()) {
    use(*a);
    return;
  }
  state().users.push_back(std::move(use));
}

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
  std::vector<std::function<void(platform::SpriteAtlas&)>> users = std::move(s.users);
  s.users.clear();
  platform::SpriteAtlas* a = atlas();
  if (a == nullptr) return;
  for (const platform::Ref<MatchSprite>& w : waiting) {
    if (MatchSprite* sprite = w.Get(); sprite != nullptr && sprite->IsLive()) sprite->bind();
  }
  for (const auto& use : users) use(*a);
}

void CMatchSpriteAtlas::__Cleanup() {
  AtlasState& s = state();
  s.handle.reset();
  s.waiting.clear();
  s.users.clear();
  ++s.generation;
}
