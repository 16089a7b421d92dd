"""Writes the translations of a gettext catalogue (.po) as the rows of a C++ table sorted by their
English text, so that the page, which has no catalogues, gives the program's own Russian messages.
Entries marked fuzzy and untranslated ones are left out, as msgfmt leaves them out.

Usage: po_messages.py CATALOGUE.po OUTPUT
"""
import ast
import sys


def entries(path):
    """(msgid, msgstr, flags) of every entry, their strings joined and unescaped."""
    entry, field, flags = {}, None, ""
    with open(path, encoding="utf-8") as f:
        for line in [*f, "\n"]:
            line = line.strip()
            if line.startswith('"'):
                entry[field] += ast.literal_eval(line)
                continue
            if not line and entry:
                yield entry.get("msgid", ""), entry.get("msgstr", ""), flags
                entry, field, flags = {}, None, ""
            elif line.startswith("#,"):
                flags = line
            elif line.startswith(("msgid ", "msgstr ")):
                field, text = line.split(" ", 1)
                entry[field] = ast.literal_eval(text)


def literal(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
    return f'"{escaped}"'


def main():
    source, output = sys.argv[1:3]
    rows = sorted((english, russian) for english, russian, flags in entries(source)
                  if english and russian and "fuzzy" not in flags)
    with open(output, "w", encoding="utf-8") as f:
        f.write(f"// Written by po_messages.py from {source.rsplit('/', 1)[-1]}.\n")
        for english, russian in rows:
            f.write(f"{{{literal(english)}, {literal(russian)}}},\n")


if __name__ == "__main__":
    main()
