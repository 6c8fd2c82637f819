#!/usr/bin/env python3
"""Writes the town's main scene (content/scenes/town.json), the player's
template (content/town/player.json), the scenes of the four districts
(content/scenes/sorvel_front_yard.json, sorvel.json for the shop interior,
market.json, school.json) and the catalogue lines of the shop interior's
and the School's scenes.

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
cast walk in, and its warps; the shop interior's also its floor and its
31 furniture slots with their manager. The player is not in the scene:
the town manager spawns the template on every entry. The template's figure
is its avatar: a root with the bones the worn parts bind to, four loadout
slots and the placeholder body and head.

Run from the repository root after changing the layout; the output is
committed.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from catalog_lines import register  # noqa: E402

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


def shape(kind, size, color, order=None):
    fields = {"m_kind": kind, "m_size": size, "m_color": color}
    if order is not None:
        fields["m_sortingOrder"] = order
    return {"type": "PlaceholderShape", "fields": fields}


# The world is drawn far to near by each shape's centre, within its
# sorting order: the ground and the shop's floor, wide and flat, go first,
# or their centres would put them over whatever stands on them further off.
GROUND_ORDER, FLOOR_ORDER = -2, -1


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


# The balloons over the town: the manager with the four kinds' templates
# kept hidden under it. A line is a cream plate with dark ink; the favour
# mark an orange plate with its star; an emotion a blue plate with one face
# per emotion, each lit by its own timeline, opening and closing with two
# short timelines; a furniture mark a green plate showing either its new
# mark or its exchange arrows.
BALLOONS = "TownBalloonMgr/Templates/"
EMOTION_FACES = [("ANGRY", [0.9, 0.2, 0.15, 1]), ("SAD", [0.3, 0.35, 0.8, 1]), ("HI", [1, 0.85, 0.3, 1]),
                 ("HAPPY", [1, 0.55, 0.7, 1]), ("OOPS", [0.55, 0.9, 0.4, 1])]


def ui_rect(amin, amax, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"m_anchorMin": list(amin), "m_anchorMax": list(amax),
                                                 "m_anchoredPosition": list(pos), "m_sizeDelta": list(size),
                                                 "m_pivot": list(pivot)}}


def ui_image(color):
    return {"type": "Image", "fields": {"m_color": list(color), "m_raycastTarget": False}}


def bref(path, component=None):
    r = {"ref": BALLOONS + path}
    if component:
        r["component"] = component
    return r


def balloon_root(name, size, color, balloon):
    return {"name": name, "components": [ui_rect((0.5, 0.5), (0.5, 0.5), (0, 0), size, (0.5, 0)),
                                         ui_image(color), balloon]}


def balloon_templates():
    line = balloon_root("Text", (96, 22), (1, 1, 0.96, 1), {"type": "TownBalloonText", "fields": {
        "m_followPanel": bref("Text"), "m_text": bref("Text/Label", "Text")}})
    line["children"] = [{"name": "Label", "components": [
        ui_rect((0, 0), (1, 1), (0, 0), (0, 0)),
        {"type": "Text", "fields": {"m_text": "", "m_fontSize": 12, "m_alignment": 4, "m_wordWrap": False,
                                    "m_color": [0.15, 0.12, 0.10, 1], "m_raycastTarget": False}},
        {"type": "LocalizedText"}]}]
    favour = balloon_root("Icon", (26, 26), (0.98, 0.55, 0.10, 1), {"type": "TownBalloonIcon", "fields": {
        "m_followPanel": bref("Icon"), "m_icon": bref("Icon/Mark", "Image"), "m_Bg": bref("Icon", "Image")}})
    favour["children"] = [{"name": "Mark", "components": [ui_rect((0.5, 0.5), (0.5, 0.5), (0, 0), (12, 12)),
                                                          ui_image((1, 0.95, 0.55, 1))]}]
    furniture = balloon_root("Furniture", (26, 26), (0.55, 0.85, 0.35, 1), {"type": "TownBalloonFurniture", "fields": {
        "m_followPanel": bref("Furniture"), "ExchangePanel": bref("Furniture/Exchange"),
        "NewMarkPanel": bref("Furniture/NewMark")}})
    furniture["children"] = [
        {"name": "Exchange", "components": [ui_rect((0.5, 0.5), (0.5, 0.5), (0, 0), (16, 8)),
                                            ui_image((0.2, 0.4, 0.15, 1))]},
        {"name": "NewMark", "active": False, "components": [ui_rect((1, 1), (1, 1), (-3, -3), (10, 10)),
                                                            ui_image((0.95, 0.15, 0.15, 1))]}]
    emotion = balloon_root("NPCEmotion", (30, 30), (0.35, 0.75, 0.95, 1), {"type": "TownBalloonNPCEmotion", "fields": {
        "m_followPanel": bref("NPCEmotion"), "m_openPD": bref("NPCEmotion/Open", "PlayableDirector"),
        "m_closePD": bref("NPCEmotion/Close", "PlayableDirector"),
        "m_emotionPD": [bref("NPCEmotion/" + n, "PlayableDirector") for n, _ in EMOTION_FACES]}})
    emotion["children"] = [
        {"name": "Open", "components": [{"type": "PlayableDirector", "fields": {"m_duration": 0.25}}]},
        {"name": "Close", "components": [{"type": "PlayableDirector", "fields": {"m_duration": 0.2}}]}] + [
        {"name": n, "active": False,
         "components": [ui_rect((0.5, 1), (0.5, 1), (0, -9), (14, 14)), ui_image(c),
                        {"type": "PlayableDirector", "fields": {"m_duration": 1.0}}]}
        for n, c in EMOTION_FACES]
    return [line, favour, furniture, emotion]


def balloon_manager():
    return {"name": "TownBalloonMgr",
            "components": [{"type": "TownBalloonMgr", "fields": {
                "m_pfText": bref("Text", "TownBalloonText"), "m_pfIcon": bref("Icon", "TownBalloonIcon"),
                "m_pfFurniture": bref("Furniture", "TownBalloonFurniture"),
                "m_pfNPCEmotion": bref("NPCEmotion", "TownBalloonNPCEmotion")}}],
            "children": [{"name": "Templates", "active": False, "components": [ui_rect((0, 0), (0, 0), (0, 0), (0, 0))],
                          "children": balloon_templates()}]}


def take_witch_reward():
    """The pickup of a caught witch's reward: the point's icon and amount
    over the witch's place, shown while its timeline plays."""
    path = "TownActionCanvas/TakeWitchReward"
    return {
        "name": "TakeWitchReward",
        "active": False,
        "components": [
            {"type": "RectTransform", "fields": {"m_anchorMin": [0, 0], "m_anchorMax": [0, 0],
                                                 "m_sizeDelta": [260, 96], "m_pivot": [0.5, 0]}},
            {"type": "PlayableDirector", "fields": {"m_duration": 1.2}},
            {"type": "TownTakeWitchReward_UICtrl", "fields": {
                "m_pointImg": {"ref": path + "/Icon", "component": "Image"},
                "m_pointText": {"ref": path + "/Amount", "component": "Text"},
                "m_takePD": {"ref": path, "component": "PlayableDirector"}}},
        ],
        "children": [
            {"name": "Icon", "components": [
                {"type": "RectTransform", "fields": {"m_anchorMin": [0, 0.5], "m_anchorMax": [0, 0.5],
                                                     "m_anchoredPosition": [48, 0], "m_sizeDelta": [88, 88]}},
                {"type": "Image", "fields": {"m_color": [1, 1, 1, 1], "m_raycastTarget": False}}]},
            {"name": "Amount", "components": [
                {"type": "RectTransform", "fields": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1],
                                                     "m_anchoredPosition": [50, 0], "m_sizeDelta": [-100, 0]}},
                {"type": "Text", "fields": {"m_color": [1, 0.96, 0.6, 1], "m_raycastTarget": False, "m_text": "",
                                            "m_fontSize": 52, "m_alignment": 3}}]},
        ],
    }


