"""The web page's figures for scripts/bench, each against its peer measured in the same run, as
tab-separated rows: figure, against, ours, theirs, ratio, target, verdict.

Usage: web_bench.py PAGE NATIVE_SELECT_MICROSECONDS BATCH_PROGRAM BATCH_SAMPLE

Runs alternate between the page and its peer and the medians are compared; the machine is shared.
"""
import gzip
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from page_test import start_browser  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

LOADS = 15
SELECTS = 200
CORE_CALLS = 2000
BATCH_ROWS = 20000
BATCH_RUNS = 3
# The most the page may weigh: its module's WebAssembly alone is 0.36 MB in base64, and the ways
# left to carry it smaller cost the first Select more than they save (docs/performance.md).
RAW_MB = 0.52
EXAMPLE_UNITS = {"p_in_unit": 1, "p_out_unit": 1, "load_unit": 2, "resistance_unit": 1}


def row(figure, against, ours, theirs, unit, target=None):
    ratio = ours / theirs if theirs else float("nan")
    if target is None:
        verdict = "-"
        target_text = "-"
    else:
        limit, on, at_most = target
        value = ratio if on == "ratio" else ours
        verdict = "met" if (value <= limit if at_most else value < limit) else "MISSED"
        target_text = f"{on if on == 'ratio' else 'ours'} {'<=' if at_most else '<'} {limit}"
    print(f"{figure} ({unit})\t{against}\t{ours:.3f}\t{theirs:.3f}\t{ratio:.2f}\t{target_text}\t"
          f"{verdict}")


def wait_ready(browser):
    WebDriverWait(browser, 60).until(
        lambda b: b.execute_script("return document.body.dataset.ready === 'true'"))


BLANK_PAGE = '<!DOCTYPE html><html lang="ru"><meta charset="utf-8"><title>-</title></html>'


def inert_copy(page):
    """The page with none of its scripts run, every one kept as data: the floor Chromium sets for
    this file, reading its characters and building its form, before any code of the page."""
    with open(page, encoding="utf-8") as f:
        text = f.read()
    return re.sub(r"<script(?![^>]*\btype=)", '<script type="text/plain"', text)


def blank_load(browser, blank):
    browser.get("file://" + blank)
    return browser.execute_script(
        "return performance.getEntriesByType('navigation')[0].loadEventEnd")


def load_times(browser, page, blank, inert):
    """The page's load to its ready mark against a blank page's load and the inert page's, the
    three in turns."""
    ours, blanks, inerts = [], [], []
    for _ in range(LOADS):
        blanks.append(blank_load(browser, blank))
        inerts.append(blank_load(browser, inert))
        browser.get("file://" + page)
        wait_ready(browser)
        ours.append(browser.execute_script(
            "return performance.getEntriesByName('elevator-sizer-ready')[0].startTime"))
    return statistics.median(ours), statistics.median(blanks), statistics.median(inerts)


def choice_to_first_rows(browser, table):
    browser.find_element(By.ID, "batch-file").send_keys(table)
    WebDriverWait(browser, 60).until(lambda b: b.execute_script(
        "return performance.getEntriesByName('batch-reading').length > 0"))
    return browser.execute_script(
        "return performance.measure('first', 'batch-start', 'batch-reading').duration")


def first_table_times(browser, page, table):
    """A table chosen as soon as the page has loaded, before its module is compiled, and once the
    page is idle with the module started: from the choice to the first rows read."""
    at_once, idle = [], []
    for _ in range(LOADS):
        browser.get("file://" + page)
        at_once.append(choice_to_first_rows(browser, table))
        browser.get("file://" + page)
        WebDriverWait(browser, 60).until(lambda b: b.execute_script(
            "return document.getElementById('accepted-names').children.length > 0"))
        idle.append(choice_to_first_rows(browser, table))
    return statistics.median(at_once), statistics.median(idle)


