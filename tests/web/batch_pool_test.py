"""The page's batch on its pool of workers, in Debian's headless Chromium, judged against the batch
program built from the same sources.

Usage: batch_pool_test.py PAGE --batch PROGRAM --batch-sample CSV --corpus FOLDER [unittest options]
"""
import argparse
import base64
import glob
import os
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_test  # noqa: E402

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
        tables = [ARGS.batch_sample, repeated_sample(ARGS.batch_sample, self.folder, 20000)]
        for name in sorted(glob.glob(os.path.join(ARGS.corpus, "*"))):
            with open(name, "rb") as f:
                table = f.read()[FUZZ_PREFIX:]
            path = os.path.join(self.folder, os.path.basename(name) + ".csv")
            with open(path, "wb") as out:
                out.write(table)
            tables.append(path)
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
