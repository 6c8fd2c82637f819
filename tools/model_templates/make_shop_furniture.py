#!/usr/bin/env python3
"""Writes the furniture a new account starts with in the shop interior: for
every furniture UID the offline server's new-account preset names, an item
row of its place's kind and a furniture row (text keys and a model name) in
content/tables/preload/item_table.json, and the English name and
description in content/tables/text/shell_english.json; then writes the
model templates and their catalogue lines (make_model_templates.py).

A place's UIDs are 10000 + 1000 * (place - 1) and up: the round one is the
place's closed box, the ones after it real furniture. The two tables are
kept one row a line, so this rewrites only the rows of its own UIDs and
leaves every other line as it was; it can run again at any time.

Run from the repository root with /usr/bin/python3; the output is committed.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_model_templates  # noqa: E402

ITEM_TABLE = "content/tables/preload/item_table.json"
TEXTS = "content/tables/text/shell_english.json"
FIRST_UID = 10000
FIRST_KIND = 50  # FURNITURE_POS_1
PLACES = 31

# What the preset owns or equips beyond the boxes: UID -> (style, name, description).
# The style is the model name's fragment that picks its placeholder shape.
FURNITURE = {
    14001: ("Plant", "Flower Stand", "Fresh flowers to greet every customer."),
    20001: ("Counter", "Display Counter", "A glass-topped counter for the day's best goods."),
    23001: ("Lamp", "Reading Lamp", "A warm light for long evenings of bookkeeping."),
    24001: ("Bench", "Cushioned Bench", "A soft seat for customers who stay a while."),
    25001: ("Shelf", "Herb Shelf", "Dried herbs and jars of every colour."),
    27001: ("Rug", "Round Rug", "A woven rug that brightens the floor."),
    28001: ("Plant", "Potted Fern", "A fern that loves the shop's shady corner."),
    36001: ("Counter", "Tea Counter", "Where the tea is poured for visiting friends."),
    37001: ("Lamp", "Lantern Post", "A lantern on a post, lit from dusk."),
}
# The closed boxes the preset names: places 1 to 31 but for 17 and 26.
BOXES = [FIRST_UID + 1000 * i for i in range(PLACES) if i not in (16, 25)]
BOX_TEXT = ("Closed Box", "This corner's furniture is still packed in it.")


def kind_of(uid):
    return FIRST_KIND + (uid - FIRST_UID) // 1000


def model_of(uid):
    style = "Box" if uid % 1000 == 0 else FURNITURE[uid][0]
    return f"Furniture_{style}_{uid}"


def texts_of(uid):
    return BOX_TEXT if uid % 1000 == 0 else FURNITURE[uid][1:]


def own_uids():
    return sorted(BOXES + list(FURNITURE))


def row_line(row):
    return "    " + json.dumps(row, ensure_ascii=False)


def splice_list(lines, header, number_of, new_rows):
    """Within the list that opens at `header`, drops the rows `number_of`
    gives one of our numbers and puts `new_rows` (number, line) each before
    the first kept row of a greater number, or after the last numbered row;
    commas are set again."""
    start = lines.index(header) + 1
    end = start
    while lines[end].strip() not in ("]", "],"):
        end += 1
    ours = {n for n, _ in new_rows}
    body = [line.rstrip().rstrip(",") for line in lines[start:end]]
    body = [line for line in body if number_of(line) not in ours]
    pending = sorted(new_rows)
    merged = []
    last = len(body)  # the rows past every kept one go after the last numbered row
    for line in body:
        n = number_of(line)
        while pending and n is not None and pending[0][0] < n:
            merged.append(pending.pop(0)[1])
        merged.append(line)
        if n is not None:
            last = len(merged)
    merged[last:last] = [line for _, line in pending]
    rows = [i for i, line in enumerate(merged) if line.strip()]
    for i in rows[:-1]:
        merged[i] += ","
    return lines[:start] + merged + lines[end:]


def item_uid(line):
    m = re.match(r'\s*\{"ItemUID": (\d+),', line)
    return int(m.group(1)) if m else None


def text_uid(line):
    # NAME before DESC of one item: the number sorts the pair, the half breaks the tie.
    m = re.match(r'\s*\{"key": "ID_ITEM_(\d+)_(NAME|DESC)"', line)
    return None if not m else int(m.group(1)) + (0.5 if m.group(2) == "DESC" else 0)


def write_tables():
    uids = own_uids()
    with open(ITEM_TABLE, encoding="utf-8") as f:
        lines = f.read().splitlines()
    items = [(u, row_line({"ItemUID": u, "Kind": kind_of(u)})) for u in uids]
    furniture = [(u, row_line({"ItemUID": u, "Name": f"#ID_ITEM_{u}_NAME", "Desc": f"#ID_ITEM_{u}_DESC",
                               "Model": model_of(u)})) for u in uids]
    lines = splice_list(lines, '  "Items": [', item_uid, items)
    lines = splice_list(lines, '  "Furniture": [', item_uid, furniture)
    with open(ITEM_TABLE, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    json.load(open(ITEM_TABLE, encoding="utf-8"))  # still one JSON document

    with open(TEXTS, encoding="utf-8") as f:
        lines = f.read().splitlines()
    texts = []
    for u in uids:
        name, desc = texts_of(u)
        texts.append((u, row_line({"key": f"ID_ITEM_{u}_NAME", "localize": name})))
        texts.append((u + 0.5, row_line({"key": f"ID_ITEM_{u}_DESC", "localize": desc})))
    lines = splice_list(lines, '  "list": [', text_uid, texts)
    with open(TEXTS, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    json.load(open(TEXTS, encoding="utf-8"))


def main():
    write_tables()
    make_model_templates.main()


if __name__ == "__main__":
    main()
