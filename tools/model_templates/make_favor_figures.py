#!/usr/bin/env python3
"""Writes the favour stages' character figures: one interface template per
character kind that the shipped favour-mission table gives a mission
(content/match/prefabs/npc/<kind>.json), the skeleton data they all play
(content/match/anim/npc_figure.json) and their catalogue entries under the
"match_npc" label. The favour stage spawns the figure by kind name and takes
the skeleton view on its first child; the result popup hangs it in its
figure frame. The look is the town character's placeholder: the kind's body
colour under a skin-coloured head. Run from the repository root:
python3 tools/model_templates/make_favor_figures.py"""
import json
import os
import sys

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, TOOLS)
sys.path.insert(0, os.path.join(TOOLS, "ui_layouts"))
sys.path.insert(0, os.path.join(TOOLS, "npc_templates"))
import catalog_lines  # noqa: E402
from layout_kit import Node, at, fill, image, rect, write  # noqa: E402
from make_npc_templates import colour  # noqa: E402

# The member names of the character kinds, by value.
KINDS = ["ORVANA", "POMELO", "TIRSA", "BELVA", "QUIBA", "KESTI", "TAVRIN", "WELNA", "DORVO", "CRESH",
         "FENNICK", "OMBRA", "TRISEL", "VANTH", "CORRIN", "PLOVIK", "GRELL", "ZIBBER", "ZELVANE", "TOLLAN",
         "FRIDDA", "ULMER", "LARKSPIRE", "BRISCO", "HEVRIN", "CARROW", "PELLAM", "DRUSTAN"]
PATH = "Assets/Contents/Remote/Puzzle/Match/Prefabs/NPC"
SKELETON = "Assets/Contents/Remote/Puzzle/Match/Anim/NPCFigure"
SKIN = [0.96, 0.84, 0.70, 1]
MISSIONS = "content/tables/remote/favor_mission_table.json"


def mission_kinds():
    with open(MISSIONS) as f:
        table = json.load(f)
    return sorted({row["m_kind"] for row in table["MissionTBL"]})


def skeleton_data():
    return {"name": "npc_figure", "defaultMix": 0.1, "skins": ["default"],
            "animations": [{"name": "idle", "duration": 2.0}, {"name": "happy", "duration": 1.5}]}


def figure(kind):
    name = KINDS[kind]
    root = Node(name, rect((0.5, 0.5), (0.5, 0.5), (0, 0), (300, 400)))
    # The skeleton view sits on the first child, where the stage looks for it.
    body = root.child("Skeleton", fill())
    body.add("SkeletonAnimation", m_skeletonDataAddress=SKELETON)
    torso = body.child("Body", at(0, -60, 180, 260))
    image(torso, colour(kind))
    head = body.child("Head", at(0, 120, 150, 150))
    image(head, SKIN)
    return root


def main():
    entries = [{"address": SKELETON, "type": "SkeletonData", "file": "match/anim/npc_figure.json",
                "labels": ["match_npc"]}]
    with open("content/match/anim/npc_figure.json", "w") as f:
        json.dump(skeleton_data(), f, indent=1)
        f.write("\n")
    for kind in mission_kinds():
        rel = "match/prefabs/npc/%s.json" % KINDS[kind].lower()
        write(rel, [figure(kind)])
        entries.append({"address": "%s/%s.prefab" % (PATH, KINDS[kind]), "type": "Prefab", "file": rel,
                        "labels": ["match_npc"]})
    catalog_lines.register("match_npc", entries)


if __name__ == "__main__":
    main()
