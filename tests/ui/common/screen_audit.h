#pragma once
// What a player sees of a drawn screen, checked as a player would judge it:
// every label reads a text (never an object's or field's name, never a raw
// "ID_" key), no two labels are drawn over each other or off the screen,
// every button stands on the screen and is what a click at its centre
// reaches, and every sprite a layout binds has arrived. Failures name the
// objects by their path under the screen's root.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "framework/app/ui/atlased_sprite_binder.h"
#include "platform/content/object_tree.h"
#include "platform/object/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace screen_audit {

inline std::string PathOf(const platform::GameObject& object, const platform::GameObject& root) {
  std::string path = object.Name();
  for (const platform::GameObject* o = object.Parent(); o != nullptr && &object != &root; o = o->Parent()) {
    path = o->Name() + "/" + path;
    if (o == &root) break;
  }
  return path;
}

inline bool Live(const platform::Component& c) { return c.IsLive() && c.GetGameObject().ActiveInHierarchy(); }

inline float CanvasScale(const platform::GameObject& object) {
  float scale = 1.0f;
  for (const platform::GameObject* o = &object; o != nullptr; o = o->Parent()) {
    if (const auto* canvas = o->GetComponent<platform::Canvas>(); canvas != nullptr && canvas->IsRootCanvas()) {
      scale = canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    }
  }
  return scale;
}

// A label as drawn: its text's own extent placed in its rectangle by its
// alignment, in screen pixels (origin lower left).
struct ShownLabel {
  const platform::Text* text = nullptr;
  std::string path;
  platform::UiRect box;
};

inline std::vector<ShownLabel> ShownLabels(const platform::GameObject& root) {
  std::vector<ShownLabel> out;
  for (const platform::Text* text : root.GetComponentsInChildren<platform::Text>()) {
    if (!Live(*text) || text->GetText().empty() || text->Color().a <= 0.0f) continue;
    const platform::RectTransform* rt = platform::FindRectTransform(text->GetGameObject());
    if (rt == nullptr) continue;
    const platform::UiRect r = rt->WorldRect();
    const glm::vec2 size = text->PreferredSize() * CanvasScale(text->GetGameObject());
    const int column = static_cast<int>(text->Alignment()) % 3;
    const int row = static_cast<int>(text->Alignment()) / 3;
    platform::UiRect box;
    box.size = size;
    box.min.x = column == 0 ? r.min.x : column == 1 ? r.min.x + (r.size.x - size.x) / 2 : r.Max().x - size.x;
    // Rows count from the top; world y grows upward.
    box.min.y = row == 0 ? r.Max().y - size.y : row == 1 ? r.min.y + (r.size.y - size.y) / 2 : r.min.y;
    out.push_back({text, PathOf(text->GetGameObject(), root), box});
  }
  return out;
}

// Every object name and every field name of every component under `root`:
// what a label must never read.
inline std::set<std::string> DeveloperNames(const platform::GameObject& root) {
  std::set<std::string> names;
  std::vector<const platform::GameObject*> stack{&root};
  while (!stack.empty()) {
    const platform::GameObject* o = stack.back();
    stack.pop_back();
    names.insert(o->Name());
    for (platform::Component* c : o->Components()) {
      const nlohmann::json fields = platform::DumpFields(*c);
      for (auto it = fields.begin(); it != fields.end(); ++it) names.insert(it.key());
    }
    for (const platform::GameObject* child : o->Children()) stack.push_back(child);
  }
  return names;
}

inline bool Overlap(const platform::UiRect& a, const platform::UiRect& b) {
  constexpr float kSlack = 1.0f;  // glyph bearings may touch
  return a.min.x + kSlack < b.Max().x && b.min.x + kSlack < a.Max().x && a.min.y + kSlack < b.Max().y &&
         b.min.y + kSlack < a.Max().y;
}

