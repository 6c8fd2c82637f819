#!/usr/bin/env python3
"""Writes the match content the stage controller loads: the seven brick
templates, the NORMAL theme's match config, the stage boards (with their
descriptions in tools/board_author/samples) and the stage scenes: Stage_0001
(a 9x9 board of fixed colours, nine spawners above row 0, goal BRICK_4 x 10),
the larger boards of the frame benchmarks, and the later stages the shipped
stage tables name (Stage_0002, Stage_0003, FM_Stage_0001, FM_Stage_0002,
WW_Stage_0001..3), each on a shaped board of its own.
Run from the repository root; the catalogue entries are added when missing."""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import skill_content  # noqa: E402
import unit_skeletons  # noqa: E402
import unit_sounds  # noqa: E402
import ship_content  # noqa: E402
import side_backgrounds  # noqa: E402
import ladder  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
CONTENT = os.path.join(ROOT, "content")


def guid(n):
    return ("627269636b" + "{:02x}".format(n)).ljust(32, "0")


# The board lies in the world's xz plane, row 0 at the top (largest z). A
# sprite renderer draws in its object's xy plane, so a unit's sprite sits on
# a child turned a quarter turn about x into the board's plane.
TO_BOARD_PLANE = [0.7071068, 0.0, 0.0, 0.7071068]
SPRITE_PIXELS_PER_UNIT = 64.0
# Sorting orders on the board: its cells, the floor under the units, the
# units, what lies over them (floor tiles of the sky layer, extensions),
# what flies, and popups.
BOARD_ORDER, UNDER_ORDER, UNIT_ORDER, OVER_ORDER, FLIGHT_ORDER, POPUP_ORDER = 0, 5, 10, 12, 15, 20
PREVIEW_SCALE = 0.6


def sprite_child(path, sprite, order, scale=1.0, offset=(0.0, 0.0, 0.0), turned=True):
    """A child named "Sprite" drawing the match atlas's sprite of that name;
    `path` is the child's path from its file's root, `offset` its place on
    its parent; `turned` False for a parent already turned into the board's
    plane."""
    rotation = TO_BOARD_PLANE if turned else [0.0, 0.0, 0.0, 1.0]
    return {"name": "Sprite", "transform": {"position": list(offset), "rotation": rotation,
                                            "scale": [scale, scale, scale]},
            "components": [
        {"type": "SpriteRenderer", "fields": {"m_pixelsPerUnit": SPRITE_PIXELS_PER_UNIT, "m_sortingOrder": order}},
        {"type": "MatchSprite", "fields": {"m_renderer": {"ref": path, "component": "SpriteRenderer"},
                                           "m_sprite": sprite}},
    ]}


def brick_template(n):
    name = "Brick_{}".format(n + 1)
    return {"objects": [{
        "name": name, "active": False,
        "components": [
            unit_skeletons.skeleton_component(unit_skeletons.ANIM + "Brick"),
            {"type": "PomeloBrick", "fields": {
                "m_brickType": n,
                "m_animCtrl": {"ref": name, "component": "MatchBrickAnimController"}}},
            {"type": "MatchBlockMovement"},
            {"type": "MatchBrickAnimController", "fields": {
                "m_skeletonAnim": unit_skeletons.skeleton_ref(name),
                "m_animConfig": {"ref": name, "component": "MatchBrickAnimConfig"}}},
            {"type": "MatchBrickAnimConfig", "fields": {"m_assets": unit_skeletons.clip_table(unit_skeletons.BRICK_CLIPS)}},
            {"type": "MatchBrickFXRes"},
        ],
        "children": [sprite_child(name + "/Sprite", "match/brick_{}".format(n + 1), UNIT_ORDER)]}]}


def camera(rows, cols, first_col=0, last_col=None):
    """The stage's camera: orthographic, square on the board with +x to the
    right and +z up. In a right-handed world that view looks along +y, so the
    camera stands under the board; the view is the same as from above.
    `first_col`..`last_col`: the columns shown (the board's, by default; a
    board fed from its side shows its spawners' column too, with their next
    draws)."""
    last_col = cols - 1 if last_col is None else last_col
    return {"name": "Main Camera", "tag": "MainCamera",
            "transform": {"position": [(first_col + last_col) / 2.0, -10.0, (rows - 1) / 2.0],
                          "rotation": TO_BOARD_PLANE},
            "components": [{"type": "Camera", "fields": {
                "m_orthographic": True,
                # The columns' width and a cell to spare on a 9:16 screen.
                "m_orthographicSize": (last_col - first_col + 2) * 16.0 / 18.0,
                "m_backgroundColor": [0.36, 0.55, 0.42, 1]}}]}


# The stage intro: the camera starts wider and lower and settles on the
# board's framing as the start view ends.
CAMERA_INTRO_SECONDS = 0.5
CAMERA_INTRO_FROM_SIZE = 1.5
CAMERA_INTRO_FROM_OFFSET = [0.0, 0.0, -4.0]


def camera_intro():
    """The camera timeline the stage controller plays before play starts."""
    return {"name": "CameraIntro", "components": [
        {"type": "PlayableDirector", "fields": {"m_duration": CAMERA_INTRO_SECONDS, "m_playOnAwake": False}}],
        "children": [{"name": "Camera Track", "components": [{"type": "MatchCameraTrack", "fields": {
            "m_trackName": "Camera Track",
            "m_clips": [{"start": 0.0, "duration": CAMERA_INTRO_SECONDS, "m_fromSize": CAMERA_INTRO_FROM_SIZE,
                         "m_fromOffset": CAMERA_INTRO_FROM_OFFSET}],
            "m_binding": {"ref": "Main Camera", "component": "Camera"}}}]}]}


def side_objects(rows, cols):
    """The theme's left and right pictures, as strips along the board's sides
    under everything on it; the stage controller gives them the theme's
    sprites ("BG_L", "BG_R")."""
    # The stage frames its board in the HUD's play area at the window's
    # size, so the strips reach well past any view the camera takes: twice
    # the view's height as `camera` frames it, four cells out from the board.
    height = 2.0 * (cols + 1) * 32.0 / 18.0
    width = 4.0
    strip_w, strip_h = (n / SPRITE_PIXELS_PER_UNIT for n in side_backgrounds.STRIP)
    sides = []
    for tag, x in (("BG_L", -0.5 - width / 2.0), ("BG_R", cols - 0.5 + width / 2.0)):
        sides.append({"name": tag, "tag": tag,
                      "transform": {"position": [x, 1.0, (rows - 1) / 2.0], "rotation": TO_BOARD_PLANE,
                                    "scale": [width / strip_w, height / strip_h, 1.0]},
                      "components": [{"type": "SpriteRenderer", "fields": {
                          "m_pixelsPerUnit": SPRITE_PIXELS_PER_UNIT, "m_sortingOrder": BOARD_ORDER - 1}}]})
    return sides


DUMMY_BLOCK_ADDRESS = "Assets/Contents/Remote/Puzzle/Match/Prefabs/DummyBlock"


def dummy_block_template():
    """What a swipe into an empty cell swaps with: no picture, it only moves."""
    return {"objects": [{"name": "DummyBlock", "active": False, "components": [
        {"type": "MatchDummyBlock"}, {"type": "MatchBlockMovement"}]}]}


def board_background():
    # Its cells are made from the board on the first frame.
    return {"name": "BoardBackground", "components": [
        {"type": "MatchBoardBackground", "fields": {"m_pixelsPerUnit": SPRITE_PIXELS_PER_UNIT,
                                                    "m_sortingOrder": BOARD_ORDER}}]}


# The prop kinds by type: class and presentation family (clip table, life
# skins). Towers follow.
PROPS = [("Steak", "MatchPropSteak", "Steak", 5), ("DeliveryBox", "MatchPropDeliveryBox", "Life5", 5),
         ("Stone", "MatchPropStone", "Life5", 5), ("GiftBox", "MatchPropGiftBox", "Life3", 3),
         ("MiddleStoneV", "MatchPropMiddleStoneV", "Life3", 3), ("MiddleStoneH", "MatchPropMiddleStoneH", "Life3", 3),
         ("BigThread", "MatchPropBigThread", "Life8", 8), ("BigThreadBasket", "MatchPropBigThreadBasket", "Life3", 3),
         ("BrickGlassBox", "MatchPropBrickGlassBox", "Life5", 5), ("GoldNote", "MatchPropGoldNote", "Life5", 5),
         ("SkillGlassBox", "MatchPropSkillGlassBox", "Life5", 5), ("BigStone", "MatchPropBigStone", "Life3", 3)]
# Each family's effect resource (the gold note has none of its own).
PROP_FX = {"Steak": "MatchPropSteakFXRes", "DeliveryBox": "MatchPropDeliveryBoxFXRes", "Stone": "MatchPropStoneFXRes",
           "GiftBox": "MatchPropGiftBoxFXRes", "MiddleStoneV": "MatchPropMiddleStoneFXRes",
           "MiddleStoneH": "MatchPropMiddleStoneFXRes", "BigThread": "MatchPropBigThreadFXRes",
           "BigThreadBasket": "MatchPropBigThreadBasketFXRes", "BrickGlassBox": "MatchPropGlassBoxFXRes",
           "SkillGlassBox": "MatchPropGlassBoxFXRes", "BigStone": "MatchPropBigStoneFXRes"}
