"""Drives what the page's forms do for the engineer beyond one calculation: the object that heads
the report and the printout, the inputs remembered across visits and «Сбросить», every missing unit
at once, the kilopascal and the kilowatt of the page's lists, and the choice of the decimal
separator. Same browser and arguments as page_test.py, whose helpers it borrows.

Usage: form_test.py PAGE LANGUAGE --fixture ... (as page_test.py) [unittest options]
"""
import base64
import csv
import io
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.by import By

import page_test
from page_test import EDITS, UNIT_LISTS, Page, start_browser, wait_until_ready

OBJECT = 'ТП-12 "Школа" / корп. 2:  '
OBJECT_IN_FILE_NAME = "ТП-12 _Школа_ _ корп. 2_"
DATED_NAME = r" \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.xlsx"
# Who made and who checked the calculation, by the page's fields.
SIGNERS = {"done-by": "И. И. Иванов", "checked-by": "П. П. Петров"}
SIZING_FORM = {"form": "form", "run": "select", "report": "report", "reset": "reset",
               "stem": "Подбор ЭН"}
CHECK_FORM = {"form": "check-form", "run": "check-run", "report": "check-report",
              "reset": "check-reset", "stem": "Проверка ЭН"}


class Form(Page):
    """The page tests' browser, page and helpers; only the tests below run here."""

    def in_form(self, form, name):
        return self.browser.find_element(By.ID, form["form"]).find_element(By.NAME, name)

    def show_tab(self, form):
        tab = "tab-check" if form is CHECK_FORM else "tab-sizing"
        self.browser.find_element(By.ID, tab).click()

    def pick(self, form, name, position):
        self.browser.execute_script(
            "arguments[0].selectedIndex = arguments[1];"
            "arguments[0].dispatchEvent(new Event('change', {bubbles: true}));",
            self.in_form(form, name), position)

    def form_values(self, form):
        return self.browser.execute_script(
            "return Object.fromEntries([...document.getElementById(arguments[0]).elements]"
            "  .filter(e => e.name).map(e => [e.name, e.value]))", form["form"])

    def choose_decimal(self, mark):
        self.browser.find_element(By.CSS_SELECTOR, f'input[name="decimal"][value="{mark}"]').click()

    def errors(self, form):
        """Each input marked, with the text of its error, which stands right under its row."""
        return self.browser.execute_script("""
            const marked = document.getElementById(arguments[0]).querySelectorAll('[aria-invalid]');
            return Object.fromEntries([...marked].map(e => {
              const error = document.getElementById(e.getAttribute('aria-describedby'));
              const under = error.previousElementSibling.contains(e);
              return [e.name, under ? error.textContent : 'not under its input'];
            }));""", form["form"])

    # Tests

    def test_object_and_signers_are_on_the_report_and_the_object_in_its_file_name(self):
        # The report with an object and its signers is the desktop's report with the object in
        # the row that says «Объект не указан» on the desktop's, and the names on the lines to
        # sign; the description's rows are untouched.
        self.choose(self.example["units"])
        self.type_into("object", OBJECT)
        for field, name in SIGNERS.items():
            self.browser.find_element(By.ID, field).send_keys(name)
        self.browser.find_element(By.ID, "report").click()
        path = self.wait_for_download(re.escape(f"Подбор ЭН {OBJECT_IN_FILE_NAME}") + DATED_NAME)
        with tempfile.TemporaryDirectory() as folder:
            desktop = subprocess.run([page_test.ARGS.report_sample, folder], check=True,
                                     capture_output=True, text=True,
                                     env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
            expected = self.dump(desktop.stdout.strip())
        actual = self.dump(path)
        self.assertEqual(expected["cells"]["A23"]["value"], "Объект не указан")
        self.assertEqual(actual["cells"]["A23"]["value"], "Объект: " + OBJECT.strip())
        self.assertRegex(actual["cells"]["A2"]["value"], r"^Дата подбора \S+ время подбора\S")
        signed = {cell["value"]: address for address, cell in actual["cells"].items()
                  if cell["value"] in ("Выполнил:", "Проверил:")}
        self.assertEqual({label: actual["cells"]["B" + address[1:]]["value"]
                          for label, address in signed.items()},
                         {"Выполнил:": SIGNERS["done-by"], "Проверил:": SIGNERS["checked-by"]})
        self.assertEqual(actual["merged"], expected["merged"])
        ours = {"A2", "A23"} | {"B" + address[1:] for address in signed.values()}
        for cells in (actual["cells"], expected["cells"]):
            for address in ours:
                del cells[address]
            for cell in cells.values():
                if isinstance(cell["value"], str):
                    cell["value"] = self.in_my_separator(cell["value"])
        self.assertEqual(actual["cells"], expected["cells"])

        # The check's report likewise; an object of blanks alone is none.
        self.show_tab(CHECK_FORM)
        for typed, name, row in ((OBJECT, f"Проверка ЭН {OBJECT_IN_FILE_NAME}",
                                  "Объект: " + OBJECT.strip()),
                                 ("   ", "Проверка ЭН", "Объект не указан")):
            with self.subTest(object=typed):
                field = self.in_form(CHECK_FORM, "object")
                field.clear()
                field.send_keys(typed)
                self.browser.find_element(By.ID, "check-report").click()
                cells = self.dump(self.wait_for_download(re.escape(name) + DATED_NAME))["cells"]
                values = [cell["value"] for cell in cells.values()]
                self.assertIn(row, values)
                self.assertEqual(cells["A1"]["value"], "Проверка установленного элеватора")

    def test_inputs_are_restored_after_a_reload_and_cleared_by_reset(self):
        typed = [(SIZING_FORM, {"object": "ТП-7", "p_in": "6", "load": "1", "resistance": "1",
                                 "t_mixed_design": "105", "building_height": "25",
                                 "mixing_reserve": "1,15"},
                  {"p_in_unit": 3, "load_unit": 2}),
                 (CHECK_FORM, {"object": "ТП-8", "p_out": "4", "nozzle_mm": "18",
                               "t_mixed_design": "90", "load": "2", "building_height": "30"},
                  {"p_out_unit": 2, "size": 5, "load_unit": 1})]
        defaults = [self.form_values(form) for form, _, _ in typed]
        for form, texts, units in typed:
            self.show_tab(form)
            for name, text in texts.items():
                self.in_form(form, name).clear()
                self.in_form(form, name).send_keys(text)
            for name, position in units.items():
                self.pick(form, name, position)
        entered = [self.form_values(form) for form, _, _ in typed]
        self.assertNotEqual(entered, defaults)
        self.load()
        self.assertEqual([self.form_values(form) for form, _, _ in typed], entered)
        # «Сбросить» clears its own tab, its outcome too, now and at the next visit.
        self.show_tab(CHECK_FORM)
        self.browser.find_element(By.ID, "check-run").click()
        self.browser.find_element(By.ID, "check-reset").click()
        self.assertEqual(self.form_values(CHECK_FORM), defaults[1])
        self.assertEqual(self.browser.find_elements(By.CSS_SELECTOR, "#check-result .line"), [])
        self.load()
        self.assertEqual([self.form_values(form) for form, _, _ in typed], [entered[0], defaults[1]])
        self.browser.find_element(By.ID, "reset").click()
        self.load()
        self.assertEqual(self.form_values(SIZING_FORM), defaults[0])

    def test_signers_are_typed_once_and_remembered_past_a_reset(self):
        signers = lambda: {field: self.browser.find_element(By.ID, field).get_attribute("value")
                           for field in SIGNERS}
        for field, name in SIGNERS.items():
            self.browser.find_element(By.ID, field).send_keys(name)
        self.load()
        self.assertEqual(signers(), SIGNERS)
        # They sign the calculations of both tabs, not one tab's inputs.
        self.browser.find_element(By.ID, "reset").click()
        self.show_tab(CHECK_FORM)
        self.browser.find_element(By.ID, "check-reset").click()
        self.load()
        self.assertEqual(signers(), SIGNERS)

    def test_a_browser_that_refuses_storage_still_sizes(self):
        with tempfile.TemporaryDirectory() as downloads:
            browser = start_browser(page_test.ARGS.language, downloads,
                                    {"profile.default_content_setting_values.cookies": 2})
            try:
                browser.get("file://" + os.path.abspath(page_test.ARGS.page))
                wait_until_ready(browser)
                self.assertTrue(browser.execute_script(
                    "try { localStorage.length; return false; } catch { return true; }"),
                    "this browser refuses storage")
                for name, position in zip(UNIT_LISTS, self.example["units"]):
                    browser.execute_script("arguments[0].selectedIndex = arguments[1]",
                                           browser.find_element(By.NAME, name), position)
                browser.find_element(By.NAME, "object").send_keys("ТП-1")
                browser.find_element(By.ID, "select").click()
                lines = [e.get_attribute("textContent")
                         for e in browser.find_elements(By.CSS_SELECTOR, "#result .line")]
                self.assertEqual(lines, [self.in_my_separator(l) for l in self.example["lines"]])
                browser.find_element(By.ID, "reset").click()
                self.assertEqual(browser.find_element(By.NAME, "object").get_attribute("value"), "")
                self.assertEqual(browser.get_log("browser"), [])
            finally:
                browser.quit()

    def test_every_unit_list_without_a_unit_is_marked_at_once(self):
        pressure = "Выберите величну измерения давления"
        cases = [
            # (form, positions in the order of the unit lists, the lists marked, the focus)
            (SIZING_FORM, [0, 0, 0, 0], {"p_in_unit": pressure, "p_out_unit": pressure,
                                         "load_unit": "Выберите величну измерения нагрузки",
                                         "resistance_unit": "Выберите величну сопротивления системы"},
             "resistance_unit"),
            (SIZING_FORM, [1, 0, 0, 1], {"p_out_unit": pressure,
                                         "load_unit": "Выберите величну измерения нагрузки"},
             "p_out_unit"),
            (CHECK_FORM, [0, 0, None, 0], {"p_in_unit": pressure, "p_out_unit": pressure,
                                           "resistance_unit": "Выберите величну сопротивления системы"},
             "resistance_unit"),
        ]
        for form, positions, marked, focus in cases:
            with self.subTest(form=form["form"], positions=positions):
                self.setUp()
                self.show_tab(form)
                for name, position in zip(UNIT_LISTS, positions):
                    if position is not None:
                        self.pick(form, name, position)
                self.browser.find_element(By.ID, form["run"]).click()
                self.assertEqual(self.errors(form), marked)
                self.assertEqual(self.focused_name(), focus)
                # Once the units are chosen, the next run clears every mark.
                for name in marked:
                    self.pick(form, name, 1)
                self.browser.find_element(By.ID, form["run"]).click()
                self.assertEqual(self.errors(form), {})
                self.assertEqual([e.text for e in self.browser.find_elements(
                    By.CSS_SELECTOR, f'#{form["form"]} .error') if e.text], [])

    def test_kilopascal_and_kilowatt_size_as_the_batch_sizes_them(self):
        entries = {name: [o.get_attribute("textContent") for o in
                          self.field(name).find_elements(By.TAG_NAME, "option")]
                   for name in UNIT_LISTS}
        self.assertEqual(entries, {
            "p_in_unit": ["Выберите величину", "Бар", "МПа", "кг/см2", "кПа"],
            "p_out_unit": ["Выберите величину", "Бар", "МПа", "кгс/см2", "кПа"],
            "load_unit": ["Выберите величину", "МВт", "Гкал/час", "кВт"],
            "resistance_unit": ["Выберите величину", "м в.стб."]})
        d = self.decimal
        figures = {"p_in": "600", "p_out": "400", "t_supply": "130", "t_return": "70",
                   "load": f"1163{d}5", "resistance": f"1{d}5"}
        for name, text in figures.items():
            self.type_into(name, text)
        self.choose([4, 4, 3, 1])
        self.browser.find_element(By.ID, "select").click()
        lines = self.lines()

        delimiter = ";" if d == "," else ","
        table = io.StringIO()
        writer = csv.writer(table, delimiter=delimiter, lineterminator="\n")
        writer.writerow(["p_in", "p_in_unit", "p_out", "p_out_unit", "t_supply", "t_return", "load",
                         "load_unit", "resistance", "resistance_unit"])
        writer.writerow([figures["p_in"], "кПа", figures["p_out"], "кПа", figures["t_supply"],
                         figures["t_return"], figures["load"], "кВт", figures["resistance"],
                         "м в.стб."])
        batch = subprocess.run([page_test.ARGS.batch, "-"], input=table.getvalue().encode(),
                               capture_output=True, check=True)
        row = next(csv.DictReader(io.StringIO(batch.stdout.decode()), delimiter=delimiter))
        self.assertIn(row["status"], ("ok", "checks_failed"))
        for column, line in (("flow_t_h", 0), ("mixing", 1), ("head_m", 2), ("throat_mm", 3),
                             ("nozzle_mm", 4), ("size", 8)):
            with self.subTest(column=column):
                self.assertRegex(lines[line], f"[= ]{re.escape(row[column])}( |$)")

    def test_comma_or_point_chosen_against_the_browser_language(self):
        # The must of an English browser on a Russian Windows: «0,35» after choosing the comma.
        other = "." if self.decimal == "," else ","
        self.choose(self.example["units"])
        self.choose_decimal(other)
        self.assertEqual([self.field(name).get_attribute("value") for name in EDITS],
                         [t.replace(",", other) for t in self.example["texts"]],
                         "the figures follow the choice")
        self.type_into("load", f"0{other}35")
        self.browser.find_element(By.ID, "select").click()
        self.assertEqual(self.error(), "")
        self.assertEqual(self.lines()[0], f"Расход сетевой воды на отопление = 7{other}78 т/час")
        # Refused in the browser's own mark now, with the advice naming the chosen one.
        self.type_into("load", f"0{self.decimal}35")
        self.browser.find_element(By.ID, "select").click()
        name = "запятую" if other == "," else "точку"
        self.assertEqual(self.error(),
                         f"Неправильный ввод данных. Дробные числа вводятся через {name}!!!")
        self.load()
        self.assertTrue(self.browser.find_element(
            By.CSS_SELECTOR, f'input[name="decimal"][value="{other}"]').is_selected())
        self.assertEqual(self.field("p_out").get_attribute("value"), f"3{other}8")
        self.assertEqual(self.in_form(CHECK_FORM, "nozzle_mm").get_attribute("value"),
                         f"10{other}71")
        self.browser.find_element(By.ID, "reset").click()
        self.assertEqual(self.field("load").get_attribute("value"), f"0{other}08",
                         "the defaults in the chosen mark")

    def test_printout_is_one_a4_page_headed_by_the_object_and_signed(self):
        self.choose(self.example["units"])
        self.type_into("object", "ТП-12")
        for field, name in SIGNERS.items():
            self.browser.find_element(By.ID, field).send_keys(name)
        self.browser.find_element(By.ID, "select").click()
        before = time.localtime()
        # The page's own @page size, as the print dialog takes it.
        pdf = base64.b64decode(self.browser.execute_cdp_cmd("Page.printToPDF", {
            "preferCSSPageSize": True, "printBackground": False})["data"])
        with tempfile.NamedTemporaryFile(suffix=".pdf") as printed:
            printed.write(pdf)
            printed.flush()
            info = subprocess.run(["pdfinfo", printed.name], check=True, capture_output=True,
                                  text=True).stdout
            text = " ".join(subprocess.run(["pdftotext", printed.name, "-"], check=True,
                                           capture_output=True, text=True).stdout.split())
        self.assertRegex(info, r"Pages:\s+1\n")
        self.assertRegex(info, r"Page size:.* pts \(A4\)")
        signature = [text.find(label) for label in
                     ("Выполнил:", SIGNERS["done-by"], "Проверил:", SIGNERS["checked-by"], "Дата:")]
        self.assertNotIn(-1, signature, text)
        self.assertEqual(signature, sorted(signature), text)
        self.assertIn(self.in_my_separator("Необходимый перепад для работы элеватора = 4,54 м"),
                      text)
        self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        try:
            shown = lambda selector: [e.get_attribute("textContent") for e in
                                      self.browser.find_elements(By.CSS_SELECTOR, selector)
                                      if e.is_displayed()]
            self.assertEqual(shown("#printed-object"), ["Объект: ТП-12"])
            printed_at = shown("#printed-at")
            self.assertEqual(len(printed_at), 1)
            self.assertIn(time.strftime("%Y", before), printed_at[0])
            self.assertIn(str(before.tm_mday), printed_at[0])
            self.assertEqual(shown("button, form h2, #separator-choice, #object"), [])
            self.assertEqual(len(shown("#result .line")), 9)
            self.assertEqual(shown("#warnings li"), self.warnings())
            units = [self.browser.execute_script("return arguments[0].selectedOptions[0].text",
                                                 self.field(name)) for name in UNIT_LISTS]
            self.assertEqual(units, ["Бар", "Бар", "Гкал/час", "м в.стб."])
            self.assertTrue(all(self.field(name).is_displayed() for name in EDITS + UNIT_LISTS))
            self.assertTrue(self.field("t_mixed_design").is_displayed())
            self.assertEqual(len(shown("#install .line")), 8, "the elevator to install alone")
            self.assertEqual(len(shown("#required-head")), 1)
            self.assertEqual(shown("#printed-done-by, #printed-checked-by"),
                             list(SIGNERS.values()))
            self.assertEqual(shown("#signers"), [], "the fields themselves are not printed")
            # Paper shows no focus ring, wherever the focus was left.
            edit = self.field("p_in")
            self.browser.execute_script("arguments[0].focus()", edit)
            self.assertEqual(edit.value_of_css_property("outline-style"), "none")
        finally:
            self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})


def load_tests(loader, tests, pattern):
    own = [name for name in vars(Form) if name.startswith("test")]
    return unittest.TestSuite(Form(name) for name in own)


if __name__ == "__main__":
    page_test.main()
