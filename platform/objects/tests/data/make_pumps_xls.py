#!/usr/bin/python3
"""Writes pumps.xls, the workbook the spreadsheet data-source tests read (python3-xlwt)."""
import os
import xlwt

book = xlwt.Workbook(encoding="cp1252")
sheet = book.add_sheet("Sheet1")
rows = [
    ("Tag", "Name", "Flow"),
    ("P1", "Pump 1", 10),
    ("P2", "Pumpe S\u00fcd", 2.5),
    ("P3", "", -7),
]
for r, row in enumerate(rows):
    for c, value in enumerate(row):
        if value != "":
            sheet.write(r, c, value)
book.add_sheet("Spare").write(0, 0, "spare")
book.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "pumps.xls"))
