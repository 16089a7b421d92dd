"""The page's batch on its pool of workers, in Debian's headless Chromium, judged against the batch
program built from the same sources.

Usage: batch_pool_test.py PAGE --batch PROGRAM --batch-sample CSV --corpus FOLDER [unittest options]
"""
import argparse
import base64
import datetime
import glob
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

import openpyxl

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "batch"))
import page_test  # noqa: E402
import program_test  # noqa: E402

ARGS = None
# The bytes before the table in a fuzz input: the decimal separator's and the piece size's.
FUZZ_PREFIX = 2
# The program's statuses for a table it wrote whole: every row sized, or some refused.
WRITTEN = (0, 3)


def repeated_sample(sample, folder, rows):
    """The sample district's rows over and over under its header."""
    with open(sample, "rb") as f:
        header, *body = f.read().splitlines(keepends=True)
    path = os.path.join(folder, f"district-{rows}.csv")
    with open(path, "wb") as out:
        out.write(header)
        whole, rest = divmod(rows, len(body))
        out.write(b"".join(body) * whole + b"".join(body[:rest]))
    return path


def workbooks(sample, folder):
    """The workbooks the program's own tests read, and broken ones: name and path."""
    def saved(name, rows, second=("Итоги", [["Итого", 4]]), formula_results=None):
        book = openpyxl.Workbook()
        for row in rows:
            book.active.append(row)
        title, second_rows = second
        sheet = book.create_sheet(title)
        for row in second_rows:
            sheet.append(row)
        path = os.path.join(folder, name)
        book.save(path)
        if formula_results:
            program_test.cache_formula_results(path, formula_results)
        return path

    header = program_test.HEADER.split(";") + ["Обследован"]
    # Formulas with their values last calculated, a date, an error, a truth value, empty rows,
    # and a second sheet that is not read.
    mixed = saved("mixed.xlsx", [
        header,
        ["Дом 1", 4, "Бар", 3.8, "Бар", 115, 70, "=0.04*2", "Гкал/час", 1,
         datetime.date(2024, 3, 1)],
        [],
        ["Дом 2", 6, "кг/см2", 4, "кгс/см2", 130, 70, "#DIV/0!", "Гкал/час", 1.5],
        ["Дом 3", 6, "кг/см2", 4, "кгс/см2", 130, True, 1, "Гкал/час", 1.5],
        [],
        ["Дом 4", 6, "кг/см2", 4, "кгс/см2", 130, 70, 1, "Гкал/час", "=3/2",
         datetime.datetime(2024, 3, 1, 14, 30)],
    ], formula_results={"H2": "0.08", "J7": "1.5"})
    # The table on the second sheet: the first, which the page reads, has no such columns.
    summary_first = saved("summary-first.xlsx", [["Итого", 3]],
                          second=("Подстанции", program_test.sheet_rows(sample)))
    not_a_workbook = os.path.join(folder, "not-a-workbook.xlsx")
    with zipfile.ZipFile(not_a_workbook, "w") as archive:
        archive.writestr("readme.txt", "no sheets here")
    truncated = os.path.join(folder, "truncated.xlsx")
    with open(mixed, "rb") as whole, open(truncated, "wb") as out:
        out.write(whole.read()[:-100])
    # Long enough to be read in many steps, held back while the writing catches up.
    long = saved("district-20000.xlsx",
                 program_test.sheet_rows(repeated_sample(sample, folder, 20000)))
    # The trial's district kept in a spreadsheet: a title above the header, figures as numbers.
    with open(program_test.DISTRICT, encoding="utf-8") as file:
        district = program_test.saved_workbook(os.path.join(folder, "district-20.xlsx"),
                                               file.read())
    return [saved("openpyxl.xlsx", program_test.sheet_rows(sample)), long,
            program_test.LIBREOFFICE_SAMPLE, mixed, summary_first, not_a_workbook, truncated,
            district]


