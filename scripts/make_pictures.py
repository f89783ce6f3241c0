#!/usr/bin/env python3
"""Writes the shipped pictures: the sample game's interface faces to content/pictures/ (the
buttons' rounded face, white with soft edges so an Image's colour tints it) and the kit samples'
pictures to content/kit/pictures/ (the three layers of the parallax scene, each tiling left to
right, and the runner). RGBA PNGs drawn from fixed shapes and seeds, so the committed files only
change when this script does.

    scripts/make_pictures.py [CONTENT_FOLDER]   (default: content/)
"""

import math
import random
import struct
import sys
import zlib
from pathlib import Path


def write_png(path, width, height, pixel):
    """pixel(x, y) gives (r, g, b, a) for x from the left and y from the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


def ridge(width, seed, base, waves):
    """Heights of a skyline that joins up at both ends, so copies side by side tile."""
    rng = random.Random(seed)
    phases = [(amplitude, cycles, rng.uniform(0, 2 * math.pi)) for amplitude, cycles in waves]
    return [base + sum(a * math.sin(2 * math.pi * c * x / width + p) for a, c, p in phases)
            for x in range(width)]


def layer(width, height, top, fill, edge):
    def pixel(x, y):
        if y < top[x]:
            return (0, 0, 0, 0)
        shade = edge if y < top[x] + 3 else fill(x, y)
        return (*shade, 255)
    return pixel


def mountains(folder):
    width, height = 384, 160
    top = ridge(width, 3, 70, [(28, 2), (14, 5), (6, 11)])
    def fill(x, y):
        snow = y < top[x] + 10 and top[x] < 60
        return (236, 240, 248) if snow else (112, 122, 168)
    write_png(folder / "mountains.png", width, height, layer(width, height, top, fill, (150, 160, 200)))


def hills(folder):
    width, height = 384, 96
    top = ridge(width, 7, 40, [(14, 1), (9, 3), (4, 7)])
    def fill(x, y):
        stripe = ((x + y // 3) // 24) % 2
        return (74, 150, 70) if stripe else (66, 138, 64)
    write_png(folder / "hills.png", width, height, layer(width, height, top, fill, (104, 178, 90)))


def grass(folder):
    width, height = 384, 128
    rng = random.Random(11)
    blades = [14 + (rng.random() < 0.25) * rng.randint(1, 6) for _ in range(width)]
    flowers = {rng.randrange(width): rng.choice([(240, 80, 90), (250, 220, 70), (250, 250, 250)])
               for _ in range(14)}
    def pixel(x, y):
        if y < 14 - (blades[x] - 14):
            return (0, 0, 0, 0)
        if y < 16 and x in flowers:
            return (*flowers[x], 255)
        if y < 22:
            return (58, 160, 52, 255)
        return (120, 84, 50, 255) if (x * 7 + y * 13) % 17 else (96, 66, 40, 255)
    write_png(folder / "grass.png", width, height, pixel)


def runner(folder):
    size = 32
    def pixel(x, y):
        cx, cy = x - 15.5, y - 15.5
        if max(abs(cx), abs(cy)) > 14 or (abs(cx) > 10 and abs(cy) > 10 and math.hypot(abs(cx) - 10, abs(cy) - 10) > 4):
            return (0, 0, 0, 0)
        if 8 <= y <= 12 and (9 <= x <= 12 or 19 <= x <= 22):
            return (30, 30, 40, 255)
        return (250, 140, 40, 255)
    write_png(folder / "runner.png", size, size, pixel)


def button(folder):
    """A rounded face, lighter at the top, with a darker rim at the bottom edge."""
    width, height, radius = 320, 100, 34
    def pixel(x, y):
        cx = min(max(x + 0.5, radius), width - radius)
        cy = min(max(y + 0.5, radius), height - radius)
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        alpha = max(0.0, min(1.0, radius - d + 0.5))
        shade = 1.0 - 0.18 * (y / height)
        if y > height - 10:
            shade *= 0.8
        v = int(255 * shade)
        return (v, v, v, int(255 * alpha))
    write_png(folder / "button.png", width, height, pixel)


def main():
    content = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "content"
    for folder, makers in ((content / "pictures", (button,)),
                           (content / "kit/pictures", (mountains, hills, grass, runner))):
        folder.mkdir(parents=True, exist_ok=True)
        for make in makers:
            make(folder)


if __name__ == "__main__":
    main()
