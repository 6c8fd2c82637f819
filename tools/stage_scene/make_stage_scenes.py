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


# The prop kinds by type: class and presentation family (clip table, life
# skins). Towers follow.
PROPS = [("Steak", "MatchPropSteak", "Steak", 5), ("DeliveryBox", "MatchPropDeliveryBox", "Life5", 5),
         ("Stone", "MatchPropStone", "Life5", 5), ("GiftBox", "MatchPropGiftBox", "Life3", 3),
         ("MiddleStoneV", "MatchPropMiddleStoneV", "Life3", 3), ("MiddleStoneH", "MatchPropMiddleStoneH", "Life3", 3),
         ("BigThread", "MatchPropBigThread", "Life8", 8), ("BigThreadBasket", "MatchPropBigThreadBasket", "Life3", 3),
         ("BrickGlassBox", "MatchPropBrickGlassBox", "Life5", 5), ("GoldNote", "MatchPropGoldNote", "Life5", 5),
         ("SkillGlassBox", "MatchPropSkillGlassBox", "Life5", 5), ("BigStone", "MatchPropBigStone", "Life3", 3)]
TOWERS = [("TowerExtension", "MatchTowerExtension", "MatchTowerAnimController"),
          ("TowerGrill", "MatchTowerGrill", "MatchTowerGrillAnimController")]


def prop_guid(n):
    return ("70726f70" + "{:02x}".format(n)).ljust(32, "0")


def tower_guid(n):
    return ("746f776572" + "{:02x}".format(n)).ljust(32, "0")


def clip_names(family, lives):
    names = ["spawn", "gesture", "enable", "disable", "break"] + ["damage_{}".format(n) for n in range(2, lives + 1)]
    if family == "Steak":
        names += ["inc_3", "inc_4", "recovery"]
    return names


def prop_template(n):
    name, cls, family, lives = PROPS[n]
    controller = "MatchPropSteakAnimController" if family == "Steak" else "MatchProp{}AnimController".format(family)
    table = "MatchPropSteakAnimConfig" if family == "Steak" else "MatchProp{}AnimConfig".format(family)
    skins = "MatchPropLife5SkinData" if family == "Steak" else "MatchProp{}SkinData".format(family)
    return {"objects": [{
        "name": "Prop_" + name, "active": False,
        "components": [
            {"type": cls},
            {"type": table, "fields": {"m_assets": clip_names(family, lives)}},
            {"type": skins, "fields": {"m_skinNames": ["life_{}".format(i + 1) for i in range(lives)]}},
            {"type": controller},
            {"type": "MatchPropFXRes"},
        ]}]}


def tower_template(n):
    name, cls, controller = TOWERS[n]
    return {"objects": [{"name": name, "active": False,
                         "components": [{"type": cls}, {"type": controller}]}]}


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
    return {"objects": [{"name": "MatchNormalCfg", "components": [{"type": "MatchConfig", "fields": {
        "BrickType": [{"m_assetGUID": guid(n), "m_subObjectName": ""} for n in range(7)],
        "PropType": [{"m_assetGUID": prop_guid(n), "m_subObjectName": ""} for n in range(len(PROPS))],
        "TowerType": [{"m_assetGUID": tower_guid(n), "m_subObjectName": ""} for n in range(len(TOWERS))]}}]}]}


def colour(r, c):
    # Neighbours along a row differ by 1 and along a column by 2, so the
    # opening board holds no line of three.
    fixed = {(4, 3): 3, (4, 5): 3, (4, 6): 3, (3, 4): 6}
    return fixed.get((r, c), (c + 2 * r) % 7)


# Stage_Props01: the same board with props standing on it. Each entry:
# (prop type, anchor row, anchor column, rows, columns, life, extra info).
PROP_STAGE = [(1, 2, 2, 1, 1, 2, None), (2, 2, 6, 1, 1, 2, None), (6, 6, 4, 2, 2, 3, None),
              (8, 4, 1, 1, 1, 1, {"type": "MatchPropBrickGlassBoxTmpInfo", "fields": {"m_brickFlags": 8}}),
              (3, 4, 7, 1, 1, 1, None), (11, 8, 1, 2, 2, 3, None)]


def prop_cells():
    cells = set()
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
                        "transform": {"position": [float(c), 0.0, float(ROWS - 1 - r)]},
                        "components": components})
    return objects


def stage(skip=frozenset(), extra=(), board="Plain9x9"):
    objects = [{"name": "Logic", "components": [
        {"type": "PomeloLogic", "fields": {"m_stageBoard": "Assets/Contents/Local/Boards/" + board,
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
            if (r, c) in skip:
                continue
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
    objects.extend(extra)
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
    for n, (name, _, _, _) in enumerate(PROPS):
        rel = "match/prefabs/prop_{}.json".format(n)
        write(rel, prop_template(n))
        entries.append({"address": "Assets/Contents/Remote/Puzzle/Match/Normal/Res/Prefabs/Prop_" + name,
                        "type": "Prefab", "file": rel, "labels": ["match"], "guid": prop_guid(n)})
    for n, (name, _, _) in enumerate(TOWERS):
        rel = "match/prefabs/tower_{}.json".format(n)
        write(rel, tower_template(n))
        entries.append({"address": "Assets/Contents/Remote/Puzzle/Match/Normal/Res/Prefabs/" + name,
                        "type": "Prefab", "file": rel, "labels": ["match"], "guid": tower_guid(n)})
    write("match/prefabs/prop_box_reward_cfg.json", reward_tables())
    entries.append({"address": "Assets/Contents/Remote/ScriptDatas/MatchPropBoxRewardCfg", "type": "Prefab",
                    "file": "match/prefabs/prop_box_reward_cfg.json", "labels": ["match"]})
    write("match/prefabs/match_normal_cfg.json", config())
    entries.append({"address": "Assets/Contents/Remote/Puzzle/Match/Normal/Res/ScriptDatas/MatchNormalCfg",
                    "type": "Prefab", "file": "match/prefabs/match_normal_cfg.json", "labels": ["match"]})
    write("match/scenes/stage_0001.json", stage())
    entries.append({"address": "Assets/Contents/Remote/Puzzle/Match/Scenes/Stage_0001", "type": "Scene",
                    "file": "match/scenes/stage_0001.json", "labels": ["match"]})
    write("match/scenes/stage_props01.json", stage(prop_cells(), prop_templates(), "Props9x9"))
    entries.append({"address": "Assets/Contents/Remote/Puzzle/Match/Scenes/Stage_Props01", "type": "Scene",
                    "file": "match/scenes/stage_props01.json", "labels": ["match"]})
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
