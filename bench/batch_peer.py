"""The peer of the batch program: the same job as a user would script it in Python, with the csv
module and openpyxl's write-only mode.

Usage: batch_peer.py INPUT.csv OUTPUT.xlsx|OUTPUT.csv
Reads the table (';' separated, decimal commas, as the benchmark's tables are), sizes each row with
the same checks, formulas, catalogue and design checks in Python's doubles, and writes every input
column and the same result columns: a workbook with a bold, frozen header row and an autofilter,
inputs as text and figures as numbers shown with two decimals, or CSV. Prints the seconds of the
job, from opening the input to the output saved; the interpreter's start and the imports are not
counted.
"""

import csv
import math
import sys
import time

from openpyxl import Workbook
from openpyxl.cell import WriteOnlyCell
from openpyxl.styles import Font
from openpyxl.utils import get_column_letter

RESULTS = ["status", "flow_t_h", "mixing", "head_m", "throat_mm", "nozzle_mm", "size",
           "required_head_m", "warnings"]
FIGURES = {1, 2, 3, 4, 5, 7}

PRESSURE = {"Бар": (10.197448, 16.0), "МПа": (101.974477, 1.6), "кг/см2": (10.00028, 16.0),
            "кгс/см2": (10.00028, 16.0)}
HEAT_LOAD = {"МВт": 0.859845, "Гкал/час": 1.0}
RESISTANCE = {"м в.стб."}
CATALOGUE = [("ЭН-00", 15.0), ("ЭН-01", 20.0), ("ЭН-02", 25.0), ("ЭН-03", 30.0),
             ("ЭН-04", 35.0), ("ЭН-05", 47.0), ("ЭН-06", 59.0)]
MIXED = 95.0

NO_RESISTANCE_UNIT = "Выберите величну сопротивления системы"
NO_PRESSURE_UNIT = "Выберите величну измерения давления"
NO_LOAD_UNIT = "Выберите величну измерения нагрузки"
NOT_A_NUMBER = "Неправильный ввод данных. Дробные числа вводятся через запятую!!!"
SCHEDULE = "Неправильный температурный график"
LOAD = "Неправильная тепловая нагрузка"
RESISTANCE_VALUE = "Неправильное сопротивление системы"
PRESSURE_VALUE = "Неправильное давление"


def number(text):
    if " " in text or "." in text:
        raise ValueError(text)
    value = float(text.replace(",", "."))
    if not math.isfinite(value):
        raise ValueError(text)
    return value


def fixed2(value):
    return f"{value:.2f}".replace(".", ",")


def warnings(head, required, mixing, throat, nozzle, inlet, unit, supply):
    found = []
    if head < required:
        found.append(f"Располагаемого перепада недостаточно: {fixed2(head)} м при необходимых "
                     f"{fixed2(required)} м")
    if throat > CATALOGUE[-1][1]:
        found.append(f"Горловина {fixed2(throat)} мм больше, чем у самого крупного элеватора "
                     f"{CATALOGUE[-1][0]} ({fixed2(CATALOGUE[-1][1])} мм)")
    if nozzle < 3:
        found.append(f"Сопло {fixed2(nozzle)} мм меньше 3 мм")
    if nozzle >= throat:
        found.append(f"Сопло {fixed2(nozzle)} мм не меньше горловины {fixed2(throat)} мм")
    limit = PRESSURE[unit][1]
    if inlet > limit:
        found.append(f"Давление на входе {fixed2(inlet)} {unit} выше допустимого для элеватора "
                     f"{fixed2(limit)} {unit}")
    if supply > 150:
        found.append(f"Температура сетевой воды {fixed2(supply)} °C выше допустимой для элеватора "
                     f"150,00 °C")
    if throat < CATALOGUE[0][1]:
        found.append(f"Горловина {fixed2(throat)} мм меньше, чем у самого малого элеватора "
                     f"{CATALOGUE[0][0]} ({fixed2(CATALOGUE[0][1])} мм)")
    if mixing == 0:
        found.append(f"Коэффициент смешения {fixed2(mixing)}: при температуре сетевой воды "
                     f"{fixed2(supply)} °C подмешивание не требуется")
    return "; ".join(found)


