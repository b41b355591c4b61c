#!/usr/bin/env python3
"""Draws mosaicor.png (256 x 256) from the same shapes as mosaicor.svg, with the standard
library only (no image tools on the build machine). Run it after changing the shapes."""
import struct
import zlib

SIZE = 256
BACKGROUND = (0x1F, 0x3A, 0x5F)
CORNER = 40
# The 3 x 3 tiles of the mosaic: left, top, colour (each tile 56 x 56).
TILES = [
    (40, 40, (0x2A, 0x9D, 0x8F)), (100, 40, (0xE9, 0xC4, 0x6A)), (160, 40, (0xF4, 0xA2, 0x61)),
    (40, 100, (0xE7, 0x6F, 0x51)), (100, 100, (0xF1, 0xFA, 0xEE)), (160, 100, (0x2A, 0x9D, 0x8F)),
    (40, 160, (0xE9, 0xC4, 0x6A)), (100, 160, (0x8E, 0xCA, 0xE6)), (160, 160, (0xE7, 0x6F, 0x51)),
]
TILE = 56


def inside_rounded_square(x, y):
    cx = min(max(x, CORNER), SIZE - 1 - CORNER)
    cy = min(max(y, CORNER), SIZE - 1 - CORNER)
    return (x - cx) ** 2 + (y - cy) ** 2 <= CORNER ** 2


def pixel(x, y):
    if not inside_rounded_square(x, y):
        return (0, 0, 0, 0)
    for left, top, colour in TILES:
        if left <= x < left + TILE and top <= y < top + TILE:
            return colour + (255,)
    return BACKGROUND + (255,)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_image(size, pixel_at):
    """A size x size RGBA PNG of pixel_at(x, y)."""
    rows = b"".join(b"\0" + bytes(v for x in range(size) for v in pixel_at(x, y)) for y in range(size))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    with open("mosaicor.png", "wb") as out:
        out.write(png_image(SIZE, pixel))
