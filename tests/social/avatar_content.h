#pragma once
// A town player template whose avatar the social screens copy (a skin
// box with a head bone, four empty slots) and two equipment templates of
// the shipped item table, hair 1001 (yellow, over the head) and body 1101
// (blue, round the middle), and what the tests of a shown avatar share;
// written into a test's content folder, whose
// catalogue is then read again.
#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/anim/anim_types.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/rect_transform.h"
#include "platform/runtime/runtime.h"
#include "platform/world/tilemap.h"
#include "tests/support/drawn_kit.h"
#include "town/world/player_avatar.h"
#include "town/world/town_player.h"
#include "town/world/town_world_types.h"

namespace avatar_content {

inline constexpr glm::vec4 kSkin{0.98f, 0.82f, 0.68f, 1.0f};
inline constexpr glm::vec4 kHair{0.95f, 0.8f, 0.1f, 1.0f};
inline constexpr glm::vec4 kBody{0.15f, 0.3f, 0.9f, 1.0f};

inline nlohmann::json Shape(glm::vec3 size, glm::vec4 color) {
  return {{"type", "PlaceholderShape"},
          {"fields", {{"m_kind", 1}, {"m_size", {size.x, size.y, size.z}}, {"m_color", {color.r, color.g, color.b, color.a}}}}};
}

inline nlohmann::json PlayerTemplate() {
  const nlohmann::json root = {{"name", "Root"}, {"children", {{{"name", "Head"}, {"transform", {{"position", {0, 2.2, 0}}}}}}}};
  const nlohmann::json skin = {{"name", "Skin"},
                               {"transform", {{"position", {0, 1.4, 0}}}},
                               {"components", {Shape({0.9f, 2.6f, 0.5f}, kSkin)}}};
  const nlohmann::json avatar = {
      {"name", "Avatar"},
      {"components",
       {{{"type", "PlayerAvatar"},
         {"fields",
          {{"m_transRootBone", {{"ref", "Player/Avatar/Root"}}}, {"m_baseEquipments", {nullptr, nullptr, nullptr, nullptr}}}}}}},
      {"children", {root, skin}}};
  return {{"objects",
           {{{"name", "Player"},
             {"components", {{{"type", "TownPlayer"}, {"fields", {{"m_avatar", {{"ref", "Player/Avatar"}, {"component", "PlayerAvatar"}}}}}}}},
             {"children", {avatar}}}}}};
}

// A worn item whose one part is skinned to the head and drawn as a box on a
// child, since a fitted part stands at the avatar's origin.
inline nlohmann::json ItemTemplate(const std::string& name, glm::vec3 at, glm::vec3 size, glm::vec4 color) {
  const std::string mesh = name + "Mesh";
  const nlohmann::json part = {{"SMR", {{"ref", name + "/" + mesh}, {"component", "SkinnedMeshRenderer"}}},
                               {"baseBoneDataSet", {{{"idx", 0}, {"name", "Head"}}}}};
  return {{"objects",
           {{{"name", name},
             {"components", {{{"type", "SMREquipment"}, {"fields", {{"Parts", {part}}}}}}},
             {"children",
              {{{"name", mesh},
                {"components",
                 {{{"type", "SkinnedMeshRenderer"}, {"fields", {{"m_bones", {{{"ref", name + "/" + mesh}}}}}}}}},
                {"children",
                 {{{"name", "Shape"}, {"transform", {{"position", {at.x, at.y, at.z}}}}, {"components", {Shape(size, color)}}}}}}}}}}}};
}

// Writes the templates and reads the catalogue again; registers the types
// they name.
inline void Write(const std::filesystem::path& content, platform::Runtime& runtime) {
  platform::RegisterAnimTypes();
  platform::RegisterWorldTypes();
  RegisterTownWorldTypes();
  const auto put = [&](const std::string& file, const nlohmann::json& doc) {
    std::filesystem::create_directories((content / file).parent_path());
    std::ofstream(content / file) << doc.dump(1);
  };
  put("town/player.json", PlayerTemplate());
  put("player/hair_1001.json", ItemTemplate("Hair_1001", {0, 2.75f, 0}, {1.1f, 0.5f, 0.6f}, kHair));
  put("player/body_1101.json", ItemTemplate("Body_1101", {0, 1.0f, 0}, {1.2f, 1.0f, 0.6f}, kBody));
  nlohmann::json catalog = nlohmann::json::parse(std::ifstream(content / "catalog.json"));
  // The shipped catalogue may list the same models with placeholder art:
  // the test's own files take their place.
  for (const auto& [model, file] : {std::pair{"Hair_1001", "player/hair_1001.json"}, {"Body_1101", "player/body_1101.json"}}) {
    const std::string address = std::string(PlayerAvatar::kEquipmentPath) + model;
    auto& entries = catalog["entries"];
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&address](const nlohmann::json& e) { return e.value("address", "") == address; }),
                  entries.end());
    entries.push_back({{"address", address}, {"type", "Prefab"}, {"file", file}, {"labels", {"town"}}});
  }
  std::ofstream(content / "catalog.json") << catalog.dump(1);
  std::string error;
  ASSERT_TRUE(runtime.Catalog().Load(content, &error)) << error;
}

