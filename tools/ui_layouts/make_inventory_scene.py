"""Writes the inventory scene laid over the town (run from the repository
root; the output is committed): its own camera looking at the preview
model under the view's target parent, a light, and the interface. The root
shows one of two panels: the avatar dress-up (five tabs, the owned clothes
as cells copied from a template into a grid, four slot buttons beside the
preview, reset, apply and close) or the assistant skins. The preview area
is left clear, so the scene's camera shows the model there, and a drag on
it turns the model."""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from layout_kit import (CLEAR, CREAM, INK, Node, REFERENCE, WHITE, add_texts, at, back_key, button, director,  # noqa: E402
                        fill, icon, image, label, panel, rect, red_dot, ref, scroll_rect, top)

TAB_KEYS = ("ID_INVENTORY_TAB_ALL", "ID_INVENTORY_TAB_HAIR", "ID_INVENTORY_TAB_BODY", "ID_INVENTORY_TAB_ACCESSORY",
            "ID_INVENTORY_TAB_BACK_PACK")
CELL = 180
CELL_SPACING = 14
# The preview stands far from anything of the town (the town's camera is
# off meanwhile, but the scene's camera would see the town there), and the
# camera frames the model's feet to the top of its hair in the upper part
# of the screen, beside the slots.
STAGE = [-5000, 5000, 0]
CAMERA = {"position": [STAGE[0], STAGE[1] - 0.09, 10], "size": 3.9}


def tab(parent, index, key):
    node = parent.child(f"Tab_{index}", top(0, 196, 92, x=-432 + index * 216))
    image(node, CLEAR, raycast=True)
    node.add("Button")
    off = panel(node, "UnselectedPanel", fill(), "T_GUI_Button_Disabled", raycast=False)
    on = panel(node, "SelectedPanel", fill(), "T_GUI_Button_Yellow", active=False, raycast=False)
    name = label(node, "Name", fill(6), key, 32, INK)
    name.add("Outline", m_effectColor=[0, 0, 0, 1], m_effectDistance=[1, -1])
    node.add("TownInventoryTab_UICtrl", SelectBtn=node.ref("Button"), SelectedPanel=on.ref(),
             UnselectedPanel=off.ref(), NameText=name.ref("Text"))
    return node.ref("TownInventoryTab_UICtrl")


def slot(parent, index):
    node = parent.child(f"Slot_{index}", top(250 + index * 176, 156, 156, x=440))
    image(node, WHITE, "T_GUI_Panel_Row", sliced=True, raycast=True)
    node.add("Button")
    back = node.child("IconBG", fill(8), active=False)
    image(back, [1, 0.95, 0.8, 1])
    art = icon(node, "Icon", fill(14), active=False)
    node.add("TownInventoryAvatarItemSlot_UICtrl", SelectBtn=node.ref("Button"), IconBG=back.ref(),
             IconImg=art.ref("Image"))
    return node.ref("TownInventoryAvatarItemSlot_UICtrl")


def cell(content):
    node = panel(content, "PieceTemplate", rect((0, 1), (0, 1), (20, -20), (CELL, CELL), (0, 1)), "T_GUI_Panel_Row",
                 active=False)
    node.add("Button")
    picked = node.child("SelectedPanel", fill(), active=False)
    image(picked, [1, 0.8, 0.25, 1])
    art = icon(node, "Icon", fill(20), active=False)
    picked_top = icon(node, "SelectedTopPanel", rect((1, 0), (1, 0), (-28, 28), (48, 48)), "T_GUI_Icon_Star",
                      active=False)
    applied = icon(node, "AppliedMark", rect((0, 1), (0, 1), (28, -28), (48, 48)), "T_GUI_Icon_Check", active=False)
    new = red_dot(node)
    node.add("TownInventoryAvatarItemPiece_UICtrl", SelectBtn=node.ref("Button"), NewMark=new.ref(),
             AppliedMark=applied.ref(), SelectedPanel=picked.ref(), SelectedTopPanel=picked_top.ref(),
             IconImg=art.ref("Image"))
    return node


