"""What the page shows of a batch beside its files, in Debian's headless Chromium under ru-RU: the
table of the rows, its filter and sorting, a refused row's reason, the list of the columns a table
may have, and the page's Russian messages for tables it cannot read. The batch program built from
the same sources is the judge of every row and every list.

Usage: batch_results_test.py PAGE --batch PROGRAM --batch-sample CSV [unittest options]
"""
import argparse
import csv
import io
import os
import re
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_test  # noqa: E402
from batch_pool_test import repeated_sample  # noqa: E402

ARGS = None
MOST_SHOWN = 1000
FILTERS = {"all": "все", "refused": "не подобраны", "failed": "не проходят проверку"}
STATUS_WORDS = {"passed": "подобран", "failed": "не проходит проверку"}
# The program's columns the table shows, after the row's line: the size to install and its nozzle
# to bore, never the verdict's size beside another size's nozzle.
SHOWN = ["name", "status", "install_size", "install_nozzle_mm", "warnings"]
NOZZLE_TO_BORE = "К установке: диаметр сопла к расточке, мм"
# The program's own environment for its Russian messages.
RUSSIAN = {"LANGUAGE": "ru", "LC_ALL": "ru_RU.UTF-8"}


def program_rows(table):
    """The program's output rows of a table, each with its line and its kind, in input order."""
    output = subprocess.run([ARGS.batch, table], capture_output=True).stdout.decode("utf-8-sig")
    rows = []
    for line, row in enumerate(csv.DictReader(io.StringIO(output), delimiter=";"), start=2):
        if row["status"] not in ("ok", "checks_failed"):
            kind = "refused"
        else:
            kind = "failed" if row["warnings"] else "passed"
        rows.append({"line": line, "kind": kind, **row})
    return rows


def as_shown(row):
    """A program's row as the page's table shows it."""
    cells = [str(row["line"])] + [row[name] for name in SHOWN]
    cells[2] = STATUS_WORDS.get(row["kind"], row["status"])
    return cells


def digits(text):
    return int(re.sub(r"\D", "", text))


