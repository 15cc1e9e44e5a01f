#!/usr/bin/env python3
"""Draw the resource library's pictures (run again after changing them):
the colour dialog's sample pictures, one band per colour element painted in
the element's key colour, and the member list's and explorer's image strips.
Writes palette bitmaps into the pictures folder beside this script."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures")
GREY = (192, 192, 192)


def writebmp(name, width, height, palette, pixel):
    """An uncompressed bottom-up bitmap of 4 or 8 bits per pixel; pixel(x, y)
    gives the palette index of the point y rows from the top."""
    bits = 4 if len(palette) <= 16 else 8
    count = 1 << bits
    palette = list(palette) + [(0, 0, 0)] * (count - len(palette))
    stride = ((width * bits + 31) // 32) * 4
    rows = []
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            i = pixel(x, y)
            if bits == 8:
                row[x] = i
            else:
                row[x // 2] |= i << (4 if x % 2 == 0 else 0)
        rows.append(bytes(row))
    data = b"".join(rows)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(table)
    head = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(data), 2835, 2835, count, 0)
    with open(os.path.join(HERE, name + ".bmp"), "wb") as f:
        f.write(head + info + table + data)


def sample(name, elements, background=None):
    """Bands of elements (foreground, background or None), two columns; each
    band its background with a bar of its foreground inside it; around them
    the tab's background element or the button-face grey."""
    palette = [background or GREY]
    bands = []
    for fg, bg in elements:
        f = palette.index(fg) if fg in palette else (palette.append(fg) or len(palette) - 1)
        b = None
        if bg is not None:
            b = palette.index(bg) if bg in palette else (palette.append(bg) or len(palette) - 1)
        bands.append((f, b))
    per = (len(bands) + 1) // 2
    bw, bh = 48, 9
    width, height = 2 * bw + 12, per * (bh + 2) + 6

    def pixel(x, y):
        col, cx = divmod(x - 4, bw + 4)
        row, cy = divmod(y - 4, bh + 2)
        k = col * per + row
        if x < 4 or y < 4 or col > 1 or cx >= bw or cy >= bh or row >= per or k >= len(bands):
            return 0
        f, b = bands[k]
        inbar = 6 <= cx < bw - 6 and 3 <= cy < bh - 3
        if b is None:
            return f if inbar else 0
        return f if inbar else b

    writebmp(name, width, height, palette, pixel)


SYNTAX = [((255, 0, 0), (192, 0, 0)), ((128, 128, 0), (64, 64, 0)), ((255, 255, 0), (192, 192, 0)),
          ((255, 0, 255), (192, 0, 192)), ((128, 128, 128), (64, 64, 64)), ((0, 255, 255), (0, 192, 192)),
          ((0, 255, 0), (0, 192, 0)), ((0, 0, 255), (0, 0, 192)), ((0, 128, 0), (0, 64, 0)),
          ((0, 0, 128), (0, 0, 64)), ((0, 128, 128), (0, 64, 64)), ((128, 0, 0), (64, 0, 0)),
          ((128, 0, 128), (64, 0, 64)), ((160, 160, 160), (32, 32, 32)), ((160, 160, 0), (32, 32, 0)),
          ((0, 160, 160), (0, 32, 32)), ((160, 0, 160), (32, 0, 32)), ((255, 255, 192), (192, 192, 128)),
          ((192, 255, 255), (128, 192, 192)), ((96, 0, 0), (0, 96, 0))]
VARS = [((128, 0, 0), (255, 0, 0)), ((0, 0, 128), (0, 255, 0)), ((128, 128, 0), (255, 255, 0)),
        ((0, 128, 0), (0, 0, 255)), ((0, 128, 128), (255, 0, 255)), ((128, 0, 128), (0, 255, 255)),
        ((128, 128, 255), (255, 128, 128))]
SESSION = [((128, 0, 0), (255, 0, 0)), ((0, 0, 128), (0, 255, 0)), ((128, 128, 0), (255, 255, 0)),
           ((0, 128, 0), (0, 0, 255)), ((0, 128, 128), (255, 0, 255))]
# Status lines: error, information, warning on the yellow background.
STATUS = [((255, 0, 0), None), ((0, 255, 0), None), ((0, 0, 255), None)]


def strip(name, colours):
    """22 images of 16 x 16: each a framed square of its own colour, a
    different notch per image, on a magenta ground."""
    palette = [(255, 0, 255), (0, 0, 0)] + colours

    def pixel(x, y):
        k, cx = divmod(x, 16)
        if cx < 2 or cx > 13 or y < 2 or y > 13:
            return 0
        if cx in (2, 13) or y in (2, 13):
            return 1
        if 4 <= cx <= 4 + k % 6 and 5 <= y <= 6 + k // 6:
            return 1
        return 2 + k % len(colours)

    writebmp(name, 22 * 16, 16, palette, pixel)


if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    sample("syntax", SYNTAX, (255, 255, 255))
    sample("vars", VARS)
    sample("session", SESSION)
    sample("status", STATUS, (255, 255, 0))
    strip("classes", [(0, 0, 160), (0, 128, 0), (160, 0, 0), (160, 160, 0), (0, 128, 128), (128, 0, 128),
                      (96, 96, 96)])
    strip("explorer", [(0, 64, 192), (192, 96, 0), (0, 160, 64), (128, 128, 128), (160, 0, 96)])
