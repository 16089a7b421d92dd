"""Puts the page together: the HTML with its style sheet, its scripts, the module's JavaScript and
the batch worker's script inlined and minified, and the module's WebAssembly gzipped in base64.
The content security policy then lists the SHA-256 hash of every inline script and style element
of the page as assembled, so the browser runs those and nothing that is put into the page later.

The texts of the window's form (its description of the device among them, so both show the same
text), the core's and the report's that the page's HTML shows come from the program TEXTS_JS
(page_texts.cpp compiled), run with node, for the placeholders @TEXT:NAME@.

Usage: assemble_page.py PAGE_DIR CORE_JS CORE_WASM TEXTS_JS OUTPUT
"""
import base64
import hashlib
import html
import json
import os
import re
import subprocess
import sys
from html.parser import HTMLParser

# The page's own scripts, inlined as one: the behaviours of its forms, then the page that starts
# them.
PAGE_SCRIPTS = [
    "form-state.js", "missing-units.js", "report-heading.js", "batch-results.js", "batch-module.js",
    "batch-pool.js", "page.js"]
# The page's first script, in its head: the loader, and the module started with it.
LOADER_SCRIPTS = ["core-loader.js", "page-module.js"]
# The batch worker's scripts, inlined as one and run after the module's.
WORKER_SCRIPTS = ["core-loader.js", "file-pieces.js", "batch-worker.js"]


def core_texts(texts_js):
    """The texts page_texts.cpp gives, each for its placeholder @TEXT:NAME@ in the page."""
    printed = subprocess.run(["node", texts_js], capture_output=True, check=True, text=True)
    return {f"@TEXT:{name}@": html.escape(text) for name, text in json.loads(printed.stdout).items()}


# The types with which a script element is run rather than kept as data (the HTML standard's list).
JAVASCRIPT_TYPES = {"", "module", "application/ecmascript", "application/javascript",
                    "application/x-ecmascript", "application/x-javascript", "text/ecmascript",
                    "text/javascript", "text/javascript1.0", "text/javascript1.1",
                    "text/javascript1.2", "text/javascript1.3", "text/javascript1.4",
                    "text/javascript1.5", "text/jscript", "text/livescript", "text/x-ecmascript",
                    "text/x-javascript"}
MINIFY_JS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "minify.js")
# Where the page's policy takes the hashes; the rest of the policy stands in the page itself.
HASH_PLACEHOLDERS = ("@SCRIPT_HASHES@", "@STYLE_HASHES@")


class InlineCode(HTMLParser):
    """The text of every inline script the browser would run and of every style element."""

    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.code = {"script": [], "style": []}
        self.open = None

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        # The policy lets through no attribute's code: such a page would silently lose it.
        blocked = [name for name in attributes if name == "style" or name.startswith("on")]
        if blocked:
            sys.exit(f"<{tag}> has {blocked}, which the page's policy does not run")
        kind = (attributes.get("type") or "").strip().lower()
        runs = "src" not in attributes and kind in JAVASCRIPT_TYPES
        if tag == "style" or (tag == "script" and runs):
            self.open = []
            self.code[tag].append(self.open)

    def handle_data(self, data):
        if self.open is not None:
            self.open.append(data)

    def handle_endtag(self, tag):
        self.open = None


def policy_source(text):
    """A CSP hash source of the text as the browser sees it, its line ends made single line feeds."""
    text = text.replace("\r\n", "\n").replace("\r", "\n")
    digest = base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii")
    return f"'sha256-{digest}'"


def hashes(page):
    """The policy's lists of hashes for the page's inline scripts and style elements."""
    parser = InlineCode()
    parser.feed(page)
    parser.close()
    def sources(tag):
        return " ".join(sorted({policy_source("".join(parts)) for parts in parser.code[tag]}))

    return {placeholder: sources(tag) or "'none'"
            for placeholder, tag in zip(HASH_PLACEHOLDERS, ("script", "style"))}


def packed(path):
    """A file gzipped in base64. Gzipped, it is a third of the size: the browser's HTML parser reads
    every character of the page, and the browser unpacks it natively. Zopfli's gzip is a twentieth
    smaller than zlib's best."""
    gzipped = subprocess.run(["zopfli", "-c", path], capture_output=True, check=True).stdout
    return base64.b64encode(gzipped).decode("ascii")


def minified(scripts):
    """The scripts made small by minify.js, by their placeholders."""
    printed = subprocess.run(["node", MINIFY_JS], input=json.dumps(scripts), capture_output=True,
                             check=True, text=True)
    return json.loads(printed.stdout)


# A script or style element, its opening tag, its text and its end, as the page is assembled.
RAW_TEXT = re.compile(r"(<(script|style)\b[^>]*>)(.*?)(</\2>)", re.S)
NOT_ASCII = re.compile(r"[^\x00-\x7f]")
ESCAPES = {"script": lambda c: "".join(f"\\u{unit:04x}" for unit in utf16_units(c)),
           "style": lambda c: f"\\{ord(c):06x}"}


def utf16_units(character):
    code = character.encode("utf-16-be")
    return [int.from_bytes(code[i:i + 2], "big") for i in range(0, len(code), 2)]


def ascii_only(page):
    """The page with every character beyond ASCII escaped as its place reads it: \\uXXXX in a
    script, \\XXXXXX in a style sheet, &#N; in the HTML. Chromium keeps a page of ASCII alone in
    one byte a character and reads it faster: the first Select comes 4 ms sooner, for 18 KB more."""
    def html(text):
        return NOT_ASCII.sub(lambda m: f"&#{ord(m.group(0))};", text)

    def element(m):
        start, tag, text, end = m.groups()
        return start + NOT_ASCII.sub(lambda c: ESCAPES[tag](c.group(0)), text) + end

    pieces, at = [], 0
    for m in RAW_TEXT.finditer(page):
        pieces += [html(page[at:m.start()]), element(m)]
        at = m.end()
    return "".join(pieces + [html(page[at:])])


def fill(template, parts):
    # One pass, so a text that happens to hold another placeholder's name is kept as it is.
    return re.sub("|".join(map(re.escape, parts)), lambda m: parts[m.group(0)], template)


def main():
    page_dir, core_js, core_wasm, texts_js, output = sys.argv[1:6]

    def read(path):
        with open(path, encoding="utf-8") as f:
            return f.read()

    scripts = minified({
        "@CORE@": read(core_js),
        "@SCRIPT@": "\n".join(read(f"{page_dir}/{name}") for name in PAGE_SCRIPTS),
        "@LOADER@": "\n".join(read(f"{page_dir}/{name}") for name in LOADER_SCRIPTS),
        "@WORKER@": "\n".join(read(f"{page_dir}/{name}") for name in WORKER_SCRIPTS)})
    for name, text in scripts.items():
        # A script element ends at the first "</script", wherever it stands.
        if re.search(r"</script", text, re.I):
            sys.exit(f"The {name} script holds </script and cannot be inlined")
    parts = {"@STYLE@": read(f"{page_dir}/page.css"), "@WASM@": packed(core_wasm),
             **core_texts(texts_js), **scripts}
    template = read(f"{page_dir}/page.html")
    unknown = set(re.findall(r"@TEXT:[^@]*@", template)) - parts.keys()
    if unknown:
        sys.exit(f"page_texts.cpp gives no text for {sorted(unknown)}")
    if not all(placeholder in template for placeholder in HASH_PLACEHOLDERS):
        sys.exit("The page's policy has no place for the hashes of its inline code")
    # The hashes stand in the policy alone, outside the code they are taken of.
    page = ascii_only(fill(template, parts))
    page = fill(page, hashes(page))
    with open(output, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
