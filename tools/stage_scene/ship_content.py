"""The ship that sails a stage's fairways: its skeleton data, its object
template (the ship, its movement, and the skeleton on a body of its own so
that hiding the ship hides it) and the match config's reference to it.
`make_stage_scenes.py` writes the files and adds the catalogue entries.

A warping ship leaves a copy of its skeleton playing "warp" where it
vanished; the copy goes when the clip ends, so its length is how long the
after image shows."""

import unit_skeletons

SHIP_GUID = "73686970000000000000000000000000"
SHIP_ADDRESS = "Assets/Contents/Remote/Puzzle/Match/Normal/Res/Prefabs/Ship"
SHIP_FILE = "match/prefabs/ship.json"
SKELETON_ADDRESS = unit_skeletons.ANIM + "Ship"
SKELETON_FILE = "match/anim/ship.json"
WARP = "warp"
WARP_DURATION = 0.5


def skeleton():
    return {"name": "ship", "defaultMix": 0.1, "skins": ["default"],
            "animations": [{"name": WARP, "duration": WARP_DURATION}]}


# The hull is drawn under its passenger and a little wider than a cell.
HULL_SPRITE = "match/ship_1"
HULL_SCALE = 1.2


def template(unit_sprite, order):
    """`unit_sprite(path, sprite, order, scale)`: a picture child turned into
    the board's plane. The hull sits on the skeleton's body, so a warping
    ship's after image (a copy of the body) shows it too."""
    body = {"name": "Body", "components": [unit_skeletons.skeleton_component(SKELETON_ADDRESS)],
            "children": [unit_sprite("Ship/Body/Sprite", HULL_SPRITE, order, HULL_SCALE)]}
    return {"objects": [{"name": "Ship", "components": [
        {"type": "MatchShip", "fields": {"m_skeletonAnim": unit_skeletons.skeleton_ref("Ship/Body")}},
        {"type": "MatchShipMovement"}], "children": [body]}]}


def config_fields():
    return {"Ship": {"m_assetGUID": SHIP_GUID, "m_subObjectName": ""}}


# (file, document, catalogue entry) of every file written.
def files(unit_sprite, order):
    return [
        (SKELETON_FILE, skeleton(),
         {"address": SKELETON_ADDRESS, "type": "SkeletonData", "file": SKELETON_FILE, "labels": ["match"]}),
        (SHIP_FILE, template(unit_sprite, order),
         {"address": SHIP_ADDRESS, "type": "Prefab", "file": SHIP_FILE, "labels": ["match"], "guid": SHIP_GUID}),
    ]
