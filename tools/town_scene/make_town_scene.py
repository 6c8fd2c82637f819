#!/usr/bin/env python3
"""Writes the town's main scene (content/scenes/town.json), the player's
template (content/town/player.json) and the scenes of the two districts
(content/scenes/sorvel_front_yard.json, content/scenes/market.json).

The scene stands on the walkable ground of tools/town_walkable: a plaza at
height 1 with a building on every block of odd column and row. It holds the
town's camera (perspective, looking down at 45 degrees, inside its
boundary), the navigation surface built from the catalogued ground, the
ground's collider and the buildings' colliders on the touch layer, the touch
area behind the HUD, the action overlay with its hold ring, the light, the
town manager and the enter-town sequence, the characters' manager with the
favour-mission hub and the briefing state, the witch world's countdown and
the balloons. A district's scene holds its way
stations, travel agency, tourist centre and the tour control that lets its
cast walk in, and its warps. The player is not in the scene:
the town manager spawns the template on every entry. The template's figure
is its avatar: a root with the bones the worn parts bind to, four loadout
slots and the placeholder body and head.

Rerun after changing the layout; the output is committed.
"""
import json
import math
import os

# Kept equal to tools/town_walkable/make_town_walkable.py.
GROUND_Y = 1.0
BLOCK = 12.0
COLUMNS, ROWS = 8, 6
ORIGIN_X, ORIGIN_Z = -48.0, -36.0

# The layer of everything a tap can reach (ground, scenery, the player).
TOUCH_LAYER = 8
TOUCH_MASK = 1 << TOUCH_LAYER

STREET = [0.55, 0.62, 0.45, 1]
BUILDING = [0.70, 0.45, 0.30, 1]
BODY = [0.85, 0.15, 0.20, 1]
HEAD = [0.95, 0.85, 0.20, 1]
MARKER = [1.0, 0.95, 0.35, 1]
WARP = [0.35, 0.85, 0.95, 1]


def pitch(degrees):
    """A rotation about +X as [x, y, z, w]."""
    half = math.radians(degrees) / 2
    return [round(math.sin(half), 6), 0, 0, round(math.cos(half), 6)]


def shape(kind, size, color):
    return {"type": "PlaceholderShape", "fields": {"m_kind": kind, "m_size": size, "m_color": color}}


def stretched():
    return {"type": "RectTransform", "fields": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1],
                                                 "m_anchoredPosition": [0, 0], "m_sizeDelta": [0, 0],
                                                 "m_pivot": [0.5, 0.5]}}


def canvas(order):
    return [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"m_sortingOrder": order}},
        {"type": "CanvasScaler", "fields": {"m_uiScaleMode": 1, "m_referenceResolution": [720, 1280],
                                            "m_matchWidthOrHeight": 0.5}},
        {"type": "GraphicRaycaster"},
    ]


def buildings():
    out = []
    for j in range(1, ROWS, 2):
        for i in range(1, COLUMNS, 2):
            x = ORIGIN_X + BLOCK * i + BLOCK / 2
            z = ORIGIN_Z + BLOCK * j + BLOCK / 2
            out.append({
                "name": "Building_%d_%d" % (i, j),
                "layer": TOUCH_LAYER,
                "transform": {"position": [x, GROUND_Y + 3.0, z]},
                "components": [
                    shape(0, [11, 6, 11], BUILDING),
                    {"type": "BoxCollider", "fields": {"m_size": [11, 6, 11]}},
                    {"type": "TownObject"},
                ],
            })
    return out


