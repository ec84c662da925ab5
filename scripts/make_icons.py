#!/usr/bin/env python3
"""Draws the icon strip icons.png: eight 32x32 icons side by side on a transparent background, and
icons@2x.png, the same strip drawn at twice the size for screens with a device pixel ratio of 2.

Order: new, open, save, save as, close tab, close all, help, plugin page. The program cuts the strip
into icons as high as the picture, so the strip must stay 8 * SIZE wide and SIZE high.

Shapes are signed distance functions (negative inside), sampled SUPER x SUPER times per pixel for
smooth edges. Pure Python 3 with zlib; the output is the same bytes on every run.

Usage: scripts/make_icons.py [output folder]   (default: the repository root)
"""

import math
import os
import struct
import sys
import zlib

SIZE = 32
SUPER = 4

# Colours (r, g, b).
INK = (38, 42, 50)
PAPER = (250, 250, 247)
FOLD = (205, 208, 212)
RULE = (150, 158, 170)
GREEN = (46, 150, 64)
FOLDER_BACK = (214, 156, 40)
FOLDER_FRONT = (246, 196, 72)
FOLDER_INK = (122, 82, 14)
DISK = (44, 96, 176)
SHUTTER = (196, 202, 210)
PENCIL = (238, 150, 40)
TITLE_BAR = (92, 128, 180)
RED = (204, 44, 44)
WHITE = (255, 255, 255)
HELP_BLUE = (36, 104, 196)
PUZZLE = (64, 166, 84)
PUZZLE_INK = (24, 84, 36)


# Signed distance primitives -------------------------------------------------------------------

def rect(x0, y0, x1, y1):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

    def sd(x, y):
        dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(dx, 0.0), max(dy, 0.0))
        return outside + min(max(dx, dy), 0.0)
    return sd


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def segment_distance(x, y, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)
    t = min(1.0, max(0.0, t))
    return math.hypot(x - ax - t * vx, y - ay - t * vy)


def stroke(points, width):
    """A polyline of the given width with round ends."""
    pairs = list(zip(points, points[1:]))
    return lambda x, y: min(segment_distance(x, y, *a, *b) for a, b in pairs) - width / 2


def polygon(points):
    edges = list(zip(points, points[1:] + points[:1]))

    def sd(x, y):
        inside = False
        for (ax, ay), (bx, by) in edges:
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        d = min(segment_distance(x, y, ax, ay, bx, by) for (ax, ay), (bx, by) in edges)
        return -d if inside else d
    return sd


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def minus(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


def arc(cx, cy, r, start, end, width, steps=24):
    """A stroked circular arc; angles in degrees, counter-clockwise on screen (y grows downwards)."""
    pts = []
    for i in range(steps + 1):
        a = math.radians(start + (end - start) * i / steps)
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return stroke(pts, width)


# Canvas -----------------------------------------------------------------------------------------

class Canvas:
    """Pixels of a picture whose icons are `size` pixels square; shapes are given in SIZE units."""

    def __init__(self, width, height, size=SIZE):
        self.width, self.height = width, height
        self.size, self.scale = size, size / SIZE
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]
        step = 1.0 / SUPER
        self.offsets = [(step / 2 + i * step, step / 2 + j * step) for j in range(SUPER) for i in range(SUPER)]

    def fill(self, left, shape, colour, grow=0.0):
        """Paints `shape` grown by `grow` pixels (negative shrinks) into the icon whose left edge is `left`."""
        samples = len(self.offsets)
        k = self.scale
        for y in range(self.size):
            for x in range(self.size):
                hits = sum(1 for ox, oy in self.offsets if shape((x + ox) / k, (y + oy) / k) <= grow)
                if hits:
                    self._over(left + x, y, colour, hits / samples)

    def outlined(self, left, shape, fill, ink, width=1.2):
        self.fill(left, shape, ink)
        self.fill(left, shape, fill, -width)

    def _over(self, x, y, colour, alpha):
        p = self.px[y * self.width + x]
        out_a = alpha + p[3] * (1 - alpha)
        for c in range(3):
            p[c] = (colour[c] * alpha + p[c] * p[3] * (1 - alpha)) / out_a
        p[3] = out_a

    def png(self):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)  # filter type: none
            for x in range(self.width):
                raw.extend(min(255, max(0, round(v if i < 3 else v * 255)))
                           for i, v in enumerate(self.px[y * self.width + x]))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)  # 8-bit RGBA
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                + chunk(b"IEND", b""))


# Icons ------------------------------------------------------------------------------------------

def page(c, left, x0, y0, x1, y1, fold=6):
    outline = polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)])
    c.outlined(left, outline, PAPER, INK)
    c.outlined(left, polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)]), FOLD, INK, 1.0)


