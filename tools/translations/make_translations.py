"""Writes the game's text tables in the languages translated from English,
with their catalogue entries. Run from the repository root, after every
generator that writes English texts: python3 tools/translations/make_translations.py

A translated table follows each English table that ships in more than one
language (an English table with a Japanese one beside it): the system and
game tables (content/localization/{sys,game}_<language>.json), the story's,
the favour missions' and the speeches' lines, and the town characters'
message tables. It sits beside the English one, named and addressed as it
is with the language in place of "English", and lists the English table's
rows in their order.

Each language's words are kept in tools/translations/<language>.json: "keys"
has the words of each keyed row by its key, "lines" those of each row of a
table of bare lines by its English words. A row without words yet is left
out of its table and named here, so that a text added in English is seen to
need its translation (the shipped-label checks fail on it too)."""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from catalog_lines import CATALOG, register  # noqa: E402

HERE = Path(__file__).resolve().parent
# The language's name as the tables and addresses spell it, and the stem of
# its files.
LANGUAGES = [("Korean", "korean"), ("ChineseTraditional", "chinese_traditional")]


def english_tables():
    """The catalogue entries of the English tables that ship in more than
    one language, in catalogue order."""
    entries = json.loads(CATALOG.read_text())["entries"]
    addresses = {e["address"] for e in entries}
    return [e for e in entries if e["type"] == "Table" and "English" in e["address"]
            and e["address"].replace("English", "Japanese") in addresses]


def translated(document, words, language, file):
    out = {k: v for k, v in document.items() if k != "list"}
    if "Language" in out:
        out["Language"] = language
    rows = []
    for row in document["list"]:
        if isinstance(row, str):
            text = words["lines"].get(row)
            if text is None:
                print(f"{file}: no {language} words for the line \"{row}\"")
                continue
            rows.append(text)
        elif row["key"] in words["keys"]:
            rows.append({"key": row["key"], "localize": words["keys"][row["key"]]})
        else:
            print(f"{file}: no {language} words for {row['key']}")
    out["list"] = rows
    return out


def main():
    tables = english_tables()
    by_label = {}
    for language, stem in LANGUAGES:
        words = json.loads((HERE / f"{stem}.json").read_text())
        for entry in tables:
            english_file = Path(entry["file"])
            file = str(english_file.with_name(english_file.name.replace("english", stem)))
            document = json.loads((Path("content") / english_file).read_text())
            (Path("content") / file).write_text(
                json.dumps(translated(document, words, language, file), indent=1, ensure_ascii=False) + "\n")
            made = dict(entry, address=entry["address"].replace("English", language), file=file)
            by_label.setdefault(tuple(entry["labels"]), []).append(made)
    # Each table's entry carries its English table's labels, beside the
    # entries other tools write under them.
    for labels, entries in by_label.items():
        register(labels[0], entries, shared_label=True)


if __name__ == "__main__":
    main()
