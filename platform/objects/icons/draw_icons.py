#!/usr/bin/env python3
"""Draws the tree icons of QorvLibrary.cQorvIcons: 16 x 16 PNG files, one per key, written beside
this script. The background is the image list's mask colour (silver), stored transparent, so
that views which honour the alpha channel and views which honour the mask colour show the same.
Run it again after changing a drawing."""
import os
import struct
import zlib

SIZE = 16
MASK = (0xC0, 0xC0, 0xC0)

# Each drawing is a list of shapes: ("rect", x0, y0, x1, y1, colour) fills a box including both
# corners, ("frame", ...) draws its border.
DARK = (0x40, 0x40, 0x40)
FOLDER = (0xE8, 0xC0, 0x40)
PAPER = (0xFF, 0xFF, 0xFF)


def folder(opened):
    shapes = [("rect", 1, 3, 6, 4, FOLDER), ("rect", 1, 4, 14, 13, FOLDER), ("frame", 1, 4, 14, 13, DARK)]
    if opened:
        shapes += [("rect", 3, 7, 15, 13, (0xF8, 0xE0, 0x80)), ("frame", 3, 7, 15, 13, DARK)]
    return shapes


def sheet(colour):
    return [("rect", 3, 1, 12, 14, PAPER), ("frame", 3, 1, 12, 14, DARK), ("rect", 5, 4, 10, 5, colour),
            ("rect", 5, 7, 10, 8, colour), ("rect", 5, 10, 10, 11, colour)]


def block(colour):
    return [("rect", 2, 2, 13, 13, colour), ("frame", 2, 2, 13, 13, DARK), ("rect", 5, 5, 10, 10, PAPER)]


def badge(colour):
    return [("rect", 4, 4, 11, 11, colour), ("frame", 4, 4, 11, 11, DARK)]


def computer(screen):
    return [("rect", 1, 2, 14, 10, (0xA0, 0xA0, 0xA0)), ("frame", 1, 2, 14, 10, DARK), ("rect", 3, 4, 12, 8, screen),
            ("rect", 6, 11, 9, 12, DARK), ("rect", 3, 13, 12, 14, DARK)]


def grid(colour):
    return [("rect", 1, 2, 14, 13, PAPER), ("frame", 1, 2, 14, 13, DARK), ("rect", 2, 3, 13, 5, colour),
            ("rect", 1, 6, 14, 6, DARK), ("rect", 1, 9, 14, 9, DARK), ("rect", 6, 2, 6, 13, DARK)]


ICONS = {
    "folder_closed": folder(False),
    "folder_opened": folder(True),
    "record": sheet((0x20, 0x60, 0xC0)),
    "file": sheet((0x60, 0x60, 0x60)),
    "appobject": block((0x30, 0x90, 0x30)),
    "group": block((0x90, 0x50, 0xB0)),
    "macro": block((0xC0, 0x50, 0x30)),
    "tvar_entered": badge((0x30, 0x70, 0xD0)),
    "tvar_series": badge((0x20, 0xA0, 0xA0)),
    "tvar_textfile": badge((0x80, 0x80, 0x80)),
    "tvar_sheet": badge((0x30, 0xA0, 0x40)),
    "tvar_query": badge((0xD0, 0x90, 0x20)),
    "tvar_constant": badge((0x90, 0x40, 0xB0)),
    "tvar_function": badge((0xD0, 0x30, 0x30)),
    "renamed": badge((0xF0, 0xE0, 0x20)),
    "application": block((0x20, 0x60, 0xC0)),
    "installation": computer((0x20, 0x80, 0x40)),
    "workspace": folder(False) + [("rect", 6, 7, 10, 11, (0x20, 0x60, 0xC0))],
    "loading": block((0xA0, 0xA0, 0xA0)) + [("rect", 7, 6, 8, 9, DARK)],
    "task": [("rect", 2, 2, 13, 13, (0xF0, 0xD0, 0x60)), ("frame", 2, 2, 13, 13, DARK), ("rect", 4, 5, 11, 5, DARK),
             ("rect", 4, 8, 11, 8, DARK), ("rect", 4, 11, 9, 11, DARK)],
    "domain": [("rect", 3, 3, 12, 12, (0x40, 0xA0, 0xD0)), ("frame", 3, 3, 12, 12, DARK),
               ("rect", 7, 3, 8, 12, DARK), ("rect", 3, 7, 12, 8, DARK)],
    "table": grid((0x20, 0x60, 0xC0)),
    "more": [("rect", 2, 7, 3, 8, DARK), ("rect", 7, 7, 8, 8, DARK), ("rect", 12, 7, 13, 8, DARK)],
    "program": sheet((0xC0, 0x30, 0x30)),
    "procedure": [("rect", 4, 3, 11, 12, (0xF0, 0xA0, 0xA0)), ("frame", 4, 3, 11, 12, DARK),
                  ("rect", 6, 6, 9, 6, DARK), ("rect", 6, 9, 9, 9, DARK)],
    "display": computer((0x30, 0x70, 0xD0)),
    "instance": badge((0x30, 0x90, 0x30)),
    "disabled": badge((0xA0, 0xA0, 0xA0)) + [("rect", 4, 7, 11, 8, (0xD0, 0x30, 0x30))],
    "instance_disabled": badge((0xA0, 0xA0, 0xA0)) + [("rect", 2, 2, 13, 3, (0xD0, 0x30, 0x30)),
                                                     ("rect", 2, 12, 13, 13, (0xD0, 0x30, 0x30))],
}


def pixels(shapes):
    image = [[MASK] * SIZE for _ in range(SIZE)]
    for kind, x0, y0, x1, y1, colour in shapes:
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if kind == "rect" or x in (x0, x1) or y in (y0, y1):
                    image[y][x] = colour
    return image


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(image):
    rows = b"".join(b"\x00" + bytes(value for pixel in row for value in pixel + ((0,) if pixel == MASK else (255,)))
                    for row in image)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def write_icons(icons, directory):
    for key, shapes in icons.items():
        with open(os.path.join(directory, key + ".png"), "wb") as out:
            out.write(png(pixels(shapes)))


def main():
    write_icons(ICONS, os.path.dirname(os.path.abspath(__file__)))


if __name__ == "__main__":
    main()
