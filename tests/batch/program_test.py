"""The batch program run as a user runs it: exit statuses, messages, --force, what a failed run
leaves behind, standard input and output, the progress line, and its workbooks read back with
openpyxl, a reader that shares no code with the writer.

Usage: program_test.py PROGRAM WORKBOOK_SAMPLE [unittest arguments, e.g. a class name]
The locale is the caller's (CTest runs the suite under ru_RU and en_US): the output must not
depend on it.
"""

import datetime
import os
import pty
import re
import resource
import select
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

import openpyxl

PROGRAM = None
WORKBOOK_SAMPLE = None

HEADER = "name;p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;load;load_unit;resistance"
RESULTS = ("status;flow_t_h;mixing;head_m;throat_mm;nozzle_mm;size;required_head_m;install_size;"
           "install_throat_mm;install_nozzle_mm;install_flow_t_h;install_mixing;install_t_mixed;"
           "install_heat_gcal_h;orifice_count;orifice_mm;orifice_head_m;unburnt_head_m;warnings")
SIZED = "Дом 2;6;кг/см2;4;кгс/см2;130;70;1;Гкал/час;1,5"
SIZED_OUT = (SIZED + ";ok;16,67;1,40;20,00;48,58;18,53;ЭН-05;12,10;ЭН-05;47,00;18,5;16,61;1,25;"
             "96,61;1,00;;;;;")
WARNED = "Дом 1;4;Бар;3,8;Бар;115;70;0,08;Гкал/час;1"
WARNED_OUT = (WARNED + ";checks_failed;1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;"
              "15,00;10,7;1,77;0,76;95,64;0,08;;;;;"
              "Располагаемого перепада недостаточно: 2,04 м при необходимых 4,54 м")
RUSSIAN_RESULTS = ("Статус;Расход сетевой воды, т/ч;Коэффициент смешения;Располагаемый перепад, м;"
                   "Диаметр горловины, мм;Диаметр сопла, мм;Типоразмер;Необходимый перепад, м;"
                   "К установке: типоразмер;К установке: диаметр горловины, мм;К установке: диаметр сопла к расточке, мм;"
                   "К установке: расход сетевой воды через сопло, т/ч;"
                   "К установке: коэффициент смешения;К установке: температура после элеватора, °C;"
                   "К установке: тепловая мощность, Гкал/ч;К установке: дроссельных шайб;"
                   "К установке: диаметр дроссельной шайбы, мм;К установке: гасит каждая шайба, м;"
                   "К установке: не погашено шайбами, м;Замечания")
REFUSED = "Дом 3;4;Бар;4;Бар;115;70;0,08;Гкал/час;1"
REFUSED_OUT = REFUSED + ";Неправильное давление (p_out: «4»);1,78;0,80;0,00;;;;;;;;;;;;;;;;"

# UTF-8 CSV is written with the mark by which a spreadsheet opened by a double click knows UTF-8.
BOM = "\ufeff"

ALL_SIZED = "\n".join([HEADER, SIZED, WARNED]) + "\n"
SOME_REFUSED = "\n".join([HEADER, SIZED, REFUSED, WARNED]) + "\n"
# Broken on its last line, after rows that were already sized and written.
BROKEN_LATE = "\n".join([HEADER, SIZED, WARNED, 'Дом 4;"4;Бар']) + "\n"


def run(*arguments, stdin=b"", cwd=None):
    return subprocess.run([PROGRAM, *arguments], input=stdin, capture_output=True, cwd=cwd,
                          timeout=60)


class Folder(unittest.TestCase):
    """Each test in a scratch folder of its own."""

    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.folder = scratch.name

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, text):
        with open(self.path(name), "w", encoding="utf-8", newline="") as file:
            file.write(text)
        return self.path(name)

    def listing(self):
        return sorted(os.listdir(self.folder))

    def wait_for_the_output_to_start(self, program):
        """A run that has begun its output holds a file of the output's folder open: CSV's has no
        name there yet, a workbook's scratch files are in the run's private folder."""
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            folder = f"/proc/{program.pid}/fd"
            for descriptor in os.listdir(folder):
                try:
                    target = os.readlink(os.path.join(folder, descriptor))
                except OSError:
                    continue
                if target.startswith(self.folder + "/") and not target.endswith("/in.csv"):
                    return
            time.sleep(0.01)
        self.fail("the output did not start")


