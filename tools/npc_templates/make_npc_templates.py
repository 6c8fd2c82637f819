#!/usr/bin/env python3
"""Writes the town characters' templates (content/town/npc/<Name>.json) and
their catalogue entries under the "TownNPC" label: one placeholder figure
per story character with its movement, trip, touch box, balloon point and
its kind's behaviour component (before `TownNpc`, which looks it up when it
wakes), and the wandering witch (Orvana), who has no behaviour of her own.
The figure is the avatar child: its animator and `TownNPCAvatar`, so an
assistant's bare avatar can be copied on its own. Also writes the NPC table
(content/tables/remote/npc_info_data.json): a row per kind naming its
template, its stations and its flags. Run from the repository root."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import catalog_lines  # noqa: E402

KINDS = ["Orvana", "Pomelo", "Tirsa", "Belva", "Quiba", "Kesti", "Tavrin", "Welna", "Dorvo", "Cresh",
         "Fennick", "Ombra", "Trisel", "Vanth", "Corrin", "Plovik", "Grell", "Zibber", "Zelvane", "Tollan",
         "Fridda", "Ulmer", "Larkspire", "Brisco", "Hevrin", "Carrow", "Pellam", "Drustan"]
PATH = "Assets/Contents/Remote/Town/Prefabs/NPC"
# Kept equal to tools/town_scene/make_town_scene.py.
TOUCH_LAYER = 8

# Clip lengths of the timed actions, seconds: the code reads them when a
# state is played.
CLIPS = [("Spawn", 1.0, False), ("Vanish", 1.0, False), ("Act01_Begin", 1.0, True), ("Angry", 2.5, False),
         ("Sad", 2.5, False), ("Hi", 2.5, False), ("Happy", 2.5, False), ("Oops", 2.5, False)]


def colour(k):
    return [round(0.30 + 0.025 * k, 3), round(0.75 - 0.02 * k, 3), round(0.35 + 0.015 * k, 3), 1]


def shape(kind, size, color):
    return {"type": "PlaceholderShape", "fields": {"m_kind": kind, "m_size": size, "m_color": color}}


def controller(name):
    states = [{"name": "Stand", "loop": True}, {"name": "Interact", "clip": "Interact", "loop": True}]
    states += [{"name": n, "clip": n, "length": length, "loop": loop} for n, length, loop in CLIPS]
    return {"name": name,
            "parameters": [{"name": "Speed", "type": 1}, {"name": "StopLoop", "type": 9},
                           {"name": "StopAction", "type": 9}, {"name": "Special", "type": 4}],
            "layers": [{"name": "Base", "defaultState": "Stand", "states": states}]}


# The wandering witches: kinds without a story of their own. A witch wears
# what no townsperson does, a black robe and a tall pointed hat, so a player
# walking the town tells her from the crowd at a glance.
WITCHES = {0}
WITCH_COLOUR = [0.1, 0.08, 0.12, 1]
HAT_COLOUR = [0.22, 0.05, 0.32, 1]


def witch_hat():
    return [{"name": "HatBrim", "transform": {"position": [0, 2.3, 0]},
             "components": [shape(0, [1.1, 0.12, 1.1], HAT_COLOUR)]},
            {"name": "Hat", "transform": {"position": [0, 2.75, 0]},
             "components": [shape(0, [0.45, 0.8, 0.45], HAT_COLOUR)]}]


def template(k):
    name = KINDS[k]
    witch = k in WITCHES
    npc = {"m_avatar": {"ref": name + "/Avatar", "component": "Animator"},
           "m_balloonPosition": {"ref": name + "/BalloonPos"}, "m_kind": k}
    if witch:
        npc["m_isWitch"] = True
    return {"objects": [{
        "name": name,
        "active": False,
        # The town's touch layer: a tap on the character reaches it.
        "layer": TOUCH_LAYER,
        "components": [
            {"type": "NavMeshAgent", "fields": {"m_speed": 3, "m_radius": 0.3, "m_updateRotation": False}},
            {"type": "TownCharacterMovement"},
            {"type": "TownTripControl"},
            {"type": "BoxCollider", "enabled": False, "fields": {"m_center": [0, 1.2, 0], "m_size": [1, 2.4, 1]}},
        ] + ([] if witch else [{"type": name + "Action"}]) + [
            {"type": "TownNpc", "fields": npc},
        ],
        "children": [
            {"name": "Avatar",
             "components": [{"type": "Animator", "fields": {"m_controller": controller(name)}},
                            {"type": "TownNPCAvatar"}],
             "children": [
                 {"name": "Body", "transform": {"position": [0, 0.8, 0]},
                  "components": [shape(0, [0.8, 1.6, 0.8], WITCH_COLOUR if witch else colour(k))]},
                 {"name": "Head", "transform": {"position": [0, 1.95, 0]},
                  "components": [shape(1, [0.7, 0.7, 0.7], [0.96, 0.84, 0.70, 1])]},
             ] + (witch_hat() if witch else [])},
            {"name": "BalloonPos", "transform": {"position": [0, 3.3 if witch else 2.6, 0]}},
        ],
    }]}


# The stations each kind walks between, as the districts' tour controls
# place them (front yard 16..22, Market 21..27, shop interior 1..7,
# School 4, 5 and 8..13); the witch stands where she appears.
def area_points(k):
    points = []
    if 1 <= k <= 7:
        points += [1, 3, 4, 18]
    if 16 <= k <= 22:
        points += [3, 9, 13]
    if 21 <= k <= 27:
        points += [8]
    if k in (4, 5) or 8 <= k <= 13:
        points += [21]
    return ", ".join(str(p) for p in points)


def npc_table():
    return {"datas": [{"NPCKind": k, "LocalizingKey": "#ID_NPC_NAME_" + KINDS[k].upper(),
                       "Model": KINDS[k] + ".prefab", "StrAreaPoints": area_points(k),
                       "IsCutScene": False, "IsWitch": k in WITCHES} for k in range(len(KINDS))]}


def main():
    entries = []
    for k in range(len(KINDS)):
        rel = "town/npc/%s.json" % KINDS[k]
        with open(os.path.join("content", rel), "w") as f:
            json.dump(template(k), f, indent=1)
            f.write("\n")
        entries.append({"address": "%s/%s.prefab" % (PATH, KINDS[k]), "type": "Prefab", "file": rel,
                        "labels": ["TownNPC"]})
    catalog_lines.register("TownNPC", entries)
    with open(os.path.join("content", "tables", "remote", "npc_info_data.json"), "w") as f:
        json.dump(npc_table(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