def avatar_panel(ui, view):
    p = ui.child("AvatarPanel", fill(), active=False)
    f = {}
    title = panel(p, "TitleBar", top(40, 900, 120), "T_GUI_Panel_Title", raycast=False)
    label(title, "Title", fill(), "ID_INVENTORY_TITLE", 56, CREAM)
    f["UserName"] = label(p, "UserName", top(172, 620, 60, x=-130), size=40, color=INK, align=3).ref("Text")
    f["SlotUIs"] = [slot(p, i) for i in range(4)]
    label(p, "RotateHint", top(986, 700, 56, x=-100), "ID_INVENTORY_ROTATE_HINT", 34, INK)
    tabs = p.child("Tabs", top(1064, 1080, 92))
    f["TabUIs"] = [tab(tabs, i, key) for i, key in enumerate(TAB_KEYS)]
    back = panel(p, "ListBack", top(1172, 1040, 560), "T_GUI_Panel_Dark", raycast=False)
    scroll = back.child("List", fill(10))
    _, content = scroll_rect(scroll, rect((0, 1), (1, 1), (0, 0), (0, 540), (0.5, 1)), m_horizontal=False)
    # Owned clothes fill rows and wrap at the list's width.
    content.add("GridLayoutGroup", m_padding={"left": 20, "right": 20, "top": 20, "bottom": 20},
                m_childAlignment=1, m_cellSize=[CELL, CELL], m_spacing=[CELL_SPACING, CELL_SPACING])
    f["ScrollContent"] = content.ref("RectTransform")
    f["PiecePrefab"] = cell(content).ref("TownInventoryAvatarItemPiece_UICtrl")
    empty = label(back, "EmptyList", fill(40), "ID_INVENTORY_EMPTY", 40, CREAM)
    empty.active = False
    f["EmptyListPanel"] = empty.ref()
    base = rect((0.5, 0), (0.5, 0), (0, 110), (300, 124))
    for name, key, style, x in (("ResetBtn", "ID_INVENTORY_RESET", "blue", -340),
                                ("ApplyBtn", "ID_INVENTORY_APPLY", "green", 0),
                                ("CloseBtn", "ID_INVENTORY_CLOSE", "red", 340)):
        r = json.loads(json.dumps(base))
        r["fields"]["m_anchoredPosition"][0] = x
        node = button(p, name, r, key, style)
        # The back key closes the dress-up as its close button does.
        f[name] = (back_key(node) if name == "CloseBtn" else node).ref("Button")
    f["OpenPD"] = director(p, "OpenTimeline", 0.25)
    f["ClosePD"] = director(p, "CloseTimeline", 0.2)
    f["CharView"] = ref("InventoryCamera", "CharacterViewCtrl")
    f["CharRotate"] = view.ref("CharViewRotate_UICtrl")
    f["Mannequin"] = ref("CharRoot/Mannequin")
    p.add("TownInventoryAvatar_UICtrl", **f)
    return p


SKIN_CELL = 300
SKIN_SPACING = 40
ASSISTANTS = ("POMELO", "TIRSA", "BELVA", "QUIBA", "KESTI")
ASSISTANT_COLOURS = ([0.95, 0.62, 0.20, 1], [0.35, 0.55, 0.95, 1], [0.62, 0.36, 0.82, 1], [0.30, 0.74, 0.45, 1],
                     [0.90, 0.30, 0.36, 1])
TAB_W = 140
# The texts the skin panel adds, (English, Japanese).
TEXTS = {
    "ID_MESSAGE_TO_BE_UPDATED": ("Coming in a later update!", "今後のアップデートで登場します！"),
    "ID_INVENTORY_CLOTHES_PASS": ("Clothes pass", "衣装パス"),
    "ID_INVENTORY_CLOTHES_PASS_HAS": ("In this pass!", "今のパスで入手！"),
    "ID_INVENTORY_UNLOCK_POMELO": ("Locked", "未解放"),
    "ID_INVENTORY_UNLOCK_TIRSA": ("Locked", "未解放"),
    "ID_INVENTORY_UNLOCK_BELVA": ("Locked", "未解放"),
    "ID_INVENTORY_UNLOCK_QUIBA": ("Locked", "未解放"),
    "ID_INVENTORY_UNLOCK_KESTI": ("Locked", "未解放"),
}


