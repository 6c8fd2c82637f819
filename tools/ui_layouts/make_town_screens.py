"""Writes the town's news cards and the inventory scene, laid out by hand
over the widget kit (run from the repository root; the output is
committed). A card is a banner
that slides in under the top of the screen, spawned under the modal
system's issue root (no canvas of its own); the whole banner is its
button, so a tap anywhere on it closes it early. Its animator plays
"open" and "close" on their triggers and holds each state's last pose."""
import json
from pathlib import Path

from layout_kit import (CLEAR, CREAM, GOLD, INK, REFERENCE, WHITE, Node, at, button, guid, icon, image, label, panel,
                        rect, ref, top, write)

CARD_DIR = "Assets/Contents/Remote/Town/Prefabs/TownIssue/"


def card_animator():
    clip = 0.3
    return {"m_controller": {
        "name": "TownIssue",
        "parameters": [{"name": "open", "type": 9}, {"name": "close", "type": 9}],
        "layers": [{
            "name": "Base", "defaultState": "hidden",
            "states": [{"name": "hidden", "length": 1.0, "loop": True},
                       {"name": "open", "clip": "Ani_Issue_Open", "length": clip},
                       {"name": "close", "clip": "Ani_Issue_Close", "length": clip}],
            "transitions": [
                {"from": "", "to": "open", "conditions": [{"parameter": "open", "mode": 1}]},
                {"from": "", "to": "close", "conditions": [{"parameter": "close", "mode": 1}]},
            ]}]}}


def card(name, component, title_key, sprite, fill_fn):
    """The banner: a dark panel with the news kind's mark on the left, its
    title and what `fill_fn` adds on the right."""
    root = Node(name, rect((0.5, 1), (0.5, 1), (0, -150), (980, 250), (0.5, 1)), active=False)
    image(root, WHITE, "T_GUI_Panel_Dark", sliced=True, raycast=True)
    root.add("Button")
    root.add("Animator", **card_animator())
    mark = root.child("Mark", rect((0, 0.5), (0, 0.5), (125, 0), (170, 170)))
    image(mark, WHITE, "T_GUI_Panel_Row", sliced=True)
    icon(mark, "Icon", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (110, 110)), sprite)
    body = root.child("Body", rect((0, 0), (1, 1), (115, 0), (-270, -40)))
    label(body, "Title", top(0, 700, 64), title_key, 46, GOLD, align=3)
    fields = fill_fn(body)
    root.add(component, SelectBtn=root.ref("Button"), m_animator=root.ref("Animator"), **fields)
    root.add("AtlasedSpriteBinderCollector")
    return root


def message_fields(body):
    deco = label(body, "MsgDecoText", top(70, 700, 50), size=34, color=CREAM, align=3).add("LocalizedText")
    msg = label(body, "MsgText", top(124, 700, 60), size=40, color=WHITE, align=3).add("LocalizedText")
    return {"MsgText": msg.ref("Text"), "MsgDecoText": deco.ref("Text")}


def craft_fields(body):
    name = label(body, "NameText", top(84, 700, 70), size=44, color=WHITE, align=3).add("LocalizedText")
    label(body, "Caption", top(150, 700, 50), "ID_ISSUE_CRAFT_MSG", 34, CREAM, align=3)
    return {"NameText": name.ref("Text")}


def box_fields(body):
    label(body, "Caption", top(90, 700, 60), "ID_ISSUE_TOWNBOX_MSG", 40, WHITE, align=3)
    return {}


CARDS = [
    ("TownIssueTownBoxUI", "TownIssueTownBox_UICtrl", "ID_ISSUE_TOWNBOX_TITLE", "T_GUI_Icon_Star", box_fields),
    ("TownIssueFavorUI", "TownIssueFavor_UICtrl", "ID_ISSUE_FAVOR_TITLE", "T_GUI_Icon_Heart", message_fields),
    ("TownIssueWitchUI", "TownIssueWitch_UICtrl", "ID_ISSUE_WITCH_TITLE", "T_GUI_Icon_Info", message_fields),
    ("TownIssueCraftUI", "TownIssueCraft_UICtrl", "ID_ISSUE_CRAFT_TITLE", "T_GUI_Icon_Check", craft_fields),
]


