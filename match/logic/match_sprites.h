#pragma once
// The board's sprites. One atlas holds every sprite the stage draws, named
// "match/<kind>_<n>" ("match/brick_1", "match/combo_3"). It loads with the
// first loading pass of the unit resources, so play starts only once it is
// there, and it goes with them at clean-up.
//
// `MatchSprite` puts one of its sprites on a sprite renderer of its object
// when the object is enabled (a pooled unit: each time it comes out of its
// pool); one enabled before the atlas has loaded gets its sprite when the
// load ends.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/sprite_renderer.h"
#include "platform/object/object.h"
#include "platform/object/ref.h"

class CAsyncResourceDisposer;

class MatchSprite : public platform::Component {
 public:
  platform::Ref<platform::SpriteRenderer> m_renderer;
  std::string m_sprite;
  FIELDS(m_renderer, m_sprite)

  // Shows another sprite of the atlas (none when it holds no such name).
  void SetSprite(std::string_view name);
  void OnEnable() override;
  // A unit whose pictures end in a count ("match/ext_chain_2" shows two
  // lives, "match/tower_2_3" a grill's third level): every picture on the
  // unit's children shows `count` instead. Nothing below one.
  static void ShowCount(platform::GameObject& unit, int count);

 private:
  friend class CMatchSpriteAtlas;
  friend class MatchBoardBackground;
  // Draws `m_sprite` of the atlas now when the atlas is in, else once it has
  // loaded.
  void bind();
};

// Draws that sprite of the atlas on the object: a sprite renderer of that
// size and drawing order, with a `MatchSprite` bound to it.
platform::SpriteRenderer& AddMatchSprite(platform::GameObject& object, std::string_view sprite, float pixelsPerUnit,
                                         std::int32_t sortingOrder);

// The board's background: one cell tile of the atlas per open cell of the
// stage's board, in a checker of two, made on its first frame (the board is there
// by then) as children of its object.
class MatchBoardBackground : public platform::Component {
 public:
  std::string m_lightSprite = "match/board_cell_light";
  std::string m_darkSprite = "match/board_cell_dark";
  float m_pixelsPerUnit = 64.0f;
  std::int32_t m_sortingOrder = 0;
  FIELDS(m_lightSprite, m_darkSprite, m_pixelsPerUnit, m_sortingOrder)

  void Start() override;
  int CellCount() const { return m_cells; }

 private:
  int m_cells = 0;
};

class CMatchSpriteAtlas {
 public:
  static constexpr const char* kAddress = "Assets/Contents/Local/Art/Atlas_Match";

  // Adds the atlas's load to that batch, unless a load is held already.
  static void Request(CAsyncResourceDisposer& batch);
  static bool IsLoaded();
  // The sprite of that name, or none (not loaded, or no such sprite).
  static platform::Sprite* Find(std::string_view name);
  // The atlas, or none before it has loaded.
  static platform::SpriteAtlas* Atlas();
  // Calls `use` with the atlas now when it is in, else once its load ends
  // (never when a clean-up comes first).
  static void WhenLoaded(std::function<void(platform::SpriteAtlas&)> use);
  // Forgets the load (its batch disposes it) and every waiting sprite.
  static void __Cleanup();

 private:
  friend class MatchSprite;
  static void wait(MatchSprite& sprite);
  static void onLoaded(int generation);
};
