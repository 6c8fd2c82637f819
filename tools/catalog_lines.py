"""Keeps the generated entries of content/catalog.json: the catalogue is
kept one entry a line, so a generator drops the lines of its own label and
writes its entries again in their place, and every other line stays as it was."""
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

    # The entries stay where the label's first line stood (at the end for a
    # label new to the catalogue), so running the generators again, in any
    # order, leaves the catalogue's bytes as they were.
    close = max(i for i, line in enumerate(lines) if line.strip() == "]")
    open_ = max(i for i, line in enumerate(lines[:close]) if line.rstrip().endswith("["))
    rows = [line.rstrip().rstrip(",") for line in lines[open_ + 1:close] if line.strip()]
    at = next((i for i, line in enumerate(rows) if ours(line)), None)
    rows = [line for line in rows if not ours(line)]
    if at is None:
        at = len(rows)
    else:
        at = min(at, len(rows))
    rows[at:at] = ["    " + json.dumps(e) for e in entries]
    body = [line + "," for line in rows[:-1]] + rows[-1:]
    lines = lines[:open_ + 1] + body + lines[close:]
    CATALOG.write_text("\n".join(lines) + "\n")
    json.loads(CATALOG.read_text())  # still one JSON document