class ExitStatus(Folder):
    def test_every_row_sized_is_0_with_the_summary(self):
        result = run(self.write("in.csv", ALL_SIZED))
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout.decode(), BOM + "\n".join([HEADER + ";" + RESULTS, SIZED_OUT,
                                                                  WARNED_OUT]) + "\n")
        self.assertEqual(result.stderr.decode(), "2 rows: 1 sized, 1 failing checks, 0 refused\n")

    def test_some_rows_refused_is_3_with_the_output_complete(self):
        result = run(self.write("in.csv", SOME_REFUSED), "-o", self.path("out.csv"))
        self.assertEqual(result.returncode, 3)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(result.stderr.decode(), "3 rows: 1 sized, 1 failing checks, 1 refused\n")
        with open(self.path("out.csv"), encoding="utf-8", newline="") as file:
            self.assertEqual(file.read(), BOM + "\n".join([HEADER + ";" + RESULTS, SIZED_OUT,
                                                           REFUSED_OUT, WARNED_OUT]) + "\n")

    def test_quiet_gives_no_summary(self):
        result = run("-q", self.write("in.csv", SOME_REFUSED))
        self.assertEqual((result.returncode, result.stderr), (3, b""))

    def test_input_errors_are_1_naming_the_file_and_line(self):
        self.write("broken.csv", BROKEN_LATE)
        self.write("columns.csv", "p_in;p_out\n4;3,8\n")
        cases = [
            (["missing.csv"],
             "elevator-sizer-batch: missing.csv: cannot open: No such file or directory\n"),
            (["."], "elevator-sizer-batch: .: cannot read: Is a directory\n"),
            (["broken.csv"],
             "elevator-sizer-batch: broken.csv:4: столбец 2: кавычка не закрыта\n"),
            (["columns.csv"],
             "elevator-sizer-batch: columns.csv:1: missing columns: «t_supply», «t_return», "
             "«load», «resistance», «p_in_unit», «p_out_unit», «load_unit» («p_unit» may stand "
             "for both pressure units); the header has: «p_in», «p_out» (the names the program "
             "knows: elevator-sizer-batch --help)\n"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments, "-o", "out.xlsx", cwd=self.folder)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.decode(), message)
                self.assertNotIn("out.xlsx", self.listing())

    def test_usage_errors_are_2(self):
        input_path = self.write("in.csv", ALL_SIZED)
        cases = [
            ([], "no input file (- reads standard input)"),
            ([input_path, input_path], "one input file only"),
            (["--decimal", ";", input_path], "--decimal takes , or ."),
            (["-o", self.path("out.txt"), input_path], "the output's name must end in .xlsx or .csv"),
            (["--colour", input_path], "unknown option --colour"),
            (["-x", input_path], "unknown option -x"),
            ([input_path, "-o"], "-o needs a value"),
            (["-j", "0", input_path], "--jobs takes a number from 1 to 256"),
            (["--encoding", "koi8-r", input_path], "--encoding takes utf-8 or cp1251"),
            (["-d", ":", input_path], "--delimiter takes ; or , or tab"),
            (["--sheets", self.path("sheets.csv"), input_path],
             "the name after --sheets must end in .xlsx"),
            (["--check", "--sheets", self.path("s.xlsx"), input_path],
             "--sheets gives sizing sheets, not --check's"),
            (["-o", self.path("s.xlsx"), "--sheets", self.path("s.xlsx"), input_path],
             "--sheets needs another file than the output"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                self.assertEqual(result.stderr.decode(),
                                 f"elevator-sizer-batch: {message}\n"
                                 "Try 'elevator-sizer-batch --help' for more.\n")
        self.assertEqual(self.listing(), ["in.csv"])

    def test_help_and_version(self):
        for option in ["--help", "-h"]:
            help_run = run(option)
            self.assertEqual(help_run.returncode, 0)
            self.assertTrue(help_run.stdout.decode().startswith(
                "Usage: elevator-sizer-batch [options] INPUT\n"))
            self.assertIn("давление на входе системы", help_run.stdout.decode())
        version = run("--version")
        self.assertEqual(version.returncode, 0)
        self.assertRegex(version.stdout.decode(), r"^elevator-sizer-batch \d+\.\d+\.\d+\n$")

    def test_options_may_follow_the_input(self):
        result = run(self.write("in.csv", ALL_SIZED), "-q", "--output", self.path("out.xlsx"))
        self.assertEqual(result.returncode, 0)
        self.assertIn("out.xlsx", self.listing())


class Force(Folder):
    def test_an_existing_file_is_never_touched_without_force(self):
        input_path = self.write("in.csv", ALL_SIZED)
        for name in ["out.csv", "out.xlsx"]:
            with self.subTest(name=name):
                self.write(name, "mine")
                os.utime(self.path(name), (1, 1))
                result = run(input_path, "-o", self.path(name))
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.decode(), f"elevator-sizer-batch: {self.path(name)}: "
                                                         "the file exists (--force replaces it)\n")
                with open(self.path(name), encoding="utf-8") as file:
                    self.assertEqual(file.read(), "mine")
                self.assertEqual(os.stat(self.path(name)).st_mtime, 1)
        self.assertEqual(self.listing(), ["in.csv", "out.csv", "out.xlsx"])

    def test_force_keeps_the_permissions_of_the_file_replaced(self):
        input_path = self.write("in.csv", ALL_SIZED)
        umask = os.umask(0o022)
        self.addCleanup(os.umask, umask)
        for name in ["out.csv", "out.xlsx"]:
            with self.subTest(name=name):
                self.write(name, "mine")
                os.chmod(self.path(name), 0o600)
                result = run("--force", input_path, "-o", self.path(name))
                self.assertEqual(result.returncode, 0)
                with open(self.path(name), "rb") as file:
                    self.assertNotEqual(file.read(), b"mine")
                self.assertEqual(stat.S_IMODE(os.stat(self.path(name)).st_mode), 0o600)
        self.assertEqual(self.listing(), ["in.csv", "out.csv", "out.xlsx"])

    def test_the_input_itself_can_be_replaced(self):
        input_path = self.write("in.csv", ALL_SIZED)
        result = run("--force", "-o", input_path, input_path)
        self.assertEqual(result.returncode, 0)
        with open(input_path, encoding="utf-8") as file:
            self.assertEqual(file.readline(), BOM + HEADER + ";" + RESULTS + "\n")


class NothingLeftBehind(Folder):
    def test_an_input_error_after_rows_were_written_leaves_nothing(self):
        input_path = self.write("in.csv", BROKEN_LATE)
        for name in ["out.csv", "out.xlsx"]:
            with self.subTest(name=name):
                result = run(input_path, "-o", self.path(name))
                self.assertEqual(result.returncode, 1)
                self.assertEqual(self.listing(), ["in.csv"])

    def test_an_input_error_late_in_a_long_table_writes_nothing_to_standard_output(self):
        rows = [HEADER] + [SIZED] * 5000 + ['Дом 4;"4;Бар']
        input_path = self.write("in.csv", "\n".join(rows) + "\n")
        result = run(input_path)
        self.assertEqual((result.returncode, result.stdout), (1, b""))
        self.assertIn(":5002: ", result.stderr.decode())

    def test_an_output_that_cannot_be_written_leaves_nothing(self):
        input_path = self.write("in.csv", ALL_SIZED)
        os.mkdir(self.path("taken.xlsx"))
        missing = self.path("no such folder/out.xlsx")
        cases = [
            (["-o", missing], f"{missing}: cannot create a file in {self.path('no such folder')}: "
                              "No such file or directory"),
            (["--force", "-o", self.path("taken.xlsx")],
             f"{self.path('taken.xlsx')}: cannot put the file in place: Is a directory"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run(input_path, *arguments)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.decode(), f"elevator-sizer-batch: {message}\n")
                self.assertEqual(self.listing(), ["in.csv", "taken.xlsx"])
                self.assertEqual(os.listdir(self.path("taken.xlsx")), [])

    def test_an_interrupted_run_leaves_nothing(self):
        """The input is a pipe that stays open, so the run is caught half-way."""
        fifo = self.path("in.csv")
        os.mkfifo(fifo)
        for name in ["out.csv", "out.xlsx"]:
            with self.subTest(name=name):
                program = subprocess.Popen([PROGRAM, fifo, "-o", self.path(name)],
                                           stderr=subprocess.PIPE)
                with open(fifo, "w", encoding="utf-8") as pipe:
                    pipe.write(HEADER + "\n" + SIZED + "\n")
                    pipe.flush()
                    self.wait_for_the_output_to_start(program)
                    temporary = [entry for entry in self.listing() if entry != "in.csv"]
                    # CSV is written to a file without a name; a workbook in a private folder.
                    self.assertEqual(len(temporary), name.endswith(".xlsx"), temporary)
                    self.assertTrue(all(entry.startswith("." + name + ".") for entry in temporary),
                                    temporary)
                    program.send_signal(signal.SIGTERM)
                    program.wait(timeout=20)
                program.stderr.close()
                self.assertEqual(program.returncode, -signal.SIGTERM)
                self.assertEqual(self.listing(), ["in.csv"])


class Neighbours(Folder):
    """Another user who may write the output's folder swaps the hidden name the run writes under
    for a link to a file of the user's, while the run waits for its input on a pipe. The file the
    link leads to is never written, and the output is the right file or no file. CSV has no name
    there to swap until it is complete."""

    def hidden_name(self, name, program):
        self.wait_for_the_output_to_start(program)
        hidden = [entry for entry in self.listing() if entry.startswith("." + name + ".")]
        return self.path(hidden[0]) if hidden else None

    def test_a_link_swapped_for_the_hidden_name_writes_nothing_through_it(self):
        fifo = self.path("in.csv")
        os.mkfifo(fifo)
        users_file = self.write("thesis.txt", "the user's own file")
        for name in ["out.csv", "out.xlsx"]:
            with self.subTest(name=name):
                program = subprocess.Popen([PROGRAM, fifo, "-o", self.path(name)],
                                           stderr=subprocess.PIPE)
                with open(fifo, "w", encoding="utf-8") as pipe:
                    hidden = self.hidden_name(name, program)
                    self.assertEqual(hidden is None, name.endswith(".csv"), hidden)
                    if hidden is not None:
                        # A hidden folder (the workbook's) cannot be removed by another user,
                        # only renamed away.
                        os.rename(hidden, self.path("moved away"))
                        os.symlink(users_file, hidden)
                    pipe.write(ALL_SIZED)
                program.wait(timeout=30)
                message = program.stderr.read().decode()
                program.stderr.close()
                with open(users_file, "rb") as file:
                    self.assertEqual(file.read(), b"the user's own file")
                output = self.path(name)
                if os.path.lexists(output):
                    self.assertFalse(os.path.islink(output), message)
                    self.assertEqual(sized_rows(output), 2)
                else:
                    self.assertEqual(program.returncode, 1)
                    self.assertRegex(message, r"^elevator-sizer-batch: .*: another program")
                for entry in [output, hidden or output, self.path("moved away")]:
                    if os.path.isdir(entry) and not os.path.islink(entry):
                        shutil.rmtree(entry)
                    elif os.path.lexists(entry):
                        os.remove(entry)


def sized_rows(path):
    """The rows of a CSV or workbook output that reached their verdict."""
    if path.endswith(".xlsx"):
        rows = [[str(value) for value in row] for row in
                openpyxl.load_workbook(path).active.iter_rows(values_only=True)]
    else:
        with open(path, encoding="utf-8", newline="") as file:
            rows = [line.split(";") for line in file.read().splitlines()]
    status = rows[0].index("status")
    return sum(row[status] in ("ok", "checks_failed") for row in rows[1:])


class Exhaustion(Folder):
    """A machine that runs out of something the run needs."""

    def test_threads_the_system_refuses_mean_fewer_threads(self):
        """Each thread's stack takes address space: 256 of them, of 8 MiB each, do not fit in
        600 MB."""
        # AddressSanitizer reserves terabytes of address space for its shadow memory at start-up,
        # so a program built with it cannot run under any such limit.
        with open(PROGRAM, "rb") as program:
            if b"__asan_init" in program.read():
                self.skipTest("the program is built with AddressSanitizer")
        def little_memory():
            stack = 8 * 1024 * 1024
            hard = resource.getrlimit(resource.RLIMIT_STACK)[1]
            if hard == resource.RLIM_INFINITY or hard >= stack:
                resource.setrlimit(resource.RLIMIT_STACK, (stack, hard))
            resource.setrlimit(resource.RLIMIT_AS, (600_000_000, 600_000_000))
        result = subprocess.run([PROGRAM, "-j", "256", self.write("in.csv", ALL_SIZED), "-o",
                                 self.path("out.csv")], capture_output=True, timeout=60,
                                preexec_fn=little_memory)
        self.assertEqual((result.returncode, result.stderr.decode()),
                         (0, "2 rows: 1 sized, 1 failing checks, 0 refused\n"))
        self.assertEqual(sized_rows(self.path("out.csv")), 2)


class OversizeCell(Folder):
    """A sheet's cell holds 32,767 characters; a row with a longer field is refused, naming its
    column, whether the output is CSV, which could hold it, or a workbook, which cuts it to fit."""

    CASES = [
        ("just fits", "ж" * 32767, "ok"),
        ("one character over", "ж" * 32768,
         "строка 2, столбец name: 32768 знаков, а в ячейку листа помещается не больше 32767"),
        ("far over", "w" * 100_000,
         "строка 2, столбец name: 100000 знаков, а в ячейку листа помещается не больше 32767"),
    ]

    def test_a_row_with_a_longer_field_is_refused_in_both_outputs(self):
        for case, name, status in self.CASES:
            input_path = self.write("in.csv", "\n".join([HEADER, name + SIZED[len("Дом 2"):],
                                                          WARNED]) + "\n")
            for output in ["out.csv", "out.xlsx"]:
                with self.subTest(case=case, output=output):
                    result = run(input_path, "--force", "-o", self.path(output))
                    self.assertEqual(result.returncode, 0 if status == "ok" else 3, result.stderr)
                    statuses, names = self.statuses_and_names(self.path(output))
                    self.assertEqual(statuses, [status, "checks_failed"])
                    self.assertEqual(names[0], name if output == "out.csv" else name[:32767])

    @staticmethod
    def statuses_and_names(path):
        if path.endswith(".xlsx"):
            rows = list(openpyxl.load_workbook(path).active.iter_rows(values_only=True))
        else:
            with open(path, encoding="utf-8", newline="") as file:
                rows = [line.split(";") for line in file.read().splitlines()]
        status = list(rows[0]).index("status")
        return [row[status] for row in rows[1:]], [row[0] for row in rows[1:]]


class FullDisk(Folder):
    """A full disk under either of the writers' files: the workbook's scratch files (libxlsxwriter
    writes every part to one before it zips them, and does not check those writes) or the output
    itself. Either way the run fails naming the output, exits 1 and leaves nothing."""

    ROWS = "\n".join([HEADER] + [SIZED.replace("Дом 2", f"Дом {number}")
                                  for number in range(3000)]) + "\n"

    def run_failing(self, output, preexec=None):
        input_path = self.write("in.csv", self.ROWS)
        result = subprocess.run([PROGRAM, input_path, "-o", output], capture_output=True,
                                timeout=60, preexec_fn=preexec)
        self.assertEqual(result.returncode, 1, result.stderr)
        # libxlsxwriter may print a line of its own first.
        message = result.stderr.decode().splitlines()[-1]
        self.assertTrue(message.startswith(f"elevator-sizer-batch: {output}: "), message)
        self.assertNotIn(".part", message)
        self.assertNotIn("sized", result.stderr.decode(), "no summary as if all went well")
        return message

    @staticmethod
    def files_up_to(size):
        def limit_files():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
        return limit_files

    def test_full_scratch_files_fail_the_workbook(self):
        """The sheet's 2.7 MB of XML do not fit under the limit; its 190 KB zipped would."""
        message = self.run_failing(self.path("out.xlsx"), self.files_up_to(400_000))
        self.assertIn("damaged", message)
        self.assertEqual(self.listing(), ["in.csv"])

    def test_file_size_limit_fails_the_csv(self):
        message = self.run_failing(self.path("out.csv"), self.files_up_to(100_000))
        self.assertIn("File too large", message)
        self.assertEqual(self.listing(), ["in.csv"])

    def test_full_destination_fails_both_writers(self):
        disk = self.path("disk")
        os.mkdir(disk)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", disk],
                                 capture_output=True)
        if mounted.returncode != 0:
            self.skipTest("no right to mount a small disk")
        self.addCleanup(subprocess.run, ["umount", "-l", disk])
        for name in ["out.xlsx", "out.csv"]:
            with self.subTest(name=name):
                self.run_failing(os.path.join(disk, name))
                self.assertEqual(os.listdir(disk), [])


class StandardStreams(Folder):
    def test_standard_input_to_standard_output(self):
        result = run("-", stdin=SOME_REFUSED.encode())
        self.assertEqual(result.returncode, 3)
        self.assertEqual(result.stdout.decode(), BOM + "\n".join([HEADER + ";" + RESULTS, SIZED_OUT,
                                                                  REFUSED_OUT, WARNED_OUT]) + "\n")
        self.assertEqual(result.stderr.decode(), "3 rows: 1 sized, 1 failing checks, 1 refused\n")

    def test_byte_order_mark_unless_refused_and_line_ends_kept(self):
        for marked in [BOM, ""]:
            table = marked + "\r\n".join([HEADER, SIZED]) + "\r\n"
            output = "\r\n".join([HEADER + ";" + RESULTS, SIZED_OUT]) + "\r\n"
            with self.subTest(input_marked=bool(marked)):
                result = run("-", stdin=table.encode())
                self.assertEqual((result.returncode, result.stdout.decode()), (0, BOM + output))
                result = run("--no-bom", "-", stdin=table.encode())
                self.assertEqual((result.returncode, result.stdout.decode()), (0, output))

    def test_standard_input_to_a_workbook(self):
        result = run("-", "-o", self.path("out.xlsx"), stdin=ALL_SIZED.encode())
        self.assertEqual((result.returncode, result.stdout), (0, b""))
        sheet = openpyxl.load_workbook(self.path("out.xlsx")).active
        self.assertEqual([cell.value for cell in sheet["A"]], ["name", "Дом 2", "Дом 1"])

    def test_any_number_of_threads_gives_the_rows_in_input_order(self):
        rows = [[SIZED, REFUSED, WARNED][number % 3].replace("Дом", f"Дом {number}")
                for number in range(3000)]
        table = "\n".join([HEADER] + rows) + "\n"
        outputs = [run("-j", jobs, "-", stdin=table.encode()) for jobs in ["1", "3"]]
        self.assertEqual([result.returncode for result in outputs], [3, 3])
        self.assertEqual(outputs[0].stdout, outputs[1].stdout)
        lines = outputs[0].stdout.decode().splitlines()
        self.assertEqual([line.split(";")[0] for line in lines[1:]],
                         [row.split(";")[0] for row in rows])
        self.assertEqual(outputs[0].stderr.decode(),
                         "3000 rows: 1000 sized, 1000 failing checks, 1000 refused\n")

    def test_delimiter_given_overrides_the_header(self):
        header = "note;x,p_in,p_in_unit,p_out,p_out_unit,t_supply,t_return,load,load_unit,resistance"
        table = header + "\nугол,4,bar,3.8,bar,115,70,0.08,Gcal/h,1\n"
        self.assertEqual(run("-d", ";", "-", stdin=table.encode()).returncode, 1)
        result = run("-d", ",", "-", stdin=table.encode())
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout.decode().splitlines()[1].split(",")[10:12],
                         ["checks_failed", "1.78"])

    def test_standard_input_with_an_error_is_named(self):
        result = run("-", stdin=b"")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode(), "elevator-sizer-batch: standard input: "
                                                 "no header line: the table is empty\n")


