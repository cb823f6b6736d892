#!/usr/bin/env python3
"""Writes the test programs' icon: three images whose pixels the icon tests know.

16 x 16, 4 bits per pixel with a palette: the left half red, the right half blue, the top row
transparent through the AND mask. 32 x 32, 32 bits per pixel: red = 8 * row, green = 8 * column,
blue = 0x40, alpha = 0xFF except the left column (alpha 0x00). 48 x 48 as a PNG image: opaque
green with a transparent top-left pixel.
"""
import struct
import sys
import zlib


def bitmap_icon(width, height, bits, palette, color_rows, mask_rows):
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, 0, 0, 0, len(palette), 0)
    colors = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    # Rows are stored bottom row first.
    return header + colors + b"".join(reversed(color_rows)) + b"".join(reversed(mask_rows))


def mask_row(width, transparent):
    bits = bytearray(((width + 31) // 32) * 4)
    for x in range(width):
        if transparent(x):
            bits[x // 8] |= 0x80 >> (x % 8)
    return bytes(bits)


def icon16():
    palette = [(0, 0, 0), (255, 0, 0), (0, 0, 255)] + [(0, 0, 0)] * 13
    rows = [bytes([0x11] * 4 + [0x22] * 4) for _ in range(16)]
    masks = [mask_row(16, lambda x, y=y: y == 0) for y in range(16)]
    return bitmap_icon(16, 16, 4, palette, rows, masks)


def icon32():
    rows = []
    for y in range(32):
        row = b""
        for x in range(32):
            alpha = 0 if x == 0 else 0xFF
            row += struct.pack("<BBBB", 0x40, 8 * x, 8 * y, alpha)
        rows.append(row)
    masks = [mask_row(32, lambda x: False) for _ in range(32)]
    return bitmap_icon(32, 32, 32, [], rows, masks)


def png48():
    raw = b""
    for y in range(48):
        raw += b"\x00" + b"".join(
            struct.pack("BBBB", 0, 0x80, 0, 0 if (x, y) == (0, 0) else 0xFF) for x in range(48))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 48, 48, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def main():
    images = [(16, 16, 4, icon16()), (32, 32, 32, icon32()), (48, 48, 32, png48())]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    data = b""
    for width, height, bits, image in images:
        directory += struct.pack("<BBBBHHII", width, height, 16 if bits == 4 else 0, 0, 1, bits, len(image), offset)
        offset += len(image)
        data += image
    with open(sys.argv[1], "wb") as out:
        out.write(directory + data)


main()
