/*
 * Builds the viewer's world in code and keeps its three button panels in line with the state they
 * show. A state component (explorer, loadout list or viewport controls) raises its callback after
 * a change; the matching panel then destroys its button root and makes a new one from the present
 * state. The new buttons' listeners call back into that state component, which closes the loop.
 * The builder therefore creates objects first, wires references and callbacks next, and sets the
 * first view and tab last, so that those first changes already reach the panels.
 */
#include "tools/model_viewer/viewer_scene.h"

#include <cstdio>
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/animator.h"
#include "platform/object/component_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/world/camera.h"

namespace {

using platform::GameObject;
using platform::World;

const glm::vec4 kPanel{0.16f, 0.18f, 0.22f, 0.92f};
const glm::vec4 kButton{0.32f, 0.36f, 0.44f, 1.0f};
// Marks the open tab and sub tab, and also fills the loadout's unequip buttons.
const glm::vec4 kCurrent{0.85f, 0.62f, 0.20f, 1.0f};
const glm::vec4 kActive{0.30f, 0.70f, 0.35f, 1.0f};
const glm::vec4 kInk{0.96f, 0.96f, 0.96f, 1.0f};
// The explorer's columns are laid out for this width: the second tab ends at 152 + 140 = 292, the
// fourth sub tab at 8 + 3 * 71 + 67 = 288 and the third item at 8 + 2 * 95 + 90 = 288.
constexpr float kPanelWidth = 300.0f;

GameObject& Shape(World& w, const char* name, GameObject& parent, glm::vec3 at, glm::vec3 size, glm::vec4 colour,
                  platform::PlaceholderKind kind = platform::PlaceholderKind::Box) {
  GameObject& o = w.CreateObject(name, &parent);
  o.GetTransform().localPosition = at;
  auto& s = w.AddComponent<platform::PlaceholderShape>(o);
  s.SetKind(kind);
  s.SetSize(size);
  s.SetColor(colour);
  return o;
}

// A rectangle anchored at the panel's top left, in panel pixels.
platform::RectTransform& Place(World& w, GameObject& o, glm::vec2 topLeft, glm::vec2 size) {
  auto& rect = w.AddComponent<platform::RectTransform>(o);
  // Both anchors meet in one corner, so the size delta set below is the rectangle's whole size.
  rect.SetAnchorMin({0.0f, 1.0f});
  rect.SetAnchorMax({0.0f, 1.0f});
  rect.SetPivot({0.0f, 1.0f});
  // Callers count y downwards from the top while the rectangle counts it upwards, hence the sign:
  // {8, 52} becomes {8, -52}.
  rect.SetAnchoredPosition({topLeft.x, -topLeft.y});
  rect.SetSizeDelta(size);
  return rect;
}

// Gives a button with its fill image on the object itself and the caption on a child. The child
// must keep the name "Text", because AddIcon finds it by that name to make room for the icon.
platform::Button& MakeButton(World& w, GameObject& parent, const std::string& name, const std::string& caption,
                             glm::vec2 topLeft, glm::vec2 size, glm::vec4 colour) {
  GameObject& o = w.CreateObject(name, &parent);
  Place(w, o, topLeft, size);
  auto& image = w.AddComponent<platform::Image>(o);
  image.SetColor(colour);
  auto& button = w.AddComponent<platform::Button>(o);
  GameObject& label = w.CreateObject("Text", &o);
  auto& rect = w.AddComponent<platform::RectTransform>(label);
  // The label is stretched over the whole button with no margin, so the centred caption follows
  // the button's size.
  rect.SetAnchorMin({0.0f, 0.0f});
  rect.SetAnchorMax({1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  auto& text = w.AddComponent<platform::Text>(label);
  text.SetText(caption);
  text.SetColor(kInk);
  text.SetFontSize(14);
  text.SetAlignment(platform::TextAnchor::MiddleCenter);
  // Keeps the label out of pointer hits, so that a click on the caption lands on the button's own
  // image.
  text.SetRaycastTarget(false);
  return button;
}

// An item's icon at the left end of its button, the caption moved right of
// it; nothing without a sprite.
void AddIcon(World& w, platform::Button& button, platform::Sprite* sprite) {
  if (sprite == nullptr) return;
  GameObject& o = button.GetGameObject();
  GameObject& icon = w.CreateObject("Icon", &o);
  auto& rect = w.AddComponent<platform::RectTransform>(icon);
  rect.SetAnchorMin({0.0f, 0.0f});
  rect.SetAnchorMax({0.0f, 1.0f});
  rect.SetPivot({0.0f, 0.5f});
  rect.SetAnchoredPosition({3.0f, 0.0f});
  // The width is a fixed 34, but the height is relative to the stretched anchors: 6 less than the
  // button, so a button 40 high gets an icon of 34 by 34.
  rect.SetSizeDelta({34.0f, -6.0f});
  auto& image = w.AddComponent<platform::Image>(icon);
  image.SetSprite(sprite);
  image.SetRaycastTarget(false);
  // The caption's rectangle now starts at 40% of the button's width, which is 36 on an item button
  // 90 wide, and the text centres in the rest.
  if (GameObject* label = o.FindChild("Text")) label->GetComponent<platform::RectTransform>()->SetAnchorMin({0.4f, 0.0f});
}

platform::Camera& MakeCamera(World& w, GameObject& parent, const char* name) {
  GameObject& eye = w.CreateObject(name, &parent);
  // The cameras of all three rigs carry this tag, so the tag alone does not tell them apart.
  eye.SetTag("MainCamera");
  auto& cam = w.AddComponent<platform::Camera>(eye);
  cam.SetOrthographic(false);
  cam.SetFieldOfView(35.0f);
  cam.SetBackgroundColor({0.42f, 0.47f, 0.55f, 1.0f});
  return cam;
}

// Redraws the panel's buttons from the explorer after every listing.
class ExplorerPanel final : public platform::Component {
 public:
  platform::Ref<ItemExplorer> explorer;
  // The root of the buttons now drawn. Rebuild destroys it and stores its successor here, so it
  // needs a first, empty root before the first call.
  platform::Ref<GameObject> buttons;

  // Throws the whole button tree away and lays it out again from the top down, with y as the
  // running height: main tabs, sub tabs in fours, items in threes. Nothing is drawn or destroyed
  // when either reference is gone.
  void Rebuild() {
    World& w = *World::Current();
    ItemExplorer* e = explorer.Get();
    GameObject* old = buttons.Get();
    if (e == nullptr || old == nullptr) return;
    // Read before the old root is destroyed, since the new root has to go under the same parent.
    GameObject* parent = old->Parent();
    w.Destroy(*old);
    GameObject& root = w.CreateObject("Buttons", parent);
    auto& rect = w.AddComponent<platform::RectTransform>(root);
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    buttons = platform::Ref<GameObject>(&root);
    // The listeners hold a copy of this reference and look it up at the click, so a click after
    // the explorer is gone does nothing.
    const platform::Ref<ItemExplorer> ref = explorer;
    float y = 8.0f;
    for (TabType tab : {TabType::SKIN, TabType::FURNITURE}) {
      const float x = tab == TabType::SKIN ? 8.0f : 152.0f;
      platform::Button& b = MakeButton(w, root, tab == TabType::SKIN ? "SkinTab" : "FurnitureTab",
                                       ItemExplorerTabMgr::Caption(tab), {x, y}, {140.0f, 36.0f},
                                       e->tabMgr.tabType() == tab ? kCurrent : kButton);
      b.OnClick().AddListener([ref, tab] {
        if (ItemExplorer* ex = ref.Get()) ex->tabMgr.OnTabClick(tab);
      });
    }
    y += 44.0f;
    const auto& table = e->tabMgr.tabType() == TabType::SKIN ? ItemExplorerTabMgr::SKIN_SUBTABS()
                                                              : ItemExplorerTabMgr::FURNITURE_SUBTABS();
    // The highlight compares addresses, so this must point into the same table that is walked
    // below; an equal copy would never light up.
    const SubTab* current = e->tabMgr.GetSubTab(e->tabMgr.tabType());
    for (std::size_t i = 0; i < table.size(); ++i) {
      const SubTab& sub = table[i];
      // Four to a row: i = 5 is column 1 of row 1, so x is 8 + 71 = 79 and the button sits 30
      // below the first row.
      const float x = 8.0f + static_cast<float>(i % 4) * 71.0f;
      const float row = y + static_cast<float>(i / 4) * 30.0f;
      platform::Button& b = MakeButton(w, root, "SubTab_" + std::to_string(i), sub.name, {x, row}, {67.0f, 26.0f},
                                       &sub == current ? kCurrent : kButton);
      // Holds a reference to the table's entry and not a copy, so the table has to outlive the
      // button.
      b.OnClick().AddListener([ref, &sub] {
        if (ItemExplorer* ex = ref.Get()) ex->tabMgr.OnSubTabClick(sub);
      });
    }
    // Rounds the number of rows up, then leaves a gap of 10: five sub tabs take two rows and move
    // y on by 70, and an empty table moves it by the gap alone.
    y += static_cast<float>((table.size() + 3) / 4) * 30.0f + 10.0f;
    const auto& pieces = e->pieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      // Three to a row: i = 4 gives x = 8 + 95 = 103, one row of 44 down.
      const float x = 8.0f + static_cast<float>(i % 3) * 95.0f;
      const float row = y + static_cast<float>(i / 3) * 44.0f;
      platform::Button& b = MakeButton(w, root, "Item_" + std::to_string(pieces[i].uid), std::to_string(pieces[i].uid),
                                       {x, row}, {90.0f, 40.0f}, pieces[i].IsActive ? kActive : kButton);
      AddIcon(w, b, pieces[i].Icon());
      // The index means the place in the list as it was drawn, so the buttons are only right for
      // that listing. A new listing has to redraw them, which the explorer's onListed callback
      // does.
      b.OnClick().AddListener([ref, i] {
        if (ItemExplorer* ex = ref.Get()) ex->OnPieceClick(i);
      });
    }
  }
};

// The loadout list over the 3D half's bottom: one box per slot with its
// item's id (the slot's name while empty) and, for a filled slot, an
// unequip button "X".
class LoadoutPanel final : public platform::Component {
 public:
  platform::Ref<LoadoutItemUI> list;
  // Replaced on each Rebuild, in the same way as the explorer's button root.
  platform::Ref<GameObject> buttons;

  void Rebuild() {
    World& w = *World::Current();
    LoadoutItemUI* l = list.Get();
    GameObject* old = buttons.Get();
    if (l == nullptr || old == nullptr) return;
    GameObject* parent = old->Parent();
    w.Destroy(*old);
    GameObject& root = w.CreateObject("Slots", parent);
    // Four slots of 82 each: a box of 54, a gap of 2, the "X" button of 22 and 4 to the next slot.
    Place(w, root, {0.0f, 0.0f}, {4 * 82.0f, 44.0f});
    buttons = platform::Ref<GameObject>(&root);
    // Indexed by the number of the LoadoutType, so the order must follow the enum; a fifth slot
    // type would need a name here and a wider root above.
    static const char* const kNames[] = {"HAIR", "BODY", "BACK", "FACE"};
    const platform::Ref<LoadoutItemUI> ref = list;
    float x = 0.0f;
    for (const LoadoutItemPiece& piece : l->itemPieces()) {
      // Copied out so that the listeners hold the slot's type by value and not the piece, which
      // belongs to the list and can change before the click.
      const LoadoutType type = piece.loadoutType;
      const std::string caption = piece.item ? std::to_string(*piece.item) : kNames[static_cast<int>(type)];
      platform::Button& slot = MakeButton(w, root, std::string("Slot_") + kNames[static_cast<int>(type)], caption,
                                          {x, 0.0f}, {54.0f, 40.0f}, piece.item ? kActive : kButton);
      AddIcon(w, slot, piece.Icon());
      slot.OnClick().AddListener([ref, type] {
        if (LoadoutItemUI* li = ref.Get()) li->OnItemPieceClick(type);
      });
      if (piece.UnequipBtnShown()) {
        platform::Button& unequip = MakeButton(w, root, std::string("Unequip_") + kNames[static_cast<int>(type)], "X",
                                               {x + 56.0f, 0.0f}, {22.0f, 40.0f}, kCurrent);
        unequip.OnClick().AddListener([ref, type] {
          if (LoadoutItemUI* li = ref.Get()) li->OnItemPieceUnequipClick(type);
        });
      }
      // Moves on by the full width even when the slot has no "X", so the boxes keep their places
      // as items come and go.
      x += 82.0f;
    }
  }
};

// The controls over the 3D half's top: the two view angle buttons and one
// button per animation clip in the avatar view, the three furniture
// animation buttons in the furniture view.
class CtrlPanel final : public platform::Component {
 public:
  platform::Ref<ViewportCtrlUI> ctrl;
  platform::Ref<GameObject> buttons;

  // Draws what the three visibility questions to the controls answer at this moment; `add` places
  // each button in the next free cell, so hidden groups leave no holes.
  void Rebuild() {
    World& w = *World::Current();
    ViewportCtrlUI* c = ctrl.Get();
    GameObject* old = buttons.Get();
    if (c == nullptr || old == nullptr) return;
    GameObject* parent = old->Parent();
    w.Destroy(*old);
    GameObject& root = w.CreateObject("Controls", parent);
    // The height holds three rows: the third starts at 64 and ends at 92.
    Place(w, root, {8.0f, 8.0f}, {330.0f, 94.0f});
    buttons = platform::Ref<GameObject>(&root);
    const platform::Ref<ViewportCtrlUI> ref = ctrl;
    float x = 0.0f;
    float y = 0.0f;
    // Rows of three, so the controls stay left of the explorer panel.
    auto add = [&](const std::string& name, const std::string& caption, std::function<void(ViewportCtrlUI&)> act) {
      // The third button of a row ends at 180 + 86 = 266. A fourth would start at 270 and end at
      // 356, past 330, so it goes to the start of the next row.
      if (x + 86.0f > 330.0f) {
        x = 0.0f;
        y += 32.0f;
      }
      platform::Button& b = MakeButton(w, root, name, caption, {x, y}, {86.0f, 28.0f}, kButton);
      // `act` is captured by copy because it is a parameter of `add` and is gone by the time of a
      // click.
      b.OnClick().AddListener([ref, act] {
        if (ViewportCtrlUI* vc = ref.Get()) act(*vc);
      });
      x += 90.0f;
    };
    if (c->viewAngleButtonsVisible()) {
      add("TownViewBtn", "Town", [](ViewportCtrlUI& vc) { vc.OnTownViewClick(); });
      add("InventoryViewBtn", "Inventory", [](ViewportCtrlUI& vc) { vc.OnInventoryViewClick(); });
    }
    if (c->animDropdownShown()) {
      for (std::size_t i = 0; i < c->animClipNames().size(); ++i) {
        // Passes the clip's index, which is looked up in the clip names as they stand at the
        // click.
        add("Clip_" + std::to_string(i), c->animClipNames()[i], [i](ViewportCtrlUI& vc) { vc.OnAnimDropdownChoice(i); });
      }
    }
    if (c->furnitureButtonsShown()) {
      for (const char* name : {"Create", "Remove", "Touch"}) {
        // The name is a pointer to a string literal, so the listener can keep it without copying
        // the text.
        add(std::string("FurniBtn_") + name, name,
            [name](ViewportCtrlUI& vc) { vc.OnFurnitureButtonClick(name); });
      }
    }
  }
};

// Nests a rig as object, pivot and camera, with the ViewEnv on the outer object holding references
// to the other two. The pivot stays unturned here; the tilt goes on the camera's own transform.
ViewEnv& MakeRig(World& w, GameObject& parent, const char* name, float height, float dis, float tilt,
                 platform::ViewportRect rect) {
  GameObject& rig = w.CreateObject(name, &parent);
  GameObject& pivot = w.CreateObject("Pivot", &rig);
  platform::Camera& camera = MakeCamera(w, pivot, "Camera");
  camera.SetViewport(rect);
  // Degrees about the local x axis. For an eye that looks along -z a negative tilt looks down, as
  // with the -30 of the town angle.
  camera.GetGameObject().GetTransform().localRotation = glm::angleAxis(glm::radians(tilt), glm::vec3(1, 0, 0));
  auto& cam = w.AddComponent<ViewportCam>(camera.GetGameObject());
  cam.height = height;
  // The zoom range is the same for every rig, so a default distance passed in should lie from 3 to
  // 14; the callers use 7.5, 10 and 8.
  cam.minDis = 3.0f;
  cam.maxDis = 14.0f;
  cam.defaultDis = dis;
  cam.zoomSpeed = 4.0f;
  // Has to stay below the assignments, so that whatever Awake reads is this rig's values and not
  // the defaults.
  cam.Awake();
  auto& env = w.AddComponent<ViewEnv>(rig);
  env.camParent = platform::Ref<GameObject>(&pivot);
  env.cam = platform::Ref<ViewportCam>(&cam);
  return env;
}

// The town avatar's clips: idle and walk, which loop (the viewer's avatar
// never moves, so nothing switches between them but a choice), and the
// extra reactions, which go back to idle once played through or on the
// town's stop trigger.
platform::AnimatorController AvatarController() {
  using platform::AnimatorConditionMode;
  using platform::AnimatorParameterType;
  platform::AnimatorController c;
  c.name = "TownAvatar";
  c.parameters = {{"Speed", AnimatorParameterType::Float}, {"StopExtraTrigger", AnimatorParameterType::Trigger}};
  platform::AnimatorLayer base;
  base.name = "Base";
  base.defaultState = "Idle";
  base.states = {{"Idle", "", "Idle", 1.0f, 1.0f, true},
                 {"Walk", "", "Walk", 0.8f, 1.0f, true},
                 {"Hi", "", "Hi", 2.5f, 1.0f, false},
                 {"Happy", "", "Happy", 2.5f, 1.0f, false},
                 {"Oops", "", "Oops", 2.5f, 1.0f, false}};
  // Each reaction gets two ways back to Idle, and either is enough: the first has no condition and
  // waits for the end of the clip, the second waits for the trigger. No transition leads into Walk
  // or into a reaction.
  for (const char* extra : {"Hi", "Happy", "Oops"}) {
    base.transitions.push_back({extra, "Idle", {}, true, 1.0f});
    base.transitions.push_back({extra, "Idle", {{"StopExtraTrigger", AnimatorConditionMode::If}}});
  }
  c.layers = {base};
  return c;
}

PlayerAvatar& MakeAvatar(World& w, GameObject& parent) {
  // Stays inactive until the root bone, the equipment list and the animator are in place, so that
  // nothing run by the activation finds them missing.
  GameObject& o = w.CreateInactiveObject("Avatar", &parent);
  GameObject& root = w.CreateObject("Root", &o);
  w.CreateObject("Spine", &root);
  w.CreateObject("Head", &root);
  w.CreateObject("Back", &root);
  Shape(w, "BaseBody", o, {0.0f, 1.0f, 0.0f}, {1.0f, 1.6f, 0.8f}, {0.90f, 0.78f, 0.66f, 1.0f});
  Shape(w, "BaseHead", o, {0.0f, 2.3f, 0.0f}, {1.0f, 1.0f, 1.0f}, {0.95f, 0.82f, 0.70f, 1.0f},
        platform::PlaceholderKind::Billboard);
  // A subclass made only to set two inherited members from here; the caller gets it back as a
  // plain PlayerAvatar.
  struct Rooted final : PlayerAvatar {
    void Author(GameObject& r) {
      m_transRootBone = platform::Ref<GameObject>(&r);
      // Four entries, as many as the loadout panel has slot names.
      m_baseEquipments.resize(4);
    }
  };
  auto& avatar = w.AddComponent<Rooted>(o);
  avatar.Author(root);
  auto& animator = w.AddComponent<platform::Animator>(o);
  animator.SetController(AvatarController());
  avatar.Anim = platform::Ref<platform::Animator>(&animator);
  w.SetActive(o, true);
  // Initialisation and setup are called by hand, in this order, once the object is active and its
  // Animator is assigned.
  avatar.DoInitialize();
  avatar.DoSetup();
  return avatar;
}

}  // namespace

void RegisterModelViewerTypes() {
  platform::ComponentRegistry::Register<ModelHeightOffset>("ModelHeightOffset");
  platform::ComponentRegistry::Register<ViewportCam>("ViewportCam");
  platform::ComponentRegistry::Register<ViewEnv>("ViewEnv");
  platform::ComponentRegistry::Register<RotateZoomArea>("RotateZoomArea");
}

// Makes the 3D side first, then the canvas, then joins the two. Objects under the canvas are
// created from back to front: drag area, controls, loadout, explorer. The result holds references
// for the caller to reach the main components by.
ModelViewerScene BuildModelViewer(World& w) {
  ModelViewerScene scene;
  // The 3D half keeps the screen left of the panel.
  const platform::ViewportRect left{0.0f, 0.0f, 0.62f, 1.0f};

  GameObject& root = w.CreateObject("ModelViewport");
  auto& viewport = w.AddComponent<ModelViewport>(root);

  GameObject& avatarSide = w.CreateObject("AvatarViewport", &root);
  auto& avatarViewport = w.AddComponent<ModelViewportAvatar>(avatarSide);
  avatarViewport.avatar = platform::Ref<PlayerAvatar>(&MakeAvatar(w, avatarSide));
  // The inventory angle looks at the avatar straight on, the town angle
  // from above and further back, as the town's camera does.
  avatarViewport.inventoryEnv = platform::Ref<ViewEnv>(&MakeRig(w, avatarSide, "InventoryEnv", 1.6f, 7.5f, 0.0f, left));
  avatarViewport.townEnv = platform::Ref<ViewEnv>(&MakeRig(w, avatarSide, "TownEnv", 1.2f, 10.0f, -30.0f, left));

  // Starts inactive because the first view set below is the avatar's.
  GameObject& furnitureSide = w.CreateInactiveObject("FurnitureViewport", &root);
  GameObject& spots = w.CreateObject("Spots", &furnitureSide);
  // Names run from 01_Spot to 31_Spot, with two digits throughout; the buffer of 16 has room to
  // spare for the 7 characters and the terminator.
  for (int n = 1; n <= 31; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d_Spot", n);
    GameObject& spot = w.CreateObject(name, &spots);
    Shape(w, "Floor", spot, {0.0f, -0.05f, 0.0f}, {4.0f, 0.1f, 4.0f}, {0.55f, 0.50f, 0.45f, 1.0f});
  }
  ViewEnv& env = MakeRig(w, furnitureSide, "ViewEnv", 1.0f, 8.0f, -20.0f, left);
  auto& furniture = w.AddComponent<ModelViewportFurniture>(furnitureSide);
  furniture.viewEnv = platform::Ref<ViewEnv>(&env);
  furniture.objectSpots = platform::Ref<GameObject>(&spots);
  // Takes no arguments, so the spots must exist and objectSpots must be set before it runs.
  furniture.SetupSpots();

  viewport.viewportAvatar = platform::Ref<ModelViewportAvatar>(&avatarViewport);
  viewport.viewportFurniture = platform::Ref<ModelViewportFurniture>(&furniture);

  // The panel.
  GameObject& canvasObject = w.CreateObject("Canvas");
  w.AddComponent<platform::RectTransform>(canvasObject);
  auto& canvas = w.AddComponent<platform::Canvas>(canvasObject);
  canvas.SetRenderMode(platform::RenderMode::ScreenSpaceOverlay);
  w.AddComponent<platform::GraphicRaycaster>(canvasObject);
  w.AddComponent<platform::EventSystem>(w.CreateObject("EventSystem"));
  // Under the panel: drags and the wheel over the 3D half.
  GameObject& area = w.CreateObject("RotateZoomArea", &canvasObject);
  auto& areaRect = w.AddComponent<platform::RectTransform>(area);
  areaRect.SetAnchorMin({0.0f, 0.0f});
  areaRect.SetAnchorMax({1.0f, 1.0f});
  areaRect.SetSizeDelta({0.0f, 0.0f});
  // Fully transparent, yet still a graphic that covers the canvas, which gives the raycaster
  // something to hit for drags and the wheel.
  w.AddComponent<platform::Image>(area).SetColor({0.0f, 0.0f, 0.0f, 0.0f});
  auto& rotateZoom = w.AddComponent<RotateZoomArea>(area);
  // Made after the drag area so that its buttons lie over it and get their clicks.
  GameObject& ctrlObject = w.CreateObject("ViewportCtrlUI", &canvasObject);
  auto& ctrlRect = w.AddComponent<platform::RectTransform>(ctrlObject);
  ctrlRect.SetAnchorMin({0.0f, 0.0f});
  ctrlRect.SetAnchorMax({1.0f, 1.0f});
  ctrlRect.SetSizeDelta({0.0f, 0.0f});
  auto& ctrl = w.AddComponent<ViewportCtrlUI>(ctrlObject);
  ctrl.rotateZoomArea = platform::Ref<RotateZoomArea>(&rotateZoom);
  // An empty first root: CtrlPanel::Rebuild returns without drawing when it has no old root to
  // replace.
  GameObject& ctrlButtons = w.CreateObject("Controls", &ctrlObject);
  w.AddComponent<platform::RectTransform>(ctrlButtons);
  auto& ctrlPanel = w.AddComponent<CtrlPanel>(ctrlObject);
  ctrlPanel.ctrl = platform::Ref<ViewportCtrlUI>(&ctrl);
  ctrlPanel.buttons = platform::Ref<GameObject>(&ctrlButtons);
  const platform::Ref<CtrlPanel> ctrlRef(&ctrlPanel);
  // Set before the viewport is given the controls, so that changes it makes to them are drawn. The
  // callback holds a reference and not the panel itself, and does nothing once the panel is gone.
  ctrl.onChanged = [ctrlRef] {
    if (CtrlPanel* p = ctrlRef.Get()) p->Rebuild();
  };
  GameObject& loadoutObject = w.CreateObject("LoadoutItemUI", &canvasObject);
  auto& loadoutRect = w.AddComponent<platform::RectTransform>(loadoutObject);
  // Anchored to the bottom left corner, 8 in from both edges, so it stays there when the canvas
  // changes size.
  loadoutRect.SetAnchorMin({0.0f, 0.0f});
  loadoutRect.SetAnchorMax({0.0f, 0.0f});
  loadoutRect.SetPivot({0.0f, 0.0f});
  loadoutRect.SetAnchoredPosition({8.0f, 8.0f});
  loadoutRect.SetSizeDelta({4 * 82.0f, 44.0f});
  auto& loadout = w.AddComponent<LoadoutItemUI>(loadoutObject);
  GameObject& slots = w.CreateObject("Slots", &loadoutObject);
  w.AddComponent<platform::RectTransform>(slots);
  auto& loadoutPanel = w.AddComponent<LoadoutPanel>(loadoutObject);
  loadoutPanel.list = platform::Ref<LoadoutItemUI>(&loadout);
  loadoutPanel.buttons = platform::Ref<GameObject>(&slots);
  const platform::Ref<LoadoutPanel> loadoutRef(&loadoutPanel);
  loadout.onChanged = [loadoutRef] {
    if (LoadoutPanel* p = loadoutRef.Get()) p->Rebuild();
  };
  // Drawn once by hand, so that the four empty slots show before any change raises onChanged.
  loadoutPanel.Rebuild();
  GameObject& panel = w.CreateObject("ItemExplorer", &canvasObject);
  auto& rect = w.AddComponent<platform::RectTransform>(panel);
  // Both x anchors sit on the right edge, so the width is the fixed panel width, while the y
  // anchors span the canvas and a delta of 0 gives full height.
  rect.SetAnchorMin({1.0f, 0.0f});
  rect.SetAnchorMax({1.0f, 1.0f});
  rect.SetPivot({1.0f, 0.5f});
  rect.SetSizeDelta({kPanelWidth, 0.0f});
  w.AddComponent<platform::Image>(panel).SetColor(kPanel);
  auto& explorer = w.AddComponent<ItemExplorer>(panel);
  GameObject& buttons = w.CreateObject("Buttons", &panel);
  w.AddComponent<platform::RectTransform>(buttons);
  auto& drawn = w.AddComponent<ExplorerPanel>(panel);
  drawn.explorer = platform::Ref<ItemExplorer>(&explorer);
  drawn.buttons = platform::Ref<GameObject>(&buttons);
  const platform::Ref<ExplorerPanel> panelRef(&drawn);
  // Must be in place before SetActiveTab below, whose listing is what first fills the panel.
  explorer.onListed = [panelRef] {
    if (ExplorerPanel* p = panelRef.Get()) p->Rebuild();
  };

  // The viewport gets its three partners before any view is chosen, so the calls that follow find
  // them all connected.
  viewport.SetItemExplorer(explorer);
  viewport.SetViewportCtrlUI(ctrl);
  viewport.SetLoadoutItemUI(loadout);
  viewport.SetViewType(ModelViewport::ViewType::AVATAR);
  avatarViewport.SetViewAngle(ViewAngle::INVENTORY);
  avatarViewport.SetupAnimCtrl();
  // Comes last, when everything a listing touches is wired. The nullopt names no sub tab.
  explorer.SetActiveTab(TabType::SKIN, std::nullopt);
  scene.explorer = platform::Ref<ItemExplorer>(&explorer);
  scene.viewport = platform::Ref<ModelViewport>(&viewport);
  scene.loadout = platform::Ref<LoadoutItemUI>(&loadout);
  scene.ctrl = platform::Ref<ViewportCtrlUI>(&ctrl);
  return scene;
}