def read_terminal(controller):
    shown = b""
    while select.select([controller], [], [], 1)[0]:
        try:
            chunk = os.read(controller, 4096)
        except OSError:
            break
        if not chunk:
            break
        shown += chunk
    os.close(controller)
    return shown


class Threads(unittest.TestCase):
    """Without -j, one sizing thread per processor the program may use, as nproc counts them."""

    def threads_while_reading(self, cpus, *arguments):
        """The program's threads while it waits for more of its input, under taskset."""
        command = ["taskset", "-c", ",".join(map(str, cpus)), PROGRAM, *arguments, "-"]
        program = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            # More than the first chunk, on which the input's encoding is judged before the
            # header is read and the threads start.
            program.stdin.write((HEADER + "\n" + (SIZED + "\n") * 2000).encode())
            program.stdin.flush()
            tasks = f"/proc/{program.pid}/task"
            counts = [len(os.listdir(tasks))]
            deadline = time.monotonic() + 20
            # Then the count stays while the program waits for the rest.
            while time.monotonic() < deadline and (len(counts) < 20 or len(set(counts[-20:])) > 1):
                time.sleep(0.05)
                counts.append(len(os.listdir(tasks)))
            return counts[-1]
        finally:
            program.stdin.close()
            program.wait(timeout=60)

    def test_default_is_the_processors_of_the_affinity_mask(self):
        cpus = sorted(os.sched_getaffinity(0))
        if len(cpus) < 2:
            self.skipTest("one processor: no two to choose")
        chosen = cpus[:2]
        nproc = subprocess.run(["taskset", "-c", ",".join(map(str, chosen)), "nproc"],
                               capture_output=True, text=True, check=True).stdout
        self.assertEqual(nproc.strip(), "2")
        # The program's own thread reads, one writes, and the rest size.
        self.assertEqual(self.threads_while_reading(chosen) - 2, 2)
        self.assertEqual(self.threads_while_reading(chosen, "-j", "3") - 2, 3)
        self.assertEqual(self.threads_while_reading(chosen, "-j", "1"), 1)


class Progress(Folder):
    """On a terminal, a run of more than a second shows how far it is, and erases that before
    the summary. The input is a pipe fed in two parts, a second and a half apart."""

    def run_on_a_terminal(self, last_rows):
        """Returns the exit status and what the terminal showed."""
        fifo = self.path("in.csv")
        os.mkfifo(fifo)
        controller, terminal = pty.openpty()
        program = subprocess.Popen([PROGRAM, fifo, "-o", self.path("out.csv")], stderr=terminal)
        os.close(terminal)
        with open(fifo, "w", encoding="utf-8") as pipe:
            pipe.write(HEADER + "\n" + (SIZED + "\n") * 1500)
            pipe.flush()
            time.sleep(1.5)
            pipe.write(last_rows)
        program.wait(timeout=30)
        return program.returncode, read_terminal(controller).decode()

    def test_progress_on_a_terminal(self):
        status, shown = self.run_on_a_terminal((SIZED + "\n") * 1500)
        self.assertEqual(status, 0)
        # The terminal turns each \n into \r\n. A slow machine may show more than one count before
        # the rest of the table arrives.
        self.assertRegex(
            shown, r"^(\r\d+ rows)+\r\x1b\[K3000 rows: 3000 sized, 0 failing checks, 0 refused\r\n$")

    def test_progress_erased_before_an_error(self):
        status, shown = self.run_on_a_terminal((SIZED + "\n") * 1500 + 'Дом 4;"4;Бар\n')
        self.assertEqual(status, 1)
        self.assertRegex(shown, r"^(\r\d+ rows)+\r\x1b\[Kelevator-sizer-batch: "
                                r".*in\.csv:3002: столбец 2: кавычка не закрыта\r\n$")

    def test_progress_erased_when_an_interrupt_ends_the_run(self):
        """The interrupt comes while the progress line is on the screen and the pipe still open:
        the line goes, and so does the unfinished output."""
        fifo = self.path("in.csv")
        os.mkfifo(fifo)
        controller, terminal = pty.openpty()
        program = subprocess.Popen([PROGRAM, fifo, "-o", self.path("out.csv")], stderr=terminal)
        os.close(terminal)
        shown = b""
        with open(fifo, "w", encoding="utf-8") as pipe:
            pipe.write(HEADER + "\n" + (SIZED + "\n") * 1500)
            pipe.flush()
            time.sleep(1.5)
            pipe.write((SIZED + "\n") * 1500)
            pipe.flush()
            while b"rows" not in shown and select.select([controller], [], [], 20)[0]:
                shown += os.read(controller, 4096)
            program.send_signal(signal.SIGINT)
            program.wait(timeout=20)
        shown += read_terminal(controller)
        self.assertEqual(program.returncode, -signal.SIGINT)
        self.assertRegex(shown.decode(), r"^\r\d+ rows\r\x1b\[K$")
        self.assertEqual(self.listing(), ["in.csv"])

    def test_no_progress_off_a_terminal(self):
        result = run(self.write("in.csv", HEADER + "\n" + (SIZED + "\n") * 3000))
        self.assertEqual(result.stderr.decode(),
                         "3000 rows: 3000 sized, 0 failing checks, 0 refused\n")


def cells(sheet):
    return [[cell.value for cell in row] for row in sheet.iter_rows()]


def print_setup(sheet):
    """Orientation, paper, and the pages wide and long it is fitted to (0: as many as it takes);
    a fit of 1 is the format's default, which a writer may leave out."""
    setup = sheet.page_setup
    assert sheet.sheet_properties.pageSetUpPr.fitToPage
    return (setup.orientation, int(setup.paperSize), int(setup.fitToWidth or 1),
            int(1 if setup.fitToHeight is None else setup.fitToHeight))


