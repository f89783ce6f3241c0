#!/usr/bin/env python3
"""Writes the sample game's sound clips to content/sounds/: short synthesised effects, 22050 Hz
mono 16-bit PCM. The output is the same on every run (fixed noise seeds), so the committed WAVs
only change when this script does.

    scripts/make_sounds.py [OUTPUT_FOLDER]
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
# Headroom for several effects sounding at once.
PEAK = 0.7


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def add(into, sound, at_seconds=0.0):
    start = int(at_seconds * RATE)
    if len(into) < start + len(sound):
        into.extend([0.0] * (start + len(sound) - len(into)))
    for i, value in enumerate(sound):
        into[start + i] += value
    return into


def envelope(sound, attack, decay):
    """A linear attack over `attack` seconds, then an exponential decay with time constant `decay`."""
    out = []
    for i, value in enumerate(sound):
        t = i / RATE
        gain = t / attack if t < attack else math.exp(-(t - attack) / decay)
        out.append(value * gain)
    return out


def sweep(start_hz, end_hz, seconds, harmonics=((1, 1.0),)):
    """A sine gliding exponentially from start_hz to end_hz, with optional overtones."""
    out, phase = [], 0.0
    count = int(seconds * RATE)
    for i in range(count):
        hz = start_hz * (end_hz / start_hz) ** (i / count)
        phase += 2 * math.pi * hz / RATE
        out.append(sum(level * math.sin(phase * n) for n, level in harmonics))
    return out


def noise(seconds, seed, smoothing):
    """White noise through a one-pole low-pass; smoothing near 1 is darker."""
    rng = random.Random(seed)
    out, last = [], 0.0
    for _ in range(int(seconds * RATE)):
        last = smoothing * last + (1 - smoothing) * rng.uniform(-1, 1)
        out.append(last)
    return out


def finish(sound, fade=0.01):
    """Scaled to PEAK, with a short fade at the end so the clip ends without a click."""
    top = max(abs(v) for v in sound) or 1.0
    fade_count = int(fade * RATE)
    out = []
    for i, value in enumerate(sound):
        tail = len(sound) - i
        gain = min(1.0, tail / fade_count) if fade_count else 1.0
        out.append(value / top * PEAK * gain)
    return out


def pickup():
    # A bright rising chirp; short enough to end before the seat effect hides (0.35 s).
    tone = sweep(660, 1320, 0.25, harmonics=((1, 1.0), (2, 0.25)))
    return finish(envelope(tone, 0.005, 0.09))


def smash():
    # A dark crunch over a falling thump, with two metal pings.
    crunch = envelope(noise(0.5, 11, 0.6), 0.003, 0.12)
    thump = envelope(sweep(110, 40, 0.5), 0.002, 0.1)
    sound = add(add([], crunch), [v * 0.9 for v in thump])
    add(sound, envelope(sweep(1900, 1750, 0.15), 0.001, 0.04), 0.03)
    add(sound, envelope(sweep(2600, 2500, 0.12), 0.001, 0.03), 0.09)
    return finish(sound)


def log_burst():
    # Wooden clonks tumbling one after another.
    sound = silence(0.45)
    for n, (at, hz) in enumerate([(0.0, 220), (0.06, 180), (0.13, 250), (0.21, 160), (0.3, 200)]):
        knock = add(envelope(sweep(hz, hz * 0.8, 0.12, harmonics=((1, 1.0), (2.7, 0.3))), 0.002, 0.03),
                    envelope(noise(0.05, 20 + n, 0.3), 0.001, 0.01))
        add(sound, [v * (1 - 0.12 * n) for v in knock], at)
    return finish(sound[: int(0.45 * RATE)])


def obstacle_hit():
    # A low thud with a short scrape.
    thud = envelope(sweep(140, 55, 0.3), 0.002, 0.07)
    scrape = envelope(noise(0.3, 31, 0.8), 0.002, 0.03)
    return finish(add(thud, [v * 1.5 for v in scrape]))


def finish_fanfare():
    # A rising major arpeggio, the last note held.
    sound = []
    notes = [(523.25, 0.12), (659.25, 0.12), (783.99, 0.12), (1046.5, 0.24)]
    at = 0.0
    for hz, length in notes:
        note = envelope(sweep(hz, hz, length + 0.05, harmonics=((1, 1.0), (2, 0.3), (3, 0.1))), 0.004, length / 2)
        add(sound, note, at)
        at += length
    return finish(sound[: int(0.6 * RATE)])


SOUNDS = {
    "pickup.wav": pickup,
    "smash.wav": smash,
    "log_burst.wav": log_burst,
    "obstacle_hit.wav": obstacle_hit,
    "finish.wav": finish_fanfare,
}


def write(path, sound):
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", round(v * 32767)) for v in sound))


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "content" / "sounds"
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in SOUNDS.items():
        sound = make()
        write(folder / name, sound)
        print(f"{folder / name}: {len(sound) / RATE * 1000:.0f} ms")


if __name__ == "__main__":
    main()