inline bool Inside(const platform::UiRect& r, glm::vec2 screen) {
  return r.min.x >= -0.5f && r.min.y >= -0.5f && r.Max().x <= screen.x + 0.5f && r.Max().y <= screen.y + 0.5f;
}

// Every label shown under `root` is drawn inside `frame`'s rectangle (a
// list row, a cost box): its text neither runs past it nor spills over.
inline void ExpectLabelsWithin(const platform::GameObject& root, const platform::GameObject& frame,
                               const std::string& shot) {
  const platform::RectTransform* rt = platform::FindRectTransform(frame);
  ASSERT_NE(rt, nullptr) << frame.Name();
  const platform::UiRect f = rt->WorldRect();
  constexpr float kSlack = 1.0f;
  for (const ShownLabel& l : ShownLabels(root)) {
    const bool inside = l.box.min.x >= f.min.x - kSlack && l.box.min.y >= f.min.y - kSlack &&
                        l.box.Max().x <= f.Max().x + kSlack && l.box.Max().y <= f.Max().y + kSlack;
    EXPECT_TRUE(inside) << l.path << " \"" << l.text->GetText() << "\" runs past " << frame.Name() << " " << shot;
  }
}

// Checks the drawn screen under `root`; `screen` is the window's size in
// pixels and `shot` the picture named in failures.
inline void ExpectFitForAPlayer(const platform::GameObject& root, glm::vec2 screen, const std::string& shot) {
  const std::set<std::string> developer = DeveloperNames(root);
  const std::vector<ShownLabel> labels = ShownLabels(root);
  for (const ShownLabel& l : labels) {
    const std::string& t = l.text->GetText();
    EXPECT_EQ(t.find("ID_"), std::string::npos) << l.path << " reads the key \"" << t << "\" " << shot;
    EXPECT_EQ(developer.count(t), 0u) << l.path << " reads the name \"" << t << "\" " << shot;
    EXPECT_TRUE(Inside(l.box, screen)) << l.path << " \"" << t << "\" is drawn off the screen " << shot;
  }
  for (std::size_t i = 0; i < labels.size(); ++i) {
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      EXPECT_FALSE(Overlap(labels[i].box, labels[j].box))
          << labels[i].path << " \"" << labels[i].text->GetText() << "\" is drawn over " << labels[j].path << " \""
          << labels[j].text->GetText() << "\" " << shot;
    }
  }
  for (const platform::Button* button : root.GetComponentsInChildren<platform::Button>()) {
    if (!Live(*button)) continue;
    const std::string path = PathOf(button->GetGameObject(), root);
    const platform::RectTransform* rt = platform::FindRectTransform(button->GetGameObject());
    ASSERT_NE(rt, nullptr) << path;
    const platform::UiRect r = rt->WorldRect();
    EXPECT_TRUE(r.size.x > 0 && r.size.y > 0 && Inside(r, screen)) << path << " stands off the screen " << shot;
    const platform::Graphic* hit = platform::UiEvents::Raycast(r.min + r.size * 0.5f);
    bool reached = false;
    for (const platform::GameObject* o = hit != nullptr ? &hit->GetGameObject() : nullptr; o != nullptr;
         o = o->Parent()) {
      reached = reached || o == &button->GetGameObject();
    }
    EXPECT_TRUE(reached) << path << " is covered by "
                         << (hit != nullptr ? PathOf(hit->GetGameObject(), root) : std::string("nothing")) << " "
                         << shot;
  }
  for (const AtlasedSpriteBinder* binder : root.GetComponentsInChildren<AtlasedSpriteBinder>()) {
    if (!Live(*binder) || binder->TargetImage() == nullptr) continue;
    EXPECT_NE(binder->TargetImage()->GetSprite(), nullptr)
        << PathOf(binder->GetGameObject(), root) << " has no sprite \"" << binder->AssetRef().SubObjectName()
        << "\" " << shot;
  }
}

}  // namespace screen_audit
