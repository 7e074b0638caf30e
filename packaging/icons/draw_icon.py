#!/usr/bin/env python3
"""Draws Velmora's icon: a red heart with a white ECG trace on a blue rounded square.

The geometry below is the icon's only source. It is written out as an SVG and rasterised
into PNGs of the given sizes by this script alone (scanline fill with 4x4 supersampling),
so the pictures need nothing but Python.

    draw_icon.py OUT_FOLDER SIZE...   writes OUT_FOLDER/velmora.svg and OUT_FOLDER/<n>/velmora.png
"""
import math
import os
import struct
import sys
import zlib

VIEW = 256  # the drawing's own units; every size is this square scaled

BACKGROUND = (0x1F, 0x4E, 0x79)  # deep blue
HEART = (0xE5, 0x39, 0x50)  # red
TRACE = (0xFF, 0xFF, 0xFF)  # white

CORNER = 48  # radius of the background's corners
HEART_CENTRE = (128.0, 120.0)
HEART_SCALE = 6.0
TRACE_WIDTH = 12.0
TRACE_POINTS = [(34, 132), (84, 132), (96, 114), (108, 132), (120, 132), (134, 64),
                (150, 184), (162, 132), (176, 132), (190, 118), (204, 132), (222, 132)]


def rounded_square():
    points = []
    corners = [(VIEW - CORNER, VIEW - CORNER, 0), (CORNER, VIEW - CORNER, 90),
               (CORNER, CORNER, 180), (VIEW - CORNER, CORNER, 270)]
    for cx, cy, start in corners:
        for step in range(13):
            a = math.radians(start + step * 7.5)
            points.append((cx + CORNER * math.cos(a), cy + CORNER * math.sin(a)))
    return points


def heart():
    # The classic parametric heart, y pointing down as on screen.
    cx, cy = HEART_CENTRE
    points = []
    for i in range(240):
        t = 2 * math.pi * i / 240
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        points.append((cx + HEART_SCALE * x, cy - HEART_SCALE * y))
    return points


def stroke(points, width):
    """A round-joined polyline as polygons: a quad per segment and a disc per point."""
    half = width / 2
    shapes = []
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        length = math.hypot(x1 - x0, y1 - y0)
        nx, ny = -(y1 - y0) / length * half, (x1 - x0) / length * half
        shapes.append([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny),
                       (x0 - nx, y0 - ny)])
    for x, y in points:
        shapes.append([(x + half * math.cos(2 * math.pi * k / 24),
                        y + half * math.sin(2 * math.pi * k / 24)) for k in range(24)])
    return shapes


LAYERS = [(BACKGROUND, [rounded_square()]), (HEART, [heart()]),
          (TRACE, stroke(TRACE_POINTS, TRACE_WIDTH))]


def svg():
    def poly(points):
        return " ".join(f"{x:.2f},{y:.2f}" for x, y in points)

    trace = " ".join(f"{x},{y}" for x, y in TRACE_POINTS)
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{VIEW}" height="{VIEW}" '
        f'viewBox="0 0 {VIEW} {VIEW}">\n'
        f'  <rect width="{VIEW}" height="{VIEW}" rx="{CORNER}" fill="#%02x%02x%02x"/>\n'
        % BACKGROUND
        + f'  <polygon points="{poly(heart())}" fill="#%02x%02x%02x"/>\n' % HEART
        + f'  <polyline points="{trace}" fill="none" stroke="#%02x%02x%02x" ' % TRACE
        + f'stroke-width="{TRACE_WIDTH:g}" stroke-linejoin="round" stroke-linecap="round"/>\n'
        + "</svg>\n")


def coverage(shapes, size, sub=4):
    """Per pixel the share (0..sub*sub) of sample points inside any of the shapes."""
    n = size * sub
    scale = n / VIEW
    cover = [bytearray(size) for _ in range(size)]
    polys = [[(x * scale, y * scale) for x, y in shape] for shape in shapes]
    for row in range(n):
        y = row + 0.5
        line = bytearray(n)
        for poly in polys:
            xs = []
            for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
                if (y0 <= y) != (y1 <= y):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                start = max(0, math.ceil(a - 0.5))
                end = min(n, math.floor(b - 0.5) + 1)
                if end > start:
                    line[start:end] = b"\x01" * (end - start)
        target = cover[row // sub]
        for px in range(size):
            target[px] += line[px * sub:(px + 1) * sub].count(1)
    return cover


def png(size):
    pixels = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    for colour, shapes in LAYERS:
        cover = coverage(shapes, size)
        for y in range(size):
            row = pixels[y]
            for x in range(size):
                a = cover[y][x] / 16
                if a == 0:
                    continue
                r, g, b, da = row[x]
                oa = a + da * (1 - a)  # "over" on premultiplied colour
                row[x] = (colour[0] * a + r * (1 - a), colour[1] * a + g * (1 - a),
                          colour[2] * a + b * (1 - a), oa)
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            if a == 0:
                raw += b"\0\0\0\0"
            else:
                raw += bytes((round(r / a), round(g / a), round(b / a), round(a * 255)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "velmora.svg"), "w", encoding="ascii") as f:
        f.write(svg())
    for size in map(int, sys.argv[2:]):
        folder = os.path.join(out, str(size))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "velmora.png"), "wb") as f:
            f.write(png(size))


if __name__ == "__main__":
    main()
