"""Prints a workbook as an engineer would: LibreOffice Calc converts it to PDF, headless, with the
workbook's own page setup, and poppler's tools read the pages back.
"""
import os
import pathlib
import re
import subprocess
import tempfile


def printed(workbook, folder):
    """The PDF LibreOffice prints of `workbook` into `folder`."""
    workbook = pathlib.Path(workbook)
    # A home of its own keeps LibreOffice away from the user's profile and any running instance.
    with tempfile.TemporaryDirectory() as home:
        subprocess.run(["soffice", "--headless", "--convert-to", "pdf", "--outdir", str(folder),
                        str(workbook)], env=dict(os.environ, HOME=home), check=True,
                       capture_output=True, timeout=240)
    pdf = pathlib.Path(folder) / (workbook.stem + ".pdf")
    if not pdf.exists():
        raise AssertionError(f"LibreOffice printed no PDF of {workbook}")
    return pdf


def page_count(pdf):
    info = subprocess.run(["pdfinfo", str(pdf)], check=True, capture_output=True, text=True).stdout
    return int(re.search(r"^Pages:\s+(\d+)", info, re.MULTILINE).group(1))


def page_text(pdf, page=None):
    """The text of one page, or of all, with every run of blanks and line breaks as one blank: a
    text wrapped over lines reads as it was written."""
    pages = ["-f", str(page), "-l", str(page)] if page else []
    text = subprocess.run(["pdftotext", *pages, str(pdf), "-"], check=True, capture_output=True,
                          text=True).stdout
    return " ".join(text.split())