def select_times(browser, page):
    browser.get("file://" + page)
    wait_ready(browser)
    for name, position in EXAMPLE_UNITS.items():
        browser.execute_script("arguments[0].selectedIndex = arguments[1]",
                               browser.find_element(By.NAME, name), position)
    whole = browser.execute_script(f"""
        const button = document.getElementById('select');
        const times = [];
        for (let i = 0; i < {SELECTS}; ++i) {{
          const start = performance.now();
          button.click();
          times.push(performance.now() - start);
        }}
        times.sort((a, b) => a - b);
        return times[times.length >> 1];""")
    core = browser.execute_async_script(f"""
        const done = arguments[arguments.length - 1];
        compileCore().then(instantiateCore).then(core => {{
          const inputs = {{texts: ['4', '3,8', '115', '70', '0,08', '1'], units: [1, 1, 2, 1],
                           decimal: 44, thousands: 160}};
          const rounds = [];
          for (let r = 0; r < 9; ++r) {{
            const start = performance.now();
            for (let i = 0; i < {CORE_CALLS}; ++i) core.size(inputs);
            rounds.push((performance.now() - start) / {CORE_CALLS});
          }}
          rounds.sort((a, b) => a - b);
          done(rounds[4]);
        }});""")
    return whole, core


def big_table(sample, folder):
    with open(sample, "rb") as f:
        lines = f.read().splitlines(keepends=True)
    header, body = lines[0], lines[1:]
    path = os.path.join(folder, "district.csv")
    with open(path, "wb") as out:
        out.write(header)
        for i in range(BATCH_ROWS):
            out.write(body[i % len(body)])
    return path


def batch_times(browser, page, program, table, folder):
    ours, theirs = [], []
    for _ in range(BATCH_RUNS):
        browser.get("file://" + page)
        wait_ready(browser)
        browser.find_element(By.ID, "batch-file").send_keys(table)
        WebDriverWait(browser, 300).until(
            lambda b: b.find_element(By.ID, "batch-csv").is_displayed())
        ours.append(browser.execute_script(
            "return performance.measure('batch', 'batch-start', 'batch-end').duration") / 1000)
        start = time.perf_counter()
        subprocess.run([program, "-q", table], stdout=subprocess.DEVNULL, check=False)
        subprocess.run([program, "-q", "--force", table, "-o", os.path.join(folder, "d.xlsx")],
                       check=False)
        theirs.append(time.perf_counter() - start)
    return BATCH_ROWS / statistics.median(ours), BATCH_ROWS / statistics.median(theirs)


def main():
    page, native_select_us, program, sample = sys.argv[1:5]
    page = os.path.abspath(page)
    with tempfile.TemporaryDirectory() as folder:
        blank = os.path.join(folder, "blank.html")
        with open(blank, "w", encoding="utf-8") as f:
            f.write(BLANK_PAGE)
        inert = os.path.join(folder, "inert.html")
        with open(inert, "w", encoding="utf-8") as f:
            f.write(inert_copy(page))
        table = big_table(sample, folder)
        browser = start_browser("ru-RU", folder)
        try:
            ready, blank_ms, inert_ms = load_times(browser, page, blank, inert)
            at_once, idle = first_table_times(browser, page, os.path.abspath(sample))
            whole, core = select_times(browser, page)
            page_rows, cli_rows = batch_times(browser, page, program, table, folder)
        finally:
            browser.quit()
    native_ms = float(native_select_us) / 1000
    row("Web page: load to first Select possible", "a blank page in the same browser", ready,
        blank_ms, "ms")
    row("Web page: load to first Select possible", "the page with no script run, same browser",
        ready, inert_ms, "ms")
    # Twice a blank page's load, with what Chromium takes for this file before any of its code
    # runs taken out: the page's own work may take as long as a blank page's load.
    row("Web page: load to first Select possible, beyond the page with no script run",
        "a blank page's load", ready - inert_ms, blank_ms, "ms", (1, "ratio", True))
    row("Web page: a table chosen at once, choice to its first rows read",
        "the same, chosen once the page is idle", at_once, idle, "ms")
    row("Web page: one Select, click to lines shown", "the native core's sizing", whole, native_ms,
        "ms", (5, "value", False))
    row("Web page: the core's sizing alone", "the native core's sizing", core, native_ms, "ms")
    row(f"Web page: batch of {BATCH_ROWS} rows, CSV and workbook", "elevator-sizer-batch, CSV then "
        "workbook", page_rows, cli_rows, "rows/s")
    raw = os.path.getsize(page)
    with open(page, "rb") as f:
        packed = len(gzip.compress(f.read(), 9))
    row("Web page: file size, raw", f"{RAW_MB} MB", raw / 1e6, RAW_MB, "MB",
        (RAW_MB, "value", True))
    row("Web page: file size, gzipped", "the raw file", packed / 1e6, raw / 1e6, "MB")


if __name__ == "__main__":
    main()
