"""The peer of Print's writer: the same sheet written with openpyxl, as a user would script it.

Usage: openpyxl_peer.py MODEL.xlsx OUT.xlsx COUNT
       openpyxl_peer.py describe MODEL.xlsx
Copies the sheet of MODEL (name, column widths, merged ranges, cell texts and horizontal
alignments) before timing, then writes it COUNT times to OUT, each time as a new file, and prints
the median seconds of one write: from a new workbook to the file saved. With describe, prints the
same copy of the sheet as lines of tab-separated fields, counted from 0 as libxlsxwriter counts,
for print-bench's floor to write with libxlsxwriter alone:
    title NAME | width COLUMN WIDTH | merge FIRST_ROW FIRST_COLUMN LAST_ROW LAST_COLUMN |
    cell ROW COLUMN ALIGNMENT TEXT   (ALIGNMENT "-" where none is set)
"""

import os
import statistics
import sys
import time

from openpyxl import Workbook, load_workbook
from openpyxl.styles import Alignment
from openpyxl.utils import column_index_from_string, range_boundaries


def describe(path):
    sheet = load_workbook(path).active
    widths = {letter: dimension.width for letter, dimension in sheet.column_dimensions.items()}
    cells = [
        (cell.row, cell.column, cell.value, cell.alignment.horizontal)
        for row in sheet.iter_rows()
        for cell in row
        if cell.value is not None or cell.alignment.horizontal is not None
    ]
    merges = [str(merged) for merged in sheet.merged_cells.ranges]
    return sheet.title, widths, cells, merges


def write(model, path):
    title, widths, cells, merges = model
    book = Workbook()
    sheet = book.active
    sheet.title = title
    for letter, width in widths.items():
        sheet.column_dimensions[letter].width = width
    for merged in merges:
        sheet.merge_cells(merged)
    for row, column, value, horizontal in cells:
        cell = sheet.cell(row=row, column=column)
        if value is not None:
            cell.value = value
            # A text that looks like a formula stays text, as in ours.
            cell.data_type = "s"
        if horizontal is not None:
            cell.alignment = Alignment(horizontal=horizontal)
    book.save(path)


def print_description(model):
    title, widths, cells, merges = model
    lines = [("title", title)]
    lines += [("width", column_index_from_string(letter) - 1, width)
              for letter, width in widths.items()]
    for merged in merges:
        first_column, first_row, last_column, last_row = range_boundaries(merged)
        lines.append(("merge", first_row - 1, first_column - 1, last_row - 1, last_column - 1))
    lines += [("cell", row - 1, column - 1, horizontal or "-", "" if value is None else value)
              for row, column, value, horizontal in cells]
    for line in lines:
        print("\t".join(map(str, line)))


def main():
    if sys.argv[1] == "describe":
        print_description(describe(sys.argv[2]))
        return
    model_path, out_path, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    model = describe(model_path)
    seconds = []
    for _ in range(count):
        # A new file each time, as for ours.
        if os.path.exists(out_path):
            os.remove(out_path)
        start = time.perf_counter()
        write(model, out_path)
        seconds.append(time.perf_counter() - start)
    print(statistics.median(seconds))


if __name__ == "__main__":
    main()
