#!/usr/bin/env python3
"""Runs every content generator under tools/, in the order their outputs
build on each other, from the repository root (or --root DIR, a copy of
the repository's content/ and tools/). Each generator writes the same bytes
every time, so after one run the committed content is what the tools make:
`make content` runs this, and a test of `make test` runs it over a copy and
compares.

    tools/make_content.py [--root DIR] [--list]
    tools/make_content.py --check [--root DIR]   (regenerates a copy in a
        temporary folder and names every file that differs from DIR's)"""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
import time

# Each line runs after everything above it: the town's ground before the
# scene laid on it, the character templates before the story that marks
# which of them speak, the models before the scenes and icons made of them,
# the stage scenes right before the particles that edit their units, the
# common screens before the screens that add to their message boxes, the
# translated text tables after every generator that adds English texts,
# the art after them, since it draws an icon for every item the tables
# above it name, and the interface sounds last, since they go beside every
# button and on every screen the others wrote.
GENERATORS = [
    "tools/event_calendar/make_event_calendar.py",
    "tools/town_walkable/make_town_walkable.py",
    "tools/town_scene/make_town_scene.py",
    "tools/gen_town_hud.py",
    "tools/npc_templates/make_npc_templates.py",
    "tools/npc_msg_tables/make_npc_msg_tables.py",
    "tools/model_templates/make_model_templates.py",
    "tools/model_templates/make_shop_furniture.py",
    "tools/model_templates/make_favor_figures.py",
    "tools/model_templates/make_reveal_models.py",
    "tools/cutscene/make_reveal_scenes.py",
    "tools/cutscene/make_cut_scenes.py",
    "tools/cutscene/make_story_scenes.py",
    "tools/cutscene/make_favor_scenes.py",
    "tools/stage_scene/make_stage_scenes.py",
    "tools/gen_unit_particles.py",
    "tools/ui_layouts/make_common_screens.py",
    "tools/ui_layouts/make_shop_screens.py",
    "tools/ui_layouts/make_cash_package_screens.py",
    "tools/ui_layouts/make_club_screens.py",
    "tools/ui_layouts/make_club_event_screens.py",
    "tools/ui_layouts/make_friend_screens.py",
    "tools/ui_layouts/make_craft_screens.py",
    "tools/ui_layouts/make_collection_screens.py",
    "tools/put_book_texts.py",
    "tools/ui_layouts/make_album_screen.py",
    "tools/ui_layouts/make_indoor_music_screen.py",
    "tools/ui_layouts/make_inventory_scene.py",
    "tools/ui_layouts/make_name_effects.py",
    "tools/ui_layouts/make_progression_screens.py",
    "tools/ui_layouts/make_town_screens.py",
    "tools/ui_layouts/make_witch_world_scene.py",
    "tools/ui_layouts/make_ready_popups.py",
    "tools/ui_layouts/make_ready_screens.py",
    "tools/ui_layouts/make_match_screens.py",
    "tools/ui_layouts/make_skill_views.py",
    "tools/ui_layouts/make_stage_result_screens.py",
    "tools/ui_layouts/make_favor_mission_screens.py",
    "tools/translations/make_translations.py",
    "tools/gen_placeholder_clips.py",
    "tools/gen_placeholder_art.py",
    "tools/ui_sounds/add_ui_sounds.py",
]


def run_all(root, quiet=False):
    # The art needs python3-pil, which Debian installs for /usr/bin/python3.
    python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
    env = dict(os.environ, PYTHONHASHSEED="0", PYTHONDONTWRITEBYTECODE="1")
    for generator in GENERATORS:
        started = time.monotonic()
        run = subprocess.run([python, os.path.join(root, generator)], cwd=root, env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0:
            sys.stdout.write(run.stdout)
            print(f"make_content: {generator} failed with status {run.returncode}", file=sys.stderr)
            return False
        if not quiet:
            print(f"{generator}: {time.monotonic() - started:.1f} s")
    return True


def files_under(folder):
    out = set()
    for parent, _, names in os.walk(folder):
        for name in names:
            out.add(os.path.relpath(os.path.join(parent, name), folder))
    return out


def check(root):
    """Regenerates a copy of root's content with root's tools and lists what
    differs: a file changed, made anew or no longer made."""
    with tempfile.TemporaryDirectory(prefix="make_content_") as scratch:
        for part in ("content", "tools"):
            shutil.copytree(os.path.join(root, part), os.path.join(scratch, part),
                            ignore=shutil.ignore_patterns("__pycache__"))
        if not run_all(scratch, quiet=True):
            return 1
        committed = os.path.join(root, "content")
        made = os.path.join(scratch, "content")
        before, after = files_under(committed), files_under(made)
        stale = sorted(f for f in before & after
                       if not filecmp.cmp(os.path.join(committed, f), os.path.join(made, f), shallow=False))
        for f in stale:
            print(f"content/{f}: not what the generators make")
        for f in sorted(after - before):
            print(f"content/{f}: made by the generators but not committed")
        for f in sorted(before - after):
            print(f"content/{f}: committed but no longer made (a generator removes it)")
        if stale or after != before:
            print("make_content: run `make content` and commit what it changes", file=sys.stderr)
            return 1
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--list", action="store_true", help="print the generators in their order")
    parser.add_argument("--check", action="store_true",
                        help="regenerate a copy and compare it with the committed content")
    args = parser.parse_args()
    if args.list:
        print("\n".join(GENERATORS))
        return 0
    root = os.path.abspath(args.root)
    if args.check:
        return check(root)
    return 0 if run_all(root) else 1

if __name__ == "__main__":
    sys.exit(main())
