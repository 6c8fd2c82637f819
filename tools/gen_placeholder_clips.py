#!/usr/bin/env python3
"""Writes the placeholder sound clips in content/sounds/: short 16-bit mono
PCM tones, one per sound the framework's tests and the game's first screens
name. Run from the repository root; the output is committed."""
import math
import struct
import wave
from pathlib import Path

RATE = 22050
# name: (frequency in Hz, seconds, decay per second)
CLIPS = {
    "ui_click": (1200.0, 0.06, 40.0),
    "music_loop": (220.0, 1.0, 0.0),
    "sfx_hit": (180.0, 0.15, 20.0),
    "sfx_pop": (880.0, 0.08, 30.0),
    "sfx_coin": (1320.0, 0.2, 12.0),
    "sfx_swap": (520.0, 0.12, 18.0),
    "sfx_clear": (660.0, 0.3, 8.0),
}


def samples(freq, seconds, decay):
    for i in range(int(RATE * seconds)):
        t = i / RATE
        yield int(12000 * math.exp(-decay * t) * math.sin(2 * math.pi * freq * t))


def main():
    out = Path("content/sounds")
    out.mkdir(parents=True, exist_ok=True)
    for name, (freq, seconds, decay) in CLIPS.items():
        with wave.open(str(out / f"{name}.wav"), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", s) for s in samples(freq, seconds, decay)))


if __name__ == "__main__":
    main()
