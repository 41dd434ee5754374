#!/usr/bin/env python3
"""Draws the photo editor's own stamps into Data/image/stamps/ as 160 by 160 PNGs: shapes in
the app's palette with a white rim, so they read on any photo. Standard library only."""
import math
import os
import struct
import zlib

SIZE = 160
SAMPLES = 4  # per side of a pixel


def polygon(points):
    def inside(x, y):
        hit = False
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit
    return inside


def star(x, y):
    points = []
    for i in range(10):
        radius = 70 if i % 2 == 0 else 30
        angle = -math.pi / 2 + i * math.pi / 5
        points.append((80 + radius * math.cos(angle), 84 + radius * math.sin(angle)))
    return polygon(points)(x, y)


def house(x, y):
    roof = polygon([(80, 14), (150, 76), (10, 76)])
    body = 28 <= x <= 132 and 70 <= y <= 146
    door = 66 <= x <= 94 and 100 <= y <= 146
    return (roof(x, y) or body) and not door


def heart(x, y):
    u, v = (x - 80) / 64, (84 - y) / 64
    return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0


def arrow(x, y):
    return polygon([(14, 62), (96, 62), (96, 26), (150, 80), (96, 134), (96, 98), (14, 98)])(x, y)


STAMPS = {"star": (star, (0xF2, 0x8C, 0x28)), "house": (house, (0x1F, 0x5E, 0x78)),
          "heart": (heart, (0xE9, 0x1E, 0x63)), "arrow": (arrow, (0xC6, 0x28, 0x28))}


def coverage(shape, x, y):
    hits = 0
    for i in range(SAMPLES):
        for j in range(SAMPLES):
            hits += shape(x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES)
    return hits / (SAMPLES * SAMPLES)


def rimmed(shape, width):
    offsets = [(width * math.cos(a * math.pi / 8), width * math.sin(a * math.pi / 8)) for a in range(16)]
    return lambda x, y: shape(x, y) or any(shape(x + dx, y + dy) for dx, dy in offsets)


def png(path, rows):
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    folder = os.path.join(os.path.dirname(__file__), "..", "..", "Data", "image", "stamps")
    os.makedirs(folder, exist_ok=True)
    for name, (shape, (r, g, b)) in STAMPS.items():
        rim = rimmed(shape, 5)
        rows = []
        for y in range(SIZE):
            row = []
            for x in range(SIZE):
                inner, outer = coverage(shape, x, y), coverage(rim, x, y)
                alpha = outer
                if alpha == 0:
                    row += [0, 0, 0, 0]
                    continue
                # The colour over the white rim, straight (not premultiplied).
                share = inner / alpha
                row += [round(255 + (c - 255) * share) for c in (r, g, b)] + [round(255 * alpha)]
            rows.append(row)
        png(os.path.join(folder, name + ".png"), rows)


if __name__ == "__main__":
    main()