class Workbook(Folder):
    def setUp(self):
        super().setUp()
        table = "\n".join([HEADER + ";note", SIZED + ";=1+2", REFUSED + ";", WARNED + ";007"]) + "\n"
        result = run(self.write("in.csv", table), "-o", self.path("out.xlsx"))
        self.assertEqual(result.returncode, 3)
        self.book = openpyxl.load_workbook(self.path("out.xlsx"))
        self.sheet = self.book.active

    def test_one_sheet_with_a_bold_frozen_filtered_header(self):
        self.assertEqual(self.book.sheetnames, ["Подстанции", "Ведомость сопел и шайб"])
        header = next(self.sheet.iter_rows(max_row=1))
        self.assertEqual([cell.value for cell in header],
                         HEADER.split(";") + ["note"] + RESULTS.split(";"))
        self.assertTrue(all(cell.font.b for cell in header))
        self.assertEqual(self.sheet.freeze_panes, "A2")
        self.assertEqual(self.sheet.auto_filter.ref, "A1:AE4")

    def test_prints_on_landscape_a4_one_page_wide_with_its_header_row_and_names(self):
        self.assertEqual(print_setup(self.sheet), ("landscape", 9, 1, 0))
        self.assertEqual((self.sheet.print_title_rows, self.sheet.print_title_cols), ("$1:$1", "$A:$A"))

    def test_fitters_list_gives_what_to_bore_and_fit_for_every_row(self):
        listed = self.book["Ведомость сопел и шайб"]
        rounded = [[round(value, 2) if isinstance(value, float) else value for value in row]
                   for row in cells(listed)]
        self.assertEqual(rounded, [
            ["no", "name", "install_size", "install_nozzle_mm", "orifice_mm", "orifice_head_m",
             "install_t_mixed", "status"],
            [1, "Дом 2", "ЭН-05", 18.5, None, None, 96.61, "ok"],
            [2, "Дом 3", None, None, None, None, None, "Неправильное давление (p_out: «4»)"],
            [3, "Дом 1", "ЭН-00", 10.7, None, None, 95.64, "checks_failed"]])
        self.assertEqual((listed["D2"].number_format, listed["G2"].number_format), ("0.0", "0.00"))
        self.assertEqual(print_setup(listed), ("landscape", 9, 1, 0))
        self.assertEqual(listed.print_title_rows, "$1:$1")
        self.assertIn("Ведомость сопел и шайб", listed.oddHeader.center.text)

    def test_input_figures_are_numbers_and_other_fields_text(self):
        figures = {"B": 6, "D": 4, "F": 130, "G": 70, "H": 1, "J": 1.5}
        for column, value in figures.items():
            cell = self.sheet[f"{column}2"]
            self.assertEqual((cell.data_type, cell.number_format, cell.value),
                             ("n", "General", value), column)
        for column in "ACEIK":
            for row in range(2, 5):
                cell = self.sheet[f"{column}{row}"]
                if cell.value is not None:
                    self.assertEqual(cell.data_type, "s", cell.coordinate)
        self.assertEqual([self.sheet[f"{column}2"].value for column in "ACK"],
                         ["Дом 2", "кг/см2", "=1+2"])
        self.assertEqual(self.sheet["K4"].value, "007")
        self.assertIsNone(self.sheet["K3"].value)

    def test_figures_are_numbers_shown_with_two_decimals_the_nozzle_to_bore_with_one(self):
        figures = {"M": 16.666666, "N": 1.4, "O": 20.00056, "P": 48.576487, "Q": 18.532545,
                   "S": 12.096, "U": 47, "W": 16.608181, "X": 1.254662, "Y": 96.611529,
                   "Z": 0.996491}
        for column, value in figures.items():
            cell = self.sheet[f"{column}2"]
            self.assertEqual((cell.data_type, cell.number_format), ("n", "0.00"), column)
            self.assertAlmostEqual(cell.value, value, places=5)
        self.assertEqual((self.sheet["V2"].data_type, self.sheet["V2"].number_format,
                          self.sheet["V2"].value), ("n", "0.0", 18.5))
        self.assertEqual([self.sheet[f"{column}2"].value for column in ("L", "R", "T", "AA", "AE")],
                         ["ok", "ЭН-05", "ЭН-05", None, None])

    def test_a_refused_row_has_its_status_and_the_figures_reached(self):
        row = [cell.value for cell in self.sheet[3]][11:]
        self.assertEqual(row[0], "Неправильное давление (p_out: «4»)")
        self.assertAlmostEqual(row[1], 1.777778, places=5)
        self.assertAlmostEqual(row[2], 0.8)
        self.assertAlmostEqual(row[3], 0.0)
        self.assertEqual(row[4:], [None] * 16)

    def test_warnings_in_their_column(self):
        self.assertEqual(self.sheet["AE4"].value,
                         "Располагаемого перепада недостаточно: 2,04 м при необходимых 4,54 м")

    def test_long_titles_wrap_in_a_header_row_as_high_as_the_most_wrapped(self):
        title = next(cell for cell in self.sheet[1] if cell.value == "install_nozzle_mm")
        self.assertTrue(title.alignment.wrap_text)
        self.assertIn(self.sheet.row_dimensions[1].height, (None, 15), "one line: the default")
        russian = run(self.write("in.csv", Encodings.RUSSIAN_HEADER + "\n" + SIZED + "\n"),
                      "-o", self.path("ru.xlsx"))
        self.assertEqual(russian.returncode, 0)
        sheet = openpyxl.load_workbook(self.path("ru.xlsx")).active
        title = next(cell for cell in sheet[1]
                     if cell.value == "К установке: диаметр сопла к расточке, мм")
        self.assertLess(sheet.column_dimensions[title.column_letter].width, 20,
                        "a column as wide as a word")
        self.assertGreaterEqual(sheet.row_dimensions[1].height, 45)

    def test_columns_are_as_wide_as_their_texts_within_bounds(self):
        # openpyxl gives the stored width, which carries the cell padding of about 0.71.
        widths = {letter: round(dimension.width) for letter, dimension
                  in self.sheet.column_dimensions.items()}
        self.assertEqual(len(widths), 31)
        self.assertTrue(all(6 <= width <= 51 for width in widths.values()), widths)
        # The header's longest word with a sixth more for its bold letters, and its filter button.
        self.assertEqual(widths["A"], len("name") + 1 + 2 + 1)
        self.assertEqual(widths["L"], len("Неправильное давление (p_out: «4»)") + 1)
        self.assertEqual(widths["AE"], 51)                       # the warning is longer than 50


class WorkbookFigures(Folder):
    def test_a_figure_beyond_the_spreadsheets_numbers_stays_readable_as_text(self):
        """The sizing's numbers reach far past a double's; such a figure must not break the file."""
        table = "\n".join([HEADER, "Дом;4;Бар;3,8;Бар;115;70;1e4000;Гкал/час;1"]) + "\n"
        result = run(self.write("in.csv", table), "-o", self.path("out.xlsx"))
        self.assertEqual(result.returncode, 0)
        row = openpyxl.load_workbook(self.path("out.xlsx")).active[2]
        flow, mixing = row[11], row[12]
        self.assertEqual(flow.data_type, "s")
        self.assertRegex(flow.value, r"^2{19}0{3983},00$")  # 2.2e4001 t/h, to 19 digits
        self.assertEqual((mixing.data_type, mixing.value), ("n", 0.8))


class Encodings(Folder):
    """The classic Russian «CSV (разделители — точки с запятой)» is Windows-1251."""

    RUSSIAN_HEADER = ("Объект;Давление на входе системы;Ед. изм.;Давление на выходе системы;"
                      "Ед. изм.;Т1;Т2;Тепловая нагрузка;Ед. изм.;Сопротивление системы")

    def write_windows1251(self):
        table = "\r\n".join([self.RUSSIAN_HEADER, SIZED, WARNED]) + "\r\n"
        with open(self.path("in.csv"), "wb") as file:
            file.write(table.encode("cp1251"))
        return self.path("in.csv")

    def test_windows1251_in_gives_windows1251_out_with_a_note(self):
        input_path = self.write_windows1251()
        result = run(input_path)
        self.assertEqual(result.returncode, 0)
        expected = "\r\n".join([self.RUSSIAN_HEADER + ";" + RUSSIAN_RESULTS,
                                 SIZED_OUT.replace(";ok;", ";подобран;"),
                                 WARNED_OUT.replace(";checks_failed;", ";не проходит проверку;")
                                 ]) + "\r\n"
        self.assertEqual(result.stdout, expected.encode("cp1251"))
        self.assertEqual(result.stderr.decode(),
                         f"elevator-sizer-batch: {input_path}: not UTF-8, read as Windows-1251 "
                         "(--encoding utf-8 refuses it instead)\n"
                         "2 строки: подобрано 1, не проходит проверку 1, не подобрано 0\n")

    def test_encoding_given_is_taken_without_a_note(self):
        input_path = self.write_windows1251()
        given = run("--encoding", "cp1251", input_path, "-o", self.path("out.csv"))
        self.assertEqual((given.returncode, given.stderr.decode()),
                         (0, "2 строки: подобрано 1, не проходит проверку 1, не подобрано 0\n"))
        with open(self.path("out.csv"), "rb") as file:
            self.assertTrue(file.read().startswith(self.RUSSIAN_HEADER.encode("cp1251")))
        refused = run("--encoding", "UTF-8", input_path)
        self.assertEqual(refused.returncode, 1)
        self.assertEqual(refused.stderr.decode(),
                         f"elevator-sizer-batch: {input_path}:1: столбец 1: текст не в UTF-8 "
                         "(для таблицы в Windows-1251 укажите --encoding cp1251)\n")

    def test_workbook_of_windows1251_is_unicode(self):
        result = run(self.write_windows1251(), "-o", self.path("out.xlsx"))
        self.assertEqual(result.returncode, 0)
        sheet = openpyxl.load_workbook(self.path("out.xlsx")).active
        self.assertEqual([cell.value for cell in sheet[1]],
                         (self.RUSSIAN_HEADER + ";" + RUSSIAN_RESULTS).split(";"))
        self.assertEqual(sheet["A2"].value, "Дом 2")