class BatchResults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="page-results-")
        cls.browser = page_test.start_browser("ru-RU", cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def setUp(self):
        self.browser.set_window_size(1280, 1024)
        self.browser.get("file://" + os.path.abspath(ARGS.page))
        page_test.wait_until_ready(self.browser)

    def summary(self):
        return self.browser.find_element(By.ID, "batch-summary").text

    def run_to_end(self, path):
        self.browser.find_element(By.ID, "batch-file").send_keys(os.path.abspath(path))
        WebDriverWait(self.browser, 120).until(lambda b: not self.summary().startswith("Подбор:"))
        return self.summary()

    def table(self):
        return self.browser.execute_script("""
            return [...document.querySelectorAll('#batch-table tbody tr')].map(
              row => [...row.cells].map(cell => cell.textContent));""")

    def choose_filter(self, kind):
        self.browser.find_element(By.CSS_SELECTOR, f'#batch-filter input[value="{kind}"]').click()

    def filter_labels(self):
        return [label.text for label in
                self.browser.find_elements(By.CSS_SELECTOR, "#batch-filter label")]

    def sort_by(self, title):
        self.browser.find_element(By.XPATH, f'//*[@id="batch-table"]//th/button[text()="{title}"]').click()

    def rest(self):
        return self.browser.find_element(By.ID, "batch-rest").text

    def write(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as out:
            out.write(data)
        return path

    def test_the_table_shows_each_row_as_the_program_wrote_it_filtered_and_sorted(self):
        self.run_to_end(ARGS.batch_sample)
        rows = program_rows(ARGS.batch_sample)
        kinds = {kind: [row for row in rows if kind in ("all", row["kind"])] for kind in FILTERS}
        self.assertEqual(self.filter_labels(), [f"{FILTERS[kind]} ({len(kinds[kind])})"
                                                for kind in FILTERS])
        self.assertEqual(self.table(), [as_shown(row) for row in rows])
        self.assertEqual(self.rest(), "")
        for kind in ("refused", "failed", "all"):
            with self.subTest(kind=kind):
                self.choose_filter(kind)
                self.assertEqual(self.table(), [as_shown(row) for row in kinds[kind]])
        # A refused row says why in words, as the program's status does.
        self.choose_filter("refused")
        [refused] = self.table()
        self.assertEqual(refused[2], "Неправильный температурный график (t_supply: «90»)")
        self.choose_filter("all")

        # A heading sorts by its column, a second click the other way; rows without a figure last.
        def nozzle(row):
            return float(row["install_nozzle_mm"].replace(",", "."))
        with_nozzle = [row for row in rows if row["install_nozzle_mm"]]
        without = [as_shown(row) for row in rows if not row["install_nozzle_mm"]]
        self.sort_by(NOZZLE_TO_BORE)
        self.assertEqual(self.table(), [as_shown(r) for r in sorted(with_nozzle, key=nozzle)] + without)
        self.sort_by(NOZZLE_TO_BORE)
        self.assertEqual(self.table(), [as_shown(r) for r in sorted(with_nozzle, key=nozzle,
                                                                      reverse=True)] + without)
        heading = self.browser.find_element(By.XPATH, f'//th[button="{NOZZLE_TO_BORE}"]')
        self.assertEqual(heading.get_attribute("aria-sort"), "descending")
        self.sort_by("Наименование")
        self.assertEqual(self.table(), [as_shown(r) for r in sorted(rows, key=lambda r: r["name"])])

        # A phone's width: every cell stays on the screen, with nothing to scroll sideways.
        self.browser.set_window_size(360, 900)
        self.assertEqual(self.browser.execute_script("""
            const width = document.documentElement.clientWidth;
            return [...document.querySelectorAll('#batch-table td, #batch-table th')]
              .filter(cell => cell.getBoundingClientRect().right > width).length +
              Math.max(0, document.documentElement.scrollWidth - width);"""), 0)

    def test_the_district_of_the_trial_shows_every_building_by_name_and_address(self):
        """No row refused; the name beside the address; the nozzle to bore with the computed one in
        its cell's title; the columns copied and the rows above the header named once."""
        summary = self.run_to_end(ARGS.district)
        output = subprocess.run([ARGS.batch, ARGS.district], capture_output=True).stdout
        rows = list(csv.reader(io.StringIO(output.decode("utf-8-sig")), delimiter=";"))
        titles = rows[0]
        statuses = [row[titles.index("Статус")] for row in rows[1:]]
        self.assertEqual(summary, f"Строк: 20, подобрано: {statuses.count('подобран')}, не "
                                  f"проходит проверку: {statuses.count('не проходит проверку')}, "
                                  "отказов: 0. Не читаются, переписаны как есть: №, Qгвс (единица "
                                  "в Ед.), Примечание. Строки 1–2 над заголовком пропущены")
        headings = [e.text for e in self.browser.find_elements(By.CSS_SELECTOR, "#batch-table th")]
        self.assertEqual(headings[:3], ["Строка", "Наименование", "Адрес"])
        shown = self.table()
        self.assertEqual(len(shown), 20)
        for cells, row in zip(shown, rows[1:]):
            self.assertEqual(cells[1:3], row[1:3])
            self.assertEqual(cells[5], row[titles.index(NOZZLE_TO_BORE)])
        computed = self.browser.execute_script(
            "return [...document.querySelectorAll('#batch-table td.nozzle')].map(c => c.title)")
        self.assertEqual(computed, [f"Диаметр сопла, мм: {row[titles.index('Диаметр сопла, мм')]}"
                                    for row in rows[1:]])

    def test_a_long_table_shows_the_first_thousand_rows_of_each_filter_and_counts_the_rest(self):
        table = repeated_sample(ARGS.batch_sample, self.folder, 9000)
        self.run_to_end(table)
        rows = program_rows(table)
        for kind in ("all", "refused", "failed"):
            with self.subTest(kind=kind):
                self.choose_filter(kind)
                chosen = [row for row in rows if kind in ("all", row["kind"])]
                self.assertGreater(len(chosen), MOST_SHOWN)
                self.assertEqual(self.table(), [as_shown(row) for row in chosen[:MOST_SHOWN]])
                shown, rest = re.fullmatch(r"Показаны первые (.+); ещё (.+) — в файлах результата\.",
                                           self.rest()).groups()
                self.assertEqual((digits(shown), digits(rest)),
                                 (MOST_SHOWN, len(chosen) - MOST_SHOWN))

    def test_a_header_without_columns_names_them_in_russian(self):
        table = self.write("short.csv", b"name;p_in\nA;4\n")
        self.assertEqual(self.run_to_end(table),
                         "Ошибка в таблице, строка 1: в заголовке нет столбцов: «давление на "
                         "выходе системы», «температура в подающем», «температура в обратном», "
                         "«тепловая нагрузка», "
                         "«сопротивление системы», «единица давления на входе», «единица давления "
                         "на выходе», «единица нагрузки» («единица давления» может заменить обе "
                         "единицы давления). В заголовке: «name», «p_in». Какие названия читаются, "
                         "показано в разделе «Какие столбцы читаются».")
        self.assertFalse(self.browser.find_element(By.ID, "batch-results").is_displayed())

    def test_every_refusal_of_a_table_is_russian_and_names_no_program_or_option(self):
        header = "Наименование;Давление на входе;Ед.;Давление на выходе;Ед.;Т1;Т2;Нагрузка;Ед.;" \
                 "Сопротивление\n"
        ascii_rows = "".join(f"Д{n};4;бар;3;бар;130;70;1;Гкал/час;1\n" for n in range(2000))
        cases = {
            "named_twice.csv": "Наименование;Наименование\nА;Б\n".encode(),
            "unit_first.csv": "Ед.;Наименование\nм;А\n".encode(),
            "unit_of_another.csv": header.replace("Нагрузка;Ед.", "Нагрузка, кгс/см2").encode(),
            "empty.csv": b"",
            "open_quote.csv": (header + 'А;"4;бар\n').encode(),
            "no_columns.csv": "Наименование;Примечание\nА;Б\n".encode(),
            "not_utf8.csv": (header + ascii_rows).encode() + "Я;4;бар\n".encode("cp1251"),
        }
        for name, data in cases.items():
            with self.subTest(table=name):
                self.setUp()
                summary = self.run_to_end(self.write(name, data))
                self.assertTrue(summary.startswith("Ошибка в таблице"), summary)
                self.assertNotRegex(re.sub(r"UTF-8|Windows-1251", "", summary), "[A-Za-z]")
                program = subprocess.run([ARGS.batch, os.path.join(self.folder, name)],
                                         capture_output=True, text=True,
                                         env={**os.environ, **RUSSIAN})
                self.assertEqual(program.returncode, 1)
                # The page words the program's own Russian message, but where that names an option.
                reason = re.sub(r"^.*?\.csv(:\d+)?: ", "", program.stderr.strip())
                if "--" not in reason:
                    self.assertTrue(summary.endswith(reason), (summary, reason))

    def test_the_columns_help_lists_every_name_and_unit_the_program_reads(self):
        help_text = subprocess.run([ARGS.batch, "--help"], capture_output=True, text=True,
                                   env={**os.environ, "LANGUAGE": "en", "LC_ALL": "C.UTF-8"}).stdout

        def listed_after(heading):
            block = help_text.split(heading, 1)[1].split("\n\n", 1)[0]
            return [line.strip() for line in block.splitlines()[1:]]
        names = [line for line in listed_after("is refused:")
                 if not line.startswith(("size,", "nozzle_mm,"))]  # the check's alone
        units = listed_after("without a unit is in metres:")
        details = self.browser.find_element(By.ID, "accepted-columns")
        self.assertEqual(details.find_element(By.TAG_NAME, "summary").text, "Какие столбцы читаются")
        self.assertIsNone(details.get_attribute("open"))
        details.find_element(By.TAG_NAME, "summary").click()
        shown = [e.text for e in details.find_elements(By.CSS_SELECTOR, "#accepted-names dd")]
        self.assertEqual(shown, names)
        self.assertEqual([e.text for e in details.find_elements(By.CSS_SELECTOR, "#accepted-units li")],
                         units)
        titles = [e.text for e in details.find_elements(By.CSS_SELECTOR, "#accepted-names dt")]
        self.assertEqual(titles[:3], ["Наименование", "Адрес", "Давление на входе системы"])


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("--batch", required=True)
    parser.add_argument("--batch-sample", required=True)
    parser.add_argument("--district", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], "-v"] + rest)


if __name__ == "__main__":
    main()
