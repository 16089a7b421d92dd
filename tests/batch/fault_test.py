"""The batch program's save met with the faults of a real machine, injected into its system calls
with strace: a write that fails once (a disk full for a moment that frees again), calls a signal
interrupts, a kill at every call of a save, an ending signal where a temporary is made, a
file-size limit, a folder the user may write to but not read, and names at the file system's
limit. Whatever happens the program tells the truth: exit 0 with the whole file, or exit 1 (or
the signal) with nothing left; and what a kill leaves, the next run in the folder clears.

Usage: fault_test.py PROGRAM [unittest arguments, e.g. a class name]
"""

import os
import re
import resource
import shutil
import signal
import stat
import subprocess
import sys
import unittest

import openpyxl

import program_test

PROGRAM = None
STRACE = shutil.which("strace")

HEADER = "name;p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;load;load_unit;resistance"
SIZED = "Дом 2;6;кг/см2;4;кгс/см2;130;70;1;Гкал/час;1,5"
# Long enough for the workbook library to write its scratch files in many pieces.
ROWS = 3000
# The calls a save makes in the output's folder, where a kill can catch it.
SAVE_CALLS = "openat,mkdirat,write,fsync,flock,linkat,renameat,renameat2,unlink,unlinkat,fchmod"


def table(rows):
    return "\n".join([HEADER] + [SIZED] * rows) + "\n"


@unittest.skipIf(STRACE is None, "strace is not installed")
class Folder(program_test.Folder):
    """Each test in a scratch folder of its own, the inputs beside the output."""

    def setUp(self):
        super().setUp()
        self.big = self.write("big.csv", table(ROWS))
        self.small = self.write("small.csv", table(2))

    def run_traced(self, injection, *arguments, trace=None):
        """The program under strace with one injection, quiet and on one thread, so the calls
        counted come in the same order every run."""
        command = [STRACE, "-f", "-qq", "-o", trace or os.devnull]
        if injection:
            command += ["-e", f"inject={injection}"]
        return subprocess.run(command + [PROGRAM, "-q", "-j", "1", *arguments],
                              capture_output=True, timeout=120)

    def calls(self, names, *arguments):
        """How many of the calls `names` a run with `arguments` makes, once it has run whole."""
        trace = self.path("trace")
        self.run_traced(None, *arguments, trace=trace)
        with open(trace, encoding="utf-8", errors="replace") as file:
            count = sum(1 for line in file
                        if re.match(rf"^\d+\s+({names.replace(',', '|')})\(", line))
        os.remove(trace)
        self.clear_outputs()
        return count

    def remove(self, name):
        if os.path.isdir(self.path(name)) and not os.path.islink(self.path(name)):
            shutil.rmtree(self.path(name))
        else:
            os.remove(self.path(name))

    def assert_whole(self, name, rows):
        if name.endswith(".xlsx"):
            sheet = openpyxl.load_workbook(self.path(name)).active
            self.assertEqual(sheet.max_row, rows + 1)
        else:
            with open(self.path(name), encoding="utf-8-sig") as file:
                self.assertEqual(len(file.read().splitlines()), rows + 1)

    def assert_truthful(self, result, name, rows):
        """Exit 0 with the whole file, or exit 1 with nothing left beside the inputs."""
        message = result.stderr.decode()
        if result.returncode == 0:
            self.assert_whole(name, rows)
        else:
            self.assertEqual(result.returncode, 1, message)
            # After the workbook library's own lines, if it printed any.
            self.assertRegex(message,
                             rf"(?m)^elevator-sizer-batch: {re.escape(self.path(name))}: ")
            self.assertEqual(self.listing(), ["big.csv", "small.csv"], message)

    def clear_outputs(self):
        for name in self.listing():
            if name not in ("big.csv", "small.csv"):
                self.remove(name)


