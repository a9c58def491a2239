#!/usr/bin/env python3
"""Draws the promotional overlay's pointing hands: a raised index finger, three folded fingers and
a thumb over the palm, with a dark outline, as 160x208 RGBA PNG files (standard library only).
Run from anywhere: python3 assets/sprites/hand/make_hands.py"""
import os
import struct
import zlib

W, H = 160, 208
# Rounded rectangles (x0, y0, x1, y1, corner radius), y downwards.
SHAPES = [(30, 96, 150, 200, 30), (34, 6, 70, 130, 18), (68, 84, 98, 136, 15),
          (94, 88, 124, 140, 15), (120, 94, 150, 146, 15), (8, 122, 62, 156, 17)]
OUTLINE = 3.5


def distance(px, py, shape):
    """Signed distance from a pixel centre to a rounded rectangle (negative inside)."""
    x0, y0, x1, y1, r = shape
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    dx, dy = abs(px - cx) - hx, abs(py - cy) - hy
    ox, oy = max(dx, 0.0), max(dy, 0.0)
    return (ox * ox + oy * oy) ** 0.5 + min(max(dx, dy), 0.0) - r


def clamp(v):
    return max(0.0, min(1.0, v))


def draw(fill, line, path):
    rows = []
    for y in range(H):
        row = bytearray([0])
        for x in range(W):
            d = min(distance(x + 0.5, y + 0.5, s) for s in SHAPES)
            # Each finger keeps its own outline where it lies over the palm.
            inner = sorted(distance(x + 0.5, y + 0.5, s) for s in SHAPES)
            seam = any(abs(v) < OUTLINE / 2 for v in inner[:2]) and inner[0] < 0
            alpha = clamp(0.5 - (d - OUTLINE))  # shape grown by the outline
            body = clamp(0.5 - (d + OUTLINE))   # inside the outline
            if seam and d < -OUTLINE:
                body = 0.0
            colour = [line[i] + (fill[i] - line[i]) * body for i in range(3)]
            row += bytes([round(c) for c in colour] + [round(255 * alpha)])
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", raw) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


here = os.path.dirname(os.path.abspath(__file__))
draw((255, 255, 255), (26, 26, 26), os.path.join(here, "HandWhite.png"))
draw((241, 194, 125), (90, 58, 26), os.path.join(here, "HandDark.png"))
