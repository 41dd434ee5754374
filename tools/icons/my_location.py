#!/usr/bin/env python3
"""Draws Data/myLocation.png, the map marker of the user's own position: a blue dot in a
white ring with a soft shadow, 32 by 32 pixels, written as PNG with the standard library."""
import math
import struct
import sys
import zlib

SIZE = 32
CENTRE = (SIZE - 1) / 2


def coverage(distance, radius):
    """How much of a pixel at the distance lies inside the circle (one pixel of smoothing)."""
    return max(0.0, min(1.0, radius - distance + 0.5))


def pixel(x, y):
    distance = math.hypot(x - CENTRE, y - CENTRE)
    shadow = 0.35 * coverage(distance, 14)
    ring = coverage(distance, 11)
    dot = coverage(distance, 8)
    # Blue over white over the shadow, each straight (not premultiplied) in the end.
    layers = [((0, 0, 0), shadow), ((255, 255, 255), ring), ((33, 118, 222), dot)]
    red = green = blue = alpha = 0.0
    for (r, g, b), a in layers:
        red = r * a + red * (1 - a)
        green = g * a + green * (1 - a)
        blue = b * a + blue * (1 - a)
        alpha = a + alpha * (1 - a)
    if alpha == 0:
        return (0, 0, 0, 0)
    return tuple(round(c / alpha) if i < 3 else round(alpha * 255)
                 for i, c in enumerate((red, green, blue, alpha)))


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png():
    rows = b"".join(b"\0" + bytes(c for x in range(SIZE) for c in pixel(x, y)) for y in range(SIZE))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


if __name__ == "__main__":
    with open(sys.argv[1] if len(sys.argv) > 1 else "Data/myLocation.png", "wb") as out:
        out.write(png())
