#!/usr/bin/env python3
"""Writes a PNG of a part of an X screen dump (XWD, as Xvfb -fbdir keeps its screen), so the
pictures of programs under Xvfb need no image tools beyond Python.
Usage: xwd-to-png.py SCREEN.xwd OUT.png [X Y WIDTH HEIGHT]"""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, _, pixmap_format, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    if pixmap_format != 2 or bits_per_pixel != 32 or depth != 24:
        sys.exit(f"{path}: only 24-bit true-colour screens (32 bits a pixel) are read")
    pixels = data[header_size + 12 * ncolors:]
    return width, height, bytes_per_line, byte_order, pixels


def main():
    source, out = sys.argv[1], sys.argv[2]
    width, height, stride, byte_order, pixels = read_xwd(source)
    x, y, w, h = (int(v) for v in sys.argv[3:7]) if len(sys.argv) >= 7 else (0, 0, width, height)
    x, y = max(0, x), max(0, y)
    w, h = min(w, width - x), min(h, height - y)
    rows = bytearray()
    for row in range(y, y + h):
        line = pixels[row * stride + 4 * x: row * stride + 4 * (x + w)]
        rows.append(0)  # no PNG filter
        for i in range(0, len(line), 4):
            b, g, r = (line[i], line[i + 1], line[i + 2]) if byte_order == 0 else (line[i + 3], line[i + 2], line[i + 1])
            rows += bytes((r, g, b))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    open(out, "wb").write(png)


main()
