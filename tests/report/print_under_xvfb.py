"""Presses Print in the real program on a virtual X display, with a fake xdg-open first on PATH.

The defaults have no unit chosen, so the sizing's error box comes first; once it is closed the
workbook must be written into the documents folder and handed to the opener. When the opener then
finds no application for the file and exits with a failure, the general error report must follow.
Started outside a desktop session, with no runtime folder, the program must keep Qt's complaint
about it out of its output.
Usage: print_under_xvfb.py PROGRAM
"""
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time
import urllib.parse

import dump_workbook

WINDOW_TITLE = "Регулирующий гидроэлеватор"
CLIENT_SIZE = (935, 448)
PRINT_BUTTON_CENTRE = (520 + 410 // 2, 392 + 24 // 2)
WAIT_SECONDS = 30

# Records its arguments in one step, so the test never reads a half-written record, and exits as
# told: xdg-open exits with 3 when it finds no application for the file.
FAKE_OPENER = """#!/bin/sh
printf '%s\\n' "$@" > "$0.partial" && mv "$0.partial" "$0.called"
exit {status}
"""
# The opener's exit status, and whether the session names a runtime folder.
SCENARIOS = [(0, True), (3, False)]


def fail(message):
    sys.exit("FAIL: " + message)


def start_display():
    read_end, write_end = os.pipe()
    # Xvfb picks a free display itself and announces it once it accepts connections.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"], pass_fds=[write_end],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        return server, ":" + announced.readline().strip()


def xdotool(display, *arguments, check=True):
    done = subprocess.run(["xdotool", *arguments], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True, timeout=WAIT_SECONDS)
    if check and done.returncode != 0:
        fail(f"xdotool {' '.join(arguments)}: {done.stderr.strip() or done.returncode}")
    return done.stdout if done.returncode == 0 else ""


def find_window(display, title_pattern):
    return xdotool(display, "search", "--sync", "--onlyvisible", "--name", title_pattern).split()[0]


def click_print(display, window):
    geometry = dict(line.split("=") for line in
                    xdotool(display, "getwindowgeometry", "--shell", window).split())
    # The window may be scaled with the screen's resolution; the button keeps its place in it.
    x = PRINT_BUTTON_CENTRE[0] * int(geometry["WIDTH"]) // CLIENT_SIZE[0]
    y = PRINT_BUTTON_CENTRE[1] * int(geometry["HEIGHT"]) // CLIENT_SIZE[1]
    xdotool(display, "mousemove", "--window", window, str(x), str(y), "click", "1")


def close_box(display, title_pattern):
    """Presses Return in the box until it is gone: focus may be refused while it is being mapped."""
    deadline = time.monotonic() + WAIT_SECONDS
    while box := xdotool(display, "search", "--onlyvisible", "--name", title_pattern, check=False):
        if time.monotonic() > deadline:
            fail("the box did not close")
        xdotool(display, "windowfocus", box.split()[0], "key", "Return", check=False)
        time.sleep(0.2)


def wait_for(path):
    deadline = time.monotonic() + WAIT_SECONDS
    while not path.exists():
        if time.monotonic() > deadline:
            fail(f"{path.name} did not appear")
        time.sleep(0.1)


def check_report(opened, cache, documents):
    """The sizing was refused: its sheet is opened from the cache and adds nothing to Documents."""
    if not opened.startswith("file://"):
        fail(f"the opener got {opened!r}, not a file address")
    path = pathlib.Path(urllib.parse.unquote(urllib.parse.urlparse(opened).path))
    if path.parent != cache or not path.is_file():
        fail(f"the opener got {path}, not a new file in {cache}")
    if documents.exists() and any(documents.iterdir()):
        fail(f"a refused sizing left a file in {documents}")
    if not re.fullmatch(r"Подбор ЭН \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.xlsx", path.name):
        fail(f"unexpected file name {path.name}")
    sheet = dump_workbook.dump(path)
    date_line = sheet["cells"]["A2"]["value"]
    if not re.fullmatch(r"Дата подбора \d\d\.\d\d\.\d{4} время подбора\d\d:\d\d:\d\d", date_line):
        fail(f"A2 reads {date_line!r}")
    if sheet["cells"]["C6"]["value"] != "Выберите величину" or "A13" in sheet["cells"]:
        fail("the sheet does not hold the defaults without results")
    print(f"the opener got {path.name}")


def press_print(program, home, display, opener_status, runtime):
    opener_record = home / "bin" / "xdg-open.called"
    documents = home / "Documents"
    environment = {
        "PATH": f"{home / 'bin'}:{os.environ['PATH']}",
        "HOME": str(home),
        "DISPLAY": display,
        "QT_QPA_PLATFORM": "xcb",
        "LANG": "ru_RU.UTF-8",
        "LC_ALL": "ru_RU.UTF-8",
    }
    if runtime:
        environment["XDG_RUNTIME_DIR"] = str(home / "runtime")
    application = subprocess.Popen([program], env=environment, stderr=subprocess.PIPE, text=True)
    try:
        click_print(display, find_window(display, "^" + WINDOW_TITLE + "$"))
        find_window(display, "^Error$")
        if documents.exists() and any(documents.iterdir()):
            fail("the workbook was written before the sizing's box was closed")
        close_box(display, "^Error$")
        wait_for(opener_record)
        check_report(opener_record.read_text().strip(), home / ".cache" / "elevator-sizer",
                     documents)
        if opener_status != 0:
            # The general error report is titled with the program's name.
            report_title = "^" + re.escape(pathlib.Path(program).name) + "$"
            find_window(display, report_title)
            close_box(display, report_title)
            print("the opener's failure was reported")
    finally:
        application.kill()
        _, errors = application.communicate()
    sys.stderr.write(errors)
    if "XDG_RUNTIME_DIR" in errors:
        fail("the program complained of the missing runtime folder")


def main(program):
    server, display = start_display()
    try:
        for opener_status, runtime in SCENARIOS:
            with tempfile.TemporaryDirectory() as home_folder:
                home = pathlib.Path(home_folder)
                (home / "bin").mkdir()
                opener = home / "bin" / "xdg-open"
                opener.write_text(FAKE_OPENER.format(status=opener_status))
                opener.chmod(0o755)
                (home / "runtime").mkdir(mode=0o700)
                press_print(program, home, display, opener_status, runtime)
    finally:
        server.kill()
        server.wait()


if __name__ == "__main__":
    main(sys.argv[1])
