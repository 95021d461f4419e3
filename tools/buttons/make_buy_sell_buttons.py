#!/usr/bin/env python3
"""Draws the two 110 x 60 pictures of the quick buy/sell window's buttons.

Long: opaque #0078FF, the top-left 55 x 24 transparent (the quantity line
covers it), a #3493FF separator from x 60 to 104 at y 23.
Short: opaque #FFA800, the top-right 55 x 24 transparent, a #FFC14C separator
from x 5 to 49 at y 23.

Plain Python (zlib only), so the pictures can be made again anywhere:
    tools/buttons/make_buy_sell_buttons.py src/trading/icons
"""
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 110, 60


def rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def picture(fill, clear_x, line, line_x):
    rows = []
    for y in range(HEIGHT):
        row = bytearray([0])  # filter type: none
        for x in range(WIDTH):
            if y < 24 and clear_x[0] <= x <= clear_x[1]:
                row += bytes((0, 0, 0, 0))
            elif y == 23 and line_x[0] <= x <= line_x[1]:
                row += bytes(rgb(line) + (255,))
            else:
                row += bytes(rgb(fill) + (255,))
        rows.append(bytes(row))
    return b"".join(rows)


def png(raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    pictures = {
        "btnBuy_Up.png": picture("#0078FF", (0, 54), "#3493FF", (60, 104)),
        "btnSell_Down.png": picture("#FFA800", (55, 109), "#FFC14C", (5, 49)),
    }
    for name, raw in pictures.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(raw))


if __name__ == "__main__":
    main()