# (name, class, controller, clip table, skeleton, picture): the grill's
# picture shows its level (match/tower_2_<level>, the highest until a level
# is set).
TOWERS = [("TowerExtension", "MatchTowerExtension", "MatchTowerAnimController", "MatchTowerAnimConfig",
           unit_skeletons.TOWER_CLIPS, "TowerExtension", "match/tower_1"),
          ("TowerGrill", "MatchTowerGrill", "MatchTowerGrillAnimController", "MatchTowerGrillAnimConfig",
           unit_skeletons.GRILL_CLIPS, "TowerGrill", "match/tower_2_{}".format(unit_skeletons.GRILL_LEVELS))]


def prop_guid(n):
    return ("70726f70" + "{:02x}".format(n)).ljust(32, "0")


def tower_guid(n):
    return ("746f776572" + "{:02x}".format(n)).ljust(32, "0")


# Rows and columns each prop kind covers, upwards and to the right of its
# point (the bottom-left cell).
PROP_FOOTPRINTS = [(1, 1), (1, 1), (1, 1), (1, 1), (2, 1), (1, 2), (2, 2), (2, 2), (1, 1), (1, 1), (1, 1), (2, 2)]


def footprint_centre(n):
    """Where the middle of a prop's footprint lies from its point: half a
    cell right per extra column, half a cell up (+z) per extra row."""
    rows, cols = PROP_FOOTPRINTS[n]
    return ((cols - 1) / 2.0, 0.0, (rows - 1) / 2.0)


def prop_template(n):
    name, cls, family, _ = PROPS[n]
    controller = "MatchPropSteakAnimController" if family == "Steak" else "MatchProp{}AnimController".format(family)
    table = "MatchPropSteakAnimConfig" if family == "Steak" else "MatchProp{}AnimConfig".format(family)
    skins = "MatchPropLife5SkinData" if family == "Steak" else "MatchProp{}SkinData".format(family)
    root = "Prop_" + name
    return {"objects": [{
        "name": root, "active": False,
        "components": [
            unit_skeletons.skeleton_component(unit_skeletons.prop_address(family)),
            {"type": cls},
            {"type": table, "fields": {"m_assets": unit_skeletons.prop_clips(family)}},
            {"type": skins, "fields": {"m_skinNames": unit_skeletons.prop_skins(family)}},
            {"type": controller, "fields": {"m_skeletonAnim": unit_skeletons.skeleton_ref(root)}},
        ] + ([{"type": PROP_FX[name]}] if name in PROP_FX else []),
        "children": [sprite_child(root + "/Sprite", "match/prop_{}".format(n + 1), UNIT_ORDER,
                                  offset=footprint_centre(n))]}]}


# The extension tower writes the turns left until it fires on its body, in
# dark figures over its grey stone.
TOWER_COUNT = {"name": "Count", "components": [{"type": "TextMeshLabel", "fields": {
    "m_fontAsset": "DejaVuSans", "m_fontSize": 5.0, "m_alignment": 4, "m_raycastTarget": False, "m_wordWrap": False,
    "m_color": [0.16, 0.16, 0.19, 1.0]}}]}


def tower_template(n):
    name, cls, controller, table, clips, skeleton, picture = TOWERS[n]
    counted = cls == "MatchTowerExtension"
    # The clip table is a class template's instance: its link names the
    # object only and takes the one component of its type.
    links = {"m_skeletonAnim": unit_skeletons.skeleton_ref(name), "m_animConfig": {"ref": name}}
    if counted:
        links["m_countText"] = {"ref": name + "/Count", "component": "TextMeshLabel"}
    return {"objects": [{"name": name, "active": False,
                         "components": [
                             unit_skeletons.skeleton_component(unit_skeletons.ANIM + skeleton),
                             {"type": cls},
                             {"type": table, "fields": {"m_assets": unit_skeletons.clip_table(clips)}},
                             {"type": controller, "fields": links}],
                         "children": [sprite_child(name + "/Sprite", picture, UNIT_ORDER)]
                         + ([TOWER_COUNT] if counted else [])}]}


def reward_tables():
    # Box 1: a red brick; box 2: an ice layer on a block; box 3: a grass
    # tile; box 4: three bricks of two colours weighted 3 to 1.
    def reward(kind, unit, weight, v1=0, v2=0, v3=0, v4=0):
        return {"RewardKind": kind, "UnitType": unit, "Weight": weight, "IntValue1": v1, "IntValue2": v2,
                "IntValue3": v3, "IntValue4": v4, "IntValue5": 0}
    tables = [[reward(0, 0, 1)], [reward(3, 0, 1, 2, 0, 1, 0)], [reward(4, 0, 1, 1, 1)],
              [reward(0, 1, 3), reward(0, 2, 1)]]
    return {"objects": [{"name": "MatchPropBoxRewardCfg", "components": [{"type": "MatchPropBoxRewardConfig", "fields": {
        "m_infos": [{"ID": i + 1, "TotalWeight": sum(r["Weight"] for r in t), "Rewards": t}
                    for i, t in enumerate(tables)]}}]}]}


def config():
    # The popup of a match's count is a template inside the config.
    popup = {"name": "MatchingCombo", "active": False, "components": [
        {"type": "MatchMatchingCombo_UICtrl", "fields": {
            "m_countSprite": {"ref": "MatchNormalCfg/MatchingCombo/Sprite", "component": "MatchSprite"}}}],
        "children": [sprite_child("MatchNormalCfg/MatchingCombo/Sprite", "match/combo_1", POPUP_ORDER)]}
    # The swap selection ring round the selected block, and the same ring in
    # red where the assistant's skill was aimed at a cell it cannot take;
    # both drawn over the blocks.
    marks = [mark(name, colour) for name, colour in MARKS]
    fields = {"BrickType": [{"m_assetGUID": guid(n), "m_subObjectName": ""} for n in range(7)],
              "MatchingComboEffectUI": {"ref": "MatchNormalCfg/MatchingCombo"}}
    fields.update({name: {"ref": "MatchNormalCfg/" + name} for name, _ in MARKS})
    fields["PropType"] = [{"m_assetGUID": prop_guid(n), "m_subObjectName": ""} for n in range(len(PROPS))]
    fields["TowerType"] = [{"m_assetGUID": tower_guid(n), "m_subObjectName": ""} for n in range(len(TOWERS))]
    fields.update(skill_content.config_fields())
    fields.update(tile_and_single_config())
    fields.update(fixture_config())
    fields.update(ship_content.config_fields())
    return {"objects": [{"name": "MatchNormalCfg", "components": [{"type": "MatchConfig", "fields": fields}],
                         "children": [popup] + marks}]}


MARKS = [("SelectedMark", [1.0, 1.0, 1.0, 1.0]), ("AssistSkillInvalidMark", [1.0, 0.25, 0.2, 1.0])]


def mark(name, colour):
    path = "MatchNormalCfg/" + name + "/Sprite"
    picture = sprite_child(path, "match/mirror_ball_ready_1", POPUP_ORDER, 1.1)
    picture["components"][0]["fields"]["m_color"] = colour
    return {"name": name, "active": False, "children": [picture]}


# The block extensions, points, barrier and holes: their templates are
# authored by hand under content/match/prefabs (ext_*, point_*, barrier,
# hole_*); the config names them by their catalogue guids.
FIXTURE_GUIDS = {
    "BlockExtension": ["65787400000000000000000000000000", "65787401000000000000000000000000", "65787402000000000000000000000000", "65787403000000000000000000000000"],
    "PointType": ["706f696e740000000000000000000000", "706f696e740100000000000000000000"],
    "Barrier": ["62617272696572000000000000000000"],
    "HoleType": ["686f6c65000000000000000000000000", "686f6c65010000000000000000000000", "686f6c65020000000000000000000000"],
}


def fixture_config():
    return {field: [{"m_assetGUID": g, "m_subObjectName": ""} for g in guids]
            for field, guids in FIXTURE_GUIDS.items()}


# ---- floor tiles and single obstacles ----------------------------------------------------

# (name, class, controller, animation table, rule tiles, sibling kind) by
# MatchTileType; the sprites of the match atlas are "match/tile_<kind>_<life>".
TILES = [
    ("Grass", "MatchTileGrass", "MatchTilePaintAnimController", "MatchTilePaintAnimConfig", 1, 0),
    ("Honey", "MatchTileHoney", "MatchTileBasicAnimController", "MatchTileBasicAnimConfig", 1, 0),
    ("Bubble", "MatchTileBubble", "MatchTileBasicAnimController", "MatchTileBasicAnimConfig", 1, 1),
    ("SuperBubble", "MatchTileSuperBubble", "MatchTileSuperAnimController", "MatchTileSuperAnimConfig", 3, 1),
    ("Cover", "MatchTileCover", "MatchTileBasicAnimController", "MatchTileBasicAnimConfig", 1, 3),
    ("SuperCover", "MatchTileSuperCover", "MatchTileSuperAnimController", "MatchTileSuperAnimConfig", 3, 3),
    ("BubbleTwo", "MatchTileBubble", "MatchTileBasicAnimController", "MatchTileBasicAnimConfig", 1, 2),
    ("SuperBubbleTwo", "MatchTileSuperBubble", "MatchTileSuperAnimController", "MatchTileSuperAnimConfig", 3, 2),
]
RULE_TILE_FIELDS = ["GrassMatchRuleTile", "HoneyMatchRuleTile", "BubbleMatchRuleTile", "SuperBubbleMatchRuleTile",
                    "CoverMatchRuleTile", "SuperCoverMatchRuleTile", "BubbleTwoMatchRuleTile",
                    "SuperBubbleTwoMatchRuleTile"]
