#!/usr/bin/env python3
"""Draws modBench's application icon: a plugin sheet with a gear, in the toolbar icons' colours.

Writes into dist/icons/ (or the folder given): modbench.svg, modbench-N.png for N in SIZES, modbench.ico
(Windows, PNG entries) and modbench.icns (macOS, PNG entries). The shapes are defined once, in a 32 x 32
box; the SVG takes the same outlines as the pictures. Pure Python 3 with zlib; the output is the same bytes
on every run.

Usage: scripts/make_app_icon.py [output folder]
"""

import math
import os
import struct
import sys

from make_icons import FOLD, INK, PAPER, RULE, WHITE, Canvas, polygon, circle, minus

BOX = 32
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
GEAR = (47, 96, 170)
GEAR_INK = (24, 52, 102)

SHEET = [(5, 1.5), (19, 1.5), (25, 7.5), (25, 30.5), (5, 30.5)]
CORNER = [(19, 1.5), (19, 7.5), (25, 7.5)]
RULES = [(9, 11, 19, 12.5), (9, 15.5, 17, 17), (9, 20, 14, 21.5)]
GEAR_CENTRE = (21.5, 23)


def gear_outline(cx, cy, teeth=8, outer=8.6, inner=6.6):
    """The gear's rim as a polygon: each tooth a trapezoid between two stretches of the inner circle."""
    points = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step
        for angle, radius in ((a - 0.30 * step, inner), (a - 0.17 * step, outer), (a + 0.17 * step, outer),
                              (a + 0.30 * step, inner)):
            points.append((round(cx + radius * math.cos(angle), 3), round(cy + radius * math.sin(angle), 3)))
    return points


GEAR_RIM = gear_outline(*GEAR_CENTRE)
GEAR_HOLE = 2.6


def fast(shape, points):
    """A polygon's distance, answered by its bounding box far from it: drawing 512 pixels stays quick."""
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    x0, y0, x1, y1 = min(xs), min(ys), max(xs), max(ys)

    def sd(x, y):
        dx, dy = max(x0 - x, 0, x - x1), max(y0 - y, 0, y - y1)
        far = math.hypot(dx, dy)
        return far if far > 2 else shape(x, y)
    return sd


class Picture(Canvas):
    """One sample per pixel, its coverage taken from the distance to the edge: as smooth as supersampling
    for these shapes, and fast enough for 512 pixels in pure Python."""

    def fill(self, left, shape, colour, grow=0.0):
        k = self.scale
        for y in range(self.size):
            for x in range(self.size):
                coverage = 0.5 - (shape((x + 0.5) / k, (y + 0.5) / k) - grow) * k
                if coverage > 0:
                    self._over(left + x, y, colour, min(coverage, 1.0))


def draw(size):
    canvas = Picture(size, size, size)
    # Outlines a little thicker at small sizes, so that they stay visible.
    line = max(1.0, 20.0 / size)
    canvas.outlined(0, fast(polygon(SHEET), SHEET), PAPER, INK, line)
    canvas.outlined(0, fast(polygon(CORNER), CORNER), FOLD, INK, line * 0.8)
    for x0, y0, x1, y1 in RULES:
        ruled = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
        canvas.fill(0, fast(polygon(ruled), ruled), RULE)
    rim = fast(polygon(GEAR_RIM), GEAR_RIM)
    canvas.fill(0, rim, WHITE, 1.2)
    canvas.outlined(0, minus(rim, circle(*GEAR_CENTRE, GEAR_HOLE)), GEAR, GEAR_INK, line)
    return canvas.png()


def svg():
    def path(points):
        return "M" + " L".join(f"{x:g},{y:g}" for x, y in points) + " Z"
    rules = "".join(f'<rect x="{x0:g}" y="{y0:g}" width="{x1 - x0:g}" height="{y1 - y0:g}" fill="{hexed(RULE)}"/>'
                    for x0, y0, x1, y1 in RULES)
    cx, cy = GEAR_CENTRE
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 {BOX} {BOX}">\n'
            f'<path d="{path(SHEET)}" fill="{hexed(PAPER)}" stroke="{hexed(INK)}" stroke-width="1.2" '
            f'stroke-linejoin="round"/>\n'
            f'<path d="{path(CORNER)}" fill="{hexed(FOLD)}" stroke="{hexed(INK)}" stroke-width="1" '
            f'stroke-linejoin="round"/>\n'
            f'{rules}\n'
            f'<path d="{path(GEAR_RIM)}" fill="none" stroke="{hexed(WHITE)}" stroke-width="2.4" '
            f'stroke-linejoin="round"/>\n'
            f'<path d="{path(GEAR_RIM)} M{cx + GEAR_HOLE:g},{cy:g} a{GEAR_HOLE:g},{GEAR_HOLE:g} 0 1 0 '
            f'{-2 * GEAR_HOLE:g},0 a{GEAR_HOLE:g},{GEAR_HOLE:g} 0 1 0 {2 * GEAR_HOLE:g},0 Z" '
            f'fill="{hexed(GEAR)}" fill-rule="evenodd" stroke="{hexed(GEAR_INK)}" stroke-width="1" '
            f'stroke-linejoin="round"/>\n'
            '</svg>\n')


def hexed(colour):
    return "#%02x%02x%02x" % colour


def ico(pngs):
    """A Windows icon holding PNG entries (read by every Windows since Vista)."""
    chosen = [(size, pngs[size]) for size in (16, 24, 32, 48, 64, 128, 256)]
    header = struct.pack("<HHH", 0, 1, len(chosen))
    offset = len(header) + 16 * len(chosen)
    entries, data = b"", b""
    for size, png in chosen:
        side = size % 256  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    return header + entries + data


def icns(pngs):
    """A macOS icon holding PNG entries: the element types for 16 to 512 pixels and their @2x forms."""
    kinds = [(b"icp4", 16), (b"icp5", 32), (b"ic07", 128), (b"ic08", 256), (b"ic09", 512),
             (b"ic11", 32), (b"ic12", 64), (b"ic13", 256), (b"ic14", 512)]
    body = b"".join(kind + struct.pack(">I", 8 + len(pngs[size])) + pngs[size] for kind, size in kinds)
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "dist", "icons")
    os.makedirs(folder, exist_ok=True)
    pngs = {size: draw(size) for size in SIZES}
    files = {f"modbench-{size}.png": png for size, png in pngs.items()}
    files["modbench.svg"] = svg().encode()
    files["modbench.ico"] = ico(pngs)
    files["modbench.icns"] = icns(pngs)
    for name, content in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(content)


if __name__ == "__main__":
    main()
