"""Writes the town's news cards, laid out by hand over the widget kit
(run from the repository root; the output is committed; the inventory
scene is make_inventory_scene.py's). A card is a banner that slides in
under the top of the screen, spawned under the modal system's issue root (no canvas of its own); the whole banner is its
button, so a tap anywhere on it closes it early. Its animator plays
"open" and "close" on their triggers and holds each state's last pose."""
from layout_kit import CREAM, GOLD, Node, WHITE, guid, icon, image, label, rect, top, write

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


if __name__ == "__main__":
    main()
