#pragma once
// What loads answer besides object templates (which are `GameObject`s):
// textures, sprites, sprite atlases, text tables and audio clips (of
// platform/audio, read from WAVE files). The world owns them
// (`World::CreateAsset`), so `Ref<T>` reaches them and reads null once the
// last load that holds them is released.
//
// A sprite atlas is a PNG beside a JSON of named rectangles:
//   {"texture": "ui.png", "sprites": {"icon_gold": [0, 0, 32, 32], ...},
//    "borders": {"panel": [8, 8, 8, 8]}}
// (x, y, width, height in pixels, inside the texture, y down from the top;
// borders, optional, are left, bottom, right and top slice widths).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/object/object.h"

namespace platform {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

class Texture2D : public Object {
 public:
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  const std::string& Bytes() const { return m_bytes ? *m_bytes : Empty(); }
  // The encoded file as read. Loads hand over the bytes the content cache
  // keeps for the process: shared, never copied, so a stage's atlases cost
  // their loads no copy and their release no free of it.
  void Set(int width, int height, std::shared_ptr<const std::string> bytes) {
    m_width = width;
    m_height = height;
    m_bytes = std::move(bytes);
  }
  void Set(int width, int height, std::string bytes) {
    Set(width, height, std::make_shared<const std::string>(std::move(bytes)));
  }

 private:
  static const std::string& Empty() {
    static const std::string empty;
    return empty;
  }
  int m_width = 0;
  int m_height = 0;
  std::shared_ptr<const std::string> m_bytes;  // headless runs never decode it
};

// Nine-slice border in pixels of the sprite: left, bottom, right, top.
struct SpriteBorder {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  bool IsZero() const { return left == 0.0f && bottom == 0.0f && right == 0.0f && top == 0.0f; }
};

class Sprite : public Object {
 public:
  const Rect& GetRect() const { return m_rect; }
  const SpriteBorder& Border() const { return m_border; }
  void SetBorder(SpriteBorder border) { m_border = border; }
  Texture2D* GetTexture() const { return m_texture.Get(); }
  void Set(Ref<Texture2D> texture, Rect rect) {
    m_texture = texture;
    m_rect = rect;
  }

 private:
  Ref<Texture2D> m_texture;
  Rect m_rect;
  SpriteBorder m_border;
};

class SpriteAtlas : public Object {
 public:
  // The atlas's sprite of that name, or null.
  Sprite* GetSprite(std::string_view name) const;
  std::size_t SpriteCount() const { return m_sprites.size(); }
  Texture2D* GetTexture() const { return m_texture.Get(); }
  void SetTexture(Ref<Texture2D> texture) { m_texture = texture; }
  // An atlas's sprites come in name order (its file's object is read
  // sorted), so each is placed at the end without a search.
  void AddSprite(const std::string& name, Ref<Sprite> sprite) {
    m_sprites.insert_or_assign(m_sprites.end(), name, sprite);
  }
  std::vector<Ref<Sprite>> Sprites() const;

 private:
  Ref<Texture2D> m_texture;
  std::map<std::string, Ref<Sprite>, std::less<>> m_sprites;
};

class TextAsset : public Object {
 public:
  const std::string& Text() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }

 private:
  std::string m_text;
};

// The widest and tallest image the renderer takes: SDL's renderers hold at
// least 8192 x 8192 on every driver the game runs on (the software one
// 16384), so a larger image could never be drawn; the shipped atlases are
// far below it.
inline constexpr int kMaxTextureSide = 8192;

// Width and height from a PNG's header; none when it is not a PNG or is
// larger than kMaxTextureSide on either side.
struct PngSize {
  int width = 0;
  int height = 0;
};
std::optional<PngSize> ReadPngSize(std::string_view bytes);

// The catalogue's type name for a C++ type that loads can answer, and back.
// "Prefab" is an object template (a `GameObject`).
const char* CatalogTypeOf(const std::type_info& type);
const std::type_info* TypeOfCatalogType(std::string_view catalogType);

}  // namespace platform