# (name, class, controller, skin data, skins) by MatchSingleType.
SINGLES = [
    ("Cookie", "MatchSingleCookie", "MatchSingleCookieAnimController", "MatchSingleCookieSkinData", 5),
    ("Note", "MatchSingleNote", "MatchSingleNoteAnimController", None, 0),
    ("Bat", "MatchSingleBat", "MatchSingleNoteAnimController", None, 0),
    ("Ash", "MatchSingleAsh", "MatchSingleAshAnimController", None, 0),
    ("MiniAsh", "MatchSingleMiniAsh", "MatchSingleAshAnimController", None, 0),
    ("Paprika", "MatchSinglePaprika", "MatchSinglePaprikaAnimController", "MatchSinglePaprikaSkinData", 3),
]
PREFABS = "Assets/Contents/Remote/Puzzle/Match/Normal/Res/Prefabs/"


def typed_guid(prefix, n):
    return (prefix + "{:02x}".format(n)).ljust(32, "0")


def tile_guid(t):
    return typed_guid("74696c65", t)


def rule_tile_guid(t, life):
    return typed_guid("72756c65", t * 16 + life)


def single_guid(t):
    return typed_guid("73696e67", t)


def ref(g):
    return {"m_assetGUID": g, "m_subObjectName": ""}


def tile_template(t):
    name, cls, ctrl, table, _, _ = TILES[t]
    fields = {"m_tileType": t} if cls in ("MatchTileBubble", "MatchTileSuperBubble") else None
    unit = {"type": cls, "fields": fields} if fields else {"type": cls}
    return {"objects": [{"name": "Tile_" + name, "active": False, "components": [
        unit_skeletons.skeleton_component(unit_skeletons.ANIM + "Tile"),
        {"type": table, "fields": {"m_assets": unit_skeletons.TILE_CLIPS[:4 if "Super" in table else 2]}},
        {"type": ctrl, "fields": {"m_skeletonAnim": unit_skeletons.skeleton_ref("Tile_" + name),
                                  "m_animConfig": {"ref": "Tile_" + name, "component": table}}},
        unit]}]}


def rule_tile(t, life):
    name, _, _, _, _, sibling = TILES[t]
    sprite = "match/tile_{}_{}".format(snake(name), life)
    return {"objects": [{"name": "RuleTile_{}_{}".format(name, life), "components": [
        {"type": "MatchRuleTile", "fields": {"m_DefaultSprite": sprite, "m_SiblingKind": sibling}}]}]}


def snake(name):
    return "".join("_" + c.lower() if c.isupper() and i else c.lower() for i, c in enumerate(name))


# The skeleton family of each single's controller.
SINGLE_FAMILIES = {"MatchSingleCookieAnimController": "Cookie", "MatchSingleNoteAnimController": "Note",
                   "MatchSingleAshAnimController": "Ash", "MatchSinglePaprikaAnimController": "Paprika"}


def single_template(t):
    name, cls, ctrl, skins, count = SINGLES[t]
    family = SINGLE_FAMILIES[ctrl]
    root = "Single_" + name
    table = "MatchSingle{}AnimConfig".format(family)
    components = [unit_skeletons.skeleton_component(unit_skeletons.single_address(family)),
                  {"type": cls}, {"type": "MatchBlockMovement"},
                  {"type": table, "fields": {"m_assets": unit_skeletons.clip_table(unit_skeletons.SINGLE_CLIPS[family])}},
                  {"type": ctrl, "fields": {"m_skeletonAnim": unit_skeletons.skeleton_ref(root),
                                            "m_animConfig": {"ref": root, "component": table}}}]
    if skins:
        components.append({"type": skins, "fields": {"m_skinNames": ["life_{}".format(n + 1) for n in range(count)]}})
    return {"objects": [{"name": root, "active": False, "components": components,
                         "children": [sprite_child("Single_{}/Sprite".format(name), "match/single_{}".format(t + 1),
                                                   UNIT_ORDER)]}]}


def tile_and_single_config():
    rules = {RULE_TILE_FIELDS[t]: [ref(rule_tile_guid(t, life)) for life in range(1, TILES[t][4] + 1)]
             for t in range(len(TILES))}
    return {"TileType": [ref(tile_guid(t)) for t in range(len(TILES))],
            "SingleType": [ref(single_guid(t)) for t in range(len(SINGLES))],
            "RuleTilesCfg": rules}


def tile_and_single_entries():
    entries = []
    for t, (name, *_rest) in enumerate(TILES):
        rel = "match/prefabs/tile_{}.json".format(t)
        write(rel, tile_template(t))
        entries.append({"address": PREFABS + "Tile_" + name, "type": "Prefab", "file": rel, "labels": ["match"],
                        "guid": tile_guid(t)})
        for life in range(1, TILES[t][4] + 1):
            rel = "match/prefabs/rule_tile_{}_{}.json".format(t, life)
            write(rel, rule_tile(t, life))
            entries.append({"address": PREFABS + "RuleTile_{}_{}".format(name, life), "type": "Prefab", "file": rel,
                            "labels": ["match"], "guid": rule_tile_guid(t, life)})
    for t, (name, *_rest) in enumerate(SINGLES):
        rel = "match/prefabs/single_{}.json".format(t)
        write(rel, single_template(t))
        entries.append({"address": PREFABS + "Single_" + name, "type": "Prefab", "file": rel, "labels": ["match"],
                        "guid": single_guid(t)})
    return entries


# Stage_0001's opening board: BRICK_4 at (4,3), (4,5) and (4,6) and BRICK_7
# at (3,4), so a swipe right from (4,3) breaks a row of three.
STAGE_0001_FIXED = {(4, 3): 3, (4, 5): 3, (4, 6): 3, (3, 4): 6}


def colour(r, c, fixed):
    # Neighbours along a row differ by 1 and along a column by 2, so the
    # opening board holds no line of three.
    return fixed.get((r, c), (c + 2 * r) % 7)


# Boards of the stages: every column falls straight down from a spawner on
# the top row. A block's object stands at its cell's centre, so a point maps
# to the cell whose centre is nearest (rounding by half a cell).
BOARDS = {  # name: (rows, cols)
    "Stage9x9": (9, 9),
    "Stage10x15": (10, 15),
    "Stage15x20": (15, 20),
}
# Every board a stage scene may stand on: the plain ones above and the props
# stage's own (content/boards/props_9x9.json, authored by hand through
# tools/board_author: every cell slides both ways).
BOARD_SIZES = dict(BOARDS, Props9x9=(9, 9))