def town_scene():
    width, depth = COLUMNS * BLOCK, ROWS * BLOCK
    return {"objects": [
        # The scene's auto control: what the town's screens spawn at run
        # time (the ready popup's figure, the characters) registers with it.
        # The balloon line's label is the one localizer the scene itself holds.
        {"name": "_OpalAutoAgent", "components": [{"type": "OpalAutoControl", "fields": {"m_autos": [
            {"ref": BALLOONS + "Text/Label", "component": "LocalizedText"}]}}]},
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
                        shape(0, [width, 0.2, depth], STREET, GROUND_ORDER),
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
                # The player's one craft (the craft screen's requests and the
                # clock that notices its end) and the daily invitation into
                # the witch world live with the town's singleton, as the mail
                # and the news do.
                {"type": "TownCraftManager"},
                {"type": "TownQuickOpenWitch"},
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
        balloon_manager(),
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
            }, take_witch_reward()],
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
    return stations_at([block(i, j) for i, j in blocks], routes, lingers)


def stations_at(points, routes, lingers=(), radius=2.0):
    """Way stations at the given ground points, joined as `stations` joins them."""
    flags = [0] * len(points)
    for a, b in routes:
        flags[a] |= 1 << b
        flags[b] |= 1 << a
    return [{"m_position": at, "m_radius": radius, "m_routeFlags": flags[n],
             "m_trampCount": 1 if n in lingers else 0} for n, at in enumerate(points)]


