"""Writes the collection book's texts into the game text tables
(content/localization/game_english.json and game_japanese.json): every
set's name and every item row's gain text named by the shipped book table
(content/tables/preload/collection_book.json), the bonus line of every
ability kind a set can carry, and the name of every item the book lists.
A key the book names without a text here stops the tool, so a new set or
row cannot ship showing its key. Keys already in a table are kept as they
are. Run from the repository root: /usr/bin/python3 tools/put_book_texts.py"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "ui_layouts"))
from layout_kit import add_texts  # noqa: E402

BOOK = Path("content/tables/preload/collection_book.json")

# Each gain text takes the row's number: the stage, the price or the recipe.
TEXTS = {
    "ID_FULLSET_1_NAME": ("Market Day", "マーケットの日"),
    "ID_FULLSET_2_NAME": ("Festival Shop", "お祭りのお店"),
    "ID_GAIN_STAGE_CLEAR": ("Clear stage {0} to find it.", "ステージ{0}のクリアで手に入ります。"),
    "ID_GAIN_GOLD": ("{0} gold", "{0}ゴールド"),
    "ID_GAIN_RUBY": ("{0} rubies", "{0}ルビー"),
    "ID_GAIN_CRAFT": ("Craft it at the work table (recipe {0}).", "作業台で作れます（レシピ{0}）。"),
    "ID_ABILITY_TOTAL_FM_Time": ("Time +{0}s", "時間 +{0}秒"),
    "ID_ABILITY_TOTAL_FM_BoosterBomb": ("Bomb booster +{0}", "ボムブースター +{0}"),
    "ID_ABILITY_TOTAL_FM_BoosterFever": ("Fever booster +{0}", "フィーバーブースター +{0}"),
    "ID_ABILITY_TOTAL_FM_AddBomb": ("Extra bombs +{0}", "追加ボム +{0}"),
    "ID_ABILITY_TOTAL_FM_AddSecFever": ("Fever +{0}s", "フィーバー +{0}秒"),
    "ID_ITEM_1001": ("Sunny Bob", "ひだまりボブ"),
    "ID_ITEM_1002": ("Long Braid", "ロングみつあみ"),
    "ID_ITEM_1101": ("Market Apron", "マーケットのエプロン"),
    "ID_ITEM_5201": ("Oak Shelf", "オークの棚"),
    "ID_ITEM_5202": ("Flower Shelf", "花の棚"),
}


def key(named):
    return named[1:] if named.startswith("#") else named


def book_keys():
    book = json.loads(BOOK.read_text())
    keys = [key(s["m_name"]) for s in book["Chars"] + book["Furnitures"]]
    keys += [key(row["m_gainDesc"]) for row in book["Items"]]
    keys += ["ID_ITEM_%d" % row["m_itemUID"] for row in book["Items"]]
    missing = sorted(set(k for k in keys if k not in TEXTS))
    if missing:
        raise SystemExit("put_book_texts: no text for " + ", ".join(missing))
    return keys


def main():
    book_keys()
    add_texts(TEXTS)


if __name__ == "__main__":
    main()
