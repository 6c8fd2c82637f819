#include "tools/template_gen/screen_template.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/type_name.h"
#include "platform/object/component_registry.h"
#include "platform/object/reflection.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_mesh.h"

namespace template_gen {
namespace {

using Json = nlohmann::ordered_json;

// Readable defaults at the game's reference resolution (1080 x 1920).
constexpr glm::vec2 kButtonSize{400.0f, 100.0f};
constexpr glm::vec2 kLabelSize{600.0f, 60.0f};
constexpr glm::vec2 kImageSize{120.0f, 120.0f};
constexpr glm::vec2 kInputSize{600.0f, 100.0f};
constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};
constexpr int kFontSize = 36;
// A row of list elements has to fit the reference width, so an element's
// widgets are no wider than this.
constexpr float kRowItemWidth = 240.0f;
constexpr float kUncapped = 1e9f;
constexpr float kScreenTop = 40.0f;
constexpr float kScreenGap = 20.0f;
constexpr float kNestedPad = 10.0f;
constexpr float kNestedGap = 10.0f;
constexpr int kMaxListCount = 64;

// Integral values are written as integers, so files read like hand-made ones.
Json Num(double v) {
  if (v == std::floor(v) && std::abs(v) < 1e9) return static_cast<std::int64_t>(v);
  return v;
}
Json Vec(double x, double y) { return Json::array({Num(x), Num(y)}); }
Json Color(double r, double g, double b, double a) { return Json::array({Num(r), Num(g), Num(b), Num(a)}); }

Json ComponentJson(const std::string& type, Json fields = Json::object()) {
  Json c = Json::object();
  c["type"] = type;
  if (!fields.empty()) c["fields"] = std::move(fields);
  return c;
}

Json StretchRect() {
  Json f = Json::object();
  f["m_anchorMin"] = Vec(0, 0);
  f["m_anchorMax"] = Vec(1, 1);
  f["m_anchoredPosition"] = Vec(0, 0);
  f["m_sizeDelta"] = Vec(0, 0);
  return ComponentJson("RectTransform", std::move(f));
}

// Hung from the top centre of the parent, `top` below its upper edge.
Json SlotRect(glm::vec2 size, float centreX, float top) {
  Json f = Json::object();
  f["m_anchorMin"] = Vec(0.5, 1);
  f["m_anchorMax"] = Vec(0.5, 1);
  f["m_anchoredPosition"] = Vec(centreX, -top);
  f["m_sizeDelta"] = Vec(size.x, size.y);
  f["m_pivot"] = Vec(0.5, 1);
  return ComponentJson("RectTransform", std::move(f));
}

Json LabelText(const std::string& text, Json color) {
  Json f = Json::object();
  f["m_color"] = std::move(color);
  f["m_raycastTarget"] = false;
  f["m_text"] = text;
  f["m_fontSize"] = kFontSize;
  return ComponentJson("Text", std::move(f));
}

Json RefTo(const std::string& path, const std::string& component) {
  Json r = Json::object();
  r["ref"] = path;
  if (!component.empty()) r["component"] = component;
  return r;
}

enum class Placement : std::uint8_t { None, Stretch, Slot };

// One generated child before layout: its object without a rectangle yet.
struct Piece {
  Json object;
  Placement placement = Placement::None;
  glm::vec2 size{0.0f};
};

// The children made for one field: one piece, or one per list element
// (laid out side by side).
using Line = std::vector<Piece>;

enum class Widget : std::uint8_t { Plain, Rect, Image, Label, TextMesh, Button, Toggle, Input, Group, Other };

struct Target {
  Widget widget = Widget::Plain;
  const platform::ComponentRegistry::Entry* entry = nullptr;  // none for Plain
};

bool Is(const platform::ComponentRegistry::Entry* e, const std::type_info& t) {
  return e != nullptr && e->type == std::type_index(t);
}

// What a reference field names; false when it names nothing a template can
// hold (an asset, or a component type no registered type satisfies).
bool ResolveTarget(const platform::FieldRef& field, Target* out) {
  if (*field.refType == typeid(platform::GameObject)) {
    *out = Target{Widget::Plain, nullptr};
    return true;
  }
  const platform::ComponentRegistry::Entry* e = platform::ComponentRegistry::Find(*field.refType);
  if (e == nullptr) {
    // A base type (a graphic, a selectable): the first plain widget it takes.
    for (const char* candidate : {"Image", "Text", "Button"}) {
      std::unique_ptr<platform::Component> probe = platform::ComponentRegistry::Create(candidate);
      if (probe != nullptr && field.refAccepts(probe.get())) {
        e = platform::ComponentRegistry::Find(candidate);
        break;
      }
    }
  }
  if (e == nullptr) return false;
  Widget w = Widget::Other;
  if (Is(e, typeid(platform::RectTransform))) w = Widget::Rect;
  else if (Is(e, typeid(platform::Image))) w = Widget::Image;
  else if (Is(e, typeid(platform::Text))) w = Widget::Label;
  else if (Is(e, typeid(platform::TextMeshLabel))) w = Widget::TextMesh;
  else if (Is(e, typeid(platform::Button))) w = Widget::Button;
  else if (Is(e, typeid(platform::Toggle))) w = Widget::Toggle;
  else if (Is(e, typeid(platform::InputField))) w = Widget::Input;
  else if (Is(e, typeid(platform::CanvasGroup))) w = Widget::Group;
  *out = Target{w, e};
  return true;
}

glm::vec2 Capped(glm::vec2 size, float widthCap) { return {std::min(size.x, widthCap), size.y}; }

class Builder {
 public:
  explicit Builder(int listCount) : m_listCount(listCount) {}

