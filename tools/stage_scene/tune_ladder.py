#!/usr/bin/env python3
"""Moves the ladder's turns and goal counts towards a stage that is won in
some seeds and lost in others, from a run of the level check tool
(bench_match_ladder --verbose 1): a stage won in every seed loses most of
the turns it had left; a stage never won asks for what the lost plays
reached and gets three more turns, and a goal that never moved (or grew)
gives way to a brick goal, its units standing on as obstacles; a stage won
in fewer than one seed in four gets two more turns and asks for half of
what its lost plays left less; a score stage clears at
a score that most plays reach. The result
is kept in ladder_tuning.json, which make_stage_scenes.py lays over
ladder.py's entries.

    tune_ladder.py CHECK_OUTPUT...    (then run make_stage_scenes.py)"""
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import ladder  # noqa: E402

TUNING = os.path.join(os.path.dirname(__file__), "ladder_tuning.json")
LINE = re.compile(r"^\| (\S+) \| (\d+)/(\d+) \(\d+%\) \| ([\d.]+) \|")


def favour_scenes():
    return ["FM_Stage_{:04d}".format(n + 1) for n in range(2 + len(ladder.FAVOUR))]


def main():
    tuning = ladder.load_tuning()
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "content", "tables", "remote",
                           "regular_data_table.json")) as f:
        entries = ladder.scene_entries(json.load(f)["m_data"][:3])
    for path in sys.argv[1:]:
        with open(path) as f:
            lines = f.read().splitlines()
        for i, line in enumerate(lines):
            m = LINE.match(line)
            if not m:
                continue
            scene, wins, plays, left = m.group(1), int(m.group(2)), int(m.group(3)), float(m.group(4))
            detail = lines[i + 1].split(":", 1)[1] if i + 1 < len(lines) and "goals left" in lines[i + 1] else ""
            plays_left = [p.split() for p in detail.split("/") if p.strip()]
            if scene in favour_scenes() and plays_left:
                # A score stage clears at its first threshold: the score most
                # plays reach, a little over the middle one.
                scores = sorted(int(p[1]) for p in plays_left)
                clear = scores[len(scores) * 2 // 5] // 100 * 100
                tuning[scene] = {"scores": [clear, clear * 2, clear * 3]}
                continue
            if scene not in entries or plays == 0:
                continue
            entry = ladder.tuned(entries[scene], tuning.get(scene))
            goals = [list(g) for g in entry["goals"]]
            turns = entry["turns"]
            if wins == plays:
                turns -= max(1, int(round(left * 0.5)))
            elif wins == 0 and plays_left:
                for g, goal in enumerate(goals):
                    mean = sum(int(p[g]) for p in plays_left) / len(plays_left)
                    reached = goal[2] - math.ceil(mean)
                    if reached <= 0:
                        goals[g] = [ladder.K_BRICK, [g % 5], 15]
                    else:
                        goal[2] = reached
                turns += 3
            elif wins * 4 < plays:
                # Each goal asks for half of what the lost plays left of it less.
                for g, goal in enumerate(goals):
                    mean = sum(int(p[g]) for p in plays_left) / max(1, len(plays_left))
                    goal[2] = max(1, goal[2] - math.ceil(mean / 2))
                turns += 2
            else:
                continue
            tuning[scene] = {"turns": max(5, turns), "goals": goals}
    with open(TUNING, "w") as f:
        json.dump(tuning, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
