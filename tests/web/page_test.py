"""Drives the built page in Debian's headless Chromium, loaded from the disk as a user opens it.

Usage: page_test.py PAGE LANGUAGE --fixture first_worked_example.h --report-sample PROGRAM
           --dump-workbook dump_workbook.py --batch PROGRAM --batch-sample CSV [unittest options]

Everything the page shows is judged against the native programs built from the same sources: the
first worked example's fixture, the desktop report's sample, the batch program's outputs.
"""
import argparse
import base64
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.common.print_page_options import PrintOptions
from selenium.webdriver.support.ui import WebDriverWait

ARGS = None
EDITS = ["p_in", "p_out", "t_supply", "t_return", "load", "resistance"]
UNIT_LISTS = ["p_in_unit", "p_out_unit", "load_unit", "resistance_unit"]
# What the page must never fetch from: everything but the file itself and what it makes in memory.
LOCAL_SCHEMES = ("file:", "data:", "blob:")
A4_CM = (21.0, 29.7)
# The worked example whose elevator to install mixes too little, at 0,4 over 0,38 МПа: ЭН-04 with a
# 20,0 mm nozzle gives 99,25 °C after it instead of 95 °C, and ЭН-05 too much. Texts in the order of
# EDITS, then the units as the lists show them.
MIXING_SHORT = (["0,4", "0,38", "150", "70", "0,5", "1"], ["МПа", "МПа", "Гкал/час", "м в.стб."])
MIXING_SHORT_INSTALL = [
    "Типоразмер элеватора: ЭН-04", "Диаметр горловины = 35,00 мм",
    "Диаметр сопла к расточке = 20,0 мм", "Расход сетевой воды через сопло = 6,20 т/час",
    "Коэффициент смешения = 1,74", "Температура воды после элеватора = 99,25 °C",
    "Тепловая мощность при обратной воде 70,00 °C = 0,50 Гкал/час",
    "Необходимый перепад для работы элеватора = 10,48 м"]
# The 150/70 building of 60 m: ЭН-03, bored for the 43 m its nozzle may take, and the orifice.
HIGH_HEAD = (["10", "4", "150", "70", "0,35", "1,5"], ["кг/см2", "кгс/см2", "Гкал/час", "м в.стб."])
HIGH_HEAD_INSTALL = [
    "Типоразмер элеватора: ЭН-03", "Диаметр горловины = 30,00 мм",
    "Диаметр сопла к расточке = 7,8 мм",
    "Дроссельная шайба перед элеватором: 1 × 10,3 мм, гасит 16,99 м",
    "Расход сетевой воды через сопло = 4,33 т/час", "Коэффициент смешения = 2,52",
    "Температура воды после элеватора = 92,70 °C",
    "Тепловая мощность при обратной воде 70,00 °C = 0,35 Гкал/час",
    "Необходимый перепад для работы элеватора = 26,08 м"]
FAILED_DESIGN = "Подобранный элеватор не проходит проверку"


def start_browser(language, downloads, prefs=None):
    """Chromium as a user of that language has it, with its console and network logs kept, and
    the preferences given besides."""
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", f"--lang={language}",
                     "--window-size=1280,1024", "--disable-background-networking",
                     "--disable-component-update", "--disable-default-apps", "--no-first-run",
                     "--disable-sync"):
        options.add_argument(argument)
    options.add_experimental_option("prefs", {
        "intl.accept_languages": language,
        "download.default_directory": downloads,
        "download.prompt_for_download": False,
        **(prefs or {}),
    })
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def first_example():
    """The shared fixture of the first worked example, read from its C++ header."""
    with open(ARGS.fixture, encoding="utf-8") as header:
        text = header.read()

    def strings(name):
        block = re.search(name + r"\{(.*?)\};", text, re.S).group(1)
        return re.findall(r'"((?:[^"\\]|\\.)*)"', block)

    def scalar(name):
        return re.search(name + r' =\s*"([^"]*)"', text).group(1)

    positions = re.search(r"kUnitPositions\{\s*([\d,\s]+)\}", text).group(1)
    return {
        "texts": strings("kTexts"),
        "units": [int(p) for p in positions.replace(" ", "").split(",") if p],
        "lines": strings("kLines"),
        "requiredHead": scalar("kRequiredHead"),
        "warning": scalar("kWarning"),
    }


def wait_until_ready(browser):
    WebDriverWait(browser, 30).until(
        lambda b: b.execute_script("return document.body.dataset.ready === 'true'"))


# The check's sheet states the formulas of the check calculation (src/report/include/report/workbook.h).
CHECK_FORMULAS = [
    "G' = (dс/9,6)²·√H, т/ч — расход сетевой воды через сопло (H — располагаемый перепад, м)",
    "u' = (dг/8,5)²·√h/G' − 1 — коэффициент смешения (h — сопротивление системы, м)",
    "τ3' = (τ1 + u'·τ2)/(1 + u') — температура воды после элеватора",
    "Hтр = 1,4·h·(1 + u')², м — перепад, необходимый для работы элеватора",
    "Элеватор дает после себя τ3' в пределах ±3 % от расчетной τ3",
]