def size(row, at):
    """The result cells of one row: status, five figures, size, required head, warnings."""
    cells = [None] * len(RESULTS)
    p_in, p_in_unit, p_out, p_out_unit, t_supply, t_return, load, load_unit, resistance, \
        resistance_unit = (row[at[name]] for name in (
            "p_in", "p_in_unit", "p_out", "p_out_unit", "t_supply", "t_return", "load",
            "load_unit", "resistance", "resistance_unit"))
    if resistance_unit not in RESISTANCE:
        cells[0] = NO_RESISTANCE_UNIT
    elif p_in_unit not in PRESSURE or p_out_unit not in PRESSURE:
        cells[0] = NO_PRESSURE_UNIT
    elif load_unit not in HEAT_LOAD:
        cells[0] = NO_LOAD_UNIT
    if cells[0]:
        return cells
    try:
        drop, heat, high, low, outlet, inlet = (number(text) for text in (
            resistance, load, t_supply, t_return, p_out, p_in))
    except ValueError:
        cells[0] = NOT_A_NUMBER
        return cells
    if high < MIXED or high < low or not low < MIXED or low < 0:
        cells[0] = SCHEDULE
    elif heat < 0:
        cells[0] = LOAD
    elif not 0 < drop:
        cells[0] = RESISTANCE_VALUE
    if cells[0]:
        return cells
    flow = heat * HEAT_LOAD[load_unit] * 1000 / (high - low)
    mixing = (high - MIXED) / (MIXED - low)
    head = inlet * PRESSURE[p_in_unit][0] - outlet * PRESSURE[p_out_unit][0]
    cells[1:4] = flow, mixing, head
    if not outlet * PRESSURE[p_out_unit][0] < inlet * PRESSURE[p_in_unit][0]:
        cells[0] = PRESSURE_VALUE
        return cells
    throat = 8.5 * math.sqrt((mixing + 1) * flow * math.sqrt(1 / drop))
    nozzle = 9.6 * math.sqrt(flow / math.sqrt(head))
    fitting = sum(1 for _, bore in CATALOGUE if bore <= throat)
    required = 1.4 * drop * (1 + mixing) ** 2
    cells[0] = "ok"
    cells[4:9] = (throat, nozzle, CATALOGUE[fitting - 1][0] if fitting else "", required,
                  warnings(head, required, mixing, throat, nozzle, inlet, p_in_unit,
                           high))
    return cells


def columns(header):
    at = {name.lower(): index for index, name in enumerate(header)}
    return at


def write_workbook(rows, header, at, path):
    book = Workbook(write_only=True)
    sheet = book.create_sheet("Подстанции")
    names = header + RESULTS
    # Write-only sheets take their widths before the rows: the names' lengths are all it knows.
    for index, name in enumerate(names, start=1):
        sheet.column_dimensions[get_column_letter(index)].width = max(len(name) + 2, 10)
    sheet.freeze_panes = "A2"
    bold = Font(bold=True)
    heading = []
    for name in names:
        cell = WriteOnlyCell(sheet, value=name)
        cell.font = bold
        heading.append(cell)
    sheet.append(heading)
    count = 0
    for row in rows:
        # Plain strings stay text: openpyxl infers no numbers from them.
        values = [text or None for text in row]
        for index, value in enumerate(size(row, at)):
            if index in FIGURES and value is not None:
                cell = WriteOnlyCell(sheet, value=value)
                cell.number_format = "0.00"
                values.append(cell)
            else:
                values.append(value or None)
        sheet.append(values)
        count += 1
    sheet.auto_filter.ref = f"A1:{get_column_letter(len(names))}{count + 1}"
    book.save(path)


def write_csv(rows, header, at, path):
    with open(path, "w", encoding="utf-8", newline="") as out:
        writer = csv.writer(out, delimiter=";", lineterminator="\n")
        writer.writerow(header + RESULTS)
        for row in rows:
            cells = size(row, at)
            writer.writerow(row + [fixed2(value) if index in FIGURES and value is not None
                                   else value or "" for index, value in enumerate(cells)])


def main():
    input_path, output_path = sys.argv[1], sys.argv[2]
    start = time.perf_counter()
    with open(input_path, encoding="utf-8-sig", newline="") as table:
        rows = csv.reader(table, delimiter=";")
        header = next(rows)
        at = columns(header)
        write = write_workbook if output_path.endswith(".xlsx") else write_csv
        write(rows, header, at, output_path)
    print(time.perf_counter() - start)


if __name__ == "__main__":
    main()
