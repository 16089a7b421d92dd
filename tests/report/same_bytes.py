"""Writes the sample report with the whole process in several locales and compares the files.

Inside the application the C library prints numbers the user's way; the workbook must not follow.
"""
import os
import pathlib
import subprocess
import sys
import tempfile

import dump_workbook

LOCALES = ["ru_RU.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"]


def sample_bytes(tool, locale):
    with tempfile.TemporaryDirectory() as folder:
        environment = dict(os.environ, LANG=locale, LC_ALL=locale)
        written = subprocess.run([tool, folder], env=environment, check=True,
                                 capture_output=True, text=True).stdout.strip()
        # A damaged number (a width "31,7109375") makes the reader fail here.
        widths = dump_workbook.dump(written)["widths"]
        if widths != {"A": 31, "B": 14, "C": 20}:
            sys.exit(f"{locale}: column widths read back as {widths}")
        return pathlib.Path(written).read_bytes()


def main(tool):
    reference = sample_bytes(tool, LOCALES[0])
    for locale in LOCALES[1:]:
        if sample_bytes(tool, locale) != reference:
            sys.exit(f"the workbook written under {locale} differs from the one under {LOCALES[0]}")
    print(f"{len(reference)} bytes, the same under {', '.join(LOCALES)}")


if __name__ == "__main__":
    main(sys.argv[1])
