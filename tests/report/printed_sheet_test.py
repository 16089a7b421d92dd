"""A building's calculation sheet as LibreOffice prints it: one A4 page, every text of the sheet
whole on it (the check that the elevator mixes too little, the longest text, wrapped, not cut),
and the signature block.

Usage: printed_sheet_test.py REPORT_SAMPLE
"""
import subprocess
import sys
import tempfile
import unittest

import openpyxl

import printed_pdf

# A shopping centre whose throat is above the largest size: ЭН-06 mixes less than designed, and
# every design check but one fails, the longest texts a sheet carries among them.
SHOPPING_CENTRE = ["7", "4,5", "150", "70", "2,5", "2", "Бар", "Бар", "Гкал/час", "м в.стб."]
LONGEST_WARNING = ("Элеватор ЭН-06 с горловиной 59,00 мм подмешивает меньше расчетного: "
                   "после него 106,44 °C вместо 95,00 °C")
SIGNATURE = ["Выполнил:", "Проверил:", "Дата:"]


class PrintedSheetTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.workbook = subprocess.run([SAMPLE, cls.folder.name, *SHOPPING_CENTRE], check=True,
                                      capture_output=True, text=True).stdout.strip()
        cls.pdf = printed_pdf.printed(cls.workbook, cls.folder.name)
        cls.text = printed_pdf.page_text(cls.pdf)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_one_page(self):
        self.assertEqual(printed_pdf.page_count(self.pdf), 1)

    def test_every_text_of_the_sheet_is_printed_whole(self):
        sheet = openpyxl.load_workbook(self.workbook).active
        texts = [cell.value for row in sheet.iter_rows() for cell in row if cell.value]
        self.assertEqual(max(texts, key=len), LONGEST_WARNING)
        for text in texts:
            with self.subTest(text=text):
                self.assertIn(" ".join(text.split()), self.text)

    def test_signature_block_ends_the_page(self):
        at = [self.text.find(label) for label in SIGNATURE]
        self.assertNotIn(-1, at)
        self.assertEqual(at, sorted(at))
        self.assertTrue(self.text.endswith(SIGNATURE[-1]), self.text[-80:])

    def test_page_setup_is_a4_portrait_on_one_page_with_a_binder_margin(self):
        sheet = openpyxl.load_workbook(self.workbook).active
        self.assertEqual(int(sheet.page_setup.paperSize), int(sheet.PAPERSIZE_A4))
        self.assertEqual(sheet.page_setup.orientation, "portrait")
        self.assertTrue(sheet.sheet_properties.pageSetUpPr.fitToPage)
        # A fit of 1 is the format's default, which a writer may leave out.
        fit = (sheet.page_setup.fitToWidth or 1, sheet.page_setup.fitToHeight or 1)
        self.assertEqual(fit, (1, 1))
        self.assertGreater(sheet.page_margins.left, sheet.page_margins.right)
        self.assertEqual(sheet.print_area, [f"$A$1:$C${sheet.max_row}"])


if __name__ == "__main__":
    SAMPLE = sys.argv.pop(1)
    unittest.main()
