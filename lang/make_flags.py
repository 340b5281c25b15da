#!/usr/bin/env python3
"""Draws the shipped bitmap flags: 48 x 48, 24-bit BMP, into the folder of this script. The configurator
shows the SVG drawings beside them (<name>.svg) first; the bitmaps stay for whoever reads them."""
import os
import struct

SIZE = 48


def write_bmp(path, pixel):
    """pixel(x, y) -> (r, g, b), y = 0 at the top."""
    row_bytes = (SIZE * 3 + 3) & ~3
    data = bytearray()
    for y in range(SIZE - 1, -1, -1):  # BMP rows run bottom-up
        row = bytearray()
        for x in range(SIZE):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b'\0' * (row_bytes - len(row))
        data += row
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)


def framed(inner):
    """A thin grey frame around the flag, which stands on 8 pixels of margin top and bottom."""
    def pixel(x, y):
        if y < 8 or y >= SIZE - 8:
            return (255, 255, 255)
        if x == 0 or x == SIZE - 1 or y == 8 or y == SIZE - 9:
            return (150, 150, 150)
        return inner(x, y - 8, SIZE, SIZE - 16)
    return pixel


def italy(x, y, w, h):
    return [(0, 146, 70), (255, 255, 255), (206, 43, 55)][min(3 * x // w, 2)]


def germany(x, y, w, h):
    return [(0, 0, 0), (221, 0, 0), (255, 206, 0)][min(3 * y // h, 2)]


def united_kingdom(x, y, w, h):
    blue, white, red = (1, 33, 105), (255, 255, 255), (200, 16, 46)
    cx, cy = (w - 1) / 2, (h - 1) / 2
    if abs(x - cx) <= 2 or abs(y - cy) <= 2:
        return red
    if abs(x - cx) <= 4 or abs(y - cy) <= 4:
        return white
    # Diagonals from corner to corner.
    d1 = abs(y - x * (h - 1) / (w - 1))
    d2 = abs(y - (h - 1) + x * (h - 1) / (w - 1))
    if min(d1, d2) <= 1.0:
        return red
    if min(d1, d2) <= 2.5:
        return white
    return blue


def default_flag(x, y, w, h):
    """A globe: no flag of its own."""
    cx, cy, r = (w - 1) / 2, (h - 1) / 2, min(w, h) / 2 - 2
    dx, dy = x - cx, y - cy
    dist = (dx * dx + dy * dy) ** 0.5
    if dist > r:
        return (235, 235, 235)
    if abs(dist - r) < 1 or abs(dx) < 0.7 or abs(dy) < 0.7 or abs(abs(dy) - r / 2) < 0.6:
        return (255, 255, 255)
    if abs((dx / max(r * (1 - (dy / r) ** 2) ** 0.5, 1)) ** 2 - 0.3) < 0.08:
        return (255, 255, 255)
    return (60, 120, 200)


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    for name, inner in (('Italiano', italy), ('Deutsch', germany), ('English', united_kingdom),
                        ('DefaultFlag', default_flag)):
        write_bmp(os.path.join(here, name + '.bmp'), framed(inner))