def town_scene():
    width, depth = COLUMNS * BLOCK, ROWS * BLOCK
    return {"objects": [
        {
            "name": "Main Camera",
            "tag": "MainCamera",
            "transform": {"position": [-16, 30.7, 33.7], "rotation": pitch(-45)},
            "components": [
                {"type": "Camera", "fields": {"m_orthographic": False, "m_fieldOfView": 40,
                                              "m_farClipPlane": 200,
                                              "m_backgroundColor": [0.45, 0.65, 0.9, 1]}},
                {"type": "TownCameraBoundary", "fields": {"m_boundary": {
                    "m_bottomBase": [-60, 8, -40], "m_bottomSize": [120, 100],
                    "m_topBase": [-40, 40, -20], "m_topSize": [80, 80],
                    "m_minZoomDistance": 15, "m_zoomDistance": 42}, "m_meanSeaLevel": GROUND_Y}},
                {"type": "TownCamera", "fields": {"m_floorMask": TOUCH_MASK}},
            ],
        },
        {
            "name": "Directional Light",
            "transform": {"rotation": pitch(50)},
            "components": [{"type": "TownLight"}],
        },
        {
            "name": "TownGround",
            "components": [{"type": "NavMeshSurface"}, {"type": "TownWalkableSurface"}],
            "children": [
                {
                    "name": "Ground",
                    "layer": TOUCH_LAYER,
                    "transform": {"position": [ORIGIN_X + width / 2, GROUND_Y - 0.1, ORIGIN_Z + depth / 2]},
                    "components": [
                        shape(0, [width, 0.2, depth], STREET),
                        {"type": "BoxCollider", "fields": {"m_size": [width, 0.2, depth]}},
                        {"type": "TownGround"},
                    ],
                },
            ] + buildings(),
        },
        {
            "name": "Town",
            "components": [{"type": "TownLogic"}],
        },
        {
            "name": "TownManager",
            "components": [
                {"type": "TownTouchInput", "fields": {
                    "m_ownerUI": {"ref": "TownTouchCanvas/TouchArea", "component": "RectTransform"}}},
                {"type": "TownManager", "fields": {
                    "Pointer": {"ref": "Pointer"},
                    "m_touchInput": {"ref": "TownManager", "component": "TownTouchInput"},
                    "m_townObjectMask": TOUCH_MASK,
                    "m_actionUI": {"ref": "TownActionCanvas", "component": "TownAction_UICtrl"}}},
                {"type": "TownMailManager"},
                {"type": "TownNewsManager"},
            ],
        },
        # The population: the characters' registry with the favour-mission
        # hub and the briefing state (which follows its witches) on its
        # object, and the balloons over their heads.
        {
            "name": "TownNPCManager",
            "components": [{"type": "TownNPCManager"}, {"type": "FavorMissionMgr"},
                           {"type": "TownBriefingManager"}],
        },
        # The witch world's countdown, which the HUD's witch tip follows, and
        # its way in and out of the area.
        {
            "name": "TownWitchWorldMgr",
            "components": [{"type": "TownWitchWorldMgr"}],
        },
        {
            "name": "TownBalloonMgr",
            "components": [{"type": "TownBalloonMgr"}],
        },
        {
            "name": "Pointer",
            "active": False,
            "components": [shape(1, [0.8, 0.8, 0.8], MARKER)],
        },
        # Behind every interface canvas: a touch that no button takes lands
        # here and goes to the town.
        {
            "name": "TownTouchCanvas",
            "components": canvas(-100),
            "children": [{
                "name": "TouchArea",
                "components": [stretched(), {"type": "Image", "fields": {"m_color": [0, 0, 0, 0]}}],
            }],
        },
        {
            "name": "TownActionCanvas",
            "components": canvas(-50) + [
                {"type": "TownAction_UICtrl", "fields": {
                    "m_holdRing": {"ref": "TownActionCanvas/HoldRing", "component": "TownUI_HoldRing"}}},
            ],
            "children": [{
                "name": "HoldRing",
                "active": False,
                "components": [
                    {"type": "RectTransform", "fields": {"m_anchorMin": [0, 0], "m_anchorMax": [0, 0],
                                                         "m_sizeDelta": [96, 96], "m_pivot": [0.5, 0.5]}},
                    {"type": "Image", "fields": {"m_color": [1, 1, 1, 0.85], "m_raycastTarget": False,
                                                 "m_type": 3, "m_fillAmount": 0}},
                    {"type": "TownUI_HoldRing", "fields": {
                        "FillImg": {"ref": "TownActionCanvas/HoldRing", "component": "Image"}}},
                ],
            }],
        },
    ]}


# The avatar's bones, where the equipment templates of tools/model_templates
# place their shapes: each worn part is bound to one of them by name.
AVATAR_BONES = [("Spine", [0, 1.15, 0]), ("Head", [0, 2.3, 0]), ("Back", [0, 1.3, -0.7])]
# Hair, body, first and second accessory: the loadout slots the avatar wears.
AVATAR_SLOTS = 4


def player_template():
    avatar = "Player/Avatar"
    return {"objects": [{
        "name": "Player",
        "layer": TOUCH_LAYER,
        "components": [
            {"type": "NavMeshAgent", "fields": {"m_speed": 6, "m_updateRotation": False}},
            {"type": "TownCharacterMovement"},
            {"type": "TownPlayer", "fields": {"m_avatar": {"ref": avatar, "component": "PlayerAvatar"}}},
            {"type": "BoxCollider", "fields": {"m_center": [0, 1.2, 0], "m_size": [1.2, 2.6, 1.2]}},
        ],
        # The figure stands under the avatar, so the screens that copy the
        # avatar out of this template show the whole figure.
        "children": [{
            "name": "Avatar",
            "components": [{"type": "PlayerAvatar", "fields": {
                "m_transRootBone": {"ref": avatar + "/Root"},
                "m_baseEquipments": [None] * AVATAR_SLOTS}}],
            "children": [
                {"name": "Root", "children": [{"name": bone, "transform": {"position": at}}
                                              for bone, at in AVATAR_BONES]},
                {"name": "Body", "transform": {"position": [0, 0.9, 0]},
                 "components": [shape(0, [1, 1.8, 1], BODY)]},
                {"name": "Face", "transform": {"position": [0, 2.3, 0]},
                 "components": [shape(1, [1, 1, 1], HEAD)]},
            ],
        }],
    }]}


