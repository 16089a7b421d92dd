"""The page's batch on long tables against the batch program in the same run: rows per second
(the page writing CSV and workbook at once, the program CSV then workbook), the processor time
each spends per row, and the browser's peak memory during the page's run, as tab-separated rows
like web_bench.py's. The same table as an .xlsx workbook is then read by the page, against the
page's run on the CSV.

Usage: web_batch_bench.py PAGE BATCH_PROGRAM BATCH_SAMPLE [ROWS...]   (default 100000 1000000)

Memory is the proportional set size (PSS) of every process of the browser, summed, sampled ten
times a second. The machine is shared: the rows per second follow its load, the processor time
per row much less, so both are given.
"""
import os
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "..", "tests", "web")]
from page_test import start_browser  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402
from batch_pool_test import repeated_sample  # noqa: E402
from program_test import sheet_row  # noqa: E402
import openpyxl  # noqa: E402
from web_bench import row, wait_ready  # noqa: E402

SAMPLE_SECONDS = 0.1


def descendants(pid):
    children = []
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return []  # ended while being looked at
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/children") as f:
                children += [int(child) for child in f.read().split()]
        except OSError:
            pass
    return children + [grandchild for child in children for grandchild in descendants(child)]


def pss_kib(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            return next(int(line.split()[1]) for line in f if line.startswith("Pss:"))
    except (OSError, StopIteration):
        return 0


class PeakMemory:
    """The browser's summed PSS, sampled until stopped; the peak in MB."""

    def __init__(self, driver_pid):
        self.driver_pid = driver_pid
        self.peak = 0
        self.running = True
        self.thread = threading.Thread(target=self.sample)
        self.thread.start()

    def sample(self):
        while self.running:
            total = sum(pss_kib(pid) for pid in descendants(self.driver_pid))
            self.peak = max(self.peak, total)
            time.sleep(SAMPLE_SECONDS)

    def stop(self):
        self.running = False
        self.thread.join()
        return self.peak / 1024


def cpu_seconds(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except OSError:
        return 0


def browser_cpu_seconds(driver_pid):
    return sum(cpu_seconds(pid) for pid in descendants(driver_pid))


def children_cpu_seconds():
    times = os.times()
    return times.children_user + times.children_system


def page_run(browser, page, table):
    browser.get("file://" + page)
    wait_ready(browser)
    driver_pid = browser.service.process.pid
    memory = PeakMemory(driver_pid)
    cpu = browser_cpu_seconds(driver_pid)
    browser.find_element(By.ID, "batch-file").send_keys(table)
    WebDriverWait(browser, 3600, poll_frequency=1).until(
        lambda b: b.find_element(By.ID, "batch-csv").is_displayed()
        or "Подбор:" not in b.find_element(By.ID, "batch-summary").text)
    cpu = browser_cpu_seconds(driver_pid) - cpu
    peak = memory.stop()
    summary = browser.find_element(By.ID, "batch-summary").text
    seconds = browser.execute_script(
        "return performance.measure('batch', 'batch-start', 'batch-end').duration") / 1000
    return seconds, cpu, peak, summary


def program_run(program, table, folder):
    start = time.perf_counter()
    cpu = children_cpu_seconds()
    subprocess.run([program, "-q", table], stdout=subprocess.DEVNULL, check=False)
    subprocess.run([program, "-q", "--force", table, "-o", os.path.join(folder, "d.xlsx")],
                   check=False)
    return time.perf_counter() - start, children_cpu_seconds() - cpu


def workbook_of(table):
    """The CSV table as a workbook's one sheet, written row by row."""
    book = openpyxl.Workbook(write_only=True)
    sheet = book.create_sheet()
    with open(table, encoding="utf-8") as lines:
        for line in lines:
            sheet.append(sheet_row(line))
    path = table[:-len(".csv")] + ".xlsx"
    book.save(path)
    return path


def main():
    page, program, sample = sys.argv[1:4]
    counts = [int(count) for count in sys.argv[4:]] or [100_000, 1_000_000]
    page = os.path.abspath(page)
    with tempfile.TemporaryDirectory() as folder:
        browser = start_browser("ru-RU", folder)
        try:
            for rows in counts:
                table = repeated_sample(sample, folder, rows)
                seconds, cpu, peak, summary = page_run(browser, page, table)
                theirs, their_cpu = program_run(program, table, folder)
                print(f"# {rows} rows: {summary}", file=sys.stderr)
                row(f"Web page: batch of {rows} rows, CSV and workbook",
                    "elevator-sizer-batch, CSV then workbook", rows / seconds, rows / theirs,
                    "rows/s")
                row(f"Web page: processor time per row, batch of {rows} rows",
                    "elevator-sizer-batch, CSV then workbook", cpu / rows * 1e6,
                    their_cpu / rows * 1e6, "µs")
                row(f"Web page: browser's peak memory, batch of {rows} rows", "-", peak, 0, "MB")
                workbook = workbook_of(table)
                from_sheet, _, peak, summary = page_run(browser, page, workbook)
                print(f"# {rows} rows from .xlsx: {summary}", file=sys.stderr)
                row(f"Web page: batch of {rows} rows from .xlsx", "the page's from CSV",
                    rows / from_sheet, rows / seconds, "rows/s")
                row(f"Web page: browser's peak memory, batch of {rows} rows from .xlsx", "-",
                    peak, 0, "MB")
                os.unlink(table)
                os.unlink(workbook)
        finally:
            browser.quit()


if __name__ == "__main__":
    main()
