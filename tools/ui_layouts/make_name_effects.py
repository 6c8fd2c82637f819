"""Writes the name-effect templates (run from the repository root; the
output is committed): one per name-effect item of the item table (kind 7),
at "Assets/Contents/Remote/Town/Profile/NameEffect/Name_<item>/Name_<item>",
under content/ui/profile/name_effects/ with their catalogue lines (label
"name_effects").

A template fills the row's name-effect place: a ribbon in the item's
colours behind the player's name, which `NameEffect_UICtrl` writes into
its label (a `LocalizedText` without a key)."""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from catalog_lines import register  # noqa: E402
from layout_kit import Node, fill, image  # noqa: E402

NAME_EFFECT_PATH = "Assets/Contents/Remote/Town/Profile/NameEffect/"
ITEM_TABLE = "content/tables/preload/item_table.json"
NAME_EFFECT_KIND = 7
# (ribbon, letters) per item; an item not listed gets the first.
STYLES = {
    1701: ([0.98, 0.78, 0.22, 1], [0.42, 0.20, 0.04, 1]),
    1702: ([0.93, 0.46, 0.70, 1], [1.0, 0.98, 0.94, 1]),
}


def items():
    table = json.loads(Path(ITEM_TABLE).read_text())
    return [row["ItemUID"] for row in table["Items"] if row["Kind"] == NAME_EFFECT_KIND]


def template(uid):
    ribbon, letters = STYLES.get(uid, next(iter(STYLES.values())))
    root = Node(f"Name_{uid}", fill())
    image(root, ribbon)
    name = root.child("Name", fill(4))
    name.add("Text", m_color=letters, m_raycastTarget=False, m_text="", m_fontSize=34, m_alignment=4)
    name.add("LocalizedText")
    root.add("NameEffect_UICtrl", m_text=name.ref("LocalizedText"))
    return root


def main():
    entries = []
    for uid in items():
        file = f"ui/profile/name_effects/name_{uid}.json"
        path = Path("content") / file
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(json.dumps({"objects": [template(uid).dump()]}, indent=1, ensure_ascii=False) + "\n")
        entries.append({"address": f"{NAME_EFFECT_PATH}Name_{uid}/Name_{uid}", "type": "Prefab", "file": file,
                        "labels": ["name_effects"]})
    register("name_effects", entries)


if __name__ == "__main__":
    main()
