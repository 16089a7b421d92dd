"""Every message the batch program and the saving it links give through gettext has its Russian in
po/ru.po: the catalogue is read against the texts xgettext finds in the sources.

Usage: catalogue_test.py SOURCE_FOLDER
"""

import glob
import os
import subprocess
import sys
import tempfile
import unittest

SOURCES = None
# Where the program's texts are marked with _().
MARKED = ["src/batch/*.cpp", "src/batch/include/batch/*.h", "src/saving/*.cpp"]


class Catalogue(unittest.TestCase):
    def test_every_marked_text_is_translated(self):
        files = sorted(path for pattern in MARKED
                       for path in glob.glob(os.path.join(SOURCES, pattern)))
        with tempfile.TemporaryDirectory() as folder:
            template = os.path.join(folder, "batch.pot")
            merged = os.path.join(folder, "merged.po")
            subprocess.run(["xgettext", "--from-code=UTF-8", "--keyword=_", "--language=C++",
                            "-o", template, *files], check=True, capture_output=True)
            subprocess.run(["msgmerge", "--no-fuzzy-matching", "-q", "-o", merged,
                            os.path.join(SOURCES, "po", "ru.po"), template], check=True)
            untranslated = subprocess.run(["msgattrib", "--untranslated", "--no-obsolete", merged],
                                          check=True, capture_output=True, text=True).stdout
        entries = [block for block in untranslated.split("\n\n")
                   if block.strip() and 'msgid ""\nmsgstr ""\n"Project-Id-Version' not in block]
        self.assertEqual(entries, [])


if __name__ == "__main__":
    SOURCES = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0]])
