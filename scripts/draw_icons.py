#!/usr/bin/env python3
"""Draws the main window's three picture-button icons (information, options, close) as
PNGs at 32 and 64 pixels into src/gui/icons/. The program ships them as a Qt resource, so
its start asks no icon theme for them. Plain Python (zlib), 4x4 samples per pixel.
Usage: scripts/draw_icons.py"""
import math
import os
import struct
import zlib

SAMPLES = 4
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "src", "gui", "icons")


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def bar(ax, ay, bx, by, half_width):
    """A stroke from (ax, ay) to (bx, by) with square ends."""
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length

    def inside(x, y):
        along = (x - ax) * ux + (y - ay) * uy
        across = -(x - ax) * uy + (y - ay) * ux
        return 0 <= along <= length and abs(across) <= half_width

    return inside


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in < (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


# Each icon: layers painted in order over a transparent square of side 1.0.
ICONS = {
    "information": [
        (disc(0.5, 0.5, 0.47), (0x1f, 0x5f, 0xb0)),
        (ring(0.5, 0.5, 0.47, 0.43), (0x15, 0x45, 0x85)),
        (disc(0.5, 0.27, 0.075), (0xff, 0xff, 0xff)),
        (box(0.43, 0.41, 0.57, 0.78), (0xff, 0xff, 0xff)),
    ],
    "options": [
        (box(0.12, 0.08, 0.88, 0.92), (0x60, 0x60, 0x60)),
        (box(0.16, 0.12, 0.84, 0.88), (0xfc, 0xfc, 0xfc)),
        *[layer for k in range(4) for layer in (
            (box(0.23, 0.21 + 0.17 * k, 0.33, 0.31 + 0.17 * k), (0x1f, 0x5f, 0xb0)),
            (box(0.40, 0.23 + 0.17 * k, 0.77, 0.29 + 0.17 * k), (0x50, 0x50, 0x50)),
        )],
    ],
    "close": [
        (disc(0.5, 0.5, 0.47), (0xc0, 0x30, 0x28)),
        (ring(0.5, 0.5, 0.47, 0.43), (0x8c, 0x1e, 0x18)),
        (bar(0.31, 0.31, 0.69, 0.69, 0.065), (0xff, 0xff, 0xff)),
        (bar(0.69, 0.31, 0.31, 0.69, 0.065), (0xff, 0xff, 0xff)),
    ],
}


def render(layers, size):
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter type: none
        for px in range(size):
            # Premultiplied sums over the samples, then back to straight alpha.
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    colour = None
                    for inside, rgb in layers:
                        if inside(x, y):
                            colour = rgb
                    if colour:
                        r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
            n = SAMPLES * SAMPLES
            if a:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, layers in ICONS.items():
        for size in (32, 64):
            suffix = "" if size == 32 else "@2x"
            with open(os.path.join(OUT, f"{name}{suffix}.png"), "wb") as f:
                f.write(png(size, render(layers, size)))


if __name__ == "__main__":
    main()