class Signals(Folder):
    def test_hangup_ignored_under_nohup_lets_the_run_finish(self):
        """nohup leaves SIGHUP ignored; the program must not install its handler over that."""
        fifo = self.path("in.csv")
        os.mkfifo(fifo)
        program = subprocess.Popen(["nohup", PROGRAM, fifo, "-o", self.path("out.csv")],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        with open(fifo, "w", encoding="utf-8") as pipe:
            pipe.write(HEADER + "\n" + SIZED + "\n")
            pipe.flush()
            self.wait_for_the_output_to_start(program)
            program.send_signal(signal.SIGHUP)
            time.sleep(0.2)
            pipe.write(WARNED + "\n")
        program.wait(timeout=20)
        program.stderr.close()
        self.assertEqual(program.returncode, 0)
        self.assertEqual(self.listing(), ["in.csv", "out.csv"])

    def test_hangup_without_nohup_ends_the_run_leaving_nothing(self):
        fifo = self.path("in.csv")
        os.mkfifo(fifo)
        program = subprocess.Popen([PROGRAM, fifo, "-o", self.path("out.csv")],
                                   stderr=subprocess.PIPE)
        with open(fifo, "w", encoding="utf-8") as pipe:
            pipe.write(HEADER + "\n" + SIZED + "\n")
            pipe.flush()
            self.wait_for_the_output_to_start(program)
            program.send_signal(signal.SIGHUP)
            program.wait(timeout=20)
        program.stderr.close()
        self.assertEqual(program.returncode, -signal.SIGHUP)
        self.assertEqual(self.listing(), ["in.csv"])


class Summary(Folder):
    def test_counts_take_the_word_form_of_their_number(self):
        cases = [(1, "1 row: 1 sized, 0 failing checks, 0 refused"),
                 (21, "21 rows: 21 sized, 0 failing checks, 0 refused")]
        for count, summary in cases:
            with self.subTest(count=count):
                result = run(self.write("in.csv", HEADER + "\n" + (SIZED + "\n") * count))
                self.assertEqual(result.stderr.decode(), summary + "\n")
        russian = [(1, "1 строка"), (3, "3 строки"), (11, "11 строк"), (22, "22 строки")]
        for count, rows in russian:
            with self.subTest(count=count):
                table = Encodings.RUSSIAN_HEADER + "\n" + (SIZED + "\n") * count
                result = run(self.write("in.csv", table))
                self.assertEqual(
                    result.stderr.decode(),
                    f"{rows}: подобрано {count}, не проходит проверку 0, не подобрано 0\n")


class WorkbookSheets(Folder):
    def test_rows_past_a_sheets_limit_go_on_further_sheets(self):
        rows = [SIZED.replace("Дом 2", f"Дом {number}") for number in range(1, 6)]
        self.write("in.csv", "\n".join([HEADER] + rows) + "\n")
        result = subprocess.run([WORKBOOK_SAMPLE, self.path("in.csv"), self.path("out.xlsx"), "2"],
                                capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        book = openpyxl.load_workbook(self.path("out.xlsx"))
        self.assertEqual(book.sheetnames, ["Подстанции", "Ведомость сопел и шайб",
                                           "Подстанции (2)", "Ведомость сопел и шайб (2)",
                                           "Подстанции (3)", "Ведомость сопел и шайб (3)"])
        tables = [book.worksheets[at] for at in (0, 2, 4)]
        lists = [book.worksheets[at] for at in (1, 3, 5)]
        self.assertEqual([[row[1] for row in cells(sheet)] for sheet in lists],
                         [["name", "Дом 1", "Дом 2"], ["name", "Дом 3", "Дом 4"], ["name", "Дом 5"]])
        names = [[row[0] for row in cells(sheet)] for sheet in tables]
        self.assertEqual(names, [["name", "Дом 1", "Дом 2"], ["name", "Дом 3", "Дом 4"],
                                 ["name", "Дом 5"]])
        self.assertEqual([sheet.auto_filter.ref for sheet in tables], ["A1:AD3", "A1:AD3", "A1:AD2"])
        self.assertEqual([sheet.freeze_panes for sheet in book.worksheets], ["A2"] * 6)


class Sheets(Folder):
    """--sheets: the fitters' list, then a calculation sheet for each row sized."""

    NAMES = [("Дом 2", "Дом 2"), ("дом 2", "дом 2 (2)"), ("ТП-1 [корп. 2]: a/b\\c*?", "ТП-1 _корп. 2__ a_b_c__"),
             ("Очень длинное имя здания, которое не влезет", "Очень длинное имя здания, котор"),
             ("Очень длинное имя здания, которое не влезет тоже", "Очень длинное имя здания, к (2)"),
             ("", "Строка 8"), ("'Ведомость'", "Ведомость (2)"), ("history", "history (2)"),
             ("ТП\x01\x7f3", "ТП  3")]

    def run_sheets(self, *rows):
        table = self.write("in.csv", "\n".join([HEADER, *rows]) + "\n")
        result = run(table, "-o", self.path("out.csv"), "--sheets", self.path("sheets.xlsx"))
        return result, (openpyxl.load_workbook(self.path("sheets.xlsx"))
                        if os.path.exists(self.path("sheets.xlsx")) else None)

    def test_a_sheet_for_each_row_sized_named_as_a_spreadsheet_takes_it(self):
        rows = [SIZED.replace("Дом 2", name, 1) if name else SIZED.replace("Дом 2", "", 1)
                for name, _ in self.NAMES]
        result, book = self.run_sheets(*rows[:2], REFUSED, *rows[2:])
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertEqual(book.sheetnames, ["Ведомость"] + [sheet for _, sheet in self.NAMES])
        self.assertEqual(self.listing(), ["in.csv", "out.csv", "sheets.xlsx"])
        listed = cells(book["Ведомость"])
        self.assertEqual([row[1] for row in listed[1:4]], ["Дом 2", "дом 2", "Дом 3"])
        self.assertEqual(listed[3][-1], "Неправильное давление (p_out: «4»)")

    def test_a_buildings_sheet_is_the_calculation_sheet_of_its_row(self):
        result, book = self.run_sheets(SIZED, WARNED)
        self.assertEqual(result.returncode, 0, result.stderr)
        column = [cell.value for cell in book["Дом 1"]["A"]]
        self.assertEqual(column[0], "Регулирующий гидроэлеватор")
        self.assertRegex(column[1], r"^Дата подбора \d\d\.\d\d\.\d{4} время подбора\d\d:\d\d:\d\d$")
        self.assertEqual([book["Дом 1"][f"{c}6"].value for c in "ABC"],
                         ["Давление на входе системы:", "4", "Бар"])
        self.assertEqual(column[12], "Расход сетевой воды на отопление = 1,78 т/час")
        self.assertEqual(column[22], "Объект: Дом 1")
        self.assertIn("Располагаемого перепада недостаточно: 2,04 м при необходимых 4,54 м", column)
        self.assertEqual(column[-5:], ["Выполнил:", None, "Проверил:", None, "Дата:"])

    def test_the_list_gives_the_orifice_before_the_elevator_to_install(self):
        # 60 m of head: ЭН-02 by the verdict mixes too little, ЭН-03 is installed behind an orifice
        # that burns what exceeds twice the head it needs.
        behind_orifice = "Дом 9;10;кг/см2;4;кгс/см2;150;70;0,35;Гкал/час;1,5"
        result, book = self.run_sheets(SIZED, behind_orifice)
        self.assertEqual(result.returncode, 0, result.stderr)
        listed = cells(book["Ведомость"])
        self.assertEqual(listed[0][2:7], ["install_size", "install_nozzle_mm", "orifice_mm",
                                          "orifice_head_m", "install_t_mixed"])
        self.assertEqual(listed[1][2:5], ["ЭН-05", 18.5, None], "no orifice")
        self.assertEqual(listed[2][2:5], ["ЭН-03", 7.8, "1 × 10,3"])
        self.assertAlmostEqual(listed[2][5], 16.99, places=2)
        self.assertIn("Дроссельная шайба перед элеватором: 1 × 10,3 мм, гасит 16,99 м",
                      [cell.value for cell in book["Дом 9"]["A"]])

    def test_nothing_is_left_when_the_table_fails(self):
        table = self.write("in.csv", "p_in;p_out\n1;2\n")
        result = run(table, "-o", self.path("out.xlsx"), "--sheets", self.path("sheets.xlsx"))
        self.assertEqual(result.returncode, 1)
        self.assertEqual(self.listing(), ["in.csv"])

    def test_an_existing_sheets_file_is_replaced_only_with_force(self):
        self.write("sheets.xlsx", "old")
        self.write("in.csv", "\n".join([HEADER, SIZED]) + "\n")
        result = run(self.path("in.csv"), "-o", self.path("out.csv"), "--sheets",
                     self.path("sheets.xlsx"))
        self.assertEqual(result.returncode, 1)
        self.assertEqual(open(self.path("sheets.xlsx"), encoding="utf-8").read(), "old")
        self.assertNotIn("out.csv", self.listing())
        forced = run(self.path("in.csv"), "-o", self.path("out.csv"), "--sheets",
                     self.path("sheets.xlsx"), "--force")
        self.assertEqual(forced.returncode, 0, forced.stderr)
        self.assertEqual(openpyxl.load_workbook(self.path("sheets.xlsx")).sheetnames,
                         ["Ведомость", "Дом 2"])


CHECK_HEADER = "name;p_in;p_in_unit;p_out;p_out_unit;t_supply;t_return;resistance;size;nozzle_mm"
CHECK_RESULTS = ("status;head_m;flow_t_h;mixing;t_mixed;heat_gcal_h;nozzle_for_load_mm;"
                 "orifice_count;orifice_mm;orifice_head_m;unburnt_head_m;required_head_m;warnings")
CHECKED = "Дом 2;6;кг/см2;4;кгс/см2;130;70;1,5;ЭН-05;18,5"
CHECKED_OUT = CHECKED + ";ok;20,00;16,61;1,25;96,61;1,00;;;;;;10,68;"
NO_SIZE = "Дом 3;6;кг/см2;4;кгс/см2;130;70;1,5;;18,5"
NO_SIZE_OUT = NO_SIZE + ";Выберите типоразмер элеватора (size: «»);;;;;;;;;;;;"


class Check(Folder):
    def test_installed_elevators_to_standard_output(self):
        table = "\n".join([CHECK_HEADER, CHECKED, NO_SIZE]) + "\n"
        result = run("--check", "-", stdin=table.encode())
        self.assertEqual(result.returncode, 3)
        self.assertEqual(result.stdout.decode(),
                         BOM + "\n".join([CHECK_HEADER + ";" + CHECK_RESULTS, CHECKED_OUT,
                                           NO_SIZE_OUT]) + "\n")
        self.assertEqual(result.stderr.decode(), "2 rows: 1 checked, 0 failing checks, 1 refused\n")

    def test_every_row_checked_is_0(self):
        result = run(self.write("in.csv", CHECK_HEADER + "\n" + CHECKED + "\n"), "--check", "-q")
        self.assertEqual((result.returncode, result.stderr), (0, b""))

    def test_a_sizing_table_lacks_the_checks_columns(self):
        result = run(self.write("in.csv", ALL_SIZED), "--check")
        self.assertEqual(result.returncode, 1)
        self.assertTrue(result.stderr.decode().startswith(
            f"elevator-sizer-batch: {self.path('in.csv')}:1: missing columns: «size», «nozzle_mm»;"),
            result.stderr)

    def test_a_workbook_of_checks(self):
        table = "\n".join([CHECK_HEADER, CHECKED, NO_SIZE]) + "\n"
        result = run(self.write("in.csv", table), "--check", "-o", self.path("out.xlsx"))
        self.assertEqual(result.returncode, 3)
        sheet = openpyxl.load_workbook(self.path("out.xlsx")).active
        rows = cells(sheet)
        self.assertEqual(rows[0], CHECK_HEADER.split(";") + CHECK_RESULTS.split(";"))
        self.assertEqual(rows[1][10], "ok")
        for value, expected in zip(rows[1][11:23], [20.00056, 16.608181, 1.254662, 96.611529,
                                                    0.996491, None, None, None, None, None,
                                                    10.675351, None]):
            self.assertAlmostEqual(value, expected, places=5)
        self.assertEqual(rows[2][10:], ["Выберите типоразмер элеватора (size: «»)"] + [None] * 12)
        self.assertEqual(sheet.auto_filter.ref, "A1:W3")

    def test_a_row_refused_before_the_check_keeps_its_figures_as_numbers(self):
        """As a sized row does: a unit column against its figure's header refuses the row before
        the core, and the workbook still writes the row's figures as numbers."""
        header = CHECK_HEADER.replace("p_out;", "Давление на выходе, Бар;")
        result = run(self.write("in.csv", header + "\n" + CHECKED + "\n"), "--check", "-o",
                     self.path("out.xlsx"))
        self.assertEqual(result.returncode, 3)
        row = cells(openpyxl.load_workbook(self.path("out.xlsx")).active)[1]
        self.assertEqual(row[:11], ["Дом 2", 6, "кг/см2", 4, "кгс/см2", 130, 70, 1.5, "ЭН-05", 18.5,
                                    "Единица в заголовке «Давление на выходе, Бар» не та, что в "
                                    "столбце p_out_unit: «кгс/см2»"])

    def test_a_russian_header_gets_russian_titles_and_summary(self):
        header = ("Наименование;Давление на входе;Ед. изм.;Давление на выходе;Ед. изм.;Т1;Т2;"
                  "Сопротивление системы;Типоразмер;Диаметр сопла, мм")
        result = run(self.write("in.csv", header + "\n" + CHECKED + "\n"), "--check")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout.decode().splitlines()[0].split(";")[10:],
                         ["Статус", "Располагаемый перепад, м", "Расход сетевой воды, т/ч",
                          "Коэффициент смешения", "Температура после элеватора, °C",
                          "Тепловая мощность, Гкал/ч", "Диаметр сопла для расчетной нагрузки, мм",
                          "К установке: дроссельных шайб",
                          "К установке: диаметр дроссельной шайбы, мм",
                          "К установке: гасит каждая шайба, м",
                          "К установке: не погашено шайбами, м", "Необходимый перепад, м",
                          "Замечания"])
        self.assertEqual(result.stderr.decode(),
                         "1 строка: проверено 1, не проходит проверку 0, не проверено 0\n")

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE_CSV = os.path.join(HERE, "..", "..", "docs", "batch-sample.csv")
# The sample table opened in LibreOffice Calc and saved as .xlsx: its strings shared, its figures
# numbers.
LIBREOFFICE_SAMPLE = os.path.join(HERE, "batch-sample-libreoffice.xlsx")


def sheet_row(line):
    """A CSV line's fields with its figures as numbers, as a spreadsheet holds them."""
    def value(text):
        try:
            return float(text.replace(",", ".")) if "," in text else int(text)
        except ValueError:
            return text
    return [value(text) for text in line.rstrip("\n").split(";")]


def sheet_rows(csv_path):
    with open(csv_path, encoding="utf-8") as file:
        return [sheet_row(line) for line in file]


def cache_formula_results(path, results):
    """Gives formulas the values last calculated, which a spreadsheet stores and openpyxl does
    not: {"H2": "0.08"}."""
    with zipfile.ZipFile(path) as archive:
        parts = {name: archive.read(name) for name in archive.namelist()}
    sheet = parts["xl/worksheets/sheet1.xml"].decode()
    for reference, value in results.items():
        sheet = re.sub(f'(<c r="{reference}"[^>]*>(<f>[^<]*</f>))<v\\s*(/>|></v>)',
                       lambda match: f"{match.group(1)}<v>{value}</v>", sheet)
    parts["xl/worksheets/sheet1.xml"] = sheet.encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in parts.items():
            archive.writestr(name, data)


class WorkbookInput(Folder):
    """Workbooks read as the same table saved as CSV is read."""

    def test_workbooks_of_the_sample_give_what_its_csv_gives(self):
        workbook = openpyxl.Workbook()
        for row in sheet_rows(SAMPLE_CSV):
            workbook.active.append(row)
        workbook.save(self.path("openpyxl.xlsx"))
        expected = run(SAMPLE_CSV)
        self.assertEqual(expected.returncode, 3)
        for path in [self.path("openpyxl.xlsx"), LIBREOFFICE_SAMPLE]:
            with self.subTest(workbook=os.path.basename(path)):
                result = run(path)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (expected.returncode, expected.stdout, expected.stderr))
                run(path, "-o", self.path("out.xlsx"), "--force")
                run(SAMPLE_CSV, "-o", self.path("csv.xlsx"), "--force")
                self.assertEqual(cells(openpyxl.load_workbook(self.path("out.xlsx")).active),
                                 cells(openpyxl.load_workbook(self.path("csv.xlsx")).active))

    def test_formulas_dates_errors_truth_values_and_empty_rows(self):
        workbook = openpyxl.Workbook()
        sheet = workbook.active
        sheet.append(HEADER.split(";") + ["Обследован"])
        sheet.append(["Дом 1", 4, "Бар", 3.8, "Бар", 115, 70, "=0.04*2", "Гкал/час", 1,
                      datetime.date(2024, 3, 1)])
        sheet.append([])
        sheet.append(["Дом 2", 6, "кг/см2", 4, "кгс/см2", 130, 70, "#DIV/0!", "Гкал/час", 1.5])
        sheet.append(["Дом 3", 6, "кг/см2", 4, "кгс/см2", 130, True, 1, "Гкал/час", 1.5])
        sheet.append(["Дом 4", 6, "кг/см2", 4, "кгс/см2", 130, 70, 1, "Гкал/час", "=3/2"])
        workbook.save(self.path("in.xlsx"))
        cache_formula_results(self.path("in.xlsx"), {"H2": "0.08", "J6": "1.5"})
        result = run(self.path("in.xlsx"))
        self.assertEqual(result.returncode, 3)
        self.assertEqual(result.stdout.decode().splitlines(), [
            BOM + HEADER + ";Обследован;" + RUSSIAN_RESULTS,
            WARNED_OUT.replace("Гкал/час;1;checks_failed",
                               "Гкал/час;1;2024-03-01;не проходит проверку"),
            "Дом 2;6;кг/см2;4;кгс/см2;130;70;#ДЕЛ/0!;Гкал/час;1,5;;"
            "В ячейке не число и не текст: #ДЕЛ/0! в H4;;;;;;;;;;;;;;;;;;;",
            "Дом 3;6;кг/см2;4;кгс/см2;130;ИСТИНА;1;Гкал/час;1,5;;"
            "В ячейке не число и не текст: ИСТИНА в G5;;;;;;;;;;;;;;;;;;;",
            "Дом 4;6;кг/см2;4;кгс/см2;130;70;1;Гкал/час;1,5;;"
            "подобран;16,67;1,40;20,00;48,58;18,53;ЭН-05;12,10;ЭН-05;47,00;18,5;16,61;1,25;96,61;1,00;"
            ";;;;"])
        self.assertEqual(result.stderr.decode(),
                         "4 строки: подобрано 1, не проходит проверку 1, не подобрано 2\n"
                         "Не читаются, переписаны как есть: Обследован\n")

    def test_the_first_sheet_or_the_one_named(self):
        workbook = openpyxl.Workbook()
        workbook.active.title = "Свод"
        workbook.active.append(["Итого", 3])
        for row in sheet_rows(SAMPLE_CSV)[:2]:
            workbook.create_sheet("Подстанции").append(row) if row[0] == "name" else \
                workbook["Подстанции"].append(row)
        workbook.save(self.path("in.xlsx"))
        first = run(self.path("in.xlsx"))
        self.assertEqual(first.returncode, 1)
        self.assertIn("missing columns", first.stderr.decode())
        named = run(self.path("in.xlsx"), "--sheet", "Подстанции")
        self.assertEqual((named.returncode, len(named.stdout.decode().splitlines())), (0, 2))
        absent = run(self.path("in.xlsx"), "--sheet", "Итоги")
        self.assertEqual((absent.returncode, absent.stderr.decode()),
                         (1, f"elevator-sizer-batch: {self.path('in.xlsx')}: the workbook has no "
                             "sheet Итоги (it has: Свод, Подстанции)\n"))
        csv = run(SAMPLE_CSV, "--sheet", "Подстанции")
        self.assertEqual(csv.returncode, 1)