  Json Root(const platform::ComponentRegistry::Entry& entry, const std::string& name) {
    Json root = Json::object();
    root["name"] = name;
    Json components = Json::array();
    components.push_back(StretchRect());
    components.push_back(ComponentJson("Canvas"));
    Json scaler = Json::object();
    scaler["m_uiScaleMode"] = static_cast<int>(platform::ScaleMode::ScaleWithScreenSize);
    scaler["m_referenceResolution"] = Vec(kReferenceResolution.x, kReferenceResolution.y);
    components.push_back(ComponentJson("CanvasScaler", std::move(scaler)));
    components.push_back(ComponentJson("GraphicRaycaster"));
    components.push_back(ComponentJson("CanvasRenderer"));
    // A dimmed backing that also keeps touches from the screens below.
    Json backing = Json::object();
    backing["m_color"] = Color(0, 0, 0, 0.75);
    components.push_back(ComponentJson("Image", std::move(backing)));
    std::vector<Line> lines;
    components.push_back(ComponentJson(entry.name, Fields(entry, name, kUncapped, &lines)));
    const glm::vec2 extent = LayOut(lines, kScreenTop, kScreenGap, kReferenceResolution.x - 2 * kScreenGap);
    // A stack taller than the screen: a larger reference of the same shape
    // makes the canvas scale the whole screen down until it fits.
    const float needed = extent.y + kScreenTop;
    if (needed > kReferenceResolution.y) {
      const float k = needed / kReferenceResolution.y;
      components[2]["fields"]["m_referenceResolution"] =
          Vec(std::ceil(kReferenceResolution.x * k), std::ceil(kReferenceResolution.y * k));
    }
    root["components"] = std::move(components);
    AttachChildren(root, lines);
    return root;
  }

 private:
  // The component's reference fields, each pointed at a new child of the
  // object at `ownerPath`; the children go to `lines`.
  Json Fields(const platform::ComponentRegistry::Entry& entry, const std::string& ownerPath, float widthCap,
              std::vector<Line>* lines) {
    std::unique_ptr<platform::Component> probe = entry.create();
    platform::FieldCollector collector;
    probe->VisitFields(collector);
    // A part with one button (a toggle, a list piece) names its button
    // after itself, so a row of them tells its buttons apart.
    const std::string outer = m_buttonLabel;
    m_buttonLabel = !m_path.empty() && ButtonCount(collector) == 1 ? ownerPath.substr(ownerPath.rfind('/') + 1) : "";
    m_path.push_back(entry.type);
    Json fields = FieldsOf(collector, ownerPath, widthCap, lines);
    m_path.pop_back();
    m_buttonLabel = outer;
    return fields;
  }