def assistant_tab(parent, index):
    """An assistant's tab (its colour and first letter), or a placeholder
    past the five."""
    node = parent.child(f"AssistantTab_{index}", top(0, TAB_W, 130, x=(index - 3) * (TAB_W + 10)))
    image(node, WHITE, "T_GUI_Panel_Row", sliced=True, raycast=True)
    node.add("Button")
    face = node.child("AssistantPanel", fill(10))
    colour = ASSISTANT_COLOURS[index] if index < len(ASSISTANTS) else [0.7, 0.7, 0.7, 1]
    image(face, colour)
    if index < len(ASSISTANTS):
        label(face, "Name", fill(4), f"ID_NPC_NAME_{ASSISTANTS[index]}", 26, CREAM)
    else:
        icon(face, "Soon", at(0, 0, 64, 64), "T_GUI_Icon_Time")
    picked = node.child("SelectedPanel", rect((0, 0), (1, 0), (0, -6), (0, 12), (0.5, 1)), active=False)
    image(picked, [1, 0.8, 0.25, 1])
    lock = node.child("LockPanel", fill(), active=False)
    image(lock, [0.1, 0.1, 0.1, 0.7])
    icon(lock, "Icon", at(0, 14, 56, 56), "T_GUI_Icon_Lock")
    lock_text = label(lock, "LockText", rect((0, 0), (1, 0), (0, 4), (-8, 36), (0.5, 0)), size=24, color=CREAM)
    lock_text.add("LocalizedText")
    applied = icon(node, "ApplyPanel", rect((0, 1), (0, 1), (22, -22), (40, 40)), "T_GUI_Icon_Check", active=False)
    new = red_dot(node)
    node.add("TownInventoryAssistantTab_UICtrl", ApplyPanel=applied.ref(), LockPanel=lock.ref(),
             AssistantPanel=face.ref(), SelectedPanel=picked.ref(), NewPanel=new.ref(), LockText=lock_text.ref("Text"))
    return node.ref("TownInventoryAssistantTab_UICtrl")


def counter(parent, name, x, sprite):
    """An amount with its icon and a shop button."""
    node = panel(parent, name, top(176, 270, 64, x=x), "T_GUI_Panel_Dark", raycast=False)
    icon(node, "Icon", rect((0, 0.5), (0, 0.5), (32, 0), (52, 52)), sprite)
    amount = label(node, "Amount", rect((0, 0), (1, 1), (-2, 0), (-124, 0)), size=30, color=CREAM, align=5)
    shop = button(node, "ShopBtn", rect((1, 0.5), (1, 0.5), (-30, 0), (52, 52)), style="green", icon="T_GUI_Icon_Plus")
    return amount.ref("Text"), shop.ref("Button")


def skin_cell(content):
    # Centred on its place: the carousel lays the cells out by their centres.
    node = panel(content, "SkinTemplate", rect((0, 0.5), (0, 0.5), (0, 0), (SKIN_CELL, 380)),
                 "T_GUI_Panel_Row", active=False)
    item = node.child("ItemBtn", fill())
    image(item, CLEAR, raycast=True)
    item.add("Button")
    art = icon(node, "Item", top(20, 240, 240), active=False)
    name = label(node, "Name", rect((0, 0), (1, 0), (0, 30), (-20, 60), (0.5, 0)), size=32, color=INK)
    name.add("LocalizedText")
    applied = icon(node, "Applied", rect((0, 1), (0, 1), (34, -34), (52, 52)), "T_GUI_Icon_Check", active=False)
    scene = button(node, "SceneBtn", rect((1, 1), (1, 1), (-40, -40), (64, 64)), style="yellow",
                   icon="T_GUI_Icon_Star", active=False)
    dim = node.child("DisablePanel", fill(), active=False)
    image(dim, [0, 0, 0, 0.45])
    new = red_dot(node)
    node.add("TownInventoryAssistantPiece_UICtrl", NameText=name.ref("Text"), ItemImg=art.ref("Image"),
             ItemBtn=item.ref("Button"), SceneBtn=scene.ref("Button"), DisablePanel=dim.ref(),
             AppliedImg=applied.ref(), NewMark=new.ref())
    return node