DISTRICT = os.path.join(HERE, "district-20.csv")
# The first worked example's figures, which every spelling of its inputs below gives.
FIRST_EXAMPLE_RESULTS = ("1,78;0,80;2,04;15,21;10,71;ЭН-00;4,54;ЭН-00;15,00;10,7;1,77;0,76;95,64;0,08;"
                         ";;;;")


def saved_workbook(path, table):
    """A CSV table's rows in a workbook's first sheet, its figures numbers, its empty cells none."""
    workbook = openpyxl.Workbook()
    for line in table.splitlines():
        workbook.active.append([None if cell == "" else cell for cell in sheet_row(line)])
    workbook.save(path)
    return path


class Layouts(Folder):
    """Tables laid out as engineers keep them, each read from CSV and from a workbook of the same
    rows alike, under a Russian header and under an English one: the rows' statuses, or the
    header's refusal."""

    def run_both(self, table, *options):
        """The program's exit status, output and messages, the same for the CSV and the workbook."""
        csv = run(self.write("in.csv", table), *options)
        book = run(saved_workbook(self.path("in.xlsx"), table), *options)
        self.assertEqual((book.returncode, book.stdout, book.stderr),
                         (csv.returncode, csv.stdout, csv.stderr.replace(b"in.csv", b"in.xlsx")))
        return csv.returncode, csv.stdout.decode().lstrip(BOM), csv.stderr.decode()

    def statuses(self, output, column):
        return [line.split(";")[column] for line in output.splitlines()[1:]]

    def test_spellings_of_the_inputs_and_units_give_the_first_worked_example(self):
        """Greek and Latin τ with an index, Q with its heating suffix, the supply and return pipes,
        a unit column by «Ед.» and a quantity, and the old passports' units."""
        cases = [
            ("Наименование;Давление в подающем трубопроводе;Ед. давления;Давление в обратном;"
             "Ед. давления;τ₁;τ2;Qот;Ед. нагрузки;Сопротивление системы",
             "ТП;4;бар;3,8;бар;115;70;0,08;Гкал/ч;1"),
            ("Объект;P1;Ед.;Р2;Ед.;T1;Т2;Qo;Ед. изм.;h",
             "ТП;4;бар;3,8;бар;115;70;80 000;ккал/ч;1"),
            ("Здание;давление в подающем;давление в обратном трубопроводе;Единица давления;t1;t2;"
             "Q от;Ед. нагрузки;h",
             "ТП;4;3,8;бар;115;70;80;Мкал/ч;1"),
            ("Потребитель;P1, ати;P2, ат;Т1;Т2;Q;Ед.;h",
             "ТП;4,079;3,875;115;70;80 000;ккал/час;1"),
            ("name;p1, kgf/cm2;p2;p_out_unit;t1;T2;Q;load_unit;h",
             "ТП;4,079;3,875;кгс/кв. см;115;70;0,08;Gcal/h;1"),
        ]
        for header, row in cases:
            with self.subTest(header=header):
                status, output, _ = self.run_both(header + "\n" + row + "\n")
                self.assertEqual(status, 0, output)
                line = output.splitlines()[1]
                self.assertTrue(line.endswith(FIRST_EXAMPLE_RESULTS + "Располагаемого перепада "
                                              "недостаточно: 2,04 м при необходимых 4,54 м"), line)

    def test_a_name_that_could_mean_two_inputs_is_refused_naming_both(self):
        cases = [
            ("Наименование;Давление;P2;Т1;Т2;Q, Гкал/ч;h",
             "the column «Давление» may mean «давление на входе системы» or «давление на "
             "выходе системы»: name it as one of them"),
            ("name;p, bar;p_out;t_supply;t_return;load;load_unit;resistance",
             "the column «p, bar» may mean «p_in» or «p_out»: name it as one of them"),
        ]
        for header, message in cases:
            with self.subTest(header=header):
                status, _, errors = self.run_both(header + "\n")
                self.assertEqual(status, 1)
                self.assertTrue(errors.endswith(":1: " + message + "\n"), errors)

    def test_a_figure_not_read_is_copied_with_its_unit_column_and_named_once(self):
        cases = [
            ("Наименование;P1, кгс/см2;P2, кгс/см2;Т1;Т2;Qгвс;Ед.;Примечание;Q, Гкал/ч;h",
             "ТП;6;4;130;70;0,2;Гкал/ч;м;1;1,5",
             "Не читаются, переписаны как есть: Qгвс (единица в Ед.), Примечание\n"),
            ("name;p_in;p_unit;p_out;t_supply;t_return;load_hw;unit;load;load_unit;resistance",
             "ТП;6;кгс/см2;4;130;70;0,2;Гкал/ч;1;Гкал/ч;1,5",
             "Not read, copied as they are: load_hw (unit in unit)\n"),
        ]
        for header, row, note in cases:
            with self.subTest(header=header):
                status, output, errors = self.run_both(header + "\n" + row + "\n")
                self.assertEqual(status, 0, errors)
                self.assertIn(";" + SIZED_OUT.split(";ok;")[1], output.replace(";подобран;", ";ok;"))
                self.assertTrue(errors.endswith(note), errors)

    def test_a_text_column_is_read_for_units_only_right_after_a_figure(self):
        figures = "6;4;130;70;1;1,5"
        for inputs, note in [("P1, кгс/см2;P2, кгс/см2;Т1;Т2;Q, Гкал/ч;h", "Примечание"),
                             ("p_in, bar;p_out, bar;t_supply;t_return;load, Gcal/h;resistance",
                              "note")]:
            for header, row, refused in [
                    (f"Адрес;{note};{inputs}", f"ул. Мира, 1;кВт;{figures}", False),
                    (f"Адрес;{inputs};Этажность;{note}", f"ул. Мира, 1;{figures};5;м", False),
                    (f"Адрес;{inputs};{note}", f"ул. Мира, 1;{figures};кВт", True)]:
                with self.subTest(header=header):
                    status, output, _ = self.run_both(header + "\n" + row + "\n")
                    line = output.splitlines()[1]
                    if refused:
                        self.assertEqual(status, 3)
                        self.assertIn(f"Столбец «{note}» содержит единицу «кВт», но не стоит "
                                      "сразу после величины, к которой она относится", line)
                    else:
                        self.assertEqual(status, 0, line)

    def test_the_name_and_the_address_are_read_not_copied(self):
        """The name from any of its names, the address beside it, or alone as the name."""
        figures = "6;кгс/см2;4;кгс/см2;130;70;1;Гкал/ч;1,5"
        units = "Р1;Ед.;Р2;Ед.;Т1;Т2;Q;Ед.;h"
        for header, named in [(f"№;Адрес;Наименование объекта;{units}", "ул. Мира, 1;Школа"),
                              (f"№;Здание;Адрес;{units}", "Школа;ул. Мира, 1"),
                              (f"№;Адрес;{units}", "ул. Мира, 1"),
                              (f"№;Потребитель;{units}", "Школа"),
                              ("№;address;name;" + HEADER.split(";", 1)[1], "ул. Мира, 1;Школа")]:
            with self.subTest(header=header):
                row = f"1;{named};{figures}"
                status, _, errors = self.run_both(header + "\n" + row + "\n")
                self.assertEqual(status, 0, errors)
                self.assertTrue(errors.endswith(": №\n"), errors)

    def test_the_header_below_a_title_or_at_the_row_named(self):
        title = "Подбор элеваторов, район Северный;;\n;Дата: 2027;\n"
        for header in [HEADER, Encodings.RUSSIAN_HEADER]:
            table = title + header + "\n" + SIZED + "\n"
            with self.subTest(header=header):
                russian = header != HEADER
                status, output, errors = self.run_both(table)
                self.assertEqual(status, 0, errors)
                self.assertEqual(output.splitlines()[0].split(";")[:10], header.split(";"))
                self.assertEqual(errors.splitlines()[-1],
                                 "строки 1–2 над заголовком пропущены" if russian
                                 else "lines 1–2 above the header skipped")
                self.assertEqual(self.run_both(table, "--header-row", "3")[:2], (status, output))
                status, _, errors = self.run_both(table, "--header-row", "2")
                self.assertEqual(status, 1)
                self.assertIn(":2: missing columns: ", errors)
        deep = "".join(f"строка {n};\n" for n in range(1, 11)) + HEADER + "\n" + SIZED
        status, _, errors = self.run_both(deep + "\n")
        self.assertEqual(status, 1)
        self.assertIn(":1: missing columns: «давление на входе системы»", errors)
        self.assertEqual(self.run_both(deep + "\n", "--header-row", "11")[0], 0)

    def test_units_of_old_passports_and_the_unclear_atmosphere(self):
        header = "Наименование;Р1;Ед.;Р2;Ед.;Т1;Т2;Q;Ед.;h"
        rows = [
            ("ТП;6;кгс/см²;4;ати;130;70;1 000 000;ккал/ч;1,5", "подобран"),
            ("ТП;6;ат;4;КГС/СМ2;130;70;1000;Мкал/ч;1,5", "подобран"),
            ("ТП;6;атм;4;кгс/см2;130;70;1;Гкал/ч;1,5",
             "атм: физическая или техническая атмосфера? укажите кгс/см2 или кПа (Ед.: «атм»)"),
            ("ТП;6;кгс/см2;4;кгс/см2;130;70;1;ккал/с;1,5",
             "Единица не распознана, нагрузка может быть в: МВт, Гкал/час, кВт, ккал/ч, Мкал/ч "
             "(Ед.: «ккал/с»)"),
        ]
        table = header + "\n" + "\n".join(row for row, _ in rows) + "\n"
        status, output, _ = self.run_both(table)
        self.assertEqual(status, 3)
        self.assertEqual(self.statuses(output, 10), [expected for _, expected in rows])
        status, output, _ = self.run_both(HEADER + "\nТП;6;atm;4;кгс/см2;130;70;1;Гкал/ч;1,5\n")
        self.assertEqual(self.statuses(output, 10), [
            "atm: физическая или техническая атмосфера? укажите кгс/см2 или кПа "
            "(p_in_unit: «atm»)"])

    def test_a_header_refusal_lists_the_columns_found_and_advises_only_where_it_applies(self):
        status, _, errors = self.run_both("Адрес;Р1, кгс/см2;Р2, кгс/см2;Т1;Т2\n")
        self.assertEqual(status, 1)
        self.assertTrue(errors.endswith(
            ":1: missing columns: «тепловая нагрузка», «сопротивление системы», «единица "
            "нагрузки»; the header has: «Адрес», «Р1, кгс/см2», «Р2, кгс/см2», «Т1», «Т2» (the "
            "names the program knows: elevator-sizer-batch --help)\n"), errors)
        status, _, errors = self.run_both("address;p_in;p_out;t_supply;t_return\n")
        self.assertTrue(errors.endswith(
            ":1: missing columns: «load», «resistance», «p_in_unit», «p_out_unit», «load_unit» "
            "(«p_unit» may stand for both pressure units); the header has: «address», «p_in», "
            "«p_out», «t_supply», «t_return» (the names the program knows: elevator-sizer-batch "
            "--help)\n"), errors)


