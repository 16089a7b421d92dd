"""Sizes random cases with the page's core in the browser and with the native core, and compares.

Usage: differential_test.py PAGE SIZING_REFERENCE [CASES [SEED]]

The cases mix sensible figures with the texts users get wrong: the other separator, blanks,
grouping, signs, exponents, huge and tiny figures, words; every unit position including "none";
both regional conventions. Any difference in the lines, the stop, the message, the size, the
checks or the elevator to install (every size near the throat, the orifice, the notes) fails the
run and prints the first differing cases.
"""
import os
import random
import subprocess
import sys

from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(__file__))
from page_test import start_browser  # noqa: E402

CHUNK = 2000
SEPARATORS = [(ord(","), 0xA0), (ord("."), ord(",")), (ord(","), ord(" ")), (ord("."), 0x202F)]
UNIT_COUNTS = [4, 4, 3, 2]  # entries of each list, "Выберите величину" included


def figure(rng, low, high):
    value = rng.uniform(low, high)
    return f"{value:.{rng.choice([0, 1, 2, 3, 6])}f}"


def text(rng, low, high, decimal):
    kind = rng.random()
    if kind < 0.75:
        t = figure(rng, low, high)
    elif kind < 0.80:
        t = rng.choice(["", " ", "abc", "inf", "-Inf", "nan", "1e4930", "1e-4950", "--1", "+",
                        "1 000", "1\u00a0000", "0x10", "١٢"])
    elif kind < 0.88:
        t = f"{rng.uniform(-1, 1) * 10 ** rng.randint(-30, 30):.6g}"
    elif kind < 0.94:
        t = " " + figure(rng, low, high) + " "
    else:
        t = str(rng.randint(-5, 5))
    if rng.random() < 0.9:
        t = t.replace(".", decimal)
    return t


def sensible(rng, decimal):
    """A substation that reaches its verdict but for the checks that compare the figures."""
    inlet = rng.uniform(0.5, 16)
    texts = [inlet, inlet * rng.uniform(0.3, 1.02), rng.uniform(95, 180), rng.uniform(20, 94.9),
             rng.uniform(0.001, 30) * rng.choice([1, 1, 0.01, 100]), rng.uniform(0.1, 15)]
    return [f"{t:.{rng.choice([1, 2, 3, 5, 9])}f}".replace(".", decimal) for t in texts]


def building(rng, decimal):
    """The texts after the window's six, in the core's order: no size or nozzle for a sizing, then
    now and then a design mixed-water temperature, the building's height and a reserve on mixing,
    some of them past their edges."""
    def now_and_then(share, low, high, places):
        if rng.random() >= share:
            return ""
        return f"{rng.uniform(low, high):.{places}f}".replace(".", decimal)
    return ["", "", now_and_then(0.25, 60, 110, 1), now_and_then(0.3, 0, 80, 2),
            now_and_then(0.3, 0.95, 1.35, 2)]


def case(rng):
    decimal, thousands = rng.choice(SEPARATORS)
    d = chr(decimal)
    if rng.random() < 0.6:
        texts = sensible(rng, d)
        units = [rng.randrange(1, n) for n in UNIT_COUNTS]
    else:
        texts = [text(rng, 0, 20, d), text(rng, 0, 20, d), text(rng, 50, 200, d),
                 text(rng, 0, 95, d), text(rng, 0, 50, d), text(rng, 0, 20, d)]
        units = [rng.randrange(n) if rng.random() < 0.15 else rng.randrange(1, n)
                 for n in UNIT_COUNTS]
    return texts + building(rng, d), units, decimal, thousands


# The page names the stops; the native side gives sizing::Stop's numbers.
PAGE_SIDE = """
const [cases, done] = arguments;
const stops = {none: 0, refusal: 1, fault: 2};
const core = window.differentialCore || (window.differentialCore = await instantiateCore(await compileCore()));
const out = cases.map(([texts, units, decimal, thousands]) => {
  const o = core.size({texts, units, decimal, thousands});
  const candidates = o.candidates.flatMap((c) => [c.size + (c.chosen ? '*' : ''), ...c.lines, ...c.warnings]);
  return [stops[o.stop], o.message, String(o.fittingSizes), o.lines.join('\\x1e'),
          o.requiredHead === null ? '-' : o.requiredHead, o.warnings.join('\\x1e'),
          candidates.join('\\x1e'), o.verdictSizeLine ?? '-', o.installNote ?? '-'].join('\\x1f');
});
done(out);
"""


def main():
    page, reference = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 20000
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 20261215
    rng = random.Random(seed)
    cases = [case(rng) for _ in range(count)]

    native_input = "".join("\t".join(texts + [str(u) for u in units] + [str(d), str(t)]) + "\n"
                           for texts, units, d, t in cases)
    native = subprocess.run([reference], input=native_input.encode(), capture_output=True,
                            check=True).stdout.decode().split("\n")[:-1]

    browser = start_browser("ru-RU", os.getcwd())
    try:
        browser.set_script_timeout(600)
        browser.get("file://" + os.path.abspath(page))
        WebDriverWait(browser, 30).until(
            lambda b: b.execute_script("return document.body.dataset.ready === 'true'"))
        in_page = []
        for start in range(0, count, CHUNK):
            chunk = [[t, u, d, s] for t, u, d, s in cases[start:start + CHUNK]]
            in_page += browser.execute_async_script(
                "(async () => {" + PAGE_SIDE + "})()", chunk)
    finally:
        browser.quit()

    differences = [i for i in range(count) if native[i] != in_page[i]]
    stops = {}
    for answer in native:
        stop = ["none", "refusal", "fault"][int(answer.split("\x1f")[0])]
        stops[stop] = stops.get(stop, 0) + 1
    print(f"{count} cases, seed {seed}: {stops}; {len(differences)} differences")
    for i in differences[:10]:
        print("case", cases[i], "\n native:", native[i].split("\x1f"), "\n page:  ",
              in_page[i].split("\x1f"))
    sys.exit(1 if differences else 0)


if __name__ == "__main__":
    main()
