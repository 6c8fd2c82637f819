#!/usr/bin/env python3
"""Writes the match content the stage controller loads: the seven brick
templates, the NORMAL theme's match config and the stage scene Stage_0001
(a 9x9 board of fixed colours, nine spawners above row 0, goal BRICK_4 x 10).
Run from the repository root; the catalogue entries are added when missing."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
CONTENT = os.path.join(ROOT, "content")
ROWS, COLS = 9, 9


def guid(n):
    return ("627269636b" + "{:02x}".format(n)).ljust(32, "0")


def brick_template(n):
    name = "Brick_{}".format(n + 1)
    return {"objects": [{
        "name": name, "active": False,
        "components": [
            {"type": "PomeloBrick", "fields": {
                "m_brickType": n,
                "m_animCtrl": {"ref": name, "component": "MatchBrickAnimController"}}},
            {"type": "MatchBlockMovement"},
            {"type": "MatchBrickAnimController", "fields": {}},
            {"type": "MatchBrickFXRes"},
        ]}]}


def config():
    fields = {"BrickType": [{"m_assetGUID": guid(n), "m_subObjectName": ""} for n in range(7)]}
    fields.update(tile_and_single_config())
    return {"objects": [{"name": "MatchNormalCfg", "components": [{"type": "MatchConfig", "fields": fields}]}]}


# ---- floor tiles and single obstacles ----------------------------------------------------

# (name, class, controller, animation table, rule tiles, sibling kind) by MatchTileType.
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
        {"type": table, "fields": {"m_assets": ["spawn", "break", "dec_hp", "inc_hp"][:4 if "Super" in table else 2]}},
        {"type": ctrl, "fields": {"m_animConfig": {"ref": "Tile_" + name, "component": table}}},
        unit]}]}


def rule_tile(t, life):
    name, _, _, _, _, sibling = TILES[t]
    sprite = "{}_{}".format(name.lower(), life)
    return {"objects": [{"name": "RuleTile_{}_{}".format(name, life), "components": [
        {"type": "MatchRuleTile", "fields": {"m_DefaultSprite": sprite, "m_SiblingKind": sibling}}]}]}


def single_template(t):
    name, cls, ctrl, skins, count = SINGLES[t]
    components = [{"type": cls}, {"type": "MatchBlockMovement"}, {"type": ctrl, "fields": {}}]
    if skins:
        components.append({"type": skins, "fields": {"m_skinNames": ["life_{}".format(n + 1) for n in range(count)]}})
    return {"objects": [{"name": "Single_" + name, "active": False, "components": components}]}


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


def colour(r, c):
    # Neighbours along a row differ by 1 and along a column by 2, so the
    # opening board holds no line of three.
    fixed = {(4, 3): 3, (4, 5): 3, (4, 6): 3, (3, 4): 6}
    return fixed.get((r, c), (c + 2 * r) % 7)


def stage():
    objects = [{"name": "Logic", "components": [
        {"type": "PomeloLogic", "fields": {"m_stageBoard": "Assets/Contents/Local/Boards/Plain9x9",
                                           "m_tryStageCount": 5,
                                           "m_brickMainTypeProbabilities": [0, 0, 0, 0, 0, 0, 0]}},
        {"type": "PomeloDB"},
        {"type": "MatchJobManager"},
        {"type": "MatchDamageManager"},
        {"type": "PomeloUnitBuilder"},
        {"type": "PomeloPathFinder"},
        {"type": "MatchRegularStageRule", "fields": {"m_limit": 20,
                                                     "m_goals": [{"m_kind": 1, "m_type": 3, "m_count": 10}]}},
        {"type": "MatchInput", "fields": {"m_EnablePendingSwap": False}},
    ]}]
    for r in range(ROWS):
        for c in range(COLS):
            objects.append({
                "name": "Brick_{}_{}".format(r, c),
                "transform": {"position": [float(c), 0.0, float(ROWS - 1 - r)]},
                "components": [
                    {"type": "MatchUnitTemplate", "fields": {"Point": {"m_row": r, "m_col": c}, "Kind": 0}},
                    {"type": "MatchBrickTemplateInfo", "fields": {"m_type": colour(r, c), "m_brickFlags": 0,
                                                                  "m_useRandom": False, "m_useMainType": False}},
                ]})
    makers = []
    for c in range(COLS):
        name = "Maker_{}".format(c)
        makers.append({"ref": name, "component": "MatchBlockMaker"})
        objects.append({
            "name": name, "active": False,
            "transform": {"position": [float(c), 0.0, float(ROWS)]},
            "components": [{"type": "MatchBlockMaker", "fields": {
                "m_spawnPoint": {"m_row": 0, "m_col": c},
                "m_pocket": [{"m_data": {"Kind": 0, "Type": t, "HP": 1, "Extension": []}, "m_beads": 2}
                             for t in range(7)],
                "m_preview": True, "m_limitSpawnCount": 0, "m_allConsumed": False}}]})
    objects.append({"name": "_OpalAutoAgent", "components": [{"type": "OpalAutoControl", "fields": {"m_autos": makers}}]})
    return {"objects": objects}


def write(rel, doc):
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
    entries.extend(tile_and_single_entries())
    write("match/prefabs/match_normal_cfg.json", config())
    entries.append({"address": "Assets/Contents/Remote/Puzzle/Match/Normal/Res/ScriptDatas/MatchNormalCfg",
                    "type": "Prefab", "file": "match/prefabs/match_normal_cfg.json", "labels": ["match"]})
    write("match/scenes/stage_0001.json", stage())
    entries.append({"address": "Assets/Contents/Remote/Puzzle/Match/Scenes/Stage_0001", "type": "Scene",
                    "file": "match/scenes/stage_0001.json", "labels": ["match"]})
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
