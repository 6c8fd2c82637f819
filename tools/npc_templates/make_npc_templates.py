#!/usr/bin/env python3
"""Writes the town characters' templates (content/town/npc/<Name>.json) and
their catalogue entries under the "TownNPC" label: one placeholder figure
per story character with its movement, trip, touch box, animator, balloon
point and its kind's behaviour component (before `TownNpc`, which looks it
up when it wakes). Run from the repository root."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import catalog_lines  # noqa: E402

KINDS = ["Orvana", "Pomelo", "Tirsa", "Belva", "Quiba", "Kesti", "Tavrin", "Welna", "Dorvo", "Cresh",
         "Fennick", "Ombra", "Trisel", "Vanth", "Corrin", "Plovik", "Grell", "Zibber", "Zelvane", "Tollan",
         "Fridda", "Ulmer", "Larkspire", "Brisco", "Hevrin", "Carrow", "Pellam", "Drustan"]
PATH = "Assets/Contents/Remote/Town/Prefabs/NPC"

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


def template(k):
    name = KINDS[k]
    return {"objects": [{
        "name": name,
        "active": False,
        "components": [
            {"type": "NavMeshAgent", "fields": {"m_speed": 3, "m_radius": 0.3, "m_updateRotation": False}},
            {"type": "TownCharacterMovement"},
            {"type": "TownTripControl"},
            {"type": "BoxCollider", "enabled": False, "fields": {"m_center": [0, 1.2, 0], "m_size": [1, 2.4, 1]}},
            {"type": "Animator", "fields": {"m_controller": controller(name)}},
            {"type": name + "Action"},
            {"type": "TownNpc", "fields": {"m_avatar": {"ref": name, "component": "Animator"},
                                           "m_balloonPosition": {"ref": name + "/BalloonPos"},
                                           "m_kind": k}},
        ],
        "children": [
            {"name": "Body", "transform": {"position": [0, 0.8, 0]},
             "components": [shape(0, [0.8, 1.6, 0.8], colour(k))]},
            {"name": "Head", "transform": {"position": [0, 1.95, 0]},
             "components": [shape(1, [0.7, 0.7, 0.7], [0.96, 0.84, 0.70, 1])]},
            {"name": "BalloonPos", "transform": {"position": [0, 2.6, 0]}},
        ],
    }]}


def main():
    entries = []
    for k in range(1, len(KINDS)):
        rel = "town/npc/%s.json" % KINDS[k]
        with open(os.path.join("content", rel), "w") as f:
            json.dump(template(k), f, indent=1)
            f.write("\n")
        entries.append({"address": "%s/%s.prefab" % (PATH, KINDS[k]), "type": "Prefab", "file": rel,
                        "labels": ["TownNPC"]})
    catalog_lines.register("TownNPC", entries)


if __name__ == "__main__":
    main()