def inventory_scene():
    """The inventory scene over the town: its own camera looking at the
    player's model under the view's target parent, a light, and the
    interface: the character view's panel, which turns the model while it is
    dragged, and the close button that hands the town back."""
    camera = {"name": "InventoryCamera", "transform": {"position": [0, -0.4, 10]},
              "components": [{"type": "Camera", "fields": {"m_orthographic": True, "m_orthographicSize": 2.6,
                                                           "m_backgroundColor": [0.93, 0.86, 0.74, 1]}},
                             {"type": "CharacterViewCtrl", "fields": {"m_targetParent": ref("CharRoot")}}]}
    model = {"name": "CharRoot", "children": [
        {"name": "PlayerModel", "components": [
            {"type": "PlaceholderShape", "fields": {"m_size": [1.2, 2.2, 0.6], "m_color": [0.35, 0.55, 0.85, 1]}}],
         "children": [{"name": "Face", "transform": {"position": [0, 0.7, 0.31]}, "components": [
             {"type": "PlaceholderShape", "fields": {"m_size": [0.8, 0.5, 0.05], "m_color": [0.98, 0.85, 0.7, 1]}}]}]}]}
    light = {"name": "InventoryLight", "components": []}

    ui = Node("InventoryUI", rect((0, 0), (1, 1)))
    ui.add("Canvas", m_sortingOrder=10)
    ui.add("CanvasScaler", m_uiScaleMode=1, m_referenceResolution=REFERENCE)
    ui.add("GraphicRaycaster")
    title = panel(ui, "TitleBar", top(60, 900, 130), "T_GUI_Panel_Title", raycast=False)
    label(title, "Title", rect((0, 0), (1, 1)), "ID_INVENTORY_TITLE", 56, INK)
    view = ui.child("CharView", at(0, -40, 900, 1200))
    image(view, CLEAR, raycast=True)
    view.add("CharViewRotate_UICtrl", CharObject=ref("CharRoot/PlayerModel"))
    label(ui, "RotateHint", rect((0.5, 0), (0.5, 0), (0, 330), (900, 60)), "ID_INVENTORY_ROTATE_HINT", 36, INK)
    close = button(ui, "CloseBtn", rect((0.5, 0), (0.5, 0), (0, 180), (420, 130)), "ID_INVENTORY_CLOSE", "blue")

    manager = {"name": "InventoryManager", "components": [{"type": "InventoryManager", "fields": {
        "CameraObj": ref("InventoryCamera"), "LightObj": ref("InventoryLight"), "UIObj": ref("InventoryUI"),
        "CloseBtn": ref(close.path, "Button")}}]}
    # A scene's automatic components run through its auto control.
    autos = []

    def collect(node):
        for comp in node.components:
            if comp["type"] == "LocalizedText":
                autos.append(ref(node.path, "LocalizedText"))
        for c in node.children:
            collect(c)

    collect(ui)
    agent = {"name": "_OpalAutoAgent", "components": [{"type": "OpalAutoControl", "fields": {"m_autos": autos}}]}
    return [agent, camera, model, light, ui.dump(), manager]


def snake(name):
    out = ""
    for i, ch in enumerate(name):
        if ch.isupper() and i > 0 and not name[i - 1].isupper():
            out += "_"
        out += ch.lower()
    return out


def main():
    for name, component, title, sprite, fill_fn in CARDS:
        write(f"town/issue/{snake(name)}.json", [card(name, component, title, sprite, fill_fn)])
        address = CARD_DIR + name + ".prefab"
        print(address, guid(address))
    doc = {"objects": inventory_scene()}
    path = Path("content/scenes/town_inventory_ui.json")
    path.write_text(json.dumps(doc, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