class District(Folder):
    """The trial's district of 20 buildings, kept in a spreadsheet: two title rows, the name and
    the address, pressures by their pipes with a unit column each, τ₁, Qот in Гкал/ч, ккал/ч, Мкал/ч,
    кВт and МВт, gauge atmospheres, a hot-water load with its own unit and a note column."""

    def test_every_building_is_sized_from_csv_and_from_a_workbook_alike(self):
        with open(DISTRICT, encoding="utf-8") as file:
            table = file.read()
        csv = run(DISTRICT)
        self.assertEqual(csv.returncode, 0, csv.stderr)
        self.assertEqual(csv.stderr.decode().splitlines()[1:], [
            "Не читаются, переписаны как есть: №, Qгвс (единица в Ед.), Примечание",
            "строки 1–2 над заголовком пропущены"])
        book = run(saved_workbook(self.path("district.xlsx"), table))
        self.assertEqual((book.returncode, book.stdout, book.stderr),
                         (csv.returncode, csv.stdout, csv.stderr))

    def test_its_workbook_keeps_the_kind_of_the_copied_cells(self):
        with open(DISTRICT, encoding="utf-8") as file:
            book = saved_workbook(self.path("district.xlsx"), file.read())
        for source in [DISTRICT, book]:
            with self.subTest(source=os.path.basename(source)):
                run(source, "-o", self.path("out.xlsx"), "--force")
                sheet = openpyxl.load_workbook(self.path("out.xlsx")).active
                first = sheet[2]
                # №, τ3 and the hot-water load are numbers; the note's «м» and the units texts.
                self.assertEqual([first[0].value, first[9].value, first[13].value], [1, 95, 0.2])
                self.assertEqual([sheet[3][15].value, sheet[3][14].value], ["м", "Гкал/ч"])
                self.assertEqual({sheet[3][15].data_type, sheet[3][14].data_type}, {"s"})