class PageBatch(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="page-batch-")
        cls.browser = page_test.start_browser("ru-RU", cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def setUp(self):
        self.browser.get("file://" + os.path.abspath(ARGS.page))
        WebDriverWait(self.browser, 30).until(
            lambda b: b.execute_script("return document.body.dataset.ready === 'true'"))

    def summary(self):
        return self.browser.find_element(By.ID, "batch-summary").text

    def offered(self):
        return [self.browser.find_element(By.ID, link).is_displayed()
                for link in ("batch-csv", "batch-xlsx")]

    def choose(self, path):
        self.browser.find_element(By.ID, "batch-file").send_keys(os.path.abspath(path))

    def run_to_end(self, path, seconds=120):
        """The summary once the run has ended, well or not."""
        self.choose(path)
        WebDriverWait(self.browser, seconds).until(
            lambda b: any(self.offered()) or not self.summary().startswith("Подбор:"))
        return self.summary()

    def blob_bytes(self, link):
        return page_test.Page.blob_bytes(self, link)

    def test_outputs_equal_the_program_on_the_sample_a_long_table_and_the_fuzz_tables(self):
        tables = [ARGS.batch_sample, repeated_sample(ARGS.batch_sample, self.folder, 20000),
                  program_test.DISTRICT]
        for name in sorted(glob.glob(os.path.join(ARGS.corpus, "*"))):
            with open(name, "rb") as f:
                table = f.read()[FUZZ_PREFIX:]
            path = os.path.join(self.folder, os.path.basename(name) + ".csv")
            with open(path, "wb") as out:
                out.write(table)
            tables.append(path)
        self.assert_page_writes_what_the_program_writes(tables)

    def test_workbooks_give_what_the_program_gives(self):
        self.assert_page_writes_what_the_program_writes(workbooks(ARGS.batch_sample, self.folder))

    def assert_page_writes_what_the_program_writes(self, tables):
        """CSV byte for byte and the workbook cell for cell, or, for a table the program refuses,
        an error and nothing offered."""
        for table in tables:
            with self.subTest(table=os.path.basename(table)):
                self.setUp()
                summary = self.run_to_end(table)
                program = subprocess.run([ARGS.batch, table], capture_output=True)
                if program.returncode not in WRITTEN:
                    self.assertTrue(summary.startswith("Ошибка в таблице"), summary)
                    self.assertEqual(self.offered(), [False, False])
                    continue
                self.assertEqual(self.blob_bytes("batch-csv"), program.stdout)
                workbook = os.path.join(self.folder, "program.xlsx")
                subprocess.run([ARGS.batch, "--force", table, "-o", workbook], capture_output=True)
                ours = os.path.join(self.folder, "page.xlsx")
                with open(ours, "wb") as out:
                    out.write(self.blob_bytes("batch-xlsx"))
                self.assertEqual(page_test.Page.batch_cells(ours),
                                 page_test.Page.batch_cells(workbook))

    def test_a_table_chosen_before_the_module_is_compiled_waits_for_it(self):
        # The page's module is held back until the table is chosen.
        held = self.browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": """
                const compile = WebAssembly.compileStreaming;
                WebAssembly.compileStreaming = (...args) => new Promise((resolve) => {
                  window.releaseModule = () => resolve(compile(...args));
                });"""})
        try:
            self.browser.get("file://" + os.path.abspath(ARGS.page))
            WebDriverWait(self.browser, 30).until(
                lambda b: b.execute_script("return window.releaseModule !== undefined"))
            self.choose(ARGS.batch_sample)
            # Waiting, the progress moves to and fro: it has no value yet.
            self.assertEqual(self.browser.execute_script(
                "return document.getElementById('batch-progress').position"), -1)
            self.assertTrue(self.summary().startswith("Подбор:"), self.summary())
            self.assertFalse(any(self.offered()))
            self.browser.execute_script("window.releaseModule()")
            WebDriverWait(self.browser, 60).until(lambda b: any(self.offered()))
            program = subprocess.run([ARGS.batch, ARGS.batch_sample], capture_output=True)
            self.assertEqual(self.blob_bytes("batch-csv"), program.stdout)
        finally:
            self.browser.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", held)

    def test_stop_ends_a_million_row_run_and_offers_nothing(self):
        table = repeated_sample(ARGS.batch_sample, self.folder, 1_000_000)
        self.choose(table)
        progress = self.browser.find_element(By.ID, "batch-progress")
        WebDriverWait(self.browser, 60).until(
            lambda b: float(progress.get_attribute("value")) > 0)
        self.browser.find_element(By.ID, "batch-stop").click()
        # Stopping ends every worker at once: the page says so within a second, and the run's
        # progress never moves again.
        WebDriverWait(self.browser, 1).until(lambda b: "остановлен" in self.summary())
        stopped_at = progress.get_attribute("value")
        self.assertEqual(self.browser.execute_script(
            "return new Promise(done => setTimeout(() => done("
            "document.getElementById('batch-progress').value), 2000))"), float(stopped_at))
        self.assertEqual(self.offered(), [False, False])
        self.assertFalse(self.browser.find_element(By.ID, "batch-stop").is_displayed())

    def test_a_worker_that_throws_shows_the_error_and_the_page_stays_usable(self):
        worker = self.browser.find_element(By.ID, "batch-worker")
        script = worker.get_attribute("textContent")
        self.browser.execute_script(
            "arguments[0].textContent = arguments[1] + '\\nthrow new Error(\"сбой\");'",
            worker, script)
        summary = self.run_to_end(ARGS.batch_sample, 30)
        self.assertTrue(summary.startswith("Подбор прерван:"), summary)
        self.assertEqual(self.offered(), [False, False])
        self.browser.execute_script("arguments[0].textContent = arguments[1]", worker, script)
        self.assertTrue(self.run_to_end(ARGS.batch_sample).startswith("Строк:"))
        self.assertEqual(self.offered(), [True, True])


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("--batch", required=True)
    parser.add_argument("--batch-sample", required=True)
    parser.add_argument("--corpus", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], "-v"] + rest)


if __name__ == "__main__":
    main()