class Failures(Folder):
    def test_a_write_that_fails_once_is_never_reported_as_saved(self):
        """A disk full for a moment that frees again, at a quarter, half, three quarters and the
        end of the writes: the workbook library does not check its scratch files' writes, so only
        the read-back can tell; CSV fails at once."""
        for name in ["w.csv", "w.xlsx"]:
            writes = self.calls("write", "-o", self.path(name), self.big)
            for at in sorted({max(1, writes * share // 4) for share in (1, 2, 3, 4)}):
                with self.subTest(name=name, write=at):
                    result = self.run_traced(f"write:error=ENOSPC:when={at}", "-o",
                                             self.path(name), self.big)
                    self.assertEqual(result.returncode, 1, result.stderr.decode())
                    self.assert_truthful(result, name, ROWS)

    def test_interrupted_calls_are_made_again(self):
        """Each call of the save interrupted once by a signal (EINTR): the program's own calls
        are made again and the file is saved whole. The workbook library's own writes it does not
        make again; the read-back then fails the save, which is told."""
        cases = [("w.csv", call, []) for call in ("write", "fsync", "linkat", "openat")]
        cases += [("w.csv", "renameat", ["--force"]), ("w.xlsx", "renameat2", []),
                  ("w.xlsx", "fsync", []), ("w.xlsx", "mkdirat", []), ("w.xlsx", "unlinkat", []),
                  ("w.xlsx", "write", [])]
        for name, call, options in cases:
            with self.subTest(name=name, call=call, options=options):
                if options:
                    self.write(name, "old")
                result = self.run_traced(f"{call}:error=EINTR:when=1", *options, "-o",
                                         self.path(name), self.small)
                if (name, call) == ("w.xlsx", "write"):
                    self.assert_truthful(result, name, 2)
                else:
                    self.assertEqual(result.returncode, 0, result.stderr.decode())
                    self.assert_whole(name, 2)
                self.clear_outputs()

    def test_a_file_size_limit_fails_the_save_and_leaves_nothing(self):
        """SIGXFSZ is ignored, so the write past the limit fails with EFBIG and is told."""
        def limited():
            resource.setrlimit(resource.RLIMIT_FSIZE, (64 * 1024, resource.RLIM_INFINITY))
        for name in ["w.csv", "w.xlsx"]:
            with self.subTest(name=name):
                result = subprocess.run([PROGRAM, "-q", "-o", self.path(name), self.big],
                                        capture_output=True, timeout=60, preexec_fn=limited)
                self.assertEqual(result.returncode, 1, result.stderr.decode())
                # The workbook library's scratch files meet the limit first, and only the
                # read-back tells.
                self.assertIn("File too large" if name.endswith(".csv") else "damaged",
                              result.stderr.decode())
                self.assertEqual(self.listing(), ["big.csv", "small.csv"])

    def test_the_longest_name_the_file_system_takes_is_saved(self):
        """125 × «ж» is 250 bytes; with the extension the name is at or near the 255 allowed."""
        for extension in [".csv", ".xlsx"]:
            name = "ж" * 125 + extension
            for options in [[], ["--force"]]:
                with self.subTest(name=len(name.encode()), options=options):
                    result = subprocess.run([PROGRAM, "-q", *options, "-o", self.path(name),
                                             self.small], capture_output=True, timeout=60)
                    self.assertEqual(result.returncode, 0, result.stderr.decode())
                    self.assert_whole(name, 2)
            self.remove(name)


class Kills(Folder):
    def test_a_kill_at_any_call_of_a_csv_save_leaves_nothing(self):
        """The CSV has no name until it is complete, so a kill leaves nothing at all, or the
        whole file once it has its name."""
        count = self.calls(SAVE_CALLS, "-o", self.path("w.csv"), self.small)
        for at in range(1, count + 1):
            with self.subTest(call=at):
                result = self.run_traced(f"{SAVE_CALLS}:signal=KILL:when={at}", "-o",
                                         self.path("w.csv"), self.small)
                if os.path.exists(self.path("w.csv")):  # killed once the file had its name
                    self.assert_whole("w.csv", 2)
                    os.remove(self.path("w.csv"))
                self.assertEqual(self.listing(), ["big.csv", "small.csv"], result.returncode)

    def test_what_a_killed_save_leaves_the_next_run_clears(self):
        """The workbook's private folder, and the hidden name a file replacing another takes
        for a moment, may be left by a kill; the next run in the folder removes them."""
        for name, options in [("w.xlsx", []), ("w.xlsx", ["--force"]), ("w.csv", ["--force"])]:
            count = self.calls(SAVE_CALLS, *options, "-o", self.path(name), self.small)
            for at in range(1, count + 1):
                with self.subTest(name=name, options=options, call=at):
                    if options:
                        self.write(name, "old")
                    self.run_traced(f"{SAVE_CALLS}:signal=KILL:when={at}", *options, "-o",
                                    self.path(name), self.small)
                    result = subprocess.run([PROGRAM, "-q", "--force", "-o", self.path(name),
                                             self.small], capture_output=True, timeout=60)
                    self.assertEqual(result.returncode, 0, result.stderr.decode())
                    left = [entry for entry in self.listing()
                            if entry not in ("big.csv", "small.csv", name)]
                    self.assertEqual(left, [])
                    self.assert_whole(name, 2)
                    self.clear_outputs()

    def test_an_ending_signal_where_a_temporary_is_made_leaves_nothing(self):
        """SIGTERM arriving as the private folder is made, as the hidden name of a replacing
        file is given, or as the workbook library makes a scratch file of its own: the name is
        listed for the handler before the signal is let in, and the handler takes the private
        folder with everything in it."""
        cases = [("w.xlsx", "mkdirat", []), ("w.xlsx", "unlink", []),
                 ("w.csv", "linkat", ["--force"])]
        for name, call, options in cases:
            with self.subTest(name=name, call=call):
                if options:
                    self.write(name, "old")
                result = self.run_traced(f"{call}:signal=TERM:when=1", *options, "-o",
                                         self.path(name), self.small)
                self.assertEqual(result.returncode, -signal.SIGTERM, result.stderr.decode())
                expected = ["big.csv", "small.csv"] + ([name] if options else [])
                self.assertEqual(self.listing(), expected)
                self.clear_outputs()


class DropFolder(Folder):
    def test_a_folder_that_cannot_be_read_still_takes_the_file(self):
        """A drop folder the user may write to but not read: the file is in place and the run
        says so with exit 0, the file system synced in place of the folder."""
        drop = self.path("drop")
        os.mkdir(drop)
        as_user = {}
        if os.geteuid() == 0:  # permissions do not bind root; the run is an ordinary user's
            os.chmod(self.folder, 0o755)
            os.chown(drop, 65534, 65534)
            as_user = {"user": 65534, "group": 65534}
        os.chmod(drop, stat.S_IWUSR | stat.S_IXUSR)
        for name in ["w.csv", "w.xlsx"]:
            with self.subTest(name=name):
                result = subprocess.run([PROGRAM, "-q", "-o", os.path.join(drop, name),
                                         self.small], capture_output=True, timeout=60, **as_user)
                self.assertEqual(result.returncode, 0, result.stderr.decode())
                os.chmod(drop, 0o700)
                self.assertIn(name, os.listdir(drop))
                os.chmod(drop, stat.S_IWUSR | stat.S_IXUSR)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
