#!/usr/bin/env python3
"""Writes the sample game's interface pictures as PNG files into content/pictures/.

White shapes with soft edges, so an Image's colour tints them: the buttons' rounded face. This
script is their source.

Usage: scripts/make_pictures.py [OUTPUT_FOLDER]   (default: content/pictures)
"""
import os
import struct
import sys
import zlib


def png(width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def rounded_button(width=320, height=100, radius=34):
    """A rounded face, lighter at the top, with a darker rim at the bottom edge."""
    def pixel(x, y):
        cx = min(max(x + 0.5, radius), width - radius)
        cy = min(max(y + 0.5, radius), height - radius)
        d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
        alpha = max(0.0, min(1.0, radius - d + 0.5))
        shade = 1.0 - 0.18 * (y / height)
        if y > height - 10:
            shade *= 0.8
        v = int(255 * shade)
        return (v, v, v, int(255 * alpha))
    return png(width, height, pixel)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "pictures")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "button.png"), "wb") as f:
        f.write(rounded_button())
    print("make_pictures: " + os.path.join(out, "button.png"))


if __name__ == "__main__":
    main()