  static int ButtonCount(const platform::FieldCollector& collector) {
    int count = 0;
    for (const platform::NamedField& named : collector.fields) {
      const platform::FieldRef& field = named.field;
      Target target;
      if (field.kind == platform::FieldKind::Ref && ResolveTarget(field, &target)) {
        count += target.widget == Widget::Button || target.widget == Widget::Toggle ? 1 : 0;
      } else if (field.kind == platform::FieldKind::List) {
        field.list->resize(field.ptr, 1);
        const platform::FieldRef element = field.list->element(field.ptr, 0);
        if (element.kind == platform::FieldKind::Ref && ResolveTarget(element, &target) &&
            (target.widget == Widget::Button || target.widget == Widget::Toggle)) {
          count += 2;
        }
      }
    }
    return count;
  }

  Json FieldsOf(const platform::FieldCollector& collector, const std::string& ownerPath, float widthCap,
                std::vector<Line>* lines) {
    Json fields = Json::object();
    for (const platform::NamedField& named : collector.fields) {
      const std::string name(named.name);
      const platform::FieldRef& field = named.field;
      if (field.kind == platform::FieldKind::Ref) {
        Target target;
        if (!ResolveTarget(field, &target)) continue;
        Json ref;
        lines->push_back({Make(target, name, ownerPath + "/" + name, widthCap, &ref)});
        fields[name] = std::move(ref);
      } else if (field.kind == platform::FieldKind::List) {
        field.list->resize(field.ptr, 1);
        const platform::FieldRef element = field.list->element(field.ptr, 0);
        const float cap = std::min(widthCap, kRowItemWidth);
        Json values = Json::array();
        Line line;
        for (int i = 0; i < m_listCount; ++i) {
          const std::string childName = name + "_" + std::to_string(i);
          const std::string childPath = ownerPath + "/" + childName;
          Target target;
          if (element.kind == platform::FieldKind::Ref && ResolveTarget(element, &target)) {
            Json ref;
            line.push_back(Make(target, childName, childPath, cap, &ref));
            values.push_back(std::move(ref));
          } else if (element.kind == platform::FieldKind::Struct) {
            // A record of references: its widgets stand in a child of
            // their own, as a nested part's do.
            platform::FieldCollector record;
            element.visitStruct(element.ptr, record);
            Piece p;
            p.object = Json{{"name", childName}};
            std::vector<Line> inner;
            Json refs = FieldsOf(record, childPath, std::max(0.0f, cap - 2 * kNestedPad), &inner);
            if (refs.empty()) break;
            Nest(&p, inner, cap);
            AttachChildren(p.object, inner);
            line.push_back(std::move(p));
            values.push_back(std::move(refs));
          } else {
            break;
          }
        }
        if (line.empty()) continue;
        lines->push_back(std::move(line));
        fields[name] = std::move(values);
      }
    }
    return fields;
  }

  // A part's own stack laid out inside its rectangle: slotted to fit it, or
  // stretched over its parent when nothing in it is slotted.
  static void Nest(Piece* p, std::vector<Line>& lines, float widthCap) {
    const float rowWidth = std::min(widthCap, kReferenceResolution.x - 2 * kScreenGap) - 2 * kNestedPad;
    const glm::vec2 extent = LayOut(lines, kNestedPad, kNestedGap, rowWidth);
    if (extent.y > 0) {
      p->placement = Placement::Slot;
      p->size = {extent.x + 2 * kNestedPad, extent.y + kNestedPad};
    } else {
      p->placement = Placement::Stretch;
    }
  }

