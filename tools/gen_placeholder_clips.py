#!/usr/bin/env python3
"""Writes the placeholder sound clips in content/sounds/ (16-bit mono PCM
WAVE, 22050 Hz) and registers them in content/catalog.json under the label
"sounds": short tones for the framework's tests and first screens, one clip
per interface and stage sound, and a looping tune per music track at the
address the music is asked for by ("Assets/Contents/Remote/Sounds/<name>/
<name>.ogg"; the file is WAVE all the same, the reader goes by the file).
Run from the repository root; the output is committed."""
import math
import struct
import wave
from pathlib import Path

from catalog_lines import register

RATE = 22050
OUT = Path("content/sounds")
# name: (frequency in Hz, seconds, decay per second), under Assets/OpalSYS/Sounds/
CLIPS = {
    "ui_click": (1200.0, 0.06, 40.0),
    "music_loop": (220.0, 1.0, 0.0),
    "sfx_hit": (180.0, 0.15, 20.0),
    "sfx_pop": (880.0, 0.08, 30.0),
    "sfx_coin": (1320.0, 0.2, 12.0),
    "sfx_swap": (520.0, 0.12, 18.0),
    "sfx_clear": (660.0, 0.3, 8.0),
}
# Interface and stage sounds: name: list of (frequency, seconds) steps, each
# with a quick decay, so that each clip is told apart by its contour.
CUES = {
    "UI": {
        "ui_button": [(1000.0, 0.05)],
        "ui_popup_open": [(600.0, 0.05), (900.0, 0.07)],
        "ui_popup_close": [(900.0, 0.05), (600.0, 0.07)],
        "ui_back": [(700.0, 0.05), (500.0, 0.06)],
        "ui_tab": [(1400.0, 0.04)],
        "ui_toggle": [(800.0, 0.04), (1100.0, 0.04)],
        "ui_reward": [(660.0, 0.08), (880.0, 0.08), (1320.0, 0.16)],
        "ui_purchase": [(990.0, 0.06), (1480.0, 0.12)],
        "ui_error": [(220.0, 0.12), (180.0, 0.16)],
    },
    "SFX": {
        "sfx_brick_break": [(760.0, 0.08)],
        "sfx_merge": [(520.0, 0.05), (780.0, 0.07)],
        "sfx_skill_spawn": [(640.0, 0.04), (960.0, 0.04), (1280.0, 0.06)],
        "sfx_swap_fail": [(400.0, 0.08), (300.0, 0.1)],
        "sfx_missile": [(300.0, 0.05), (600.0, 0.05), (1200.0, 0.1)],
        "sfx_bomb": [(90.0, 0.3)],
        "sfx_airplane": [(500.0, 0.1), (700.0, 0.1), (500.0, 0.1)],
        "sfx_mirror_ball": [(1320.0, 0.06), (1760.0, 0.06), (2200.0, 0.12)],
        "sfx_fusion": [(260.0, 0.08), (520.0, 0.16)],
        "sfx_combo": [(880.0, 0.05), (1100.0, 0.05), (1320.0, 0.08)],
        "sfx_obstacle_hit": [(240.0, 0.1)],
        "sfx_obstacle_break": [(160.0, 0.08), (120.0, 0.16)],
        "sfx_goal_collect": [(1040.0, 0.06), (1560.0, 0.1)],
        "sfx_stage_clear": [(523.0, 0.12), (659.0, 0.12), (784.0, 0.12), (1047.0, 0.3)],
        "sfx_stage_fail": [(392.0, 0.16), (330.0, 0.16), (262.0, 0.3)],
    },
}
# Music tracks: name: (notes in semitones above A3, one a beat; beats a second)
MUSIC = {
    "BGM_Town1": ([0, 4, 7, 12, 7, 4, 2, 5, 9, 5, 2, -1, 0, 4, 7, 4], 4.0),
    "BGM_CutScene": ([0, 3, 7, 3, -2, 2, 5, 2, -4, 0, 3, 0, -5, -1, 2, -1], 2.0),
    "BGM_CreateUser": ([0, 2, 4, 7, 9, 7, 4, 2, 0, 4, 7, 12, 9, 7, 4, 2], 4.0),
    # The stages' music (the stage interfaces name it); four seconds at least, as every loop.
    "BGM_Match1": ([0, 7, 4, 7, 2, 9, 5, 9, 4, 11, 7, 11, 5, 12, 9, 7], 4.0),
}


def tone(freq, seconds, decay, level=12000):
    for i in range(int(RATE * seconds)):
        t = i / RATE
        yield int(level * math.exp(-decay * t) * math.sin(2 * math.pi * freq * t))


def cue(steps):
    for freq, seconds in steps:
        yield from tone(freq, seconds, 6.0 / seconds)


def tune(notes, beats_per_second):
    beat = 1.0 / beats_per_second
    for k, n in enumerate(notes):
        freq = 220.0 * 2 ** (n / 12)
        # Note edges rounded from the start, so the loop lasts its beats exactly.
        samples = round(RATE * beat * (k + 1)) - round(RATE * beat * k)
        for i in range(samples):
            t = i / RATE
            # A soft attack and release, so the loop has no click at its seam.
            envelope = min(1.0, t / 0.01, (beat - t) / 0.02)
            v = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(2 * math.pi * freq * 2 * t)
            yield int(7000 * envelope * v)


def write(name, samples):
    OUT.mkdir(parents=True, exist_ok=True)
    with wave.open(str(OUT / f"{name}.wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", s) for s in samples))


def entry(address, name):
    return {"address": address, "type": "AudioClip", "file": f"sounds/{name}.wav", "labels": ["sounds"]}


def main():
    entries = []
    for name, (freq, seconds, decay) in CLIPS.items():
        write(name, tone(freq, seconds, decay))
        entries.append(entry(f"Assets/OpalSYS/Sounds/{name}", name))
    for group, cues in CUES.items():
        for name, steps in cues.items():
            write(name, cue(steps))
            entries.append(entry(f"Assets/Contents/Remote/Sounds/{group}/{name}", name))
    for name, (notes, speed) in MUSIC.items():
        file = name.lower()
        write(file, tune(notes, speed))
        entries.append(entry(f"Assets/Contents/Remote/Sounds/{name}/{name}.ogg", file))
    register("sounds", entries)
    print(f"{len(entries)} clips in {OUT}")


if __name__ == "__main__":
    main()