def warp(name, position, warp_id, to_district, to_warp, spawn):
    # On the ground, so that the player arriving at it stands on the
    # walkable surface; on the touch layer with a collider over its mark,
    # so that a tap on the mark reaches the warp before the ground.
    return {
        "name": name,
        "layer": TOUCH_LAYER,
        "transform": {"position": position},
        "components": [
            {"type": "TownWarpObject", "fields": {"m_warpID": warp_id, "m_toDistrictID": to_district,
                                                  "m_toWarpID": to_warp, "m_spawnPos": spawn}},
            {"type": "BoxCollider", "fields": {"m_center": [0, 0.1, 0], "m_size": [2.4, 0.4, 2.4]}},
        ],
        "children": [{"name": "Mark", "transform": {"position": [0, 0.05, 0]},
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


# The shop interior is a hall on the street of column 2, rows 1 to 4, its
# wooden floor drawn over the street. Its stations are two lines of nine
# along the hall, joined along and across; the shop window's station
# WINDOW stands by the door at the south end, from which no route leads.
HALL_X0, HALL_X1 = ORIGIN_X + 2 * BLOCK, ORIGIN_X + 3 * BLOCK
HALL_Z0, HALL_Z1 = ORIGIN_Z + 1 * BLOCK, ORIGIN_Z + 5 * BLOCK
HALL_MID_X = (HALL_X0 + HALL_X1) / 2
FLOOR = [0.80, 0.62, 0.42, 1]
SHOP_POINTS = ([[HALL_MID_X - 2, GROUND_Y, -20 + 5 * k] for k in range(9)] +     # SV_00..SV_08
               [[HALL_MID_X + 2, GROUND_Y, -20 + 5 * k] for k in range(9)] +     # SV_09..SV_17
               [[HALL_X1 - 2, GROUND_Y, HALL_Z1 - 2]])                          # WINDOW
SHOP_ROUTES = ([(k, k + 1) for k in range(8)] + [(9 + k, 10 + k) for k in range(8)] +
               [(k, 9 + k) for k in range(9)])

# The 31 furniture kinds (50..80): rugs in the middle of the hall (the
# kinds walked on like floor), the others along the two long walls, each
# facing into the hall with its interaction point in front of it.
FIRST_FURNITURE_KIND, FURNITURE_KINDS = 50, 31
RUG_KINDS = (64, 65, 77)


def yaw(degrees):
    """A rotation about +Y as [x, y, z, w]."""
    half = math.radians(degrees) / 2
    return [0, round(math.sin(half), 6), 0, round(math.cos(half), 6)]


def furniture_slots():
    walls = [k for k in range(FIRST_FURNITURE_KIND, FIRST_FURNITURE_KIND + FURNITURE_KINDS) if k not in RUG_KINDS]
    half = len(walls) // 2
    slots = []
    for n, kind in enumerate(walls):
        west = n < half
        z = -21 + 3.2 * (n % half)
        x = HALL_X0 + 1 if west else HALL_X1 - 1
        inward = 1 if west else -1
        slots.append((kind, [x, GROUND_Y, round(z, 2)], yaw(90 * inward),
                      [x + 1.8 * inward, GROUND_Y, round(z, 2)], [2.6, 2.4, 1.6]))
    for n, kind in enumerate(RUG_KINDS):
        z = -12 + 12 * n
        slots.append((kind, [HALL_MID_X, GROUND_Y, z], yaw(0), [HALL_MID_X, GROUND_Y, z + 2], [3, 0.1, 3]))
    slots.sort()
    out = []
    for kind, at, rotation, origin, size in slots:
        out.append({
            "name": "Slot_%d" % kind,
            "layer": TOUCH_LAYER,
            "transform": {"position": at, "rotation": rotation},
            "components": [
                {"type": "BoxCollider", "fields": {"m_center": [0, size[1] / 2, 0], "m_size": size}},
                {"type": "TownIndoorFurnitureArea", "fields": {"m_itemKind": kind, "m_interactionOrigin": origin}},
            ],
        })
    return out


# The School's streets: columns 2 to 7, rows 0 to 4. GATE_02 at the
# north-west corner between SC_00 and SC_09, GATE_00 at the north-east end
# past SC_14, GATE_01 at the south-east end; the trumpet player's spot at
# the end of the side street south of SC_20.
SCHOOL_GATES = [(7, 0), (7, 4), (2, 0)]
SCHOOL_NAMED = {0: (3, 0), 9: (2, 1), 14: (6, 0)}    # SC_00, SC_09, SC_14
SCHOOL_OTHERS = [(4, 0), (5, 0), (4, 1), (6, 1), (2, 2), (3, 2), (4, 2), (5, 2), (6, 2), (7, 2),
                 (2, 3), (4, 3), (6, 3), (2, 4), (3, 4), (4, 4), (5, 4), (6, 4)]
TRUMPET = (6, 5)


def school_blocks():
    others = iter(SCHOOL_OTHERS)
    route = [SCHOOL_NAMED[n] if n in SCHOOL_NAMED else next(others) for n in range(21)]
    return SCHOOL_GATES + route + [TRUMPET]


def street_routes(blocks):
    """Routes between the stations of neighbouring blocks."""
    at = {b: n for n, b in enumerate(blocks)}
    routes = []
    for n, (i, j) in enumerate(blocks):
        for nb in ((i + 1, j), (i, j + 1)):
            if nb in at:
                routes.append((n, at[nb]))
    return routes


# The wandering witches (Orvana, kind 0) of the three outdoor districts.
WITCH_KINDS = [0]


def district_scene(name, agency, tour, way_stations, kinds, warps, gates=0x3, population=5, children=(),
                   tour_fields=None, witches=True):
    fields = {"m_npcs": cast(kinds), "m_startPlaceNPC": True, "m_maxPopulation": population,
              "m_startPopulation": population, "m_pouplationWaitSec": 3}
    fields.update(tour_fields or {})
    return {"objects": [{
        "name": name,
        "components": [
            {"type": agency, "fields": {"m_stations": way_stations, "m_gates": gates}},
            {"type": "TouristInfomationCenter"},
            {"type": tour, "fields": fields},
        ] + ([{"type": "WitchTourControl", "fields": {"m_maxPopulation": 5, "m_witchs": cast(WITCH_KINDS),
                                                      "m_startPlaceWitch": True}}] if witches else []),
        "children": warps + list(children),
    }]}


def front_yard_scene():
    return district_scene("SorvelFrontYard", "TravelAgencySorvelFrontYard", "SorvelFrontYardTourControl",
                          stations(FRONT_YARD_BLOCKS, FRONT_YARD_ROUTES, lingers=(3, 10)), range(16, 23),
                          [warp("WarpToMarket", [-10, GROUND_Y, 16], 1, 2, 6, [0, 0, -2]),
                           warp("WarpToShop", [-18, GROUND_Y, -10], 2, 1, 4, [0, 0, 2]),
                           warp("WarpToSchool", [6, GROUND_Y, 30], 3, 3, 5, [0, 0, -2])])


def market_scene():
    return district_scene("Market", "TravelAgencyMarket", "MarketTourControl",
                          stations(MARKET_BLOCKS, MARKET_ROUTES, lingers=(3, 10)), range(21, 28),
                          [warp("WarpToFrontYard", [8, GROUND_Y, -6], 6, 0, 1, [0, 0, 2])])


def shop_scene():
    """The shop interior: the hall's floor, its stations, the door back to
    the front yard and the furniture slots under their manager."""
    slots = furniture_slots()
    floor = {"name": "Floor",
             "transform": {"position": [HALL_MID_X, GROUND_Y + 0.02, (HALL_Z0 + HALL_Z1) / 2]},
             "components": [shape(0, [HALL_X1 - HALL_X0, 0.04, HALL_Z1 - HALL_Z0], FLOOR, FLOOR_ORDER)]}
    # The manager fills the slots as it wakes, so it stands after them:
    # an object wakes with its children, in the order of the scene.
    room = {"name": "FurnitureSlots", "children": slots}
    manager = {"name": "FurnitureAreaMgr",
               "components": [{"type": "TownIndoorFurnitureAreaMgr", "fields": {
                   "lstAreas": [{"ref": "Sorvel/FurnitureSlots/" + s["name"], "component": "TownIndoorFurnitureArea"}
                                for s in slots]}}]}
    # The family of the shop and two friends; the stage gates let the
    # younger two in as the player advances. The tour control seats some of
    # them at the furniture the manager fills.
    return district_scene("Sorvel", "TravelAgencySorvel", "SorvelTourControl",
                          stations_at(SHOP_POINTS, SHOP_ROUTES, lingers=(4, 13), radius=1.2), range(1, 8),
                          [warp("WarpToFrontYard", [HALL_MID_X, GROUND_Y, HALL_Z1 - 2], 4, 0, 2, [0, 0, -2])],
                          gates=0, population=3, children=[floor, room, manager], witches=False,
                          tour_fields={"m_furnitureAreaMgr": {"ref": "Sorvel/FurnitureAreaMgr",
                                                              "component": "TownIndoorFurnitureAreaMgr"}})


def school_scene():
    blocks = school_blocks()
    routes = street_routes(blocks[:-1]) + [(len(blocks) - 1, blocks.index((6, 4)))]
    return district_scene("School", "TravelAgencySchool", "SchoolTourControl",
                          stations(blocks, routes, lingers=(6, 15)), [4, 5] + list(range(8, 14)),
                          [warp("WarpToFrontYard", [2, GROUND_Y, 22], 5, 0, 3, [0, 0, -2])], gates=0x7)


def write(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(doc, indent=1) + "\n")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    write(os.path.join(root, "content", "scenes", "town.json"), town_scene())
    write(os.path.join(root, "content", "town", "player.json"), player_template())
    write(os.path.join(root, "content", "scenes", "sorvel_front_yard.json"), front_yard_scene())
    write(os.path.join(root, "content", "scenes", "market.json"), market_scene())
    write(os.path.join(root, "content", "scenes", "sorvel.json"), shop_scene())
    write(os.path.join(root, "content", "scenes", "school.json"), school_scene())
    # The district loader asks for "Assets/Contents/Local/Scenes/" and the
    # district's name; the older districts' lines were written by hand.
    register("local", [{"address": "Assets/Contents/Local/Scenes/" + name, "type": "Scene",
                        "file": "scenes/" + file, "labels": ["local"]}
                       for name, file in (("Sorvel", "sorvel.json"), ("School", "school.json"))],
             shared_label=True)


if __name__ == "__main__":
    main()
