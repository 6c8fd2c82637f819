"""Keeps the generated entries of content/catalog.json: the catalogue is
kept one entry a line, so a generator drops the lines of its own label and
writes its entries again at the end, and every other line stays as it was."""
import json
from pathlib import Path

CATALOG = Path("content/catalog.json")


def register(label, entries, shared_label=False):
    """With shared_label, other tools write entries of the same label too:
    only the lines of this call's own addresses are dropped and written again."""
    marker = json.dumps({"labels": [label]})[1:-1]  # "labels": ["<label>"]
    own = {json.dumps({"address": e["address"]})[1:-1] for e in entries}
    lines = CATALOG.read_text().splitlines()

    def ours(line):
        if marker not in line:
            return False
        return not shared_label or any(a + "," in line for a in own)

    kept = [line for line in lines if not ours(line)]
    end = max(i for i, line in enumerate(kept) if line.strip() == "]")
    body = kept[:end]
    while body and not body[-1].strip():
        body.pop()
    if body and body[-1].rstrip().endswith("}"):
        body[-1] = body[-1].rstrip() + ","
    new = ["    " + json.dumps(e) + "," for e in entries]
    if new:
        new[-1] = new[-1][:-1]
    elif body:
        body[-1] = body[-1].rstrip().rstrip(",")
    CATALOG.write_text("\n".join(body + new + kept[end:]) + "\n")
    json.loads(CATALOG.read_text())  # still one JSON document