  // The child carrying `target`, and the reference that names it.
  Piece Make(const Target& target, const std::string& name, const std::string& path, float widthCap, Json* ref) {
    Piece p;
    p.object = Json::object();
    p.object["name"] = name;
    Json components = Json::array();
    std::vector<Line> lines;
    switch (target.widget) {
      case Widget::Plain:
      case Widget::Rect:
        p.placement = Placement::Stretch;
        break;
      case Widget::Group:
        p.placement = Placement::Stretch;
        components.push_back(ComponentJson(target.entry->name));
        break;
      case Widget::Image: {
        p.placement = Placement::Slot;
        p.size = Capped(kImageSize, widthCap);
        components.push_back(ComponentJson("CanvasRenderer"));
        Json f = Json::object();
        f["m_color"] = Color(1, 1, 1, 1);
        f["m_raycastTarget"] = false;
        components.push_back(ComponentJson("Image", std::move(f)));
        break;
      }
      case Widget::Label:
        p.placement = Placement::Slot;
        p.size = Capped(kLabelSize, widthCap);
        components.push_back(ComponentJson("CanvasRenderer"));
        components.push_back(LabelText(name, Color(1, 1, 1, 1)));
        break;
      case Widget::TextMesh: {
        p.placement = Placement::Slot;
        p.size = Capped(kLabelSize, widthCap);
        components.push_back(ComponentJson("CanvasRenderer"));
        Json f = Json::object();
        f["m_color"] = Color(1, 1, 1, 1);
        f["m_raycastTarget"] = false;
        f["m_text"] = name;
        f["m_fontSize"] = kFontSize;
        components.push_back(ComponentJson("TextMeshLabel", std::move(f)));
        break;
      }
      case Widget::Button:
      case Widget::Toggle:
        // The image is what the pointer hits; the label only shows the name.
        p.placement = Placement::Slot;
        p.size = Capped(kButtonSize, widthCap);
        components.push_back(ComponentJson("CanvasRenderer"));
        components.push_back(ComponentJson("Image", Json{{"m_color", Color(0.85, 0.85, 0.85, 1)}}));
        components.push_back(ComponentJson(target.entry->name));
        lines.push_back({ButtonLabel(m_buttonLabel.empty() ? name : m_buttonLabel)});
        break;
      case Widget::Input: {
        p.placement = Placement::Slot;
        p.size = Capped(kInputSize, widthCap);
        components.push_back(ComponentJson("CanvasRenderer"));
        components.push_back(ComponentJson("Image", Json{{"m_color", Color(1, 1, 1, 1)}}));
        components.push_back(
            ComponentJson(target.entry->name, Json{{"m_textComponent", RefTo(path + "/Text", "Text")}}));
        Piece text;
        text.object = Json{{"name", "Text"}};
        text.placement = Placement::Stretch;
        text.object["components"] = Json::array({ComponentJson("CanvasRenderer"),
                                                 LabelText("", Color(0.1, 0.1, 0.1, 1))});
        lines.push_back({std::move(text)});
        break;
      }
      case Widget::Other:
        MakeOther(*target.entry, path, widthCap, &p, &components, &lines);
        break;
    }
    if (!components.empty()) p.object["components"] = std::move(components);
    // A nested part laid its stack out already; a widget's own children
    // (a label, an input's text) stretch over it.
    if (target.widget != Widget::Other) LayOut(lines, 0.0f, 0.0f, 0.0f);
    AttachChildren(p.object, lines);
    *ref = RefTo(path, RefComponentName(target));
    return p;
  }

  static std::string RefComponentName(const Target& target) {
    if (target.widget == Widget::Plain) return {};
    const std::unique_ptr<platform::Component> probe = target.entry->create();
    const platform::Component& component = *probe;
    return platform::TypeName(typeid(component));
  }

  static Piece ButtonLabel(const std::string& text) {
    Piece label;
    label.object = Json{{"name", "Label"}};
    label.placement = Placement::Stretch;
    label.object["components"] =
        Json::array({ComponentJson("CanvasRenderer"), LabelText(text, Color(0.1, 0.1, 0.1, 1))});
    return label;
  }

  // Any other component: a part with reference fields of its own is built
  // from them, stacked inside its own rectangle; one without is a plain
  // child carrying the component with its defaults.
  void MakeOther(const platform::ComponentRegistry::Entry& entry, const std::string& path, float widthCap, Piece* p,
                 Json* components, std::vector<Line>* lines) {
    const bool nested = std::find(m_path.begin(), m_path.end(), entry.type) != m_path.end();
    Json fields = nested ? Json::object() : Fields(entry, path, std::max(0.0f, widthCap - 2 * kNestedPad), lines);
    components->push_back(ComponentJson(entry.name, std::move(fields)));
    if (lines->empty()) return;
    Nest(p, *lines, widthCap);
  }

