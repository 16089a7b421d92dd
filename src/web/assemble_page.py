"""Puts the page together: the HTML with its style sheet, its script, the form module's JavaScript
and the batch worker's script inlined, and both modules' WebAssembly and the batch module's
JavaScript gzipped in base64. The content security policy
then lists the SHA-256 hash of every inline script and style element of the page as assembled, so
the browser runs those and nothing that is put into the page later.

The texts of the window's form (its description of the device among them, so both show the same
text), the core's and the report's that the page's HTML shows come from the program TEXTS_JS
(page_texts.cpp compiled), run with node, for the placeholders @TEXT:NAME@.

Usage: assemble_page.py PAGE_DIR CORE_JS CORE_WASM BATCH_JS BATCH_WASM TEXTS_JS OUTPUT
"""
import base64
import gzip
import hashlib
import html
import json
import re
import subprocess
import sys
from html.parser import HTMLParser

# The page's own scripts, inlined as one: the behaviours of its forms, then the page that starts
# them.
PAGE_SCRIPTS = [
    "form-state.js", "missing-units.js", "report-heading.js", "batch-results.js", "batch-module.js",
    "batch-pool.js", "page.js"]
# The page's first script, in its head: the loader, and the form's module started with it.
LOADER_SCRIPTS = ["core-loader.js", "form-module.js"]
# The batch worker's scripts, inlined as one and run after the batch module's.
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
    every character of the page, and the browser unpacks it natively. The batch module's
    JavaScript is packed so too, since the page never runs it, only gives it to its workers."""
    with open(path, "rb") as f:
        return base64.b64encode(gzip.compress(f.read(), 9, mtime=0)).decode("ascii")


def fill(template, parts):
    # One pass, so a text that happens to hold another placeholder's name is kept as it is.
    return re.sub("|".join(map(re.escape, parts)), lambda m: parts[m.group(0)], template)


def main():
    page_dir, core_js, core_wasm, batch_js, batch_wasm, texts_js, output = sys.argv[1:8]

    def read(path):
        with open(path, encoding="utf-8") as f:
            return f.read()

    scripts = {"@CORE@": read(core_js),
               "@SCRIPT@": "\n".join(read(f"{page_dir}/{name}") for name in PAGE_SCRIPTS),
               "@LOADER@": "\n".join(read(f"{page_dir}/{name}") for name in LOADER_SCRIPTS),
               "@WORKER@": "\n".join(read(f"{page_dir}/{name}") for name in WORKER_SCRIPTS)}
    for name, text in scripts.items():
        # A script element ends at the first "</script", wherever it stands.
        if re.search(r"</script", text, re.I):
            sys.exit(f"The {name} script holds </script and cannot be inlined")
    parts = {"@STYLE@": read(f"{page_dir}/page.css"), "@WASM@": packed(core_wasm),
             "@BATCH_WASM@": packed(batch_wasm), "@BATCH_CORE@": packed(batch_js),
             **core_texts(texts_js), **scripts}
    template = read(f"{page_dir}/page.html")
    unknown = set(re.findall(r"@TEXT:[^@]*@", template)) - parts.keys()
    if unknown:
        sys.exit(f"page_texts.cpp gives no text for {sorted(unknown)}")
    if not all(placeholder in template for placeholder in HASH_PLACEHOLDERS):
        sys.exit("The page's policy has no place for the hashes of its inline code")
    # The hashes stand in the policy alone, outside the code they are taken of.
    page = fill(template, {**parts, **hashes(fill(template, parts))})
    with open(output, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
