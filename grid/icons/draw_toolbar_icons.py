#!/usr/bin/env python3
"""Draws the record grid's toolbar images: 16 x 16 PNG files, one per button key, written beside
this script, with the pixel and PNG writers of the tree's icons. Run it again after changing a
drawing."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "objects", "icons"))
from draw_icons import write_icons  # noqa: E402

DARK = (0x40, 0x40, 0x40)
PAPER = (0xFF, 0xFF, 0xFF)
BLUE = (0x20, 0x60, 0xC0)
GREEN = (0x30, 0x90, 0x30)
RED = (0xC0, 0x30, 0x30)
YELLOW = (0xF0, 0xD0, 0x40)
GREY = (0x90, 0x90, 0x90)


def dots(points, colour):
    return [("rect", x, y, x, y, colour) for x, y in points]


def diagonal(x0, y0, length, step, colour):
    return dots([(x0 + i, y0 + i * step) for i in range(length)], colour)


def sheet(x0, y0, x1, y1):
    return [("rect", x0, y0, x1, y1, PAPER), ("frame", x0, y0, x1, y1, DARK)]


def grid_lines():
    return [("rect", 1, 2, 14, 13, PAPER), ("frame", 1, 2, 14, 13, DARK), ("rect", 1, 6, 14, 6, GREY),
            ("rect", 1, 10, 14, 10, GREY), ("rect", 6, 2, 6, 13, GREY)]


def arrow_left(y, colour):
    return [("rect", 4, y, 13, y + 1, colour)] + dots([(3, y), (3, y + 1), (4, y - 1), (4, y + 2), (5, y - 2),
                                                        (5, y + 3)], colour)


def arrow_vertical(down, colour):
    shaft = [("rect", 7, 2, 8, 13, colour)]
    tip = 13 if down else 2
    step = -1 if down else 1
    return shaft + [("rect", 7 - i, tip + step * i, 8 + i, tip + step * i, colour) for i in range(1, 5)]


def magnifier():
    return [("frame", 2, 2, 9, 9, DARK), ("rect", 3, 3, 8, 8, (0xC8, 0xE0, 0xF8))] + diagonal(9, 9, 5, 1, DARK) + \
        diagonal(10, 9, 5, 1, DARK)


ICONS = {
    "save": [("rect", 2, 2, 13, 13, BLUE), ("frame", 2, 2, 13, 13, DARK), ("rect", 4, 2, 11, 6, PAPER),
             ("rect", 5, 9, 10, 13, GREY)],
    "print": [("rect", 4, 1, 11, 6, PAPER), ("frame", 4, 1, 11, 6, DARK), ("rect", 1, 6, 14, 11, GREY),
              ("frame", 1, 6, 14, 11, DARK), ("rect", 4, 10, 11, 14, PAPER), ("frame", 4, 10, 11, 14, DARK)],
    "cut": diagonal(4, 1, 8, 1, DARK) + diagonal(4, 8, 8, -1, DARK) + [("frame", 1, 9, 5, 13, DARK),
                                                                       ("frame", 9, 9, 13, 13, DARK)],
    "copy": sheet(1, 1, 9, 10) + sheet(5, 5, 14, 14),
    "paste": [("rect", 2, 2, 12, 14, (0xC0, 0x90, 0x50)), ("frame", 2, 2, 12, 14, DARK),
              ("rect", 5, 1, 9, 3, GREY)] + sheet(7, 6, 14, 14),
    "delete": diagonal(2, 2, 12, 1, RED) + diagonal(3, 2, 11, 1, RED) + diagonal(2, 13, 12, -1, RED) +
              diagonal(3, 13, 11, -1, RED),
    "undorow": [("rect", 1, 10, 14, 14, PAPER), ("frame", 1, 10, 14, 14, DARK)] + arrow_left(4, BLUE),
    "undogrid": grid_lines() + arrow_left(8, BLUE),
    "insert": grid_lines() + [("rect", 9, 7, 14, 8, GREEN), ("rect", 11, 5, 12, 10, GREEN)],
    "drilldown": arrow_vertical(True, GREEN),
    "drillup": arrow_vertical(False, GREEN),
    "filter": [("rect", 1 + i, 2 + i, 14 - i, 2 + i, BLUE) for i in range(6)] + [("rect", 7, 8, 8, 14, BLUE)],
    "find": magnifier(),
    "findnext": magnifier() + [("rect", 11, 2, 14, 3, GREEN), ("rect", 13, 1, 13, 4, GREEN)],
    "properties": [("rect", 3, 4, 14, 11, YELLOW), ("frame", 3, 4, 14, 11, DARK)] + dots([(2, 7), (2, 8), (1, 7),
                                                                                           (1, 8)], DARK) +
                  [("rect", 5, 7, 6, 8, DARK)],
    "resetcolumns": [("rect", 1, 2, 4, 13, PAPER), ("frame", 1, 2, 4, 13, DARK), ("rect", 11, 2, 14, 13, PAPER),
                     ("frame", 11, 2, 14, 13, DARK), ("rect", 6, 7, 9, 8, BLUE)] + dots([(6, 6), (6, 9), (9, 6),
                                                                                         (9, 9)], BLUE),
    "help": [("rect", 5, 2, 10, 3, BLUE), ("rect", 10, 3, 11, 6, BLUE), ("rect", 8, 6, 10, 7, BLUE),
             ("rect", 7, 7, 8, 9, BLUE), ("rect", 7, 12, 8, 13, BLUE), ("rect", 4, 3, 5, 4, BLUE)],
}


def main():
    write_icons(ICONS, os.path.dirname(os.path.abspath(__file__)))


if __name__ == "__main__":
    main()
