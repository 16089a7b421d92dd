"""Reads a report workbook with openpyxl and prints what a spreadsheet would show, as JSON.

The report tests compare this dump with the sheet they expect, so the workbook is judged by a reader
that shares no code with the writer.
"""
import json
import sys

import openpyxl

# A width is stored with the cell padding added; spreadsheets show it in characters of the default
# font's widest digit: 7 pixels, plus 5 pixels of padding, for the default Calibri 11.
DIGIT_PIXELS = 7
PADDING_PIXELS = 5


def shown_width(stored):
    return round((stored * DIGIT_PIXELS - PADDING_PIXELS) / DIGIT_PIXELS, 2)


def formatting_beyond_alignment(cell):
    """Everything about a cell's look that is not its default, apart from horizontal alignment."""
    changed = []
    if cell.number_format != "General":
        changed.append("number format " + cell.number_format)
    font = cell.font
    if (font.name, font.sz, font.b, font.i, font.u) != ("Calibri", 11, False, False, None):
        changed.append("font")
    if any(side.style for side in (cell.border.left, cell.border.right,
                                   cell.border.top, cell.border.bottom)):
        changed.append("border")
    if cell.fill.patternType:
        changed.append("fill")
    alignment = cell.alignment
    if alignment.vertical or alignment.wrap_text or alignment.indent:
        changed.append("alignment beyond horizontal")
    return changed


def dump(path):
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    return {
        "sheets": book.sheetnames,
        "widths": {letter: shown_width(dimension.width)
                   for letter, dimension in sheet.column_dimensions.items()
                   if dimension.customWidth},
        "rowHeights": {str(row): dimension.height
                       for row, dimension in sheet.row_dimensions.items()
                       if dimension.customHeight},
        "merged": sorted(str(cells) for cells in sheet.merged_cells.ranges),
        "cells": {cell.coordinate: {
                      "value": cell.value,
                      "type": cell.data_type,
                      "horizontal": cell.alignment.horizontal,
                      "otherFormatting": formatting_beyond_alignment(cell),
                  }
                  for row in sheet.iter_rows() for cell in row
                  if cell.value is not None or cell.has_style},
    }


if __name__ == "__main__":
    json.dump(dump(sys.argv[1]), sys.stdout, ensure_ascii=False, indent=1)