# ---- districts -----------------------------------------------------------------------------
# A district scene stands on the town's ground: its travel agency (the
# way stations on the streets, joined along them), the tourist centre and
# the tour control that lets its cast walk, and its warps.

def block(i, j):
    """The centre of block (column i, row j) on the ground."""
    return [ORIGIN_X + BLOCK * i + BLOCK / 2, GROUND_Y, ORIGIN_Z + BLOCK * j + BLOCK / 2]


def stations(blocks, routes, lingers=()):
    """Way stations on the given blocks (all streets), routes both ways
    between the numbered pairs; `lingers` stations keep a character for one
    extra pass."""
    for i, j in blocks:
        assert i % 2 == 0 or j % 2 == 0, "a station on a building"
    flags = [0] * len(blocks)
    for a, b in routes:
        flags[a] |= 1 << b
        flags[b] |= 1 << a
    return [{"m_position": block(i, j), "m_radius": 2.0, "m_routeFlags": flags[n],
             "m_trampCount": 1 if n in lingers else 0} for n, (i, j) in enumerate(blocks)]


def warp(name, position, warp_id, to_district, to_warp, spawn):
    return {
        "name": name,
        "transform": {"position": position},
        "components": [
            {"type": "TownWarpObject", "fields": {"m_warpID": warp_id, "m_toDistrictID": to_district,
                                                  "m_toWarpID": to_warp, "m_spawnPos": spawn}},
        ],
        "children": [{"name": "Mark", "transform": {"position": [0, GROUND_Y + 0.05, 0]},
                      "components": [shape(0, [2.4, 0.1, 2.4], WARP)]}],
    }


# The casts wear the rosier half of the characters' palette, which stands
# out from the street.
def cast(kinds):
    return sum(1 << k for k in kinds)


# Gates 0 and 1 at the west and east ends of the middle street, the route
# stations around the player's entry point, the two fishing spots and the
# dribble court at the ends of side streets.
FRONT_YARD_BLOCKS = [
    (0, 3), (4, 3),                                                   # gates
    (2, 3), (2, 2), (2, 4), (1, 4), (3, 4), (0, 4), (4, 4), (1, 2),   # route stations 2..13
    (3, 2), (0, 2), (4, 2), (2, 1),
    (2, 5), (0, 5), (4, 1),                                           # fishing 14, 15; dribble 16
]
FRONT_YARD_ROUTES = [(2, 3), (2, 4), (4, 5), (4, 6), (5, 7), (6, 8), (3, 9), (3, 10), (9, 11), (10, 12),
                     (3, 13), (4, 14), (8, 1), (1, 12), (7, 0), (0, 11), (7, 15), (12, 16)]

# Gates 0 (north) and 1 (east), the market's streets, and the favour
# character's spot MK_FM, which no route leads to.
MARKET_BLOCKS = [
    (4, 4), (6, 2),                                   # gates
    (4, 3), (4, 2), (3, 2), (4, 1), (4, 0), (5, 2),   # MK_00..MK_05
    (2, 2),                                           # MK_FM
]
MARKET_ROUTES = [(0, 2), (2, 3), (3, 4), (3, 5), (5, 6), (3, 7), (7, 1)]


def district_scene(name, agency, tour, blocks, routes, kinds, warps):
    return {"objects": [{
        "name": name,
        "components": [
            {"type": agency, "fields": {"m_stations": stations(blocks, routes, lingers=(3, 10)),
                                        "m_gates": 0x3}},
            {"type": "TouristInfomationCenter"},
            {"type": tour, "fields": {"m_npcs": cast(kinds), "m_startPlaceNPC": True, "m_maxPopulation": 5,
                                      "m_startPopulation": 5, "m_pouplationWaitSec": 3}},
        ],
        "children": warps,
    }]}


def front_yard_scene():
    return district_scene("SorvelFrontYard", "TravelAgencySorvelFrontYard", "SorvelFrontYardTourControl",
                          FRONT_YARD_BLOCKS, FRONT_YARD_ROUTES, range(16, 23),
                          [warp("WarpToMarket", [-10, 0, 16], 1, 2, 6, [0, 0, -2])])


def market_scene():
    return district_scene("Market", "TravelAgencyMarket", "MarketTourControl", MARKET_BLOCKS, MARKET_ROUTES,
                          range(21, 28), [warp("WarpToFrontYard", [8, 0, -6], 6, 0, 1, [0, 0, 2])])


def write(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(doc, indent=1) + "\n")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    write(os.path.join(root, "content", "scenes", "town.json"), town_scene())
    write(os.path.join(root, "content", "town", "player.json"), player_template())
    write(os.path.join(root, "content", "scenes", "sorvel_front_yard.json"), front_yard_scene())
    write(os.path.join(root, "content", "scenes", "market.json"), market_scene())


if __name__ == "__main__":
    main()