def details(p):
    d = p.child("SkillInfo", fill(), active=False)
    image(d, [0, 0, 0, 0.6], raycast=True)
    box = panel(d, "Panel", top(300, 960, 1100))
    title = panel(box, "TitleBar", top(24, 700, 100), "T_GUI_Panel_Title", raycast=False)
    name = label(title, "PartsSkillName", fill(), size=44, color=CREAM)
    name.add("LocalizedText")
    area = box.child("SkillViewRT", top(150, 880, 460))
    image(area, [0.95, 0.9, 0.8, 1])
    parts = label(box, "PartsSkillDesc", top(640, 860, 180), size=34, color=INK)
    parts.add("LocalizedText")
    char = label(box, "CharSkillDesc", top(840, 860, 140), size=30, color=INK)
    char.add("LocalizedText")
    close = back_key(button(box, "CloseBtn", rect((0.5, 0), (0.5, 0), (0, 70), (300, 100)), "ID_INVENTORY_CLOSE",
                            "red"))
    d.add("AssistantInfo_UICtrl", CloseBtn=close.ref("Button"), CharSkillDesc=char.ref("Text"),
          SkillViewRT=area.ref("RectTransform"), PartsSkillName=name.ref("Text"), PartsSkillDesc=parts.ref("Text"),
          OpenPD=director(d, "OpenTimeline", 0.2), ClosePD=director(d, "CloseTimeline", 0.15))
    return d


def assistant_panel(ui, view):
    p = ui.child("AssistantPanel", fill(), active=False)
    title = panel(p, "TitleBar", top(40, 900, 120), "T_GUI_Panel_Title", raycast=False)
    label(title, "Title", fill(), "ID_INVENTORY_TITLE", 56, CREAM)
    name = label(p, "AssistantName", top(176, 420, 64, x=-300), size=44, color=INK, align=3)
    name.add("LocalizedText")
    gold, gold_shop = counter(p, "Gold", 115, "T_GUI_Icon_Gold")
    ruby, ruby_shop = counter(p, "Ruby", 395, "T_GUI_Icon_Ruby")
    tabs = p.child("AssistantTabs", top(992, 1080, 130))
    tab_refs = [assistant_tab(tabs, i) for i in range(7)]
    # The skins of the shown assistant glide under a focus zone in the
    # middle of the strip. The content's left edge hangs from the strip's
    # centre, as the focus zone does, so the carousel's positions and the
    # zone's share one origin.
    strip = panel(p, "SkinList", top(1150, 1080, 420), "T_GUI_Panel_Dark", raycast=False)
    # The carousel keeps the content in bounds itself; the scroll view's own
    # spring would pull a content narrower than the strip to its edge.
    _, content = scroll_rect(strip, rect((0.5, 0), (0.5, 1), (0, 0), (SKIN_CELL, 0), (0, 0.5)), m_vertical=False,
                             m_movementType=2)
    zone = strip.child("FocusZone", rect((0.5, 0), (0.5, 1), (0, 0), (SKIN_CELL, 0)))
    # The limit's margin stays under half a cell, so the first and last
    # cells can reach the zone's centre.
    strip.add("PomeloScrollSnapCtrl", FocusZonePanel=zone.ref("RectTransform"), ScrollRect=strip.ref("ScrollRect"),
              ScrollLimitOffset=SKIN_CELL / 2 - 40, Spacing=SKIN_SPACING)
    # The template stands beside the content, so the carousel counts only copies.
    cell = skin_cell(strip)
    detail_btn = button(p, "DetailBtn", rect((0.5, 0), (0.5, 0), (-360, 110), (300, 124)), "ID_INVENTORY_DETAIL",
                        "blue")
    apply_btn = button(p, "ApplyBtn", rect((0.5, 0), (0.5, 0), (0, 110), (300, 124)), "ID_INVENTORY_APPLY", "green")
    # In the apply button's place for a skin the player lacks.
    pass_btn = button(p, "ClothesPassBtn", rect((0.5, 0), (0.5, 0), (0, 110), (300, 124)), "ID_INVENTORY_CLOTHES_PASS",
                      "yellow", active=False)
    pass_has_btn = button(p, "ClothesPassHasBtn", rect((0.5, 0), (0.5, 0), (0, 110), (300, 124)),
                          "ID_INVENTORY_CLOTHES_PASS_HAS", "yellow", active=False)
    close = back_key(button(p, "CloseBtn", rect((0.5, 0), (0.5, 0), (360, 110), (300, 124)), "ID_INVENTORY_CLOSE",
                            "red"))
    info = details(p)
    p.add("TownInventoryAssistant_UICtrl", ApplyBtn=apply_btn.ref("Button"), CloseBtn=close.ref("Button"),
          DetailBtn=detail_btn.ref("Button"), AssistantInfoUI=info.ref("AssistantInfo_UICtrl"),
          CharView=ref("InventoryCamera", "CharacterViewCtrl"), CharRotate=view.ref("CharViewRotate_UICtrl"),
          PiecePrefab=cell.ref("TownInventoryAssistantPiece_UICtrl"), ListContent=content.ref("RectTransform"),
          SnapCtrl=strip.ref("PomeloScrollSnapCtrl"), GoldShopBtn=gold_shop, RubyShopBtn=ruby_shop,
          ClothesPassBtn=pass_btn.ref("Button"), ClothesPassHasBtn=pass_has_btn.ref("Button"),
          NameText=name.ref("Text"), GoldText=gold, RubyText=ruby, AssistantTabs=tab_refs,
          OpenPD=director(p, "OpenTimeline", 0.25), ClosePD=director(p, "CloseTimeline", 0.2))
    return p