  // Places the slotted pieces top to bottom from `top`: a list's pieces
  // side by side in rows of their own, and single pieces one after
  // another in a shared row while it stays within `maxWidth`, so a screen
  // of many small widgets keeps to the screen. Rows are centred; answers
  // the widest row and the bottom of the last (zero when nothing is
  // slotted).
  static glm::vec2 LayOut(std::vector<Line>& lines, float top, float gap, float maxWidth) {
    struct Row {
      std::vector<Piece*> pieces;
      float width = 0.0f;
      float height = 0.0f;
      bool shared = false;  // made of single pieces; more may join
    };
    std::vector<Row> rows;
    for (Line& line : lines) {
      std::vector<Piece*> slotted;
      for (Piece& p : line) {
        if (p.placement == Placement::Stretch) Prepend(p, StretchRect());
        if (p.placement == Placement::Slot) slotted.push_back(&p);
      }
      if (slotted.empty()) continue;
      const bool single = line.size() == 1;
      if (single && !rows.empty() && rows.back().shared &&
          rows.back().width + gap + slotted.front()->size.x <= maxWidth) {
        Row& row = rows.back();
        row.width += gap + slotted.front()->size.x;
        row.height = std::max(row.height, slotted.front()->size.y);
        row.pieces.push_back(slotted.front());
        continue;
      }
      // A list too wide for one row goes on in the next.
      Row row;
      row.shared = single;
      for (Piece* p : slotted) {
        if (!row.pieces.empty() && row.width + gap + p->size.x > maxWidth) {
          rows.push_back(std::move(row));
          row = Row{};
        }
        row.width += p->size.x + (row.pieces.empty() ? 0.0f : gap);
        row.height = std::max(row.height, p->size.y);
        row.pieces.push_back(p);
      }
      rows.push_back(std::move(row));
    }
    float y = top;
    float width = 0.0f;
    float bottom = 0.0f;
    for (const Row& row : rows) {
      float x = -row.width / 2;
      for (Piece* p : row.pieces) {
        Prepend(*p, SlotRect(p->size, x + p->size.x / 2, y));
        x += p->size.x + gap;
      }
      width = std::max(width, row.width);
      bottom = y + row.height;
      y = bottom + gap;
    }
    return {width, bottom};
  }

  static void Prepend(Piece& p, Json rect) {
    Json& components = p.object["components"];
    if (components.is_null()) components = Json::array();
    components.insert(components.begin(), std::move(rect));
  }

  static void AttachChildren(Json& object, std::vector<Line>& lines) {
    Json children = Json::array();
    for (Line& line : lines) {
      for (Piece& p : line) children.push_back(std::move(p.object));
    }
    if (!children.empty()) object["children"] = std::move(children);
  }

  int m_listCount;
  std::string m_buttonLabel;  // the label of the current part's sole button
  std::vector<std::type_index> m_path;  // component types being expanded, outermost first
};

}  // namespace

TemplateResult GenerateScreenTemplate(const TemplateRequest& request) {
  TemplateResult result;
  const platform::ComponentRegistry::Entry* entry = platform::ComponentRegistry::Find(request.type);
  if (entry == nullptr) {
    result.error = "unknown component type \"" + request.type + "\" (not registered)";
    return result;
  }
  const std::size_t slash = request.address.rfind('/');
  const std::string name = slash == std::string::npos ? request.address : request.address.substr(slash + 1);
  if (name.empty()) {
    result.error = "address \"" + request.address + "\" has no last part to name the root";
    return result;
  }
  if (request.listCount < 1 || request.listCount > kMaxListCount) {
    result.error = "list count " + std::to_string(request.listCount) + " is outside 1.." + std::to_string(kMaxListCount);
    return result;
  }
  Builder builder(request.listCount);
  Json root = builder.Root(*entry, name);
  result.doc = Json::object();
  result.doc["objects"] = Json::array({std::move(root)});
  result.ok = true;
  return result;
}

std::string TemplateText(const nlohmann::ordered_json& doc) { return doc.dump(1) + "\n"; }

}  // namespace template_gen
