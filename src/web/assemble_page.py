"""Puts the page together: the HTML with its style sheet, its script, the batch worker's script and
the core's JavaScript inlined, the core's WebAssembly gzipped in base64, and the window's description of the
device, taken from the window's own form so both show the same text.

Usage: assemble_page.py PAGE_DIR FORM CORE_JS CORE_WASM OUTPUT
"""
import base64
import gzip
import html
import re
import sys
import xml.etree.ElementTree as ElementTree


def description(form):
    for widget in ElementTree.parse(form).iter("widget"):
        for prop in widget.findall("property"):
            if prop.get("name") == "plainText":
                return prop.find("string").text
    sys.exit(f"No description of the device in {form}")


def main():
    page_dir, form, core_js, core_wasm, output = sys.argv[1:6]

    def read(path):
        with open(path, encoding="utf-8") as f:
            return f.read()

    scripts = {"@CORE@": read(core_js), "@SCRIPT@": read(f"{page_dir}/page.js"),
               "@LOADER@": read(f"{page_dir}/core-loader.js"),
               "@WORKER@": read(f"{page_dir}/batch-worker.js"),
               "@POOL@": read(f"{page_dir}/batch-pool.js")}
    for name, text in scripts.items():
        # A script element ends at the first "</script", wherever it stands.
        if re.search(r"</script", text, re.I):
            sys.exit(f"The {name} script holds </script and cannot be inlined")
    # Gzipped, it is a third of the size: the browser's HTML parser reads every character of the
    # page before the first Select, and the browser unpacks it natively.
    with open(core_wasm, "rb") as f:
        wasm = base64.b64encode(gzip.compress(f.read(), 9, mtime=0)).decode("ascii")

    parts = {"@DESCRIPTION@": html.escape(description(form), quote=False),
             "@STYLE@": read(f"{page_dir}/page.css"), "@WASM@": wasm, **scripts}
    # One pass, so a text that happens to hold another placeholder's name is kept as it is.
    page = re.sub("|".join(map(re.escape, parts)), lambda m: parts[m.group(0)],
                  read(f"{page_dir}/page.html"))
    with open(output, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