class Page(unittest.TestCase):
    """One browser for all the tests of one language."""

    @classmethod
    def setUpClass(cls):
        cls.downloads = tempfile.mkdtemp(prefix="page-downloads-")
        cls.browser = start_browser(ARGS.language, cls.downloads)
        cls.decimal = "," if ARGS.language.startswith("ru") else "."
        cls.example = first_example()

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def setUp(self):
        # The page remembers what was typed; every test starts from the defaults. Before the
        # first page there is no storage to clear.
        self.browser.execute_script("try { localStorage.clear(); } catch {}")
        self.load()

    def load(self):
        self.browser.get("file://" + os.path.abspath(ARGS.page))
        wait_until_ready(self.browser)

    # Helpers

    def field(self, name):
        return self.browser.find_element(By.NAME, name)

    def type_into(self, name, text):
        element = self.field(name)
        element.clear()
        if text:
            element.send_keys(text)

    def choose(self, units):
        for name, position in zip(UNIT_LISTS, units):
            self.browser.execute_script(
                "arguments[0].selectedIndex = arguments[1];"
                "arguments[0].dispatchEvent(new Event('change', {bubbles: true}));",
                self.field(name), position)

    def example_texts(self):
        return [text.replace(",", self.decimal) for text in self.example["texts"]]

    def in_my_separator(self, text):
        return re.sub(r"(\d),(\d)", r"\g<1>" + self.decimal + r"\g<2>", text)

    def lines(self, where="#result"):
        return [e.get_attribute("textContent")
                for e in self.browser.find_elements(By.CSS_SELECTOR, where + " .line")]

    def type_and_choose(self, texts, unit_texts, form="form"):
        """Types the texts given by name and picks the units by the text their lists show."""
        form = self.browser.find_element(By.ID, form)
        for name, text in texts.items():
            form.find_element(By.NAME, name).clear()
            form.find_element(By.NAME, name).send_keys(self.in_my_separator(text))
        for name, text in unit_texts.items():
            self.browser.execute_script(
                "const list = arguments[0];"
                "list.selectedIndex = [...list.options].findIndex(o => o.text === arguments[1]);"
                "list.dispatchEvent(new Event('change', {bubbles: true}));",
                form.find_element(By.NAME, name), text)

    def warnings(self):
        return [e.get_attribute("textContent")
                for e in self.browser.find_elements(By.CSS_SELECTOR, "#warnings li")]

    def error(self):
        return self.browser.find_element(By.ID, "error").get_attribute("textContent")

    def focused_name(self):
        return self.browser.execute_script("return document.activeElement.name || document.activeElement.id")

    def blob_bytes(self, link_id):
        url = self.browser.find_element(By.ID, link_id).get_attribute("href")
        encoded = self.browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            fetch(arguments[0]).then(r => r.arrayBuffer()).then(buffer => {
              let text = '';
              for (const byte of new Uint8Array(buffer)) text += String.fromCharCode(byte);
              done(btoa(text));
            });""", url)
        return base64.b64decode(encoded)

    # Tests

    def test_first_worked_example_shows_the_window_lines_and_its_check(self):
        texts = [e.get_attribute("value") for e in map(self.field, EDITS)]
        self.assertEqual(texts, self.example_texts(), "the defaults in the browser's separator")
        for name in UNIT_LISTS:
            self.assertEqual(self.field(name).get_attribute("value"), "Выберите величину")
        self.choose(self.example["units"])
        self.browser.find_element(By.ID, "select").click()
        self.assertEqual(self.lines(), [self.in_my_separator(l) for l in self.example["lines"]])
        self.assertEqual(self.warnings(), [self.in_my_separator(self.example["warning"])])
        self.assertTrue(self.browser.find_element(By.ID, "warnings-panel").is_displayed())
        self.assertEqual(self.error(), "")

    def test_design_mixed_temperature_sizes_what_95_refuses_in_both_tabs(self):
        for form in ("form", "check-form"):
            mixed = self.browser.find_element(By.ID, form).find_element(By.NAME, "t_mixed_design")
            self.assertEqual(mixed.get_attribute("value"), "95")
            self.assertEqual(mixed.get_attribute("placeholder"), "95")
            self.assertTrue(self.browser.execute_script(
                "return arguments[0].closest('.field').contains(arguments[0].form.elements.t_supply)",
                mixed), "in the schedule's row")
        self.choose(self.example["units"])
        # (schedule, the τ3 that sizes it, the verdict's size, the size to install): a return above
        # 95 °C, a supply below it, whose verdict's ЭН-01 mixes too little for 80 °C.
        for supply, back, mixed, size, install in (("130", "100", "105", "ЭН-03", "ЭН-03"),
                                                   ("90", "70", "80", "ЭН-01", "ЭН-02")):
            with self.subTest(schedule=f"{supply}/{back}", mixed=mixed):
                self.type_and_choose({"t_supply": supply, "t_return": back, "t_mixed_design": "95"}, {})
                self.browser.find_element(By.ID, "select").click()
                self.assertEqual(self.error(), "Неправильный температурный график")
                self.type_and_choose({"t_mixed_design": mixed}, {})
                self.browser.find_element(By.ID, "select").click()
                self.assertEqual(self.error(), "")
                self.assertTrue(self.lines()[-1].endswith("гидроэлеватор " + size), self.lines())
                self.assertEqual(self.lines("#install-lines")[0], "Типоразмер элеватора: " + install)
        # A 130/70 building mixed to 105 °C: u = (130 − 105) / (105 − 70).
        self.type_and_choose({"p_in": "6", "p_out": "4", "t_supply": "130", "t_return": "70",
                              "t_mixed_design": "105", "load": "1", "resistance": "1,5"},
                             {"p_in_unit": "кг/см2", "p_out_unit": "кгс/см2", "load_unit": "Гкал/час",
                              "resistance_unit": "м в.стб."})
        self.browser.find_element(By.ID, "select").click()
        self.assertEqual(self.error(), "")
        self.assertIn(self.in_my_separator("Расчетный коэффициент смешения = 0,71"), self.lines())
        # The verdict's ЭН-04 mixes too little for 105 °C; ЭН-05 gives it.
        self.assertEqual(self.lines("#install-lines")[0], "Типоразмер элеватора: ЭН-05")
        # The check judges the elevator it is given against the τ3 of its own tab.
        self.browser.find_element(By.ID, "tab-check").click()
        texts, units = MIXING_SHORT
        self.type_and_choose(
            {"p_in": texts[0], "p_out": texts[1], "t_supply": texts[2], "t_return": texts[3],
             "resistance": texts[5], "nozzle_mm": "20,1"},
            {"p_in_unit": units[0], "p_out_unit": units[1], "resistance_unit": units[3],
             "size": "ЭН-04"}, form="check-form")
        mixes_less = ("Элеватор ЭН-04 с горловиной 35,00 мм подмешивает меньше расчетного: после "
                      "него 99,54 °C вместо {} °C")
        # An empty τ3 is the 95 °C its field shows greyed, as everywhere the core reads it.
        for mixed, warning in (("95", mixes_less.format("95,00")), ("", mixes_less.format("95,00")),
                               ("96", mixes_less.format("96,00")), ("100", None)):
            with self.subTest(check_mixed=mixed):
                self.type_and_choose({"t_mixed_design": mixed}, {}, form="check-form")
                self.browser.find_element(By.ID, "check-run").click()
                shown = [e.get_attribute("textContent")
                         for e in self.browser.find_elements(By.CSS_SELECTOR, "#check-warnings li")]
                # The building's checks come after it (this inlet lets 150 °C boil).
                self.assertEqual(next((text for text in shown if "вместо" in text), None),
                                 warning and self.in_my_separator(warning), shown)

    def test_building_height_and_mixing_reserve_are_optional_inputs_of_the_schedule(self):
        schedule = "return arguments[0].closest('.field').classList.contains('schedule')"
        for form, names in (("form", ["building_height", "mixing_reserve"]),
                            ("check-form", ["building_height"])):
            for name in names:
                field = self.browser.find_element(By.ID, form).find_element(By.NAME, name)
                self.assertEqual(field.get_attribute("value"), "", name)
                self.assertTrue(self.browser.execute_script(schedule, field), name)
        self.assertEqual(self.field("mixing_reserve").get_attribute("placeholder"), "1")
        # The first worked example with a reserve of 1,15 over a 34 m building: u = 0,92, and
        # 3,8 bar = 38,75 m of return do not keep the top floors full.
        self.choose(self.example["units"])
        self.type_and_choose({"mixing_reserve": "1,15", "building_height": "34"}, {})
        self.browser.find_element(By.ID, "report").click()
        self.assertEqual(self.lines()[1],
                         self.in_my_separator("Расчетный коэффициент смешения = 0,92 с запасом 1,15"))
        self.assertEqual(self.warnings()[-1], self.in_my_separator(
            "Давление в обратном трубопроводе 38,75 м меньше высоты здания 34,00 м с запасом 5 м: "
            "верхние приборы опорожнятся"))
        cells = {address: cell["value"] for address, cell in self.dump(self.wait_for_download(
            r"Подбор ЭН \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.xlsx"))["cells"].items()}
        # In our rows below the results, under τ3: the description's rows stay where they are.
        self.assertEqual(cells["A12"], "Промежуточные расчеты:")
        ours = {cells[f"A{row}"]: [cells.get(f"{column}{row}") for column in "BC"]
                for row in range(22, 60) if cells.get(f"A{row}")}
        self.assertEqual(ours["Расчетная температура после элеватора τ3:"], ["95", "°C"])
        self.assertEqual(ours["Высота здания:"], ["34", "м"])
        self.assertEqual(ours["Запас к коэффициенту смешения:"], [self.in_my_separator("1,15"), None])

    def test_the_verdicts_size_line_and_both_sizes_one_click_away(self):
        self.type_and_choose(dict(zip(EDITS, HIGH_HEAD[0])), dict(zip(UNIT_LISTS, HIGH_HEAD[1])))
        self.browser.find_element(By.ID, "select").click()
        self.assertEqual(self.lines("#install-lines"),
                         [self.in_my_separator(line) for line in HIGH_HEAD_INSTALL])
        why = self.browser.find_element(By.ID, "verdict-size")
        self.assertTrue(why.is_displayed())
        self.assertEqual(why.get_attribute("textContent"), self.in_my_separator(
            "ЭН-02 по подбору: после него 102,69 °C вместо 95,00 °C"))
        candidates = self.browser.find_elements(By.CSS_SELECTOR, "#candidate-list .candidate")
        self.assertEqual([c.get_attribute("class") for c in candidates],
                         ["candidate", "candidate chosen"])
        details = self.browser.find_element(By.ID, "candidates")
        self.assertFalse(details.get_property("open"), "folded until asked for")
        self.browser.find_element(By.CSS_SELECTOR, "#candidates summary").click()
        self.assertTrue(details.get_property("open"))
        self.assertTrue(candidates[0].is_displayed())
        self.assertEqual(candidates[0].find_element(By.CSS_SELECTOR, "li").get_attribute(
            "textContent"), self.in_my_separator(
            "Элеватор ЭН-02 с горловиной 25,00 мм подмешивает меньше расчетного: после него "
            "102,69 °C вместо 95,00 °C"))
        # The first worked example's size is the verdict's own: no line says why it is not.
        self.browser.find_element(By.ID, "reset").click()
        self.choose(self.example["units"])
        self.browser.find_element(By.ID, "select").click()
        self.assertFalse(self.browser.find_element(By.ID, "verdict-size").is_displayed())

    def test_elevator_to_install_and_a_failed_design_read_together(self):
        first_units = dict(zip(UNIT_LISTS, ["Бар", "Бар", "Гкал/час", "м в.стб."]))
        # (case, texts, units, lines to install, the last failed check); one page, one after
        # another, so that each outcome also clears what the one before showed.
        cases = [
            ("first worked example, head short", {}, first_units,
             ["Типоразмер элеватора: ЭН-00", "Диаметр горловины = 15,00 мм",
              "Диаметр сопла к расточке = 10,7 мм", "Расход сетевой воды через сопло = 1,77 т/час",
              "Коэффициент смешения = 0,76", "Температура воды после элеватора = 95,64 °C",
              "Тепловая мощность при обратной воде 70,00 °C = 0,08 Гкал/час",
              "Необходимый перепад для работы элеватора = 4,31 м"],
             self.example["warning"]),
            ("every check passed",
             {"p_in": "6", "p_out": "4", "t_supply": "130", "load": "1", "resistance": "1,5"},
             {"p_in_unit": "кг/см2", "p_out_unit": "кгс/см2"},
             ["Типоразмер элеватора: ЭН-05", "Диаметр горловины = 47,00 мм",
              "Диаметр сопла к расточке = 18,5 мм", "Расход сетевой воды через сопло = 16,61 т/час",
              "Коэффициент смешения = 1,25", "Температура воды после элеватора = 96,61 °C",
              "Тепловая мощность при обратной воде 70,00 °C = 1,00 Гкал/час",
              "Необходимый перепад для работы элеватора = 10,68 м"], None),
            ("mixing too little", dict(zip(EDITS, MIXING_SHORT[0])),
             dict(zip(UNIT_LISTS, MIXING_SHORT[1])), MIXING_SHORT_INSTALL,
             "Элеватор ЭН-04 с горловиной 35,00 мм подмешивает меньше расчетного: после него "
             "99,25 °C вместо 95,00 °C"),
            # No size: the verdict says so itself; ЭН-00, the nearest, mixes more than the design.
            ("no size", {**dict(zip(EDITS, self.example["texts"])), "t_supply": "130",
                         "t_mixed_design": "105"}, first_units,
             ["Типоразмер элеватора: ЭН-00", "Диаметр горловины = 15,00 мм",
              "Диаметр сопла к расточке = 9,2 мм", "Расход сетевой воды через сопло = 1,31 т/час",
              "Коэффициент смешения = 1,37", "Температура воды после элеватора = 95,27 °C",
              "Тепловая мощность при обратной воде 70,00 °C = 0,08 Гкал/час",
              "Необходимый перепад для работы элеватора = 7,89 м"],
             "Элеватор ЭН-00 с горловиной 15,00 мм подмешивает больше расчетного: после него "
             "95,27 °C вместо 105,00 °C"),
            # The verdict's ЭН-02 mixes too little; ЭН-03 passes behind an orifice: no failed check.
            ("larger size behind an orifice",
             {**dict(zip(EDITS, HIGH_HEAD[0])), "t_mixed_design": "95"},
             dict(zip(UNIT_LISTS, HIGH_HEAD[1])), HIGH_HEAD_INSTALL, None),
        ]
        heading = self.browser.find_element(By.ID, "warnings-heading")
        for case, texts, units, install, failed in cases:
            with self.subTest(case):
                self.type_and_choose(texts, units)
                self.browser.find_element(By.ID, "select").click()
                self.assertEqual(self.error(), "")
                self.assertEqual(self.lines("#install-lines"), [self.in_my_separator(l) for l in install])
                self.assertEqual(self.browser.find_element(By.ID, "install").is_displayed(),
                                 bool(install))
                self.assertNotIn("stale", self.browser.find_element(By.ID, "install-lines")
                                 .get_attribute("class"), "typed before the run, shown for it")
                verdict = self.browser.find_elements(By.CSS_SELECTOR, "#result .line")[-1]
                names_a_size = "подходит" in verdict.get_attribute("textContent")
                failed_design = names_a_size and failed is not None
                shown_install = self.browser.find_elements(By.CSS_SELECTOR, "#install-lines .line")
                if shown_install:
                    # The block's own mark follows the elevator to install's checks alone.
                    install_fails = failed is not None and "Элеватор ЭН" in failed
                    self.assertEqual("failed" in shown_install[0].get_attribute("class"),
                                     install_fails)
                self.assertEqual("failed" in verdict.get_attribute("class"), failed_design)
                self.assertEqual(heading.get_attribute("textContent"),
                                 FAILED_DESIGN if failed_design else "Замечания к подбору")
                if failed_design:
                    self.assertIn("подходит", verdict.get_attribute("textContent"))
                    self.assertEqual(verdict.get_attribute("aria-describedby"), "warnings-heading")
                    self.assertNotEqual(verdict.value_of_css_property("background-color"),
                                        "rgba(0, 0, 0, 0)", "in the warning style")
                self.assertEqual(self.browser.find_element(By.ID, "warnings-panel").is_displayed(),
                                 failed is not None)
                if failed:
                    # Among the checks: the building's come after it.
                    self.assertIn(self.in_my_separator(failed), self.warnings())
        self.browser.find_element(By.ID, "reset").click()
        self.assertEqual(self.lines("#install-lines"), [])
        self.assertFalse(self.browser.find_element(By.ID, "install").is_displayed())

    def test_every_refusal_and_a_fault_stand_at_their_input_with_the_focus(self):
        separator_name = "запятую" if self.decimal == "," else "точку"
        other = "." if self.decimal == "," else ","
        not_a_number = f"Неправильный ввод данных. Дробные числа вводятся через {separator_name}!!!"
        units = self.example["units"]
        cases = [
            # (units, {edit: text}, message, the input it is about)
            ([1, 1, 2, 0], {}, "Выберите величну сопротивления системы", "resistance_unit"),
            ([0, 1, 2, 1], {}, "Выберите величну измерения давления", "p_in_unit"),
            ([1, 0, 2, 1], {}, "Выберите величну измерения давления", "p_out_unit"),
            ([1, 1, 0, 1], {}, "Выберите величну измерения нагрузки", "load_unit"),
            (units, {"p_out": f"3{other}8"}, not_a_number, "p_out"),
            (units, {"load": "abc"}, not_a_number, "load"),
            (units, {"t_supply": "60"}, "Неправильный температурный график", "t_supply"),
            # The design's mixed-water temperature: refused by the core as any of its texts, and
            # the schedule judged against it.
            (units, {"t_mixed_design": "abc"}, not_a_number, "t_mixed_design"),
            (units, {"t_mixed_design": "116"}, "Неправильный температурный график", "t_supply"),
            (units, {"load": "-1"}, "Неправильная тепловая нагрузка", "load"),
            (units, {"resistance": "0"}, "Неправильное сопротивление системы", "resistance"),
            (units, {"p_out": "5"}, "Неправильное давление", "p_out"),
        ]
        for unit_positions, texts, message, at in cases:
            with self.subTest(message=message, at=at):
                self.setUp()
                self.choose(unit_positions)
                for name, text in texts.items():
                    self.type_into(name, text)
                self.browser.find_element(By.ID, "select").click()
                self.assertEqual(self.error(), message)
                self.assertEqual(self.focused_name(), at)
                self.assertEqual(self.field(at).get_attribute("aria-invalid"), "true")
                error = self.browser.find_element(By.ID, "error")
                self.assertEqual(error.get_attribute("role"), "alert")
                # Right under the row of the input it is about.
                self.assertTrue(self.browser.execute_script(
                    "return arguments[0].previousElementSibling.contains(arguments[1])", error,
                    self.field(at)))
                if at in EDITS + ["t_mixed_design"]:
                    self.assertEqual(self.browser.execute_script(
                        "const e = document.activeElement;"
                        "return e.value.substring(e.selectionStart, e.selectionEnd)"),
                        self.field(at).get_attribute("value"), "the text is selected")
        self.setUp()
        self.choose(units)
        self.type_into("load", "1e4930")
        self.browser.find_element(By.ID, "select").click()
        self.assertEqual(self.error(), "Floating point overflow")
        self.assertEqual(self.lines(), [], "the fault came at the first figure")
        # The next sizing that goes through clears the message.
        self.type_into("load", self.example_texts()[4])
        self.browser.find_element(By.ID, "select").click()
        self.assertEqual(self.error(), "")
        self.assertEqual(len(self.lines()), 9)

    def test_keyboard_alone_fills_the_form_and_runs_select(self):
        # From the tab of the sizing, the first stop of the page.
        self.browser.execute_script("document.getElementById('tab-sizing').focus()")
        order = []
        for _ in range(17):
            self.browser.switch_to.active_element.send_keys(Keys.TAB)
            order.append(self.focused_name())
        self.assertEqual(order, ["object", "p_in", "p_in_unit", "p_out", "p_out_unit", "t_supply",
                                 "t_return", "t_mixed_design", "building_height", "mixing_reserve",
                                 "load", "load_unit", "resistance", "resistance_unit", "select",
                                 "report", "reset"])
        # Arrow keys pick the units in each closed list; Enter in an edit runs Select.
        for name, position in zip(UNIT_LISTS, self.example["units"]):
            element = self.field(name)
            element.send_keys(*([Keys.ARROW_DOWN] * position))
            self.assertEqual(self.browser.execute_script("return arguments[0].selectedIndex", element),
                             position)
        self.field("resistance").send_keys(Keys.ENTER)
        self.assertEqual(self.lines(), [self.in_my_separator(l) for l in self.example["lines"]])
        # Every control has a name a screen reader can read.
        unlabelled = self.browser.execute_script("""
            return [...document.querySelectorAll('input, select, button')].filter(e =>
              !(e.labels && e.labels.length) && !e.getAttribute('aria-label') &&
              !e.textContent.trim()).map(e => e.id);""")
        self.assertEqual(unlabelled, [])

    def test_check_tab_gives_back_the_flow_of_the_sized_elevator_and_refuses_inline(self):
        tab = self.browser.find_element(By.ID, "tab-check")
        tab.send_keys(Keys.ENTER)
        self.assertEqual(tab.get_attribute("aria-selected"), "true")
        self.assertFalse(self.browser.find_element(By.ID, "sizing").is_displayed())
        form = self.browser.find_element(By.ID, "check-form")
        sizes = [o.get_attribute("textContent")
                 for o in form.find_elements(By.CSS_SELECTOR, '[name="size"] option')]
        self.assertEqual(sizes, [f"ЭН-0{i}" for i in range(7)])
        nozzle = form.find_element(By.NAME, "nozzle_mm")
        self.assertEqual(nozzle.get_attribute("value"), f"10{self.decimal}71")
        for name, position in zip(UNIT_LISTS, self.example["units"]):
            if name != "load_unit":
                self.browser.execute_script("arguments[0].selectedIndex = arguments[1]",
                                            form.find_element(By.NAME, name), position)
        form.find_element(By.NAME, "nozzle_mm").send_keys(Keys.ENTER)
        lines = [e.get_attribute("textContent")
                 for e in self.browser.find_elements(By.CSS_SELECTOR, "#check-result .line")]
        self.assertEqual(len(lines), 5, lines)
        # The sizing's nozzle of the first worked example passes the sizing's flow.
        flow = self.in_my_separator(self.example["lines"][0]).split("= ")[1]
        self.assertTrue(any(flow in line for line in lines), (flow, lines))
        self.assertEqual(self.browser.find_element(By.ID, "check-error").text, "")
        nozzle.clear()
        nozzle.send_keys("0", Keys.ENTER)
        self.assertEqual(self.browser.find_element(By.ID, "check-error").get_attribute("textContent"),
                         "Неправильный диаметр сопла")
        self.assertEqual(self.focused_name(), "nozzle_mm")
        self.assertEqual(nozzle.get_attribute("aria-invalid"), "true")

    def test_check_tab_gives_the_nozzle_of_an_optional_design_load(self):
        self.browser.find_element(By.ID, "tab-check").click()
        form = self.browser.find_element(By.ID, "check-form")
        self.assertEqual(form.find_element(By.NAME, "load").get_attribute("value"), "")
        self.type_and_choose(
            {"p_in": "6", "p_out": "4", "t_supply": "130", "t_return": "70", "resistance": "1,5",
             "nozzle_mm": "18,5", "load": "1"},
            {"p_in_unit": "кг/см2", "p_out_unit": "кгс/см2", "resistance_unit": "м в.стб.",
             "size": "ЭН-05"}, form="check-form")
        form.find_element(By.NAME, "load").send_keys(Keys.ENTER)
        self.assertEqual(self.browser.find_element(By.ID, "check-error").get_attribute("textContent"),
                         "Выберите величну измерения нагрузки")
        self.assertEqual(self.focused_name(), "load_unit")
        self.type_and_choose({}, {"load_unit": "Гкал/час"}, form="check-form")
        self.browser.find_element(By.ID, "check-run").click()
        lines = self.lines("#check-result")
        self.assertEqual(len(lines), 6, lines)
        self.assertEqual(lines[-1], self.in_my_separator(
            "Диаметр сопла для расчетной нагрузки = 18,53 мм, к расточке 18,5 мм"))
        # The same load in megawatts needs the same nozzle; the report gives the load under the
        # nozzle, and the line after the check's own.
        self.type_and_choose({"load": "1,163"}, {"load_unit": "МВт"}, form="check-form")
        self.browser.find_element(By.ID, "check-report").click()
        cells = {address: cell["value"] for address, cell in self.dump(self.wait_for_download(
            r"Проверка ЭН \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.xlsx"))["cells"].items()}
        self.assertEqual(self.lines("#check-result")[-1], lines[-1])
        self.assertEqual((cells["A11"], cells["A23"], cells["B23"], cells["C23"]),
                         ("Диаметр сопла:", "Тепловая нагрузка:", self.in_my_separator("1,163"),
                          "МВт"))
        self.assertEqual([cells[f"A{row}"] for row in range(14, 20)], lines)

    def test_check_report_holds_the_worked_example_its_lines_and_checks(self):
        # The README's check of ЭН-05 with an 18,5 mm nozzle at 6 кг/см2 over 4 кгс/см2.
        self.browser.find_element(By.ID, "tab-check").click()
        form = self.browser.find_element(By.ID, "check-form")
        typed = {"p_in": "6", "p_out": "4", "t_supply": "130", "t_return": "70",
                 "resistance": f"1{self.decimal}5", "nozzle_mm": f"18{self.decimal}5"}
        for name, text in typed.items():
            form.find_element(By.NAME, name).clear()
            form.find_element(By.NAME, name).send_keys(text)
        for name, position in (("p_in_unit", 3), ("p_out_unit", 3), ("resistance_unit", 1),
                               ("size", 5)):
            self.browser.execute_script("arguments[0].selectedIndex = arguments[1]",
                                        form.find_element(By.NAME, name), position)
        self.browser.find_element(By.ID, "check-report").click()
        path = self.wait_for_download(r"Проверка ЭН \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.xlsx")
        lines = [self.in_my_separator(line) for line in (
            "Располагаемый перепад на вводе = 20,00 м",
            "Расход сетевой воды через сопло = 16,61 т/час",
            "Коэффициент смешения = 1,25",
            "Температура воды после элеватора = 96,61 °C",
            "Тепловая мощность при обратной воде 70,00 °C = 1,00 Гкал/час")]
        shown = [e.get_attribute("textContent")
                 for e in self.browser.find_elements(By.CSS_SELECTOR, "#check-result .line")]
        self.assertEqual(shown, lines, "the report's check is shown too")
        workbook = self.dump(path)
        self.assertEqual(workbook["sheets"], ["Проверка ЭН"])
        cells = {address: cell["value"] for address, cell in workbook["cells"].items()
                 if cell["value"] is not None}
        self.assertRegex(cells.pop("A2"), r"^Дата подбора \S+ время подбора\S")
        self.assertEqual(cells, {
            "A1": "Проверка установленного элеватора",
            "A4": "Исходные параметры:",
            "A6": "Давление на входе системы:", "B6": "6", "C6": "кг/см2",
            "A7": "Давление на выходе системы:", "B7": "4", "C7": "кгс/см2",
            "A8": "Температурный график:", "B8": "130/70", "C8": "°C",
            "A9": "Сопротивление системы:", "B9": typed["resistance"], "C9": "м в.стб.",
            "A10": "Типоразмер элеватора:", "B10": "ЭН-05",
            "A11": "Диаметр сопла:", "B11": typed["nozzle_mm"], "C11": "мм",
            "A13": "Промежуточные расчеты:",
            **{f"A{14 + i}": line for i, line in enumerate(lines)},
            "A20": "Объект не указан",
            "A22": "Расчетная температура после элеватора τ3:", "B22": "95",
            "C22": "°C",
            "A24": "Проверка работоспособности:",
            "A25": self.in_my_separator("Необходимый перепад для работы элеватора = 10,68 м"),
            "A26": "Замечаний нет",
            "A28": "Расчетные формулы:",
            **{f"A{29 + i}": self.in_my_separator(formula) for i, formula in enumerate(CHECK_FORMULAS)},
            "A35": "Выполнил:", "A37": "Проверил:", "A39": "Дата:",
        })

    def test_a_phone_width_and_200_percent_zoom_need_no_sideways_scrolling(self):
        # 200 % zoom of the 1280 px window lays the page out in 640 CSS pixels.
        try:
            for width in (360, 640):
                with self.subTest(width=width):
                    self.browser.set_window_size(width, 900)
                    self.choose(self.example["units"])
                    self.browser.find_element(By.ID, "select").click()
                    overflow = self.browser.execute_script(
                        "return document.documentElement.scrollWidth - "
                        "document.documentElement.clientWidth")
                    self.assertLessEqual(overflow, 0)
                    hidden = self.browser.execute_script("""
                        return [...document.querySelectorAll('#form input, #form select, button')]
                          .filter(e => e.offsetParent !== null)  // the other tab's are hidden
                          .filter(e => {
                            const box = e.getBoundingClientRect();
                            return box.width < 20 || box.right > document.documentElement.clientWidth;
                          }).map(e => e.id);""")
                    self.assertEqual(hidden, [])
        finally:
            self.browser.set_window_size(1280, 1024)

    def test_downloaded_report_equals_the_desktop_report_but_for_its_date(self):
        # (case, texts and units typed in the window, none for the first worked example)
        for case, typed in (("first worked example", None), ("mixing too little", MIXING_SHORT),
                            ("larger size behind an orifice", HIGH_HEAD)):
            with self.subTest(case):
                self.setUp()
                if typed:
                    self.type_and_choose(dict(zip(EDITS, typed[0])), dict(zip(UNIT_LISTS, typed[1])))
                else:
                    self.choose(self.example["units"])
                self.browser.find_element(By.ID, "report").click()
                path = self.wait_for_download(r"Подбор ЭН \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.xlsx")
                if not typed:
                    self.assertEqual(self.lines(),
                                     [self.in_my_separator(l) for l in self.example["lines"]],
                                     "the report's sizing is shown too")
                # The desktop's sample is written under a decimal comma; under a point its figures
                # differ in the separator alone.
                with tempfile.TemporaryDirectory() as folder:
                    desktop = subprocess.run(
                        [ARGS.report_sample, folder] + (typed[0] + typed[1] if typed else []),
                        check=True, capture_output=True, text=True,
                        env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
                    expected = self.dump(desktop.stdout.strip())
                for cell in expected["cells"].values():
                    if isinstance(cell["value"], str):
                        cell["value"] = self.in_my_separator(cell["value"])
                actual = self.dump(path)
                self.assertRegex(actual["cells"].pop("A2")["value"],
                                 r"^Дата подбора \S+ время подбора\S")
                expected["cells"].pop("A2")
                self.assertEqual(actual, expected)
                values = [cell["value"] for cell in actual["cells"].values()]
                self.assertIn("Элеватор к установке:", values)
                self.assertIn(self.in_my_separator("Расчетная температура после элеватора = 95,00 °C"),
                              values)
                if typed is HIGH_HEAD:
                    for line in (HIGH_HEAD_INSTALL[3],
                                 "ЭН-02 по подбору: после него 102,69 °C вместо 95,00 °C"):
                        self.assertIn(self.in_my_separator(line), values)

    def test_printing_gives_one_a4_page_with_the_inputs_lines_and_checks(self):
        self.choose(self.example["units"])
        self.browser.find_element(By.ID, "select").click()
        settings = PrintOptions()
        settings.page_width, settings.page_height = A4_CM
        pdf = base64.b64decode(self.browser.print_page(settings))
        self.assertEqual(len(re.findall(rb"/Type\s*/Page\b", pdf)), 1)
        shown = self.browser.execute_script("""
            const media = [...document.styleSheets].flatMap(s => [...s.cssRules])
              .filter(r => r.media && r.media.mediaText === 'print');
            return media.length;""")
        self.assertEqual(shown, 1, "one print style sheet")

    def test_batch_on_the_sample_district_equals_the_batch_program(self):
        self.browser.find_element(By.ID, "batch-file").send_keys(os.path.abspath(ARGS.batch_sample))
        WebDriverWait(self.browser, 60).until(
            lambda b: b.find_element(By.ID, "batch-csv").is_displayed())
        summary = self.browser.find_element(By.ID, "batch-summary").text
        program = subprocess.run([ARGS.batch, ARGS.batch_sample], capture_output=True)
        counts = re.search(rb"(\d+) rows: (\d+) sized, (\d+) failing checks, (\d+) refused",
                           program.stderr).groups()
        rows, passed, failed, refused = (int(c) for c in counts)
        self.assertEqual(summary, f"Строк: {rows}, подобрано: {passed}, "
                                  f"не проходит проверку: {failed}, отказов: {refused}")
        self.assertEqual(self.blob_bytes("batch-csv"), program.stdout)
        with tempfile.TemporaryDirectory() as folder:
            workbook = os.path.join(folder, "sample.xlsx")
            subprocess.run([ARGS.batch, ARGS.batch_sample, "-o", workbook], capture_output=True)
            page_workbook = os.path.join(folder, "page.xlsx")
            with open(page_workbook, "wb") as out:
                out.write(self.blob_bytes("batch-xlsx"))
            self.assertEqual(self.batch_cells(page_workbook), self.batch_cells(workbook))
            # The calculation sheets too, but for the date lines, which say when each was made.
            sheets = os.path.join(folder, "sheets.xlsx")
            subprocess.run([ARGS.batch, ARGS.batch_sample, "-o", workbook, "--force", "--sheets",
                            sheets], capture_output=True)
            page_sheets = os.path.join(folder, "page-sheets.xlsx")
            with open(page_sheets, "wb") as out:
                out.write(self.blob_bytes("batch-sheets"))
            undated = lambda path: {name: [row for row in rows if not (
                row and isinstance(row[0][0], str) and row[0][0].startswith("Дата подбора "))]
                for name, rows in self.batch_cells(path).items()}
            self.assertEqual(undated(page_sheets), undated(sheets))
        # Named after the table, never as the table itself.
        stem = os.path.splitext(os.path.basename(ARGS.batch_sample))[0]
        self.assertEqual([self.browser.find_element(By.ID, link).get_attribute("download")
                          for link in ("batch-xlsx", "batch-csv", "batch-sheets")],
                         [f"{stem} — подбор.xlsx", f"{stem} — подбор.csv",
                          f"{stem} — листы расчета.xlsx"])

    def test_batch_input_error_names_its_line(self):
        with tempfile.NamedTemporaryFile("w", suffix=".csv", delete=False, encoding="utf-8") as table:
            table.write("name;p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;load;load_unit;"
                        'resistance\n"A;4\n')
        try:
            self.browser.find_element(By.ID, "batch-file").send_keys(table.name)
            WebDriverWait(self.browser, 60).until(
                lambda b: "Ошибка" in b.find_element(By.ID, "batch-summary").text)
            program = subprocess.run([ARGS.batch, table.name], capture_output=True, text=True)
        finally:
            os.unlink(table.name)
        reason = program.stderr.strip().split(": ")[-1]
        summary = self.browser.find_element(By.ID, "batch-summary").text
        self.assertIn("строка 2: ", summary)
        self.assertIn(reason, summary)
        self.assertFalse(self.browser.find_element(By.ID, "batch-csv").is_displayed())

    def test_nothing_leaves_the_machine_and_the_console_stays_clean(self):
        self.choose(self.example["units"])
        self.browser.find_element(By.ID, "select").click()
        self.browser.find_element(By.ID, "report").click()
        self.browser.find_element(By.ID, "batch-file").send_keys(os.path.abspath(ARGS.batch_sample))
        WebDriverWait(self.browser, 60).until(
            lambda b: b.find_element(By.ID, "batch-csv").is_displayed())
        requests = []
        for entry in self.browser.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                requests.append(message["params"]["request"]["url"])
        self.assertTrue(requests, "the log holds at least the page itself")
        self.assertEqual([url for url in requests if not url.startswith(LOCAL_SCHEMES)], [])
        # Whatever the content security policy refuses, the page's own code included, is an error
        # in the console.
        self.assertEqual(self.browser.get_log("browser"), [])

    def test_the_policy_refuses_code_and_addresses_put_into_the_page_later(self):
        # (what is put into the page, the directive that must refuse it)
        cases = [
            ("an inline script", """
                const script = document.createElement('script');
                script.textContent = 'window.injectedRan = true;';
                document.body.append(script);""", "script-src-elem"),
            ("an event handler attribute", """
                const image = document.createElement('img');
                image.setAttribute('onerror', 'window.injectedRan = true;');
                image.src = 'data:,';
                document.body.append(image);""", "script-src-attr"),
            # Later, from the page's own task, as the test's own script may make code.
            ("code made from a string", """
                setTimeout(() => { try { eval('window.injectedRan = true;'); } catch (e) {} });""",
             "script-src"),
            ("a base address", """
                const base = document.createElement('base');
                base.href = 'https://example.invalid/';
                document.head.append(base);""", "base-uri"),
            ("a form sent elsewhere", """
                const form = document.createElement('form');
                form.action = 'https://example.invalid/';
                document.body.append(form);
                form.submit();""", "form-action"),
            ("an image from elsewhere", """
                const image = document.createElement('img');
                image.src = 'https://example.invalid/x.png';
                document.body.append(image);""", "img-src"),
            ("a request elsewhere", """
                fetch('https://example.invalid/').catch(() => {});""", "connect-src"),
        ]
        for name, inject, directive in cases:
            with self.subTest(name):
                self.setUp()
                # The test's own script is not under the policy: only what it puts into the page is.
                outcome = self.browser.execute_async_script("""
                    const done = arguments[arguments.length - 1];
                    const directives = [];
                    document.addEventListener('securitypolicyviolation',
                                              (event) => directives.push(event.effectiveDirective));
                    window.injectedRan = false;""" + inject + """
                    setTimeout(() => done({ ran: window.injectedRan, directives,
                                            base: document.baseURI }), 500);""")
                self.assertFalse(outcome["ran"])
                self.assertEqual(outcome["directives"], [directive])
                self.assertTrue(outcome["base"].startswith("file:"), outcome["base"])
                self.assertTrue(self.browser.current_url.startswith("file:"))

    # Readers

    def wait_for_download(self, pattern):
        def finished(_):
            names = [n for n in os.listdir(self.downloads) if re.fullmatch(pattern, n)]
            return names[0] if names else False
        try:
            name = WebDriverWait(self.browser, 30).until(finished)
        except TimeoutException:
            self.fail(f"nothing like {pattern} in {os.listdir(self.downloads)}")
        path = os.path.join(self.downloads, name)
        moved = os.path.join(self.downloads, "checked " + name)  # the next download's name is free
        os.replace(path, moved)
        return moved

    def dump(self, path):
        shown = subprocess.run([sys.executable, ARGS.dump_workbook, path], check=True,
                               capture_output=True, text=True)
        return json.loads(shown.stdout)

    @staticmethod
    def batch_cells(path):
        import openpyxl
        book = openpyxl.load_workbook(path)
        return {sheet.title: [[(c.value, c.number_format, c.font.b) for c in row]
                              for row in sheet.iter_rows()]
                for sheet in book.worksheets} | {"frozen": [s.freeze_panes for s in book.worksheets],
                                                 "filter": [s.auto_filter.ref for s in book.worksheets]}


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("language")
    parser.add_argument("--fixture", required=True)
    parser.add_argument("--report-sample", required=True)
    parser.add_argument("--dump-workbook", required=True)
    parser.add_argument("--batch", required=True)
    parser.add_argument("--batch-sample", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], "-v"] + rest)


if __name__ == "__main__":
    main()
