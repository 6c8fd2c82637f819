#!/usr/bin/env python3
"""Writes the match content the stage controller loads: the seven brick
templates, the NORMAL theme's match config and the stage scene Stage_0001
(a 9x9 board of fixed colours, nine spawners above row 0, goal BRICK_4 x 10).
Run from the repository root; the catalogue entries are added when missing."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import skill_content  # noqa: E402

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
    fields.update(skill_content.config_fields())
    return {"objects": [{"name": "MatchNormalCfg", "components": [{"type": "MatchConfig", "fields": fields}]}]}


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
    for rel, address, g, doc in skill_content.files():
        write(rel, doc)
        entries.append({"address": address, "type": "Prefab", "file": rel, "labels": ["match"], "guid": g})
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
