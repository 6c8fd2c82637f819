#!/usr/bin/env python3
"""Makes every shipped button heard and every shipped screen heard as it
opens, as the stage's screens are: runs after every other generator (it
reads what they wrote) and adds, where it is missing,
- a "ButtonSoundBehaviour" with the interface's button clip beside every
  "Button" of every scene and template under content/;
- a "SoundPlay_UICtrl" with the popup clip on the root of every template
  under content/ui/ that opens on a canvas of its own (a popup or a screen:
  it plays as the template is shown), and on each panel with a canvas of
  its own under a root that has none (the modal configuration's popups).
Templates that tools/template_gen makes from their components (content/ui/
generated/) are left as it makes them: its own check compares them. So are
the framework's own templates (its message boxes and its sample list), which
load beneath the game, where the game's sound components do not exist.
A file is rewritten only when something is added, in the layout it had, so a
second run changes no byte. Run from the repository root:
python3 tools/ui_sounds/add_ui_sounds.py"""
import json
from pathlib import Path

UI_SOUNDS = "Assets/Contents/Remote/Sounds/UI/"
BUTTON = {"type": "ButtonSoundBehaviour", "fields": {"m_audioClip": {"asset": UI_SOUNDS + "ui_button"}}}
POPUP = {"type": "SoundPlay_UICtrl", "fields": {"Clip": {"asset": UI_SOUNDS + "ui_popup_open"}}}


def types(obj):
    return [c.get("type") for c in obj.get("components", []) if isinstance(c, dict)]


def add_button_sounds(obj):
    added = 0
    present = types(obj)
    if "Button" in present and "ButtonSoundBehaviour" not in present:
        obj["components"].append(json.loads(json.dumps(BUTTON)))
        added += 1
    for child in obj.get("children", []):
        added += add_button_sounds(child)
    return added


def add_popup_sound(obj, under_container=False):
    present = types(obj)
    if "Canvas" in present:
        if "SoundPlay_UICtrl" in present:
            return 0
        obj["components"].append(json.loads(json.dumps(POPUP)))
        return 1
    if under_container:
        return 0
    return sum(add_popup_sound(child, True) for child in obj.get("children", []))


def layout_of(text):
    """The indent the file was written with (None: one line)."""
    lines = text.splitlines()
    if len(lines) < 2:
        return None
    second = lines[1]
    return len(second) - len(second.lstrip(" "))


def main():
    for path in sorted(Path("content").rglob("*.json")):
        if path.parts[1:3] in (("ui", "generated"), ("ui", "lists")) or path.parts[1:] == ("ui", "modal_config.json"):
            continue
        text = path.read_text()
        try:
            doc = json.loads(text)
        except ValueError:
            continue
        if not isinstance(doc, dict) or not isinstance(doc.get("objects"), list):
            continue
        added = 0
        is_template = path.parts[1] == "ui"
        for obj in doc["objects"]:
            if not isinstance(obj, dict):
                continue
            added += add_button_sounds(obj)
            if is_template:
                added += add_popup_sound(obj)
        if not added:
            continue
        indent = layout_of(text)
        out = json.dumps(doc, indent=indent, ensure_ascii=False)
        path.write_text(out + ("\n" if text.endswith("\n") else ""))


if __name__ == "__main__":
    main()
