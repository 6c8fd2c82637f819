#!/usr/bin/env python3
"""Writes the placeholder figures of the assistant skin reveals: for every
assistant that has a skin in the item table's "AssistantSkin" list, its
witch apprentice ("WitchApprentice_<NAME>") and one figure per skin
("Assistant_<NAME>_<skin, three digits>"), under content/cutscene/reveal/
at "Assets/Contents/Remote/Puzzle/Match/Assistant/Prefabs/Appears/<NAME>/...",
with their catalogue lines (label "reveal_models").

The same figures stand beside the board in a stage: each assistant's
apprentice and its figure in the default skin and in each skin the table
lists, under content/match/prefabs/assistant/ at
"Assets/Contents/Remote/Puzzle/Match/Assistant/Prefabs/Match/<NAME>/...",
the apprentice carrying `MatchWitchApprenticeNPC` and the figure `MatchNPC`
(label "match_assistant_models"). They name no animator, so the entrance
and the reactions end at once.

A figure is a body box with two animated parts the reveal timeline binds
by name: "<figure>_Clothes" (the outfit, in the skin's colour) and
"<figure>_Face" (a billboard head). The apprentice stands left of the
reveal's centre, the skin's figure right of it.

Run from the repository root with /usr/bin/python3; the output is committed.
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from catalog_lines import register  # noqa: E402

APPEARS_PATH = "Assets/Contents/Remote/Puzzle/Match/Assistant/Prefabs/Appears/"
MATCH_PATH = "Assets/Contents/Remote/Puzzle/Match/Assistant/Prefabs/Match/"
# The board is laid out in pixels; the figures are a unit or two tall.
MATCH_SCALE = 40.0
ITEM_TABLE = "content/tables/preload/item_table.json"

# `MatchAssistant` by item kind (assistant skin items are kinds 10..14).
ASSISTANTS = {10: "POMELO", 11: "TIRSA", 12: "BELVA", 13: "QUIBA", 14: "KESTI"}
BODY_COLOURS = {
    "POMELO": [0.95, 0.62, 0.20, 1],
    "TIRSA": [0.35, 0.55, 0.95, 1],
    "BELVA": [0.62, 0.36, 0.82, 1],
    "QUIBA": [0.30, 0.74, 0.45, 1],
    "KESTI": [0.90, 0.30, 0.36, 1],
}
# `MatchAssistantSkin` -> outfit colour (the default skin wears white).
OUTFIT_COLOURS = {
    0: [0.96, 0.96, 0.92, 1],
    1: [0.22, 0.48, 0.18, 1],   # ranger
    2: [0.98, 0.66, 0.86, 1],   # pajamas
    3: [0.16, 0.58, 0.52, 1],   # turtle
}
APPRENTICE_ROBE = [0.45, 0.20, 0.55, 1]
APPRENTICE_HAT = [0.12, 0.08, 0.20, 1]
FACE = [0.98, 0.86, 0.74, 1]


def shape(kind, size, color):
    return {"type": "PlaceholderShape", "fields": {"m_kind": kind, "m_size": size, "m_color": color}}


def animator():
    return {"type": "Animator", "fields": {"m_controller": {
        "layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle", "loop": True}]}]}}}


def figure(name, x, body, outfit):
    return {"objects": [{
        "name": name,
        "transform": {"position": [x, 0, 0]},
        "components": [shape(0, [1.1, 1.5, 0.8], body)],
        "children": [
            {"name": name + "_Clothes", "transform": {"position": [0, 0.25, 0.1]},
             "components": [animator(), shape(0, [1.2, 0.9, 0.7], outfit)]},
            {"name": name + "_Face", "transform": {"position": [0, 1.3, 0]},
             "components": [animator(), shape(1, [0.9, 0.9, 0.9], FACE)]},
        ]}]}


def apprentice(name):
    doc = figure(name, -1.0, APPRENTICE_ROBE, APPRENTICE_HAT)
    # The apprentice's "clothes" are her pointed hat, above the face.
    clothes = doc["objects"][0]["children"][0]
    clothes["transform"]["position"] = [0, 2.0, 0]
    clothes["components"][1] = shape(0, [0.7, 0.6, 0.7], APPRENTICE_HAT)
    return doc


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(doc, indent=1) + "\n")


def reveal_skins():
    """(assistant name, skin type) per skin item of the item table, in its
    order, each pair once."""
    with open(ITEM_TABLE, encoding="utf-8") as f:
        table = json.load(f)
    kinds = {row["ItemUID"]: row["Kind"] for row in table["Items"]}
    pairs = []
    for row in table["AssistantSkin"]:
        name = ASSISTANTS.get(kinds.get(row["ItemUID"]))
        if name is not None and (name, row["SkinType"]) not in pairs:
            pairs.append((name, row["SkinType"]))
    return pairs


def on_board(doc, component):
    """A figure of the reveal as it stands beside the board."""
    root = doc["objects"][0]
    root["transform"] = {"position": [0, 0, 0], "scale": [MATCH_SCALE] * 3}
    root["components"].append({"type": component})
    return doc


def match_models():
    entries = []
    skins = {name: [0] for name in ASSISTANTS.values()}
    for name, skin in reveal_skins():
        if skin not in skins[name]:
            skins[name].append(skin)
    for name in ASSISTANTS.values():
        folder = f"match/prefabs/assistant/{name.lower()}"
        model = "WitchApprentice_" + name
        file = f"{folder}/{model.lower()}.json"
        write("content/" + file, on_board(apprentice(model), "MatchWitchApprenticeNPC"))
        entries.append({"address": f"{MATCH_PATH}{name}/{model}", "type": "Prefab", "file": file,
                        "labels": ["match_assistant_models"]})
        for skin in skins[name]:
            model = f"Assistant_{name}_{skin:03d}"
            file = f"{folder}/{model.lower()}.json"
            write("content/" + file, on_board(figure(model, 0.0, BODY_COLOURS[name], OUTFIT_COLOURS[skin]), "MatchNPC"))
            entries.append({"address": f"{MATCH_PATH}{name}/{model}", "type": "Prefab", "file": file,
                            "labels": ["match_assistant_models"]})
    register("match_assistant_models", entries)


def main():
    entries = []
    done = set()
    for name, skin in reveal_skins():
        if name not in done:
            done.add(name)
            model = "WitchApprentice_" + name
            file = f"cutscene/reveal/{name.lower()}/{model.lower()}.json"
            write("content/" + file, apprentice(model))
            entries.append({"address": f"{APPEARS_PATH}{name}/{model}", "type": "Prefab", "file": file,
                            "labels": ["reveal_models"]})
        model = f"Assistant_{name}_{skin:03d}"
        file = f"cutscene/reveal/{name.lower()}/{model.lower()}.json"
        write("content/" + file, figure(model, 1.0, BODY_COLOURS[name], OUTFIT_COLOURS[skin]))
        entries.append({"address": f"{APPEARS_PATH}{name}/{model}", "type": "Prefab", "file": file,
                        "labels": ["reveal_models"]})
    register("reveal_models", entries)
    match_models()


if __name__ == "__main__":
    main()
