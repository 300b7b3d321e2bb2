#!/usr/bin/env python3
"""Draws the editor's toolbar images: 16 x 16 PNG files, one per command identifier, written beside
this script, with the pixel and PNG writers of the tree's icons; the pictures that the record
grid's toolbar has for the same commands are taken from its drawings. Run it again after
changing a drawing."""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(ROOT, "platform", "objects", "icons"))
from draw_icons import folder, write_icons  # noqa: E402


def load(path, name):
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


grid = load(os.path.join(ROOT, "grid", "icons", "draw_toolbar_icons.py"), "grid_toolbar_icons")
DARK, PAPER, BLUE, GREEN, RED, GREY = grid.DARK, grid.PAPER, grid.BLUE, grid.GREEN, grid.RED, grid.GREY


def page():
    return [("rect", 3, 1, 12, 14, PAPER), ("frame", 3, 1, 12, 14, DARK), ("rect", 10, 1, 12, 3, GREY)]


def arrow_right(y, colour):
    return [("rect", 2, y, 11, y + 1, colour)] + grid.dots([(12, y), (12, y + 1), (11, y - 1), (11, y + 2),
                                                              (10, y - 2), (10, y + 3)], colour)


def mark(x, y):
    return [("rect", x, y, x + 3, y + 3, RED)]


def letter_a(colour):
    return [("rect", 3, 12, 4, 14, colour), ("rect", 11, 12, 12, 14, colour), ("rect", 4, 8, 5, 11, colour),
            ("rect", 10, 8, 11, 11, colour), ("rect", 5, 4, 6, 7, colour), ("rect", 9, 4, 10, 7, colour),
            ("rect", 7, 1, 8, 3, colour), ("rect", 5, 9, 10, 10, colour)]


ICONS = {
    "57600": page(),
    "57601": folder(True),
    "57603": grid.ICONS["save"],
    "57607": grid.ICONS["print"],
    "57635": grid.ICONS["cut"],
    "57634": grid.ICONS["copy"],
    "57637": grid.ICONS["paste"],
    "57643": grid.arrow_left(7, BLUE),
    "57644": arrow_right(7, BLUE),
    "32775": page() + [("rect", 5, 8, 10, 9, GREEN), ("rect", 7, 6, 8, 11, GREEN)],
    "57636": grid.ICONS["find"],
    "32773": grid.ICONS["findnext"],
    "32779": grid.diagonal(2, 8, 4, 1, GREEN) + grid.diagonal(3, 8, 4, 1, GREEN) + grid.diagonal(5, 11, 9, -1, GREEN) +
             grid.diagonal(6, 11, 9, -1, GREEN),
    "32797": [("rect", 2, 1, 13, 2, DARK)] + mark(6, 5) + [("rect", 7, 10, 8, 14, DARK)],
    "32791": mark(6, 1) + grid.arrow_vertical(True, DARK)[1:] + [("rect", 7, 6, 8, 13, DARK)],
    "32794": mark(2, 2) + mark(10, 10) + grid.diagonal(2, 13, 12, -1, DARK),
    "32817": letter_a(DARK),
    "57664": [("rect", 7, 2, 8, 3, BLUE), ("rect", 6, 6, 8, 7, BLUE), ("rect", 7, 7, 8, 12, BLUE),
              ("rect", 6, 13, 9, 13, BLUE)],
    "57669": grid.ICONS["help"],
}


def main():
    write_icons(ICONS, HERE)


if __name__ == "__main__":
    main()