def text_rules(c, left, x0, x1, ys):
    for y in ys:
        c.fill(left, rect(x0, y, x1, y + 1.2), RULE)


def badge(c, left, cx, cy, r, colour):
    c.fill(left, circle(cx, cy, r + 1.2), WHITE)
    c.fill(left, circle(cx, cy, r), colour)


def icon_new(c, left):
    page(c, left, 5, 2, 25, 30, 7)
    text_rules(c, left, 9, 20, (11, 15, 19))
    badge(c, left, 23, 23, 7.5, GREEN)
    c.fill(left, union(rect(18.5, 21.8, 27.5, 24.2), rect(21.8, 18.5, 24.2, 27.5)), WHITE)


def icon_open(c, left):
    back = polygon([(2, 5), (12, 5), (15, 9), (28, 9), (28, 28), (2, 28)])
    c.outlined(left, back, FOLDER_BACK, FOLDER_INK)
    c.fill(left, rect(5, 11, 25, 16), PAPER)
    front = polygon([(7, 14), (31, 14), (26, 28), (2, 28)])
    c.outlined(left, front, FOLDER_FRONT, FOLDER_INK)


def floppy(c, left, x0, y0, s):
    """A floppy disk in the square (x0, y0) .. (x0 + s, y0 + s)."""
    k = s / 26.0

    def at(x, y):
        return x0 + x * k, y0 + y * k
    body = polygon([at(0, 0), at(22, 0), at(26, 4), at(26, 26), at(0, 26)])
    c.outlined(left, body, DISK, INK)
    c.fill(left, rect(*at(6, 1), *at(19, 9)), SHUTTER)
    c.fill(left, rect(*at(14, 2.5), *at(17, 7.5)), INK)
    c.fill(left, rect(*at(4, 14), *at(22, 25)), PAPER)
    text_rules(c, left, at(7, 0)[0], at(19, 0)[0], (at(0, 17.5)[1], at(0, 21)[1]))


def icon_save(c, left):
    floppy(c, left, 3, 3, 26)


def icon_save_as(c, left):
    floppy(c, left, 1, 1, 22)
    shaft = stroke([(29.5, 13), (17.5, 25)], 6)
    c.fill(left, shaft, INK, 1.2)
    c.fill(left, shaft, PENCIL)
    tip = polygon([(14.5, 27.5), (15.5, 22.5), (20, 27)])
    c.fill(left, tip, INK)


def window(c, left, x0, y0, x1, y1):
    c.outlined(left, rect(x0, y0, x1, y1), PAPER, INK)
    c.fill(left, rect(x0 + 1, y0 + 1, x1 - 1, y0 + 6), TITLE_BAR)
    text_rules(c, left, x0 + 3.5, x1 - 5, (y0 + 10, y0 + 14))


def close_badge(c, left, cx, cy):
    badge(c, left, cx, cy, 7.5, RED)
    d = 3.6
    c.fill(left, union(stroke([(cx - d, cy - d), (cx + d, cy + d)], 2.6),
                       stroke([(cx - d, cy + d), (cx + d, cy - d)], 2.6)), WHITE)


def icon_close_tab(c, left):
    window(c, left, 2, 4, 26, 27)
    close_badge(c, left, 23, 23)


def icon_close_all(c, left):
    window(c, left, 9, 1, 30, 19)
    window(c, left, 2, 8, 23, 27)
    close_badge(c, left, 23, 23)


def icon_help(c, left):
    c.fill(left, circle(16, 16, 14.5), INK)
    c.fill(left, circle(16, 16, 13.3), HELP_BLUE)
    hook = union(arc(16, 12, 5, 160, -60, 3.6), stroke([(18.6, 16.2), (16.2, 18.2), (16.2, 20)], 3.6))
    c.fill(left, hook, WHITE)
    c.fill(left, circle(16.2, 24.5, 2.1), WHITE)


def icon_plugin(c, left):
    body = rect(5, 10, 23, 28)
    piece = minus(union(body, circle(14, 8, 4.2), circle(25, 19, 4.2)), circle(5.5, 19, 3.6))
    c.outlined(left, piece, PUZZLE, PUZZLE_INK, 1.4)


ICONS = [icon_new, icon_open, icon_save, icon_save_as, icon_close_tab, icon_close_all, icon_help, icon_plugin]


def strip(scale):
    size = SIZE * scale
    canvas = Canvas(size * len(ICONS), size, size)
    for index, draw in enumerate(ICONS):
        draw(canvas, index * size)
    return canvas.png()


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    for name, scale in (("icons.png", 1), ("icons@2x.png", 2)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(strip(scale))


if __name__ == "__main__":
    main()