// The fitted parts the avatar wears, by name.
inline std::vector<std::string> Worn(const PlayerAvatar& avatar) {
  std::vector<std::string> names;
  for (platform::GameObject* c : avatar.GetGameObject().Children()) {
    if (!c->IsDestroyed() && c->GetComponent<platform::SkinnedMeshRenderer>() != nullptr) names.push_back(c->Name());
  }
  return names;
}

inline int LiveChildren(const platform::GameObject& o) {
  int n = 0;
  for (platform::GameObject* c : o.Children()) n += c->IsDestroyed() ? 0 : 1;
  return n;
}

// Draws a frame and counts the pixels of the rectangle (screen pixels,
// origin lower left) within 8 per channel of `color`.
inline int CountNear(platform::SdlBackend& backend, const platform::UiRect& r, glm::vec4 color) {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  backend.DrawScene();
  EXPECT_TRUE(backend.ReadPixels(&px, &w, &h));
  int n = 0;
  for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(h, static_cast<int>(r.min.y + r.size.y)); ++y) {
    for (int x = std::max(0, static_cast<int>(r.min.x)); x < std::min(w, static_cast<int>(r.min.x + r.size.x)); ++x) {
      const std::size_t i = (static_cast<std::size_t>(h - 1 - y) * w + x) * 4;
      bool near = true;
      for (int c = 0; c < 3; ++c) near = near && std::abs(px[i + c] - static_cast<int>(color[c] * 255.0f + 0.5f)) <= 8;
      n += near ? 1 : 0;
    }
  }
  return n;
}

// A drag of the left mouse button from `from` (screen pixels, origin lower
// left) `dx` to the right, in four moves, a frame after each event.
inline void Drag(glm::vec2 from, float dx, int screenHeight, const std::function<void()>& frame) {
  const auto mouse = [&](Uint32 type, glm::vec2 at) {
    drawn_kit::PushMouse(type, static_cast<int>(at.x), screenHeight - static_cast<int>(at.y));
    frame();
  };
  mouse(SDL_MOUSEBUTTONDOWN, from);
  for (int step = 1; step <= 4; ++step) mouse(SDL_MOUSEMOTION, from + glm::vec2(dx * static_cast<float>(step) / 4.0f, 0.0f));
  mouse(SDL_MOUSEBUTTONUP, from + glm::vec2(dx, 0.0f));
}

// The avatar's turn about the vertical axis, in degrees.
inline float Yaw(const PlayerAvatar& avatar) {
  return glm::degrees(glm::eulerAngles(avatar.GetGameObject().GetTransform().localRotation).y);
}

}  // namespace avatar_content
