"""Writes the skill views of the assistant skin panel's details (run from
the repository root; the output is committed): one template per skin of
the item table's "AssistantSkin" list, at
"Assets/Contents/Remote/Puzzle/Match/Assistant/UI/Skill/<NAME>/PF_SkillView_<item>",
under content/ui/inventory/skill_views/ with their catalogue lines (label
"skill_views"), and the skins' skill texts in both text tables.

A view is the assistant's badge beside a 7 x 7 board on which the cells
the skill clears, from the assistant's cell in the middle, are lit in the
assistant's colour: the same shapes the stage's assistant clears (a ranger
outfit reaches further)."""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from catalog_lines import register  # noqa: E402
from layout_kit import CREAM, Node, add_texts, at, fill, icon, image, label, rect  # noqa: E402

SKILL_PATH = "Assets/Contents/Remote/Puzzle/Match/Assistant/UI/Skill/"
ITEM_TABLE = "content/tables/preload/item_table.json"
ASSISTANTS = {10: "POMELO", 11: "TIRSA", 12: "BELVA", 13: "QUIBA", 14: "KESTI"}
COLOURS = {
    "POMELO": [0.95, 0.62, 0.20, 1],
    "TIRSA": [0.35, 0.55, 0.95, 1],
    "BELVA": [0.62, 0.36, 0.82, 1],
    "QUIBA": [0.30, 0.74, 0.45, 1],
    "KESTI": [0.90, 0.30, 0.36, 1],
}
RANGER = 1
BOARD = 7
CELL = 54
GAP = 4
FREE = [0.98, 0.94, 0.86, 1]

ORTHO = [(-1, 0), (1, 0), (0, -1), (0, 1)]
DIAG = [(-1, -1), (-1, 1), (1, -1), (1, 1)]
TWO_AXIS = [(-2, 0), (2, 0), (0, -2), (0, 2)]
TWO_DIAG = [(-2, -2), (-2, 2), (2, -2), (2, 2)]


def arm(dr, dc, length):
    return [(dr * k, dc * k) for k in range(1, length + 1)]


def pattern(name, ranger):
    """The cells a skill clears, as (row, column) offsets from its centre."""
    if ranger and name in ("POMELO", "TIRSA"):
        return [cell for d in ORTHO for cell in arm(*d, BOARD)]
    if ranger and name == "BELVA":
        return [cell for d in DIAG for cell in arm(*d, BOARD)]
    if name == "POMELO":
        return [(-1, 0), (1, 0)] + arm(0, 1, 2) + arm(0, -1, 2)
    if name == "TIRSA":
        return [(0, -1), (0, 1)] + arm(1, 0, 2) + arm(-1, 0, 2)
    if name == "BELVA":
        return [cell for d in DIAG for cell in arm(*d, 2)]
    if name == "QUIBA":
        return DIAG + TWO_AXIS + (TWO_DIAG if ranger else [])
    return ORTHO + DIAG + (TWO_AXIS if ranger else [])


# (English, Japanese) per skin: the skin's skill, then the character's.
TEXTS = {
    201: (("Clears two blocks to each side of Pomelo and one above and below.",
           "ポメロの左右2マスと上下1マスのブロックを消します。"),
          ("Pomelo sweeps the row she stands in.", "ポメロは自分の列を掃除します。")),
    202: (("Clears one block to each side of Tirsa and two above and below.",
           "ティルサの左右1マスと上下2マスのブロックを消します。"),
          ("Tirsa strikes up and down her column.", "ティルサは縦方向に攻撃します。")),
    203: (("Clears two blocks along each diagonal from Belva.", "ベルバから斜め4方向に2マスずつ消します。"),
          ("Belva strikes along the diagonals.", "ベルバは斜め方向に攻撃します。")),
    204: (("Clears the four corners around Quiba and the blocks two cells away.",
           "キバの斜め4マスと、2マス先の上下左右を消します。"),
          ("Quiba leaps over the blocks next to her.", "キバは隣のブロックを飛び越えます。")),
    205: (("Clears the eight blocks around Kesti.", "ケスティの周り8マスのブロックを消します。"),
          ("Kesti clears a ring around herself.", "ケスティは自分の周りを消します。")),
    2011: (("Ranger outfit: clears Pomelo's whole row and whole column.", "レンジャー衣装：ポメロの縦と横の列をすべて消します。"),
           ("Pomelo sweeps the row she stands in.", "ポメロは自分の列を掃除します。")),
    2021: (("Clears one block to each side of Tirsa and two above and below.",
            "ティルサの左右1マスと上下2マスのブロックを消します。"),
           ("Tirsa strikes up and down her column.", "ティルサは縦方向に攻撃します。")),
}


def skins():
    """(item, assistant name, skin type) per skin of the item table, in its order."""
    table = json.loads(Path(ITEM_TABLE).read_text())
    kinds = {row["ItemUID"]: row["Kind"] for row in table["Items"]}
    out = []
    for row in table["AssistantSkin"]:
        name = ASSISTANTS.get(kinds.get(row["ItemUID"]))
        if name is not None:
            out.append((row["ItemUID"], name, row["SkinType"]))
    return out


def view(uid, name, skin):
    root = Node(f"PF_SkillView_{uid}", fill())
    colour = COLOURS[name]
    badge = root.child("Badge", rect((0, 0.5), (0, 0.5), (150, 0), (240, 300)))
    image(badge, colour)
    label(badge, "Name", rect((0, 0), (1, 0), (0, 16), (-16, 56), (0.5, 0)), f"ID_NPC_NAME_{name}", 36, CREAM)
    if skin == RANGER:
        icon(badge, "Ranger", at(0, 40, 96, 96), "T_GUI_Icon_Star")
    side = BOARD * CELL + (BOARD - 1) * GAP
    board = root.child("Board", rect((1, 0.5), (1, 0.5), (-40 - side / 2, 0), (side, side)))
    image(board, [0.3, 0.22, 0.16, 1])
    lit = set(pattern(name, skin == RANGER))
    middle = BOARD // 2
    for r in range(BOARD):
        for c in range(BOARD):
            offset = (r - middle, c - middle)
            cell = board.child(f"Cell_{r}_{c}", rect((0, 1), (0, 1), (c * (CELL + GAP), -r * (CELL + GAP)),
                                                     (CELL, CELL), (0, 1)))
            image(cell, colour if offset in lit else FREE)
            if offset == (0, 0):
                icon(cell, "Assistant", fill(6), "T_GUI_Icon_Star")
    return root


def skill_texts():
    """Each skin's two skill texts under the keys the item and the
    character screens read them by."""
    texts = {}
    for uid, (item_skill, char_skill) in TEXTS.items():
        texts[f"ID_ITEM_SKILL_DESC_{uid}"] = item_skill
        texts[f"ID_SKILL_DESC_{uid}"] = char_skill
    return texts


def main():
    entries = []
    for uid, name, skin in skins():
        file = f"ui/inventory/skill_views/pf_skillview_{uid}.json"
        path = Path("content") / file
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(json.dumps({"objects": [view(uid, name, skin).dump()]}, indent=1, ensure_ascii=False) + "\n")
        entries.append({"address": f"{SKILL_PATH}{name}/PF_SkillView_{uid}", "type": "Prefab", "file": file,
                        "labels": ["skill_views"]})
    register("skill_views", entries)
    add_texts(skill_texts())


if __name__ == "__main__":
    main()
