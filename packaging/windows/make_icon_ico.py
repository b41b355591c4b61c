#!/usr/bin/env python3
"""Draws mosaicor.ico (the Windows program's icon: 16 to 256 pixels, each a PNG image) from the
shapes of ../linux/make_icon_png.py. Run it after changing the shapes."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "linux"))
from make_icon_png import SIZE, pixel, png_image  # noqa: E402

SIZES = [16, 24, 32, 48, 64, 256]


def scaled(size):
    """pixel() at size x size, each pixel the mean of 4 x 4 samples of the 256-pixel drawing."""
    samples = 4
    step = SIZE / size / samples

    def pixel_at(x, y):
        total = [0, 0, 0, 0]
        for sy in range(samples):
            for sx in range(samples):
                r, g, b, a = pixel(int((x * samples + sx + 0.5) * step), int((y * samples + sy + 0.5) * step))
                total = [total[0] + r * a, total[1] + g * a, total[2] + b * a, total[3] + a]
        alpha = total[3]
        if alpha == 0:
            return (0, 0, 0, 0)
        return (round(total[0] / alpha), round(total[1] / alpha), round(total[2] / alpha),
                round(alpha / samples ** 2))
    return pixel_at


images = [png_image(size, pixel if size == SIZE else scaled(size)) for size in SIZES]
header = struct.pack("<HHH", 0, 1, len(images))
offset = len(header) + 16 * len(images)
entries = b""
for size, image in zip(SIZES, images):
    entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
    offset += len(image)
with open("mosaicor.ico", "wb") as out:
    out.write(header + entries + b"".join(images))