# The shaped boards of the stages after the first: "#" is a closed cell, "v"
# an open one falling down. Every cell slides both ways, so the cells under
# a closed one are refilled from its neighbours; every open cell of the top
# row is a spawner. Name: (file, what it is, rows).
SHAPED_BOARDS = {
    "Stage0002": ("stage_0002", "A cup: the bottom corners closed.", [
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "# v v v v v v v #",
        "# # v v v v v # #"]),
    "Stage0003": ("stage_0003", "Two pillars, a closed centre low down and closed bottom corners; the cells under "
                                "them are refilled by slides.", [
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v # v v v # v v",
        "v v # v v v # v v",
        "v v v v v v v v v",
        "v v v v # v v v v",
        "v v v v v v v v v",
        "# v v v v v v v #"]),
    "FMStage0001": ("fm_stage_0001", "A roof: the top corners closed, the columns under them fed by slides.", [
        "# # v v v v v # #",
        "# v v v v v v v #",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v"]),
    "FMStage0002": ("fm_stage_0002", "Seven columns of nine rows with a closed centre.", [
        "v v v v v v v",
        "v v v v v v v",
        "v v v v v v v",
        "v v v v v v v",
        "v v v # v v v",
        "v v v v v v v",
        "v v v v v v v",
        "v v v v v v v",
        "v v v v v v v"]),
    "WWStage0001": ("ww_stage_0001", "A closed centre and a closed cell in the middle of each side.", [
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "# v v v # v v v #",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v"]),
    "WWStage0002": ("ww_stage_0002", "Four closed cells on the diagonals.", [
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v # v v v # v v",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v # v v v # v v",
        "v v v v v v v v v",
        "v v v v v v v v v"]),
    "WWStage0003": ("ww_stage_0003", "A closed centre over a bottom narrowing like a funnel.", [
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "v v v v # v v v v",
        "v v v v v v v v v",
        "v v v v v v v v v",
        "# v v v v v v v #",
        "# # # v v v # # #"]),
}
BOARD_SIZES.update({name: (len(rows), len(rows[0].split())) for name, (_, _, rows) in SHAPED_BOARDS.items()})


def closed_cells(board):
    if board not in SHAPED_BOARDS:
        return frozenset()
    rows = SHAPED_BOARDS[board][2]
    return frozenset((r, c) for r, line in enumerate(rows) for c, t in enumerate(line.split()) if t == "#")


def shaped_description(name):
    _, comment, rows = SHAPED_BOARDS[name]
    return {"comment": comment, "rows": rows, "slide": "b", "spawnerRows": [0],
            "logic": {"m_roundingFactorW": 0.5, "m_roundingFactorH": 0.5}}


def linear_colours(a, b, k, fixed=None):
    """An opening of colour (a col + b row + k) mod 7. Along a row three
    neighbours take v, v+a, v+2a and along a column v, v+b, v+2b, all
    different; with a != b and a + b != 7 no 2 by 2 square repeats a
    colour either."""
    fixed = fixed or {}

    def info(r, c):
        return {"m_type": fixed.get((r, c), (a * c + b * r + k) % 7), "m_brickFlags": 0, "m_useRandom": False,
                "m_useMainType": False}
    return info


def opening_problem(board, cell_info):
    """What keeps a stage's opening from playing: a match (a line of three
    or a 2 by 2 square) already made, or no swap that makes one (a closed
    cell breaks a line); None when it plays."""
    rows, cols = BOARD_SIZES[board]
    closed = closed_cells(board)
    grid = {(r, c): cell_info(r, c)["m_type"] for r in range(rows) for c in range(cols) if (r, c) not in closed}

    def matches(g):
        for (r, c), v in g.items():
            if g.get((r, c + 1)) == v == g.get((r, c + 2)) or g.get((r + 1, c)) == v == g.get((r + 2, c)):
                return True
            if g.get((r, c + 1)) == v == g.get((r + 1, c)) == g.get((r + 1, c + 1)):
                return True
        return False
    if matches(grid):
        return "a match already made"
    for (r, c) in grid:
        for other in ((r, c + 1), (r + 1, c)):
            if other in grid:
                swapped = dict(grid)
                swapped[(r, c)], swapped[other] = grid[other], grid[(r, c)]
                if matches(swapped):
                    return None
    return "no swap that makes a match"


def _matched_at(g, p):
    """The cells of the lines of three or more and the 2 by 2 squares of
    one colour through cell `p`; an unknown cell (None) matches nothing."""
    v = g.get(p)
    if v is None:
        return set()
    r, c = p
    cells = set()
    for dr, dc in ((0, 1), (1, 0)):
        run = [p]
        for step in (1, -1):
            q = (r + step * dr, c + step * dc)
            while g.get(q) == v:
                run.append(q)
                q = (q[0] + step * dr, q[1] + step * dc)
        if len(run) >= 3:
            cells.update(run)
    for dr in (-1, 1):
        for dc in (-1, 1):
            square = [p, (r + dr, c), (r, c + dc), (r + dr, c + dc)]
            if all(g.get(q) == v for q in square):
                cells.update(square)
    return cells


def _swapped(g, swap):
    a, b = swap
    g = dict(g)
    g[a], g[b] = g[b], g[a]
    return g, _matched_at(g, a) | _matched_at(g, b)


def _swaps(g):
    """Every swap of two neighbouring cells that makes a match, known cells only."""
    found = []
    for (r, c) in sorted(g):
        for other in ((r, c + 1), (r + 1, c)):
            if other in g and g[(r, c)] is not None and g[other] is not None and g[(r, c)] != g[other] and \
                    _swapped(g, ((r, c), other))[1]:
                found.append(((r, c), other))
    return found


def _after(board, g, swap):
    """The board after `swap` and its matches cleared once: in each run of
    open cells of a column the cells above a cleared one fall into it and
    what comes in from above is unknown."""
    g, cleared = _swapped(g, swap)
    rows, cols = BOARD_SIZES[board]
    after = {}
    for c in range(cols):
        run = []
        for r in range(rows + 1):
            if r < rows and (r, c) in g:
                run.append((r, c))
                continue
            kept = [g[p] for p in run if p not in cleared]
            values = [None] * (len(run) - len(kept)) + kept
            after.update(zip(run, values))
            run = []
    return after


SPARE_MOVES = 3


def spare_moves(board, cell_info):
    """The opening with, when some run of the first `SPARE_MOVES` + 1 moves
    would leave the settled board with no swap that makes a match (counting
    only the bricks the opening placed), colours copied down a column far
    from those moves (a colour two and three cells below its own) until
    none does. A stage whose opening lets go of its only move right away is
    shuffled after the player's first match."""
    rows, cols = BOARD_SIZES[board]
    closed = closed_cells(board)

    def grid_of(info):
        return {(r, c): info(r, c)["m_type"] for r in range(rows) for c in range(cols) if (r, c) not in closed}

    def reach(g, depth):
        # How many moves in a row the board is sure to offer, up to `depth`.
        moves = _swaps(g)
        if not moves or depth == 1:
            return 1 if moves else 0
        return 1 + min(reach(_after(board, g, m), depth - 1) for m in moves)

    def shortfall(info):
        # The moves missing after the worst first move, then after all of them.
        g = grid_of(info)
        missing = [SPARE_MOVES - reach(_after(board, g, m), SPARE_MOVES) for m in _swaps(g)]
        return max(missing, default=SPARE_MOVES), sum(missing)

    def copied(info, cells):
        def with_copies(r, c):
            cell = info(r, c)
            return dict(cell, m_type=cells[(r, c)]) if (r, c) in cells else cell
        return with_copies

    info = cell_info
    for _ in range(12):
        short = shortfall(info)
        if short[0] == 0:
            return info
        g = grid_of(info)
        moved = {p[1] for m in _swaps(g) for p in m}
        # The columns farthest from the first moves, the bottom first.
        order = sorted(((r, c) for c in range(cols) for r in range(rows - 4, -1, -1)),
                       key=lambda p: (-min(abs(p[1] - m) for m in moved), -p[0], p[1]))
        for r, c in order:
            spots = [(r + n, c) for n in range(4)]
            if any(p in closed for p in spots):
                continue
            colour = info(r, c)["m_type"]
            trial = copied(info, {(r + 2, c): colour, (r + 3, c): colour})
            if opening_problem(board, trial) is None and shortfall(trial) < short:
                info = trial
                break
        else:
            break
    raise AssertionError(board + ": a first move strands the board")


def opening(board, a, b, k):
    """The linear opening of `linear_colours`; when it holds no swap that
    makes a line, a colour of the middle row is copied two and three cells
    along it, from the first place that still makes no line, so the player
    has a first move (a swap of its first cell with the next)."""
    plain = linear_colours(a, b, k)
    if opening_problem(board, plain) is None:
        return spare_moves(board, plain)
    rows, cols = BOARD_SIZES[board]
    for r in [rows // 2] + [n for n in range(rows) if n != rows // 2]:
        for c in range(cols - 3):
            colour = plain(r, c)["m_type"]
            info = linear_colours(a, b, k, {(r, c + 2): colour, (r, c + 3): colour})
            if not {(r, c), (r, c + 1), (r, c + 2), (r, c + 3)} & closed_cells(board) and \
                    opening_problem(board, info) is None:
                return spare_moves(board, info)
    raise AssertionError(board + ": no opening plays")


def board_file(name):
    rows, cols = BOARDS[name]
    return "stage_{}x{}".format(rows, cols)


def board_description(name):
    rows, cols = BOARDS[name]
    return {"comment": "A plain {} by {} drop for the game's stages, rounding to the nearest cell centre.".format(
                rows, cols),
            "rows": [" ".join(["v"] * cols)] * rows,
            "spawnerRows": [0],
            "logic": {"m_roundingFactorW": 0.5, "m_roundingFactorH": 0.5}}


# Stage_Props01: the same board with props standing on it. Each entry:
# (prop type, anchor row, anchor column, rows, columns, life, extra info).
PROP_STAGE = [(1, 2, 2, 1, 1, 2, None), (2, 2, 6, 1, 1, 2, None), (6, 6, 4, 2, 2, 3, None),
              (8, 4, 1, 1, 1, 1, {"type": "MatchPropBrickGlassBoxTmpInfo", "fields": {"m_brickFlags": 8}}),
              (3, 4, 7, 1, 1, 1, None), (11, 8, 1, 2, 2, 3, None), (0, 3, 4, 1, 1, 2, None)]
# Towers standing on the same board: (tower type, row, column, IntValue1..3).
PROP_STAGE_TOWERS = [(1, 6, 7, 1, 0, 0)]


def prop_cells():
    cells = {(r, c) for _, r, c, *_ in PROP_STAGE_TOWERS}
    for _, r, c, rows, cols, _, _ in PROP_STAGE:
        for rr in range(r - rows + 1, r + 1):
            for cc in range(c, c + cols):
                cells.add((rr, cc))
    return cells


def prop_templates():
    objects = []
    for kind, r, c, _, _, life, extra in PROP_STAGE:
        info = {"m_type": kind, "Life": life}
        if kind == 3:
            info.update({"AffectType": 1, "AffectCount": 1, "RewardBoxID": 1})
        components = [{"type": "MatchUnitTemplate", "fields": {"Point": {"m_row": r, "m_col": c}, "Kind": 4}},
                      {"type": "MatchPropTemplateInfo", "fields": info}]
        if extra:
            components.append(extra)
        objects.append({"name": "Prop_{}_{}".format(r, c),
                        "transform": {"position": [float(c), 0.0, float(BOARD_SIZES["Props9x9"][0] - 1 - r)]},
                        "components": components})
    for kind, r, c, v1, v2, v3 in PROP_STAGE_TOWERS:
        objects.append({"name": "Tower_{}_{}".format(r, c),
                        "transform": {"position": [float(c), 0.0, float(BOARD_SIZES["Props9x9"][0] - 1 - r)]},
                        "components": [
                            {"type": "MatchUnitTemplate", "fields": {"Point": {"m_row": r, "m_col": c}, "Kind": 5}},
                            {"type": "MatchTowerTemplateInfo", "fields": {"m_type": kind, "IntValue1": v1,
                                                                          "IntValue2": v2, "IntValue3": v3}}]})
    return objects


def fixed_colours(fixed):
    """Each cell's template: its fixed colour."""
    def info(r, c):
        return {"m_type": colour(r, c, fixed), "m_brickFlags": 0, "m_useRandom": False, "m_useMainType": False}
    return info


def stage(board, cell_info=None, odds=None, skip=frozenset(), extra=(), tiles=False, brick_extra=None, colours=7,
          spawners=None):
    """`tiles`: the stage has floor tiles (the tile map and its grid);
    `brick_extra(r, c)`: more components of a cell's brick template;
    `colours`: the spawners draw the first that many colours; `spawners`:
    (spawn cell, position row, position column) of each spawner, by default
    one over every open cell of the top row."""
    rows, cols = BOARD_SIZES[board]
    cell_info = cell_info or fixed_colours({})
    closed = closed_cells(board)
    if closed and not cell_info(0, 0)["m_useRandom"]:
        problem = opening_problem(board, cell_info)
        assert problem is None, "{} opens with {}".format(board, problem)
    skip = frozenset(skip) | closed
    tile_map = [{"type": "PomeloTileManager"}] if tiles else []
    objects = [{"name": "Logic", "components": tile_map + [
        {"type": "PomeloLogic", "fields": {"m_stageBoard": "Assets/Contents/Local/Boards/" + board,
                                           "m_cameraPD": {"ref": "CameraIntro", "component": "PlayableDirector"},
                                           "m_tryStageCount": 5,
                                           "m_brickMainTypeProbabilities": odds or [0, 0, 0, 0, 0, 0, 0]}},
        {"type": "PomeloDB"},
        {"type": "MatchJobManager"},
        {"type": "MatchDamageManager"},
        {"type": "PomeloUnitBuilder"},
        {"type": "PomeloPathFinder"},
        {"type": "MatchRegularStageRule", "fields": {"m_limit": 20,
                                                     "m_goals": [{"m_kind": 1, "m_type": 3, "m_count": 10}]}},
        {"type": "MatchInput", "fields": {"m_EnablePendingSwap": False}},
    ]}, camera(rows, cols, min([0] + [pc for _, _, pc in spawners or []]),
               max([cols - 1] + [pc for _, _, pc in spawners or []])), camera_intro(), board_background()]
    # The stage controller gives the side objects their pictures as it
    # wakes, so they come before it.
    objects[0:0] = side_objects(rows, cols)
    if tiles:
        # The tile map's layers stand under the grid, at the world's origin;
        # the tile map looks for it as it wakes, so it comes first.
        objects.insert(0, {"name": "MatchGrid", "tag": "MatchGrid"})
    for r in range(rows):
        for c in range(cols):
            if (r, c) in skip:
                continue
            objects.append({
                "name": "Brick_{}_{}".format(r, c),
                "transform": {"position": [float(c), 0.0, float(rows - 1 - r)]},
                "components": [
                    {"type": "MatchUnitTemplate", "fields": {"Point": {"m_row": r, "m_col": c}, "Kind": 0}},
                    {"type": "MatchBrickTemplateInfo", "fields": cell_info(r, c)},
                ] + (brick_extra(r, c) if brick_extra else [])})
    makers = []
    if spawners is None:
        spawners = [((0, c), -1, c) for c in range(cols) if (0, c) not in closed]
    for (sr, sc), pr, pc in spawners:
        name = "Maker_{}_{}".format(sr, sc) if (sr, pr) != (0, -1) else "Maker_{}".format(sc)
        makers.append({"ref": name, "component": "MatchBlockMaker"})
        # A spawner beside the board shows its next draw, small, in the
        # column the camera keeps for it; one over or under the board
        # feeds its column unseen (its preview would be a row of small
        # pieces beyond the board's edge).
        beside = pc < 0 or pc >= cols
        fields = {"m_spawnPoint": {"m_row": sr, "m_col": sc},
                  "m_pocket": [{"m_data": {"Kind": 0, "Type": t, "HP": 1, "Extension": []}, "m_beads": 2}
                               for t in range(colours)],
                  "m_preview": beside, "m_limitSpawnCount": 0, "m_allConsumed": False}
        maker = {"name": name, "transform": {"position": [float(pc), 0.0, float(rows - 1 - pr)]},
                 "components": [{"type": "MatchBlockMaker", "fields": fields}]}
        if beside:
            fields["m_previewView"] = {"ref": name + "/Sprite", "component": "MatchSprite"}
            maker["children"] = [sprite_child(name + "/Sprite", "match/brick_1", UNIT_ORDER, PREVIEW_SCALE)]
        objects.append(maker)
    objects.extend(extra)
    # Fairways are automatic components too; their ships join the stage's
    # ship manager, which moves them between turns.
    fairway_refs = [{"ref": o["name"], "component": "PomeloFairway"} for o in extra
                    if any(c["type"] == "PomeloFairway" for c in o.get("components", []))]
    if fairway_refs:
        objects[next(n for n, o in enumerate(objects) if o["name"] == "Logic")]["components"].append(
            {"type": "PomeloShipManager"})
    objects.append({"name": "_OpalAutoAgent", "components": [{"type": "OpalAutoControl", "fields": {
        "m_autos": makers + fairway_refs}}]})
    return {"objects": objects}


# A swipe down from (3,4) makes a row of four BRICK_4, (4,3) to (4,6).
MERGE4_FIXED = {(4, 2): 0, (4, 3): 3, (4, 5): 3, (4, 6): 3, (3, 4): 3}
# Cells that take BRICK_1 when it is a main type and any colour their
# neighbours leave otherwise; each has a BRICK_1 to its right, so a random
# pick avoids BRICK_1 there.
MAIN_TYPE_CELLS = [(1, 4), (4, 5), (7, 6)]


def main_type_cells(r, c):
    if (r, c) not in MAIN_TYPE_CELLS:
        return fixed_colours({})(r, c)
    return {"m_type": 0, "m_brickFlags": 0x7F, "m_useRandom": True, "m_useMainType": True}


# Stage_Obstacles01: the obstacles side by side on the props board, for
# looking at them. Props: (type, row, column, life); singles: (type, row,
# column, life); tiles: (type, row, column, life, max life); extensions on
# bricks: (row, column, extension type, lives).
SHOWCASE_PROPS = [(1, 2, 1, 3), (2, 2, 3, 3), (3, 2, 5, 1), (4, 3, 7, 2), (5, 5, 0, 2), (6, 8, 7, 5), (11, 8, 0, 3),
                  (8, 2, 8, 1), (0, 5, 3, 3)]
SHOWCASE_SINGLES = [(0, 6, 2, 3), (5, 6, 3, 2), (3, 6, 4, 1), (1, 6, 5, 1), (2, 6, 6, 1)]
SHOWCASE_TILES = [(0, 1, 1, 1, 1), (0, 1, 2, 1, 1), (0, 1, 3, 1, 1), (1, 1, 5, 1, 1), (1, 1, 6, 1, 1),
                  (2, 3, 1, 1, 1), (3, 3, 2, 2, 3), (4, 3, 4, 1, 1), (5, 3, 5, 3, 3), (5, 4, 7, 1, 3)]
SHOWCASE_EXTENSIONS = [(4, 1, 0, 2), (4, 2, 1, 1), (4, 3, 3, 2), (4, 5, 2, 3)]
BUBBLE_TILES = (2, 3, 6, 7)  # they stand in place of a block


def showcase_skip():
    cells = set()
    for t, r, c, _ in SHOWCASE_PROPS:
        rows, cols = PROP_FOOTPRINTS[t]
        cells.update((rr, cc) for rr in range(r - rows + 1, r + 1) for cc in range(c, c + cols))
    cells.update((r, c) for _, r, c, _ in SHOWCASE_SINGLES)
    cells.update({(5, 6), (7, 3)})  # the towers
    cells.update((r, c) for t, r, c, _, _ in SHOWCASE_TILES if t in BUBBLE_TILES)
    return cells


def showcase_extensions(r, c):
    exts = [{"Type": t, "HP": hp} for rr, cc, t, hp in SHOWCASE_EXTENSIONS if (rr, cc) == (r, c)]
    return [{"type": "MatchBlockTemplateInfo", "fields": {"m_extensionInfos": exts}}] if exts else []


def showcase_units():
    rows = BOARD_SIZES["Props9x9"][0]

    def unit(name, r, c, kind, info):
        return {"name": "{}_{}_{}".format(name, r, c), "transform": {"position": [float(c), 0.0, float(rows - 1 - r)]},
                "components": [{"type": "MatchUnitTemplate", "fields": {"Point": {"m_row": r, "m_col": c},
                                                                        "Kind": kind}}, info]}
    def prop_info(t, life):
        info = {"m_type": t, "Life": life}
        if t == 3:  # a gift box hands out its box's reward
            info.update({"AffectType": 1, "AffectCount": 1, "RewardBoxID": 1})
        return {"type": "MatchPropTemplateInfo", "fields": info}
    objects = [unit("Prop", r, c, 4, prop_info(t, life)) for t, r, c, life in SHOWCASE_PROPS]
    objects += [unit("Single", r, c, 2, {"type": "MatchSingleTemplateInfo", "fields": {"m_type": t, "Life": life}})
                for t, r, c, life in SHOWCASE_SINGLES]
    objects += [unit("Tile", r, c, 3, {"type": "MatchTileTemplateInfo",
                                       "fields": {"m_type": t, "Life": life, "MaxHP": hp}})
                for t, r, c, life, hp in SHOWCASE_TILES]
    # An extension tower (every 3 turns, one ICE life) and a grill.
    for t, r, c, values in ((0, 5, 6, (3, 1, 1)), (1, 7, 3, (1, 0, 0))):
        objects.append(unit("Tower", r, c, 5, {"type": "MatchTowerTemplateInfo", "fields": {
            "m_type": t, "IntValue1": values[0], "IntValue2": values[1], "IntValue3": values[2]}}))
    objects.append({"name": "Barrier_7_4", "components": [
        {"type": "MatchBarrierTemplate", "fields": {"m_point": {"m_row": 7, "m_col": 4}, "m_type": 0}}]})
    objects.append({"name": "Barrier_7_5", "components": [
        {"type": "MatchBarrierTemplate", "fields": {"m_point": {"m_row": 7, "m_col": 5}, "m_type": 1}}]})
    return objects


STAGES = {  # scene name: its stage
    "Stage_0001": lambda: stage("Stage9x9", spare_moves("Stage9x9", fixed_colours(STAGE_0001_FIXED))),
    "Stage_Merge4": lambda: stage("Stage9x9", fixed_colours(MERGE4_FIXED)),
    # BRICK_1 is a main type at every try once the odds count (one in 1).
    "Stage_MainType": lambda: stage("Stage9x9", main_type_cells, [1, 0, 0, 0, 0, 0, 0]),
    # Larger boards for the frame benchmarks: 150 and 300 blocks.
    "Stage_Bench150": lambda: stage("Stage10x15"),
    "Stage_Bench300": lambda: stage("Stage15x20"),
    # Props standing on their own board, for the props soak.
    "Stage_Props01": lambda: stage("Props9x9", skip=prop_cells(), extra=prop_templates()),
    "Stage_Obstacles01": lambda: stage("Props9x9", skip=showcase_skip(), extra=showcase_units(), tiles=True,
                                       brick_extra=showcase_extensions),
    # The stages the shipped stage tables name after the first, each on a
    # board of its own shape and opening colours.
    "Stage_0002": lambda: stage("Stage0002", opening("Stage0002", 2, 3, 1)),
    "Stage_0003": lambda: stage("Stage0003", opening("Stage0003", 3, 1, 2)),
    "FM_Stage_0001": lambda: stage("FMStage0001", opening("FMStage0001", 1, 3, 4)),
    "FM_Stage_0002": lambda: stage("FMStage0002", opening("FMStage0002", 2, 1, 5)),
    "WW_Stage_0001": lambda: stage("WWStage0001", opening("WWStage0001", 3, 2, 6)),
    "WW_Stage_0002": lambda: stage("WWStage0002", opening("WWStage0002", 1, 5, 1)),
    "WW_Stage_0003": lambda: stage("WWStage0003", opening("WWStage0003", 5, 1, 3)),
}



# ---- the ladder ---------------------------------------------------------------------------
# tools/stage_scene/ladder.py lists the stages after the first three; each
# shape it names is a board of its own ("Ladder<Shape>"), and each entry a
# scene on it with its units and its table rows.

def ladder_board(shape):
    return "Ladder" + shape


def ladder_board_file(shape):
    return "ladder_" + snake(shape)


def ladder_description(shape):
    comment, rows = ladder.SHAPES[shape]
    description = {"comment": comment, "rows": rows, "slide": "b",
                   "logic": {"m_roundingFactorW": 0.5, "m_roundingFactorH": 0.5}}
    if shape in ladder.WORMHOLES:
        description["wormholes"] = [{"black": list(b), "white": list(w)} for b, w in ladder.WORMHOLES[shape]]
    token = rows[0].split()[0] if rows[0].split()[0] != "#" else "v"
    if token == "^":
        description["spawnerRows"] = [len(rows) - 1]
    elif token == "<":
        last = len(rows[0].split()) - 1
        description["spawners"] = [[r, last] for r in range(len(rows)) if rows[r].split()[last] != "#"]
    else:
        description["spawnerRows"] = [0]
    return description


for _shape in ladder.SHAPES:
    _rows = ladder.SHAPES[_shape][1]
    BOARD_SIZES[ladder_board(_shape)] = (len(_rows), len(_rows[0].split()))


def ladder_closed(shape):
    return frozenset((r, c) for r, line in enumerate(ladder.SHAPES[shape][1]) for c, t in enumerate(line.split())
                     if t == "#")


def ladder_spawners(shape):
    """(spawn cell, position row, position column): a cell beyond the edge
    the blocks come in from."""
    description = ladder_description(shape)
    rows, cols = BOARD_SIZES[ladder_board(shape)]
    closed = ladder_closed(shape)
    if "spawners" in description:
        return [((r, c), r, c + 1) for r, c in description["spawners"]]
    row = description["spawnerRows"][0]
    step = -1 if row == 0 else 1
    return [((row, c), row + step, c) for c in range(cols) if (row, c) not in closed]


def random_colours(colours):
    flags = (1 << colours) - 1

    def info(r, c):
        return {"m_type": 0, "m_brickFlags": flags, "m_useRandom": True, "m_useMainType": False}
    return info


def ladder_units(entry, rows):
    """The entry's units: the cells they take from the bricks, their
    template objects, the extensions on bricks, whether tiles stand."""
    skip, objects, extensions, has_tiles = set(), [], {}, False

    def unit(name, r, c, kind, info):
        return {"name": "{}_{}_{}".format(name, r, c), "transform": {"position": [float(c), 0.0, float(rows - 1 - r)]},
                "components": [{"type": "MatchUnitTemplate", "fields": {"Point": {"m_row": r, "m_col": c},
                                                                        "Kind": kind}}, info]}
    for u in entry["units"]:
        what = u[0]
        if what in ("prop", "gift", "glass"):
            t, r, c, life = (u[1], u[2], u[3], u[4]) if what == "prop" else \
                ((3 if what == "gift" else 8), u[1], u[2], 1)
            height, width = PROP_FOOTPRINTS[t]
            skip.update((rr, cc) for rr in range(r - height + 1, r + 1) for cc in range(c, c + width))
            info = {"m_type": t, "Life": life}
            if t == 3:
                info.update({"AffectType": 1, "AffectCount": 1, "RewardBoxID": 1})
            o = unit("Prop", r, c, 4, {"type": "MatchPropTemplateInfo", "fields": info})
            if t == 8:
                o["components"].append({"type": "MatchPropBrickGlassBoxTmpInfo", "fields": {"m_brickFlags": 8}})
            objects.append(o)
        elif what == "single":
            _, t, r, c, life = u
            skip.add((r, c))
            objects.append(unit("Single", r, c, 2, {"type": "MatchSingleTemplateInfo",
                                                    "fields": {"m_type": t, "Life": life}}))
        elif what == "tile":
            _, t, r, c, life, hp = u
            has_tiles = True
            if t in BUBBLE_TILES:
                skip.add((r, c))
            objects.append(unit("Tile", r, c, 3, {"type": "MatchTileTemplateInfo",
                                                  "fields": {"m_type": t, "Life": life, "MaxHP": hp}}))
        elif what == "tower":
            _, t, r, c, v1, v2, v3 = u
            skip.add((r, c))
            objects.append(unit("Tower", r, c, 5, {"type": "MatchTowerTemplateInfo", "fields": {
                "m_type": t, "IntValue1": v1, "IntValue2": v2, "IntValue3": v3}}))
        elif what == "ext":
            _, t, r, c, hp = u
            extensions.setdefault((r, c), []).append({"Type": t, "HP": hp})
        elif what == "barrier":
            _, t, r, c = u
            objects.append({"name": "Barrier_{}_{}".format(r, c), "components": [
                {"type": "MatchBarrierTemplate", "fields": {"m_point": {"m_row": r, "m_col": c}, "m_type": t}}]})
        elif what == "black_hole":
            _, r, c, brick_mask, single_mask = u
            objects.append({"name": "BlackHole_{}_{}".format(r, c), "components": [
                {"type": "MatchBlackHoleTemplate", "fields": {
                    "m_point": {"m_row": r, "m_col": c}, "m_direction": 2,
                    "m_blockMasks": {"m_brickMask": brick_mask, "m_skillMask": 0, "m_singleMask": single_mask}}}]})
        elif what == "ships":
            objects.extend(fairways(u[1], rows))
        else:
            raise AssertionError("unknown unit " + what)
    assert not set(extensions) & skip, "an extension on a cell without a brick"

    def brick_extra(r, c):
        exts = extensions.get((r, c))
        return [{"type": "MatchBlockTemplateInfo", "fields": {"m_extensionInfos": exts}}] if exts else []
    return skip, objects, brick_extra, has_tiles


def fairways(route, rows):
    """A closed route of fairways, a ship starting on each: every fairway
    names the next cell's as its next, the last the first's. The fairway
    stays in the scene and shows the water of its cell under the blocks."""
    objects = []
    for n, (r, c) in enumerate(route):
        nr, nc = route[(n + 1) % len(route)]
        assert abs(nr - r) + abs(nc - c) == 1, "a fairway's next must be its neighbour"
        name = FAIRWAY.format(r, c)
        objects.append({"name": name, "transform": {"position": [float(c), 0.0, float(rows - 1 - r)]},
                        "components": [{"type": "PomeloFairway", "fields": {
                            "m_point": {"m_row": r, "m_col": c}, "m_hasShip": True, "m_appearShip": True,
                            "m_nextFairway": {"ref": FAIRWAY.format(nr, nc), "component": "PomeloFairway"},
                            "m_moveType": 0, "m_entryDirection": 0}}],
                        "children": [sprite_child(name + "/Sprite", "match/fairway_1", BOARD_ORDER + 1)]})
    return objects


FAIRWAY = "Fairway_{}_{}"


def wormholes(shape):
    """The wormhole templates of a shape's wormholes (the board file links
    each black hole's cell to its white hole's)."""
    return [{"name": "Wormhole_{}_{}".format(*black), "components": [{"type": "MatchWormholeTemplate", "fields": {
        "m_blackHolePoint": {"m_row": black[0], "m_col": black[1]},
        "m_whiteHolePoint": {"m_row": white[0], "m_col": white[1]},
        "m_blackHoleDir": 2, "m_whiteHoleDir": 0}}]} for black, white in ladder.WORMHOLES.get(shape, [])]


def ladder_stage(entry):
    board = ladder_board(entry["shape"])
    rows, _ = BOARD_SIZES[board]
    skip, objects, brick_extra, has_tiles = ladder_units(entry, rows)
    objects = objects + wormholes(entry["shape"])
    return stage(board, random_colours(entry["colours"]), skip=skip | ladder_closed(entry["shape"]), extra=objects,
                 tiles=has_tiles, brick_extra=brick_extra, colours=entry["colours"],
                 spawners=ladder_spawners(entry["shape"]))


def ladder_scenes():
    """Scene name: entry, for the regular, witch and favour stages."""
    scenes = {}
    for n, entry in enumerate(ladder.REGULAR):
        scenes["Stage_{:04d}".format(n + 4)] = entry
    for n, entry in enumerate(ladder.WITCH):
        scenes["WW_Stage_{:04d}".format(n + 4)] = entry
    for n, (shape, _, _, units) in enumerate(ladder.FAVOUR):
        scenes["FM_Stage_{:04d}".format(n + 3)] = ladder.S(shape, 0, [], units, colours=6)
    return scenes


def goal_bound(entry, scene):
    """The entry with no more floor tiles of a cleared kind (every kind but
    the grass, which a goal counts as it is painted) than its tuned goal
    asks for: the count the HUD shows is the count on the board."""
    tuning = TUNING.get(scene)
    tuned = ladder.tuned(entry, tuning if tuning and "goals" in tuning else None)
    units = list(entry["units"])
    for kind, types, count in tuned["goals"]:
        if kind != ladder.K_TILE or ladder.GRASS in types:
            continue
        kept, bound = 0, []
        for unit in units:
            if unit[0] == "tile" and unit[1] in types:
                kept += 1
                if kept > count:
                    continue
            bound.append(unit)
        units = bound
    return dict(entry, units=units)


for _name, _entry in ladder_scenes().items():
    STAGES[_name] = (lambda e, n: lambda: ladder_stage(goal_bound(e, n)))(_entry, _name)


def goal_row(kind, types, count):
    icon = "T_Goal_Brick_{}".format(types[0] + 1) if kind == ladder.K_BRICK else "T_Goal_Kind{}_{}".format(kind,
                                                                                                          types[0])
    return {"m_goalCount": count, "m_iconName": icon,
            "m_typeTable": [{"m_types": list(types) if k == kind else []} for k in range(8)]}


TUNING = ladder.load_tuning()


def regular_row(entry, scene):
    entry = ladder.tuned(entry, TUNING.get(scene))
    return {"m_turnCount": entry["turns"], "m_goals": [goal_row(*g) for g in entry["goals"]],
            "m_Star2": entry["star"][0], "m_Star3": entry["star"][1]}


def stage_row(mode, scene, desc, index):
    return json.dumps({"m_mode": mode, "m_theme": 0, "m_sceneName": scene, "m_desc": desc,
                       "m_modeDataIndex": index})


def write_lines(rel, key, lines, tail=""):
    with open(os.path.join(CONTENT, rel), "w") as f:
        f.write('{\n  "' + key + '": [\n    ' + ",\n    ".join(lines) + "\n  ]" + tail + "\n}\n")


FIRST_STAGES = 3  # Stage_0001..3 keep their rows
FIRST_WITCH_STAGES = 3
# The witch world's first stage stands on a board of its own, harder than
# the first regular stage's: it keeps the 20 turns for ten bricks of the
# fourth colour that both stages had before the first regular stage was cut
# down to one that can be lost. Its row follows the ladder's witch rows.
WITCH_FIRST_ENTRY = {"turns": 20, "goals": [(ladder.K_BRICK, [3], 10)], "star": (3, 6)}
FIRST_FAVOUR_STAGES = 2
# The witch world's rows by witch: the stage each plays (its index in the
# witch stage table), where it changes.
# The witch rows keep the stages they had: the witch world's road plays them
# and is won on them.
# Three rows the witch road does not start on play the witch world's later
# stages, so each of them is met: two of the easy witches and a hard one.
WITCH_STAGE_INDEX = {8: 3, 9: 4, 12: 5}
# The favour missions' stage rows: a stage id each, from the first; each
# stage after the first two is one more week's pick of an NPC's mission.
FAVOUR_STAGE_UID = 7001
FAVOUR_KINDS = (6, 7)


def ladder_tables():
    remote = os.path.join(CONTENT, "tables", "remote")

    def load(name):
        with open(os.path.join(remote, name)) as f:
            return json.load(f)
    regular = load("regular_data_table.json")
    first = [ladder.first_entry(row) for row in regular["m_data"][:FIRST_STAGES]]
    rows = [regular_row(e, "Stage_{:04d}".format(n + 1)) for n, e in enumerate(first)]
    rows += [regular_row(e, "Stage_{:04d}".format(n + 4)) for n, e in enumerate(ladder.REGULAR)]
    witch_first = len(rows)
    rows += [regular_row(e, "WW_Stage_{:04d}".format(n + 4)) for n, e in enumerate(ladder.WITCH)]
    witch_own = {0: len(rows)}
    rows.append(regular_row(WITCH_FIRST_ENTRY, "WW_Stage_0001"))
    write("tables/remote/regular_data_table.json", {"m_data": rows})

    lines = [stage_row(0, "Stage_{:04d}".format(n + 1), "#ID_STAGE_DESC_GOALS", n)
             for n in range(FIRST_STAGES + len(ladder.REGULAR))]
    write_lines("tables/remote/stage_table.json", "m_stageData", lines)
    # The witch world's second and third stages play the regular stages'
    # rows; the first has its own.
    lines = [stage_row(0, "WW_Stage_{:04d}".format(n + 1), "#ID_STAGE_DESC_GOALS", witch_own.get(n, n))
             for n in range(FIRST_WITCH_STAGES)]
    lines += [stage_row(0, "WW_Stage_{:04d}".format(n + 4), "#ID_STAGE_DESC_GOALS", witch_first + n)
              for n in range(len(ladder.WITCH))]
    write_lines("tables/remote/witch_world_stage_table.json", "m_stageData", lines)
    witch = load("witch_world_data_table.json")
    for row in witch["WitchTBL"]:
        row["m_stageIndex"] = WITCH_STAGE_INDEX.get(row["m_witchID"], row["m_stageIndex"])
    write_lines("tables/remote/witch_world_data_table.json", "WitchTBL", [json.dumps(r) for r in witch["WitchTBL"]])

    favour_count = FIRST_FAVOUR_STAGES + len(ladder.FAVOUR)
    lines = [stage_row(1, "FM_Stage_{:04d}".format(n + 1), "#ID_STAGE_DESC_SCORE", n) for n in range(favour_count)]
    write_lines("tables/remote/favor_mission_stage_table.json", "m_stageData", lines)
    favour_missions(favour_count)
    scores = load("time_score_data_table.json")
    scores["m_data"] = scores["m_data"][:FIRST_FAVOUR_STAGES] + [
        {"m_goalSec": sec, "m_scoreTable": [{"m_score": s} for s in thresholds]}
        for _, sec, thresholds, _ in ladder.FAVOUR]
    for n, row in enumerate(scores["m_data"]):
        tuned_scores = TUNING.get("FM_Stage_{:04d}".format(n + 1), {}).get("scores")
        if tuned_scores:
            row["m_scoreTable"] = [{"m_score": s} for s in tuned_scores]
    write("tables/remote/time_score_data_table.json", scores)

    # The offline server's row of each regular stage: its difficulty (every
    # tenth a hard one), assistant, reward and turns. A first clear pays a
    # booster, each stage the next kind in turn: the result screen has a row
    # icon for boosters, none for gold.
    basic = load("basic_match_table.json")
    lines = [json.dumps(dict(r, Limit=rows[n]["m_turnCount"])) for n, r in enumerate(basic["m_table"][:FIRST_STAGES])]
    for n, entry in enumerate(ladder.REGULAR):
        index = FIRST_STAGES + n
        difficulty = 1 if index % 10 == 9 else 0
        lines.append(json.dumps({"m_difficulty": difficulty, "m_assistant": 0, "m_stageIndex": index,
                                 "m_reward": {"m_items": [], "m_points": [{"Kind": first_clear_booster(index), "Count": 1}],
                                              "m_freeRuby": 0},
                                 "Limit": ladder.tuned(entry, TUNING.get("Stage_{:04d}".format(index + 1)))["turns"], "Star2": 1000 + 100 * index, "Star3": 2000 + 200 * index}))
    write_lines("tables/remote/basic_match_table.json", "m_table", lines)


def first_clear_booster(index):
    """The booster point kind a regular stage's first clear pays (airplane 3
    to bomb missile 8, in turn)."""
    return 3 + index % 6


def favour_missions(count):
    """The favour mission table's stage rows (a stage id for each favour
    stage) and its rotation (the first two stages as they were, each later
    one a mission of the NPCs in turn), leaving the rest of the file as it
    stands."""
    rel = os.path.join("tables", "remote", "favor_mission_table.json")
    with open(os.path.join(CONTENT, rel)) as f:
        text = f.read()
    stages = [json.dumps({"m_stageUID": FAVOUR_STAGE_UID + n, "m_stageIndex": n}) for n in range(count)]
    rotation = [json.dumps({"m_kind": FAVOUR_KINDS[n % len(FAVOUR_KINDS)], "m_stageID": FAVOUR_STAGE_UID + n})
                for n in range(count)]
    for key, lines in (("StageTBL", stages), ("RotationTBL", rotation)):
        start = text.index('"{}": ['.format(key))
        end = text.index("]", start)
        text = text[:start] + '"{}": [\n    '.format(key) + ",\n    ".join(lines) + "\n  " + text[end:]
    with open(os.path.join(CONTENT, rel), "w") as f:
        f.write(text)


def write(rel, doc):
    unit_sounds.apply(doc)
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    entries = []
    for n in range(7):
        rel = "match/prefabs/brick_{}.json".format(n + 1)
        write(rel, brick_template(n))
        entries.append({"address": "Assets/Contents/Remote/Puzzle/Match/Normal/Res/Prefabs/Brick_{}".format(n + 1),
                        "type": "Prefab", "file": rel, "labels": ["match"], "guid": guid(n)})
    def unit_sprite(path, sprite, order=UNIT_ORDER, scale=1.0, offset=(0.0, 0.0, 0.0), turned=True):
        return sprite_child(path, sprite, order, scale, offset, turned)
    for rel, address, g, doc in skill_content.files(unit_sprite, FLIGHT_ORDER):
        write(rel, doc)
        entries.append({"address": address, "type": "Prefab", "file": rel, "labels": ["match"], "guid": g})
    for n, (name, _, _, _) in enumerate(PROPS):
        rel = "match/prefabs/prop_{}.json".format(n)
        write(rel, prop_template(n))
        entries.append({"address": "Assets/Contents/Remote/Puzzle/Match/Normal/Res/Prefabs/Prop_" + name,
                        "type": "Prefab", "file": rel, "labels": ["match"], "guid": prop_guid(n)})
    for n, (name, *_rest) in enumerate(TOWERS):
        rel = "match/prefabs/tower_{}.json".format(n)
        write(rel, tower_template(n))
        entries.append({"address": "Assets/Contents/Remote/Puzzle/Match/Normal/Res/Prefabs/" + name,
                        "type": "Prefab", "file": rel, "labels": ["match"], "guid": tower_guid(n)})
    for stem, address, doc in unit_skeletons.skeletons():
        rel = "match/anim/{}.json".format(stem)
        write(rel, doc)
        entries.append({"address": address, "type": "SkeletonData", "file": rel, "labels": ["match"]})
    for rel, path, users, address in unit_skeletons.HAND_TEMPLATES:
        with open(os.path.join(CONTENT, rel)) as f:
            doc = json.load(f)
        write(rel, unit_skeletons.attach(doc, path, users, address))
    for rel, doc, entry in ship_content.files(unit_sprite, UNDER_ORDER):
        write(rel, doc)
        entries.append(entry)
    entries.extend(side_backgrounds.files(CONTENT))
    write("match/prefabs/dummy_block.json", dummy_block_template())
    entries.append({"address": DUMMY_BLOCK_ADDRESS, "type": "Prefab", "file": "match/prefabs/dummy_block.json",
                    "labels": ["match"]})
    write("match/prefabs/prop_box_reward_cfg.json", reward_tables())
    entries.append({"address": "Assets/Contents/Remote/ScriptDatas/MatchPropBoxRewardCfg", "type": "Prefab",
                    "file": "match/prefabs/prop_box_reward_cfg.json", "labels": ["match"]})
    entries.extend(tile_and_single_entries())
    write("match/prefabs/match_normal_cfg.json", config())
    entries.append({"address": "Assets/Contents/Remote/Puzzle/Match/Normal/Res/ScriptDatas/MatchNormalCfg",
                    "type": "Prefab", "file": "match/prefabs/match_normal_cfg.json", "labels": ["match"]})
    for name in BOARDS:
        sample = os.path.join(ROOT, "tools", "board_author", "samples", board_file(name) + ".json")
        with open(sample, "w") as f:
            json.dump(board_description(name), f, indent=2)
            f.write("\n")
        rel = "boards/{}.json".format(board_file(name))
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "board_author", "board_author.py"), sample,
                        os.path.join(CONTENT, rel)], check=True)
        entries.append({"address": "Assets/Contents/Local/Boards/" + name, "type": "StageBoard", "file": rel,
                        "labels": ["boards"]})
    for name, (stem, _, _) in SHAPED_BOARDS.items():
        sample = os.path.join(ROOT, "tools", "board_author", "samples", stem + ".json")
        with open(sample, "w") as f:
            json.dump(shaped_description(name), f, indent=2)
            f.write("\n")
        rel = "boards/{}.json".format(stem)
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "board_author", "board_author.py"), sample,
                        os.path.join(CONTENT, rel)], check=True)
        entries.append({"address": "Assets/Contents/Local/Boards/" + name, "type": "StageBoard", "file": rel,
                        "labels": ["boards"]})
    for shape in ladder.SHAPES:
        stem = ladder_board_file(shape)
        sample = os.path.join(ROOT, "tools", "board_author", "samples", stem + ".json")
        with open(sample, "w") as f:
            json.dump(ladder_description(shape), f, indent=2)
            f.write("\n")
        rel = "boards/{}.json".format(stem)
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "board_author", "board_author.py"), sample,
                        os.path.join(CONTENT, rel)], check=True)
        entries.append({"address": "Assets/Contents/Local/Boards/" + ladder_board(shape), "type": "StageBoard",
                        "file": rel, "labels": ["boards"]})
    ladder_tables()
    for name, make in STAGES.items():
        rel = "match/scenes/{}.json".format(name.lower())
        write(rel, make())
        entries.append({"address": "Assets/Contents/Remote/Puzzle/Match/Scenes/" + name, "type": "Scene",
                        "file": rel, "labels": ["match"]})
    catalog_path = os.path.join(CONTENT, "catalog.json")
    with open(catalog_path) as f:
        text = f.read()
    catalog = json.loads(text)
    known = {e["address"] for e in catalog["entries"]}
    lines = text.rstrip().split("\n")
    # The catalogue keeps one entry a line; new ones go before the closing lines.
    new = [e for e in entries if e["address"] not in known]
    if not new:
        return
    assert lines[-1] == "}" and lines[-2].strip() == "]"
    last = lines[-3].rstrip()
    lines[-3] = last if last.endswith(",") else last + ","
    added = ["    " + json.dumps(e) + "," for e in new]
    added[-1] = added[-1].rstrip(",")
    lines[-2:-2] = added
    with open(catalog_path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
