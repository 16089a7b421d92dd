"""The batch's workbook of a 60-row district as LibreOffice prints it: the table and the fitters'
list each one page wide on landscape A4, every page with its header row, every row on a page.

Usage: printed_lists_test.py BATCH_PROGRAM
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

import openpyxl

import printed_pdf

HEADER = ("Наименование;Адрес;Давление на входе;Единица давления на входе;Давление на выходе;"
          "Единица давления на выходе;Температура в подающем;Температура в обратном;"
          "Тепловая нагрузка;Единица нагрузки;Сопротивление;Единица сопротивления")
# The district's buildings, each of the sample's kinds several times over.
KINDS = ["6;кг/см2;4;кгс/см2;130;70;1;Гкал/час;1,5;м в.стб.",
         "5,5;Бар;4;Бар;130;70;0,35;Гкал/час;1,2;м в.стб.",
         "10;кг/см2;4;кгс/см2;150;70;0,35;Гкал/час;1,5;м в.стб.",
         "4;Бар;3,8;Бар;115;70;0,08;Гкал/час;1;м в.стб.",
         "4;Бар;4;Бар;115;70;0,08;Гкал/час;1;м в.стб."]
ROWS = 60
LIST_TITLE = "Ведомость сопел и шайб"
# Titles of a word, which wrapping does not split.
LIST_HEADER = ["№", "Наименование", "Адрес", "Статус"]
TABLE_HEADER = ["Наименование", "Адрес", "Статус", "Типоразмер", "Замечания"]


def name(number):
    return f"Корпус {number:02}"


class PrintedLists(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        folder = pathlib.Path(cls.folder.name)
        rows = [f"{name(n)};ул. Садовая, д. {n};{KINDS[n % len(KINDS)]}" for n in range(1, ROWS + 1)]
        (folder / "district.csv").write_text("\n".join([HEADER, *rows]) + "\n", encoding="utf-8")
        subprocess.run([PROGRAM, "-q", str(folder / "district.csv"), "-o",
                        str(folder / "district.xlsx"), "--sheets", str(folder / "sheets.xlsx")],
                       check=False, capture_output=True, timeout=60)
        pages = cls.printed_pages(folder / "district.xlsx")
        # The list's pages carry its title in their header; the table's come before them.
        cls.lists = [text for text in pages if LIST_TITLE in text]
        cls.tables = [text for text in pages if LIST_TITLE not in text]
        cls.sheets = cls.printed_pages(folder / "sheets.xlsx")
        cls.sheet_names = openpyxl.load_workbook(folder / "sheets.xlsx", read_only=True).sheetnames

    @classmethod
    def printed_pages(cls, workbook):
        pdf = printed_pdf.printed(workbook, cls.folder.name)
        return [printed_pdf.page_text(pdf, page) for page in range(1, printed_pdf.page_count(pdf) + 1)]

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_every_page_of_the_fitters_list_carries_its_header_row(self):
        self.assertGreater(len(self.lists), 1, "60 rows take more than one page")
        for number, text in enumerate(self.lists, 1):
            with self.subTest(page=number):
                for title in LIST_HEADER:
                    self.assertIn(title, text)

    def test_every_page_of_the_table_carries_its_header_row(self):
        self.assertTrue(self.tables)
        for number, text in enumerate(self.tables, 1):
            with self.subTest(page=number):
                for title in TABLE_HEADER:
                    self.assertIn(title, text)

    def test_every_row_is_printed_once_on_each_and_one_page_wide(self):
        for pages in (self.lists, self.tables):
            printed = [n for n in range(1, ROWS + 1) for text in pages if name(n) in text]
            self.assertEqual(printed, list(range(1, ROWS + 1)),
                             "each row once: nothing cut off to a page across")


    def test_the_sheets_workbook_prints_the_list_then_a_page_for_each_building(self):
        buildings = self.sheet_names[1:]
        self.assertEqual(self.sheet_names[0], "Ведомость")
        self.assertGreater(len(buildings), ROWS // 2)
        listed = [text for text in self.sheets if LIST_TITLE in text]
        self.assertEqual(len(listed), len(self.lists), "the same list as the table's workbook")
        pages = self.sheets[len(listed):]
        self.assertEqual(len(pages), len(buildings), "one page for each building's sheet")
        for name, text in zip(buildings, pages):
            with self.subTest(building=name):
                self.assertIn(f"Объект: {name}", text)
                self.assertTrue(text.endswith("Выполнил: Проверил: Дата:"), text[-60:])


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
