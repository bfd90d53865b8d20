#!/usr/bin/env python3
"""Draws the program's two pictures with nothing but the standard library:
home.png, the house on the home button (46 x 43, RGBA, fully opaque), and
blackbible.ico, the application icon (a black book with a gold cross) at 16,
32 and 48 pixels, and the same book as PNG files for the desktop's icon theme
(icons/hicolor/NxN/apps/, at the sizes menus and software centres use). Run
it from anywhere; it writes beside itself."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
THEME_ICON = "org.versaloom.Versaloom"
THEME_SIZES = (16, 32, 48, 64, 128, 256)


def png(width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def house():
    w, h = 46, 43
    ground = (0xF6, 0xF6, 0xF6, 255)
    blue = (0x1B, 0x80, 0xB8, 255)
    img = [[ground for _ in range(w)] for _ in range(h)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(h, y1)):
            for x in range(max(0, x0), min(w, x1)):
                img[y][x] = colour

    # Chimney first, so the roof's slope covers its foot.
    fill(31, 6, 36, 15, blue)
    # Roof: a triangle from the apex at (23, 4) out to eaves wider than the walls.
    apex_x, apex_y, eave_y = 23, 4, 20
    for y in range(apex_y, eave_y + 1):
        half = (y - apex_y) * 20 // (eave_y - apex_y)
        fill(apex_x - half, y, apex_x + half + 1, y + 1, blue)
    # Walls, narrower than the eaves.
    fill(9, 21, 38, 39, blue)
    # Door in the ground colour, at the bottom centre of the front wall.
    fill(19, 28, 28, 39, ground)
    return png(w, h, img)


def book(size):
    s = size
    clear = (0, 0, 0, 0)
    black = (0x14, 0x14, 0x14, 255)
    edge = (0x55, 0x55, 0x55, 255)
    pages = (0xEE, 0xE8, 0xD5, 255)
    gold = (0xD4, 0xAF, 0x37, 255)
    img = [[clear for _ in range(s)] for _ in range(s)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(s, y1)):
            for x in range(max(0, x0), min(s, x1)):
                img[y][x] = colour

    m = max(1, s // 8)
    fill(m + 1, m, s - m, s - m, pages)            # page block showing at the fore-edge
    fill(m, m, s - m - max(1, s // 16), s - m - max(1, s // 16), black)  # cover
    fill(m, m, m + max(1, s // 10), s - m, edge)    # spine
    cx = (m + s - m) // 2 + max(1, s // 20)
    t = max(1, s // 12)
    fill(cx - t // 2 - (t % 2 == 0), s // 4, cx + (t + 1) // 2, s - s // 4, gold)  # upright
    fill(cx - s // 6, s // 4 + s // 8, cx + s // 6 + 1, s // 4 + s // 8 + t, gold)  # beam
    return img


def ico(sizes):
    """A Windows icon of 32-bit BMP images with an AND mask, readable everywhere."""
    images = []
    for s in sizes:
        img = book(s)
        xor = b"".join(bytes((b, g, r, a)) for row in reversed(img) for (r, g, b, a) in row)
        row_bytes = ((s + 31) // 32) * 4
        mask = bytearray()
        for row in reversed(img):
            bits = bytearray(row_bytes)
            for x, (_, _, _, a) in enumerate(row):
                if a == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        header = struct.pack("<IiiHHIIiiII", 40, s, s * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append(header + xor + bytes(mask))
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


if __name__ == "__main__":
    with open(os.path.join(HERE, "home.png"), "wb") as f:
        f.write(house())
    with open(os.path.join(HERE, "blackbible.ico"), "wb") as f:
        f.write(ico([16, 32, 48]))
    for s in THEME_SIZES:
        folder = os.path.join(HERE, "icons", "hicolor", "%dx%d" % (s, s), "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, THEME_ICON + ".png"), "wb") as f:
            f.write(png(s, s, book(s)))
