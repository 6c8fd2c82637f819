#!/usr/bin/env python3
"""Writes the placeholder model templates the item tables name: one
furniture template per row of the item table's "Furniture" list (under
content/town/furniture/, at "Assets/Contents/Remote/Town/Prefabs/IndoorFurniture/<Model>")
and one equipment template per player item with a model (under
content/player/, at "Assets/Contents/Remote/Player/Prefabs/<Model>"), and
their catalogue lines (label "models").

A furniture item is a few placeholder boxes on a root carrying
`TownIndoorFurniture`: a balloon point above it, a seat for a character
where the row's style allows one, and (except the music table) an animator
with the triggers and states the slots drive. An equipment item is an
`SMREquipment` whose parts are skinned-mesh parts bound by name to one bone
of the avatar ("Head", "Spine", "Back"), each with a placeholder shape
where that bone stands on the avatar.

Run from the repository root with /usr/bin/python3; the output is committed.
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from catalog_lines import register  # noqa: E402

FURNITURE_PATH = "Assets/Contents/Remote/Town/Prefabs/IndoorFurniture/"
EQUIPMENT_PATH = "Assets/Contents/Remote/Player/Prefabs/"
ITEM_TABLE = "content/tables/preload/item_table.json"


def shape(kind, size, color):
    return {"type": "PlaceholderShape", "fields": {"m_kind": kind, "m_size": size, "m_color": color}}


def furniture_controller():
    triggers = ["Create", "Remove", "Touch", "StopInteract"]
    params = [{"name": t, "type": 9} for t in triggers] + [{"name": "IsSelect", "type": 4}]
    # A touch plays only from rest: a touch left pending must never pull a
    # item out of its remove or create.
    transitions = [{"from": "", "to": t, "conditions": [{"parameter": t, "mode": 1}]} for t in ("Create", "Remove")]
    transitions.append({"from": "Idle", "to": "Touch", "conditions": [{"parameter": "Touch", "mode": 1}]})
    transitions += [
        {"from": "Create", "to": "Idle", "conditions": [], "hasExitTime": True, "exitTime": 1.2},
        {"from": "Touch", "to": "Idle", "conditions": [], "hasExitTime": True, "exitTime": 1.0},
        {"from": "Interact", "to": "Idle", "conditions": [{"parameter": "StopInteract", "mode": 1}]},
    ]
    states = [
        {"name": "Idle", "loop": True},
        {"name": "Create", "length": 0.5},
        {"name": "Remove", "length": 0.4},
        {"name": "Touch", "length": 0.3},
        {"name": "Interact", "loop": True},
    ]
    return {"parameters": params,
            "layers": [{"name": "Base", "defaultState": "Idle", "states": states, "transitions": transitions}]}


# Model name fragment -> (parts [(name, kind, size, position, colour)], seat, animated)
STYLES = {
    "WorkTable": ([("Top", 0, [2.4, 0.2, 1.2], [0, 1.0, 0], [0.62, 0.42, 0.25, 1]),
                   ("Legs", 0, [2.2, 0.9, 1.0], [0, 0.45, 0], [0.45, 0.30, 0.18, 1])], True, True),
    "BgmTable": ([("Cabinet", 0, [1.2, 1.0, 0.8], [0, 0.5, 0], [0.30, 0.35, 0.55, 1]),
                  ("Record", 1, [0.9, 0.1, 0.9], [0, 1.05, 0], [0.10, 0.10, 0.12, 1])], False, False),
    "Shelf": ([("Frame", 0, [1.6, 2.2, 0.5], [0, 1.1, 0], [0.55, 0.38, 0.22, 1]),
               ("Books", 0, [1.4, 0.4, 0.4], [0, 1.5, 0.05], [0.75, 0.25, 0.30, 1])], False, True),
    "Box": ([("Crate", 0, [1.2, 1.2, 1.2], [0, 0.6, 0], [0.78, 0.66, 0.44, 1])], False, True),
    "Plant": ([("Pot", 0, [0.7, 0.6, 0.7], [0, 0.3, 0], [0.72, 0.36, 0.22, 1]),
               ("Leaves", 0, [1.1, 1.0, 1.1], [0, 1.1, 0], [0.25, 0.60, 0.30, 1])], False, True),
    "Counter": ([("Body", 0, [2.6, 1.1, 1.0], [0, 0.55, 0], [0.50, 0.32, 0.20, 1]),
                 ("Glass", 0, [2.6, 0.15, 1.0], [0, 1.18, 0], [0.70, 0.85, 0.90, 1])], False, True),
    "Lamp": ([("Post", 0, [0.2, 1.8, 0.2], [0, 0.9, 0], [0.25, 0.25, 0.28, 1]),
              ("Shade", 0, [0.8, 0.5, 0.8], [0, 2.0, 0], [0.98, 0.85, 0.45, 1])], False, True),
    "Bench": ([("Cushion", 0, [2.0, 0.3, 0.8], [0, 0.5, 0], [0.40, 0.55, 0.75, 1]),
               ("Back", 0, [2.0, 0.8, 0.2], [0, 0.9, -0.35], [0.32, 0.45, 0.62, 1])], True, True),
    "Rug": ([("Rug", 0, [2.4, 0.05, 1.6], [0, 0.03, 0], [0.70, 0.30, 0.45, 1])], False, True),
}


def style_of(model):
    for key, style in STYLES.items():
        if key in model:
            return style
    return STYLES["Box"]


def furniture_template(model, variant):
    parts, seat, animated = style_of(model)
    name = model
    children = []
    for part, kind, size, pos, colour in parts:
        # Three shades a style: a room of many boxes stays a room of boxes, not of white ones.
        tint = [round(min(1.0, c + 0.12 * (variant % 3)), 3) for c in colour[:3]] + [1]
        children.append({"name": part, "transform": {"position": pos}, "components": [shape(kind, size, tint)]})
    children.append({"name": "BalloonPos", "transform": {"position": [0, 2.8, 0]}})
    fields = {"BalloonPos": {"ref": name + "/BalloonPos"}, "AvailableInteract": seat}
    components = []
    if animated:
        components.append({"type": "Animator", "fields": {"m_controller": furniture_controller()}})
        fields["Anim"] = {"ref": name, "component": "Animator"}
    if seat:
        children.append({"name": "Seat", "transform": {"position": [0, 0.6, 1.1]}})
        fields["InteractionSlot"] = {"ref": name + "/Seat"}
        fields["InteractionAction"] = "Work"
        fields["InteractiveNpcMask"] = 0xFFFF
    components.append({"type": "TownIndoorFurniture", "fields": fields})
    return {"objects": [{"name": name, "components": components, "children": children}]}


# Player-item type -> (bone, placeholder kind, size, position, colour)
EQUIPMENT = {
    0: ("Head", 1, [1.15, 0.55, 1.15], [0, 2.75, 0], [0.35, 0.20, 0.10, 1]),    # hair
    1: ("Spine", 0, [1.15, 1.3, 1.15], [0, 1.15, 0], [0.20, 0.45, 0.80, 1]),    # body
    2: ("Back", 0, [0.8, 0.9, 0.4], [0, 1.3, -0.7], [0.85, 0.55, 0.15, 1]),     # back pack
    3: ("Head", 0, [0.9, 0.25, 0.2], [0, 2.35, 0.55], [0.10, 0.10, 0.10, 1]),   # upper face
}


def equipment_template(model, kind, variant):
    bone, shape_kind, size, pos, colour = EQUIPMENT[kind]
    tint = [round(min(1.0, c + 0.25 * variant), 3) for c in colour[:3]] + [1]
    mesh = model + "Mesh"
    return {"objects": [{
        "name": model,
        "components": [{"type": "SMREquipment", "fields": {"Parts": [{
            "SMR": {"ref": model + "/" + mesh, "component": "SkinnedMeshRenderer"},
            "baseBoneDataSet": [{"idx": 0, "name": bone}]}]}}],
        # A fitted part stands at the avatar's origin, as a skinned mesh's
        # model-space vertices do; its shape sits where the bone is.
        "children": [{
            "name": mesh,
            "components": [{"type": "SkinnedMeshRenderer", "fields": {"m_bones": [{"ref": model + "/" + mesh}]}}],
            "children": [{"name": "Shape", "transform": {"position": pos}, "components": [shape(shape_kind, size, tint)]}],
        }],
    }]}


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(doc, indent=1) + "\n")


def main():
    with open(ITEM_TABLE, encoding="utf-8") as f:
        table = json.load(f)
    entries = []
    seen = {}
    for row in table["Furniture"]:
        model = row["Model"]
        if not model:
            continue
        key = style_of(model)
        seen[id(key)] = seen.get(id(key), -1) + 1
        file = "town/furniture/" + model + ".json"
        write("content/" + file, furniture_template(model, seen[id(key)]))
        entries.append({"address": FURNITURE_PATH + model, "type": "Prefab", "file": file, "labels": ["models"]})
    counts = {}
    for row in table["Player"]:
        model, kind = row["Model"], row["Type"]
        if not model or kind not in EQUIPMENT:
            continue
        counts[kind] = counts.get(kind, -1) + 1
        file = "player/" + model + ".json"
        write("content/" + file, equipment_template(model, kind, counts[kind]))
        entries.append({"address": EQUIPMENT_PATH + model, "type": "Prefab", "file": file, "labels": ["models"]})
    register("models", entries)


if __name__ == "__main__":
    main()