class Language(Folder):
    """Messages in the language of LANGUAGE or LC_MESSAGES, English otherwise; the table's
    result titles follow its header whatever the language."""

    def run_in(self, environment, *arguments):
        return subprocess.run([PROGRAM, *arguments], capture_output=True, timeout=60,
                              env={**os.environ, "LANGUAGE": "", **environment})

    def test_help_in_russian_or_english(self):
        cases = [({"LANGUAGE": "ru", "LC_ALL": "en_US.UTF-8"}, "Использование: elevator-sizer-batch"),
                 ({"LC_ALL": "ru_RU.UTF-8"}, "Использование: elevator-sizer-batch"),
                 ({"LC_ALL": "C"}, "Usage: elevator-sizer-batch"),
                 ({"LANGUAGE": "ru", "LC_ALL": "C"}, "Usage: elevator-sizer-batch"),
                 ({"LC_ALL": "en_US.UTF-8"}, "Usage: elevator-sizer-batch")]
        for environment, start in cases:
            with self.subTest(**environment):
                result = self.run_in(environment, "--help")
                self.assertEqual(result.returncode, 0)
                self.assertTrue(result.stdout.decode().startswith(start), result.stdout[:80])
        russian = self.run_in({"LC_ALL": "ru_RU.UTF-8"}, "--help").stdout.decode()
        self.assertIn("  кПа, kpa\n", russian)
        self.assertIn("Код выхода: 0", russian)
        # The translation is wrapped by hand: its prose, before the options, as the English is.
        prose = russian.split("\nПараметры:")[0].splitlines()
        self.assertEqual([line for line in prose if len(line) > 82], [])

    def test_errors_and_notes_in_russian(self):
        environment = {"LC_ALL": "ru_RU.UTF-8"}
        self.assertEqual(self.run_in(environment, "--jobs", "0", "x").stderr.decode(),
                         "elevator-sizer-batch: --jobs принимает число от 1 до 256\n"
                         "Подробнее: «elevator-sizer-batch --help».\n")
        self.assertEqual(self.run_in(environment, "missing.csv").stderr.decode(),
                         "elevator-sizer-batch: missing.csv: не удаётся открыть: "
                         "Нет такого файла или каталога\n")
        columns = self.run_in(environment, self.write("in.csv", "p_in;p_out\n4;3,8\n"))
        self.assertEqual(columns.stderr.decode(),
                         f"elevator-sizer-batch: {self.path('in.csv')}:1: нет столбцов: "
                         "«t_supply», «t_return», «load», «resistance», «p_in_unit», «p_out_unit», "
                         "«load_unit» («p_unit» может заменить обе единицы давления); в заголовке: "
                         "«p_in», «p_out» (известные программе названия: elevator-sizer-batch "
                         "--help)\n")

    # What a Russian message may still write in Latin letters: the program's and the options'
    # names, the table's own texts in «», paths, and the names of the formats it reads.
    NOT_WORDS = re.compile(r"elevator-sizer-batch|--?[a-z][a-z-]*|«[^»]*»|\S*/\S*|\S*\.(csv|xlsx)"
                           r"|UTF-8|utf-8|Windows-1251|cp1251|CSV|zip|tab")

    def test_every_error_under_a_russian_locale_is_russian(self):
        """The program's error paths, run under ru_RU with no LANGUAGE: no English word is left."""
        table = self.write("in.csv", ALL_SIZED)
        self.write("exists.csv", "")
        os.mkdir(self.path("taken.xlsx"))
        self.write("junk.xlsx", "PK\x03\x04 no archive")
        header = "Наименование;Давление на входе;Ед.;Давление на выходе;Ед.;Т1;Т2;Нагрузка;Ед.;h"
        tables = {
            "quote.csv": HEADER + "\n" + 'Дом 4;"4;Бар\n',
            "columns.csv": "p_in;p_out\n4;3,8\n",
            "twice.csv": "p_in;P1\n",
            "unclear.csv": "Наименование;Давление\n",
            "unit_first.csv": "Ед.;" + header + "\n",
            "unit_after_text.csv": header.replace("Т2;", "Т2;Ед.;") + "\n",
            "header_unit.csv": header.replace("Нагрузка;Ед.", "Нагрузка, бар") + "\n",
            "fahrenheit.csv": header.replace("Т1", "Т1, °F") + "\n",
            "atmosphere.csv": header.replace("Нагрузка;Ед.", "Нагрузка;Ед.").replace(
                "Давление на входе;Ед.", "Давление на входе, атм") + "\n",
            "empty.csv": "",
        }
        for name, text in tables.items():
            self.write(name, text)
        with open(self.path("cp1251.csv"), "wb") as file:
            file.write(header.encode("cp1251") + b"\n")
        cases = [
            ["--jobs", "0", table], ["--decimal", "x", table], ["--delimiter", "x", table],
            ["--encoding", "koi8", table], ["--header-row", "0", table], ["--frob", table],
            ["-o"], [], [table, table], ["-o", "out.txt", table],
            ["missing.csv"], ["."], ["--sheet", "Лист", table], [self.path("junk.xlsx")],
            ["--header-row", "9", table], ["--encoding", "utf-8", self.path("cp1251.csv")],
            ["-o", self.path("exists.csv"), table], ["-o", self.path("no/such/out.csv"), table],
            ["--force", "-o", self.path("taken.xlsx"), table],
            *[[self.path(name)] for name in tables],
        ]
        for arguments in cases:
            with self.subTest(arguments=arguments):
                result = self.run_in({"LC_ALL": "ru_RU.UTF-8"}, *arguments)
                self.assertIn(result.returncode, (1, 2))
                message = result.stderr.decode()
                self.assertRegex(message, "[а-яА-Я]")
                self.assertNotRegex(self.NOT_WORDS.sub("", message), "[A-Za-z]", message)

    def test_notes_after_a_run_are_russian_under_a_russian_locale_whatever_the_header(self):
        # The result columns keep the header's language; the lines on the terminal are the user's.
        table = self.write("titled.csv", "Подбор, район Северный\n" + SOME_REFUSED)
        cases = [({"LC_ALL": "ru_RU.UTF-8"},
                  "3 строки: подобрано 1, не проходит проверку 1, не подобрано 1\n"
                  "строка 1 над заголовком пропущена\n"),
                 ({"LC_ALL": "ru_RU.UTF-8", "LANGUAGE": "en"},
                  "3 rows: 1 sized, 1 failing checks, 1 refused\n"
                  "line 1 above the header skipped\n")]
        for environment, notes in cases:
            with self.subTest(**environment):
                result = self.run_in(environment, table)
                self.assertEqual(result.stderr.decode(), notes)

    def test_result_titles_follow_the_header_not_the_language(self):
        result = self.run_in({"LC_ALL": "ru_RU.UTF-8"}, self.write("in.csv", ALL_SIZED))
        self.assertEqual(result.stdout.decode().splitlines()[0], BOM + HEADER + ";" + RESULTS)


if __name__ == "__main__":
    PROGRAM, WORKBOOK_SAMPLE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