def inventory_scene():
    camera = {"name": "InventoryCamera", "transform": {"position": CAMERA["position"]},
              "components": [{"type": "Camera", "fields": {"m_orthographic": True,
                                                           "m_orthographicSize": CAMERA["size"],
                                                           "m_backgroundColor": [0.93, 0.86, 0.74, 1]}},
                             {"type": "CharacterViewCtrl", "fields": {"m_targetParent": ref("CharRoot")}}]}
    # The stand-in body, shown until the player template carries an avatar.
    model = {"name": "CharRoot", "transform": {"position": STAGE}, "children": [
        {"name": "Mannequin", "transform": {"position": [0, 1.4, 0]}, "components": [
            {"type": "PlaceholderShape", "fields": {"m_size": [0.9, 2.6, 0.5], "m_color": [0.35, 0.55, 0.85, 1]}}],
         "children": [{"name": "Face", "transform": {"position": [0, 0.8, 0.26]}, "components": [
             {"type": "PlaceholderShape", "fields": {"m_size": [0.6, 0.45, 0.05], "m_color": [0.98, 0.85, 0.7, 1]}}]}]}]}
    light = {"name": "InventoryLight", "components": []}

    ui = Node("InventoryUI", rect((0, 0), (1, 1)))
    # Over the town's interface (0), under the modal system's contents (8):
    # the guide and the questions stand over the inventory.
    ui.add("Canvas", m_sortingOrder=5)
    ui.add("CanvasScaler", m_uiScaleMode=1, m_referenceResolution=REFERENCE)
    ui.add("GraphicRaycaster")
    view = ui.child("CharView", top(236, 820, 740, x=-100))
    image(view, CLEAR, raycast=True)
    view.add("CharViewRotate_UICtrl", CharObject=ref("CharRoot/Mannequin"))
    avatar = avatar_panel(ui, view)
    assistant = assistant_panel(ui, view)
    ui.add("TownInventory_UICtrl", AvatarUI=avatar.ref("TownInventoryAvatar_UICtrl"),
           AssistantUI=assistant.ref("TownInventoryAssistant_UICtrl"))
    ui_tree = ui.dump()
    # The zone's scale is a focused cell's: a cell leaving the zone is told
    # so only when its scale differs from the unfocused one.
    focus_zone(ui_tree)["transform"] = {"scale": [1.1, 1.1, 1]}

    manager = {"name": "InventoryManager", "components": [{"type": "InventoryManager", "fields": {
        "CameraObj": ref("InventoryCamera"), "LightObj": ref("InventoryLight"), "UIObj": ref("InventoryUI")}}]}
    # A scene's automatic components run through its auto control.
    autos = []

    def collect(node):
        for comp in node.components:
            if comp["type"] in ("LocalizedText", "TownInventory_UICtrl"):
                autos.append(ref(node.path, comp["type"]))
        for c in node.children:
            collect(c)

    collect(ui)
    agent = {"name": "_OpalAutoAgent", "components": [{"type": "OpalAutoControl", "fields": {"m_autos": autos}}]}
    return [agent, camera, model, light, ui_tree, manager]


def focus_zone(node):
    if node["name"] == "FocusZone":
        return node
    for c in node.get("children", []):
        found = focus_zone(c)
        if found:
            return found
    return None


def main():
    add_texts(TEXTS)
    doc = {"objects": inventory_scene()}
    path = Path("content/scenes/town_inventory_ui.json")
    path.write_text(json.dumps(doc, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
